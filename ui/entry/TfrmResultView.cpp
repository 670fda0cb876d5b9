/*
 * Shows the entries of a bet list in a modal dialog where they can be deleted before the result is
 * taken over. Execute gives the dialog its own copy, and the caller's list changes only on
 * acceptance. The table model holds just a pointer to that copy, so each edit of chips_ stands
 * between BeginEdit and EndEdit to keep the view in step. ResultNumbersText supplies the numbers
 * column.
 */
#include "ui/entry/TfrmResultView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/TLotBuyBase.h"
#include "ui/entry/TfraChipBase.h"

namespace ui {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
// Odd rows (0-based) are painted in this colour (blue, green, red bytes).
constexpr uint32_t kOddRows = 0xEEFFFF;
}  // namespace

QString ResultNumbersText(std::string_view betText, int lotteryType) {
  // The engine's display form without what stands before the numbers: the
  // "[play name]" of a coded text, or the code of a lottery whose display
  // keeps it.
  const std::string shown = TLotBuyBase::BetDisplayText(betText, lotteryType);
  // The bet text, not the display text, decides whether there is a code to remove: without "|", or
  // with nothing before it, the display text is returned whole.
  const size_t bar = betText.find('|');
  if (bar == std::string_view::npos || bar == 0) return QString::fromStdString(shown);
  // A display text of "[X]01 02" is cut after "]" and "R5|01 02" after "|", both leaving "01 02".
  // If the mark is not found, nothing is cut.
  const size_t cut = shown.starts_with('[') ? shown.find(']') : shown.find('|');
  return QString::fromStdString(cut == std::string::npos ? shown : shown.substr(cut + 1));
}

// The list is not owned and must outlive the model's use of it. Here it is a member of the dialog.
TResultViewModel::TResultViewModel(TArrChip* chips, int lotteryType, QObject* parent)
    : QAbstractTableModel(parent), chips_(chips), lottery_(lotteryType) {}

int TResultViewModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(chips_->size());
}

int TResultViewModel::columnCount(const QModelIndex& parent) const {
  // This number has to match the titles in headerData and the cases in data, whose default branch
  // serves the last column.
  return parent.isValid() ? 0 : 5;
}

QVariant TResultViewModel::data(const QModelIndex& index, int role) const {
  // The row is checked against the list as it is now, so an index kept from before a deletion
  // gives an empty value.
  if (!index.isValid() || index.row() >= int(chips_->size())) return {};
  if (role == Qt::BackgroundRole)
    return index.row() % 2 == 1 ? QVariant(FromBgr(kOddRows)) : QVariant();
  if (role != Qt::DisplayRole) return {};
  const TChipView c = (*chips_)[size_t(index.row())];
  switch (index.column()) {
    case 0:
      return index.row() + 1;
    case 1: {
      const std::string play = TLotBuyBase::PlayNameOfBet(c.betText, lottery_);
      // A bet without a play name is listed as 直选.
      return play.empty() ? U("直选") : QString::fromStdString(play);
    }
    case 2:
      return ResultNumbersText(c.betText, lottery_);
    case 3:
      return c.betCount;
    default:
      // The decimals are only appended as text: 12 becomes "12.00".
      return QString::number(c.money) + ".00";
  }
}

QVariant TResultViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  static const char* const kTitles[] = {"序号", "玩法", "投注号码", "注数", "金额"};
  return section >= 0 && section < 5 ? U(kTitles[section]) : QVariant();
}

TfrmResultView::TfrmResultView(int lotteryType, TArrChip chips, QWidget* parent)
    : QDialog(parent), chips_(std::move(chips)) {
  setObjectName("frmResultView");
  setWindowTitle(U("投注结果查看"));
  resize(620, 420);
  // Points at the member, not at the parameter, which has already been moved from.
  model_ = new TResultViewModel(&chips_, lotteryType, this);
  lvwResult_ = new QTableView(this);
  lvwResult_->setObjectName("lvwResult");
  lvwResult_->setModel(model_);
  lvwResult_->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvwResult_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvwResult_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lvwResult_->verticalHeader()->hide();
  lvwResult_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  lvwResult_->horizontalHeader()->setStretchLastSection(false);
  lvwResult_->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);

  auto button = [this](const char* name, const char* text) {
    auto* b = new QPushButton(U(text), this);
    b->setObjectName(name);
    // Buttons in a QDialog are auto-default, so Enter could press the first of them, here 删除.
    // Switched off, Enter deletes nothing.
    b->setAutoDefault(false);
    return b;
  };
  QPushButton* del = button("btnDelete", "删除(&D)");
  QPushButton* clear = button("btnClear", "清空(&L)");
  QPushButton* ok = button("btnOK", "确定(&O)");
  QPushButton* cancel = button("btnCancel", "取消(&C)");
  connect(del, &QPushButton::clicked, this, &TfrmResultView::DeleteSelected);
  connect(clear, &QPushButton::clicked, this, [this] {
    // Opened before the list shrinks and closed after, so the view does not go on with rows that
    // are gone.
    model_->BeginEdit();
    chips_.clear();
    model_->EndEdit();
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* v = new QVBoxLayout(this);
  v->addWidget(lvwResult_, 1);
  auto* h = new QHBoxLayout;
  h->addWidget(del);
  h->addWidget(clear);
  h->addStretch();
  h->addWidget(ok);
  h->addWidget(cancel);
  v->addLayout(h);
}

void TfrmResultView::DeleteSelected() {
  std::vector<int> rows;
  for (const QModelIndex& i : lvwResult_->selectionModel()->selectedRows()) rows.push_back(i.row());
  if (rows.empty()) return;
  model_->BeginEdit();
  // Returns the row to select next, or a negative value when there is none.
  const int select = DeleteChips(chips_, std::move(rows));
  model_->EndEdit();
  // Selecting waits until EndEdit, because the index has to be made for the shortened list.
  if (select >= 0)
    lvwResult_->selectionModel()->setCurrentIndex(
        model_->index(select, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool TfrmResultView::Execute(QWidget* parent, int lotteryType, TArrChip& chips) {
  TfrmResultView dlg(lotteryType, chips, parent);
  if (dlg.exec() != QDialog::Accepted) return false;
  // The dialog's list is moved out instead of copied, as the dialog ends with this function. On
  // cancel the caller's list has not been touched.
  chips = std::move(dlg.chips_);
  return true;
}

}  // namespace ui
