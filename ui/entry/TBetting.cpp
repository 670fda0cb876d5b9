/*
 * Joins the main window, the entry window and the bet list, and answers the purchase commands from
 * them. Selections and typed texts flow from the entry window into the list; lottery, issue count
 * and append changes flow from the main window into both or into the list alone. The list's
 * requests go on to the purchase commands or to a browser page. Most answers are read live from
 * the list or the window, and window_ is tested first because it turns null once the window is
 * gone.
 */
#include "ui/entry/TBetting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLayout>

#include "app/AppSettings.h"
#include "app/TUserBaseInfo.h"
#include "app/TfraIssueArea.h"
#include "app/TfrmMain.h"
#include "app/WebLogin.h"
#include "engine/LotteryTable.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "purchase/TBuyCommands.h"
#include "purchase/TLotBuy.h"
#include "ui/board/TfrmBoard.h"
#include "ui/draws/TfraKjOddZc.h"
#include "ui/draws/TfraKjSlow.h"
#include "ui/draws/TfraKjSsc.h"
#include "ui/entry/TfraChipList.h"
#include "ui/entry/TfrmChip.h"
#include "ui/trend/TfrmTrend.h"

namespace ui {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
const char* const kAwaitingDraw = "等待开奖中，暂停投注！";
const char* const kPreparingDraw = "正在准备开奖，暂停投注！";
}  // namespace

TBetting::TBetting(app::TfrmMain* window) : QObject(window), window_(window) {
  chip_ = new TfrmChip(window->ChipHost());
  window->ChipHost()->layout()->addWidget(chip_);
  list_ = new TfraChipList(window->ChipListPlace());
  window->ChipListPlace()->layout()->addWidget(list_);
  list_->SetHost(chip_);
  // The fixed-prize check of adding takes the prizes the options file sets.
  list_->SetBonusSetting(purchase::TLotBuy::BonusSetting());
  // The list gets a function, not a text, so it reads the issue shown at the moment it asks.
  list_->SetShownIssueSource(
      [this] { return window_ ? window_->IssueArea()->IssueText() : QString(); });
  // The first handler reports a changed selection, the second takes bet text that a frame pushes
  // itself. Both call list_, so the list has to exist before they are set.
  chip_->SetHandlers([this] { list_->SelectionChanged(); },
                     [this](const QString& text) { list_->AddText(text, true); });
  chip_->SetOnEnter([this] { list_->AddSelection(true); });

  app::TfraIssueArea* area = window->IssueArea();
  // The draw panels of the window's draw pages.
  oddZc_ = new TfraKjOddZc;
  oddZc_->SetWebRoot(window->Settings()->WebRoot());
  area->SetDrawPanels(new TfraKjSsc, oddZc_, new TfraKjSlow);
  connect(window, &app::TfrmMain::drawsShown, chip_, &TfrmChip::SetDrawHistory);
  connect(window, &app::TfrmMain::drawBoardRequested, this, [this](int lotteryType) {
    TfrmBoard::ShowBoard(lotteryType,
                         window_ ? window_->Settings()->LotteryName(lotteryType) : QString());
  });
  connect(window, &app::TfrmMain::localTrendRequested, this, [this](int lotteryType) {
    if (window_) TfrmTrend::Open(lotteryType, window_->HeldDraws(lotteryType), window_);
  });
  connect(area, &app::TfraIssueArea::issueCountChanged, list_,
          [this](int count) { list_->SetIssueCount(count); });
  // The signal's own value is ignored: AppendChecked() also requires the lottery to have
  // kLotAppend, so a ticked box alone does not turn append on.
  connect(area->AppendBox(), &QCheckBox::toggled, list_,
          [this] { list_->SetAppend(AppendChecked()); });
  connect(window, &app::TfrmMain::lotteryChanged, this, &TBetting::LotteryChanged);
  connect(window, &app::TfrmMain::importBetFile, this, &TBetting::ImportBetFile);
  connect(list_, &TfraChipList::purchaseRequested, this, &TBetting::Purchase);
  connect(list_, &TfraChipList::chaseRequested, this, &TBetting::Chase);
  connect(list_, &TfraChipList::syndicateRequested, this, &TBetting::LaunchSyndicatePage);
  // Passed twice because this object is both the IBuySource the commands read and a QObject.
  commands_ = new purchase::TBuyCommands(this, this);
  // Attached after a lottery was chosen: take it now.
  if (window->CurrentLottery() > 0) LotteryChanged(window->CurrentLottery());
}

TBetting::~TBetting() = default;

// Append and issue count are pushed again here because their signals fire on changes of the
// controls, not of the lottery. With the box left ticked, moving from a lottery with kLotAppend to
// one without turns AppendChecked() from true to false, yet toggled is not emitted.
void TBetting::LotteryChanged(int lotteryType) {
  if (!window_) return;
  const TLotInfoSet& info = window_->LotInfo();
  if (DrawPageOf(lotteryType) == TDrawPage::kOddsDraw) oddZc_->SetLottery(lotteryType);
  chip_->ShowLottery(info);
  list_->SetLottery(info, window_->Settings()->LotteryName(lotteryType));
  list_->SetAppend(AppendChecked());
  list_->SetIssueCount(window_->IssueArea()->IssueCount());
}

void TBetting::ImportBetFile(int lotteryType, const QString& fileName) {
  // The window selects the file's lottery before it hands the file over; a
  // file of another lottery would be read by the wrong rules.
  if (!window_ || lotteryType != window_->CurrentLottery()) return;
  list_->ImportFile(fileName, 1);
}

void TBetting::Purchase(int page) { commands_->Purchase(page); }

void TBetting::Chase() { commands_->Chase(); }

void TBetting::LaunchSyndicatePage() {
  if (!window_) return;
  const int lot = window_->CurrentLottery();
  // Three outcomes: null ends silently, an empty name shows the warning below, and any other name
  // is opened as a page.
  const char* page = SyndicatePageOf(lot);
  if (!page) return;
  // The site has no launch page for this lottery.
  if (!*page) {
    platform::ShowWarning(U("对不起，暂不支持该彩种的合买！"), window_);
    return;
  }
  app::OpenClientPage(QString::fromLatin1(page), 1, 0, lot, window_->Settings()->WebRoot());
}

// ---------------------------------------------------------------- IBuySource

QWidget* TBetting::Window() { return window_; }

app::TDmLot* TBetting::Dm() { return window_ ? window_->Dm() : nullptr; }

// The login is started only when nobody is logged in; without a window the answer is then false.
bool TBetting::EnsureLogin() {
  if (app::IsLoggedIn()) return true;
  return window_ && window_->DoLogin();
}

QString TBetting::UserName() const { return app::UserBaseInfo().userName; }

QString TBetting::Password() const { return app::UserBaseInfo().password; }

int64_t TBetting::Balance() const { return app::UserBaseInfo().balance; }

// Without a window the amount goes straight into the shared user record, the one Balance() reads.
void TBetting::SetBalance(int64_t balance) {
  if (window_)
    window_->ShowBalance(balance);
  else
    app::UserBaseInfo().balance = balance;
}

const TLotInfoSet& TBetting::LotInfo() const { return list_->LotInfo(); }

bool TBetting::IsQuick() const { return window_ && window_->IsQuick(); }

// Quick lotteries give the ticked issues still open at the service time, and that call fills the
// count too. Others give the combo box's entry, with the count taken from the issue area. Without
// a window the result is an empty text and 0; issueCount may be null.
QString TBetting::SelectedIssues(int* issueCount) const {
  int count = 0;
  QString text;
  if (window_) {
    const int lot = window_->CurrentLottery();
    if (window_->IsQuick()) {
      text =
          window_->IssueArea()->TickedOpenIssues(platform::TClock::Instance().ServiceNow(), &count);
    } else {
      const QComboBox* box = window_->IssueArea()->IssueCombo();
      // The odds lottery whose list begins with "<全部>": that entry means all.
      const bool allFirst = IsOddsLottery(lot) && !HasLotFlag(lot, kLotMatchIssues);
      // Index 0 is sent as "0" only when allFirst holds, since the entry's caption is no issue
      // number. At index 1, or for other lotteries, the trimmed entry text is used.
      text = allFirst && box->currentIndex() == 0 ? QString("0") : box->currentText().trimmed();
      count = window_->IssueArea()->IssueCount();
    }
  }
  if (issueCount) *issueCount = count;
  return text;
}

// Gives the issue only when the first unclosed and the first open issue are the same and not 0.
// With 102 and 102 the result is "102"; with 101 and 102, or 0 and 0, it is empty and refusal, if
// not null, holds the reason.
QString TBetting::ImmediateQuickIssue(QString* refusal) const {
  auto refuse = [refusal](const char* text) {
    if (refusal) *refusal = U(text);
    return QString();
  };
  if (!window_) return refuse(kPreparingDraw);
  // Tested before the issue numbers, so a running countdown is reported as awaiting the draw and
  // not as preparing it.
  if (DrawCountdownRunning()) return refuse(kAwaitingDraw);
  const int unclosed = window_->FirstUnclosedIssue();
  const int open = window_->FirstOpenIssue();
  if (unclosed != 0 && unclosed == open) return QString::number(open);
  return refuse(kPreparingDraw);
}

const protocol::SaleDeadlines& TBetting::IssueDeadlines() const {
  // The function returns a reference, so the empty answer needs an object that outlives the call.
  static const protocol::SaleDeadlines kNone;
  return window_ ? window_->IssueSaleDeadlines() : kNone;
}

bool TBetting::DrawCountdownRunning() const {
  return window_ && window_->IsQuick() && window_->IssueArea()->AwaitingDraw();
}

bool TBetting::PlayStopped() const {
  return window_ && window_->IsQuick() && window_->IssueArea()->SaleStopped();
}

const TArrChip& TBetting::Chips() const { return list_->Chips(); }

void TBetting::AddCurrentSelection() { list_->AddSelection(false); }

int64_t TBetting::Multiple() const { return list_->Multiple(); }

void TBetting::FocusMultiple() { list_->FocusMultiple(); }

bool TBetting::AppendChecked() const {
  if (!window_) return false;
  return HasLotFlag(window_->CurrentLottery(), kLotAppend) &&
         window_->IssueArea()->AppendBox()->isChecked();
}

void TBetting::SetAppendChecked(bool on) {
  // A real change of the box emits toggled, and the connection made in the constructor then
  // updates the list; setting the state it already has emits nothing.
  if (window_) window_->IssueArea()->AppendBox()->setChecked(on);
}

int64_t TBetting::ShownTotal() const { return list_->Totals().money; }

// The list is emptied and its multiple reset even when the window is gone; only the refresh of the
// user information needs the window.
void TBetting::ChipsBought() {
  list_->ClearChips();
  if (window_) window_->RefreshUserInfo();
  list_->ResetMultiple();
}

void TBetting::TopUp() {
  if (!window_) return;
  app::OpenClientPage("addmoney", 1, 0, window_->CurrentLottery(), window_->Settings()->WebRoot());
}

}  // namespace ui
