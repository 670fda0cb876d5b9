// What the purchase commands and the confirmation dialogs read from the main
// window and its bet list, and what they ask of them afterwards. The betting
// glue of the main window implements it; tests implement it with a few fields.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

#include "engine/BetList.h"
#include "engine/TLotInfoSet.h"
#include "protocol/Records.h"

class QWidget;

namespace app {
class TDmLot;
}

namespace purchase {

class IBuySource {
 public:
  virtual ~IBuySource() = default;

  // Parent of the dialogs and message boxes.
  virtual QWidget* Window() = 0;
  // The data module (service time, synchronous routes).
  virtual app::TDmLot* Dm() = 0;

  // ---- the customer
  // True when a user is logged in, or the login dialog it opens succeeds.
  virtual bool EnsureLogin() = 0;
  virtual QString UserName() const = 0;
  virtual QString Password() const = 0;
  // The balance as last read, 1/10000 yuan; SetBalance stores a fresh one.
  virtual int64_t Balance() const = 0;
  virtual void SetBalance(int64_t balance) = 0;

  // ---- the lottery and its issues
  virtual const TLotInfoSet& LotInfo() const = 0;  // id is the LotteryType
  virtual bool IsQuick() const = 0;
  // The selected issues: quick lotteries the ticked open rows joined by ";",
  // 42 the chosen match day ("0" for all), others the issue box's text.
  virtual QString SelectedIssues(int* issueCount) const = 0;
  // Quick lotteries with no issue ticked: the issue to buy now, or "" with
  // *refusal set to the text that stops the purchase (waiting for the draw,
  // preparing the draw).
  virtual QString ImmediateQuickIssue(QString* refusal) const = 0;
  // The sale deadlines of the selected slow issue.
  virtual const protocol::SaleDeadlines& IssueDeadlines() const = 0;
  // True while the draw countdown of the current lottery runs.
  virtual bool DrawCountdownRunning() const = 0;
  // True when the sale of the current play has stopped.
  virtual bool PlayStopped() const = 0;

  // ---- the bet list
  virtual const TArrChip& Chips() const = 0;
  // Adds the entry frame's current selection, silently (the empty-list case).
  virtual void AddCurrentSelection() = 0;
  // The multiple box read as "0" + its text.
  virtual int64_t Multiple() const = 0;
  virtual void FocusMultiple() = 0;
  // 追加投注: shown (the lottery sells it) and ticked.
  virtual bool AppendChecked() const = 0;
  virtual void SetAppendChecked(bool on) = 0;
  // The total the main window shows, yuan.
  virtual int64_t ShownTotal() const = 0;

  // ---- after the dialog
  // 99: empties the bet list, refreshes the user display, multiple to its first entry.
  virtual void ChipsBought() = 0;
  // 2: the account top-up action.
  virtual void TopUp() = 0;
};

}  // namespace purchase
