/*
 * Provides the controls for choosing digits and numbers, and a bar chart for statistics. A user's
 * click or key press changes a label or button, and the row or grid that holds it passes this on
 * as its own changed signal. Setting a choice from code emits nothing, so a caller that does so
 * must refresh what depends on it. TDigitRow is built from TSelLabel, TNumGrid from TNumButton,
 * and AttachTypedEntry lets typed digit pairs reach a callback.
 */
#include "ui/entry/ChipWidgets.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/MessageBox.h"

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

// A disabled label cannot be chosen, whatever is asked. Unlike Toggle, this emits no signal, so a
// row can set many labels without a burst of notices.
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

// setPalette and setFont send change events of their own; changeEvent repaints only on
// EnabledChange, so this does not call itself again.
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

// Space does what a left click does, so the label can be used from the keyboard; with a modifier
// held the key goes to the base class.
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
    // Disabling a parent widget also sends this event to its children, so it clears their choice
    // too. No toggled is emitted for it.
    if (!isEnabled()) chosen_ = false;
    Paint();
  }
  QLabel::changeEvent(event);
}

TNumButton::TNumButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
  setText(caption);
  // A checkable button flips its state before clicked is emitted; TNumGrid::Clicked relies on
  // seeing the new state.
  setCheckable(true);
  setFocusPolicy(Qt::StrongFocus);
  setAutoRaise(false);
}

// The order is tied to the sets in QuickPickDigits by index, so a new item needs its set at the
// same position there. Item 0 is the prompt and picks nothing.
const QStringList& QuickPickItems() {
  static const QStringList items = {
      QString::fromUtf8("<选号>"), QString::fromUtf8("全选"), QString::fromUtf8("全清"),
      QString::fromUtf8("全奇"),   QString::fromUtf8("全偶"), QString::fromUtf8("全大"),
      QString::fromUtf8("全小"),   QString::fromUtf8("全质"), QString::fromUtf8("全合"),
      QString::fromUtf8("0 路"),   QString::fromUtf8("1 路"), QString::fromUtf8("2 路")};
  return items;
}

// The digits item number `item` picks: 3 gives the odd digits, and 9 to 11 those with remainder 0,
// 1 or 2 when divided by 3, so 10 gives "147". The prime set counts 1 in, and the composite set 0.
// The prompt, the clearing item and an index out of range all give an empty string.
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
  // The line edit is the filter's parent, so the filter is deleted with it and edit_ does not
  // outlive its target.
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
    // Returning true swallows the key. The test against '9' drops digits of other scripts, which
    // isDigit accepts as well.
    if (t.size() != 1 || !t[0].isDigit() || t[0].unicode() > '9') return true;
    const QString now = edit_->text() + t;
    if (now.size() < 2) {
      edit_->setText(now);
      return true;
    }
    // Typing 0 and then 7 gives 7. left(2) matters when the field already held two characters
    // before this key.
    const int n = now.left(2).toInt();
    edit_->clear();
    if (putDown_) putDown_(n);
    // Takes the focus back in case putDown_ moved it, so the next number can be typed at once.
    // changed_ runs whether or not the number could be put down, as putDown_ returns nothing.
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
  // The filter sees key presses only; the length limit bounds text that comes in another way, such
  // as a paste from the context menu.
  edit->setMaxLength(2);
  edit->installEventFilter(new TTypedEntryFilter(edit, std::move(putDown), std::move(changed)));
}

// At least one column, because SetCaptions divides by the column count.
TNumGrid::TNumGrid(const QString& namePrefix, int columns, QWidget* parent)
    : QWidget(parent), prefix_(namePrefix), columns_(std::max(1, columns)) {
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setSpacing(2);
}

// Buttons are created as needed and never deleted: going from 33 captions to 16 hides buttons 17
// to 33, and a later longer list uses them again. Pointers from Button therefore stay valid across
// calls.
void TNumGrid::SetCaptions(const QStringList& captions) {
  while (buttons_.size() < static_cast<size_t>(captions.size())) {
    const int n = static_cast<int>(buttons_.size()) + 1;
    auto* b = new TNumButton(QString(), this);
    b->setObjectName(prefix_ + QString::number(n));
    b->setFixedSize(30, 26);
    // With 7 columns, button 8 lands in row 1, column 0.
    grid_->addWidget(b, (n - 1) / columns_, (n - 1) % columns_);
    connect(b, &QToolButton::clicked, this, [this, b] { Clicked(b); });
    buttons_.push_back(b);
  }
  count_ = static_cast<int>(captions.size());
  for (size_t i = 0; i < buttons_.size(); ++i) {
    TNumButton* b = buttons_[i];
    const bool shown = static_cast<int>(i) < count_;
    if (shown) b->setText(captions[static_cast<int>(i)]);
    // A button that stays shown keeps its choice even if its caption changes; one that gets hidden
    // loses it, so it does not come back chosen.
    b->setChecked(b->isChecked() && shown);
    b->setHidden(!shown);
  }
}

// n counts from 1 and may name a hidden button; PutDown checks count_ for that reason. Out of
// range gives null.
TNumButton* TNumGrid::Button(int n) const {
  if (n < 1 || n > static_cast<int>(buttons_.size())) return nullptr;
  return buttons_[static_cast<size_t>(n - 1)];
}

QStringList TNumGrid::ChosenCaptions() const {
  QStringList out;
  for (int i = 0; i < count_; ++i)
    if (buttons_[static_cast<size_t>(i)]->ChosenHidden()) out << buttons_[static_cast<size_t>(i)]->text();
  return out;
}

int TNumGrid::ChosenCount() const { return static_cast<int>(ChosenCaptions().size()); }

bool TNumGrid::PutDown(int n) {
  TNumButton* b = n <= count_ ? Button(n) : nullptr;
  if (!b || !b->isEnabled()) return false;
  b->setChecked(true);
  return true;
}

// Disabled numbers are left as they are. Neither this nor PutDown consults limit_, which applies
// to clicks.
void TNumGrid::SelectAll() {
  for (int i = 0; i < count_; ++i)
    if (buttons_[static_cast<size_t>(i)]->isEnabled()) buttons_[static_cast<size_t>(i)]->setChecked(true);
}

// Covers hidden and disabled buttons too.
void TNumGrid::ClearAll() {
  for (TNumButton* b : buttons_) b->setChecked(false);
}

// With flag true only the numbers found in the text are enabled, with false only those not found:
// "01 05" and false disables 01 and 05. It is a plain substring test, so captions need a fixed
// width; "1" would be found in "11". Checked states are left alone.
void TNumGrid::MarkNumbers(const QString& text, bool flag) {
  for (TNumButton* b : buttons_) b->setEnabled(text.contains(b->text()) == flag);
}

void TNumGrid::SetNumberColour(const QColor& colour) {
  for (TNumButton* b : buttons_) {
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, colour);
    b->setPalette(p);
  }
}

void TNumGrid::Clicked(TNumButton* button) {
  // The clicked button is already counted: with a limit of 5 the sixth choice makes 6 and is taken
  // back. A limit of 0 or less means none. setChecked emits no clicked, so this is not entered
  // again.
  if (button->isChecked() && limit_ > 0 && ChosenCount() > limit_) {
    platform::ShowInfo(QString::fromUtf8("对不起，您一次最多只能选择 %1 个号码！").arg(limit_), this);
    button->setChecked(false);
  }
  emit changed();
}

TDigitRow::TDigitRow(int position, const QString& title, const QString& digits,
                     const QColor& selected, const QColor& plain, QWidget* parent)
    : QWidget(parent), position_(position), selected_(selected), plain_(plain) {
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setHorizontalSpacing(2);
  grid_->setVerticalSpacing(1);
  title_ = new QLabel(title, this);
  title_->setObjectName(QString("lblBit%1").arg(position));
  title_->setMinimumWidth(48);
  grid_->addWidget(title_, 0, 0);
  missTitle_ = new QLabel(QString::fromUtf8("遗漏值"), this);
  missTitle_->setStyleSheet("color: gray;");
  grid_->addWidget(missTitle_, 1, 0);
  cbxPosCode_ = new QComboBox(this);
  cbxPosCode_->setObjectName(QString("cbxPosCode%1").arg(position));
  cbxPosCode_->addItems(QuickPickItems());
  cbxPosCode_->setFocusPolicy(Qt::StrongFocus);
  // activated comes only from the user, so going back to the prompt does not trigger another pick.
  // The whole pick is reported by one changed signal.
  connect(cbxPosCode_, &QComboBox::activated, this, [this](int item) {
    QuickPick(item);
    cbxPosCode_->setCurrentIndex(0);
    emit changed();
  });
  // Column 0 holds the titles and columns 1 to 10 at most ten digits, so 12 is clear of them.
  grid_->addWidget(cbxPosCode_, 0, 12);
  SetDigits(digits);
}

void TDigitRow::SetTitle(const QString& title) { title_->setText(title); }

// Builds the labels anew, so choices and omission figures are lost. Do not call it from a slot of
// changed: it would delete the label whose click is still being handled.
void TDigitRow::SetDigits(const QString& digits) {
  for (TSelLabel* l : labels_) delete l;
  for (QLabel* l : misses_) delete l;
  labels_.clear();
  misses_.clear();
  digits_ = digits.left(10);
  for (int i = 0; i < digits_.size(); ++i) {
    const QChar d = digits_[i];
    // Digit 7 at position 3 gets 307, hence "lblCode307" and "lblMiss307". A character that is no
    // digit uses its place in the row instead.
    const int number = position_ * 100 + (d.isDigit() ? d.digitValue() : i);
    auto* l = new TSelLabel(QString(d), selected_, plain_, this);
    l->setObjectName(QString("lblCode%1").arg(number));
    l->setFixedSize(26, 24);
    connect(l, &TSelLabel::toggled, this, &TDigitRow::changed);
    grid_->addWidget(l, 0, 1 + i);
    labels_.push_back(l);
    auto* m = new QLabel(QString(), this);
    m->setObjectName(QString("lblMiss%1").arg(number));
    m->setAlignment(Qt::AlignCenter);
    m->setStyleSheet("color: gray;");
    grid_->addWidget(m, 1, 1 + i);
    misses_.push_back(m);
  }
}

TSelLabel* TDigitRow::Label(QChar digit) const {
  const int i = static_cast<int>(digits_.indexOf(digit));
  return i < 0 ? nullptr : labels_[static_cast<size_t>(i)];
}

QString TDigitRow::Chosen() const {
  QString out;
  for (int i = 0; i < digits_.size(); ++i)
    if (labels_[static_cast<size_t>(i)]->Chosen()) out += digits_[i];
  return out;
}

// Sets the whole row: labels whose digit is missing from the string are cleared, and disabled ones
// stay plain.
void TDigitRow::SetChosen(const QString& digits) {
  for (int i = 0; i < digits_.size(); ++i)
    labels_[static_cast<size_t>(i)]->SetChosen(digits.contains(digits_[i]));
}

void TDigitRow::Clear() { SetChosen(QString()); }

void TDigitRow::QuickPick(int item) {
  // The prompt must leave here: its empty set would clear the row, which is what item 2 is for.
  if (item <= 0) return;
  const QString set = QuickPickDigits(item);
  for (int i = 0; i < digits_.size(); ++i) {
    TSelLabel* l = labels_[static_cast<size_t>(i)];
    if (l->isEnabled()) l->SetChosen(set.contains(digits_[i]));
  }
}

// Figures are indexed by digit value, not by place: in a row "13579" the second label shows
// byDigit[3]. A digit beyond the vector, or a character that is no digit, shows nothing.
void TDigitRow::SetOmissions(const std::vector<int>& byDigit) {
  for (int i = 0; i < digits_.size(); ++i) {
    const QChar d = digits_[i];
    const int v = d.isDigit() ? d.digitValue() : -1;
    misses_[static_cast<size_t>(i)]->setText(
        v >= 0 && v < static_cast<int>(byDigit.size()) ? QString::number(byDigit[static_cast<size_t>(v)])
                                                       : QString());
  }
}

// Call it after SetDigits, which makes new figure labels that do not take over this setting.
void TDigitRow::ShowOmissions(bool on) {
  missTitle_->setVisible(on);
  for (QLabel* m : misses_) m->setVisible(on);
}

void TDigitRow::ShowQuickPick(bool on) { cbxPosCode_->setVisible(on); }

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
  // removeAxis hands the axis back to the caller, so it is deleted here; removeAllSeries deletes
  // the series itself.
  for (QAbstractAxis* a : chart->axes()) {
    chart->removeAxis(a);
    delete a;
  }
  auto* set = new QBarSet(toolTip());
  set->setColor(QColor(0x33, 0x66, 0xcc));
  // Starting at 1 keeps the value axis usable for an empty or all-zero list: it then runs from 0
  // to 2.
  int top = 1;
  for (int value : values) {
    *set << value;
    top = std::max(top, value);
  }
  auto* series = new QBarSeries;
  series->append(set);
  series->setLabelsVisible(true);
  series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
  // The series must be in the chart before attachAxis can tie it to an axis.
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(labels);
  x->setTruncateLabels(false);
  // Many bars in a small chart: the numbers stand upright and the bars carry
  // no value labels (the tooltip hint and the axis tell them).
  if (labels.size() > 12) {
    x->setLabelsAngle(-90);
    series->setLabelsVisible(false);
  }
  chart->addAxis(x, Qt::AlignBottom);
  // Small captions rather than cut ones, set after the axis joins the chart,
  // whose theme sets its fonts.
  QFont small = x->labelsFont();
  small.setPointSize(labels.size() > 16 ? 6 : 7);
  x->setLabelsFont(small);
  series->attachAxis(x);
  auto* y = new QValueAxis;
  // One unit above the highest bar leaves room for the value label outside its end.
  y->setRange(0, top + 1);
  y->setLabelFormat("%d");
  // Whole-number ticks only: a count has no fractions to label.
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0);
  // About four steps: a top of 10 gives 11 / 4 = 2. For a top of 1 or 2 the division gives 0, so
  // the minimum of 1 applies.
  y->setTickInterval(std::max(1, (top + 1) / 4));
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(y);
}

}  // namespace ui
