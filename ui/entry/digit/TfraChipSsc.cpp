/*
 * Builds the entry frame of a five-digit lottery as four tabs: digit positions, sums, big/small
 * with trend grids, and two-star groups. What differs between lotteries (plays, captions, button
 * names) comes from the variant table, so a second lottery passes another table through the
 * protected path of the same constructor. Build makes the pages, keeps their widgets in members
 * and links the tab order last. Edits end in Changed(), mostly held back while building_ is set.
 */
#include "ui/entry/digit/TfraChipSsc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/LotteryTable.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/digit/TSscTrendGrid.h"

namespace ui {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// ---- frame facts of the first five-digit lottery (the engine holds its rules
// and prizes)
const TSscVariant kSsc = {
    kLotSsc,
    {
        {"rbPlay5", "5星", 911111, "5", ""},
        {"rbPlay3", "3星", 900111, "3", ""},
        {"rbPlay2", "2星", 900011, "2", ""},
        {"rbPlay1", "1星", 900001, "1", ""},
        {"rbPlay5T", "5星通选", 911111, "5T", ""},
    },
    "rbPlay3",
    {"3星和值", "2星直选包点(和值)", "2星组选包点(和值)"},
    {{{"3D", ""}, {"2D", ""}, {"S2", ""}}},
    false,
    "二星组选",
    {
        {"rbGroupZ2", "2星组选", "Z2", true, true, "Z2", ""},
        {"rbGroupF2", "2星组选复式", "F2", true, false, "F2", ""},
    },
};

// Positions of the page of two-star groups: their labels are named after
// positions 6 and 7 so that they never share a name with the tens and units
// of the standard page.
constexpr int kGroupTens = 6;
constexpr int kGroupUnits = 7;
constexpr int kGroupTitleWidth = 60;

// The big/small page: button captions and the code character of each.
constexpr const char* kBigSmallCaptions[4] = {"小", "大", "双", "单"};
constexpr char kBigSmallCodes[4] = {'1', '2', '4', '5'};

// Three digits of 9 make 27, the largest sum of a three-star play.
constexpr int kTopSum = 27;  // sum labels 0 … 27

// The id given here is the index in the table or array the caller walks, so the checked id finds
// the entry again. The button starts unchecked.
QRadioButton* Radio(QWidget* parent, QButtonGroup* group, const char* name, const char* caption,
                    int id) {
  auto* b = new QRadioButton(U(caption), parent);
  b->setObjectName(name);
  group->addButton(b, id);
  return b;
}

}  // namespace

const TSscVariant& SscVariant() { return kSsc; }

TfraChipSsc::TfraChipSsc(QWidget* parent) : TfraChipSsc(kSsc, parent) {}

// The default constructor ends here too, with kSsc. variant_ must be set before Build, which reads
// it for every page but the big/small one. Build runs during construction, so a virtual function
// called from it does not reach an override in a derived class.
TfraChipSsc::TfraChipSsc(const TSscVariant& variant, QWidget* parent)
    : TfraChipBase(parent), variant_(variant) {
  Build();
}

// ------------------------------------------------------------------ layout

void TfraChipSsc::Build() {
  // Holds back Changed() while widgets are still being made, when a handler could meet members
  // that are not set yet.
  building_ = true;
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  pageChip_ = new QTabWidget(this);
  pageChip_->setObjectName("pageChip");
  pageChip_->setDocumentMode(true);
  pageChip_->addTab(BuildStandardPage(), U("标准投注"));
  pageChip_->addTab(BuildSumPage(), U("和值包点"));
  pageChip_->addTab(BuildBigSmallPage(), U("大小单双"));
  pageChip_->addTab(BuildGroupPage(), U(variant_.groupTitle));
  v->addWidget(pageChip_);
  // Connected after the tabs are added: the first addTab already makes a tab current, and that
  // signal should reach nobody.
  connect(pageChip_, &QTabWidget::currentChanged, this, [this] {
    if (!building_) Changed();
  });
  // Needs the buttons and rows of the finished pages. It must also follow addTab, because
  // setTabOrder works on widgets of one window and a page is a window of its own until then.
  SetTabChain();
  building_ = false;
}

QWidget* TfraChipSsc::BuildStandardPage() {
  // Made without a parent; addTab hands the page to the tab widget, which then owns it.
  auto* page = new QWidget;
  page->setObjectName("tabStandard");
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(4, 2, 4, 0);
  v->setSpacing(1);
  auto* top = new QHBoxLayout;
  top->setSpacing(6);
  plays_ = new QButtonGroup(page);
  // Button i, id i and variant_.plays[i] belong together, so a new play in the table needs no
  // change here.
  for (size_t i = 0; i < variant_.plays.size(); ++i) {
    const TSscPlay& p = variant_.plays[i];
    QRadioButton* b = Radio(page, plays_, p.name, p.caption, static_cast<int>(i));
    playButtons_.push_back(b);
    top->addWidget(b);
  }
  chkMulti_ = new QCheckBox(U("复选"), page);
  chkMulti_->setObjectName("chkMulti");
  top->addSpacing(8);
  top->addWidget(chkMulti_);
  top->addStretch(1);
  v->addLayout(top);
  static const char* const kTitles[5] = {"[万位]", "[千位]", "[百位]", "[十位]", "[个位]"};
  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->setSpacing(1);
  // Positions count from 1 at the ten-thousands to 5 at the units, while rows_ counts from 0: the
  // tens are position 4 in rows_[3].
  for (int p = 1; p <= 5; ++p) {
    auto* row = new TDigitRow(p, U(kTitles[p - 1]), "0123456789", SelectedColour(),
                              PlainColour(), page);
    rows_[static_cast<size_t>(p - 1)] = row;
    connect(row, &TDigitRow::changed, this, [this] {
      if (!building_) Changed();
    });
    left->addWidget(row);
  }
  body->addLayout(left);
  hint_[kStandard] = new QLabel(page);
  hint_[kStandard]->setObjectName("lblHint0");
  hint_[kStandard]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  hint_[kStandard]->setWordWrap(true);
  hint_[kStandard]->setIndent(12);
  body->addWidget(hint_[kStandard], 1);
  v->addLayout(body);
  v->addStretch(1);
  // A switch of plays toggles two buttons, the old one off and the new one on. Taking just the
  // second gives one PlayChanged() per switch. Unlike a click signal, this one also comes when
  // code checks a button.
  connect(plays_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) PlayChanged();
  });
  connect(chkMulti_, &QCheckBox::toggled, this, [this] {
    if (!building_) Changed();
  });
  return page;
}

QWidget* TfraChipSsc::BuildSumPage() {
  auto* page = new QWidget;
  page->setObjectName("tabSums");
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(4, 2, 4, 2);
  v->setSpacing(3);
  auto* top = new QHBoxLayout;
  sumPlays_ = new QButtonGroup(page);
  static const char* const kNames[3] = {"rbSum3", "rbSum2Direct", "rbSum2Group"};
  for (int i = 0; i < 3; ++i) {
    // The ids 0 to 2 follow the order of variant_.sumCaptions: three-star sum, two-star direct,
    // two-star group.
    sumButtons_[static_cast<size_t>(i)] =
        Radio(page, sumPlays_, kNames[i], variant_.sumCaptions[static_cast<size_t>(i)], i);
    top->addWidget(sumButtons_[static_cast<size_t>(i)]);
  }
  top->addStretch(1);
  hint_[kSums] = new QLabel(page);
  hint_[kSums]->setObjectName("lblHint1");
  top->addWidget(hint_[kSums]);
  v->addLayout(top);
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  // The sum is also the index in sums_. The 28 labels fill two rows of 14, so 17 stands in row 1,
  // column 3.
  for (int s = 0; s <= kTopSum; ++s) {
    auto* l = new TSelLabel(QString::number(s), SelectedColour(), PlainColour(), page);
    // These names end at lblCode27, below those of the digit rows, which start at position times
    // 100.
    l->setObjectName(QString("lblCode%1").arg(s));
    l->setFixedSize(26, 24);
    connect(l, &TSelLabel::toggled, this, [this] {
      if (!building_) Changed();
    });
    grid->addWidget(l, s / 14, s % 14);
    sums_.push_back(l);
  }
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(4);
  // Adds to the layout as it creates, so the order of the calls below is the order on screen.
  auto button = [&](const char* name, const char* caption) {
    auto* b = new QToolButton(page);
    b->setObjectName(name);
    b->setText(U(caption));
    b->setFixedHeight(24);
    buttons->addWidget(b);
    return b;
  };
  connect(button("btnSumRand", "机选"), &QToolButton::clicked, this, [this] { RandomSum(); });
  // Disabled sums are passed over here, while the clearing below covers every label, so a sum
  // disabled after it was chosen is cleared as well.
  connect(button("btnSumAll", "全选"), &QToolButton::clicked, this, [this] {
    for (TSelLabel* l : sums_)
      if (l->isEnabled()) l->SetChosen(true);
    Changed();
  });
  connect(button("btnSumClear", "全清"), &QToolButton::clicked, this, [this] {
    for (TSelLabel* l : sums_) l->SetChosen(false);
    Changed();
  });
  buttons->addStretch(1);
  auto* gridRow = new QHBoxLayout;
  gridRow->addLayout(grid);
  gridRow->addStretch(1);
  v->addLayout(gridRow);
  v->addLayout(buttons);
  memoSumChip_ = new QPlainTextEdit(page);
  memoSumChip_->setObjectName("memoSumChip");
  memoSumChip_->setReadOnly(true);
  // The memo can be clicked to copy from it, but Tab does not stop there.
  memoSumChip_->setFocusPolicy(Qt::ClickFocus);
  v->addWidget(memoSumChip_, 1);
  // As with the plays, the button that goes off is ignored, so a switch runs SumPlayChanged()
  // once.
  connect(sumPlays_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) SumPlayChanged();
  });
  return page;
}

QWidget* TfraChipSsc::BuildBigSmallPage() {
  auto* page = new QWidget;
  page->setObjectName("tabBigSmall");
  auto* h = new QHBoxLayout(page);
  h->setContentsMargins(4, 2, 4, 2);
  auto* left = new QGridLayout;
  left->setSpacing(3);
  static const char* const kTitles[2] = {"[十位]", "[个位]"};
  // Each position takes two grid rows, its title and below it four buttons: rows 0 and 1 for the
  // tens, 2 and 3 for the units. The hint follows in row 4.
  for (int r = 0; r < 2; ++r) {
    auto* title = new QLabel(U(kTitles[r]), page);
    title->setObjectName(QString("lblDDBit%1").arg(r + 1));
    left->addWidget(title, r * 2, 0, 1, 4);
    for (int i = 0; i < 4; ++i) {
      auto* b = new QToolButton(page);
      // The name carries the position and the code character, not the column: 双 of the tens is
      // btnDD14, though it is the third button.
      b->setObjectName(QString("btnDD%1%2").arg(r + 1).arg(kBigSmallCodes[i]));
      b->setText(U(kBigSmallCaptions[i]));
      b->setCheckable(true);
      b->setFixedSize(30, 26);
      // A tool button by default takes focus from Tab alone; this adds the mouse click.
      b->setFocusPolicy(Qt::StrongFocus);
      // clicked is sent after the checked state has flipped, and not when code calls setChecked,
      // so the handler can change other buttons without being called again.
      connect(b, &QToolButton::clicked, this, [this, b] { BigSmallClicked(b); });
      bigSmall_[static_cast<size_t>(r)][static_cast<size_t>(i)] = b;
      left->addWidget(b, r * 2 + 1, i);
    }
  }
  hint_[kBigSmall] = new QLabel(page);
  hint_[kBigSmall]->setObjectName("lblHint2");
  hint_[kBigSmall]->setWordWrap(true);
  left->addWidget(hint_[kBigSmall], 4, 0, 1, 4);
  left->setRowStretch(5, 1);
  h->addLayout(left);
  auto* grids = new QGridLayout;
  grids->setSpacing(4);
  static const char* const kGridNames[4] = {"grdTenOddEven", "grdTenBigSmall", "grdUnitOddEven",
                                            "grdUnitBigSmall"};
  static const char* const kGridCaptions[4] = {"十位单双", "十位大小", "个位单双", "个位大小"};
  // i / 2 is the position (tens, units) and i % 2 the kind (odd/even, big/small), so trends_[3] is
  // big/small of the units. Whoever fills the grids must keep this order.
  for (int i = 0; i < 4; ++i) {
    auto* g = new TSscTrendGrid(U(kGridCaptions[i]), page);
    g->setObjectName(kGridNames[i]);
    trends_[static_cast<size_t>(i)] = g;
    grids->addWidget(g, i / 2, i % 2);
  }
  h->addLayout(grids, 1);
  return page;
}

QWidget* TfraChipSsc::BuildGroupPage() {
  auto* page = new QWidget;
  page->setObjectName("tabGroup");
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(4, 2, 4, 2);
  v->setSpacing(2);
  auto* top = new QHBoxLayout;
  groupPlays_ = new QButtonGroup(page);
  for (size_t i = 0; i < variant_.groupPlays.size(); ++i) {
    const TSscGroupPlay& p = variant_.groupPlays[i];
    QRadioButton* b = Radio(page, groupPlays_, p.name, p.caption, static_cast<int>(i));
    // A hidden play keeps its id, so the ids still match variant_.groupPlays. The button already
    // has the page as parent; without one, setVisible(true) would open it as a window.
    b->setVisible(p.visible);
    groupButtons_.push_back(b);
    top->addWidget(b);
  }
  top->addStretch(1);
  hint_[kGroup] = new QLabel(page);
  hint_[kGroup]->setObjectName("lblHint3");
  top->addWidget(hint_[kGroup]);
  v->addLayout(top);
  for (int i = 0; i < 2; ++i) {
    // By the numbering of the digit rows these labels are lblCode600 to 609 and 700 to 709, apart
    // from 400 to 509 of the standard page.
    auto* row = new TDigitRow(i == 0 ? kGroupTens : kGroupUnits, U(i == 0 ? "[十位]" : "[个位]"),
                              "0123456789", SelectedColour(), PlainColour(), page);
    groupRows_[static_cast<size_t>(i)] = row;
    // The group rule runs first, so Changed() works on the rows as the rule leaves them. The rule
    // is applied during building too; just the report is held back.
    connect(row, &TDigitRow::changed, this, [this] {
      ApplyGroupRule();
      if (!building_) Changed();
    });
    // The title column as wide as the pair row's caption, so that the pair's
    // omissions stand under their digits.
    if (auto* title = row->findChild<QLabel*>(QString("lblBit%1").arg(row->Position())))
      title->setFixedWidth(kGroupTitleWidth);
    auto* line = new QHBoxLayout;
    line->addWidget(row);
    line->addStretch(1);
    v->addLayout(line);
  }
  // The pair's omission: draws since a digit last stood in the tens or units.
  auto* pair = new QGridLayout;
  pair->setHorizontalSpacing(2);
  auto* caption = new QLabel(U("组选遗漏"), page);
  caption->setFixedWidth(kGroupTitleWidth);
  caption->setStyleSheet("color: gray;");
  pair->addWidget(caption, 0, 0);
  // Column 0 holds the caption, so digit d stands in column d + 1, and pairMiss_ is indexed by the
  // digit itself.
  for (int d = 0; d <= 9; ++d) {
    auto* miss = new QLabel(page);
    miss->setObjectName(QString("lblPairMiss%1").arg(d));
    miss->setAlignment(Qt::AlignCenter);
    miss->setFixedWidth(26);
    miss->setStyleSheet("color: gray;");
    pair->addWidget(miss, 0, 1 + d);
    pairMiss_[static_cast<size_t>(d)] = miss;
  }
  auto* pairRow = new QHBoxLayout;
  pairRow->addLayout(pair);
  pairRow->addStretch(1);
  v->addLayout(pairRow);
  v->addStretch(1);
  // Runs once per switch, for the button that goes on.
  connect(groupPlays_, &QButtonGroup::idToggled, this, [this](int, bool on) {
    if (on) GroupPlayChanged();
  });
  return page;
}

// Tab walks a position's digits, then its quick-pick box, then the next
// position: Tab from the last digit of one position reaches the next.
void TfraChipSsc::SetTabChain() {
  // setTabOrder links two widgets at a time, so a list of n needs n - 1 calls, each starting from
  // the widget the last one ended with.
  auto chain = [](const std::vector<QWidget*>& order) {
    for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  };
  // Asks the row for its own digits, so each label looked up is one the row shows.
  auto rowWidgets = [](TDigitRow* row, std::vector<QWidget*>& out) {
    for (QChar d : row->Digits()) out.push_back(row->Label(d));
    out.push_back(row->QuickPickBox());
  };
  std::vector<QWidget*> standard(playButtons_.begin(), playButtons_.end());
  standard.push_back(chkMulti_);
  for (TDigitRow* r : rows_) rowWidgets(r, standard);
  chain(standard);
  // Hidden play buttons are in the list as well; Tab passes over a widget that is not visible. The
  // two chains are separate, and the sums and big/small pages are not reordered here.
  std::vector<QWidget*> group(groupButtons_.begin(), groupButtons_.end());
  for (TDigitRow* r : groupRows_) rowWidgets(r, group);
  chain(group);
}

}  // namespace ui
