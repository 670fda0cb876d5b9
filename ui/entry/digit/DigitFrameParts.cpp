/*
 * Builds the widgets a customer picks digits and sums on, and turns what is picked into the text
 * of a bet and back. The choice lives in the labels themselves: TPositionRows and TSumPanel read
 * it out when asked and report edits through changed(). A positions text marks an unchosen
 * position with "#"; PlayPositions swaps that for the blank of the play, while GroupText refuses
 * an incomplete text. DigitDraws parses recent results into digits, newest first, from which
 * PositionOmissions and GroupOmissions count. Random picks take a generator from FrameRandom and
 * pass it on by reference, so successive draws continue one sequence.
 */
#include "ui/entry/digit/DigitFrameParts.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/DigitRules.h"
#include "engine/DrawStats.h"
#include "platform/Clock.h"
#include "ui/entry/ChipWidgets.h"

namespace ui::digitparts {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// ---------------------------------------------------------------- play choice

TPlayChoice::TPlayChoice(const QString& title, const std::vector<TDigitPlay>& plays, int start,
                         QWidget* parent)
    : QWidget(parent), plays_(plays) {
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(6);
  if (!title.isEmpty()) h->addWidget(new QLabel(title, this));
  group_ = new QButtonGroup(this);
  // The button id is the index in plays_ and in buttons_, so checkedId() leads straight to the
  // table row. A hidden play must keep its button, or the later ids would no longer match.
  for (size_t i = 0; i < plays_.size(); ++i) {
    auto* b = new QRadioButton(U(plays_[i].caption), this);
    b->setObjectName(plays_[i].name);
    b->setHidden(plays_[i].hidden);
    group_->addButton(b, static_cast<int>(i));
    h->addWidget(b);
    buttons_.push_back(b);
  }
  h->addStretch(1);
  SetCurrent(start);
  // idClicked comes from a click and not from setChecked, so SetCurrent changes the choice without
  // emitting changed().
  connect(group_, &QButtonGroup::idClicked, this, [this](int) { emit changed(); });
}

// checkedId() is -1 while no button is checked; that reads as play 0. Play() indexes the table
// with this value, so the table must have at least one row.
int TPlayChoice::Current() const { return std::max(0, group_->checkedId()); }

// An index outside the table leaves the present choice as it is.
void TPlayChoice::SetCurrent(int index) {
  if (index >= 0 && index < static_cast<int>(buttons_.size()))
    buttons_[static_cast<size_t>(index)]->setChecked(true);
}

QRadioButton* TPlayChoice::Button(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size())
             ? buttons_[static_cast<size_t>(index)]
             : nullptr;
}

// ---------------------------------------------------------------- positions

TPositionRows::TPositionRows(int firstPosition, const QColor& selected, const QColor& plain,
                             QWidget* parent)
    : QWidget(parent), first_(firstPosition), selected_(selected), plain_(plain) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(3);
}

// Rows are made once and then reused: going from five titles to three hides two rows, and going
// back shows them again. count_ is the number in use, and rows_ may be longer.
void TPositionRows::SetPositions(const QStringList& titles, const QStringList& digits) {
  count_ = static_cast<int>(titles.size());
  for (int i = 0; i < count_; ++i) {
    // A title without an entry in digits gets the ten ordinary digits.
    const QString d = i < digits.size() ? digits[i] : QString("0123456789");
    if (i >= static_cast<int>(rows_.size())) {
      auto* row = new TDigitRow(first_ + i, titles[i], d, selected_, plain_, this);
      connect(row, &TDigitRow::changed, this, &TPositionRows::changed);
      layout_->addWidget(row);
      rows_.push_back(row);
    } else {
      rows_[static_cast<size_t>(i)]->SetTitle(titles[i]);
      // The comparison takes the first ten characters of d, so a row that already shows them is
      // not set again.
      if (rows_[static_cast<size_t>(i)]->Digits() != d.left(10))
        rows_[static_cast<size_t>(i)]->SetDigits(d);
    }
  }
  for (size_t i = 0; i < rows_.size(); ++i) rows_[i]->setHidden(static_cast<int>(i) >= count_);
}

// Character i of the mask belongs to row i: "00111" enables rows 2 to 4 of five. Rows past the end
// of a shorter mask are disabled.
void TPositionRows::SetMask(const QString& mask) {
  for (int i = 0; i < count_; ++i) {
    const bool on = mask.isEmpty() || (i < mask.size() && mask[i] == '1');
    rows_[static_cast<size_t>(i)]->setEnabled(on);
  }
}

// Three rows with 1 and 3, nothing, and 5 chosen give "13,#,5". The "#" keeps the place of the
// empty position, so the parts still line up with the rows in SetText.
QString TPositionRows::Text() const {
  QStringList parts;
  for (int i = 0; i < count_; ++i) {
    const QString chosen = rows_[static_cast<size_t>(i)]->Chosen();
    parts << (chosen.isEmpty() ? QString("#") : chosen);
  }
  return parts.join(',');
}

void TPositionRows::SetText(const QString& commaText) {
  const QStringList parts = commaText.split(',');
  for (int i = 0; i < count_; ++i)
    rows_[static_cast<size_t>(i)]->SetChosen(i < parts.size() ? parts[i].trimmed() : QString());
}

// Goes through rows_ and not just the first count_, so a row that is hidden now does not come back
// with an old choice.
void TPositionRows::ClearAll() {
  for (TDigitRow* r : rows_) r->Clear();
}

void TPositionRows::SelectAll() {
  // Every enabled label, whatever its character.
  for (int i = 0; i < count_; ++i) {
    TDigitRow* r = rows_[static_cast<size_t>(i)];
    r->SetChosen(r->Digits());
  }
}

// Each label is set one way or the other, so a new call replaces the marks of the last one. With
// text "12" and flag false, 1 and 2 are disabled and the other digits enabled.
void TPositionRows::MarkNumbers(const QString& text, bool flag) {
  for (TDigitRow* r : rows_)
    for (QChar d : r->Digits())
      if (TSelLabel* l = r->Label(d)) l->setEnabled(text.contains(d) == flag);
}

void TPositionRows::ShowOmissions(bool on) {
  for (TDigitRow* r : rows_) r->ShowOmissions(on);
}

// Stops at the shorter of the two counts; a row without an entry keeps the omissions it had.
void TPositionRows::SetOmissions(const std::vector<std::vector<int>>& byPosition) {
  for (int i = 0; i < count_ && i < static_cast<int>(byPosition.size()); ++i)
    rows_[static_cast<size_t>(i)]->SetOmissions(byPosition[static_cast<size_t>(i)]);
}

// ---------------------------------------------------------------- texts

bool NothingChosen(const QString& positions) {
  // One digit anywhere is enough for false: "#,-,X" gives true, "#,5,X" false. An empty text
  // counts as nothing chosen.
  for (QChar c : positions)
    if (c != '#' && c != '-' && c != 'X' && c != ',') return false;
  return true;
}

QString PlayPositions(const QString& positions, const TDigitPlay& play) {
  QString out = positions;
  return out.replace('#', QChar(play.blank));
}

QString GroupText(const QString& positions, int mode, const QString& prefix) {
  // Both marks mean that a position has no digits to combine, so there is no group to form. The
  // caller gets the same empty text here as when the rules reject the positions.
  if (positions.contains('#') || positions.contains('-')) return QString();
  std::vector<std::string> lines;
  if (!TP3LotFunc::GroupSingles(("1|" + positions).toStdString(), mode, prefix.toStdString(),
                                lines))
    return QString();
  QStringList out;
  for (const std::string& l : lines) out << QString::fromStdString(l);
  return out.join('\n');
}

// ---------------------------------------------------------------- sums

TSumPanel::TSumPanel(int lo, int hi, bool memo, const QColor& selected, const QColor& plain,
                     QWidget* parent)
    : QWidget(parent), lo_(lo) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(3);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(2);
  const int perRow = 14;
  // labels_[i] stands for the sum lo_ + i; Chosen, Label and SetRange all rely on that order.
  // Counted from lo, the sum lo + 15 lands in row 1, column 1.
  for (int s = lo; s <= hi; ++s) {
    auto* l = new TSelLabel(QString::number(s), selected, plain, this);
    l->setObjectName(QString("lblCode%1").arg(s));
    l->setFixedSize(26, 24);
    connect(l, &TSelLabel::toggled, this, &TSumPanel::changed);
    grid->addWidget(l, (s - lo) / perRow, (s - lo) % perRow);
    labels_.push_back(l);
  }
  // The empty column after the last label takes the spare width and keeps the labels together on
  // the left.
  grid->setColumnStretch(perRow, 1);
  v->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto make = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(U(caption), this);
    b->setObjectName(name);
    b->setFixedWidth(56);
    buttons->addWidget(b);
    return b;
  };
  btnRandom_ = make("btnSumRandom", "机选");
  QPushButton* all = make("btnSumAll", "全选");
  QPushButton* none = make("btnSumClear", "全清");
  buttons->addStretch(1);
  v->addLayout(buttons);
  connect(btnRandom_, &QPushButton::clicked, this, &TSumPanel::randomAsked);
  // SelectAll and ClearAll have no emit of their own, so the two buttons report the change after
  // the whole set is done.
  connect(all, &QPushButton::clicked, this, [this] {
    SelectAll();
    emit changed();
  });
  connect(none, &QPushButton::clicked, this, [this] {
    ClearAll();
    emit changed();
  });
  // Without a memo the pointer stays null; SetMemo then does nothing and Memo returns an empty
  // text.
  if (memo) {
    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("memoSumChip");
    memo_->setReadOnly(true);
    memo_->setFixedHeight(52);
    v->addWidget(memo_);
  }
  v->addStretch(1);
}

QString TSumPanel::Chosen() const {
  QStringList out;
  for (size_t i = 0; i < labels_.size(); ++i)
    if (labels_[i]->Chosen()) out << QString::number(lo_ + static_cast<int>(i));
  return out.join(',');
}

TSelLabel* TSumPanel::Label(int sum) const {
  const int i = sum - lo_;
  return i >= 0 && i < static_cast<int>(labels_.size()) ? labels_[static_cast<size_t>(i)] : nullptr;
}

void TSumPanel::SetRange(int lo, int hi) {
  for (size_t i = 0; i < labels_.size(); ++i) {
    const int s = lo_ + static_cast<int>(i);
    labels_[i]->setEnabled(s >= lo && s <= hi);
  }
}

void TSumPanel::ClearAll() {
  for (TSelLabel* l : labels_) l->SetChosen(false);
}

void TSumPanel::SelectAll() {
  for (TSelLabel* l : labels_) l->SetChosen(true);
}

void TSumPanel::RandomPick(std::mt19937_64& random) {
  ClearAll();
  std::vector<TSelLabel*> enabled;
  for (TSelLabel* l : labels_)
    if (l->isEnabled()) enabled.push_back(l);
  // With no enabled label, size() - 1 would wrap round to a huge index. The panel is then left
  // cleared.
  if (enabled.empty()) return;
  std::uniform_int_distribution<size_t> pick(0, enabled.size() - 1);
  enabled[pick(random)]->SetChosen(true);
}

void TSumPanel::SetMemo(const QString& text) {
  if (memo_) memo_->setPlainText(text);
}

QString TSumPanel::Memo() const { return memo_ ? memo_->toPlainText() : QString(); }

// ---------------------------------------------------------------- draws

std::vector<std::vector<int>> DigitDraws(const QStringList& lines, int length) {
  std::vector<std::vector<int>> draws;
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf('=');
    // A line without "=" is no result and is skipped. From "7=1,2 3" the code becomes "123".
    if (eq < 0) continue;
    QString code = line.mid(eq + 1).trimmed();
    code.remove(',').remove(' ');
    std::vector<int> digits = drawstats::DigitsOf(code.toStdString(), static_cast<size_t>(length));
    // An empty result means the code did not fit the wanted length. The order of the lines is
    // kept, so they must come in newest first.
    if (!digits.empty()) draws.push_back(std::move(digits));
  }
  return draws;
}

std::vector<std::vector<int>> PositionOmissions(const std::vector<std::vector<int>>& draws,
                                                int positions) {
  // out[p][d] has the shape that TPositionRows::SetOmissions takes.
  std::vector<std::vector<int>> out;
  for (int p = 0; p < positions; ++p)
    out.push_back(
        drawstats::Omissions(drawstats::PositionColumn(draws, static_cast<size_t>(p)), 0, 9));
  return out;
}

std::vector<int> GroupOmissions(const std::vector<std::vector<int>>& draws) {
  return drawstats::Omissions(draws, 0, 9);
}

// ---------------------------------------------------------------- random

std::mt19937_64 FrameRandom(int64_t seed) {
  const int64_t now = platform::TClock::Instance().Now().toMSecsSinceEpoch();
  // seed_seq keeps 32 bits of each value, so both 64-bit numbers go in as halves; otherwise their
  // upper bits would be lost.
  std::seed_seq seq{static_cast<uint32_t>(now), static_cast<uint32_t>(now >> 32),
                    static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
  return std::mt19937_64(seq);
}

QString RandomDigits(std::mt19937_64& random, int count) {
  std::uniform_int_distribution<int> digit(0, 9);
  QString out;
  for (int i = 0; i < count; ++i) out += QChar('0' + digit(random));
  return out;
}

QString RandomGroupDigits(std::mt19937_64& random, int mode) {
  // Draws until the digits fit. 112 has 3 arrangements, 123 has 6 and 777 has 1, so mode 3 accepts
  // 112, mode 6 accepts 123 and another mode accepts both. Mode 3 fits 270 of the 1000 numbers,
  // about four tries on average.
  for (;;) {
    const QString d = RandomDigits(random, 3);
    const int arrangements = ArrangementCount(d.toStdString());
    if (mode == 3 || mode == 6 ? arrangements == mode : arrangements > 1) return d;
  }
}

QString Commas(const QString& digits) {
  QStringList parts;
  for (QChar c : digits) parts << QString(c);
  return parts.join(',');
}

// The sums page has no digits to mark and is left alone.
void TThreePages::MarkNumbers(const QString& text, bool flag) const {
  standard->MarkNumbers(text, flag);
  package->MarkNumbers(text, flag);
}

void TThreePages::SelectAll() const {
  // The case numbers are tab indexes, so the tabs must be added in the order standard, sums,
  // package.
  switch (pages->currentIndex()) {
    case 0:
      standard->SelectAll();
      break;
    case 1:
      sums->SelectAll();
      break;
    default:
      package->SelectAll();
  }
}

void TThreePages::ClearAll() const {
  standard->ClearAll();
  sums->ClearAll();
  package->ClearAll();
}

}  // namespace ui::digitparts
