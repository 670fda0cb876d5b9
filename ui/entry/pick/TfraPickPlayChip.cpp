/*
 * Builds a two-page entry frame from a table of plays and turns the selection into bet text of the
 * form PlayCode, "|", numbers. The first page chooses from a number grid; the second holds either
 * positions or pair sums, so only one of positions_ and sums_ is ever created. The shown page and
 * its checked radio button decide which play applies, and PlayChanged refreshes the hints whenever
 * either changes. Init must have run before bets are read or set, which those methods ensure
 * through EnsureInit. SetDrawHistory feeds the charts and the omission figures of the positions.
 */
#include "ui/entry/pick/TfraPickPlayChip.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <random>

#include "app/TfrmInput.h"
#include "engine/DrawStats.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotFuncBase.h"
#include "platform/Clock.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/pick/PickPositions.h"
#include "ui/entry/pick/PickSums.h"

namespace ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Tab focus only: a click on the button does not take the keyboard focus away from the field being
// typed in, yet the button can still be reached by Tab.
QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(U(caption), parent);
  b->setObjectName(name);
  b->setFixedHeight(24);
  b->setMinimumWidth(44);
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

// The typed selection: the two-digit numbers of the customer's text.
const char* const kInputInfo =
    "请按数字格式输入一个投注复式，每个号码为两位数字，号码间以逗号、空格或下划线隔开，例如：\n\n"
    "●01 03 06 11 15 16 18 22 30\n●01,03,06,11,15,16,18,22,30";

}  // namespace

TfraPickPlayChip::TfraPickPlayChip(const TPickFrameDef& def, QWidget* parent)
    : TfraChipBase(parent), def_(def) {
  // The colours of the labels are those Init sets; the controls are made once.
  TfraChipBase::Init(QString());
  const std::string codes = TLotBuyBase::QuickLotteryInfo(def_.lotteryType).codes;
  // Later code treats a number and its 1-based place in the pool as the same thing, as in
  // PutDown(n) and the 1 to n range of the statistics, so the pool has to run 01, 02, 03 without
  // gaps.
  for (int64_t i = 1; i <= TLotFuncBase::NumberCount(codes); ++i)
    pool_ << QString::fromStdString(TLotFuncBase::NumberAt(codes, i));

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(2, 2, 2, 2);
  pgcPlay_ = new QTabWidget(this);
  pgcPlay_->setObjectName("pgcPlay");
  pgcPlay_->addTab(BuildFirstPage(), U(def_.firstTitle));
  pgcPlay_->addTab(BuildSecondPage(), U(def_.secondTitle));
  root->addWidget(pgcPlay_);
  // Connected only after both pages are in place. Adding the first tab already emits
  // currentChanged, and PlayChanged would then use the second page's button group and hint label
  // before they are built.
  connect(pgcPlay_, &QTabWidget::currentChanged, this, [this] { PlayChanged(); });
  connect(actCodeInput(), &QAction::triggered, this, [this] { InputBalls(); });
  // The base Init above only served the colours; the flag is cleared so that the full Init of this
  // class is still due.
  initialised_ = false;
}

// The id of each radio button is the play's index in the span, and PlayOf relies on that to find
// the play again. With five per row, play 7 lands in row 1, column 2.
QWidget* TfraPickPlayChip::BuildPlays(std::span<const TPickPlay> plays, const char* namePrefix,
                                      QButtonGroup* group, int perRow) {
  auto* box = new QWidget;
  auto* g = new QGridLayout(box);
  g->setContentsMargins(0, 0, 0, 0);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(0);
  for (size_t i = 0; i < plays.size(); ++i) {
    auto* rb = new QRadioButton(U(plays[i].caption), box);
    rb->setObjectName(QString(namePrefix) + plays[i].code);
    group->addButton(rb, static_cast<int>(i));
    g->addWidget(rb, static_cast<int>(i) / perRow, static_cast<int>(i) % perRow);
  }
  // The empty column after the last one takes up the spare width, which keeps the radio buttons
  // together on the left.
  g->setColumnStretch(perRow, 1);
  connect(group, &QButtonGroup::idToggled, this, [this](int, bool on) {
    // Switching plays toggles two buttons, the old one off and the new one on. Reacting to the
    // second alone avoids a refresh while no play is checked.
    if (on) PlayChanged();
  });
  return box;
}

QWidget* TfraPickPlayChip::BuildFirstPage() {
  auto* page = new QWidget;
  page->setObjectName("tsPlay1");
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(4, 2, 4, 2);
  auto* left = new QVBoxLayout;
  left->setSpacing(3);
  firstGroup_ = new QButtonGroup(page);
  left->addWidget(BuildPlays(def_.firstPlays, "rbPlay", firstGroup_, 5));
  lblHint1_ = new QLabel(page);
  lblHint1_->setObjectName("lblHint1");
  lblHint1_->setWordWrap(true);
  lblHint1_->setStyleSheet("color: #8b0000;");
  left->addWidget(lblHint1_);
  auto* title = new QLabel(U("[投注号码]"), page);
  left->addWidget(title);
  numberArea_ = new QHBoxLayout;
  numberArea_->setSpacing(6);
  grid_ = new TNumGrid("btnCode", def_.gridColumns, page);
  grid_->SetCaptions(pool_);
  grid_->SetLimit(def_.clickLimit);
  // A chosen number wears the colour of a chosen label, so it stands out.
  grid_->setStyleSheet(QString("QToolButton:checked { background-color: %1; color: white; "
                               "font-weight: bold; border: 1px solid %2; border-radius: 3px; }")
                           .arg(SelectedColour().name(), SelectedColour().darker(130).name()));
  connect(grid_, &TNumGrid::changed, this, [this] { Changed(); });
  numberArea_->addWidget(grid_, 0, Qt::AlignTop);
  left->addLayout(numberArea_);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  auto* rand = Button("btnRandChip", "机选", page);
  auto* all = Button("btnSelectAll", "全选", page);
  auto* clear = Button("btnClearAll", "全清", page);
  auto* input = Button("btnInputBall", "录入", page);
  connect(rand, &QPushButton::clicked, actRandChip(), &QAction::trigger);
  connect(all, &QPushButton::clicked, actSelectAll(), &QAction::trigger);
  connect(clear, &QPushButton::clicked, actClearAll(), &QAction::trigger);
  connect(input, &QPushButton::clicked, actCodeInput(), &QAction::trigger);
  edtBallInput_ = new QLineEdit(page);
  edtBallInput_->setObjectName("edtBallInput");
  edtBallInput_->setFixedWidth(34);
  edtBallInput_->setToolTip(U("输入两位号码选号"));
  AttachTypedEntry(
      edtBallInput_,
      [this](int n) {
        // The typed number is used directly as the button's position, so it must lie within the
        // pool; anything else is ignored.
        if (n >= 1 && n <= PoolSize()) grid_->PutDown(n);
      },
      [this] { Changed(); });
  for (QWidget* w :
       {static_cast<QWidget*>(rand), static_cast<QWidget*>(all), static_cast<QWidget*>(clear),
        static_cast<QWidget*>(input), static_cast<QWidget*>(edtBallInput_)})
    buttons->addWidget(w);
  buttons->addStretch(1);
  left->addLayout(buttons);
  left->addStretch(1);
  h->addLayout(left, 1);
  h->addWidget(BuildStats());
  return page;
}

QWidget* TfraPickPlayChip::BuildSecondPage() {
  auto* page = new QWidget;
  page->setObjectName("tsPlay2");
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(4, 2, 4, 2);
  v->setSpacing(3);
  auto* top = new QHBoxLayout;
  secondGroup_ = new QButtonGroup(page);
  const bool sums = def_.second == TPickSecondPage::kSums;
  top->addWidget(BuildPlays(def_.secondPlays, sums ? "rbSum" : "rbPos", secondGroup_, 8), 1);
  if (sums) {
    const int n = PoolSize();
    // The smallest sum of two different numbers is 1 + 2 = 3 and the largest is n + (n - 1) = 2n -
    // 1, so a pool of 30 gives sums 3 to 59.
    sums_ = new TPickSums(3, 2 * n - 1,
                          def_.sumLottery ? std::to_string(def_.sumLottery) : std::string(),
                          SelectedColour(), PlainColour(), page);
    connect(sums_, &TPickSums::changed, this, [this] { Changed(); });
    auto* rand = Button("btnRandSum", "机选", page);
    auto* all = Button("btnAllSum", "全选", page);
    auto* clear = Button("btnClearSum", "全清", page);
    connect(rand, &QPushButton::clicked, this, [this] {
      // The counter is part of the seed in RandomSum, so two clicks within the same millisecond
      // still use different seeds.
      ++randomCount_;
      RandomSum();
    });
    connect(all, &QPushButton::clicked, this, [this] {
      sums_->SelectAll();
      Changed();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
      sums_->ClearAll();
      Changed();
    });
    for (QPushButton* b : {rand, all, clear}) top->addWidget(b);
  } else {
    int positions = 1;
    // The widget is built for the play with the most positions, and PlayChanged later shows as
    // many as the chosen play needs. Plays with k of 1, 2 and 3 give three positions.
    for (const TPickPlay& p : def_.secondPlays) positions = std::max(positions, p.k);
    positions_ = new TPickPositions(pool_, positions, SelectedColour(), PlainColour(), page);
    connect(positions_, &TPickPositions::changed, this, [this] { Changed(); });
    auto* rand = Button("btnRandPos", "机选", page);
    auto* clear = Button("btnClearPos", "全清", page);
    connect(rand, &QPushButton::clicked, this, [this] {
      ++randomCount_;
      RandomPositions();
    });
    connect(clear, &QPushButton::clicked, this, [this] {
      positions_->ClearAll();
      Changed();
    });
    for (QPushButton* b : {rand, clear}) top->addWidget(b);
  }
  v->addLayout(top);
  lblHint2_ = new QLabel(page);
  lblHint2_->setObjectName("lblHint2");
  lblHint2_->setWordWrap(true);
  lblHint2_->setStyleSheet("color: #8b0000;");
  v->addWidget(lblHint2_);
  if (sums_) v->addWidget(sums_);
  if (positions_) v->addWidget(positions_);
  v->addStretch(1);
  return page;
}

// The charts start without data; SetDrawHistory sets their bars.
QWidget* TfraPickPlayChip::BuildStats() {
  auto* stats = new QTabWidget;
  stats->setObjectName("pgcStat");
  stats->setFixedWidth(290);
  chartCount_ = new TStatChart(U("近期出现次数"), stats);
  chartCount_->setObjectName("chartCount");
  chartMiss_ = new TStatChart(U("连续未出期数"), stats);
  chartMiss_->setObjectName("chartMiss");
  stats->addTab(chartCount_, U(" 出号"));
  stats->addTab(chartMiss_, U(" 遗漏"));
  return stats;
}

void TfraPickPlayChip::Init(const QString& text) {
  TfraChipBase::Init(text);
  // A click limit of 0 in the definition becomes the whole pool here, so maxPicks_ holds a usable
  // maximum either way.
  maxPicks_ = def_.clickLimit > 0 ? def_.clickLimit : PoolSize();
  grid_->ClearAll();
  if (positions_) positions_->ClearAll();
  if (sums_) sums_->ClearAll();
  // Checking the first play emits a toggle only if it was not checked already, and the page may
  // already be the first one. The closing PlayChanged therefore refreshes the hints and positions
  // in every case.
  if (QAbstractButton* b = firstGroup_->button(0)) b->setChecked(true);
  if (QAbstractButton* b = secondGroup_->button(0)) b->setChecked(true);
  pgcPlay_->setCurrentIndex(0);
  PlayChanged();
}

bool TfraPickPlayChip::OnSecondPage() const { return pgcPlay_->currentIndex() == 1; }

void TfraPickPlayChip::ShowPage(int page) { pgcPlay_->setCurrentIndex(page == 1 ? 1 : 0); }

const TPickPlay* TfraPickPlayChip::ChosenPlay() const { return PlayOf(OnSecondPage() ? 1 : 0); }

// Gives null when no button is checked, since checkedId is then -1, so callers have to test the
// result. The pointer refers to an entry of the definition's table, which must outlive the frame
// because def_ holds only a span of it.
const TPickPlay* TfraPickPlayChip::PlayOf(int page) const {
  const bool second = page == 1;
  const int id = (second ? secondGroup_ : firstGroup_)->checkedId();
  const std::span<const TPickPlay> plays = second ? def_.secondPlays : def_.firstPlays;
  if (id < 0 || static_cast<size_t>(id) >= plays.size()) return nullptr;
  return &plays[static_cast<size_t>(id)];
}

// Runs for a change on either page and refreshes both hints, so the hidden page is already up to
// date when it is shown.
void TfraPickPlayChip::PlayChanged() {
  // A positional play shows as many positions as one of its bets holds.
  if (const TPickPlay* play = PlayOf(1); positions_ && play) positions_->ShowPositions(play->k);
  lblHint1_->setText(HintOf(0));
  lblHint2_->setText(HintOf(1));
  Changed();
}

QString TfraPickPlayChip::HintText() const { return HintOf(OnSecondPage() ? 1 : 0); }

QString TfraPickPlayChip::HintOf(int page) const {
  const bool second = page == 1;
  const TPickPlay* play = PlayOf(page);
  if (!play) return QString();
  // The bet passed to the engine has a play code but no numbers, because the hint is about the
  // play and not about the current selection.
  const int prize = TLotBuyBase::MaxPrizeOfBets(def_.lotteryType, std::string(play->code) + "|");
  QString how;
  if (positions_ && second)
    how = U("按位置选号，每位至少选1个号码，前位已选的号码后位不能再选");
  else if (sums_ && second)
    how = U("选择两个号码之和，按和值所含的每一对号码投注");
  else
    how = U("每注%1个号码，可多选复式").arg(play->k);
  // The two-argument arg fills %1 and %2 in one pass, so a percent sign in the caption or
  // description is not taken for a placeholder of that pass. The prize then fills %3.
  QString hint = U("%1：%2，最高奖金%3元").arg(U(play->caption), how).arg(prize);
  // An empty extra adds nothing, but the pointer is read and so must not be null in the table.
  if (*play->extra) hint += U("；") + U(play->extra);
  return hint;
}

// On the sum page the pairs are joined by ";" for display and prefilling, whereas GetBetText
// writes a line for each pair.
QString TfraPickPlayChip::SelectionText() const {
  if (!OnSecondPage()) return grid_->ChosenCaptions().join(' ');
  if (positions_) return positions_->Text();
  return sums_ ? sums_->Pairs().join(';') : QString();
}

QString TfraPickPlayChip::GetImportPrefix() {
  const TPickPlay* play = ChosenPlay();
  return play ? QString::fromLatin1(play->code) : QString();
}

// Empty when no play is checked or nothing is chosen, so a play code never stands alone in the
// result. On the sum page a pool of 30 with sum 5 chosen gives two lines, for 1 + 4 and 2 + 3.
QString TfraPickPlayChip::GetBetText() {
  EnsureInit();
  const QString prefix = GetImportPrefix();
  if (prefix.isEmpty()) return QString();
  if (sums_ && OnSecondPage()) {
    // Each pair of the chosen sums is one bet of the pair play.
    QStringList lines;
    for (const QString& pair : sums_->Pairs()) lines << prefix + "|" + pair;
    return lines.join('\n');
  }
  const QString selection = SelectionText();
  return selection.isEmpty() ? QString() : prefix + "|" + selection;
}

int TfraPickPlayChip::SetBetText(const QString& text) {
  EnsureInit();
  const QString numbers =
      QString::fromStdString(TLotFuncBase::SplitPlay(text.toStdString()).numbers).trimmed();
  grid_->ClearAll();
  // Numbers are put down only while the first page is shown, so a caller that wants them in the
  // grid has to switch to that page first. The steps of three read "01,03,06" at 0, 3 and 6; any
  // single separator will do.
  if (!OnSecondPage()) {
    for (int i = 0; i + 1 < numbers.size(); i += 3) {
      bool ok = false;
      const int n = numbers.mid(i, 2).toInt(&ok);
      if (ok && n >= 1 && n <= PoolSize()) grid_->PutDown(n);
    }
  }
  Changed();
  return 1;
}

void TfraPickPlayChip::MarkNumbers(const QString& text, bool flag) {
  grid_->MarkNumbers(text, flag);
}

// Works on the first page's grid whichever page is shown; the second page's buttons call their own
// widget directly.
void TfraPickPlayChip::SelectAll() {
  grid_->SelectAll();
  Changed();
}

void TfraPickPlayChip::ClearAll() {
  grid_->ClearAll();
  Changed();
}

QString TfraPickPlayChip::PoolCodes() const { return pool_.join(' '); }

// Returns one random bet of the chosen play with its code and leaves the selection alone. The
// counter goes up on every call and is added to the seed, so repeated calls with the same seed do
// not draw with the same value.
QString TfraPickPlayChip::RandomBets(int64_t seed) {
  EnsureInit();
  ++randomCount_;
  const TPickPlay* play = ChosenPlay();
  if (!play) return QString();
  const int64_t s = seed + randomCount_;
  QString numbers;
  if (positions_ && OnSecondPage()) {
    // A positional bet is drawn position by position from the numbers left,
    // so that every order can come up (a sorted subset would only ever give
    // rising tuples).
    QStringList left = pool_, tuple;
    for (int p = 0; p < play->k && !left.isEmpty(); ++p) {
      const QString one = QString::fromStdString(
          TLotFuncBase::RandomSubset(left.join(' ').toStdString(), 1, s + p));
      tuple << one;
      left.removeAll(one);
    }
    numbers = tuple.join(',');
  } else {
    // The sum page's play is the pair play: a random bet of it is one pair.
    numbers =
        QString::fromStdString(TLotFuncBase::RandomSubset(PoolCodes().toStdString(), play->k, s));
  }
  if (numbers.isEmpty()) return QString();
  return QString::fromLatin1(play->code) + "|" + numbers;
}

void TfraPickPlayChip::RandomSelect() {
  if (!OnSecondPage()) {
    SetBetText(RandomBets(0));
  } else if (positions_) {
    RandomPositions();
  } else {
    RandomSum();
  }
}

// RandomBets returns the play code as well, so it is split off before the numbers go to the
// positions.
void TfraPickPlayChip::RandomPositions() {
  const QString text = RandomBets(0);
  positions_->SetText(QString::fromStdString(TLotFuncBase::SplitPlay(text.toStdString()).numbers));
  Changed();
}

void TfraPickPlayChip::RandomSum() {
  // Seeded from the client's clock, so a test that fixes the clock gets a
  // known sum.
  const int64_t seed = platform::TClock::Instance().Now().toMSecsSinceEpoch() * 1000 + randomCount_;
  std::mt19937_64 generator(static_cast<uint64_t>(seed));
  std::uniform_int_distribution<int> pick(def_.randomSumLo, def_.randomSumHi);
  const int sum = pick(generator);
  std::vector<int> chosen;
  // A sum whose label is missing, disabled or hidden is not chosen and no other is drawn in its
  // place; the selection is then empty.
  if (const TSelLabel* l = sums_->Label(sum); l && l->isEnabled() && !l->isHidden())
    chosen.push_back(sum);
  sums_->SetChosen(chosen);
  Changed();
}

void TfraPickPlayChip::InputBalls() {
  const QString typed =
      app::TfrmInput::InputText(this, U(kInputInfo), SelectionText(), U("输入投注"), QString());
  const QString numbers = QString::fromStdString(
      TLotFuncBase::DigitsToNumbers(app::TfrmInput::NormalisedValue(typed).toStdString()));
  if (numbers.isEmpty()) return;
  // The page has to change before SetBetText, which fills the grid only while the first page is
  // shown. Typing on the second page thus ends on the first, with the numbers chosen there. If no
  // numbers come back, both page and selection stay as they were.
  ShowPage(0);
  SetBetText(numbers);
}

// Takes the draw code from the text after the first "=" in each line. Lines without one, with a
// code of another length or with no readable numbers are skipped and do not count as draws. The
// charts are set even when no draw remains.
void TfraPickPlayChip::SetDrawHistory(int lotteryType, const QStringList& lines) {
  (void)lotteryType;
  drawstats::TDraws draws;
  for (const QString& line : lines) {
    const qsizetype eq = line.indexOf('=');
    if (eq < 0) continue;
    const QString code = line.mid(eq + 1).trimmed();
    if (code.size() != def_.drawLength) continue;
    drawstats::TDrawValues numbers = drawstats::NumbersOf(code.toStdString());
    if (!numbers.empty()) draws.push_back(std::move(numbers));
  }
  const int n = PoolSize();
  chartCount_->SetBars(pool_, drawstats::HitCounts(draws, 1, n));
  chartMiss_->SetBars(pool_, drawstats::Omissions(draws, 1, n));
  if (positions_) {
    for (int p = 1; p <= positions_->Positions(); ++p)
      positions_->SetOmissions(
          p,
          drawstats::Omissions(drawstats::PositionColumn(draws, static_cast<size_t>(p - 1)), 1, n));
  }
}

}  // namespace ui
