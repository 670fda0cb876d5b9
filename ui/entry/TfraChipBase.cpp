/*
 * Holds what the entry frames share: four named actions, the reset of common state and the change
 * notice. The actions call virtual methods, so a triggered action runs the derived frame's own
 * selection code.
 */
#include "ui/entry/TfraChipBase.h"

#include <QAction>
#include <QLabel>

namespace ui {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
// The colours of a chosen and an unchosen number label.
constexpr uint32_t kSelected = 0x0088EE;
constexpr uint32_t kPlain = 0xEDE4DB;
}  // namespace

// The lowest byte is red: 0x0088EE gives red 238, green 136, blue 0.
QColor FromBgr(uint32_t bgr) { return QColor(bgr & 255, (bgr >> 8) & 255, (bgr >> 16) & 255); }

TfraChipBase::TfraChipBase(QWidget* parent) : QFrame(parent) {
  auto make = [this](const char* name, const char* text) {
    auto* a = new QAction(U(text), this);
    a->setObjectName(name);
    addAction(a);
    return a;
  };
  actRandChip_ = make("actRandChip", "随机选号");
  actSelectAll_ = make("actSelectAll", "全部选择");
  actClearAll_ = make("actClearAll", "全部清除");
  actCodeInput_ = make("actCodeInput", "录入");
  connect(actRandChip_, &QAction::triggered, this, [this] {
    // Counted here, so RandomSelect() overrides need not count picks started by this action.
    ++randomCount_;
    RandomSelect();
  });
  connect(actSelectAll_, &QAction::triggered, this, [this] { SelectAll(); });
  connect(actClearAll_, &QAction::triggered, this, [this] { ClearAll(); });
}

void TfraChipBase::Changed() {
  if (summaryControl_) summaryControl_->setText(GetSummaryText());
  if (onChange_) onChange_();
}

// Leaves lotInfo_ alone, because SetLotInfo stores it before this runs.
void TfraChipBase::Init(const QString& text) {
  summaryControl_ = nullptr;
  initText_ = text;
  maxPicks_ = 0;
  randomCount_ = 0;
  lastMessage_.clear();
  selectedColour_ = FromBgr(kSelected);
  plainColour_ = FromBgr(kPlain);
  numberColour_ = QColor(Qt::black);
  initialised_ = true;
}

QString TfraChipBase::RandomBets(int64_t seed) {
  (void)seed;
  ++randomCount_;
  return QString();
}

void TfraChipBase::SetLotInfo(const TLotInfoSet& info) {
  // Stored first, so an Init override run by EnsureInit can already read the new lottery.
  lotInfo_ = info;
  EnsureInit();
}

}  // namespace ui
