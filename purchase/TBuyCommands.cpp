/*
 * Carries a purchase or chase from the button press to the dialog and acts on the dialog's result
 * code. Both commands log in, settle the append option, test whether play is stopped and let
 * FillFromList turn the bet list into a record, then price it and hand it to RunDialog. All state
 * of the main window is read and changed through source_, and the order counts: a question may
 * clear the append tick and an empty list may gain a bet, so both are read again afterwards.
 */
#include "purchase/TBuyCommands.h"

#include <QWidget>
#include <exception>

#include "app/CommandChannel.h"
#include "engine/BetList.h"
#include "platform/MessageBox.h"
#include "protocol/Commands.h"
#include "purchase/BuySource.h"
#include "purchase/TLotBuy.h"
#include "purchase/TfrmBuyConfirm.h"
#include "purchase/TfrmBuyConfirm2.h"
#if __has_include("purchase/TfrmTraceConfirm.h")
#include "purchase/TfrmTraceConfirm.h"
#define BETDESK_HAS_CHASE_DIALOG 1
#endif

namespace purchase {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// A function-local static is built on first use, so the hook can be set at any time; it is shared
// by all TBuyCommands objects.
TBuyCommands::TDialogHook& DialogHook() {
  static TBuyCommands::TDialogHook hook;
  return hook;
}

}  // namespace

TBuyCommands::TBuyCommands(IBuySource* source, QObject* parent)
    : QObject(parent), source_(source) {}

void TBuyCommands::SetDialogHook(TDialogHook hook) { DialogHook() = std::move(hook); }

void TBuyCommands::Warn(const char* text) { platform::ShowWarning(U(text), source_->Window()); }

void TBuyCommands::Purchase(int page) {
  // A command of a button or shortcut: nothing it raises may leave it.
  try {
    DoPurchase(page);
  } catch (const std::exception& e) {
    platform::ShowError(QString::fromUtf8(e.what()), source_->Window());
  }
}

void TBuyCommands::Chase() {
  try {
    DoChase();
  } catch (const std::exception& e) {
    platform::ShowError(QString::fromUtf8(e.what()), source_->Window());
  }
}

// False only when the login does not come about. A missing channel skips the refresh and still
// lets the command go on.
bool TBuyCommands::OpenAccount() {
  if (!source_->EnsureLogin()) return false;
  // The account refresh: its answer is not used, and nothing waits for it.
  if (app::ICommandChannel* channel = app::Channel()) {
    channel->PostAsync(
        "9009",
        QString::fromStdString(protocol::commands::AccountRefresh(
            source_->UserName().toStdString(), source_->Password().toStdString())),
        0, [](const app::TServerReply&) {}, this);
  }
  return true;
}

// True at once when append is not ticked or the bets allow it. On yes the tick is cleared and the
// command goes on without append, so callers must read AppendChecked after this call, not before.
bool TBuyCommands::CheckAppend() {
  if (!source_->AppendChecked() || !AppendNotAllowed(source_->Chips())) return true;
  if (!platform::AskYesNo(U(chiptext::kAppendNeedsPlus), source_->Window())) return false;
  source_->SetAppendChecked(false);
  return true;
}

bool TBuyCommands::FillFromList(protocol::TLotBuyInfo* buy, int64_t multiple) {
  if (source_->Chips().empty()) source_->AddCurrentSelection();
  const TArrChip& chips = source_->Chips();
  // An empty text means the list may be bought. The text also tells which rule failed: only the
  // one for a multiple below 1 moves the focus to the multiple field.
  const std::string refusal = CheckPurchaseOpening(buy->lottery, chips, multiple);
  if (!refusal.empty()) {
    platform::ShowWarning(QString::fromStdString(refusal), source_->Window());
    if (refusal == chiptext::kMultipleBelow1) source_->FocusMultiple();
    return false;
  }
  // The record carries 32-bit counts and amounts, as the request does.
  const TChipTotals totals = ChipTotals(chips, multiple, 0, false);
  // Must come before the casts to int32_t below, which would cut off larger values without notice.
  if (const std::string tooLarge = CheckTotalsFit(totals, multiple); !tooLarge.empty()) {
    platform::ShowWarning(QString::fromStdString(tooLarge), source_->Window());
    return false;
  }
  buy->betText = JoinBetTexts(chips);
  buy->betCount = int32_t(totals.bets);
  buy->multiple = int32_t(multiple);
  return true;
}

void TBuyCommands::DoPurchase(int page) {
  if (!OpenAccount()) return;
  protocol::TLotBuyInfo buy;
  buy.lottery = source_->LotInfo().id;
  const int64_t multiple = source_->Multiple();
  // Only this refusal is taken early, so that it is shown before the append question. The others
  // wait for FillFromList, which first adds the current selection to an empty list.
  if (CheckPurchaseOpening(buy.lottery, source_->Chips(), multiple) == chiptext::kSscOver300) {
    Warn(chiptext::kSscOver300);
    return;
  }
  if (!CheckAppend()) return;
  if (source_->PlayStopped()) {
    Warn("当前玩法已停售！");
    return;
  }
  if (!FillFromList(&buy, multiple)) return;

  int issueCount = 0;
  QString issue = source_->SelectedIssues(&issueCount);
  const bool quick = source_->IsQuick();
  if (quick) {
    // With no issue ticked, a quick purchase takes the one that can be bought immediately and
    // counts it as one issue. A ticked issue skips this block, including the countdown test.
    if (issueCount <= 0) {
      if (source_->DrawCountdownRunning()) {
        Warn("等待开奖中，暂停投注！");
        return;
      }
      QString refusal;
      issue = source_->ImmediateQuickIssue(&refusal);
      if (issue.isEmpty()) {
        platform::ShowWarning(refusal.isEmpty() ? U("正在准备开奖，暂停投注！") : refusal,
                              source_->Window());
        return;
      }
      issueCount = 1;
    }
  } else {
    issue = issue.trimmed();
    if (issue.isEmpty()) {
      Warn("对不起，当前没有可以投注的彩票期号！");
      return;
    }
    if (issueCount <= 0) {
      Warn("对不起，请选择您要购买的彩票期号！");
      return;
    }
  }
  const bool append = source_->AppendChecked();
  // The amount is the bet list's total over the issues bought, the one the
  // main window shows for them.
  const TChipTotals totals = ChipTotals(source_->Chips(), multiple, issueCount, append);
  // FillFromList tested the totals for no issues and no append; both can raise the amount, so it
  // is tested again before totalMoney is narrowed.
  if (const std::string tooLarge = CheckTotalsFit(totals, multiple); !tooLarge.empty()) {
    platform::ShowWarning(QString::fromStdString(tooLarge), source_->Window());
    return;
  }
  const int64_t money = totals.money;
  if (money == 0) return;
  buy.issue = issue.toStdString();
  buy.issueCount = issueCount;
  buy.totalMoney = int32_t(money);

  const int result = RunDialog(quick ? TDialog::Quick : TDialog::Standard, buy, append, page);
  // 2 asks for a top-up and 99 reports a purchase. Any other code leaves the main window as it
  // was.
  if (result == 2) source_->TopUp();
  if (result == 99) source_->ChipsBought();
}

void TBuyCommands::DoChase() {
  if (!OpenAccount()) return;
  if (!CheckAppend()) return;
  if (source_->PlayStopped()) {
    Warn("当前玩法已停售！");
    return;
  }
  if (source_->DrawCountdownRunning()) {
    Warn("距离下期投注时间未到,不能追号！");
    return;
  }
  protocol::TLotBuyInfo buy;
  buy.lottery = source_->LotInfo().id;
  int64_t multiple = source_->Multiple();
  // A chase takes a multiple of 0 or less as 1, where a purchase hands it to the opening check as
  // it stands.
  if (multiple <= 0) multiple = 1;
  if (!FillFromList(&buy, multiple)) return;
  const bool append = source_->AppendChecked();
  // The chase dialog takes the price of one issue (its base is this amount
  // over the multiple): issues ticked in the quick list are not part of it,
  // each chased issue is priced by the dialog itself.
  const TChipTotals totals = ChipTotals(source_->Chips(), multiple, 0, append);
  if (const std::string tooLarge = CheckTotalsFit(totals, multiple); !tooLarge.empty()) {
    platform::ShowWarning(QString::fromStdString(tooLarge), source_->Window());
    return;
  }
  const int64_t money = totals.money;
  buy.issueCount = 0;
  buy.totalMoney = int32_t(money);
  // Needs the bet text, so it can only be worked out after FillFromList has succeeded.
  buy.prizeCap = TLotBuyBase::MaxPrizeOfBets(buy.lottery, buy.betText, TLotBuy::BonusSetting());

  const int result = RunDialog(TDialog::Chase, buy, append, 0);
  if (result == 2) source_->TopUp();
  if (result == 99) {
    // The chase froze its whole amount: the balance is read afresh.
    IBuySource* source = source_;
    // The callback holds the source pointer, not this object. When no balance comes back, the one
    // already shown stays.
    TLotBuy::QueryBalanceAsync(this, source_->UserName(), source_->Password(),
                               [source](std::optional<int64_t> balance) {
                                 if (balance) source->SetBalance(*balance);
                               });
    source_->ChipsBought();
  }
}

int TBuyCommands::RunDialog(TDialog dialog, const protocol::TLotBuyInfo& buy, bool append,
                            int page) {
  // A hook that is set replaces every dialog, the chase dialog included, whether or not its header
  // was found.
  if (const TDialogHook& hook = DialogHook()) return hook(dialog, buy, append, page);
  switch (dialog) {
    case TDialog::Standard:
      return TfrmBuyConfirm::Execute(source_, buy, source_->IssueDeadlines(), append, page);
    case TDialog::Quick:
      return TfrmBuyConfirm2::Execute(source_, buy, page, append);
    case TDialog::Chase:
#ifdef BETDESK_HAS_CHASE_DIALOG
      return TfrmTraceConfirm::Execute(source_, buy, append);
#else
      // Without the chase dialog's header a chase ends with 0, which DoChase treats as neither
      // top-up nor purchase.
      return 0;
#endif
  }
  return 0;
}

}  // namespace purchase
