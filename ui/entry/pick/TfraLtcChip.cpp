/*
 * Shows one button per number of a lottery's zone and turns the pressed buttons into a bet text
 * and back. SetLotInfo supplies the captions and has to follow Init, which empties them. Clicks,
 * typed digits, random picks and the input dialog all end up in the same grid, and Changed is
 * called after each of them. Two frames on one page that carry the pair's names are typed as one
 * bet, joined and split at "+".
 */
#include "ui/entry/pick/TfraLtcChip.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/TLotFuncBase.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/pick/PickParts.h"

namespace ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Every generic frame has room for this many numbers, laid out this many to a
// row; a pair's two zones then stand in the same columns.
constexpr int kMaxNumbers = 80;
constexpr int kColumns = 20;
// Number captions are painted blue (blue-green-red order).
constexpr uint32_t kNumberColour = 0xFF0000;

}  // namespace

TfraLtcChip::TfraLtcChip(QWidget* parent) : TfraChipBase(parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(6, 4, 6, 4);
  v->setSpacing(4);
  auto* bar = new QHBoxLayout;
  bar->setSpacing(4);
  lblCodeTitle_ = new QLabel(this);
  lblCodeTitle_->setObjectName("lblCodeTitle");
  bar->addWidget(lblCodeTitle_);
  bar->addStretch(1);
  edtBallInput_ = new QLineEdit(this);
  edtBallInput_->setObjectName("edtBallInput");
  edtBallInput_->setFixedWidth(30);
  edtBallInput_->setToolTip(U("键入两位号码选号"));
  AttachTypedEntry(
      edtBallInput_, [this](int n) { PutDownNumber(n); }, [this] { Changed(); });
  bar->addWidget(edtBallInput_);
  auto* input = SmallButton(U("录入"), "btnInputBall", this);
  auto* rand = SmallButton(U("机选"), "btnRandChip", this);
  auto* all = SmallButton(U("全选"), "btnSelectAll", this);
  auto* clear = SmallButton(U("全清"), "btnClearAll", this);
  for (QPushButton* b : {input, rand, all, clear}) bar->addWidget(b);
  v->addLayout(bar);
  grid_ = new TNumGrid("btnCode", kColumns, this);
  v->addWidget(grid_, 0, Qt::AlignLeft);
  v->addStretch(1);

  // Each button just triggers an action of the frame, so the action behaves the same whatever
  // triggers it. The handler for 录入 is attached here.
  connect(input, &QPushButton::clicked, actCodeInput(), &QAction::trigger);
  connect(rand, &QPushButton::clicked, actRandChip(), &QAction::trigger);
  connect(all, &QPushButton::clicked, actSelectAll(), &QAction::trigger);
  connect(clear, &QPushButton::clicked, actClearAll(), &QAction::trigger);
  connect(actCodeInput(), &QAction::triggered, this, [this] { CodeInput(); });
  connect(grid_, &TNumGrid::changed, this, [this] { Changed(); });
  // Every button exists from the start, hidden until a lottery shows it.
  QStringList none;
  for (int i = 0; i < kMaxNumbers; ++i) none << QString();
  grid_->SetCaptions(none);
  grid_->SetCaptions({});
}

// Leaves the grid without captions, so the frame offers no numbers until SetLotInfo runs again.
void TfraLtcChip::Init(const QString& text) {
  TfraChipBase::Init(text);
  maxPicks_ = kMaxNumbers;
  grid_->SetLimit(maxPicks_);
  grid_->SetCaptions({});
  Changed();
  SetNumberColour(FromBgr(kNumberColour));
}

void TfraLtcChip::SetLotInfo(const TLotInfoSet& info) {
  TfraChipBase::SetLotInfo(info);
  // The cap keeps the grid within the 80 buttons made in the constructor; a longer pool is cut off
  // after its 80th number. NumberAt counts from 1, hence the loop bounds.
  const int64_t n = std::min<int64_t>(TLotFuncBase::NumberCount(info.codes), kMaxNumbers);
  QStringList captions;
  for (int64_t i = 1; i <= n; ++i) captions << Q(TLotFuncBase::NumberAt(info.codes, i));
  grid_->SetCaptions(captions);
  lblCodeTitle_->setText(Q(info.zoneTitles));
  Changed();
}

// Compares captions instead of using the number as a button index, because the two differ when a
// pool starts at 00: there 5 becomes "05", which is button 6. A number that no caption shows is
// ignored.
void TfraLtcChip::PutDownNumber(int number) {
  const QString caption = QString("%1").arg(number, 2, 10, QChar('0'));
  for (int i = 1; i <= grid_->Count(); ++i)
    if (grid_->Button(i)->text() == caption) grid_->PutDown(i);
}

QString TfraLtcChip::GetBetText() {
  EnsureInit();
  return grid_->ChosenCaptions().join(' ');
}

// Replaces the selection. The text is read in fixed steps of three characters, two digits and one
// separator of any kind, so "01 05 12" is read at 0, 3 and 6. Trimming first keeps the steps
// aligned, and a lone last digit is dropped.
int TfraLtcChip::SetBetText(const QString& text) {
  grid_->ClearAll();
  const QString t = text.trimmed();
  for (qsizetype i = 0; i + 1 < t.size(); i += 3) {
    bool ok = false;
    const int n = t.mid(i, 2).toInt(&ok);
    // Zero is let through for pools that start at 00; PutDownNumber drops whatever the current
    // lottery lacks.
    if (ok && n >= 0 && n <= kMaxNumbers) PutDownNumber(n);
  }
  Changed();
  return 1;
}

void TfraLtcChip::MarkNumbers(const QString& text, bool flag) { grid_->MarkNumbers(text, flag); }

void TfraLtcChip::SelectAll() {
  grid_->SelectAll();
  Changed();
}

void TfraLtcChip::ClearAll() {
  grid_->ClearAll();
  Changed();
}

QString TfraLtcChip::RandomBets(int64_t seed) {
  return Q(TLotFuncBase::RandomSubset(lotInfo_.codes, lotInfo_.picks, seed));
}

// Going through SetBetText means a random pick replaces the current selection instead of adding to
// it.
void TfraLtcChip::RandomSelect() { SetBetText(RandomBets(0)); }

void TfraLtcChip::SetNumberColour(const QColor& colour) {
  TfraChipBase::SetNumberColour(colour);
  grid_->SetNumberColour(colour);
}

// Looks among the direct children of the parent widget only, so a frame of the same name nested
// deeper or on another page is not found. Without a parent the result is null.
TfraLtcChip* TfraLtcChip::Sibling(const char* name) const {
  QWidget* page = parentWidget();
  return page ? page->findChild<TfraLtcChip*>(name, Qt::FindDirectChildrenOnly) : nullptr;
}

void TfraLtcChip::CodeInput() {
  EnsureInit();
  TfraLtcChip* base = Sibling("fraLtcChipBase");
  TfraLtcChip* spec = Sibling("fraLtcChipSpec");
  // Both halves must exist and this frame must be one of them; otherwise it is typed as a single
  // zone.
  const bool pair = (this == base || this == spec) && base && spec;
  if (!pair) {
    const auto typed = AskTypedBet(this, GetBetText());
    if (typed) SetBetText(Q(TLotFuncBase::DigitsToNumbers(typed->toStdString())));
    return;
  }
  // A pair is typed as one bet, its zones split at "+".
  const QString special = spec->GetBetText();
  // The dialog is prefilled with the present bet, for example "01 05+03", or just "01 05" while
  // the special zone is empty. Leaving it without a result changes neither zone.
  const auto typed =
      AskTypedBet(this, special.isEmpty() ? base->GetBetText() : base->GetBetText() + "+" + special);
  if (!typed) return;
  std::string first, second;
  TLotFuncBase::SplitZones(TLotFuncBase::DigitsToZoneNumbers(typed->toStdString()), '+', first,
                           second);
  base->SetBetText(Q(first));
  spec->SetBetText(Q(second));
}

}  // namespace ui
