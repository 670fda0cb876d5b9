/*
 * Holds all entry frames in a stack and passes requests to the frame of the current lottery.
 * ShowLottery must come first: it sets lotInfo_ and page_, from which ActiveFrame and TwoZones
 * choose the target. A generic lottery with more than one zone uses two frames side by side on
 * page 0, and the methods here split its record and join its texts. Handlers go to every frame,
 * shown or not.
 */
#include "ui/entry/TfrmChip.h"

#include <QKeyEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "ui/entry/FrameFactory.h"

namespace ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The pages whose frame is made for one lottery and takes no record.
bool TakesRecord(TChipPage page) {
  switch (page) {
    case TChipPage::kOddZc:
    case TChipPage::kSsl:
    case TChipPage::kSsc:
    case TChipPage::kNewDc:
    case TChipPage::kJxSsc:
      return false;
    default:
      return true;
  }
}

// The part of a comma-separated text before (zone 0) or after (zone 1) its
// first ",".
std::string ZonePart(const std::string& text, int zone) {
  // Only the first comma splits: "a,b,c" gives "a" and "b,c". Without a comma all of it belongs to
  // zone 0 and zone 1 is empty.
  const size_t comma = text.find(',');
  if (comma == std::string::npos) return zone == 0 ? text : std::string();
  return zone == 0 ? text.substr(0, comma) : text.substr(comma + 1);
}

}  // namespace

TfrmChip::TfrmChip(QWidget* parent) : QWidget(parent) {
  setObjectName("frmChip");
  setWindowTitle(U("投注窗口"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  pgcChip_ = new QStackedWidget(this);
  pgcChip_->setObjectName("pgcChip");
  v->addWidget(pgcChip_);

  auto* ltc = new QWidget(pgcChip_);
  auto* lv = new QVBoxLayout(ltc);
  lv->setContentsMargins(0, 0, 0, 0);
  fraLtcChip1_ = MakeLtcFrame("fraLtcChip1", ltc);
  fraLtcChipBase_ = MakeLtcFrame("fraLtcChipBase", ltc);
  fraLtcChipSpec_ = MakeLtcFrame("fraLtcChipSpec", ltc);
  for (TfraChipBase* f : {fraLtcChip1_, fraLtcChipBase_, fraLtcChipSpec_}) {
    lv->addWidget(f, 1);
    frames_.push_back(f);
  }
  // Page 0 starts with its single-zone frame; ShowLottery swaps it for these two when needed.
  fraLtcChipBase_->hide();
  fraLtcChipSpec_->hide();
  pgcChip_->addWidget(ltc);
  pageFrame_[0] = fraLtcChip1_;
  // Pages are added in the order of their TChipPage values, because ShowLottery uses the value as
  // the index into both the stack and pageFrame_.
  for (int p = 1; p < kChipPageCount; ++p) {
    TfraChipBase* f = MakePageFrame(static_cast<TChipPage>(p), pgcChip_);
    pgcChip_->addWidget(f);
    pageFrame_[p] = f;
    frames_.push_back(f);
  }
}

bool TfrmChip::TwoZones() const { return page_ == TChipPage::kLtc && lotInfo_.zones > 1; }

void TfrmChip::ShowLottery(const TLotInfoSet& info) {
  lotInfo_ = info;
  page_ = ChipPageOf(info);
  pgcChip_->setCurrentIndex(static_cast<int>(page_));
  if (page_ == TChipPage::kLtc) {
    const bool two = info.zones > 1;
    fraLtcChip1_->setVisible(!two);
    fraLtcChipBase_->setVisible(two);
    fraLtcChipSpec_->setVisible(two);
    if (two) {
      // Each zone frame gets a copy that looks like a single-zone record. The base keeps picks,
      // while the special zone takes picks2 in its place.
      TLotInfoSet base = info;
      base.zoneTitles = ZonePart(info.zoneTitles, 0);
      base.codes = ZonePart(info.codes, 0);
      TLotInfoSet spec = info;
      spec.zoneTitles = ZonePart(info.zoneTitles, 1);
      spec.codes = ZonePart(info.codes, 1);
      spec.picks = info.picks2;
      fraLtcChipBase_->SetLotInfo(base);
      fraLtcChipSpec_->SetLotInfo(spec);
    } else {
      fraLtcChip1_->SetLotInfo(info);
    }
    return;
  }
  TfraChipBase* f = pageFrame_[static_cast<int>(page_)];
  if (TakesRecord(page_))
    f->SetLotInfo(info);
  else
    f->EnsureInit();
}

TfraChipBase* TfrmChip::ActiveFrame() {
  // pageFrame_[0] is the single-zone frame, which is hidden for two zones, so that case needs its
  // own choice.
  TfraChipBase* f = TwoZones() ? fraLtcChipBase_ : pageFrame_[static_cast<int>(page_)];
  f->EnsureInit();
  return f;
}

QString TfrmChip::GetBetText() {
  if (!TwoZones()) return ActiveFrame()->GetBetText();
  // ActiveFrame initialises only the base frame, so the special one is done here.
  fraLtcChipSpec_->EnsureInit();
  const QString base = ActiveFrame()->GetBetText();
  const QString spec = fraLtcChipSpec_->GetBetText();
  // With "01 02" and "05" the result is "01 02+05"; without a special number the base text stands
  // alone, with no "+".
  return spec.isEmpty() ? base : base + "+" + spec;
}

QString TfrmChip::RandomBets(int64_t seed) {
  if (!TwoZones()) return ActiveFrame()->RandomBets(seed);
  fraLtcChipSpec_->EnsureInit();
  const QString base = ActiveFrame()->RandomBets(seed);
  // The second zone gets a seed derived from the first, so both do not draw from the same one:
  // seed 100 gives 100 and 223.
  const QString spec = fraLtcChipSpec_->RandomBets(seed * 2 + 23);
  // A zone without a random text makes no bet: "+" alone would be priced as one.
  if (base.isEmpty() || spec.isEmpty()) return QString();
  return base + "+" + spec;
}

void TfrmChip::SetDrawHistory(int lotteryType, const TArrBaseIssue& records) {
  // The flag decides which code of the record is listed, code2 or code, and holds for all lines.
  const bool second = HasLotFlag(lotteryType, kLotDrawCode2);
  QStringList lines;
  for (const TBaseIssueRec& r : records)
    lines << QString("%1=%2").arg(r.issue).arg(QString::fromStdString(second ? r.code2 : r.code));
  ActiveFrame()->SetDrawHistory(lotteryType, lines);
}

void TfrmChip::SetHandlers(TfraChipBase::TChangeHandler onChange,
                           TfraChipBase::TAddBetsHandler onAddBets) {
  // Set once for all frames, so changing the lottery needs no new wiring.
  for (TfraChipBase* f : frames_) {
    f->SetOnChange(onChange);
    f->SetOnAddBets(onAddBets);
  }
}

void TfrmChip::keyPressEvent(QKeyEvent* event) {
  // Keys a frame's control did not take arrive here; a multi-line entry
  // takes its own Enter.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter_) {
    onEnter_();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace ui
