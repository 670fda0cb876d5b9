/*
 * Builds a two-page bet frame: a grid of 36 numbers with four plays, and a page of three plays on
 * an attribute of the special number, each with its own button panel and charts. The shown page
 * and its checked radio button decide what GetBetText(), RandomBets() and RandomSelect() work on.
 * Radio and tab switches pass through PlayChanged(), which updates hints and panels and then
 * reports the change. One index ties the parts together: a play's row in its table is its place in
 * the radio list and, on the second page, also its panel in extra_ and its attribute number.
 */
#include "ui/entry/pick/TfraChipNyfc36x7.h"

#include <QAction>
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
#include <cmath>
#include <iterator>
#include <random>

#include "engine/PickNumberRules.h"
#include "platform/Clock.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/pick/PickParts.h"

namespace ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kPool = 36;
constexpr int kSigns = 12;
constexpr int kQuarters = 4;  // seasons, and directions

// The plays of each page: radio button, caption, PlayCode, numbers a random
// bet takes, and the hint with the prize of one bet.
struct TPlay {
  const char* name;
  const char* caption;
  const char* code;
  int k;
  const char* hint;
};
// The row order is the value Play() returns, because AddPlays() creates the radio buttons in this
// order. RandomBets() and the hints look the row up by that value.
constexpr TPlay kMainPlays[] = {
    {"rbtPlay367", "36选7", "", 7, "选7个号码为一注，浮动奖金"},
    {"rbtPlayY1", "好彩1", "Y1", 1, "猜中特别号，单注奖金 46 元"},
    {"rbtPlayY2", "好彩2", "Y2", 2, "浮动奖金"},
    {"rbtPlayY3", "好彩3", "Y3", 3, "浮动奖金"},
};
// The order must match extra_ and the attribute numbers of AttributeOf(): 0 sign, 1 season, 2
// direction. Moving a row alone would show the wrong panel for its play.
constexpr TPlay kExtraPlays[] = {
    {"rbtPlayYS", "生肖", "YS", kSigns, "猜中特别号的生肖，单注奖金 15 元"},
    {"rbtPlayYJ", "季节", "YJ", kQuarters, "猜中特别号的季节，单注奖金 5 元"},
    {"rbtPlayYF", "方位", "YF", kQuarters, "猜中特别号的方位，单注奖金 5 元"},
};
// Buttons of the season and direction panels: name prefix and captions.
struct TQuarterPanel {
  const char* prefix;
  const char* suffix;  // of the charts' names
  const char* captions[kQuarters];
};
// Row 0 belongs to attribute 1 and row 1 to attribute 2, since the sign panel is built separately.
constexpr TQuarterPanel kQuarterPanels[] = {
    {"btnCodeJJ", "Jj", {"[春]", "[夏]", "[秋]", "[冬]"}},
    {"btnCodeFw", "Fw", {"[东]", "[南]", "[西]", "[北]"}},
};

// The attribute index of a number: 0 sign, 1 season, 2 direction.
int AttributeOf(int attribute, int number) {
  // Whatever is neither 0 nor 1 reads the direction, so a wrong attribute goes unnoticed; callers
  // stay within 0 … 2.
  switch (attribute) {
    case 0: return TNyfc36Func::ZodiacIndex(number);
    case 1: return TNyfc36Func::SeasonIndex(number);
    default: return TNyfc36Func::DirectionIndex(number);
  }
}

// The cases must keep the order of AttributeOf(), because AttributeLabels() takes the index from
// one function and the name from the other.
std::string AttributeName(int attribute, int number) {
  switch (attribute) {
    case 0: return TNyfc36Func::ZodiacName(number);
    case 1: return TNyfc36Func::SeasonName(number);
    default: return TNyfc36Func::DirectionName(number);
  }
}

// The numbers of the pool whose attribute has this index, "01 13 25".
QString NumbersWith(int attribute, int index) {
  QStringList out;
  for (int n = 1; n <= kPool; ++n)
    if (AttributeOf(attribute, n) == index) out << QString("%1").arg(n, 2, 10, QChar('0'));
  return out.join(' ');
}

// The name of each index 1 … count of an attribute, from its first number.
QStringList AttributeLabels(int attribute, int count) {
  QStringList out;
  // The first number with the index supplies the name, and the break keeps it to one entry per
  // index. An index that no number of the pool carries would add nothing and move the later names
  // up, so position index - 1 holds only while each index occurs in 1 … 36.
  for (int index = 1; index <= count; ++index)
    for (int n = 1; n <= kPool; ++n)
      if (AttributeOf(attribute, n) == index) {
        out << Q(AttributeName(attribute, n));
        break;
      }
  return out;
}

QRadioButton* AddPlays(const TPlay* plays, size_t count, std::vector<QRadioButton*>& into,
                       QHBoxLayout* row, QWidget* parent) {
  // A group per page keeps the choices apart: checking a play on one page does not release the one
  // on the other.
  auto* group = new QButtonGroup(parent);
  for (size_t i = 0; i < count; ++i) {
    auto* r = new QRadioButton(U(plays[i].caption), parent);
    r->setObjectName(plays[i].name);
    group->addButton(r);
    row->addWidget(r);
    into.push_back(r);
  }
  // Checked before the pages connect toggled, so this does not start PlayChanged() while the hint
  // label and panels are still to be built.
  into.front()->setChecked(true);
  return into.front();
}

}  // namespace

TfraChipNyfc36x7::TfraChipNyfc36x7(QWidget* parent) : TfraChipBase(parent) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(2, 2, 2, 2);
  pgcNyfc_ = new QTabWidget(this);
  pgcNyfc_->setObjectName("pgcNyfc");
  v->addWidget(pgcNyfc_);
  pgcNyfc_->addTab(BuildMainPage(), U("南粤风采36选7"));
  pgcNyfc_->addTab(BuildExtraPage(), U("好彩1附加玩法"));
  // Connected after both addTab() calls, because adding the first tab already makes it current and
  // emits currentChanged, at a time when the extra panels do not exist.
  connect(pgcNyfc_, &QTabWidget::currentChanged, this, [this] { PlayChanged(); });
  connect(actCodeInput(), &QAction::triggered, this, [this] { CodeInput(); });
  // Brings hints and panels into their first state: without it all three extra panels would stay
  // visible until a play or page is switched.
  PlayChanged();
}

QWidget* TfraChipNyfc36x7::BuildMainPage() {
  auto* page = new QWidget(pgcNyfc_);
  page->setObjectName("tabMain");
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(6, 3, 6, 3);
  v->setSpacing(3);
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  AddPlays(kMainPlays, std::size(kMainPlays), mainPlays_, row, page);
  lblHint_ = new QLabel(page);
  lblHint_->setObjectName("lblHint");
  lblHint_->setStyleSheet("color: #b3201f;");
  row->addWidget(lblHint_, 1);
  auto* edit = new QLineEdit(page);
  edit->setObjectName("edtBallInput");
  edit->setFixedWidth(30);
  row->addWidget(edit);
  auto* input = SmallButton(U("录入"), "btnInputBall", page);
  auto* rand = SmallButton(U("机选"), "btnRandChip", page);
  auto* all = SmallButton(U("全选"), "btnSelectAll", page);
  auto* clear = SmallButton(U("全清"), "btnClearAll", page);
  for (QPushButton* b : {input, rand, all, clear}) row->addWidget(b);
  v->addLayout(row);
  // 18 columns lay the 36 numbers out in two rows.
  grid_ = new TNumGrid("btnCode", 18, page);
  grid_->SetCaptions(NumberCaptions(1, kPool));
  v->addWidget(grid_, 0, Qt::AlignLeft);
  stats_ = new TStatTabs(QString(), page);
  // Starts the charts without draws; SetDrawHistory() passes the real ones later with the same
  // captions and range.
  stats_->SetDraws(NumberCaptions(1, kPool), {}, 1, kPool);
  v->addWidget(stats_, 1);

  AttachTypedEntry(
      edit, [this](int n) { grid_->PutDown(n); }, [this] { Changed(); });
  connect(input, &QPushButton::clicked, actCodeInput(), &QAction::trigger);
  connect(rand, &QPushButton::clicked, actRandChip(), &QAction::trigger);
  connect(all, &QPushButton::clicked, actSelectAll(), &QAction::trigger);
  connect(clear, &QPushButton::clicked, actClearAll(), &QAction::trigger);
  connect(grid_, &TNumGrid::changed, this, [this] { Changed(); });
  // A switch toggles two buttons, the one left and the one chosen. Reacting to the checked one
  // alone gives one PlayChanged() per switch.
  for (QRadioButton* r : mainPlays_)
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) PlayChanged();
    });
  return page;
}

QWidget* TfraChipNyfc36x7::BuildExtraPage() {
  auto* page = new QWidget(pgcNyfc_);
  page->setObjectName("tabExtra");
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(6, 3, 6, 3);
  v->setSpacing(3);
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  AddPlays(kExtraPlays, std::size(kExtraPlays), extraPlays_, row, page);
  lblHintExtra_ = new QLabel(page);
  lblHintExtra_->setObjectName("lblHintExtra");
  lblHintExtra_->setStyleSheet("color: #b3201f;");
  row->addWidget(lblHintExtra_, 1);
  v->addLayout(row);
  v->addWidget(BuildZodiacPanel(page), 1);
  for (int i = 0; i < 2; ++i) v->addWidget(BuildQuarterPanel(i, page), 1);
  for (QRadioButton* r : extraPlays_)
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (on) PlayChanged();
    });
  return page;
}

// Fills extra_[0]. buttons[i - 1] stands for sign i, and the typed entry, the random pick and
// GetBetText() rely on that order.
QWidget* TfraChipNyfc36x7::BuildZodiacPanel(QWidget* parent) {
  TExtraPanel& p = extra_[0];
  p.panel = new QWidget(parent);
  p.panel->setObjectName("pnlSx");
  auto* v = new QVBoxLayout(p.panel);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  auto* top = new QHBoxLayout;
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(0);
  for (int i = 1; i <= kSigns; ++i) {
    auto* b = new TNumButton(QString("%1").arg(i, 2, 10, QChar('0')), p.panel);
    b->setObjectName(QString("btnCodeSx%1").arg(i));
    b->setFixedSize(48, 24);
    const QString numbers = NumbersWith(0, i);
    // value() gives an empty string when the list is shorter than expected, where an index access
    // would fail.
    const QString name = AttributeLabels(0, kSigns).value(i - 1);
    b->setToolTip(name + " " + numbers);
    auto* l = new QLabel(name + "\n" + numbers, p.panel);
    l->setObjectName(QString("lblSx%1").arg(i));
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet("color: gray; font-size: 9px;");
    grid->addWidget(b, 0, i - 1, Qt::AlignCenter);
    grid->addWidget(l, 1, i - 1, Qt::AlignCenter);
    // clicked comes from the user, not from setChecked(). SelectAll(), ClearAll() and
    // RandomPanelPick() can therefore set many buttons and call Changed() once themselves.
    connect(b, &QToolButton::clicked, this, [this] { Changed(); });
    p.buttons.push_back(b);
  }
  top->addLayout(grid);
  auto* side = new QVBoxLayout;
  auto* edit = new QLineEdit(p.panel);
  edit->setObjectName("edtSxInput");
  edit->setFixedWidth(30);
  // The typed number is a sign index, not a lottery number: 5 puts down the fifth button. The
  // range is checked before the vector is indexed, so 0 or 13 does nothing, and a disabled button
  // stays up.
  AttachTypedEntry(
      edit,
      [this](int n) {
        if (n >= 1 && n <= kSigns && extra_[0].buttons[size_t(n - 1)]->isEnabled())
          extra_[0].buttons[size_t(n - 1)]->setChecked(true);
      },
      [this] { Changed(); });
  auto* rand = SmallButton(U("机选"), "btnRandChipSx", p.panel);
  // Calls the panel pick directly with play 0, while 全选 and 全清 go through the frame's shared
  // actions.
  connect(rand, &QPushButton::clicked, this, [this] { RandomPanelPick(0); });
  auto* all = SmallButton(U("全选"), "btnSelectAllSx", p.panel);
  auto* clear = SmallButton(U("全清"), "btnClearAllSx", p.panel);
  connect(all, &QPushButton::clicked, actSelectAll(), &QAction::trigger);
  connect(clear, &QPushButton::clicked, actClearAll(), &QAction::trigger);
  auto* line = new QHBoxLayout;
  line->addWidget(edit);
  line->addWidget(rand);
  side->addLayout(line);
  auto* line2 = new QHBoxLayout;
  line2->addWidget(all);
  line2->addWidget(clear);
  side->addLayout(line2);
  top->addLayout(side);
  top->addStretch(1);
  v->addLayout(top);
  p.stats = new TStatTabs("Sx", p.panel);
  p.stats->SetDraws(AttributeLabels(0, kSigns), {}, 1, kSigns);
  v->addWidget(p.stats, 1);
  return p.panel;
}

// which 0 is the season and 1 the direction; the panel goes to extra_[which + 1], as extra_[0]
// holds the signs. The button order gives the index 1 … 4 that GetBetText() writes, because the
// captions here are words, not numbers.
QWidget* TfraChipNyfc36x7::BuildQuarterPanel(int which, QWidget* parent) {
  const TQuarterPanel& def = kQuarterPanels[which];
  const int attribute = which + 1;
  TExtraPanel& p = extra_[attribute];
  p.panel = new QWidget(parent);
  p.panel->setObjectName(which == 0 ? "pnlJj" : "pnlFw");
  auto* h = new QHBoxLayout(p.panel);
  h->setContentsMargins(0, 0, 0, 0);
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  for (int i = 1; i <= kQuarters; ++i) {
    auto* b = new TNumButton(U(def.captions[i - 1]), p.panel);
    b->setObjectName(QString("%1%2").arg(def.prefix).arg(i));
    b->setFixedSize(48, 26);
    auto* l = new QLabel(NumbersWith(attribute, i), p.panel);
    l->setStyleSheet("color: gray;");
    grid->addWidget(b, i - 1, 0);
    grid->addWidget(l, i - 1, 1);
    connect(b, &QToolButton::clicked, this, [this] { Changed(); });
    p.buttons.push_back(b);
  }
  h->addLayout(grid);
  p.stats = new TStatTabs(def.suffix, p.panel);
  p.stats->SetDraws(AttributeLabels(attribute, kQuarters), {}, 1, kQuarters);
  h->addWidget(p.stats, 1);
  return p.panel;
}

// The page numbers are the order of the addTab() calls in the constructor.
bool TfraChipNyfc36x7::OnExtraPage() const { return pgcNyfc_->currentIndex() == 1; }

void TfraChipNyfc36x7::ShowPage(int page) { pgcNyfc_->setCurrentIndex(page); }

// The index refers to kExtraPlays or kMainPlays depending on the shown page, so it has a meaning
// only together with OnExtraPage(). -1 means no button is checked; callers test for it or fall
// back to the first play.
int TfraChipNyfc36x7::Play() const {
  const auto& plays = OnExtraPage() ? extraPlays_ : mainPlays_;
  for (size_t i = 0; i < plays.size(); ++i)
    if (plays[i]->isChecked()) return int(i);
  return -1;
}

// Works on the shown page, so ShowPage() has to come first when the play is on the other one.
// Checking the button releases the others of its group and leads to PlayChanged() through toggled;
// an index out of range is ignored.
void TfraChipNyfc36x7::ChoosePlay(int play) {
  auto& plays = OnExtraPage() ? extraPlays_ : mainPlays_;
  if (play >= 0 && play < int(plays.size())) plays[size_t(play)]->setChecked(true);
}

// Refreshes both pages whichever is shown, so a page is already right when the user turns to it.
// Exactly the panel of the checked extra play stays visible.
void TfraChipNyfc36x7::PlayChanged() {
  for (size_t i = 0; i < mainPlays_.size(); ++i)
    if (mainPlays_[i]->isChecked()) lblHint_->setText(U(kMainPlays[i].hint));
  for (size_t i = 0; i < extraPlays_.size(); ++i) {
    extra_[i].panel->setVisible(extraPlays_[i]->isChecked());
    if (extraPlays_[i]->isChecked()) lblHintExtra_->setText(U(kExtraPlays[i].hint));
  }
  Changed();
}

void TfraChipNyfc36x7::Init(const QString& text) {
  TfraChipBase::Init(text);
  Changed();
}

QString TfraChipNyfc36x7::GetImportPrefix() {
  const int play = Play();
  if (play < 0) return QString();
  return U(OnExtraPage() ? kExtraPlays[play].code : kMainPlays[play].code);
}

// The form depends on the page: 好彩2 with 3 and 15 down gives "Y2|03 15", and the direction play
// with its second button down gives "YF|02". A main play without a code gives the bare numbers,
// and a main page with nothing chosen gives an empty text.
QString TfraChipNyfc36x7::GetBetText() {
  EnsureInit();
  const QString code = GetImportPrefix();
  if (!OnExtraPage()) {
    const QString numbers = grid_->ChosenCaptions().join(' ');
    if (numbers.isEmpty()) return QString();
    return code.isEmpty() ? numbers : code + "|" + numbers;
  }
  // Signs by their captions; seasons and directions by their index. An empty
  // choice still gives the code, which counts no bet.
  const int play = std::max(0, Play());
  QStringList chosen;
  const auto& buttons = extra_[play].buttons;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->ChosenHidden())
      chosen << (play == 0 ? buttons[i]->text() : QString("%1").arg(i + 1, 2, 10, QChar('0')));
  return code + "|" + chosen.join(' ');
}

// Fills the main grid whichever page is shown. The play in front of the numbers is split off and
// dropped, so the checked radio button stays as it is.
int TfraChipNyfc36x7::SetBetText(const QString& text) {
  const QString numbers = Q(TLotFuncBase::SplitPlay(text.toStdString(), "1").numbers);
  grid_->ClearAll();
  // Each number takes two digits and a separator: "05 12 30" is read at 0, 3 and 6. The condition
  // i + 1 < size drops a lone last character, and a pair that is no number is skipped.
  for (qsizetype i = 0; i + 1 < numbers.size(); i += 3) {
    bool ok = false;
    const int n = numbers.mid(i, 2).toInt(&ok);
    if (ok) grid_->PutDown(n);
  }
  Changed();
  return 1;
}

void TfraChipNyfc36x7::MarkNumbers(const QString& text, bool flag) {
  grid_->MarkNumbers(text, flag);
}

// On the extra page this acts on the sign buttons alone; season and direction buttons keep their
// state.
void TfraChipNyfc36x7::SelectAll() {
  if (OnExtraPage()) {
    for (TNumButton* b : extra_[0].buttons)
      if (b->isEnabled()) b->setChecked(true);
  } else {
    grid_->SelectAll();
  }
  Changed();
}

// Releases disabled sign buttons too, whereas SelectAll() leaves them alone.
void TfraChipNyfc36x7::ClearAll() {
  if (OnExtraPage()) {
    for (TNumButton* b : extra_[0].buttons) b->setChecked(false);
  } else {
    grid_->ClearAll();
  }
  Changed();
}

// The growing count is added to the seed, so repeated calls with the same seed still hand
// different values to the generator. The result carries the play's code in the form GetBetText()
// uses.
QString TfraChipNyfc36x7::RandomBets(int64_t seed) {
  ++randomCount_;
  const int play = Play();
  const QString code = GetImportPrefix();
  if (OnExtraPage()) {
    const int range = play <= 0 ? kSigns : kQuarters;
    return code + "|" + Q(TLotFuncBase::RandomNumbers(range, 1, seed + randomCount_));
  }
  const int k = play < 0 ? kMainPlays[0].k : kMainPlays[play].k;
  // The lottery's own pool comes first; the numbers 01 … 36 stand in while it is empty.
  const std::string pool =
      lotInfo_.codes.empty() ? NumberCaptions(1, kPool).join(' ').toStdString() : lotInfo_.codes;
  const QString numbers = Q(TLotFuncBase::RandomSubset(pool, k, seed + randomCount_));
  return code.isEmpty() ? numbers : code + "|" + numbers;
}

void TfraChipNyfc36x7::RandomSelect() {
  // On the extra page the shown panel gets one random button, as the sign
  // panel's own "机选" does.
  if (OnExtraPage()) {
    --randomCount_;  // RandomPanelPick counts it
    RandomPanelPick(std::max(0, Play()));
    return;
  }
  // RandomBets() may put a code before the numbers; SetBetText() splits it off again, so just the
  // numbers reach the grid.
  SetBetText(RandomBets(0));
}

// Replaces the panel's choice: all its buttons are released, then one is drawn. If the drawn
// button is disabled, the panel is left with nothing chosen.
void TfraChipNyfc36x7::RandomPanelPick(int play) {
  const auto& buttons = extra_[play].buttons;
  for (TNumButton* b : buttons) b->setChecked(false);
  ++randomCount_;
  // Seeded by the clock as a day number with its fraction, and the count.
  const QDateTime now = platform::TClock::Instance().Now();
  // The day number times 1000000 moves by one every 86.4 ms, and the count is added on top: 2.5
  // days with count 3 seed 2500003. Two picks within one such step differ by their count alone.
  const double days = QDateTime(QDate(1899, 12, 30), QTime(0, 0)).msecsTo(now) / 86400000.0;
  std::mt19937_64 generator(static_cast<uint64_t>(std::llround(days * 1000000.0 + randomCount_)));
  // Both bounds are included, so the draw is 1 … 12 or 1 … 4 and needs the - 1 for the vector.
  std::uniform_int_distribution<int> pick(1, int(buttons.size()));
  TNumButton* b = buttons[size_t(pick(generator) - 1)];
  if (b->isEnabled()) b->setChecked(true);
  Changed();
}

void TfraChipNyfc36x7::CodeInput() {
  EnsureInit();
  // The entry box is prefilled with the numbers alone, without the play's code. On the extra page
  // it starts empty, because sign or quarter indexes are no main numbers.
  const QString current = Q(TLotFuncBase::SplitPlay(GetBetText().toStdString(), "1").numbers);
  const auto typed = AskTypedBet(this, OnExtraPage() ? QString() : current);
  if (!typed) return;
  // Typed numbers belong to the main grid, so that page is brought forward. This happens after the
  // cancel check, so a cancelled entry changes neither page nor choice.
  if (OnExtraPage()) ShowPage(0);
  SetBetText(Q(TLotFuncBase::DigitsToNumbers(typed->toStdString())));
}

void TfraChipNyfc36x7::SetDrawHistory(int lotteryType, const QStringList& lines) {
  (void)lotteryType;
  // A draw is seven numbers, the last one (after "+") the special number.
  drawstats::TDraws numbers, attributes[3];
  for (const QString& line : lines) {
    QString code = DrawCodeOf(line);
    // Drops the blanks around the plus sign, so both spellings of a draw give the same text to
    // split.
    code.replace(" + ", "+");
    const std::string c = code.toStdString();
    std::string main, special;
    if (!TLotFuncBase::SplitZones(c, '+', main, special) || main.empty() || special.empty())
      continue;
    // Reads the whole code, special number included, so a full draw has 6 + 1 = 7 values. Lines
    // with another count are left out of all charts.
    drawstats::TDrawValues values = drawstats::NumbersOf(c);
    if (values.size() != 7) continue;
    const int s = drawstats::NumbersOf(special).empty() ? 0 : drawstats::NumbersOf(special)[0];
    // Added after the last check, together with the numbers, so the four series hold the same
    // draws in the same order. Each attribute entry is a draw of a single value.
    for (int a = 0; a < 3; ++a) attributes[a].push_back({AttributeOf(a, s)});
    numbers.push_back(std::move(values));
  }
  stats_->SetDraws(NumberCaptions(1, kPool), numbers, 1, kPool);
  extra_[0].stats->SetDraws(AttributeLabels(0, kSigns), attributes[0], 1, kSigns);
  // Season and direction have four values each, the signs twelve, hence the separate call above.
  for (int a = 1; a < 3; ++a)
    extra_[a].stats->SetDraws(AttributeLabels(a, kQuarters), attributes[a], 1, kQuarters);
}

}  // namespace ui
