// The five-digit frame's state and what it gives: start state, the rules
// between plays and positions, the BetText of each page, random bets, the
// import prefix and the omission values and trend grids of recent draws.
#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <string>

#include "engine/DigitRules.h"
#include "engine/DrawStats.h"
#include "engine/TLotBuyBase.h"
#include "platform/Clock.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/digit/TSscTrendGrid.h"
#include "ui/entry/digit/TfraChipSsc.h"

namespace ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QString Str(const std::string& s) { return QString::fromStdString(s); }

// Row p of the standard page is position p + 1, so code that indexes rows_ or a draw subtracts
// one: the tens are index 3, the units index 4.
constexpr int kTens = 4, kUnits = 5;  // 1-based positions of the standard page
// Three digits add up to at most 3 × 9 = 27 and two to at most 2 × 9 = 18. The larger value is
// also the last index of sums_.
constexpr int kTopSum3 = 27, kTopSum2 = 18;
// In the column order of bigSmall_ (小 大 双 单), so a button's index in its row finds its code.
// Reordering the buttons without this table would change the bets.
constexpr char kBigSmallCodes[4] = {'1', '2', '4', '5'};

// True when the text holds nothing but the given filler and commas.
bool OnlyFiller(const QString& text, QChar filler) {
  // Commas are skipped because they join the positions: "-,-,-,-,-" counts as nothing chosen. An
  // empty text also gives true.
  for (QChar c : text)
    if (c != filler && c != ',') return false;
  return true;
}

}  // namespace

// ------------------------------------------------------------------ state

void TfraChipSsc::Init(const QString& text) {
  // The three PlayChanged helpers each report a change of their own; the flag holds those reports
  // back until every control has its start state.
  building_ = true;
  TfraChipBase::Init(text);
  for (TSelLabel* l : findChildren<TSelLabel*>()) l->SetColours(SelectedColour(), PlainColour());
  for (TDigitRow* r : rows_) r->Clear();
  for (TDigitRow* r : groupRows_) r->Clear();
  for (TSelLabel* l : sums_) l->SetChosen(false);
  for (auto& row : bigSmall_)
    for (QToolButton* b : row) b->setChecked(false);
  for (QRadioButton* b : playButtons_)
    if (b->objectName() == QLatin1String(variant_.startPlay)) b->setChecked(true);
  chkMulti_->setChecked(false);
  sumButtons_[0]->setChecked(true);
  groupButtons_[0]->setChecked(true);
  // Called directly because setChecked on a button that is already checked emits no toggle signal,
  // and the row, sum and hint rules must hold even then.
  PlayChanged();
  SumPlayChanged();
  GroupPlayChanged();
  pageChip_->setCurrentIndex(kStandard);
  building_ = false;
  Changed();
}

int TfraChipSsc::SetBetText(const QString& text) {
  (void)text;
  return 0;
}

void TfraChipSsc::Changed() {
  // The memo comes first because SumText builds its bets from it: whoever asks for the BetText
  // after the base reports the change must find it up to date.
  UpdateSumMemo();
  TfraChipBase::Changed();
}

const TSscPlay* TfraChipSsc::CurrentPlay() const {
  // The button id doubles as the index into variant_.plays, so ids have to follow the table's
  // order. With no button checked the id is -1 and the result is null, which callers test for. The
  // pointer refers into variant_ and stays owned by it.
  const int id = plays_->checkedId();
  return id < 0 ? nullptr : &variant_.plays[static_cast<size_t>(id)];
}

const TSscGroupPlay* TfraChipSsc::CurrentGroupPlay() const {
  const int id = groupPlays_->checkedId();
  return id < 0 ? nullptr : &variant_.groupPlays[static_cast<size_t>(id)];
}

// No checked button gives -1, which is raised to 0, so the result can index sumHints directly; the
// 3-star sum is the fallback.
int TfraChipSsc::CurrentSumPlay() const { return std::max(0, sumPlays_->checkedId()); }

// The play decides the played positions (a digit of a position left is
// cleared with it) and whether 复选 may be asked.
void TfraChipSsc::PlayChanged() {
  const TSscPlay* play = CurrentPlay();
  if (!play) return;
  // The first digit of the tag only keeps leading zeros alive in the number: 100111 becomes
  // "00111", which enables the last three rows and disables the first two.
  const QString tag = QString::number(play->tag).mid(1);
  for (int p = 0; p < 5; ++p) rows_[static_cast<size_t>(p)]->setEnabled(p < tag.size() && tag[p] == '1');
  const QString code = QString::fromLatin1(play->code);
  const bool multi = code != "1" && code != "5T";
  // Unticked before it is disabled, because StandardText reads only the tick: a tick left over
  // from another play would turn "1D" into "1F".
  if (!multi) chkMulti_->setChecked(false);
  chkMulti_->setEnabled(multi);
  UpdateHints();
  if (!building_) Changed();
}

void TfraChipSsc::SumPlayChanged() {
  const int top = CurrentSumPlay() == 0 ? kTopSum3 : kTopSum2;
  // The labels are indexed by the sum itself, so sums_ must hold all 28 labels from 0 to 27. The
  // two-digit plays leave 19 to 27 disabled.
  for (int s = 0; s <= kTopSum3; ++s) sums_[static_cast<size_t>(s)]->setEnabled(s <= top);
  UpdateHints();
  if (!building_) Changed();
}

void TfraChipSsc::GroupPlayChanged() {
  const TSscGroupPlay* play = CurrentGroupPlay();
  if (!play) return;
  groupRows_[0]->SetTitle(U(play->twoRows ? "[十位]" : "[选号]"));
  groupRows_[1]->setVisible(play->twoRows);
  // Run on each change of play, since the rule depends on it: leaving "Z2" has to open the units
  // digits that the tens had blocked.
  ApplyGroupRule();
  UpdateHints();
  if (!building_) Changed();
}

// Two-star group by position: a pair never repeats a digit, so a digit
// chosen in the tens cannot be chosen in the units.
void TfraChipSsc::ApplyGroupRule() {
  const TSscGroupPlay* play = CurrentGroupPlay();
  const bool byPosition = play && QLatin1String(play->code) == QLatin1String("Z2");
  const QString tens = groupRows_[0]->Chosen();
  // Sets every units label both ways, so a digit is opened again once it is no longer chosen in
  // the tens. For "Z2" with tens 3 and 7, just 3 and 7 are closed in the units.
  for (QChar d : groupRows_[1]->Digits())
    groupRows_[1]->Label(d)->setEnabled(!byPosition || !tens.contains(d));
}

QString TfraChipSsc::Hint(const QString& code, const char* extra) const {
  // The prize is looked up by a bet text that has a code but no numbers, such as "3D|", so the
  // code must be complete, with its kind letter where it has one.
  const std::string bet = code.toStdString() + "|";
  QString text = U("单注奖金 %1 元").arg(TLotBuyBase::MaxPrizeOfBets(variant_.lotteryType, bet));
  if (extra && *extra) text += U("，") + U(extra);
  return text;
}

void TfraChipSsc::UpdateHints() {
  if (const TSscPlay* p = CurrentPlay()) {
    const QString code = QString::fromLatin1(p->code);
    // The prize is read under the single form "D" even while 复选 is ticked. "5T" is already a whole
    // code and takes no letter.
    hint_[kStandard]->setText(Hint(code == "5T" ? code : code + "D", p->extra));
  }
  const TSscHint& sum = variant_.sumHints[static_cast<size_t>(CurrentSumPlay())];
  hint_[kSums]->setText(Hint(QString::fromLatin1(sum.code), sum.extra));
  hint_[kBigSmall]->setText(Hint("DD", ""));
  if (const TSscGroupPlay* g = CurrentGroupPlay())
    hint_[kGroup]->setText(Hint(QString::fromLatin1(g->prizeCode), g->extra));
}

QString TfraChipSsc::ChosenSums() const {
  QStringList out;
  for (int s = 0; s <= kTopSum3; ++s)
    if (sums_[static_cast<size_t>(s)]->Chosen()) out << QString::number(s);
  return out.join(',');
}

// The numbers the chosen sums stand for: 3-digit or 2-digit numbers of those
// digit sums, or the unordered pairs of the group play.
void TfraChipSsc::UpdateSumMemo() {
  const std::string sums = ChosenSums().toStdString();
  std::vector<std::string> numbers;
  // With no sum chosen the list stays empty and the memo is cleared, which SumText takes as no
  // bet.
  if (!sums.empty()) {
    switch (CurrentSumPlay()) {
      case 0: numbers = TP3LotFunc::DirectSumSingles(sums, 3); break;
      case 1: numbers = TP3LotFunc::DirectSumSingles(sums, 2); break;
      default: numbers = TP3LotFunc::GroupSumPairs(sums); break;
    }
  }
  QStringList shown;
  shown.reserve(static_cast<qsizetype>(numbers.size()));
  for (const std::string& n : numbers) shown << Str(n);
  const QString memo = shown.join(' ');
  // Written only when it differs, because setPlainText resets the cursor and the undo history even
  // for the same text, and this runs on every change of the frame.
  if (memoSumChip_->toPlainText() != memo) memoSumChip_->setPlainText(memo);
}

QString TfraChipSsc::SumMemo() const { return memoSumChip_->toPlainText(); }

// 机选 of the sum page: one sum among those the play allows.
void TfraChipSsc::RandomSum() {
  std::vector<TSelLabel*> open;
  for (TSelLabel* l : sums_) {
    l->SetChosen(false);
    if (l->isEnabled()) open.push_back(l);
  }
  // Guards the distribution: with no open label, size() - 1 would wrap to a huge unsigned bound.
  if (!open.empty()) {
    std::uniform_int_distribution<size_t> pick(0, open.size() - 1);
    open[pick(Generator(0))]->SetChosen(true);
  }
  Changed();
}

QString TfraChipSsc::BigSmallChoice(int row) const {
  // BigSmallClicked keeps at most one button of a row down, so the first one found is the choice.
  // With 双 down, i is 2 and the result is "4"; with none down it is empty.
  for (int i = 0; i < 4; ++i)
    if (bigSmall_[static_cast<size_t>(row)][static_cast<size_t>(i)]->isChecked())
      return QString(QChar(kBigSmallCodes[i]));
  return QString();
}

// One of four per position: choosing one puts the others of its row up.
void TfraChipSsc::BigSmallClicked(QToolButton* button) {
  for (auto& row : bigSmall_) {
    // Skips the row the button is not in, so a choice in the tens leaves the units alone.
    // Releasing a button clears nothing else.
    if (std::find(row.begin(), row.end(), button) == row.end()) continue;
    for (QToolButton* b : row)
      if (b != button && button->isChecked()) b->setChecked(false);
  }
  Changed();
}

// ------------------------------------------------------------------ texts

QString TfraChipSsc::GetBetText() {
  EnsureInit();
  // Cleared for each request, so a message left by an earlier one is not taken for this one's.
  lastMessage_.clear();
  switch (pageChip_->currentIndex()) {
    case kSums: return SumText();
    case kBigSmall: return BigSmallText();
    case kGroup: return GroupText();
    default: return StandardText();
  }
}

// Positions joined by ","; an empty position is "#", or "-" (not played) for
// every play but 5星, where each position must be chosen.
QString TfraChipSsc::StandardText() const {
  const TSscPlay* play = CurrentPlay();
  if (!play) return QString();
  const QString code = QString::fromLatin1(play->code);
  QStringList parts;
  for (TDigitRow* r : rows_) {
    const QString d = r->Chosen();
    parts << (d.isEmpty() ? QString("#") : d);
  }
  QString positions = parts.join(',');
  // For code "3" with 1, 2 and 3 chosen in the last rows, "#,#,1,2,3" becomes "-,-,1,2,3".
  if (code != "5") positions.replace('#', '-');
  if (OnlyFiller(positions, '-')) return QString();
  const QString playCode = code == "5T" ? code : code + (chkMulti_->isChecked() ? "F" : "D");
  return playCode + "|" + positions;
}

QString TfraChipSsc::SumText() const {
  const QString memo = memoSumChip_->toPlainText();
  if (memo.isEmpty()) return QString();
  const int play = CurrentSumPlay();
  if (play == 2) return "S2|" + ChosenSums();
  if (play == 1 && variant_.directSumAsOneLine) return "H2|" + ChosenSums();
  // The dashes fill the leading positions the play leaves out: two before a three-digit number,
  // three before a two-digit one, so each line has five positions.
  const QString prefix = play == 0 ? "3D|-,-," : "2D|-,-,-,";
  QStringList lines;
  // Relies on the memo being numbers separated by single spaces, as UpdateSumMemo writes it; each
  // number becomes a bet line of its own.
  for (const QString& n : memo.split(' ', Qt::SkipEmptyParts))
    lines << prefix + Str(TLotFuncBase::ToCommaForm(n.toStdString()));
  return lines.join('\n');
}

QString TfraChipSsc::BigSmallText() const {
  const QString choice = BigSmallChoice(0) + BigSmallChoice(1);
  return choice.isEmpty() ? QString() : "DD|" + choice;
}

QString TfraChipSsc::GroupText() const {
  const TSscGroupPlay* play = CurrentGroupPlay();
  if (!play) return QString();
  QStringList parts;
  for (TDigitRow* r : groupRows_) {
    // isHidden is true only for a row hidden on purpose. isVisible would also be false while the
    // page or window is not on screen, and both rows would then drop out of the text.
    if (r->isHidden()) continue;
    const QString d = r->Chosen();
    parts << (d.isEmpty() ? QString("#") : d);
  }
  const QString positions = parts.join(',');
  if (OnlyFiller(positions, '#')) return QString();
  return QString::fromLatin1(play->code) + "|" + positions;
}

QString TfraChipSsc::GetImportPrefix() {
  EnsureInit();
  if (pageChip_->currentIndex() == kBigSmall) return "DD|";
  return chkMulti_->isChecked() ? "5F|" : "5D|";
}

// ------------------------------------------------------------------ random

std::mt19937_64& TfraChipSsc::Generator(int64_t seed) {
  // Reseeds on each call, so a caller takes the reference once per pick and draws all its digits
  // from it. With a fixed clock, the same seed and count repeat the same digits. The unsigned
  // arithmetic may wrap, which is well defined.
  const int64_t now = platform::TClock::Instance().Now().toMSecsSinceEpoch();
  generator_.seed(static_cast<uint64_t>(now) * 1000003u + static_cast<uint64_t>(seed) * 7919u +
                  static_cast<uint64_t>(RandomCount()));
  return generator_;
}

int TfraChipSsc::Digit(std::mt19937_64& g) const {
  return std::uniform_int_distribution<int>(0, 9)(g);
}

QString TfraChipSsc::RandomBets(int64_t seed) {
  EnsureInit();
  // Must come before Generator, which mixes RandomCount() into its seed.
  TfraChipBase::RandomBets(seed);  // counts the pick
  std::mt19937_64& g = Generator(seed);
  switch (pageChip_->currentIndex()) {
    case kBigSmall: {
      std::uniform_int_distribution<int> pick(0, 3);
      const char a = kBigSmallCodes[pick(g)];
      const char b = kBigSmallCodes[pick(g)];
      return QString("DD|%1%2").arg(QChar(a)).arg(QChar(b));
    }
    case kGroup: {
      const int tens = Digit(g);
      // Draws from nine values and steps over the tens digit, so the pair never repeats and each
      // other digit is equally likely. With tens 3, 0 to 2 stay and 3 to 8 become 4 to 9.
      int units = std::uniform_int_distribution<int>(0, 8)(g);
      if (units >= tens) ++units;
      return QString("Z2|%1,%2").arg(tens).arg(units);
    }
    default: break;
  }
  int digits[5];
  for (int& d : digits) d = Digit(g);
  const TSscPlay* play = CurrentPlay();
  const QString code = play ? QString::fromLatin1(play->code) : QString("5");
  // nD: the last n positions played, the others written "-".
  const int stars = code == "5T" ? 5 : code.toInt();
  QStringList parts;
  // Code "3" with digits 4,0,7,1,9 gives 5 - 3 = 2 dashes and so "3D|-,-,7,1,9".
  for (int p = 0; p < 5; ++p) parts << (p < 5 - stars ? QString("-") : QString::number(digits[p]));
  return (code == "5T" ? code : code + "D") + "|" + parts.join(',');
}

// ------------------------------------------------------------------ draws

void TfraChipSsc::SetDrawHistory(int lotteryType, const QStringList& lines) {
  (void)lotteryType;
  EnsureInit();
  drawstats::TDraws draws;  // newest first, five digits each
  for (const QString& line : lines) {
    // Takes what follows the first "=" of the line; a line without one yields an empty code.
    const QString code = line.section('=', 1).trimmed();
    drawstats::TDrawValues digits = drawstats::DigitsOf(code.toStdString(), 5);
    // Lines that give no digits are dropped, so the fixed indexes used on each draw below stay in
    // range.
    if (!digits.empty()) draws.push_back(std::move(digits));
  }
  std::vector<std::vector<int>> byPosition(5);
  for (size_t p = 0; p < 5; ++p) {
    byPosition[p] = drawstats::Omissions(drawstats::PositionColumn(draws, p), 0, 9);
    rows_[p]->SetOmissions(byPosition[p]);
  }
  groupRows_[0]->SetOmissions(byPosition[kTens - 1]);
  groupRows_[1]->SetOmissions(byPosition[kUnits - 1]);
  drawstats::TDraws pairs;
  pairs.reserve(draws.size());
  for (const drawstats::TDrawValues& d : draws) pairs.push_back({d[kTens - 1], d[kUnits - 1]});
  // Tens and units enter as one draw of two digits, so these ten values belong to the pair and not
  // to a single position.
  const std::vector<int> pairMiss = drawstats::Omissions(pairs, 0, 9);
  for (size_t d = 0; d < 10; ++d) pairMiss_[d]->setText(QString::number(pairMiss[d]));

  // Trend grids read oldest first.
  QStringList words[4];  // 十位单双, 十位大小, 个位单双, 个位大小
  for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
    const auto tens = TLotFuncBase::BigSmallOddEven((*it)[kTens - 1], 5);
    const auto units = TLotFuncBase::BigSmallOddEven((*it)[kUnits - 1], 5);
    // The pair holds big/small first and odd/even second, while the grids show odd/even first,
    // hence the crossed order.
    words[0] << Str(tens.second);
    words[1] << Str(tens.first);
    words[2] << Str(units.second);
    words[3] << Str(units.first);
  }
  for (size_t i = 0; i < 4; ++i) trends_[i]->SetWords(words[i]);
}

}  // namespace ui
