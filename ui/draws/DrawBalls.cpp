/*
 * Paints shaded balls and rounded gradient backgrounds with QPainter, without image files. The
 * ball functions share PaintBall and keep its results in function-local statics, so later calls
 * hand out cheap shared copies. Since a QPixmap needs the running GUI application, none of them
 * may be called before it exists.
 */
#include "ui/draws/DrawBalls.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <array>

namespace ui {

namespace {

// One shiny ball with an optional text in its middle.
QPixmap PaintBall(int size, const QColor& colour, const QString& text) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The gradient's centre lies up and left of the middle, which makes the highlight: for size 36
  // it is at (12.6, 10.8) with radius 25.2.
  QRadialGradient g(QPointF(size * 0.35, size * 0.3), size * 0.7);
  g.setColorAt(0, colour.lighter(170));
  g.setColorAt(0.6, colour);
  g.setColorAt(1, colour.darker(150));
  p.setBrush(g);
  p.setPen(QPen(colour.darker(180), 1));
  // The inset of 1 leaves room for the outline, which would otherwise be cut at the picture's
  // edge.
  p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
  if (!text.isEmpty()) {
    QFont f = p.font();
    f.setBold(true);
    // Multiplying first matters in whole numbers: 36 * 11 / 20 is 19, while 11 / 20 alone would be
    // 0.
    f.setPixelSize(size * 11 / 20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, text);
  }
  return pm;
}

const QColor kDigitColour(200, 30, 30);
const QColor kNumberColour(210, 120, 20);

}  // namespace

QPixmap DigitBall(int digit) {
  // ImageList1: index = digit.
  static const std::array<QPixmap, 10> kList = [] {
    std::array<QPixmap, 10> list;
    for (int d = 0; d < 10; ++d) list[d] = PaintBall(kBallSize, kDigitColour, QString::number(d));
    return list;
  }();
  return digit >= 0 && digit < 10 ? kList[digit] : EmptyBall();
}

QPixmap NumberBall(int number) {
  // ImageList2: index = number - 1; made on first use of each number.
  static std::array<QPixmap, 99> list;
  if (number < 1 || number > 99) return EmptyBall();
  // A null entry means not painted yet, and the reference stores the new picture in the list: 7
  // fills list[6] with "07".
  QPixmap& pm = list[number - 1];
  if (pm.isNull())
    pm = PaintBall(kBallSize, kNumberColour, QString("%1").arg(number, 2, 10, QChar('0')));
  return pm;
}

QPixmap EmptyBall() {
  static const QPixmap kEmpty = PaintBall(kBallSize, QColor(170, 170, 170), QString());
  return kEmpty;
}

QPixmap PlainBall(bool red) {
  static const QPixmap kRed = PaintBall(kSmallBallSize, QColor(210, 30, 30), QString());
  static const QPixmap kBlue = PaintBall(kSmallBallSize, QColor(30, 80, 200), QString());
  return red ? kRed : kBlue;
}

// Painted anew on each call, unlike the balls, so a caller that needs it often should keep the
// result.
QPixmap PanelBackground(const QColor& top, const QColor& bottom, int width, int height) {
  QPixmap pm(width, height);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 0, height);
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  p.setBrush(g);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(0, 0, width, height), 8, 8);
  return pm;
}

}  // namespace ui
