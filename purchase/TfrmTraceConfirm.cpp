/*
 * Lets a customer plan a chase over several issues and submits it as one order. Start loads the
 * issues a chase may begin with; they pass through SetCandidates to Refresh, which fills rows_,
 * and RowsChanged derives the costs and redraws the list. Each service request goes through Post,
 * which counts it in busy_ until its handler has finished, so a handler can ask the next question
 * without the dialog turning idle between them. A submit runs from btnOKClick through
 * CheckStartIssue and SendChase to ChaseAnswered. While the order is out, sending_ holds the
 * dialog open; outcomeUnknown_ then bars a second order if no clear answer came.
 */
#include "purchase/TfrmTraceConfirm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/CommandChannel.h"
#include "app/TDmLot.h"
#include "app/TYanListView.h"
#include "app/TfrmInput.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"
#include "purchase/BuySource.h"
#include "purchase/ChaseIssues.h"
#include "purchase/TfrmMultiCalc.h"

namespace purchase {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The issue box shows the first candidates only.
constexpr int kIssueBoxItems = 80;

// The limit is spelled out in the text, so it has to change together with kMaxTraceCount.
const char kTooManyIssues[] = "对不起，追号期数不能超过 300 期！";
const char kTooFewIssues[] = "对不起，追号期数不能少于 2 期！";
const char kCountDiffers[] = "选择的追号期数跟实际不符，要立即刷新吗？";
// The 1000 yuan named here is the limit btnOKClick compares with; the two must agree.
const char kRisk[] = "彩市有风险，投资需谨慎！\r\n您本次投入金额超过了1000元，继续吗？";
const char kTopUp[] =
    "对不起，您的帐户余额不足，无法完成本次投注！\r\n需要立即对您的帐户进行充值吗？";
// %1 takes the number of rows and %2 the amount already formatted by Money.
const char kConfirm[] =
    "您本次选择的是：追号投注\r\n您本次的追号期数为：%1 期\r\n您本次的投注总金额为：%2 "
    "元\r\n\r\n选择[是]继续，选择[否]取消。";
const char kNoIssue[] = "对不起，当前没有可销售的彩票期号，请稍后再试！";
// Joined in CheckStartIssue as this text, the issue now on sale, then kUseNewIssue, which
// therefore begins with a full stop.
const char kStartClosed[] = "您所选的追号开始期号已经截止，当前可用的彩票期号为：";
const char kUseNewIssue[] = "。\r\n要使用新的彩票期号进行追号投注吗？";
const char kDone[] = "交易完成，本次交易金额合计：%1 元。";

QString Money(double yuan) { return QString::number(yuan, 'f', 2); }

// The fixed-prize lotteries (the quick ones, 33 and 52) have no pool prize for
// a chase to stop on.
bool FixedPrizeLottery(int lottery) {
  // True for either kind; the constructor uses it to preset the stop amount to 0 instead of 1000.
  return TLotBuyBase::IsQuickLottery(lottery) || PrizeTableOf(lottery) == TPrizeTable::kThreeDigit;
}

// The issue requests need the service's own lottery number, while the local helpers such as
// IssueOnSale take buy_.lottery; the two are not interchangeable.
QString ServiceNo(int lottery) { return app::TDmLot::ServiceLotteryNo(lottery); }

}  // namespace

// The dialog lives on the stack for the length of exec, and the result code is read after the loop
// ends. It is kept apart from QDialog's own result, which cannot tell a purchase from a top-up
// wish. Without a source the dialog simply has no parent.
int TfrmTraceConfirm::Execute(IBuySource* source, const protocol::TLotBuyInfo& buy, bool append) {
  TfrmTraceConfirm dlg(source, buy, append, source ? source->Window() : nullptr);
  dlg.Start();
  dlg.exec();
  return dlg.ResultCode();
}

// Works on its own copy of the order, so later changes to buy_ never reach the caller's. The rows
// multiply a single price, so the total is divided back first: 20 yuan at multiple 5 gives a base_
// of 4. A multiple of zero or less becomes 1 beforehand, which also keeps the division valid.
TfrmTraceConfirm::TfrmTraceConfirm(IBuySource* source, const protocol::TLotBuyInfo& buy,
                                   bool append, QWidget* parent)
    : QDialog(parent), source_(source), buy_(buy), append_(append) {
  setObjectName("frmTraceConfirm");
  setWindowTitle(U("彩票投注确认"));
  if (buy_.multiple <= 0) buy_.multiple = 1;
  // The dialog works with the price of the list at multiple 1.
  base_ = buy_.totalMoney / buy_.multiple;
  buy_.totalMoney = int32_t(base_);
  BuildLayout();
  lblChipCount_->setText(QString::number(buy_.betCount));
  lblChipMoney_->setText(Money(double(base_)));
  // Only the box is clamped to 1 to 5000; buy_.multiple keeps the value it came with.
  edtChipMul_->setValue(std::clamp(buy_.multiple, 1, kMaxMultiple));
  edtStopBonus_->setText(FixedPrizeLottery(buy_.lottery) ? "0" : "1000");
  UpdateEnabled();
}

TfrmTraceConfirm::~TfrmTraceConfirm() {
  // Hiding the dialog takes the focus from the count box, which would refresh
  // the rows of a dialog already half gone.
  disconnect(edtTraceCount_, nullptr, this, nullptr);
}

// ---------------------------------------------------------------- requests

void TfrmTraceConfirm::BeginBusy() {
  // Only the first of overlapping requests creates the wait cursor. In a chain the count goes 1,
  // 2, 1, 0, because the second request is posted before the first one's EndBusy.
  if (busy_++ == 0) cursor_ = std::make_unique<platform::TBusyCursor>();
  UpdateEnabled();
}

// Must run exactly once for each BeginBusy, after the answer's handler. When the count reaches
// zero it first carries out a submit that was waiting, and only then reports Idle.
void TfrmTraceConfirm::EndBusy() {
  if (busy_ > 0 && --busy_ == 0) cursor_.reset();
  UpdateEnabled();
  if (busy_ != 0) return;
  if (submitWhenIdle_) {
    // Cleared before the call, so one press leads to one submit even if btnOKClick returns early
    // or throws.
    submitWhenIdle_ = false;
    try {
      btnOKClick();
    } catch (const std::exception& e) {
      platform::ShowError(QString::fromUtf8(e.what()), this);
    }
    // The submit may have posted a request of its own; Idle is then left to the EndBusy of that
    // one.
    if (busy_ != 0) return;
  }
  emit Idle();
}

// Sends one request and hands its reply to the handler. Without a channel the handler still runs,
// with a failed reply, so callers need no separate path for a lost connection.
void TfrmTraceConfirm::Post(const QString& code, const std::string& body, THandler then) {
  app::ICommandChannel* channel = app::Channel();
  // Counted before the channel is looked at, because both paths below end in an EndBusy.
  BeginBusy();
  if (!channel) {
    app::TServerReply none;
    none.errDesc = U("对不起，网络连接失败！");
    // Queued rather than called directly, so the handler never runs inside the caller of Post, and
    // Qt drops the call if the dialog is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, then, none] {
          then(none);
          EndBusy();
        },
        Qt::QueuedConnection);
    return;
  }
  channel->PostAsync(
      code, QString::fromStdString(body), 0,
      [this, then](const app::TServerReply& reply) {
        // The dialog is idle only once the answer's work (which may ask the
        // next question of a chain) is done.
        try {
          then(reply);
        } catch (const std::exception& e) {
          platform::ShowError(QString::fromUtf8(e.what()), this);
        }
        EndBusy();
      },
      this);
}

QString TfrmTraceConfirm::FailureText(const app::TServerReply& reply) {
  // Both are needed: a reply marked successful but carrying no answer still yields a text.
  if (reply.Answer() && reply.success) return QString();
  if (!reply.errDesc.isEmpty()) return reply.errDesc;
  return U("对不起，服务器没有应答，请稍后再试！");
}

void TfrmTraceConfirm::UpdateEnabled() {
  // Two locks are combined: busy_ covers any request, sending_ only the chase order itself. Cancel
  // depends on sending_ alone, so the customer can leave while issues are still loading.
  const bool idle = busy_ == 0;
  for (QWidget* w : std::initializer_list<QWidget*>{cbxIssue_, edtTraceCount_, btnRefreshIssue_,
                                                    edtChipMul_, btnDoubleMulti_, btnSameMulti_,
                                                    btnMultiCalc_, edtStopBonus_, lvwChip_})
    w->setEnabled(idle && !sending_);
  // Changing multiples acts on the selected rows, so it also needs a selection.
  btnChangeMulti_->setEnabled(idle && !sending_ && !lvwChip_->SelectedData().empty());
  // A chase whose answer never came is never sent again from this dialog.
  // Submit stays pressable while the rows refresh: the press waits for them.
  btnOK_->setEnabled(!sending_ && !outcomeUnknown_);
  btnCancel_->setEnabled(!sending_);
}

void TfrmTraceConfirm::reject() {
  // The chase on its way cannot be called back: the dialog waits for its answer.
  if (sending_) return;
  QDialog::reject();
}

void TfrmTraceConfirm::done(int result) {
  // Set before the base class hides the dialog, since hiding moves the focus and edtTraceCountExit
  // would otherwise post a refresh. A waiting submit is dropped as well, so that a late EndBusy
  // cannot order from a closed dialog.
  closing_ = true;
  submitWhenIdle_ = false;
  QDialog::done(result);
}

void TfrmTraceConfirm::closeEvent(QCloseEvent* event) {
  if (sending_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// ---------------------------------------------------------------- issues

void TfrmTraceConfirm::Start() { LoadCandidates(); }

// Most lotteries' path depends on kLotChaseToYearEnd: without the flag one request lists the
// issues; with it the issue on sale is found first and a second request supplies the last issue of
// the year, the two marking the ends of the range.
void TfrmTraceConfirm::LoadCandidates() {
  const int lottery = buy_.lottery;
  const std::string svc = ServiceNo(lottery).toStdString();
  if (!HasLotFlag(lottery, kLotChaseToYearEnd)) {
    Post("8201", protocol::commands::OpenIssuesByType(svc, 3), [this](const app::TServerReply& r) {
      if (!r.success) platform::ShowWarning(FailureText(r), this);
      SetCandidates(ListedCandidates(buy_.lottery, r.Answer()));
    });
    return;
  }
  const std::string play = std::to_string(protocol::commands::MainWindowIssuePlayType(lottery));
  Post("8201", protocol::commands::OpenIssuesOfPlay(svc, play, "", 1),
       [this](const app::TServerReply& r) {
         const int32_t n =
             IssueOnSale(buy_.lottery, r.Answer(), platform::TClock::Instance().ServiceNow());
         if (n == kNoIssueOnSale) {
           if (!r.success) platform::ShowWarning(FailureText(r), this);
           SetCandidates({});
           return;
         }
         // The year of the service's clock: the list ends with its last issue.
         int year = 0;
         if (source_ && source_->Dm()) year = source_->Dm()->LastServerTime().left(4).toInt();
         // A missing or unreadable server time gives 0 here, so the local service clock supplies
         // the year.
         if (year < 2000) year = platform::TClock::Instance().ServiceNow().date().year();
         Post("8231", protocol::commands::IssuesOfYear(ServiceNo(buy_.lottery).toInt(), year),
              [this, n](const app::TServerReply& r2) {
                // Without the year's list the chase can start from the issue on sale only.
                if (!r2.success) platform::ShowWarning(FailureText(r2), this);
                SetCandidates(
                    YearCandidates(buy_.lottery, n, LastIssueOfYear(buy_.lottery, r2.Answer())));
              });
       });
}

// The box shows at most 80 issues but candidates_ keeps them all, so a chase can run past the
// box's last entry. Both start at the same issue, which lets the box index serve as an index into
// candidates_. The count is set to its maximum and Refresh cuts it to what is available.
void TfrmTraceConfirm::SetCandidates(const QStringList& candidates) {
  candidates_ = candidates;
  cbxIssue_->clear();
  cbxIssue_->addItems(candidates_.mid(0, kIssueBoxItems));
  if (cbxIssue_->count() > 0) cbxIssue_->setCurrentIndex(0);
  edtTraceCount_->setValue(kMaxTraceCount);
  Refresh();
}

// An empty box has index -1, which becomes 0 so that the row arithmetic stays in range.
int TfrmTraceConfirm::StartIndex() const { return std::max(0, cbxIssue_->currentIndex()); }

void TfrmTraceConfirm::btnRefreshIssueClick() { Refresh(); }

// Rebuilds the rows for the chosen start and count. Lotteries with both flags take their issues
// from the schedule, which needs the service; the others use candidates_ at once.
void TfrmTraceConfirm::Refresh() {
  if (HasLotFlag(buy_.lottery, kLotQuick) && HasLotFlag(buy_.lottery, kLotRowForm)) {
    RefreshSchedule();
    return;
  }
  const int m = edtChipMul_->value();
  const int s = StartIndex();
  int k = edtTraceCount_->value();
  const int most = std::max(0, int(candidates_.size()) - s - 1);
  if (k >= most) {
    k = most;
    edtTraceCount_->setValue(k);
  }
  const size_t before = rows_.size();
  // Rows that survive the resize keep their multiples, and only added ones take the box's value:
  // going from 3 rows to 5 leaves the first three as edited. The issue is rewritten in every row
  // because the start may have moved.
  rows_.resize(size_t(k));
  for (int i = 0; i < k; ++i) {
    rows_[i].issue = candidates_[s + i].toStdString();
    if (size_t(i) >= before) rows_[i].multiple = m;
  }
  RowsChanged();
}

void TfrmTraceConfirm::RefreshSchedule() {
  // The quick lotteries chase along the next seven days of the schedule.
  Post("8247", protocol::commands::ServerTime(), [this](const app::TServerReply& r) {
    QDateTime t;
    if (r.Answer() && source_ && source_->Dm()) {
      source_->Dm()->ApplyOffsets(r.Answer());
      const QString text = source_->Dm()->ReduceReply("8247", r.answerXml, r.Answer());
      t = QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss");
    }
    // Reached when the answer, the source or its data module is absent, or when the time text does
    // not parse.
    if (!t.isValid()) t = platform::TClock::Instance().ServiceNow();
    const std::string from = t.toString("yyyy-MM-dd HH:mm:ss").toStdString();
    const std::string to = t.addDays(7).toString("yyyy-MM-dd HH:mm:ss").toStdString();
    Post("8231", protocol::commands::IssuesInWindow(ServiceNo(buy_.lottery).toInt(), from, to),
         [this](const app::TServerReply& r2) {
           if (!r2.success) platform::ShowWarning(FailureText(r2), this);
           schedule_ = ScheduleOf(r2.Answer());
           const int m = edtChipMul_->value();
           // The schedule need not begin where the box does, so the start is looked up by its
           // text; if it is not listed, the rows begin with the first scheduled issue.
           int s = int(schedule_.indexOf(cbxIssue_->currentText()));
           if (s < 0) s = 0;
           int k = edtTraceCount_->value();
           // With 100 scheduled issues, a start at index 20 and 300 wanted, 100 is less than 320
           // and the count drops to 80.
           if (schedule_.size() < s + k) {
             k = std::max(0, int(schedule_.size()) - s);
             edtTraceCount_->setValue(k);
           }
           // Unlike Refresh, this starts from fresh rows, so multiples edited one by one are
           // replaced by the box's value.
           rows_.assign(size_t(k), TTraceRec{});
           for (int i = 0; i < k; ++i) {
             rows_[i].issue = schedule_[s + i].toStdString();
             rows_[i].multiple = m;
           }
           RowsChanged();
         });
  });
}

// Has to follow every change to rows_, to a multiple or to the prize cap: cost, cumulative cost,
// prize and yield are all derived here, and the list and total show only what this call wrote.
void TfrmTraceConfirm::RowsChanged() {
  RecomputeTrace(rows_, buy_.betCount, base_, buy_.prizeCap);
  std::vector<QStringList> cells;
  cells.reserve(rows_.size());
  for (const TTraceRec& r : rows_) {
    cells.push_back({"", QString::fromStdString(r.issue), QString::number(r.multiple),
                     QString::number(r.bets), QString::number(r.cost),
                     QString::number(r.cumulative), QString::number(r.prize),
                     QString::fromStdString(YieldText(r.yield))});
  }
  lvwChip_->ListModel()->SetRows(cells);
  lblTotalChipMoney_->setText(Money(double(TraceTotal(rows_))));
  UpdateEnabled();
}

// ---------------------------------------------------------------- multiples

void TfrmTraceConfirm::btnSameMultiClick() {
  for (TTraceRec& r : rows_) r.multiple = edtChipMul_->value();
  RowsChanged();
}

void TfrmTraceConfirm::btnDoubleMultiClick() {
  if (!DoubleMultiples(rows_, edtChipMul_->value()))
    platform::ShowWarning(U(kDoublingTooLarge), this);
  RowsChanged();
}

// Gives all selected rows one typed multiple. The input starts with the focused row's value, or
// the first selected row's when the focus lies outside the rows; blank input changes nothing.
void TfrmTraceConfirm::btnChangeMultiClick() {
  const std::vector<int> selected = lvwChip_->SelectedData();
  if (selected.empty() || Busy() || sending_) return;
  int focused = lvwChip_->FocusedData();
  if (focused < 0 || focused >= int(rows_.size())) focused = selected.front();
  const QString max = QString::number(kMaxMultiple);
  const QString typed = app::TfrmInput::InputText(
      this, U("请输入新的追号投注倍数：\r\n（投注倍数为 1～") + max + U("）"),
      QString::number(rows_[focused].multiple), U("输入"), "0123456789");
  if (typed.trimmed().isEmpty()) return;
  bool ok = false;
  const qlonglong v = typed.trimmed().toLongLong(&ok);
  // The input accepts digits only, but 0 and numbers too long for the conversion still get this
  // far.
  if (!ok || v < 1 || v > kMaxMultiple) {
    platform::ShowWarning(U("对不起，投注倍数应为 1～") + max + U("！"), this);
    return;
  }
  for (int i : selected)
    if (i >= 0 && i < int(rows_.size())) rows_[i].multiple = int32_t(v);
  RowsChanged();
}

void TfrmTraceConfirm::btnMultiCalcClick() {
  QString plan;
  int64_t prize = buy_.prizeCap;
  if (!TfrmMultiCalc::PlanChase(this, edtTraceCount_->value(), buy_.betCount, edtChipMul_->value(),
                                buy_.prizeCap, &plan, &prize) ||
      plan.isEmpty())
    return;
  // The whole plan is converted before anything is changed, so one unusable multiple leaves the
  // rows and the prize cap as they were.
  std::vector<int32_t> multiples;
  for (const QString& m : plan.split(',')) {
    bool ok = false;
    const qlonglong v = m.trimmed().toLongLong(&ok);
    // A plan beyond what one issue's multiple can hold is not taken over.
    if (!ok || v < 1 || v > std::numeric_limits<int32_t>::max()) {
      platform::ShowWarning(U(kDoublingTooLarge), this);
      return;
    }
    multiples.push_back(int32_t(v));
  }
  // The prize chosen in the calculator replaces the cap for good: later recalculations use it, and
  // it travels in buy_ with the order.
  buy_.prizeCap = int32_t(std::clamp<int64_t>(prize, 0, std::numeric_limits<int32_t>::max()));
  const int s = StartIndex();
  // The shortest of plan, count box and remaining issues decides: 10 multiples, a count of 12 and
  // 8 issues left give 8 rows. The count box is not adjusted, so btnOKClick will notice the
  // difference and offer a refresh.
  const int n = std::min(
      {int(multiples.size()), edtTraceCount_->value(), std::max(0, int(candidates_.size()) - s)});
  rows_.assign(size_t(n), TTraceRec{});
  for (int i = 0; i < n; ++i) {
    rows_[i].issue = candidates_[s + i].toStdString();
    rows_[i].multiple = multiples[i];
  }
  RowsChanged();
}

void TfrmTraceConfirm::edtTraceCountExit() {
  // Closing takes the focus from the box too; a closing dialog refreshes nothing.
  if (closing_) return;
  if (edtTraceCount_->value() > kMaxTraceCount) {
    platform::ShowWarning(U(kTooManyIssues), this);
    edtTraceCount_->setValue(kMaxTraceCount);
  }
  Refresh();
}

// ---------------------------------------------------------------- submit

void TfrmTraceConfirm::btnOKClick() {
  if (sending_ || outcomeUnknown_ || closing_) return;
  // The press is remembered, not refused; EndBusy calls this method again once the rows are
  // settled.
  if (Busy()) {
    submitWhenIdle_ = true;
    return;
  }
  if (edtTraceCount_->value() > kMaxTraceCount) {
    edtTraceCountExit();
    return;
  }
  if (edtTraceCount_->value() < 2) {
    platform::ShowWarning(U(kTooFewIssues), this);
    edtTraceCount_->setFocus();
    return;
  }
  // Nothing is submitted on this path even after a refresh, so the customer sees the new rows
  // before pressing again.
  if (edtTraceCount_->value() != int(rows_.size())) {
    if (platform::AskYesNo(U(kCountDiffers), this)) Refresh();
    return;
  }
  const double amount = double(TraceTotal(rows_)) * kPayFactor;
  // Exactly 1000 yuan passes without the question.
  if (amount > 1000 && !platform::AskYesNo(U(kRisk), this)) return;
  // The balance is kept in ten-thousandths of a yuan.
  if (amount * 10000.0 > double(source_ ? source_->Balance() : 0)) {
    // Declining the top-up leaves the dialog open with this code set, so a later cancel returns 1
    // unless a purchase has made it 99.
    result_ = 1;
    if (platform::AskYesNo(U(kTopUp), this)) {
      result_ = 2;
      done(QDialog::Accepted);
    }
    return;
  }
  const double shown = std::round(amount) * kPayFactor;
  if (!platform::AskYesNo(U(kConfirm).arg(int(rows_.size())).arg(Money(shown)), this)) return;
  CheckStartIssue();
}

// Asks once more which issue is on sale, because the chosen one may have closed while the dialog
// was open. With issue 105 chosen and 107 on sale the customer is asked, and on consent the chase
// starts at 107; a start at or after the issue on sale goes out unchanged.
void TfrmTraceConfirm::CheckStartIssue() {
  const std::string svc = ServiceNo(buy_.lottery).toStdString();
  Post("8201", protocol::commands::OpenIssuesOfPlay(svc, "3", "", 1),
       [this](const app::TServerReply& r) {
         // Tested first, otherwise a busy connection would be reported as no issue being on sale.
         if (app::IsBusyReply(r)) {
           platform::ShowWarning(r.errDesc, this);
           return;
         }
         const int32_t n =
             IssueOnSale(buy_.lottery, r.Answer(), platform::TClock::Instance().ServiceNow());
         if (n == kNoIssueOnSale) {
           platform::ShowWarning(U(kNoIssue), this);
           return;
         }
         const int32_t f =
             TLotBuyBase::IssueNumberOf(buy_.lottery, cbxIssue_->currentText().toStdString());
         int32_t start = f;
         if (f < n) {
           const QString shownIssue =
               QString::fromStdString(TLotBuyBase::IssueDisplayText(buy_.lottery, n));
           if (!platform::AskYesNo(U(kStartClosed) + shownIssue + U(kUseNewIssue), this)) return;
           start = n;
         }
         SendChase(start);
       });
}

// The order carries the first issue and the list of multiples, not the issue of each row. After a
// moved start the same multiples therefore apply from the new issue onwards.
void TfrmTraceConfirm::SendChase(int32_t startIssue) {
  protocol::TChaseValues chase;
  chase.expect = TLotBuyBase::IssueDisplayText(buy_.lottery, startIssue);
  for (const TTraceRec& r : rows_) chase.multiples.push_back(r.multiple);
  chase.total = TraceTotal(rows_);
  chase.cancelMoney = edtStopBonus_->text().toStdString();
  std::string body;
  try {
    body = protocol::PurchaseBody(protocol::TPurchaseForm::Chase, buy_,
                                  source_ ? source_->UserName().toStdString() : std::string(),
                                  source_ ? source_->Password().toStdString() : std::string(),
                                  append_, chase);
  } catch (const protocol::FieldValueError& e) {
    // Nothing was sent: the customer can mend the value and submit again.
    platform::ShowWarning(QString::fromUtf8(e.what()), this);
    return;
  }
  // From here until the answer the dialog cannot be closed or submitted again.
  sending_ = true;
  Post("8101", body, [this](const app::TServerReply& r) {
    // Cleared before the answer is judged, so an exception there, which Post displays, cannot
    // leave the dialog locked.
    sending_ = false;
    ChaseAnswered(r);
    UpdateEnabled();
  });
}

// Sorts the reply by whether the order can have been taken. Where it surely was not, the customer
// may submit again; where that cannot be told, ShowUnknownOutcome blocks further orders, since a
// repeat could buy twice.
void TfrmTraceConfirm::ChaseAnswered(const app::TServerReply& r) {
  if (app::IsBusyReply(r)) {
    // No connection was free: nothing left the client.
    platform::ShowWarning(r.errDesc, this);
    return;
  }
  if (!r.Answer()) {
    // The service turned the envelope down: the order was not taken.
    if (!r.outerErrCode.isEmpty() && r.outerErrCode != "0000") {
      platform::ShowWarning(FailureText(r), this);
      return;
    }
    ShowUnknownOutcome();
    return;
  }
  const protocol::TPurchaseOutcome outcome =
      protocol::PurchaseOutcomeOf(protocol::PurchaseAnswerText(r.Answer()), true);
  switch (outcome.kind) {
    case protocol::TPurchaseOutcome::Bought:
      result_ = 99;
      platform::ShowInfo(U(kDone).arg(Money(double(TraceTotal(rows_)) * kPayFactor)), this);
      done(QDialog::Accepted);
      return;
    case protocol::TPurchaseOutcome::Refused:
      platform::ShowWarning(QString::fromStdString(outcome.message), this);
      return;
    case protocol::TPurchaseOutcome::Unknown:
      ShowUnknownOutcome();
      return;
  }
}

// Nothing resets the flag, so submit stays disabled for the life of this dialog, though it can
// still be closed. The label keeps the notice visible after the message box is gone. The result
// code is left alone, so the caller is not told of a purchase.
void TfrmTraceConfirm::ShowUnknownOutcome() {
  outcomeUnknown_ = true;
  lblOutcome_->setText(U(protocol::kUnknownOutcome));
  lblOutcome_->show();
  UpdateEnabled();
  platform::ShowWarning(U(protocol::kUnknownOutcome), this);
}

}  // namespace purchase
