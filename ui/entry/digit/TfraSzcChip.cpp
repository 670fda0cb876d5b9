/*
 * Builds a digit frame whose rows are set at run time: SetLotInfo() takes the number of positions,
 * their titles and their digits from the lottery's description and keeps the digits for
 * RandomBets(). Until it has run there are no digits to draw from. Random picks and typed input
 * both become bet text and enter the rows through SetBetText(), the counterpart of GetBetText().
 * Whether that text carries a play code depends on ChoiceShown().
 */
#include "ui/entry/digit/TfraSzcChip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "app/TfrmInput.h"
#include "engine/TLotFuncBase.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/digit/DigitFrameParts.h"

namespace ui {

using digitparts::TDigitPlay;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// SetLotInfo() clamps to this: a description with 9 picks gets 7 rows, one with a negative count
// gets none.
constexpr int kMostPositions = 7;

// The choice shown for descriptions with a group play.
const std::vector<TDigitPlay> kPlays = {
    {"rbtDirect", "直选", "", "1|", -1, '#', false},
    {"rbtGroup", "组选", "", "6|", 0, '#', false},
};

// The frame's buttons and the actions they run.
struct TButtonRow {
  const char* name;
  const char* caption;
};
const TButtonRow kButtons[] = {{"btnRandom", "机选"},
                               {"btnSelectAll", "全选"},
                               {"btnClearAll", "全清"},
                               {"btnInputBall", "录入"}};

const char kInputInfo[] =
    "请输入一个投注复式，各位号码之间以逗号隔开，例如：\n\n"
    "●单式： 1,2,3,4,5,6,7\n●复式： 2,35,34,57,81,0468,47";

}  // namespace

TfraSzcChip::TfraSzcChip(QWidget* parent) : TfraChipBase(parent) {
  // The controls are built with the label colours the common state starts
  // with; the frame is initialised on first use.
  TfraChipBase::Init(QString());
  initialised_ = false;

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(6, 4, 6, 4);
  v->setSpacing(4);
  auto* top = new QHBoxLayout;
  play_ = new digitparts::TPlayChoice(U("[投注方式]"), kPlays, 0, this);
  top->addWidget(play_);
  top->addStretch(1);
  // Paired with kButtons by index, so the two lists must keep the same order and length: entry 0
  // makes 机选 trigger actRandChip(). The button triggers the action instead of calling a method, so
  // both start the same work.
  QAction* actions[] = {actRandChip(), actSelectAll(), actClearAll(), actCodeInput()};
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    auto* b = new QPushButton(U(kButtons[i].caption), this);
    b->setObjectName(kButtons[i].name);
    b->setFixedWidth(52);
    QAction* a = actions[i];
    connect(b, &QPushButton::clicked, a, &QAction::trigger);
    top->addWidget(b);
  }
  v->addLayout(top);
  rows_ = new digitparts::TPositionRows(1, selectedColour_, plainColour_, this);
  v->addWidget(rows_, 0, Qt::AlignLeft);
  v->addStretch(1);

  connect(play_, &digitparts::TPlayChoice::changed, this, [this] { Changed(); });
  connect(rows_, &digitparts::TPositionRows::changed, this, [this] { Changed(); });
  connect(actCodeInput(), &QAction::triggered, this, [this] { CodeInput(); });
}

void TfraSzcChip::Init(const QString& text) {
  TfraChipBase::Init(text);
  play_->SetCurrent(0);
  rows_->ClearAll();
  Changed();
}

// Rebuilds the rows for another lottery, then drops the old play and digits, which may not exist
// in the new one. ChoiceShown() reads lotInfo_ and not the argument, so the base call has to come
// first.
void TfraSzcChip::SetLotInfo(const TLotInfoSet& info) {
  TfraChipBase::SetLotInfo(info);
  const QStringList titles = QString::fromStdString(info.zoneTitles).split(',');
  const QStringList codes = QString::fromStdString(info.codes).split(',');
  const int count = std::clamp(info.picks, 0, kMostPositions);
  QStringList shownTitles;
  digits_.clear();
  for (int i = 0; i < count; ++i) {
    // A missing or blank title falls back to a numbered one: the third position becomes "第[3]位".
    const QString title = i < titles.size() ? titles[i].trimmed() : QString();
    shownTitles << (title.isEmpty() ? U("第[%1]位").arg(i + 1) : title);
    // A missing or blank entry means all ten digits, and a longer one is cut to ten characters. No
    // entry of digits_ is therefore empty, which RandomBets() relies on.
    const QString code = i < codes.size() ? codes[i].trimmed() : QString();
    digits_ << (code.isEmpty() ? QString("0123456789") : code.left(10));
  }
  rows_->SetPositions(shownTitles, digits_);
  rows_->ShowOmissions(false);
  play_->setVisible(ChoiceShown());
  play_->SetCurrent(0);
  rows_->ClearAll();
  Changed();
}

int TfraSzcChip::SetBetText(const QString& text) {
  EnsureInit();
  const TPlayParts parts = TLotFuncBase::SplitPlay(text.toStdString());
  // Without a shown choice the text needs no code and the play may land on either entry. That has
  // no effect, since GetBetText() and GetImportPrefix() then leave the play unread.
  play_->SetCurrent(parts.playCode == "1" ? 0 : 1);
  rows_->SetText(QString::fromStdString(TLotFuncBase::ToCommaForm(parts.numbers)));
  Changed();
  return rows_->Count();
}

QString TfraSzcChip::GetBetText() {
  EnsureInit();
  lastMessage_.clear();
  const QString positions = rows_->Text();
  if (digitparts::NothingChosen(positions)) return QString();
  // A lottery without a play choice has bare positions as its bet text, such as "1,2,3" with no
  // code in front.
  if (!ChoiceShown()) return positions;
  const TDigitPlay& play = play_->Play();
  if (play.group >= 0) return digitparts::GroupText(positions, play.group, U(play.code));
  return U(play.code) + positions;
}

QString TfraSzcChip::GetImportPrefix() { return ChoiceShown() ? U(play_->Play().code) : QString(); }

void TfraSzcChip::MarkNumbers(const QString& text, bool flag) { rows_->MarkNumbers(text, flag); }

void TfraSzcChip::SelectAll() {
  rows_->SelectAll();
  Changed();
}

void TfraSzcChip::ClearAll() {
  rows_->ClearAll();
  Changed();
}

void TfraSzcChip::RandomSelect() {
  // RandomBets() receives the count by value and then steps it, so the next pick gets a new seed.
  const QString text = RandomBets(randomCount_);
  if (!text.isEmpty()) SetBetText(text);
}

// Draws one digit per position from that position's own characters: with "0123456789" and "01" a
// result may be "7,0". A shown choice adds "1|" even while 组选 is chosen, so RandomSelect()
// switches the frame to 直选.
QString TfraSzcChip::RandomBets(int64_t seed) {
  ++randomCount_;
  if (digits_.isEmpty()) return QString();
  auto random = digitparts::FrameRandom(seed);
  QStringList positions;
  for (const QString& d : digits_) {
    // Both bounds are inclusive, hence size - 1; an empty string would make the range invalid.
    std::uniform_int_distribution<qsizetype> pick(0, d.size() - 1);
    positions << QString(d[pick(random)]);
  }
  return (ChoiceShown() ? QString("1|") : QString()) + positions.join(',');
}

// The current play's code is put before the typed numbers, so SetBetText() keeps the play the
// customer had chosen. A blank answer returns early and leaves the rows as they were.
void TfraSzcChip::CodeInput() {
  const QString code = ChoiceShown() ? U(play_->Play().code) : QString();
  QString shown = rows_->Text();
  // Even with no digit chosen the rows' text may not be empty, so it is cleared to open the dialog
  // with a blank field.
  if (digitparts::NothingChosen(shown)) shown.clear();
  const QString typed =
      app::TfrmInput::InputText(this, U(kInputInfo), shown, U("输入投注"), U("0123456789,#， "));
  if (typed.trimmed().isEmpty()) return;
  SetBetText(code + app::TfrmInput::NormalisedValue(typed));
}

}  // namespace ui
