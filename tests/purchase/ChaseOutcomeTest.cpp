// Tests of the chase dialog and the multiple calculator: a chase whose answer
// never reaches the client, with a betsvc behind the loopback fault proxy. The
// service took the chase and froze its amount; the client cannot know it. The
// dialog says so, keeps its submit disabled and sends nothing again; the
// service holds exactly one chase.
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "OutcomeChecks.h"
#include "ChaseSource.h"
#include "FaultProxy.h"
#include "LocalService.h"
#include "app/ProtocolChannel.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"
#include "protocol/TdgPool.h"
#include "purchase/TfrmTraceConfirm.h"

namespace {

// The client gives up on a silent answer after this long; the proxy holds the
// delayed answer much longer.
constexpr std::chrono::milliseconds kClientDeadline{1500};
constexpr int kHeldMs = 20000;

}  // namespace

class ChaseOutcomeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString betsvc = qEnvironmentVariable("BETDESK_BETSVC", BETSVC_PATH);
    if (betsvc.isEmpty() || !QFile::exists(betsvc)) QSKIP("betsvc is not built");
    const QString failure = svc_.Start(betsvc, {"--clock-start", "2027-03-01 10:00:00"});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    proxy_ = std::make_unique<FaultProxy>(FaultProxy::PortOfUrl(svc_.baseUrl.toStdString()));
    QVERIFY(proxy_->Start());
    protocol::PoolSettings pool = svc_.Pool(&dispatcher_);
    pool.serviceUrl = proxy_->Url("/client/rbc.svc");
    pool.timeouts.deadline = kClientDeadline;
    protocol::CreatePooler(pool);
    channel_ = std::make_unique<app::TProtocolChannel>(pool.serviceUrl, pool.key);
    app::SetChannel(channel_.get());
    platform::TClock::Instance().UseSystemTime();
    dm_ = std::make_unique<app::TDmLot>(channel_.get());
    // The service's clock, as the client learns it at start.
    dm_->Start();
    QTRY_VERIFY_WITH_TIMEOUT(!dm_->StartPending(), 20000);
  }
  void cleanupTestCase() {
    app::SetChannel(nullptr);
    dm_.reset();
    channel_.reset();
    if (proxy_) proxy_->Stop();
    if (svc_.server.state() != QProcess::NotRunning) {
      protocol::FreePooler();
      svc_.Stop();
    }
  }

  void answerLostAfterTheServiceTookIt_data() {
    QTest::addColumn<int>("fault");
    QTest::newRow("connection cut") << int(FaultProxy::Fault::Cut);
    QTest::newRow("answer past the deadline") << int(FaultProxy::Fault::Delay);
  }
  void answerLostAfterTheServiceTookIt() {
    QFETCH(int, fault);
    ChaseSource source(dm_.get());
    source.password = svc_.password;
    protocol::TLotBuyInfo buy;
    buy.lottery = kLotSsq;
    buy.betText = "01 02 03 04 05 06+07";
    buy.betCount = 1;
    buy.multiple = 1;
    buy.totalMoney = 2;
    buy.prizeCap = TLotBuyBase::MaxPrizeOfBets(kLotSsq, buy.betText);
    const int64_t before = Balance();
    source.balance = before;
    const int chasesBefore = Chases();

    purchase::TfrmTraceConfirm dlg(&source, buy, false);
    dlg.show();
    dlg.Start();
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.Busy(), 20000);
    dlg.findChild<QSpinBox*>("edtTraceCount")->setValue(3);
    dlg.edtTraceCountExit();
    dlg.btnDoubleMultiClick();  // 1, 2, 4: 14 yuan

    const int requestsBefore = proxy_->Requests();
    // The start issue's check passes; the chase itself meets the fault.
    proxy_->QueueFault(FaultProxy::Fault::Pass);
    proxy_->QueueFault(FaultProxy::Fault(fault), kHeldMs);
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);
    dlg.btnOKClick();
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.Busy(), 30000);

    EXPECT_UNKNOWN_OUTCOME(dlg, boxes);
    // Sent once: the start issue's question and one chase went through the
    // proxy; the service holds one chase more and took its amount once.
    QCOMPARE(proxy_->Requests() - requestsBefore, 2);
    QCOMPARE(Chases() - chasesBefore, 1);
    QCOMPARE(before - Balance(), int64_t(14) * 10000);
    // A press on the disabled submit sends nothing.
    dlg.btnOKClick();
    QCOMPARE(Chases() - chasesBefore, 1);
    dlg.findChild<QPushButton*>("btnCancel")->click();
    QVERIFY(!dlg.isVisible());
  }

 private:
  int64_t Balance() {
    const QString amount = dm_->SendCommand(
        "8224",
        QString::fromStdString(protocol::commands::Balance("demo", svc_.password.toStdString())));
    return protocol::ParseMoneyAmount(amount.toStdString());
  }

  // The demonstration user's chases of 双色球 in the last month, as the
  // service lists them.
  int Chases() {
    const app::TCommandReply r =
        dm_->Exchange("8215", QString::fromStdString(protocol::commands::ChaseRecords(
                                  "demo", svc_.password.toStdString(), 3, 30, 1)));
    return int(protocol::ChaseRecords(r.Answer(), 0).size());
  }

  LocalService svc_;
  std::unique_ptr<FaultProxy> proxy_;
  app::TQtUiDispatcher dispatcher_;
  std::unique_ptr<app::TProtocolChannel> channel_;
  std::unique_ptr<app::TDmLot> dm_;
};

QTEST_MAIN(ChaseOutcomeTest)
#include "ChaseOutcomeTest.moc"
