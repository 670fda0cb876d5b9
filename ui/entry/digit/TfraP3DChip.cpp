/*
 * Builds a frame with three tabs and turns the tab in front into bet text, a play code followed by
 * the chosen digits or sums. Changes in the controls, and a change of tab, all lead to Changed().
 * GetBetText() and GetImportPrefix() choose their branch by tab index, so the order in which the
 * constructor adds the pages has to match their cases. Selecting, clearing and marking go through
 * the bundle that Pages() returns. RandomBets() works beside all this: it returns text and leaves
 * the selection alone.
 */
#include "ui/entry/digit/TfraP3DChip.h"

#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/TLotBuyBase.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/digit/DigitFrameParts.h"

namespace ui {

using digitparts::TDigitPlay;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The standard page's plays. The one- and two-position plays and 通选 are
// kept but not shown; in the one- and two-position plays an unchosen
// position stands for any digit.
const std::vector<TDigitPlay> kStandardPlays = {
    {"rbtStdDirect", "直选", "", "1|", -1, '#', false},
    {"rbtStdGroup3", "组3组投", "", "6|", 3, '#', false},
    {"rbtStdGroup6", "组6组投", "", "6|", 6, '#', false},
    {"rbtStdGroupAll", "组选合投", "", "6|", 0, '#', false},
    {"rbtStd1D", "1D", "", "1D|", -1, 'X', true},
    {"rbtStd2D", "2D", "", "2D|", -1, 'X', true},
    {"rbtStdAny", "通选", "", "TX|", -1, '#', true},
};

// GetBetText() and GetImportPrefix() read just the code of these entries and put no group number
// into the text: a sum bet is the code followed directly by the chosen sums.
const std::vector<TDigitPlay> kSumPlays = {
    {"rbtSumDirect", "直选", "", "S1|", -1, '#', false},
    {"rbtSumGroup3", "组三", "", "S3|", 3, '#', false},
    {"rbtSumGroup6", "组六", "", "S6|", 6, '#', false},
    {"rbtSumGroupAll", "组选合投", "", "S9|", 9, '#', false},
    {"rbtSumDigits", "和数选", "", "HS|", -1, '#', true},
};

const std::vector<TDigitPlay> kPackagePlays = {
    {"rbtPkgGroup3", "组三包号", "", "F3|", 3, '#', false},
    {"rbtPkgGroup6", "组六包号", "", "F6|", 6, '#', false},
};

// The page gets a QVBoxLayout here, which is what lets the constructor cast layout() to
// QVBoxLayout for alignment and stretch. The tab index is simply the order of the calls.
QWidget* Page(QTabWidget* tabs, const char* caption) {
  auto* page = new QWidget(tabs);
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(6, 4, 6, 4);
  v->setSpacing(4);
  tabs->addTab(page, U(caption));
  return page;
}

}  // namespace

TfraP3DChip::TfraP3DChip(QWidget* parent) : TfraChipBase(parent) {
  // The controls are built with the label colours the common state starts
  // with; the frame is initialised on first use.
  TfraChipBase::Init(QString());
  initialised_ = false;

  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  pageChip_ = new QTabWidget(this);
  pageChip_->setObjectName("pageChip");
  v->addWidget(pageChip_);

  QWidget* standard = Page(pageChip_, "标准投注");
  stdPlay_ = new digitparts::TPlayChoice(QString(), kStandardPlays, 0, standard);
  stdRows_ = new digitparts::TPositionRows(1, selectedColour_, plainColour_, standard);
  stdRows_->SetPositions({U("[百位]"), U("[十位]"), U("[个位]")}, {});
  lblHint_ = new QLabel(standard);
  lblHint_->setObjectName("lblHint");
  lblHint_->setStyleSheet("color: #AA2222;");
  standard->layout()->addWidget(stdPlay_);
  // The rows keep their own width: digits sit next to their titles.
  static_cast<QVBoxLayout*>(standard->layout())->addWidget(stdRows_, 0, Qt::AlignLeft);
  standard->layout()->addWidget(lblHint_);
  static_cast<QVBoxLayout*>(standard->layout())->addStretch(1);

  QWidget* sum = Page(pageChip_, "和值投注");
  sumPlay_ = new digitparts::TPlayChoice(QString(), kSumPlays, 0, sum);
  // Three digits add up to at least 0+0+0 = 0 and at most 9+9+9 = 27, hence the range.
  sums_ = new digitparts::TSumPanel(0, 27, false, selectedColour_, plainColour_, sum);
  sum->layout()->addWidget(sumPlay_);
  sum->layout()->addWidget(sums_);

  QWidget* package = Page(pageChip_, "组选包号");
  pkgPlay_ = new digitparts::TPlayChoice(QString(), kPackagePlays, 0, package);
  pkgRow_ = new digitparts::TPositionRows(4, selectedColour_, plainColour_, package);
  pkgRow_->SetPositions({U("[选号]")}, {});
  package->layout()->addWidget(pkgPlay_);
  // The rows keep their own width: digits sit next to their titles.
  static_cast<QVBoxLayout*>(package->layout())->addWidget(pkgRow_, 0, Qt::AlignLeft);
  static_cast<QVBoxLayout*>(package->layout())->addStretch(1);

  // Connected last, once every control exists: adding the first tab already makes QTabWidget emit
  // currentChanged, and Changed() should not run on a half-built frame.
  auto changed = [this] { Changed(); };
  connect(stdPlay_, &digitparts::TPlayChoice::changed, this, changed);
  connect(stdRows_, &digitparts::TPositionRows::changed, this, changed);
  connect(sumPlay_, &digitparts::TPlayChoice::changed, this, changed);
  connect(sums_, &digitparts::TSumPanel::changed, this, changed);
  // The running count serves as the seed and steps on with each press, so pressing again starts
  // from another seed. RandomBets() advances the same counter.
  connect(sums_, &digitparts::TSumPanel::randomAsked, this, [this] {
    auto random = digitparts::FrameRandom(randomCount_++);
    sums_->RandomPick(random);
    Changed();
  });
  connect(pkgPlay_, &digitparts::TPlayChoice::changed, this, changed);
  connect(pkgRow_, &digitparts::TPositionRows::changed, this, changed);
  connect(pageChip_, &QTabWidget::currentChanged, this, changed);
}

// Puts the three pages back to their first play with nothing chosen. The resets may already reach
// Changed() through the signals, while other pages still hold old choices. The last call reports
// the finished state, and is also needed when the tab was at 0 already and no signal came.
void TfraP3DChip::Init(const QString& text) {
  TfraChipBase::Init(text);
  pageChip_->setCurrentIndex(0);
  stdPlay_->SetCurrent(0);
  sumPlay_->SetCurrent(0);
  pkgPlay_->SetCurrent(0);
  stdRows_->ClearAll();
  sums_->ClearAll();
  pkgRow_->ClearAll();
  Changed();
}

void TfraP3DChip::SetLotInfo(const TLotInfoSet& info) {
  TfraChipBase::SetLotInfo(info);
  // The prize the bet list checks a direct bet against.
  const QString hint = U("单注奖金 %1 元").arg(TLotBuyBase::MaxPrizeOfBets(info.id, "1|1,2,3"));
  // Button 0 is 直选 in both kStandardPlays and kSumPlays. Moving that entry in either table would
  // put the direct prize on another play.
  stdPlay_->Button(0)->setToolTip(hint);
  sumPlay_->Button(0)->setToolTip(hint);
  lblHint_->setText(U("直选") + hint);
}

// Ignores the text and returns 0, so a bet handed in here changes nothing on the pages.
int TfraP3DChip::SetBetText(const QString& text) {
  (void)text;
  return 0;
}

// An empty choice gives an empty string, never a bare play code. With 直选 and the digits 1, 2 and 3
// in the three rows the result is "1|1,2,3".
QString TfraP3DChip::GetBetText() {
  EnsureInit();
  lastMessage_.clear();
  switch (pageChip_->currentIndex()) {
    case 0: {
      const TDigitPlay& play = stdPlay_->Play();
      const QString positions = digitparts::PlayPositions(stdRows_->Text(), play);
      if (digitparts::NothingChosen(positions)) return QString();
      // The test is >= 0 because 组选合投 has group 0 and is still a group play; -1 marks the plays
      // whose text keeps its positions.
      if (play.group >= 0) return digitparts::GroupText(positions, play.group, U(play.code));
      return U(play.code) + positions;
    }
    case 1: {
      const QString chosen = sums_->Chosen();
      return chosen.isEmpty() ? QString() : U(sumPlay_->Play().code) + chosen;
    }
    default: {
      const QString digits = pkgRow_->Row(0)->Chosen();
      return digits.isEmpty() ? QString() : U(pkgPlay_->Play().code) + digits;
    }
  }
}

// On the standard page the prefix is coarser than the play code: group plays give "6|", 通选 keeps
// "TX|", and the rest give "1|", so rbtStd2D yields "1|" although its code is "2D|". The other two
// pages return their play's code unchanged.
QString TfraP3DChip::GetImportPrefix() {
  switch (pageChip_->currentIndex()) {
    case 0: {
      const TDigitPlay& play = stdPlay_->Play();
      if (play.group >= 0) return "6|";
      return U(play.code) == "TX|" ? U(play.code) : QString("1|");
    }
    case 1:
      return U(sumPlay_->Play().code);
    default:
      return U(pkgPlay_->Play().code);
  }
}

// Put together from the member pointers on each call, so there is no second copy to keep in step.
digitparts::TThreePages TfraP3DChip::Pages() const {
  return {pageChip_, stdRows_, sums_, pkgRow_};
}

// Unlike SelectAll() and ClearAll(), this makes no Changed() call of its own.
void TfraP3DChip::MarkNumbers(const QString& text, bool flag) { Pages().MarkNumbers(text, flag); }

void TfraP3DChip::SelectAll() {
  Pages().SelectAll();
  Changed();
}

void TfraP3DChip::ClearAll() {
  Pages().ClearAll();
  Changed();
}

// Follows the play of the standard page whichever tab is in front. The seed alone starts the
// generator; stepping randomCount_ only affects later picks that use the counter. A direct draw of
// 4, 0 and 7 comes back as "1|4,0,7".
QString TfraP3DChip::RandomBets(int64_t seed) {
  ++randomCount_;
  auto random = digitparts::FrameRandom(seed);
  const TDigitPlay& play = stdPlay_->Play();
  if (play.group < 0 && stdPlay_->Current() == 0)
    return "1|" + digitparts::Commas(digitparts::RandomDigits(random, 3));
  // A group bet is drawn as a number of its group, never a triple.
  return "6|" + digitparts::Commas(digitparts::RandomGroupDigits(random, play.group));
}

void TfraP3DChip::SetDrawHistory(int lotteryType, const QStringList& lines) {
  (void)lotteryType;
  // The lines are parsed once for both uses: the standard rows get one omission list per position,
  // while the package page has a single row and so gets a single list, counted over the draw as a
  // group.
  const auto draws = digitparts::DigitDraws(lines, 3);
  stdRows_->SetOmissions(digitparts::PositionOmissions(draws, 3));
  pkgRow_->SetOmissions({digitparts::GroupOmissions(draws)});
}

}  // namespace ui
