#include "ui/entry/ChipWidgets.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

TSelLabel::TSelLabel(const QString& caption, const QColor& selected, const QColor& plain,
                     QWidget* parent)
    : QLabel(caption, parent), selected_(selected), plain_(plain) {
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  Paint();
}

void TSelLabel::SetChosen(bool on) {
  chosen_ = on && isEnabled();
  Paint();
}

void TSelLabel::SetColours(const QColor& selected, const QColor& plain) {
  selected_ = selected;
  plain_ = plain;
  Paint();
}

void TSelLabel::Toggle() {
  if (!isEnabled()) return;
  chosen_ = !chosen_;
  Paint();
  emit toggled();
}

void TSelLabel::Paint() {
  QPalette p = palette();
  const bool on = Chosen();
  p.setColor(QPalette::Window, on ? selected_ : plain_);
  p.setColor(QPalette::WindowText, on ? QColor(Qt::white) : QColor(Qt::black));
  setPalette(p);
  QFont f = font();
  f.setBold(on);
  setFont(f);
}

void TSelLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    setFocus(Qt::MouseFocusReason);
    Toggle();
    event->accept();
    return;
  }
  QLabel::mousePressEvent(event);
}

void TSelLabel::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    Toggle();
    event->accept();
    return;
  }
  QLabel::keyPressEvent(event);
}

void TSelLabel::changeEvent(QEvent* event) {
  // A disabled label is reset: it is plain again when enabled later.
  if (event->type() == QEvent::EnabledChange) {
    if (!isEnabled()) chosen_ = false;
    Paint();
  }
  QLabel::changeEvent(event);
}

TNumButton::TNumButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
  setText(caption);
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
  setAutoRaise(false);
}

const QStringList& QuickPickItems() {
  static const QStringList items = {
      QString::fromUtf8("<选号>"), QString::fromUtf8("全选"), QString::fromUtf8("全清"),
      QString::fromUtf8("全奇"),   QString::fromUtf8("全偶"), QString::fromUtf8("全大"),
      QString::fromUtf8("全小"),   QString::fromUtf8("全质"), QString::fromUtf8("全合"),
      QString::fromUtf8("0 路"),   QString::fromUtf8("1 路"), QString::fromUtf8("2 路")};
  return items;
}

QString QuickPickDigits(int item) {
  static const char* const sets[] = {"",      "0123456789", "",      "13579", "02468", "56789",
                                     "01234", "12357",      "04689", "0369",  "147",   "258"};
  if (item < 0 || item >= static_cast<int>(std::size(sets))) return QString();
  return QString::fromLatin1(sets[item]);
}

namespace {

// Drops every key but digits and backspace; two digits make a number.
class TTypedEntryFilter : public QObject {
 public:
  TTypedEntryFilter(QLineEdit* edit, std::function<void(int)> putDown,
                    std::function<void()> changed)
      : QObject(edit), edit_(edit), putDown_(std::move(putDown)), changed_(std::move(changed)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace) return false;
    // Tab, Enter and Escape keep their meaning for the window.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
        key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
        key->key() == Qt::Key_Escape)
      return false;
    const QString t = key->text();
    if (t.size() != 1 || !t[0].isDigit() || t[0].unicode() > '9') return true;
    const QString now = edit_->text() + t;
    if (now.size() < 2) {
      edit_->setText(now);
      return true;
    }
    const int n = now.left(2).toInt();
    edit_->clear();
    if (putDown_) putDown_(n);
    edit_->setFocus();
    if (changed_) changed_();
    return true;
  }

 private:
  QLineEdit* edit_;
  std::function<void(int)> putDown_;
  std::function<void()> changed_;
};

}  // namespace

void AttachTypedEntry(QLineEdit* edit, std::function<void(int n)> putDown,
                      std::function<void()> changed) {
  edit->setMaxLength(2);
  edit->installEventFilter(new TTypedEntryFilter(edit, std::move(putDown), std::move(changed)));
}

TStatChart::TStatChart(const QString& hint, QWidget* parent) : QWidget(parent) {
  setToolTip(hint);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setBackgroundRoundness(0);
  view_ = new QChartView(chart, this);
  view_->setRenderHint(QPainter::Antialiasing, false);
  v->addWidget(view_);
}

void TStatChart::SetBars(const QStringList& labels, const std::vector<int>& values) {
  labels_ = labels;
  values_ = values;
  QChart* chart = view_->chart();
  chart->removeAllSeries();
  for (QAbstractAxis* a : chart->axes()) {
    chart->removeAxis(a);
    delete a;
  }
  auto* set = new QBarSet(toolTip());
  set->setColor(QColor(0x33, 0x66, 0xcc));
  int top = 1;
  for (int value : values) {
    *set << value;
    top = std::max(top, value);
  }
  auto* series = new QBarSeries;
  series->append(set);
  series->setLabelsVisible(true);
  series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(labels);
  chart->addAxis(x, Qt::AlignBottom);
  series->attachAxis(x);
  auto* y = new QValueAxis;
  y->setRange(0, top + 1);
  y->setLabelFormat("%d");
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
}

}  // namespace ui
