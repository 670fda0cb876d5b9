// The service killed in the middle of a purchase, and the service on a
// database it cannot write. A killed service's purchase has an unknown
// outcome in the dialog; started again on the same database, its records
// (8214) and balance tell whether it was bought. A read-only or full database
// refuses the purchase with its own readable text, loses nothing committed,
// and the service goes on answering queries.
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <variant>

#include "OutcomeChecks.h"
#include "FakeBuySource.h"
#include "ProxiedService.h"
#include "ServiceDb.h"
#include "ServiceQueries.h"
#include "engine/LotteryTable.h"
#include "platform/MessageBox.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"
#include "purchase/TfrmBuyConfirm.h"

namespace {

// Nothing here waits on the deadline: a killed service's connection closes.
constexpr std::chrono::milliseconds kDeadline{20000};
const QStringList kClock{"--clock-start", "2027-03-01 10:00:00"};
// A bet text of about 10 KB that still costs under the dialog's risk question.
constexpr int kLongLines = 480;

}  // namespace

class ServiceDownTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    betsvc_ = qEnvironmentVariable("BETDESK_BETSVC", BETSVC_PATH);
    if (betsvc_.isEmpty() || !QFile::exists(betsvc_)) QSKIP("betsvc is not built");
    const QString failure = s_.Start(betsvc_, kClock);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(s_.Connect(kDeadline));
  }
  void cleanupTestCase() { s_.Stop(); }

  void killedInTheMiddleOfAPurchase_data() {
    QTest::addColumn<int>("hold");
    QTest::addColumn<bool>("bought");
    // The service has committed and is about to answer when it dies.
    QTest::newRow("killed after it took the purchase")
        << int(FaultProxy::Fault::HoldAnswer) << true;
    // The purchase is on its way when the service dies; it never arrives.
    QTest::newRow("killed before the purchase reached it")
        << int(FaultProxy::Fault::HoldRequest) << false;
  }
  void killedInTheMiddleOfAPurchase() {
    QFETCH(int, hold);
    QFETCH(bool, bought);
    Purchase p = NewPurchase();
    const int held = s_.proxy->Held();

    s_.proxy->QueueFault(FaultProxy::Fault(hold));
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);
    p.dlg->btnOKClick();
    QTRY_VERIFY_WITH_TIMEOUT(s_.proxy->Held() > held, 20000);
    QVERIFY(p.dlg->Sending());
    s_.svc.Kill();
    s_.proxy->ReleaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(!p.dlg->Sending(), 30000);

    EXPECT_UNKNOWN_OUTCOME(*p.dlg, boxes);
    p.dlg->btnOKClick();  // disabled: nothing is sent again

    // The service again, on the same database: what it holds is the truth.
    QVERIFY(Restart({}));
    const int n = bought ? 1 : 0;
    QCOMPARE(Plans() - p.plans, int64_t(n));
    QCOMPARE(OrdersOfIssue(p.issue), p.orders + n);
    QCOMPARE(p.balance - Balance(), int64_t(n) * 4 * 10000);
  }

  void databaseCannotBeWritten_data() {
    QTest::addColumn<QStringList>("serveWords");
    QTest::addColumn<QString>("why");
    QTest::newRow("opened read-only") << QStringList{"--read-only"} << QString::fromUtf8("只读");
    // A limit below its size stands at its size: the database cannot grow by
    // one page, and the long bet text needs pages of its own.
    QTest::newRow("full") << QStringList{"--max-pages", "1"} << QString::fromUtf8("已满");
  }
  void databaseCannotBeWritten() {
    QFETCH(QStringList, serveWords);
    QFETCH(QString, why);
    StopService();
    QVERIFY(Restart(serveWords));
    Purchase p = NewPurchase(kLongLines);
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);
    p.dlg->btnOKClick();
    QTRY_VERIFY_WITH_TIMEOUT(!p.dlg->Sending(), 30000);

    // Refused, in words the customer reads: not unknown, not bought.
    QCOMPARE(boxes.Boxes().back().kind, platform::TMsgKind::Warning);
    QVERIFY2(boxes.LastText().contains(QString::fromUtf8("未成交")), qPrintable(boxes.LastText()));
    QVERIFY(boxes.LastText() != QString::fromUtf8(protocol::kUnknownOutcome));
    QVERIFY(p.dlg->isVisible());
    QCOMPARE(p.dlg->ResultCode(), 0);
    // The service said why, lost nothing, and answers queries.
    QVERIFY2(boxes.LastText().contains(why), qPrintable(boxes.LastText()));
    QCOMPARE(Plans(), p.plans);
    QCOMPARE(OrdersOfIssue(p.issue), p.orders);
    QCOMPARE(Balance(), p.balance);
    p.dlg->findChild<QPushButton*>("btnCancel")->click();
    StopService();
    QVERIFY(Restart({}));
  }

 private:
  struct Purchase {
    std::unique_ptr<FakeBuySource> source;
    std::unique_ptr<purchase::TfrmBuyConfirm> dlg;
    std::string issue;
    int64_t balance = 0;
    int64_t plans = 0;
    int orders = 0;
  };

  // A purchase in the standard dialog of as many single bets as lines (2
  // yuan each, multiple 2 when one line), shown, with what the service holds
  // before it.
  Purchase NewPurchase(int lines = 1) {
    Purchase p;
    p.source = std::make_unique<FakeBuySource>();
    p.source->password = s_.svc.password;
    p.source->info.id = kLotSsq;
    protocol::TLotBuyInfo buy;
    buy.lottery = kLotSsq;
    QStringList bets;
    for (int i = 0; i < lines; ++i) bets << "01 02 03 04 05 06+07";
    buy.betText = bets.join(';').toStdString();
    buy.betCount = lines;
    buy.issue = OpenIssuesOf(s_.channel.get(), kLotSsq).value(0).toStdString();
    buy.issueCount = 1;
    buy.multiple = lines == 1 ? 2 : 1;
    buy.totalMoney = lines == 1 ? 4 : 2 * lines;
    p.issue = buy.issue;
    p.balance = Balance();
    p.source->balance = p.balance;
    p.plans = Plans();
    p.orders = OrdersOfIssue(p.issue);
    p.dlg = std::make_unique<purchase::TfrmBuyConfirm>(p.source.get(), buy,
                                                       protocol::SaleDeadlines{}, false, 0);
    p.dlg->show();
    return p;
  }

  // betsvc ended before it is started with other words. Killed, not asked
  // to stop: a loaded machine can keep a clean stop waiting for seconds, and
  // every commit is already durable.
  void StopService() {
    s_.proxy->SetTarget(FaultProxy::PortOfUrl(s_.svc.baseUrl.toStdString()));
    s_.svc.Kill();
  }

  // betsvc started again on its database (a new port behind the same proxy).
  bool Restart(const QStringList& words) {
    const QString failure = s_.svc.Serve(betsvc_, kClock + words);
    if (!failure.isEmpty()) {
      qWarning() << failure;
      return false;
    }
    s_.proxy->SetTarget(FaultProxy::PortOfUrl(s_.svc.baseUrl.toStdString()));
    return true;
  }

  int64_t Balance() { return DemoBalance(s_.channel.get(), s_.svc.password); }
  int64_t Plans() { return PlanCount(s_.svc.dir.filePath("svc.db"), ServiceNoOf(kLotSsq)); }

  // The demonstration user's purchases of the issue as the records list them (8214).
  int OrdersOfIssue(const std::string& issue) {
    const app::TCommandReply r = s_.dm->Exchange(
        "8214", QString::fromStdString(protocol::commands::OrderRecords(
                    "demo", s_.svc.password.toStdString(), ServiceNoOf(kLotSsq), 30, 1)));
    if (!r.Answer()) return -1;
    int n = 0;
    for (const protocol::TTableRow& row : protocol::OrderRecords(r.Answer(), 0)) {
      const protocol::TCell& cell = row.Cell("LotIssue");
      if (const auto* text = std::get_if<std::string>(&cell); text && *text == issue) ++n;
    }
    return n;
  }

  QString betsvc_;
  ProxiedService s_;
};

QTEST_MAIN(ServiceDownTest)
#include "ServiceDownTest.moc"
