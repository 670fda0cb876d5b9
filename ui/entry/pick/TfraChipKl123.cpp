/*
 * Configures the shared pick frame for kLotKl123 and adds one quick-pick box per ten numbers
 * beside the grid. Choosing an item in a box calls QuickPick(), which sets the enabled buttons of
 * that ten by their last digit and then reports a single change. The base constructor has to run
 * first, because the boxes are placed in the number area it provides.
 */
#include "ui/entry/pick/TfraChipKl123.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/LotteryTable.h"
#include "ui/entry/ChipWidgets.h"

namespace ui {

namespace {

const TPickPlay kAnyPlays[] = {
    {"任选一", "R1", 1, ""},
    {"任选二", "R2", 2, ""},
    {"任选三", "R3", 3, "中2个奖金25元"},
    {"任选四", "R4", 4, "中2个奖金15元"},
    {"任选五", "R5", 5, "次等奖金10元"},
    {"任选六", "R6", 6, "次等奖金6元"},
    {"任选七", "R7", 7, "次等奖金3元"},
    {"任选八", "R8", 8, ""},
    {"任选九", "R9", 9, ""},
    {"任选十", "RA", 10, ""},
};
const TPickPlay kSumPlays[] = {{"任选二和值", "R2", 2, ""}};

// The quick-pick boxes, one per ten numbers of the grid (Tag 1 … 3), and
// their items: a number is put down exactly when its last digit is in the set.
const char* const kBoxCaptions[] = {"<小>", "<中>", "<大>"};
struct TQuickItem {
  const char* caption;
  const char* lastDigits;
};
// The order is the item argument of QuickPick(). 0 counts as a high digit because each box ends on
// a full ten: 全大 in the first box means 6 … 10.
const TQuickItem kQuickItems[] = {
    {"全选", "0123456789"}, {"全清", ""},      {"全奇", "13579"},
    {"全偶", "02468"},      {"全大", "67890"}, {"全小", "12345"},
};
// Also the grid's column count, so each box covers exactly one row.
constexpr int kPerBox = 10;

}  // namespace

TfraChipKl123::TfraChipKl123(QWidget* parent)
    : TfraPickPlayChip({.lotteryType = kLotKl123,
                        .firstTitle = "任选投注",
                        .firstPlays = kAnyPlays,
                        .secondTitle = "和值投注",
                        .secondPlays = kSumPlays,
                        .second = TPickSecondPage::kSums,
                        .gridColumns = kPerBox,
                        .clickLimit = 16,
                        .drawLength = 8,
                        .randomSumLo = 3,
                        .randomSumHi = 59},
                       parent) {
  auto* boxes = new QVBoxLayout;
  boxes->setSpacing(2);
  for (int tag = 1; tag <= 3; ++tag) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString("cbxPosCode%1").arg(tag));
    box->setProperty("Tag", tag);
    box->addItem(QString::fromUtf8(kBoxCaptions[tag - 1]));
    for (const TQuickItem& item : kQuickItems) box->addItem(QString::fromUtf8(item.caption));
    box->setFixedSize(64, 26);
    // activated is sent for user choices and not for setCurrentIndex(), so going back to the
    // caption does not call this again. Index 0 is that caption, hence index - 1 for the item.
    connect(box, &QComboBox::activated, this, [this, box, tag](int index) {
      box->setCurrentIndex(0);
      if (index >= 1) QuickPick(tag, index - 1);
    });
    boxes->addWidget(box);
  }
  boxes->addStretch(1);
  NumberArea()->addLayout(boxes);
  NumberArea()->addStretch(1);
}

void TfraChipKl123::QuickPick(int tag, int item) {
  if (item < 0 || item >= static_cast<int>(std::size(kQuickItems))) return;
  const QString digits = QString::fromLatin1(kQuickItems[item].lastDigits);
  // Tag 2 covers 11 … 20; with 全大 it puts down 16 … 20 and releases 11 … 15. Disabled buttons keep
  // their state.
  for (int n = (tag - 1) * kPerBox + 1; n <= tag * kPerBox; ++n) {
    TNumButton* b = Grid()->Button(n);
    if (b && b->isEnabled()) b->setChecked(digits.contains(b->text().right(1)));
  }
  Changed();
}

}  // namespace ui
