/*
 * Builds a bet frame with two pages: front and back zone grids for the standard bet, and a single
 * grid of twelve numbers with charts. Both pages share the frame's actions, and each handler asks
 * OnSxlPage() which grids to read or write. The bet text therefore changes its form with the page:
 * two zones joined by "+", or a plain number list. RandomBets() produces the form of the shown
 * page, and SetBetText() reads that same form back into the grids.
 */
#include "ui/entry/pick/TfraChipSlt.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/TLotFuncBase.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/pick/PickParts.h"

namespace ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The frame's pools: front zone, back zone, and the 生肖乐 numbers (the back
// zone's); front-zone clicks are limited to the whole front pool.
constexpr int kFront = 35;
constexpr int kBack = 12;
constexpr int kFrontLimit = 35;
// Puts the 35 front numbers in two rows and the 12 back numbers in one.
constexpr int kColumns = 18;

// Puts down the button of this caption in the grid, when shown and enabled.
void PutDownCaption(TNumGrid* grid, const QString& caption) {
  // Buttons are numbered from 1. A caption the grid does not have matches nothing, so a number
  // outside the pool, such as 13 in the back zone, is ignored.
  for (int i = 1; i <= grid->Count(); ++i)
    if (grid->Button(i)->text() == caption) grid->PutDown(i);
}

// Chooses the numbers of a zone text read in steps of three characters.
void ChooseNumbers(TNumGrid* grid, const QString& zone) {
  // The blanks at the ends must go first, because the steps count from position 0: " 03 11" would
  // otherwise be cut as " 0" and " 1". Trimmed, "03 11 28" is read at 0, 3 and 6.
  const QString t = zone.trimmed();
  for (qsizetype i = 0; i + 1 < t.size(); i += 3) PutDownCaption(grid, t.mid(i, 2));
}

// A zone's title, its typed entry and its own select and clear buttons.
QHBoxLayout* ZoneBar(const QString& title, const char* edit, const char* all, const char* clear,
                     TNumGrid* grid, TfraChipBase* frame, QWidget* parent) {
  // The two buttons work on the zone's own grid and then report the change themselves; the frame's
  // SelectAll() and ClearAll() would take both zones at once.
  auto* bar = new QHBoxLayout;
  bar->setSpacing(4);
  auto* lbl = new QLabel(title, parent);
  lbl->setMinimumWidth(70);
  bar->addWidget(lbl);
  bar->addStretch(1);
  auto* e = new QLineEdit(parent);
  e->setObjectName(edit);
  e->setFixedWidth(30);
  // Typed numbers are padded to two digits to match the captions, so 7 looks for "07".
  AttachTypedEntry(
      e, [grid](int n) { PutDownCaption(grid, QString("%1").arg(n, 2, 10, QChar('0'))); },
      [frame] { frame->Changed(); });
  bar->addWidget(e);
  auto* a = SmallButton(U("全选"), all, parent);
  auto* c = SmallButton(U("全清"), clear, parent);
  QObject::connect(a, &QPushButton::clicked, frame, [grid, frame] {
    grid->SelectAll();
    frame->Changed();
  });
  QObject::connect(c, &QPushButton::clicked, frame, [grid, frame] {
    grid->ClearAll();
    frame->Changed();
  });
  bar->addWidget(a);
  bar->addWidget(c);
  return bar;
}

}  // namespace

TfraChipSlt::TfraChipSlt(QWidget* parent) : TfraChipBase(parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(2, 2, 2, 2);
  pgcSlt_ = new QTabWidget(this);
  pgcSlt_->setObjectName("pgcSlt");
  v->addWidget(pgcSlt_);

  // Standard page: both zones, then the page's random pick and typed bet.
  auto* stdPage = new QWidget(pgcSlt_);
  stdPage->setObjectName("tabStandard");
  auto* sv = new QVBoxLayout(stdPage);
  sv->setContentsMargins(6, 4, 6, 4);
  sv->setSpacing(3);
  front_ = new TNumGrid("btnCode", kColumns, stdPage);
  front_->SetCaptions(NumberCaptions(1, kFront));
  front_->SetLimit(kFrontLimit);
  back_ = new TNumGrid("btnSpec", kColumns, stdPage);
  back_->SetCaptions(NumberCaptions(1, kBack));
  sv->addLayout(ZoneBar(U("[前区号码]"), "edtBallInput", "btnSelectAllFront", "btnClearAllFront",
                        front_, this, stdPage));
  sv->addWidget(front_, 0, Qt::AlignLeft);
  sv->addLayout(ZoneBar(U("[后区号码]"), "edtSpecInput", "btnSelectAllBack", "btnClearAllBack",
                        back_, this, stdPage));
  sv->addWidget(back_, 0, Qt::AlignLeft);
  auto* bar = new QHBoxLayout;
  bar->addStretch(1);
  auto* input = SmallButton(U("录入"), "btnInputBall", stdPage);
  auto* rand = SmallButton(U("机选"), "btnRandChip", stdPage);
  bar->addWidget(input);
  bar->addWidget(rand);
  sv->addLayout(bar);
  sv->addStretch(1);
  pgcSlt_->addTab(stdPage, U("标准投注"));

  // 生肖乐 page: twelve numbers and the back zone's statistics beside them.
  auto* sxl = new QWidget(pgcSlt_);
  sxl->setObjectName("tabSxl");
  auto* xh = new QHBoxLayout(sxl);
  xh->setContentsMargins(6, 4, 6, 4);
  auto* xv = new QVBoxLayout;
  // Six columns give the twelve numbers two rows, which leaves room for the charts at the side.
  sxl_ = new TNumGrid("btnCodeSxl", 6, sxl);
  sxl_->SetCaptions(NumberCaptions(1, kBack));
  auto* sbar = new QHBoxLayout;
  sbar->addWidget(new QLabel(U("[生肖乐号码]"), sxl));
  sbar->addStretch(1);
  auto* sedit = new QLineEdit(sxl);
  sedit->setObjectName("edtSxlInput");
  sedit->setFixedWidth(30);
  AttachTypedEntry(
      sedit, [this](int n) { PutDownCaption(sxl_, QString("%1").arg(n, 2, 10, QChar('0'))); },
      [this] { Changed(); });
  sbar->addWidget(sedit);
  xv->addLayout(sbar);
  xv->addWidget(sxl_, 0, Qt::AlignLeft);
  auto* xbar = new QHBoxLayout;
  auto* sinput = SmallButton(U("录入"), "btnInputBallSxl", sxl);
  auto* srand = SmallButton(U("机选"), "btnRandChipSxl", sxl);
  auto* sall = SmallButton(U("全选"), "btnSelectAllSxl", sxl);
  auto* sclear = SmallButton(U("全清"), "btnClearAllSxl", sxl);
  for (QPushButton* b : {sinput, srand, sall, sclear}) xbar->addWidget(b);
  xv->addLayout(xbar);
  xv->addStretch(1);
  xh->addLayout(xv);
  stats_ = new TStatTabs(QString(), sxl);
  xh->addWidget(stats_, 1);
  pgcSlt_->addTab(sxl, U("生肖乐"));

  // Both pages trigger the same two actions. The handlers find out from the shown page what to do,
  // so a button needs no page of its own.
  for (QPushButton* b : {input, sinput})
    connect(b, &QPushButton::clicked, actCodeInput(), &QAction::trigger);
  for (QPushButton* b : {rand, srand})
    connect(b, &QPushButton::clicked, actRandChip(), &QAction::trigger);
  // Wired for this page's buttons alone, because the standard page has a pair per zone from
  // ZoneBar().
  connect(sall, &QPushButton::clicked, actSelectAll(), &QAction::trigger);
  connect(sclear, &QPushButton::clicked, actClearAll(), &QAction::trigger);
  connect(actCodeInput(), &QAction::triggered, this, [this] { CodeInput(); });
  for (TNumGrid* g : {front_, back_, sxl_}) connect(g, &TNumGrid::changed, this, [this] { Changed(); });
  // A page switch counts as a change, because GetBetText() reads the shown page. Connected after
  // both addTab() calls: the first one already emits currentChanged, when sxl_ and stats_ are not
  // yet created.
  connect(pgcSlt_, &QTabWidget::currentChanged, this, [this] { Changed(); });
  stats_->SetDraws(NumberCaptions(1, kBack), {}, 1, kBack);
}

bool TfraChipSlt::OnSxlPage() const { return pgcSlt_->currentIndex() == 1; }

void TfraChipSlt::ShowPage(int page) { pgcSlt_->setCurrentIndex(page); }

// The pick limit is set after the base's Init(), so it holds whatever that leaves in maxPicks_,
// and Changed() comes last to report the finished state.
void TfraChipSlt::Init(const QString& text) {
  TfraChipBase::Init(text);
  maxPicks_ = kFrontLimit;
  Changed();
}

QString TfraChipSlt::GetBetText() {
  EnsureInit();
  if (OnSxlPage()) return sxl_->ChosenCaptions().join(' ');
  const QString front = front_->ChosenCaptions().join(' ');
  const QString back = back_->ChosenCaptions().join(' ');
  // Nothing chosen is no selection; one zone alone is an incomplete bet,
  // which the bet list refuses by its count.
  if (front.isEmpty() && back.isEmpty()) return QString();
  // 3 and 11 in front with 5 and 12 behind give "03 11+05 12". The front zone alone gives "03
  // 11+", so the sign still shows which zone is empty.
  return (front + "+" + back).trimmed();
}

// Replaces the choice of the shown page and leaves the other page alone, so the text must have
// that page's form.
int TfraChipSlt::SetBetText(const QString& text) {
  if (OnSxlPage()) {
    // Each number is chosen exactly when its caption occurs in the text.
    for (int i = 1; i <= sxl_->Count(); ++i)
      sxl_->Button(i)->setChecked(sxl_->Button(i)->isEnabled() &&
                                  text.contains(sxl_->Button(i)->text()));
  } else {
    std::string first, second;
    TLotFuncBase::SplitZones(text.toStdString(), '+', first, second);
    // Both zones are cleared before either is filled, since ChooseNumbers() only puts buttons down
    // and would add to the old choice.
    front_->ClearAll();
    back_->ClearAll();
    ChooseNumbers(front_, Q(first));
    ChooseNumbers(back_, Q(second));
  }
  Changed();
  return 1;
}

// Marks go to the front zone; the back zone and the 生肖乐 grid take no part.
void TfraChipSlt::MarkNumbers(const QString& text, bool flag) { front_->MarkNumbers(text, flag); }

void TfraChipSlt::SelectAll() {
  if (OnSxlPage()) {
    sxl_->SelectAll();
  } else {
    front_->SelectAll();
    back_->SelectAll();
  }
  Changed();
}

void TfraChipSlt::ClearAll() {
  if (OnSxlPage()) {
    sxl_->ClearAll();
  } else {
    front_->ClearAll();
    back_->ClearAll();
  }
  Changed();
}

// The lottery's pools come as one text, front before back, split at a comma, while a bet joins its
// zones with "+". The back numbers are drawn first because both pages need them: the 生肖乐 page
// returns them alone, the standard page goes on with the front zone.
QString TfraChipSlt::RandomBets(int64_t seed) {
  std::string front, back;
  TLotFuncBase::SplitZones(lotInfo_.codes, ',', front, back);
  const std::string b = TLotFuncBase::RandomSubset(back, lotInfo_.picks2, seed);
  if (OnSxlPage()) return Q(b);
  const std::string f = TLotFuncBase::RandomSubset(front, lotInfo_.picks, seed);
  // Without a pool for both zones there is no bet ("+" alone would count 0).
  if (f.empty() || b.empty()) return QString();
  return Q(f + "+" + b);
}

void TfraChipSlt::RandomSelect() { SetBetText(RandomBets(0)); }

void TfraChipSlt::CodeInput() {
  EnsureInit();
  const auto typed = AskTypedBet(this, GetBetText());
  if (!typed) return;
  const std::string t = typed->toStdString();
  // A standard bet needs its digits divided into two zones, the 生肖乐 page a single list, so the
  // conversion follows the page. A cancelled entry has returned before this and keeps the old
  // choice.
  SetBetText(Q(OnSxlPage() ? TLotFuncBase::DigitsToNumbers(t) : TLotFuncBase::DigitsToZoneNumbers(t)));
}

void TfraChipSlt::SetDrawHistory(int lotteryType, const QStringList& lines) {
  (void)lotteryType;
  // Only the back zone counts, and only a draw of exactly two back numbers.
  drawstats::TDraws draws;
  for (const QString& line : lines) {
    std::string front, back;
    TLotFuncBase::SplitZones(DrawCodeOf(line).toStdString(), '+', front, back);
    // Two numbers of two digits with one separator take five characters, as "04 11". The length
    // sorts out other draws before parsing, and the count below confirms that both parts were read
    // as numbers.
    if (back.size() != 5) continue;
    drawstats::TDrawValues values = drawstats::NumbersOf(back);
    if (values.size() == 2) draws.push_back(std::move(values));
  }
  // Passes all draws at once with the captions and the range 1 … 12 the constructor used for the
  // empty charts.
  stats_->SetDraws(NumberCaptions(1, kBack), draws, 1, kBack);
}

}  // namespace ui
