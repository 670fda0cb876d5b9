/*
 * Builds the confirmation dialog shared by the purchase kinds, fills it from the purchase record
 * and runs the OK button to its end. BuildUi must come before ShowValues, which writes into its
 * widgets. OK passes the deadline and agreement checks, then goes to PurchasePage or LaunchPage by
 * page_; both check the money through AskMoney and ask for a last yes. A purchase is sent
 * asynchronously and comes back in OnOutcome, with sending_ blocking the buttons, Escape and the
 * close box in between. Amounts are kept in 1/10000 yuan, except totalMoney, which is whole yuan,
 * and resultCode_ records how the dialog ended.
 */
#include "purchase/TBuyConfirmBase.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "app/AppSettings.h"
#include "app/WebLogin.h"
#include "platform/BusyCursor.h"
#include "platform/MessageBox.h"
#include "protocol/Commands.h"
#include "purchase/BuySource.h"
#include "purchase/TLotBuy.h"

namespace purchase {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QLabel* Value(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(name);
  return l;
}

// An input for a share count. Nine digits at most can be typed, so a typed count stays below
// 1,000,000,000.
QLineEdit* Count(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  // Only digits (and the keys that delete) can be typed.
  e->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,9}"), e));
  e->setMaximumWidth(90);
  return e;
}

QLineEdit* ReadOnly(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setReadOnly(true);
  e->setMaximumWidth(110);
  return e;
}

// An empty field counts as 0.
int64_t CountOf(const QLineEdit* e) { return e->text().toLongLong(); }

// Whole yuan to the payable amount in 1/10000 yuan, rounded to the nearest. The factor is applied
// before rounding; at a factor of 1, 25 yuan would give 250000.
int64_t Fixed(int64_t yuan) {
  return std::llround(double(yuan) * 10000.0 * TBuyConfirmBase::kPayableFactor);
}

}  // namespace

// Wraps the slots of OK and the agreement button, and so everything btnOKClick calls directly.
// OnOutcome runs later from the answer's callback and is not covered by it.
void TBuyConfirmBase::Guarded(const std::function<void()>& fn) {
  // Nothing a button raises may leave its slot: the customer reads it instead.
  try {
    fn();
  } catch (const std::exception& e) {
    platform::ShowError(QString::fromUtf8(e.what()), this);
  }
}

// From 1/10000 yuan to yuan with two decimals: 50000 becomes "5.00" and 12345 becomes "1.23".
// Whole yuan must be multiplied by 10000 first.
QString MoneyText(int64_t fixed) { return QString::number(double(fixed) / 10000.0, 'f', 2); }

// Makes no widgets; they exist only after BuildUi. Any page other than 1 is taken as the purchase
// page, so page_ is 0 or 1 from here on.
TBuyConfirmBase::TBuyConfirmBase(IBuySource* source, const protocol::TLotBuyInfo& buy, bool append,
                                 int page, bool quick, QWidget* parent)
    : QDialog(parent),
      source_(source),
      buy_(buy),
      append_(append),
      page_(page == 1 ? 1 : 0),
      quick_(quick) {
  setWindowTitle(U("彩票投注确认"));
  setModal(true);
}

TBuyConfirmBase::~TBuyConfirmBase() = default;

void TBuyConfirmBase::BuildUi() {
  auto* outer = new QVBoxLayout(this);
  outer->setSpacing(8);

  auto* pnlSummary = new QFrame(this);
  pnlSummary->setObjectName("pnlSummary");
  auto* summary = new QVBoxLayout(pnlSummary);
  auto* heading = new QLabel(U("您本次的投注信息如下："), pnlSummary);
  heading->setObjectName("lblSummaryTitle");
  summary->addWidget(heading);
  summaryGrid_ = new QGridLayout;
  summaryGrid_->setHorizontalSpacing(10);
  lblChipCount_ = Value(pnlSummary, "lblChipCount");
  lblIssue_ = Value(pnlSummary, "lblIssue");
  lblIssue_->setWordWrap(true);
  lblIssueCount_ = Value(pnlSummary, "lblIssueCount");
  lblMulti_ = Value(pnlSummary, "lblMulti");
  lblTotalCount_ = Value(pnlSummary, "lblTotalCount");
  lblChipMoney_ = Value(pnlSummary, "lblChipMoney");
  const std::pair<const char*, QLabel*> rows[] = {
      {"投注注数：", lblChipCount_},  {"投注倍数：", lblMulti_},
      {"投注期号：", lblIssue_},      {"投注期数：", lblIssueCount_},
      {"总 注 数：", lblTotalCount_}, {"投注金额：", lblChipMoney_}};
  // Two label and value pairs share a grid row: entry 3 goes to row 1, with its label in column 2
  // and its value in column 3.
  for (int i = 0; i < 6; ++i) {
    summaryGrid_->addWidget(new QLabel(U(rows[i].first), pnlSummary), i / 2, (i % 2) * 2,
                            Qt::AlignRight);
    summaryGrid_->addWidget(rows[i].second, i / 2, (i % 2) * 2 + 1);
  }
  summaryGrid_->setColumnStretch(1, 1);
  summaryGrid_->setColumnStretch(3, 1);
  summary->addLayout(summaryGrid_);
  lblRebate_ = Value(pnlSummary, "lblRebate");
  lblRebate_->hide();
  outer->addWidget(pnlSummary);

  // One page is shown: the one the main window's action asked for.
  tabPages_ = new QTabBar(this);
  tabPages_->setObjectName("tabPages");
  tabPages_->addTab(page_ == 0 ? U(" 彩票代购 ") : U(" 发起合买 "));
  outer->addWidget(tabPages_);
  // Both pages exist (the launch arithmetic runs on its fields); the one not
  // asked for is hidden, so it takes no room either.
  pages_ = new QFrame(this);
  pages_->setObjectName("pnlPages");
  auto* pagesLayout = new QVBoxLayout(pages_);

  auto* pgBuy = new QWidget(pages_);
  pgBuy->setObjectName("tabBuy");
  auto* buyGrid = new QGridLayout(pgBuy);
  lblAccount_ = Value(pgBuy, "lblAccount");
  lblRealMoney_ = Value(pgBuy, "lblRealMoney");
  lblAccount2_ = Value(pgBuy, "lblAccount2");
  buyGrid->addWidget(new QLabel(U("您的帐户余额："), pgBuy), 0, 0, Qt::AlignRight);
  buyGrid->addWidget(lblAccount_, 0, 1);
  buyGrid->addWidget(new QLabel(U("投注应付金额："), pgBuy), 1, 0, Qt::AlignRight);
  buyGrid->addWidget(lblRealMoney_, 1, 1);
  buyGrid->addWidget(new QLabel(U("投注后帐户余额："), pgBuy), 2, 0, Qt::AlignRight);
  buyGrid->addWidget(lblAccount2_, 2, 1);
  btnPay_ = new QPushButton(U("帐户续费(&P)"), pgBuy);
  btnPay_->setObjectName("btnPay");
  buyGrid->addWidget(btnPay_, 2, 2);
  buyGrid->setColumnStretch(1, 1);
  pagesLayout->addWidget(pgBuy);

  auto* pgLaunch = new QWidget(pages_);
  pgLaunch->setObjectName("tabLaunch");
  auto* launch = new QGridLayout(pgLaunch);
  edtShareCount_ = Count(pgLaunch, "edtShareCount");
  edtPerMoney_ = ReadOnly(pgLaunch, "edtPerMoney");
  edtOwnerChipCount_ = Count(pgLaunch, "edtOwnerChipCount");
  edtOwnerChipMoney_ = ReadOnly(pgLaunch, "edtOwnerChipMoney");
  chkBaoDi_ = new QCheckBox(U("保底："), pgLaunch);
  chkBaoDi_->setObjectName("chkBaoDi");
  edtLockCount_ = Count(pgLaunch, "edtLockCount");
  edtLockMoney_ = ReadOnly(pgLaunch, "edtLockMoney");
  launch->addWidget(new QLabel(U("分成份数："), pgLaunch), 0, 0, Qt::AlignRight);
  launch->addWidget(edtShareCount_, 0, 1);
  launch->addWidget(new QLabel(U("每份："), pgLaunch), 0, 2, Qt::AlignRight);
  launch->addWidget(edtPerMoney_, 0, 3);
  launch->addWidget(new QLabel(U("认购份数："), pgLaunch), 1, 0, Qt::AlignRight);
  launch->addWidget(edtOwnerChipCount_, 1, 1);
  launch->addWidget(new QLabel(U("金额："), pgLaunch), 1, 2, Qt::AlignRight);
  launch->addWidget(edtOwnerChipMoney_, 1, 3);
  launch->addWidget(chkBaoDi_, 2, 0, Qt::AlignRight);
  launch->addWidget(edtLockCount_, 2, 1);
  launch->addWidget(new QLabel(U("金额："), pgLaunch), 2, 2, Qt::AlignRight);
  launch->addWidget(edtLockMoney_, 2, 3);
  chkSecrecy_ = new QCheckBox(U("合买方案保密（在合买截止后公开）"), pgLaunch);
  chkSecrecy_->setObjectName("chkSecrecy");
  launch->addWidget(chkSecrecy_, 3, 0, 1, 4);
  launch->addWidget(new QLabel(U("方案说明："), pgLaunch), 4, 0, Qt::AlignRight | Qt::AlignTop);
  memoChip_ = new QPlainTextEdit(pgLaunch);
  memoChip_->setObjectName("memoChip");
  memoChip_->setMaximumHeight(64);
  launch->addWidget(memoChip_, 4, 1, 1, 3);
  launch->setColumnStretch(3, 1);
  pagesLayout->addWidget(pgLaunch);
  (page_ == 0 ? pgLaunch : pgBuy)->hide();
  outer->addWidget(pages_);

  pnlExtra_ = new QFrame(this);
  pnlExtra_->setObjectName("pnlExtra");
  pnlExtra_->hide();
  outer->addWidget(pnlExtra_);

  lblOutcome_ = new QLabel(this);
  lblOutcome_->setObjectName("lblOutcome");
  lblOutcome_->setWordWrap(true);
  // Stays hidden until an outcome is unknown; OnOutcome then fills and shows it.
  lblOutcome_->hide();
  outer->addWidget(lblOutcome_);

  auto* bottom = new QHBoxLayout;
  chkAccept_ = new QCheckBox(U("我接受彩票代购合买协议(&A)"), this);
  chkAccept_->setObjectName("chkAccept");
  chkAccept_->setChecked(true);
  btnViewProtocol_ = new QPushButton(U("查看"), this);
  btnViewProtocol_->setObjectName("btnViewProtocol");
  btnViewProtocol_->setFlat(true);
  btnOK_ = new QPushButton(U("提交投注(&O)"), this);
  btnOK_->setObjectName("btnOK");
  btnOK_->setDefault(true);
  btnCancel_ = new QPushButton(U("取消投注(&C)"), this);
  btnCancel_->setObjectName("btnCancel");
  bottom->addWidget(chkAccept_);
  bottom->addWidget(btnViewProtocol_);
  bottom->addStretch(1);
  bottom->addWidget(btnOK_);
  bottom->addWidget(btnCancel_);
  outer->addLayout(bottom);

  // The slots use Guarded where the work can throw; cancel and top-up only set a result code and
  // close.
  connect(btnOK_, &QPushButton::clicked, this, [this] { Guarded([this] { btnOKClick(); }); });
  connect(btnCancel_, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  connect(btnPay_, &QPushButton::clicked, this, [this] { btnPayClick(); });
  connect(btnViewProtocol_, &QPushButton::clicked, this,
          [this] { Guarded([this] { btnViewProtocolClick(); }); });
  // The guaranteed count can be edited only while the guarantee is ticked. toggled fires on a
  // change only, so ShowValues sets the disabled state at the start.
  connect(chkBaoDi_, &QCheckBox::toggled, edtLockCount_, &QWidget::setEnabled);
  // textChanged also fires when code sets the text, so accepting a suggested share count refreshes
  // the amounts too.
  for (QLineEdit* e : {edtShareCount_, edtOwnerChipCount_, edtLockCount_})
    connect(e, &QLineEdit::textChanged, this, [this] { OnShareFieldsChanged(); });
}

// Fills every field from buy_ and the current balance. The balance is read once here, so the
// labels do not follow later changes; AskMoney reads it again.
void TBuyConfirmBase::ShowValues() {
  // A count of 0 would make the total 0, so it is taken as 1 there, while the issue count label
  // shows the record's own number. 3 bets over 2 issues at multiple 5 give 30.
  const int64_t issues = std::max<int64_t>(buy_.issueCount, 1);
  lblChipCount_->setText(QString::number(buy_.betCount));
  lblIssue_->setText(IssueCaption());
  lblIssueCount_->setText(QString::number(buy_.issueCount));
  lblMulti_->setText(QString::number(buy_.multiple));
  lblTotalCount_->setText(QString::number(int64_t(buy_.betCount) * issues * buy_.multiple));
  lblChipMoney_->setText(MoneyText(int64_t(buy_.totalMoney) * 10000));
  lblRebate_->setText(QString::number(kPayableFactor, 'f', 3));
  const int64_t balance = source_->Balance();
  const int64_t payable = Fixed(buy_.totalMoney);
  lblAccount_->setText(MoneyText(balance));
  lblRealMoney_->setText(MoneyText(payable));
  lblAccount2_->setText(MoneyText(balance - payable));

  edtShareCount_->setText(QString::number(buy_.betCount));
  // The proposed counts are the smallest that meet the 10% and 20% rules of CheckLaunch, rounded
  // up: 21 bets propose 21 shares, 3 of them for the launcher and 5 guaranteed.
  edtOwnerChipCount_->setText(QString::number((int64_t(buy_.betCount) + 9) / 10));
  edtLockCount_->setText(QString::number((int64_t(buy_.betCount) + 4) / 5));
  edtLockCount_->setEnabled(false);
  // Called directly as well, because textChanged does not fire when a new text equals the old one.
  OnShareFieldsChanged();
}

// Reads the launch fields as they stand, unchecked. A standard purchase passes 1 issue even when
// it covers several, so its share price spans the whole amount. With 100 yuan, 2 issues and 10
// shares, a share is 5 yuan per issue in the quick dialog and 10 yuan in the standard one.
TLaunchInput TBuyConfirmBase::LaunchInput() const {
  TLaunchInput in;
  in.amount = buy_.totalMoney;
  in.issues = quick_ ? std::max<int64_t>(buy_.issueCount, 1) : 1;
  in.shares = CountOf(edtShareCount_);
  in.own = CountOf(edtOwnerChipCount_);
  in.lock = CountOf(edtLockCount_);
  in.baoDi = chkBaoDi_->isChecked();
  in.quick = quick_;
  return in;
}

// Runs on each edit, so it must cope with half-typed input: an empty share count reads as 0, which
// LaunchMoney takes as 1. The guarantee's amount follows its field even while the guarantee is
// off.
void TBuyConfirmBase::OnShareFieldsChanged() {
  const TLaunchMoney m = LaunchMoney(LaunchInput());
  edtPerMoney_->setText(MoneyText(m.perShare));
  edtOwnerChipMoney_->setText(MoneyText(m.own));
  edtLockMoney_->setText(MoneyText(m.lock));
}

void TBuyConfirmBase::btnOKClick() {
  // One order at a time, and none after an unknown outcome. The flags are tested besides the
  // button's state so that enabling the button elsewhere cannot send a second order.
  if (sending_ || outcomeUnknown_ || !btnOK_->isEnabled()) return;
  // The deadline is tested at each press, since the dialog may have been open for a while.
  if (!CheckDeadline()) {
    btnCancel_->setFocus();
    return;
  }
  if (!chkAccept_->isChecked()) {
    platform::ShowWarning(U("对不起，会员投注必须接受彩票代购合买协议！"), this);
    chkAccept_->setFocus();
    return;
  }
  if (page_ == 0)
    PurchasePage();
  else
    LaunchPage();
}

// Both tests a stake must pass, given in 1/10000 yuan like the balance. False means that the
// caller must stop, whether the customer declined or the balance is short. Exactly 1000 yuan
// raises no question, and a balance equal to the stake is enough.
bool TBuyConfirmBase::AskMoney(int64_t stakeFixed) {
  if (stakeFixed > 1000 * 10000 &&
      !platform::AskYesNo(U("彩市有风险，投资需谨慎！\r\n您本次投入金额超过了1000元，继续吗？"),
                          this))
    return false;
  if (source_->Balance() < stakeFixed) {
    // Recorded before the question and replaced by the top-up code only on yes, which also closes
    // the dialog. On no the dialog stays open.
    resultCode_ = kBuyNoMoney;
    if (platform::AskYesNo(
            U("对不起，您的帐户余额不足，无法完成本次投注！\r\n需要立即对您的帐户进行充值吗？"),
            this)) {
      resultCode_ = kBuyTopUp;
      done(QDialog::Accepted);
    }
    return false;
  }
  return true;
}

// True means that Send was reached, not that the order went out or was bought; that is known only
// in OnOutcome.
bool TBuyConfirmBase::PurchasePage() {
  const int64_t payable = Fixed(buy_.totalMoney);
  if (!AskMoney(payable)) return false;
  if (!platform::AskYesNo(U("您本次选择的是：彩票代购\r\n您本次的投注金额为：") +
                              MoneyText(payable) + U(" 元\r\n\r\n选择[是]继续，选择[否]取消。"),
                          this))
    return false;
  Send();
  return true;
}

void TBuyConfirmBase::Send() {
  QString body;
  try {
    // The body is composed before SetSending, so a field value that cannot be sent leaves the
    // buttons as they were. Other exceptions pass on to Guarded.
    body = QString::fromStdString(PurchaseBody());
  } catch (const protocol::FieldValueError& e) {
    // Nothing left the client: the customer may mend the text and try again.
    platform::ShowWarning(QString::fromUtf8(e.what()), this);
    return;
  }
  // Must come before the send: OnOutcome switches the state off again, and an answer must not find
  // it still to be switched on.
  SetSending(true);
  TLotBuy::SendPurchase(PurchaseCode(), body, this,
                        [this](const protocol::TPurchaseOutcome& o) { OnOutcome(o); });
}

void TBuyConfirmBase::OnOutcome(const protocol::TPurchaseOutcome& outcome) {
  // Ends the busy cursor before any message box and frees the cancel button. OK stays disabled,
  // and each outcome below decides whether it may be pressed again.
  SetSending(false);
  switch (outcome.kind) {
    case protocol::TPurchaseOutcome::Bought:
      resultCode_ = kBuyDone;
      // Shows totalMoney, the whole amount in yuan, and not the payable amount the customer
      // confirmed.
      platform::ShowInfo(U("交易完成，本次交易金额合计：%1 元。").arg(buy_.totalMoney), this);
      AfterSuccess();
      done(QDialog::Accepted);
      return;
    case protocol::TPurchaseOutcome::Refused:
      platform::ShowWarning(QString::fromStdString(outcome.message), this);
      // After a refusal RetryAfterRefusal decides whether OK comes back; otherwise the customer
      // can only leave or top up.
      btnOK_->setEnabled(RetryAfterRefusal());
      return;
    case protocol::TPurchaseOutcome::Unknown:
      // The order may stand: a second press could buy it twice, so the
      // customer looks at the records first.
      outcomeUnknown_ = true;
      btnOK_->setEnabled(false);
      lblOutcome_->setText(QString::fromUtf8(protocol::kUnknownOutcome));
      lblOutcome_->show();
      platform::ShowWarning(QString::fromUtf8(protocol::kUnknownOutcome), this);
      return;
  }
}

// Switching on disables OK, switching off does not enable it: that choice belongs to OnOutcome,
// and enabling it here would open the way to a second order after an unknown outcome.
void TBuyConfirmBase::SetSending(bool on) {
  sending_ = on;
  if (on) {
    btnOK_->setEnabled(false);
    busy_ = std::make_unique<platform::TBusyCursor>();
  } else {
    busy_.reset();
  }
  btnCancel_->setEnabled(!on);
  btnPay_->setEnabled(!on);
  chkAccept_->setEnabled(!on);
}

// CheckLaunch names the guaranteed count only while the guarantee is ticked, so the field is
// enabled when it gets the focus here.
void TBuyConfirmBase::FocusLaunchField(TLaunchField field) {
  switch (field) {
    case TLaunchField::ShareCount:
      edtShareCount_->setFocus();
      break;
    case TLaunchField::OwnerChipCount:
      edtOwnerChipCount_->setFocus();
      break;
    case TLaunchField::LockCount:
      edtLockCount_->setFocus();
      break;
    case TLaunchField::None:
      break;
  }
}

// Checks the launch, the money and the customer's consent in that order, all on the one set of
// values read at the top. False leaves the dialog open, except where AskMoney has closed it for a
// top-up.
bool TBuyConfirmBase::LaunchPage() {
  const TLaunchInput in = LaunchInput();
  const TLaunchCheck check = CheckLaunch(in);
  if (!check.Ok()) {
    // A yes only puts the suggested count into the field; the launch stops here all the same, and
    // the next press checks everything anew. For 100 yuan and 3 shares the offer is 4, the
    // smallest divisor of 10000 fen that is at least 3.
    if (check.offer > 0) {
      if (platform::AskYesNo(check.message, this))
        edtShareCount_->setText(QString::number(check.offer));
    } else {
      platform::ShowWarning(check.message, this);
    }
    FocusLaunchField(check.focus);
    return false;
  }
  const TLaunchMoney m = LaunchMoney(in);
  const int64_t lock = LockCountOf(in);
  // The balance must cover the guarantee as well as the launcher's own shares, over all issues, as
  // perShare is the price for one issue. With 100 yuan, one issue and 50 shares, 5 own and 10
  // guaranteed make 15 × 2 = 30 yuan.
  const int64_t stake = (in.own + lock) * m.perShare * in.issues;
  if (!AskMoney(stake)) return false;
  const int64_t amount = int64_t(buy_.totalMoney) * 10000;
  QString question;
  if (quick_) {
    // The money named as the customer's part is that of the own shares; the guarantee, though
    // counted in the stake, does not appear in either question.
    question = U("您本次选择的是：发起合买\r\n本次投注总金额：%1×%2 = %3 元 \r\n"
                 "您认购的金额为：%4×%5×%6 = %7 元 \r\n\r\n选择[是]继续，选择[否]取消。")
                   .arg(MoneyText(amount / in.issues))
                   .arg(in.issues)
                   .arg(MoneyText(amount))
                   .arg(in.own)
                   .arg(MoneyText(m.perShare))
                   .arg(in.issues)
                   .arg(MoneyText(m.own * in.issues));
  } else {
    question = U("您本次选择的是：发起合买\r\n本次投注总金额为：%1 元\r\n"
                 "您认购的金额为：%2×%3 = %4 元\r\n\r\n选择[是]继续，选择[否]取消。")
                   .arg(MoneyText(amount))
                   .arg(in.own)
                   .arg(MoneyText(m.perShare))
                   .arg(MoneyText(m.own));
  }
  if (!platform::AskYesNo(question, this)) return false;

  protocol::TLaunchValues values;
  values.shares = int32_t(in.shares);
  values.own = int32_t(in.own);
  // The count from LockCountOf, not from the field: it is 0 while the guarantee is off, whatever
  // number still stands there.
  values.guaranteed = int32_t(lock);
  values.secret = chkSecrecy_->isChecked();
  values.quick = quick_;
  values.cancelWhenClosed = CancelWhenClosed();
  // toPlainText separates lines with a bare line feed, which the form's memo carries as carriage
  // return and line feed.
  values.memo = memoChip_->toPlainText().replace('\n', "\r\n").toStdString();
  // The service has no channel for the launch form yet: it is composed, and
  // the answer read is that of no reply, which is the busy refusal. The
  // money stays where it is.
  const std::string form = protocol::LaunchForm(buy_, values);
  (void)form;
  const protocol::TBuyResultInfo reply = protocol::ParseLaunchReply("");
  resultCode_ = reply.ResultType;
  if (reply.ResultType != kBuyDone) {
    platform::ShowWarning(QString::fromStdString(reply.ResultMsg), this);
    return false;
  }
  const QString text =
      quick_ ? U("发起合买成功，本次投注金额合计：%1 元。\r\n您认购了 %2 份 × %3 × %4 期 = %5 元。")
                   .arg(MoneyText(reply.RealMoney))
                   .arg(in.own)
                   .arg(MoneyText(m.perShare))
                   .arg(in.issues)
                   .arg(MoneyText(m.own * in.issues))
             : U("发起合买成功，本次投注金额合计：%1 元。\r\n您认购了 %2 份 × %3 = %4 元。")
                   .arg(MoneyText(reply.RealMoney))
                   .arg(in.own)
                   .arg(MoneyText(m.perShare))
                   .arg(MoneyText(m.own));
  platform::ShowInfo(text, this);
  AfterSuccess();
  if (quick_) done(QDialog::Accepted);
  return true;
}

void TBuyConfirmBase::btnPayClick() {
  // The button is disabled while sending; the test keeps the rule even if the slot is reached
  // another way.
  if (sending_) return;
  resultCode_ = kBuyTopUp;
  done(QDialog::Accepted);
}

void TBuyConfirmBase::btnCancelClick() {
  // done() does not pass through reject(), so the guard there would not stop this path.
  if (sending_) return;
  resultCode_ = kBuyCancelled;
  done(QDialog::Rejected);
}

void TBuyConfirmBase::btnViewProtocolClick() {
  // The settings are opened anew at each press. page_ picks the agreement, so each page shows its
  // own.
  app::TAppSettings settings;
  app::OpenClientPage(page_ == 1 ? "hmxieyi" : "dgxieyi", 1, buy_.lottery, buy_.lottery,
                      settings.WebRoot());
}

// Leaves resultCode_ as it stands, unlike btnCancelClick, which sets the cancelled code.
void TBuyConfirmBase::reject() {
  // Escape and the close box while a purchase is on its way would drop its
  // answer: the customer would not learn whether he bought.
  if (sending_) return;
  QDialog::reject();
}

void TBuyConfirmBase::closeEvent(QCloseEvent* e) {
  if (sending_) {
    // A close event counts as accepted unless it is ignored, so returning without this would let
    // the window close.
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

}  // namespace purchase
