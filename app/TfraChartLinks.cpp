/*
 * Builds a grid of clickable labels and turns a left-button release on one of them into a signal.
 * The object is its labels' own event filter, so eventFilter sees their mouse events first. Labels
 * whose tooltip holds a page key share pageClicked; the three without one are told apart by
 * pointer. SetLottery changes only the text and visibility of the chart labels.
 */
#include "app/TfraChartLinks.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>

#include "engine/LotteryTable.h"

namespace app {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
// Four links a row: the panel column is narrow.
constexpr int kPerRow = 4;
}  // namespace

TfraChartLinks::TfraChartLinks(QWidget* parent) : QFrame(parent) {
  setObjectName("pnlChartLinks");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(2);
  int at = 0;
  auto place = [&](QLabel* l) {
    // Fills row by row: the sixth link has at = 5 and lands in row 1, column 1.
    grid->addWidget(l, at / kPerRow, at % kPerRow);
    ++at;
  };
  for (int i = 0; i < 8; ++i) {
    const QByteArray name = "lblChart" + QByteArray::number(i + 1);
    lblChart_[i] =
        MakeLink(name.constData(), QString(), "tubiao&chartid=" + QString::number(i + 1));
    place(lblChart_[i]);
  }
  lblLocalTrend_ = MakeLink("lblLocalTrend", U("本地走势"), QString());
  lblRules_ = MakeLink("lblRules", U("游戏规则"), "wfgz");
  lblKjRefresh_ = MakeLink("lblKjRefresh", U("刷新"), QString());
  lblKjMore_ = MakeLink("lblKjMore", U("更多"), QString());
  for (QLabel* l : {lblLocalTrend_, lblRules_, lblKjRefresh_, lblKjMore_}) place(l);
  // Must follow the loop above, as SetLottery writes to all eight chart labels.
  SetLottery(0);
}

QLabel* TfraChartLinks::MakeLink(const char* name, const QString& caption, const QString& pageKey) {
  auto* l = new QLabel(caption, this);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->setCursor(Qt::PointingHandCursor);
  // The page key rides in the hint, as the web pages' keys do elsewhere.
  l->setToolTip(pageKey);
  l->installEventFilter(this);
  return l;
}

void TfraChartLinks::SetLottery(int lot) {
  const ::TChartLinks& captions = ChartLinksOf(lot);
  for (int i = 0; i < 8; ++i) {
    const char* caption = captions.captions[i];
    lblChart_[i]->setText(caption ? U(caption) : QString());
    lblChart_[i]->setVisible(caption != nullptr);
  }
}

bool TfraChartLinks::eventFilter(QObject* watched, QEvent* event) {
  // The type is tested first because the cast to QMouseEvent holds only for mouse events.
  if (event->type() != QEvent::MouseButtonRelease ||
      static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
    return QFrame::eventFilter(watched, event);
  if (watched == lblLocalTrend_) {
    emit localTrendClicked();
  } else if (watched == lblKjRefresh_) {
    emit refreshClicked();
  } else if (watched == lblKjMore_) {
    emit moreClicked();
  } else if (auto* l = qobject_cast<QLabel*>(watched); l && !l->toolTip().isEmpty()) {
    // The tooltip is the key itself, so changing a tooltip's text changes what is emitted.
    emit pageClicked(l->toolTip());
  } else {
    return QFrame::eventFilter(watched, event);
  }
  return true;
}

}  // namespace app
