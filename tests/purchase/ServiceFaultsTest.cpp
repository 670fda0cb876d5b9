// The client against a betsvc whose replies are spoiled on the way by the
// loopback fault proxy: cut off mid-stream, a good outer envelope around a
// damaged payload, signed with another key, swollen to 100 MB, trickled one
// byte a second. On every route none is taken for an answer; a purchase's
// outcome is unknown (the service took the money); a query shows an error;
// the window keeps repainting while it waits, and nothing is sent again.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <future>
#include <memory>

#include "OutcomeChecks.h"
#include "ChaseSource.h"
#include "FakeBuySource.h"
#include "ProxiedService.h"
#include "ServiceDb.h"
#include "ServiceQueries.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "platform/MessageBox.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"
#include "protocol/Routes.h"
#include "purchase/TfrmBuyConfirm.h"
#include "purchase/TfrmTraceConfirm.h"

namespace {

// A spoiled reply ends within this (the trickle would take minutes).
constexpr std::chrono::milliseconds kShortDeadline{1500};
// Long enough that only the client's reply cap can end the 100 MB reply.
constexpr std::chrono::milliseconds kLongDeadline{30000};

enum class Route { Plain, Pooled, Verified };

void AddFaultColumns() {
  QTest::addColumn<int>("fault");
  QTest::addColumn<int>("deadlineMs");
  // Whether the client has to wait on the fault (the window must stay live).
  QTest::addColumn<bool>("waits");
}

struct FaultRow {
  const char* name;
  FaultProxy::Fault fault;
  std::chrono::milliseconds deadline;
  bool waits;
};

const FaultRow kFaults[] = {
    // The connection closes with part of the body still owed.
    {"cut off mid-stream", FaultProxy::Fault::CutMidStream, kShortDeadline, false},
    // The signature matches; only the payload is wrong.
    {"damaged payload in a good envelope", FaultProxy::Fault::DamagedPayload, kShortDeadline,
     false},
    // A well-formed answer that the service did not sign.
    {"signed with another key", FaultProxy::Fault::OtherKey, kShortDeadline, false},
    // Never read whole: the client's reply cap ends it.
    {"reply of 100 MB", FaultProxy::Fault::Huge, kLongDeadline, true},
    // Never silent, so only the deadline ends it.
    {"one byte a second", FaultProxy::Fault::Trickle, kShortDeadline, true},
};

// One single bet of a slow lottery the demonstration service sells and chases,
// with the prize ceiling the bet list would give it.
protocol::TLotBuyInfo OneSlowBet() {
  protocol::TLotBuyInfo buy;
  buy.lottery = kLotSsq;
  buy.betText = "01 02 03 04 05 06+07";
  buy.betCount = 1;
  buy.multiple = 1;
  buy.totalMoney = 2;
  buy.prizeCap = TLotBuyBase::MaxPrizeOfBets(kLotSsq, buy.betText);
  return buy;
}

}  // namespace

class ServiceFaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString betsvc = qEnvironmentVariable("BETDESK_BETSVC", BETSVC_PATH);
    if (betsvc.isEmpty() || !QFile::exists(betsvc)) QSKIP("betsvc is not built");
    const QString failure = s_.Start(betsvc, {"--clock-start", "2027-03-01 10:00:00"});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }
  void cleanupTestCase() { s_.Stop(); }

  // The faults are what they say: read raw on the plain route, the damaged
  // payload still carries the service's signature but does not decode, the
  // other key's reply decodes but is not signed by the service's key.
  void faultsAreWhatTheySay() {
    const protocol::PoolSettings pool = s_.svc.Pool(nullptr);
    const std::string url = s_.proxy->Url("/client/rbc.svc");
    protocol::TZcHttp http;
    http.SetEncodeParams(false);
    const std::string body = protocol::commands::ServerTime();
    std::string raw;
    auto exchange = [&](FaultProxy::Fault fault) {
      s_.proxy->QueueFault(fault);
      raw.clear();
      try {
        return protocol::PlainExchange(http, url, pool.key, "8247", body, &raw).has_value();
      } catch (const protocol::ProtocolError&) {
        return false;
      }
    };
    QVERIFY(exchange(FaultProxy::Fault::Pass));
    QVERIFY(protocol::PlainReplySigned(raw, pool.key));

    QVERIFY(!exchange(FaultProxy::Fault::DamagedPayload));
    QVERIFY(protocol::PlainReplySigned(raw, pool.key));
    QVERIFY_THROWS_EXCEPTION(protocol::ProtocolError, protocol::CutPlainReply(raw));

    QVERIFY(!exchange(FaultProxy::Fault::OtherKey));
    QVERIFY(!protocol::PlainReplySigned(raw, pool.key));
    const auto decoded = protocol::CutPlainReply(raw);
    QVERIFY(decoded && decoded->find("errcode=\"0000\"") != std::string::npos);

    QVERIFY(!exchange(FaultProxy::Fault::CutMidStream));
    QVERIFY(exchange(FaultProxy::Fault::Pass));
  }

  void routeUnderFault_data() {
    QTest::addColumn<int>("route");
    AddFaultColumns();
    const std::pair<Route, const char*> routes[] = {
        {Route::Plain, "plain"}, {Route::Pooled, "pooled"}, {Route::Verified, "verified"}};
    for (const auto& [route, routeName] : routes)
      for (const FaultRow& f : kFaults)
        QTest::addRow("%s route, %s", routeName, f.name)
            << int(route) << int(f.fault) << int(f.deadline.count()) << f.waits;
  }
  // The balance question (8224) on each route the client speaks: no answer
  // comes of it, and the service was asked exactly once.
  void routeUnderFault() {
    QFETCH(int, route);
    QFETCH(int, fault);
    QFETCH(int, deadlineMs);
    QVERIFY(s_.Connect(std::chrono::milliseconds(deadlineMs)));
    const QString body =
        QString::fromStdString(protocol::commands::Balance("demo", s_.svc.password.toStdString()));
    const int requests = s_.proxy->Requests();
    const int huge = s_.proxy->HugeEnded();
    s_.proxy->QueueFault(FaultProxy::Fault(fault));

    bool answered = false;
    // The routes that wait for their answer run off the window's thread, as
    // the client runs them; each is over within its own deadline or cap.
    auto offThread = [&](std::function<bool()> send) {
      std::future<bool> done = std::async(std::launch::async, std::move(send));
      QTRY_VERIFY_WITH_TIMEOUT(done.wait_for(std::chrono::seconds(0)) == std::future_status::ready,
                               40000);
      answered = done.get();
    };
    switch (Route(route)) {
      case Route::Plain:
        offThread([&] { return s_.channel->SendPlain("8224", body).has_value(); });
        break;
      case Route::Verified:
        offThread([&] {
          QString answer;
          return s_.channel->SendVerified("8224", body, &answer);
        });
        break;
      case Route::Pooled: {
        bool done = false;
        app::TServerReply reply;
        s_.channel->PostAsync("8224", body, 7, [&](const app::TServerReply& r) {
          reply = r;
          done = true;
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 60000);
        QCOMPARE(reply.tag, 7);
        answered = reply.success || reply.Answer();
        break;
      }
    }
    QVERIFY2(!answered, "a spoiled reply was taken for an answer");
    QCOMPARE(s_.proxy->Requests() - requests, 1);
    if (FaultProxy::Fault(fault) == FaultProxy::Fault::Huge) {
      // The client stopped reading long before the end.
      QTRY_VERIFY_WITH_TIMEOUT(s_.proxy->HugeEnded() > huge, 30000);
      QVERIFY2(s_.proxy->HugeSent() < FaultProxy::kHugeReplyBytes,
               qPrintable(QString::number(s_.proxy->HugeSent())));
    }
    // The route still answers a good reply afterwards.
    QVERIFY(s_.channel->SendPlain("8224", body).has_value());
  }

  void purchaseUnderFault_data() {
    AddFaultColumns();
    for (const FaultRow& f : kFaults)
      QTest::newRow(f.name) << int(f.fault) << int(f.deadline.count()) << f.waits;
  }
  // The service took the purchase and its money; the client cannot know it.
  void purchaseUnderFault() {
    QFETCH(int, fault);
    QFETCH(int, deadlineMs);
    QFETCH(bool, waits);
    QVERIFY(s_.Connect(std::chrono::milliseconds(deadlineMs)));
    FakeBuySource source;
    source.password = s_.svc.password;
    source.info.id = kLotSsq;
    protocol::TLotBuyInfo buy;
    buy.lottery = kLotSsq;
    buy.betText = "01 02 03 04 05 06+07";
    buy.betCount = 1;
    buy.issue = OpenIssuesOf(s_.channel.get(), kLotSsq).value(0).toStdString();
    QVERIFY(!buy.issue.empty());
    buy.issueCount = 1;
    buy.multiple = 2;
    buy.totalMoney = 4;
    const int64_t before = DemoBalance(s_.channel.get(), s_.svc.password);
    source.balance = before;
    const int64_t plans = Plans();
    const int requests = s_.proxy->Requests();

    purchase::TfrmBuyConfirm dlg(&source, buy, protocol::SaleDeadlines{}, false, 0);
    dlg.show();
    RepaintWatch watch(&dlg, [&dlg] { return dlg.Sending(); });
    s_.proxy->QueueFault(FaultProxy::Fault(fault));
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);
    dlg.btnOKClick();
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.Sending(), 60000);

    EXPECT_UNKNOWN_OUTCOME(dlg, boxes);
    if (waits) EXPECT_KEPT_REPAINTING(watch);
    // Sent once: one purchase through the proxy, one plan, its amount taken once.
    QCOMPARE(s_.proxy->Requests() - requests, 1);
    QCOMPARE(Plans() - plans, int64_t(1));
    QCOMPARE(before - DemoBalance(s_.channel.get(), s_.svc.password), int64_t(4) * 10000);
    dlg.btnOKClick();
    QCOMPARE(Plans() - plans, int64_t(1));
    dlg.findChild<QPushButton*>("btnCancel")->click();
    QVERIFY(!dlg.isVisible());
  }

  void chaseUnderFault_data() {
    AddFaultColumns();
    for (const FaultRow& f : kFaults)
      QTest::newRow(f.name) << int(f.fault) << int(f.deadline.count()) << f.waits;
    // An outer refusal nobody can vouch for says nothing about the chase.
    QTest::newRow("refusal signed with another key")
        << int(FaultProxy::Fault::ForgedRefusal) << int(kShortDeadline.count()) << false;
  }
  // The service took the chase and froze its amount; the chase dialog cannot
  // know it and must not invite a second one.
  void chaseUnderFault() {
    QFETCH(int, fault);
    QFETCH(int, deadlineMs);
    QFETCH(bool, waits);
    QVERIFY(s_.Connect(std::chrono::milliseconds(deadlineMs)));
    ChaseSource source(s_.dm.get());
    source.password = s_.svc.password;
    const protocol::TLotBuyInfo buy = OneSlowBet();
    const int64_t before = DemoBalance(s_.channel.get(), s_.svc.password);
    source.balance = before;
    const int chases = Chases();

    purchase::TfrmTraceConfirm dlg(&source, buy, false);
    dlg.show();
    dlg.Start();
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.Busy(), 20000);
    dlg.findChild<QSpinBox*>("edtTraceCount")->setValue(3);
    dlg.edtTraceCountExit();
    dlg.btnDoubleMultiClick();  // 1, 2, 4: 14 yuan

    RepaintWatch watch(&dlg, [&dlg] { return dlg.Busy(); });
    const int requests = s_.proxy->Requests();
    // The start issue's check passes; the chase itself meets the fault.
    s_.proxy->QueueFault(FaultProxy::Fault::Pass);
    s_.proxy->QueueFault(FaultProxy::Fault(fault));
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);
    dlg.btnOKClick();
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.Busy(), 60000);

    EXPECT_UNKNOWN_OUTCOME(dlg, boxes);
    if (waits) EXPECT_KEPT_REPAINTING(watch);
    QCOMPARE(s_.proxy->Requests() - requests, 2);
    QCOMPARE(Chases() - chases, 1);
    QCOMPARE(before - DemoBalance(s_.channel.get(), s_.svc.password), int64_t(14) * 10000);
    dlg.findChild<QPushButton*>("btnCancel")->click();
  }

  void queryUnderFault_data() {
    AddFaultColumns();
    for (const FaultRow& f : kFaults)
      QTest::newRow(f.name) << int(f.fault) << int(f.deadline.count()) << f.waits;
  }
  // The chase dialog's first question (the issues on sale) meets the fault:
  // it says so, offers no issue, and is idle again.
  void queryUnderFault() {
    QFETCH(int, fault);
    QFETCH(int, deadlineMs);
    QFETCH(bool, waits);
    QVERIFY(s_.Connect(std::chrono::milliseconds(deadlineMs)));
    ChaseSource source(s_.dm.get());
    source.password = s_.svc.password;
    const protocol::TLotBuyInfo buy = OneSlowBet();

    purchase::TfrmTraceConfirm dlg(&source, buy, false);
    dlg.show();
    RepaintWatch watch(&dlg, [&dlg] { return dlg.Busy(); });
    platform::TMessageBoxHook boxes;
    s_.proxy->QueueFault(FaultProxy::Fault(fault));
    dlg.Start();
    QTRY_VERIFY_WITH_TIMEOUT(!dlg.Busy(), 60000);

    QVERIFY(!boxes.Boxes().empty());
    QCOMPARE(boxes.Boxes().front().kind, platform::TMsgKind::Warning);
    QVERIFY(!boxes.Boxes().front().text.isEmpty());
    QCOMPARE(dlg.findChild<QComboBox*>("cbxIssue")->count(), 0);
    if (waits) EXPECT_KEPT_REPAINTING(watch);
  }

 private:
  int64_t Plans() { return PlanCount(s_.svc.dir.filePath("svc.db"), ServiceNoOf(kLotSsq)); }

  // The demonstration user's chases of the lottery in the last month, as the
  // service lists them (8215).
  int Chases() {
    const app::TCommandReply r = s_.dm->Exchange(
        "8215", QString::fromStdString(protocol::commands::ChaseRecords(
                    "demo", s_.svc.password.toStdString(), ServiceNoOf(kLotSsq), 30, 1)));
    return int(protocol::ChaseRecords(r.Answer(), 0).size());
  }

  ProxiedService s_;
};

QTEST_MAIN(ServiceFaultsTest)
#include "ServiceFaultsTest.moc"
