// The bet-list panel of the main window: the list view over the entries, the
// add, random, delete, clear, import and save commands, the multiple, the
// totals, the count and price of the current selection, and the buttons that
// start a purchase or a chase. The rules are the engine's bet-list rules; the
// panel wires them to widgets. It knows the main window only through what the
// betting glue hands it (lottery, issue count, 追加投注, shown issue).
#pragma once

#include <QFrame>
#include <QPointer>
#include <cstdint>
#include <functional>

#include "engine/BetList.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotInfoSet.h"
#include "ui/entry/BetImport.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;

namespace ui {

class TChipListModel;
class TfrmChip;

class TfraChipList : public QFrame {
  Q_OBJECT
 public:
  explicit TfraChipList(QWidget* parent = nullptr);
  ~TfraChipList() override;

  // The bet-entry window whose selection the panel adds and prices.
  void SetHost(TfrmChip* host) { host_ = host; }
  // A new current lottery: the list is emptied (and a running import dropped).
  void SetLottery(const TLotInfoSet& info, const QString& lotteryName);
  // The number of chosen issues (below 1 counts as one) and whether 追加投注
  // applies (the lottery sells it and it is ticked); both change the totals.
  void SetIssueCount(int64_t count);
  void SetAppend(bool on);
  // What the save dialog's proposed name takes as the shown issue.
  void SetShownIssueSource(std::function<QString()> source) { shownIssue_ = std::move(source); }
  // The options file's prize source for the fixed-prize check.
  void SetBonusSetting(TLotBuyBase::TBonusSetting bonus) { bonus_ = std::move(bonus); }

  const TArrChip& Chips() const;
  const TLotInfoSet& LotInfo() const { return info_; }
  // The multiple box read as "0" + its text (0 when that is no number).
  int64_t Multiple() const;
  void ResetMultiple();
  void FocusMultiple();
  TChipTotals Totals() const { return totals_; }

  // ---- commands
  // The entry window's selection; fromCustomer shows the refusals.
  void AddSelection(bool fromCustomer);
  // A text pushed by a frame or typed elsewhere, as if 添加投注 were pressed.
  void AddText(const QString& text, bool fromCustomer);
  void AddRandom(int count);
  void DeleteSelected();
  void ClearChips();
  void ShowResultView();
  void SaveChips();
  void ImportWithDialog();
  // Reads the file off the user-interface thread and appends what it gives.
  void ImportFile(const QString& fileName, int filterIndex);
  TBetImport* RunningImport() const { return import_; }
  // Shows the count and price of the entry window's selection.
  void SelectionChanged();

 signals:
  void purchaseRequested(int page);  // 0 purchase, 1 syndicate launch
  void chaseRequested();
  // The syndicate-launch web button of the lotteries that sell no chase.
  void syndicateRequested();
  void chipsChanged();
  // An import is over; added is the number of entries it appended.
  void importFinished(int added);

 private:
  void BuildUi();
  QAction* MakeAction(const char* name, const char* text, const QKeySequence& key);
  void ListChanged(int select = -1);
  void RecomputeTotals();
  void ScrollToEnd();

  TfrmChip* host_ = nullptr;
  TLotInfoSet info_;
  QString lotteryName_;
  int64_t issueCount_ = 0;
  bool append_ = false;
  TChipTotals totals_;
  int64_t runningSeed_ = 0;
  std::function<QString()> shownIssue_;
  TLotBuyBase::TBonusSetting bonus_;
  QPointer<TBetImport> import_;

  TChipListModel* model_ = nullptr;
  QTableView* lvwChip_ = nullptr;
  QLabel* lblChipCount_ = nullptr;
  QLabel* lblTotalMoney_ = nullptr;
  QComboBox* cbxChipMulti_ = nullptr;
  QLabel* lblCodeCount_ = nullptr;
  QLabel* lblBetCount_ = nullptr;
  QLabel* lblBetMoney_ = nullptr;
  QPushButton* btnChipAdd_ = nullptr;
  QPushButton* btnChipRand1_ = nullptr;
  QPushButton* btnChipRand5_ = nullptr;
  QPushButton* btnChipDelete_ = nullptr;
  QPushButton* btnChipClear_ = nullptr;
  QPushButton* RzBmpButton1_ = nullptr;
  QPushButton* btnChip_ = nullptr;
  QPushButton* btnTrace_ = nullptr;
  QPushButton* btnHeMai_ = nullptr;
  QMenu* mnuChip_ = nullptr;
};

}  // namespace ui
