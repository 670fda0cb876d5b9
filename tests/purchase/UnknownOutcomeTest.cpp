// A purchase whose answer never reaches the client, with a betsvc behind a
// loopback fault proxy: the service took the money, the client cannot know
// it. The dialog says so, keeps its submit disabled and sends nothing again;
// the service holds exactly one plan.
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "OutcomeChecks.h"
#include "FakeBuySource.h"
#include "FaultProxy.h"
#include "LocalService.h"
#include "ServiceDb.h"
#include "ServiceQueries.h"
#include "app/ProtocolChannel.h"
#include "engine/LotteryTable.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"
#include "purchase/TLotBuy.h"
#include "purchase/TfrmBuyConfirm.h"
#include "purchase/TfrmBuyConfirm2.h"

namespace {

// The client gives up on a silent answer after this long; the proxy holds the
// delayed answer much longer.
constexpr std::chrono::milliseconds kClientDeadline{1500};
constexpr int kHeldMs = 20000;

}  // namespace

class UnknownOutcomeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString betsvc = qEnvironmentVariable("BETDESK_BETSVC", BETSVC_PATH);
    if (betsvc.isEmpty() || !QFile::exists(betsvc)) QSKIP("betsvc is not built");
    const QString failure = svc_.Start(betsvc);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(data_.isValid());
    platform::SetDataFolder(data_.path());
    proxy_ = std::make_unique<FaultProxy>(FaultProxy::PortOfUrl(svc_.baseUrl.toStdString()));
    QVERIFY(proxy_->Start());
    protocol::PoolSettings pool = svc_.Pool(&dispatcher_);
    pool.serviceUrl = proxy_->Url("/client/rbc.svc");
    pool.timeouts.deadline = kClientDeadline;
    protocol::CreatePooler(pool);
    channel_ = std::make_unique<app::TProtocolChannel>(pool.serviceUrl, pool.key);
    app::SetChannel(channel_.get());
    platform::TClock::Instance().UseSystemTime();
  }
  void cleanupTestCase() {
    app::SetChannel(nullptr);
    channel_.reset();
    if (proxy_) proxy_->Stop();
    if (svc_.server.state() != QProcess::NotRunning) {
      protocol::FreePooler();
      svc_.Stop();
    }
  }

  void answerLostAfterTheServiceTookIt_data() {
    QTest::addColumn<bool>("quick");
    QTest::addColumn<int>("fault");
    QTest::newRow("standard purchase, connection cut") << false << int(FaultProxy::Fault::Cut);
    QTest::newRow("standard purchase, answer past the deadline")
        << false << int(FaultProxy::Fault::Delay);
    QTest::newRow("quick purchase, connection cut") << true << int(FaultProxy::Fault::Cut);
    QTest::newRow("quick purchase, answer past the deadline")
        << true << int(FaultProxy::Fault::Delay);
  }
  void answerLostAfterTheServiceTookIt() {
    QFETCH(bool, quick);
    QFETCH(int, fault);
    const int lottery = quick ? kLotDlc : kLotSsq;
    FakeBuySource s;
    s.password = svc_.password;
    s.info.id = lottery;
    s.quick = quick;
    protocol::TLotBuyInfo buy;
    buy.lottery = lottery;
    buy.betText = quick ? "R5|01 02 03 04 05" : "01 02 03 04 05 06+07";
    buy.betCount = 1;
    buy.issue = OpenIssues(lottery).value(quick ? 1 : 0).toStdString();
    QVERIFY(!buy.issue.empty());
    buy.issueCount = 1;
    buy.multiple = 2;
    buy.totalMoney = 4;
    // The balance query also makes the pooled connection one that has been
    // used: a purchase on a reused connection must not be sent again when
    // that connection dies.
    const int64_t before = Balance();
    s.balance = before;
    const int64_t plansBefore = Plans(lottery);
    const int requestsBefore = proxy_->Requests();

    std::unique_ptr<purchase::TBuyConfirmBase> dlg;
    if (quick)
      dlg = std::make_unique<purchase::TfrmBuyConfirm2>(&s, buy, 0, false);
    else
      dlg =
          std::make_unique<purchase::TfrmBuyConfirm>(&s, buy, protocol::SaleDeadlines{}, false, 0);
    dlg->show();
    proxy_->QueueFault(FaultProxy::Fault(fault), kHeldMs);
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);
    dlg->btnOKClick();
    QTRY_VERIFY_WITH_TIMEOUT(!dlg->Sending(), 30000);

    EXPECT_UNKNOWN_OUTCOME(*dlg, boxes);
    // Sent once: the proxy carried one purchase, the service holds one plan
    // and took its amount once.
    QCOMPARE(proxy_->Requests() - requestsBefore, 1);
    QCOMPARE(Plans(lottery) - plansBefore, int64_t(1));
    QCOMPARE(before - Balance(), int64_t(4) * 10000);
    // A press on the disabled submit sends nothing.
    dlg->btnOKClick();
    QCOMPARE(Plans(lottery) - plansBefore, int64_t(1));
    dlg->findChild<QPushButton*>("btnCancel")->click();
    QVERIFY(!dlg->isVisible());
  }

 private:
  int64_t Balance() { return DemoBalance(channel_.get(), svc_.password); }
  QStringList OpenIssues(int lottery) { return OpenIssuesOf(channel_.get(), lottery); }

  int64_t Plans(int lottery) {
    return PlanCount(svc_.dir.filePath("svc.db"), ServiceNoOf(lottery));
  }

  LocalService svc_;
  QTemporaryDir data_;
  std::unique_ptr<FaultProxy> proxy_;
  app::TQtUiDispatcher dispatcher_;
  std::unique_ptr<app::TProtocolChannel> channel_;
};

QTEST_MAIN(UnknownOutcomeTest)
#include "UnknownOutcomeTest.moc"
