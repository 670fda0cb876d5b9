/*
 * Builds the entry frame of a three-digit lottery with a standard, a sum and a package page, and
 * turns the choices on the page in front into a BetText. The play tables drive it: each entry
 * carries the code, the group conversion and the mask of played positions, and the page's play
 * choice selects the entry. Control signals end in Changed, which rebuilds the memo of the sum
 * page before passing the change to the base class. GetBetText depends on that memo, so code that
 * alters the sums has to call Changed afterwards. Random bets and the import prefix follow the
 * play of the standard page.
 */
#include "ui/entry/digit/TfraChipSsl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/DigitRules.h"
#include "engine/LotteryTable.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/digit/DigitFrameParts.h"

namespace ui {

using digitparts::TDigitPlay;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The plays of the standard page: the positions each plays (百, 十, 个), the
// code, the group conversion, and how an unchosen position is written (the
// front and back plays leave the others unplayed).
const std::vector<TDigitPlay> kStandardPlays = {
    {"rbtStdDirect", "直选", "111", "1|", -1, '#', false},
    {"rbtStdGroup3", "组三", "111", "6|", 3, '#', false},
    {"rbtStdGroup6", "组六", "111", "6|", 6, '#', false},
    {"rbtStdFront1", "前一", "100", "1D|", -1, '-', false},
    {"rbtStdFront2", "前二", "110", "2D|", -1, '-', false},
    {"rbtStdBack1", "后一", "001", "1D|", -1, '-', false},
    {"rbtStdBack2", "后二", "011", "2D|", -1, '-', false},
    {"rbtStdGroupAll", "组合", "111", "6|", 0, '#', false},
};

// The sum plays; `group` is the expansion of the memo (-1: every number).
const std::vector<TDigitPlay> kSumPlays = {
    {"rbtSumDirect", "直选", "", "S1|", -1, '#', false},
    {"rbtSumGroup3", "组三", "", "S3|", 3, '#', false},
    {"rbtSumGroup6", "组六", "", "S6|", 6, '#', false},
};

// The package plays and what the customer is asked to choose for each.
const std::vector<TDigitPlay> kPackagePlays = {
    {"rbtPkgDirect", "直选", "", "F1|", -1, '#', false},
    {"rbtPkgGroup3", "组三", "", "F3|", 3, '#', false},
    {"rbtPkgGroup6", "组六", "", "F6|", 6, '#', false},
};
// Indexed by the current package play, so the order and number of entries must match
// kPackagePlays.
const char* const kPackageHints[] = {
    "直选包号：选择 1 个或以上号码，所选号码组成的每个三位数（可重复）为一注",
    "组三包号：选择 2 个或以上号码，每两个号码组成两注组三",
    "组六包号：选择 4 至 8 个号码，每三个不同号码组成一注组六",
};

// The page always gets a QVBoxLayout; the constructor casts layout() back to that type without a
// check, so another layout here would break it. The tab widget owns the page.
QWidget* Page(QTabWidget* tabs, const char* caption) {
  auto* page = new QWidget(tabs);
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(6, 4, 6, 4);
  v->setSpacing(4);
  tabs->addTab(page, U(caption));
  return page;
}

}  // namespace

TfraChipSsl::TfraChipSsl(QWidget* parent) : TfraChipBase(parent) {
  // The controls are built with the label colours the common state starts
  // with; the frame is initialised on first use.
  TfraChipBase::Init(QString());
  // The base Init above is called by its qualified name because this class's own Init works on
  // controls that do not exist yet.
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
  standard->layout()->addWidget(stdPlay_);
  // The rows keep their own width: digits sit next to their titles.
  static_cast<QVBoxLayout*>(standard->layout())->addWidget(stdRows_, 0, Qt::AlignLeft);
  static_cast<QVBoxLayout*>(standard->layout())->addStretch(1);

  QWidget* sum = Page(pageChip_, "和值投注");
  sumPlay_ = new digitparts::TPlayChoice(QString(), kSumPlays, 0, sum);
  // The range is that of three digits added up: 0 for 000 to 27 for 999.
  sums_ = new digitparts::TSumPanel(0, 27, true, selectedColour_, plainColour_, sum);
  sum->layout()->addWidget(sumPlay_);
  sum->layout()->addWidget(sums_);

  QWidget* package = Page(pageChip_, "包号投注");
  pkgPlay_ = new digitparts::TPlayChoice(QString(), kPackagePlays, 0, package);
  pkgRow_ = new digitparts::TPositionRows(4, selectedColour_, plainColour_, package);
  pkgRow_->SetPositions({U("[选号]")}, {});
  pkgRow_->ShowOmissions(false);
  lblPackHint_ = new QLabel(package);
  lblPackHint_->setObjectName("lblPackHint");
  lblPackHint_->setStyleSheet("color: #555555;");
  package->layout()->addWidget(pkgPlay_);
  // The rows keep their own width: digits sit next to their titles.
  static_cast<QVBoxLayout*>(package->layout())->addWidget(pkgRow_, 0, Qt::AlignLeft);
  package->layout()->addWidget(lblPackHint_);
  static_cast<QVBoxLayout*>(package->layout())->addStretch(1);

  // Connected only after all three pages exist. Adding the first tab already makes QTabWidget emit
  // currentChanged, and Changed would then use sums_ and sumPlay_ before they are created.
  connect(stdPlay_, &digitparts::TPlayChoice::changed, this, [this] { StandardPlayChanged(); });
  connect(stdRows_, &digitparts::TPositionRows::changed, this, [this] { Changed(); });
  connect(sumPlay_, &digitparts::TPlayChoice::changed, this, [this] { Changed(); });
  connect(sums_, &digitparts::TSumPanel::changed, this, [this] { Changed(); });
  connect(sums_, &digitparts::TSumPanel::randomAsked, this, [this] {
    // The running count serves as the seed and goes up with each press, so two presses in a row do
    // not pass the same one.
    auto random = digitparts::FrameRandom(randomCount_++);
    sums_->RandomPick(random);
    Changed();
  });
  connect(pkgPlay_, &digitparts::TPlayChoice::changed, this, [this] { PackagePlayChanged(); });
  connect(pkgRow_, &digitparts::TPositionRows::changed, this, [this] { Changed(); });
  connect(pageChip_, &QTabWidget::currentChanged, this, [this] { Changed(); });
}

void TfraChipSsl::Init(const QString& text) {
  TfraChipBase::Init(text);
  // Page and plays go back to entry 0 before the choices are cleared; the mask and the hint are
  // then set here to match, and the closing Changed empties the memo.
  pageChip_->setCurrentIndex(0);
  stdPlay_->SetCurrent(0);
  sumPlay_->SetCurrent(0);
  pkgPlay_->SetCurrent(0);
  stdRows_->ClearAll();
  sums_->ClearAll();
  pkgRow_->ClearAll();
  stdRows_->SetMask(QString());
  lblPackHint_->setText(U(kPackageHints[0]));
  Changed();
}

void TfraChipSsl::StandardPlayChanged() {
  // The mask has one character per row, hundreds first: 前二 has "110", which leaves the units
  // unplayed.
  stdRows_->SetMask(QString::fromLatin1(stdPlay_->Play().mask));
  Changed();
}

void TfraChipSsl::PackagePlayChanged() {
  lblPackHint_->setText(U(kPackageHints[pkgPlay_->Current()]));
  Changed();
}

void TfraChipSsl::Changed() {
  // The memo lists the numbers the chosen sums stand for.
  const QString chosen = sums_->Chosen();
  QStringList numbers;
  if (!chosen.isEmpty())
    for (const std::string& n :
         TP3LotFunc::SumSingles(kLotSsl, chosen.toStdString(), "", sumPlay_->Play().group))
      numbers << QString::fromStdString(n);
  // Set even when no sum is chosen, so that old numbers disappear. The play's group narrows the
  // list: -1 takes every number of the sum, 3 and 6 those of 组三 and 组六.
  sums_->SetMemo(numbers.join(' '));
  TfraChipBase::Changed();
}

int TfraChipSsl::SetBetText(const QString& text) {
  (void)text;
  return 0;
}

QString TfraChipSsl::GetBetText() {
  EnsureInit();
  lastMessage_.clear();
  switch (pageChip_->currentIndex()) {
    case 0: {
      const TDigitPlay& play = stdPlay_->Play();
      const QString positions = digitparts::PlayPositions(stdRows_->Text(), play);
      if (digitparts::NothingChosen(positions)) return QString();
      // The test is >= 0 because 组合 has group 0 and is converted as well; only -1 marks a play
      // whose positions are sent as they stand.
      if (play.group >= 0) return digitparts::GroupText(positions, play.group, U(play.code));
      return U(play.code) + positions;
    }
    case 1: {
      // Tests the memo and not the chosen sums, so sums that expand to no number under the current
      // play give no bet.
      if (sums_->Memo().isEmpty()) return QString();
      return U(sumPlay_->Play().code) + sums_->Chosen();
    }
    default: {
      const QString digits = pkgRow_->Row(0)->Chosen();
      return digits.isEmpty() ? QString() : U(pkgPlay_->Play().code) + digits;
    }
  }
}

QString TfraChipSsl::GetImportPrefix() {
  return stdPlay_->Play().group >= 0 ? QString("6|") : QString("1|");
}

// Bundles the tab widget and the panels so that marking, selecting and clearing share one helper;
// it holds plain pointers and owns nothing.
digitparts::TThreePages TfraChipSsl::Pages() const {
  return {pageChip_, stdRows_, sums_, pkgRow_};
}

void TfraChipSsl::MarkNumbers(const QString& text, bool flag) { Pages().MarkNumbers(text, flag); }

void TfraChipSsl::SelectAll() {
  Pages().SelectAll();
  // Brings the memo in line with the new choice, as GetBetText reads it.
  Changed();
}

void TfraChipSsl::ClearAll() {
  Pages().ClearAll();
  Changed();
}

QString TfraChipSsl::RandomBets(int64_t seed) {
  ++randomCount_;
  auto random = digitparts::FrameRandom(seed);
  const TDigitPlay& play = stdPlay_->Play();
  if (play.group >= 0)
    return U(play.code) + digitparts::Commas(digitparts::RandomGroupDigits(random, play.group));
  // One digit for each played position, "-" for the others.
  const QString digits = digitparts::RandomDigits(random, 3);
  QStringList positions;
  // For 前二 with mask "110" and digits 4, 0, 7 the result is "2D|4,0,-". Three digits are drawn
  // whatever the mask, so index i fits both strings.
  for (int i = 0; i < 3; ++i) positions << (play.mask[i] == '1' ? QString(digits[i]) : "-");
  return U(play.code) + positions.join(',');
}

void TfraChipSsl::SetDrawHistory(int lotteryType, const QStringList& lines) {
  (void)lotteryType;
  stdRows_->SetOmissions(digitparts::PositionOmissions(digitparts::DigitDraws(lines, 3), 3));
}

}  // namespace ui
