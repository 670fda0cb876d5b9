// The purchase confirmation dialogs on a scripted channel: the money
// questions, the deadlines, the launch page's rules, and what each kind of
// reply to a purchase leaves the customer with.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "FakeBuySource.h"
#include "FakeChannel.h"
#include "app/AppSettings.h"
#include "app/Background.h"
#include "app/TDmLot.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "protocol/TdgPool.h"
#include "purchase/TfrmBuyConfirm.h"
#include "purchase/TfrmBuyConfirm2.h"

using platform::TMsgAnswer;
using purchase::TBuyConfirmBase;

namespace {

// The .cpp literals are UTF-8, so each Chinese text goes through here before it is compared with
// what a box or label shows.
QString U(const char* s) { return QString::fromUtf8(s); }

// Only the opening of the confirmation is held here and compared with startsWith, so the text
// after it is left open. The constants below are compared whole, their \r\n included.
const QString kConfirmStart = U("您本次选择的是：彩票代购");
const QString kRisk = U("彩市有风险，投资需谨慎！\r\n您本次投入金额超过了1000元，继续吗？");
const QString kTopUp =
    U("对不起，您的帐户余额不足，无法完成本次投注！\r\n需要立即对您的帐户进行充值吗？");
const QString kClosed = U("对不起，您要投注的彩票期号已经截止！");

// The money is stored as given and not worked out from bets, issues and multiple, so a row can set
// any amount. It is the total over all issues: Buy(300, 1, 3) means 100 yuan an issue. Only the
// issue count changes with the last argument; the issue text stays a single number.
protocol::TLotBuyInfo Buy(int32_t money, int32_t bets = 1, int32_t issues = 1) {
  protocol::TLotBuyInfo b;
  b.lottery = 51;
  b.betText = "01 02 03 04 05 06+07";
  b.betCount = bets;
  b.issue = "2026150";
  b.issueCount = issues;
  b.multiple = 1;
  b.totalMoney = money;
  return b;
}

// The success flag is derived from the reply text: errcode 0000 sets it and any other code clears
// it, whatever FakeChannel::Ok put there. A refusal such as errcode 2012 therefore reaches the
// dialog as an answered but unsuccessful command.
app::TServerReply Answer(const QString& xml) {
  app::TServerReply r = FakeChannel::Ok(xml);
  r.success = xml.contains("errcode=\"0000\"");
  return r;
}

// The lookup needs both the object name and the widget type to match. A miss ends the whole run
// through qFatal, so callers can use the pointer without a null check.
template <typename T>
T* Find(QWidget* w, const char* name) {
  T* found = w->findChild<T*>(name);
  if (!found) qFatal("no widget %s", name);
  return found;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot with a twin ending in
// _data runs once for each row of that twin, and init and cleanup surround every single row, so no
// dialog state, channel or source is carried from one row to the next. Only the data folder lasts
// for the whole run.
class BuyConfirmTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The quick dialog writes the client's options file after an order.
    QVERIFY(data_.isValid());
    // This must happen before the first dialog is built, so that settings are read from and
    // written to the temporary folder.
    platform::SetDataFolder(data_.path());
  }

  // The balance counts ten-thousandths of a yuan, so this is 100000 yuan, enough for every amount
  // used below unless a test lowers it. The clock is a process-wide singleton: the fixed noon and
  // the zero offset are set again each time because a test may have moved them.
  void init() {
    channel_ = std::make_unique<FakeChannel>();
    app::SetChannel(channel_.get());
    src_ = std::make_unique<FakeBuySource>();
    src_->info.id = 51;
    src_->balance = 100000LL * 10000;
    platform::TClock::Instance().SetNow(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
    platform::TClock::Instance().SetClockOffsetMs(0);
  }
  void cleanup() {
    // A time question the data module sent in the background ends before its channel.
    QVERIFY(app::WaitForBackgroundWork(10000));
    // The application holds a plain pointer to the channel, which the next init destroys when it
    // assigns a new one, so the pointer is cleared first.
    app::SetChannel(nullptr);
    platform::TClock::Instance().UseSystemTime();
  }

  // The risk question comes above 1000 yuan, not at 1000.
  void riskQuestionAboveOneThousand_data() {
    QTest::addColumn<int>("money");
    QTest::addColumn<QString>("firstQuestion");
    QTest::newRow("1000 yuan: straight to the confirmation") << 1000 << kConfirmStart;
    QTest::newRow("1001 yuan: the risk question first") << 1001 << kRisk;
  }
  // Every question is answered No, so the first one also ends the attempt. Exactly one box is
  // expected, and its text tells which question came first: 1000 yuan goes straight to the
  // confirmation, 1001 does not. The empty braces pass deadlines that are not set.
  void riskQuestionAboveOneThousand() {
    QFETCH(int, money);
    QFETCH(QString, firstQuestion);
    platform::TMessageBoxHook boxes;  // every question answered No
    purchase::TfrmBuyConfirm dlg(src_.get(), Buy(money), {}, false, 0);
    dlg.btnOKClick();
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    QVERIFY2(boxes.LastText().startsWith(firstQuestion), qPrintable(boxes.LastText()));
    QVERIFY(channel_->SentOf("8101").isEmpty());
  }

  // A balance below the amount sends nothing; Yes asks for the top-up (2)
  // and closes, No stays with result 1.
  void lowBalanceSendsNothing_data() {
    // Result 2 is the code on which TBuyCommands asks the main window for a top-up; result 1 makes
    // it do nothing.
    QTest::addColumn<bool>("quick");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<int>("result");
    QTest::newRow("standard, top-up wanted") << false << true << 2;
    QTest::newRow("standard, no top-up") << false << false << 1;
    QTest::newRow("quick, top-up wanted") << true << true << 2;
  }
  void lowBalanceSendsNothing() {
    QFETCH(bool, quick);
    QFETCH(bool, yes);
    QFETCH(int, result);
    // In ten-thousandths of a yuan this is 199999 against the 200000 that 20 yuan need, the
    // smallest shortfall the balance can express.
    src_->balance = 19 * 10000 + 9999;  // one fen short of 20 yuan
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(yes ? TMsgAnswer::Yes : TMsgAnswer::No);
    std::unique_ptr<TBuyConfirmBase> dlg;
    if (quick)
      dlg = std::make_unique<purchase::TfrmBuyConfirm2>(src_.get(), Buy(20), 0, false);
    else
      dlg = std::make_unique<purchase::TfrmBuyConfirm>(src_.get(), Buy(20),
                                                       protocol::SaleDeadlines{}, false, 0);
    // The dialog has to be on screen first: a dialog never shown is invisible too, and the check
    // below could not tell closing from staying open.
    dlg->show();
    dlg->btnOKClick();
    // The whole list is compared, so the top-up question must be the only box: no confirmation may
    // come before or after it.
    QCOMPARE(boxes.Texts(), QStringList{kTopUp});
    QCOMPARE(dlg->ResultCode(), result);
    QCOMPARE(dlg->isVisible(), !yes);
    QVERIFY(channel_->SentOf("8101").isEmpty());
  }

  // The purchase page checks DsDg, or DsWanDg for 30000 yuan and more with a
  // bet text longer than 500 characters.
  void deadlineByAmountAndTextLength_data() {
    // The rows sit on both sides of each limit. A purchase moves to DsWanDg only if both
    // conditions hold, so 30000 yuan with 500 characters and 29999 yuan with 501 both stay with
    // DsDg. For a launch (page 1) the rows vary the amount alone.
    QTest::addColumn<int>("money");
    QTest::addColumn<int>("textLength");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("refused");
    QTest::newRow("30000 yuan, 500 characters: DsDg, still open") << 30000 << 500 << 0 << false;
    QTest::newRow("30000 yuan, 501 characters: DsWanDg, passed") << 30000 << 501 << 0 << true;
    QTest::newRow("29999 yuan, 501 characters: DsDg, still open") << 29999 << 501 << 0 << false;
    QTest::newRow("launch of 30000 yuan: WanFq, passed") << 30000 << 10 << 1 << true;
    QTest::newRow("launch of 29999 yuan: DsHmFq, still open") << 29999 << 10 << 1 << false;
  }
  // With this machine at 12:00 the service time is 14:00, which puts DsDg and DsHmFq at 15:00,
  // DsWanDg at 14:00 and WanFq at 13:59:59. Against the local 12:00 all four would still be open,
  // so a refusal proves that the service time was used. DsWanDg also shows that a deadline equal
  // to the current time counts as passed.
  void deadlineByAmountAndTextLength() {
    QFETCH(int, money);
    QFETCH(int, textLength);
    QFETCH(int, page);
    QFETCH(bool, refused);
    // The service's clock runs two hours ahead of this machine's: the
    // deadlines are the service's, so only its time may decide.
    platform::TClock::Instance().SetClockOffsetMs(2 * 3600 * 1000);
    // The source keeps a pointer to this local object. The dialog is declared after it and so is
    // destroyed before it, and init makes a new source for the next row.
    app::TDmLot dm(channel_.get());
    src_->dm = &dm;
    const QDateTime now = platform::TClock::Instance().ServiceNow();
    protocol::SaleDeadlines d;
    d.DsDg = app::ToTimePoint(now.addSecs(3600));
    d.DsHmFq = app::ToTimePoint(now.addSecs(3600));
    d.DsWanDg = app::ToTimePoint(now);  // the service time has reached it
    d.WanFq = app::ToTimePoint(now.addSecs(-1));
    // 15000 bets at 2 yuan make the 30000 yuan of the limit; the 29999 rows keep the same bet
    // count, since the amount is taken as given.
    protocol::TLotBuyInfo buy = Buy(money, 15000);
    buy.betText = std::string(size_t(textLength), '1');
    platform::TMessageBoxHook boxes;
    purchase::TfrmBuyConfirm dlg(src_.get(), buy, d, false, page);
    dlg.btnOKClick();
    QVERIFY(!boxes.Boxes().empty());
    // Only the first box is compared. With the deadline still open the dialog goes on to some
    // other text, and the default No to any question keeps the purchase from being sent.
    QCOMPARE(boxes.Boxes().front().text == kClosed, refused);
    QVERIFY(channel_->SentOf("8101").isEmpty());
  }

  // The closing times shown are DsDg and DsWanDg to the minute.
  void showsBothClosingTimes() {
    protocol::SaleDeadlines d;
    // The 59 seconds show that the label cuts the time to the minute and does not round it up to
    // 19:31.
    d.DsDg = app::ToTimePoint(QDateTime(QDate(2026, 12, 15), QTime(19, 30, 59)));
    d.DsWanDg = app::ToTimePoint(QDateTime(QDate(2026, 12, 15), QTime(18, 0)));
    purchase::TfrmBuyConfirm dlg(src_.get(), Buy(20), d, false, 0);
    QCOMPARE(Find<QLabel>(&dlg, "lblDsEndTime")->text(), QString("2026-12-15 19:30"));
    QCOMPARE(Find<QLabel>(&dlg, "lblWanEndTime")->text(), QString("2026-12-15 18:00"));
    // This label shows what is left after the purchase: 100000 - 20 = 99980.00 yuan.
    QCOMPARE(Find<QLabel>(&dlg, "lblAccount2")->text(), QString("99980.00"));
  }

  // The launch page's rules, each with the text it shows.
  void launchRules_data() {
    QTest::addColumn<bool>("quick");
    QTest::addColumn<int>("money");
    QTest::addColumn<int>("issues");
    QTest::addColumn<QString>("shares");
    QTest::addColumn<QString>("own");
    QTest::addColumn<bool>("baoDi");
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QString>("text");
    // A value here means that the box is a question to be answered Yes, and gives the share count
    // the field must hold afterwards. Empty means no Yes is queued and the field is not checked.
    QTest::addColumn<QString>("sharesAfterYes");
    QTest::newRow("no shares") << false << 100 << 1 << ""
                               << "1" << false << "0"
                               << U("对不起，您的合买方案分成份数必须大于等于1！") << "";
    // 100 yuan are 10000 fen, which 30 does not divide. The next count above 30 that does is 40,
    // at 250 fen a share.
    QTest::newRow("30 shares of 100 yuan: 40 offered, taken")
        << false << 100 << 1 << "30"
        << "1" << false << "0"
        << U("您输入的份数除不尽方案总金额，可能会造成误差！\r\n系统建议您分成40份，要分成40份吗？")
        << "40";
    // 50 yuan split evenly into 100 shares, so the division rule has nothing to ask and the
    // minimum of 1 yuan a share is what stops the launch.
    QTest::newRow("50 yuan in 100 shares: 0.50 a share")
        << false << 50 << 1 << "100"
        << "10" << false << "0" << U("对不起，每份金额不能小于1元！") << "";
    QTest::newRow("guarantee of 19 of 100: 20 asked")
        << false << 100 << 1 << "100"
        << "10" << true << "19" << U("对不起，您保底的份数至少为该方案的20%，即：20份！") << "";
    QTest::newRow("guarantee above the shares")
        << false << 100 << 1 << "100"
        << "10" << true << "101" << U("对不起，您保底的份数应该小于等于总份数！") << "";
    // Each number is within its own limit; only the sum, 101 of 100 shares, breaks the rule.
    QTest::newRow("20 own + 81 guaranteed of 100")
        << false << 100 << 1 << "100"
        << "20" << true << "81" << U("对不起，您认购的份数加保底的份数应该小于等于总份数！") << "";
    // The share numbers are those of the row above with the box unticked. The 81 is then ignored
    // and the launch gets as far as its confirmation.
    QTest::newRow("guarantee off: its shares do not count")
        << false << 100 << 1 << "100"
        << "20" << false << "81"
        << U("您本次选择的是：发起合买\r\n本次投注总金额为：100.00 元\r\n您认购的金额为：20×1.00 = "
             "20.00 元\r\n\r\n选择[是]继续，选择[否]取消。")
        << "";
    QTest::newRow("standard: no own share")
        << false << 100 << 1 << "100"
        << "0" << false << "0" << U("对不起，合买发起人至少要购买1份！") << "";
    // The quick dialog asks for a tenth of the shares, 2 of 20, where the standard one is content
    // with 1.
    QTest::newRow("quick: 1 own of 20 shares, 2 asked")
        << true << 20 << 1 << "20"
        << "1" << false << "0" << U("对不起，合买发起人至少要购买合买方案总额的10%，即：2份！")
        << "";
    // The total of 300 yuan would divide by 30, but the price of one issue, 100 yuan, does not.
    // The rule works on one issue, hence the same offer of 40 shares.
    QTest::newRow("quick, 3 issues of 100 yuan in 30 shares: one issue does not divide")
        << true << 300 << 3 << "30"
        << "3" << false << "0"
        << U("您输入的份数除不尽方案总金额，可能会造成误差！\r\n系统建议您分成40份，要分成40份吗？")
        << "40";
    // One issue costs 100 yuan, so 20 shares are 5.00 each, and 2 own shares over 3 issues come to
    // 2 x 5.00 x 3 = 30 yuan.
    QTest::newRow("quick confirmation: per issue, times issues")
        << true << 300 << 3 << "20"
        << "2" << false << "0"
        << U("您本次选择的是：发起合买\r\n本次投注总金额：100.00×3 = 300.00 元 \r\n您认购的金额为："
             "2×5.00×3 = 30.00 元 \r\n\r\n选择[是]继续，选择[否]取消。")
        << "";
  }
  void launchRules() {
    QFETCH(bool, quick);
    QFETCH(int, money);
    QFETCH(int, issues);
    QFETCH(QString, shares);
    QFETCH(QString, own);
    QFETCH(bool, baoDi);
    QFETCH(QString, lock);
    QFETCH(QString, text);
    QFETCH(QString, sharesAfterYes);
    std::unique_ptr<TBuyConfirmBase> dlg;
    if (quick)
      dlg =
          std::make_unique<purchase::TfrmBuyConfirm2>(src_.get(), Buy(money, 1, issues), 1, false);
    else
      dlg = std::make_unique<purchase::TfrmBuyConfirm>(src_.get(), Buy(money),
                                                       protocol::SaleDeadlines{}, false, 1);
    Find<QLineEdit>(dlg.get(), "edtShareCount")->setText(shares);
    Find<QLineEdit>(dlg.get(), "edtOwnerChipCount")->setText(own);
    Find<QCheckBox>(dlg.get(), "chkBaoDi")->setChecked(baoDi);
    Find<QLineEdit>(dlg.get(), "edtLockCount")->setText(lock);
    platform::TMessageBoxHook boxes;
    // A single Yes is queued, for the offer of a new share count. Any question after that gets the
    // default No, so the launch goes no further and the result stays 0.
    if (!sharesAfterYes.isEmpty()) boxes.QueueAnswer(TMsgAnswer::Yes);
    dlg->btnOKClick();
    QVERIFY(!boxes.Boxes().empty());
    // The first box is the one compared, because accepting a new share count lets the dialog go on
    // and show more.
    QCOMPARE(boxes.Boxes().front().text, text);
    if (!sharesAfterYes.isEmpty())
      QCOMPARE(Find<QLineEdit>(dlg.get(), "edtShareCount")->text(), sharesAfterYes);
    QCOMPARE(dlg->ResultCode(), 0);
  }

  // A launch the customer confirms ends with the refusal of no reply: no
  // channel carries the launch form, and no money moves.
  void confirmedLaunchEndsWithTheBusyRefusal() {
    purchase::TfrmBuyConfirm dlg(src_.get(), Buy(100), {}, false, 1);
    // Ten shares of 10 yuan with one of the customer's own break no rule, so the one queued Yes
    // goes to the confirmation and not to an earlier question.
    Find<QLineEdit>(&dlg, "edtShareCount")->setText("10");
    Find<QLineEdit>(&dlg, "edtOwnerChipCount")->setText("1");
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(TMsgAnswer::Yes);
    dlg.btnOKClick();
    QCOMPARE(boxes.LastText(), U("对不起，本次代购失败（服务器忙，请稍后重试）！"));
    QCOMPARE(dlg.ResultCode(), 0);
    QVERIFY(channel_->SentOf("8101").isEmpty());
  }

  // The launch amounts follow the share fields; 0 shares count as 1.
  void launchAmountsFollowTheFields() {
    purchase::TfrmBuyConfirm2 dlg(src_.get(), Buy(300, 15, 3), 1, false);
    // The starting values for 15 bets: 15 shares, 2 of them the customer's own (a tenth is 1.5,
    // rounded up) and 3 guaranteed (a fifth).
    QCOMPARE(Find<QLineEdit>(&dlg, "edtShareCount")->text(), QString("15"));
    QCOMPARE(Find<QLineEdit>(&dlg, "edtOwnerChipCount")->text(), QString("2"));
    QCOMPARE(Find<QLineEdit>(&dlg, "edtLockCount")->text(), QString("3"));
    Find<QLineEdit>(&dlg, "edtShareCount")->setText("0");
    // The price shown is for one issue, 300 / 3 = 100 yuan, here over a single share because 0 is
    // taken as 1.
    QCOMPARE(Find<QLineEdit>(&dlg, "edtPerMoney")->text(), QString("100.00"));
    Find<QLineEdit>(&dlg, "edtShareCount")->setText("30");
    Find<QLineEdit>(&dlg, "edtOwnerChipCount")->setText("7");
    QCOMPARE(Find<QLineEdit>(&dlg, "edtPerMoney")->text(), QString("3.33"));
    // The customer's amount comes from the unrounded price: 100 x 7 / 30 = 23.33, whereas 7 times
    // the displayed 3.33 would give 23.31.
    QCOMPARE(Find<QLineEdit>(&dlg, "edtOwnerChipMoney")->text(), QString("23.33"));
  }

  // What each reply to a sent purchase leaves: the order placed closes the
  // dialog with 99; a refusal shows the service's text (the standard dialog's
  // single attempt is spent, the quick one may try again); a reply that says
  // nothing sure keeps the submit disabled with the unknown-outcome text.
  void replies_data() {
    QTest::addColumn<bool>("quick");
    QTest::addColumn<int>("reply");  // 0 bought, 1 refused, 2 no reply, 3 busy, 4 no scheme
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    // okAfter tells whether the submit can be pressed again, unknown whether the outcome label is
    // shown. No row has both, since a second press after an unclear reply could buy the same bets
    // twice.
    QTest::addColumn<bool>("okAfter");
    QTest::addColumn<bool>("unknown");
    const QString done = U("交易完成，本次交易金额合计：20 元。");
    const QString refusal = U("对不起，您的帐户余额不足！");
    const QString unknown = QString::fromUtf8(protocol::kUnknownOutcome);
    const QString busy = QString::fromUtf8(protocol::kPoolBusyText);
    QTest::newRow("standard, bought") << false << 0 << 99 << done << false << false;
    QTest::newRow("quick, bought") << true << 0 << 99 << done << false << false;
    QTest::newRow("standard, refused: single attempt")
        << false << 1 << 0 << refusal << false << false;
    QTest::newRow("quick, refused: may try again") << true << 1 << 0 << refusal << true << false;
    QTest::newRow("standard, no reply") << false << 2 << 0 << unknown << false << true;
    QTest::newRow("quick, no reply") << true << 2 << 0 << unknown << false << true;
    // A busy channel counts as an attempt for the standard dialog although nothing went out, so
    // its submit stays off while the quick one's comes back.
    QTest::newRow("standard, busy: nothing sent") << false << 3 << 0 << busy << false << false;
    QTest::newRow("quick, busy: nothing sent, may try again")
        << true << 3 << 0 << busy << true << false;
    // Success alone is not enough: without a project element in the reply the order cannot be
    // named, so it is treated like a missing reply and not like a purchase.
    QTest::newRow("quick, accepted but no scheme named")
        << true << 4 << 0 << unknown << false << true;
  }
  void replies() {
    QFETCH(bool, quick);
    QFETCH(int, reply);
    QFETCH(int, result);
    QFETCH(QString, text);
    QFETCH(bool, okAfter);
    QFETCH(bool, unknown);
    // Reply 2 has no branch here: nothing is queued, and the send is left without an answer.
    if (reply == 0)
      channel_->QueueAsync(
          "8101", Answer("<Resp errcode=\"0000\" errdesc=\"\"><project id=\"123\"/></Resp>"));
    if (reply == 1)
      channel_->QueueAsync(
          "8101", Answer(U("<Resp errcode=\"2012\" errdesc=\"对不起，您的帐户余额不足！\"/>")));
    if (reply == 3) channel_->SetBusy(true);
    if (reply == 4) channel_->QueueAsync("8101", Answer("<Resp errcode=\"0000\" errdesc=\"\"/>"));
    std::unique_ptr<TBuyConfirmBase> dlg;
    if (quick)
      dlg = std::make_unique<purchase::TfrmBuyConfirm2>(src_.get(), Buy(20), 0, false);
    else
      dlg = std::make_unique<purchase::TfrmBuyConfirm>(src_.get(), Buy(20),
                                                       protocol::SaleDeadlines{}, false, 0);
    dlg->show();
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(TMsgAnswer::Yes);  // the confirmation
    dlg->btnOKClick();
    // On its way: nothing closes the dialog, the submit is off, the cursor busy.
    QVERIFY(dlg->Sending());
    QVERIFY(!Find<QPushButton>(dlg.get(), "btnOK")->isEnabled());
    QVERIFY(!Find<QPushButton>(dlg.get(), "btnCancel")->isEnabled());
    QCOMPARE(platform::TBusyCursor::Depth(), 1);
    // Closing is refused while the order is under way; otherwise the dialog would be gone when the
    // reply arrives and the customer would not learn the outcome.
    dlg->reject();
    QVERIFY(dlg->isVisible());
    // Waiting here runs the event loop, which lets the queued reply reach the dialog. The busy
    // cursor must then be back at depth 0 whatever the reply was.
    QTRY_VERIFY(!dlg->Sending());
    QCOMPARE(platform::TBusyCursor::Depth(), 0);
    QCOMPARE(boxes.LastText(), text);
    QCOMPARE(dlg->ResultCode(), result);
    QCOMPARE(dlg->isVisible(), result != 99);
    // After a placed order the dialog is closed, so its buttons and outcome label no longer
    // matter.
    if (result == 99) return;
    QCOMPARE(Find<QPushButton>(dlg.get(), "btnOK")->isEnabled(), okAfter);
    QVERIFY(Find<QPushButton>(dlg.get(), "btnCancel")->isEnabled());
    // isVisibleTo asks whether the label itself is hidden inside the dialog, independent of
    // whether the dialog is on screen.
    QCOMPARE(Find<QLabel>(dlg.get(), "lblOutcome")->isVisibleTo(dlg.get()), unknown);
    if (unknown) QCOMPARE(Find<QLabel>(dlg.get(), "lblOutcome")->text(), text);
    // Nothing is sent again by itself; a press on a disabled submit asks nothing.
    boxes.Clear();
    // Where the submit is enabled again this press brings up a question, which gets the default
    // No. The count of sent commands therefore stays at 1, or at 0 for the busy channel that sent
    // nothing.
    dlg->btnOKClick();
    QCOMPARE(boxes.Boxes().empty(), !okAfter);
    QCOMPARE(channel_->SentOf("8101").size(), reply == 3 ? 0 : 1);
  }

  // The single-match lottery buys under its own command; the others under 8101.
  void commandOfThePurchase_data() {
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QString>("code");
    QTest::newRow("北京单场") << 41 << "8108";
    QTest::newRow("双色球") << 51 << "8101";
  }
  void commandOfThePurchase() {
    QFETCH(int, lottery);
    QFETCH(QString, code);
    protocol::TLotBuyInfo buy = Buy(20);
    buy.lottery = lottery;
    // Lottery 41 gets a bet text in its own form; the other row keeps the text from Buy.
    buy.betText = lottery == 41 ? "SPF|1=3|1*1" : buy.betText;
    purchase::TfrmBuyConfirm dlg(src_.get(), buy, {}, false, 0);
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(TMsgAnswer::Yes);
    dlg.btnOKClick();
    // No reply is queued, as only the command code matters here, but the send must have ended
    // before the dialog is destroyed.
    QTRY_VERIFY(!dlg.Sending());
    QCOMPARE(channel_->SentOf(code).size(), 1);
    // The sum over both codes shows that the purchase did not also go out under the other command.
    QCOMPARE(channel_->SentOf("8101").size() + channel_->SentOf("8108").size(), 1);
  }

  // The quick dialog keeps the closed-issue choice after an order.
  void quickOrderKeepsTheClosedIssueChoice() {
    channel_->QueueAsync("8101",
                         Answer("<Resp errcode=\"0000\" errdesc=\"\"><project id=\"9\"/></Resp>"));
    purchase::TfrmBuyConfirm2 dlg(src_.get(), Buy(20), 0, false);
    // The first button is the starting choice as long as no earlier order in the shared data
    // folder has stored the other one.
    QVERIFY(Find<QRadioButton>(&dlg, "rdbBuy1")->isChecked());
    Find<QRadioButton>(&dlg, "rdbBuy2")->setChecked(true);
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(TMsgAnswer::Yes);
    dlg.btnOKClick();
    QTRY_COMPARE(dlg.ResultCode(), 99);
    app::TAppSettings settings;
    // The default passed is true, so a missing entry would fail the check: only a stored false
    // passes. The folder is shared by the whole run, so this value stays there for whatever runs
    // later.
    QCOMPARE(settings.Client().ReadBool("System", "buyfail", true), false);
  }

 private:
  // The folder is removed with the test object, after the last test has run.
  QTemporaryDir data_;
  std::unique_ptr<FakeChannel> channel_;
  std::unique_ptr<FakeBuySource> src_;
};

// The dialogs are widgets, so the macro has to create a full QApplication before the test object
// runs.
QTEST_MAIN(BuyConfirmTest)
#include "BuyConfirmTest.moc"
