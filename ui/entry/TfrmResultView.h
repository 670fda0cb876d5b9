// The bet-list dialog ("投注结果查看"): a copy of the list with each entry's
// play, numbers, bets and money; rows can be deleted or all cleared, and
// 确定 puts the copy back into the main window's list.
#pragma once

#include <QAbstractTableModel>
#include <QDialog>

#include "engine/BetList.h"

class QTableView;

namespace ui {

// The numbers of an entry as the dialog shows them: the text after the play
// code, in the engine's display form ("DD" digits as their words, the
// blank mark of the lottery that has one).
QString ResultNumbersText(std::string_view betText, int lotteryType);

class TResultViewModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  TResultViewModel(TArrChip* chips, int lotteryType, QObject* parent);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  // Around every change of the entries.
  void BeginEdit() { beginResetModel(); }
  void EndEdit() { endResetModel(); }

 private:
  TArrChip* chips_;
  int lottery_;
};

class TfrmResultView : public QDialog {
  Q_OBJECT
 public:
  TfrmResultView(int lotteryType, TArrChip chips, QWidget* parent = nullptr);
  // Shows the dialog on a copy of `chips`; after 确定 the edited copy is in
  // `chips` and the result is true.
  static bool Execute(QWidget* parent, int lotteryType, TArrChip& chips);
  const TArrChip& Chips() const { return chips_; }

 private:
  void DeleteSelected();

  TArrChip chips_;
  TResultViewModel* model_ = nullptr;
  QTableView* lvwResult_ = nullptr;
};

}  // namespace ui
