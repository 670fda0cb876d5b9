// The betting part of the main window: puts the bet-entry window and the bet
// list into their places, follows the lottery, the issue choice and 追加投注,
// takes bet files handed to the window, and is what the purchase commands
// read (purchase::IBuySource) and ask afterwards (bought, top-up).
#pragma once

#include <QObject>
#include <QPointer>

#include "purchase/BuySource.h"

namespace app {
class TfrmMain;
}

namespace purchase {
class TBuyCommands;
}

namespace ui {

class TfrmChip;
class TfraChipList;
class TfraKjOddZc;

class TBetting : public QObject, public purchase::IBuySource {
  Q_OBJECT
 public:
  // Attach before the window is first shown: the start lottery and a bet file
  // named on the command line arrive then.
  explicit TBetting(app::TfrmMain* window);
  ~TBetting() override;

  TfrmChip* Chip() const { return chip_; }
  TfraChipList* List() const { return list_; }
  purchase::TBuyCommands* Commands() const { return commands_; }

  // ---- purchase::IBuySource
  QWidget* Window() override;
  app::TDmLot* Dm() override;
  bool EnsureLogin() override;
  QString UserName() const override;
  QString Password() const override;
  int64_t Balance() const override;
  void SetBalance(int64_t balance) override;
  const TLotInfoSet& LotInfo() const override;
  bool IsQuick() const override;
  QString SelectedIssues(int* issueCount) const override;
  QString ImmediateQuickIssue(QString* refusal) const override;
  const protocol::SaleDeadlines& IssueDeadlines() const override;
  bool DrawCountdownRunning() const override;
  bool PlayStopped() const override;
  const TArrChip& Chips() const override;
  void AddCurrentSelection() override;
  int64_t Multiple() const override;
  void FocusMultiple() override;
  bool AppendChecked() const override;
  void SetAppendChecked(bool on) override;
  int64_t ShownTotal() const override;
  void ChipsBought() override;
  void TopUp() override;

 private:
  void LotteryChanged(int lotteryType);
  void ImportBetFile(int lotteryType, const QString& fileName);
  void Purchase(int page);
  void Chase();
  // The lottery's syndicate-launch page in the system browser.
  void LaunchSyndicatePage();

  QPointer<app::TfrmMain> window_;
  TfrmChip* chip_ = nullptr;
  TfraChipList* list_ = nullptr;
  TfraKjOddZc* oddZc_ = nullptr;
  purchase::TBuyCommands* commands_ = nullptr;
};

}  // namespace ui
