// The client's command channel over the real pool, against a loopback service:
// answers reach the user-interface thread once, with the parsed document;
// a closed window's answer is dropped; a busy pool never blocks or throws;
// the verified route speaks in the pool's cookie session.
#include <QObject>
#include <QTest>
#include <QThread>

#include "FakeService.h"
#include "app/ProtocolChannel.h"

using namespace app;
using namespace std::chrono_literals;
using protocol::testing::FakeService;
using protocol::testing::SeenRequest;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

class ChannelTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { svc_ = std::make_unique<FakeService>(); }
  void cleanup() {
    channel_.reset();
    protocol::FreePooler();
    svc_.reset();
  }

  void answerArrivesOnTheUiThreadWithItsDocument() {
    Start();
    TServerReply got;
    int calls = 0;
    bool onUiThread = false;
    channel_->PostAsync("8229", "<Query softID=\"721\"/>", 3, [&](const TServerReply& r) {
      got = r;
      ++calls;
      onUiThread = QThread::currentThread() == qApp->thread();
    });
    QTRY_VERIFY(Taken() == 0 && calls > 0);
    QCOMPARE(calls, 1);
    QVERIFY(onUiThread);
    QVERIFY(got.success);
    QCOMPARE(got.tag, 3);
    QCOMPARE(QString(got.Answer().name()), QString("Resp"));
    QCOMPARE(QString(got.Answer().child("echo").attribute("sid").value()), QString("8229"));
    // The text form is printed from the same document.
    QVERIFY2(got.answerXml.contains("<echo sid=\"8229\"/>"), qPrintable(got.answerXml));
  }

  // The window that asked is closed before the answer comes.
  void answerForADestroyedOwnerIsDropped() {
    Start();
    QStringList heard;
    QObject living;
    auto* closed = new QObject;
    channel_->PostAsync(
        "8224", "", 1, [&](const TServerReply&) { heard << "closed"; }, closed);
    delete closed;  // answers come through the event loop, which has not run yet
    channel_->PostAsync(
        "8224", "", 2, [&](const TServerReply&) { heard << "living"; }, &living);
    QTRY_VERIFY(Taken() == 0 && !heard.isEmpty());
    QCOMPARE(heard, QStringList({"living"}));
    QCOMPARE(svc_->Seen().size(), size_t(2));  // both were sent
  }

  void busyPoolNeitherWaitsNorThrows() {
    Start(1, 50ms);
    protocol::IdgPoolPtr held = protocol::Pooler().Acquire();
    bool tickHeard = false;
    QVERIFY(!channel_->TryPostAsync("8224", "", 1, [&](const TServerReply&) { tickHeard = true; }));
    TServerReply got;
    bool done = false;
    channel_->PostAsync("8224", "", 2, [&](const TServerReply& r) {
      got = r;
      done = true;
    });
    QVERIFY(!done);  // returned before any answer, busy or not
    QTRY_VERIFY(done);
    QVERIFY(IsBusyReply(got));
    QCOMPARE(got.errDesc, U("服务器太忙！请稍候再试!"));
    QCOMPARE(got.tag, 2);
    QVERIFY(!got.Answer());
    QVERIFY(svc_->Seen().empty());

    protocol::Pooler().Release(held);
    done = false;
    QVERIFY(channel_->TryPostAsync("8224", "", 3, [&](const TServerReply& r) {
      got = r;
      done = true;
    }));
    QTRY_VERIFY(done);
    QVERIFY(got.success);
    QCOMPARE(got.tag, 3);
    QVERIFY(!tickHeard);
  }

  // The service binds the verification picture to the cookie session of the
  // pool's connections; the verified route (the data module's own client)
  // must send the same session cookie.
  void verifiedRouteSpeaksInThePoolsCookieSession() {
    Start();
    svc_->SetReply([](const SeenRequest& seen, httplib::Response& res) {
      res.set_header("Set-Cookie", "BDSESSION=0123abcd; Path=/");
      res.set_content(FakeService::EchoReply(seen), "text/xml");
    });
    channel_->SendPlain("8247", "");
    svc_->SetReply(nullptr);
    channel_->SendVerified("8019", "<user/>", nullptr);
    const auto seen = svc_->Seen();
    QCOMPARE(seen.size(), size_t(2));
    QCOMPARE(QString::fromStdString(seen[1].cookie), QString("BDSESSION=0123abcd"));
  }

 private:
  void Start(size_t connections = 10, std::chrono::milliseconds wait = 10000ms) {
    protocol::PoolSettings s;
    s.serviceUrl = svc_->Url();
    s.verifyImageUrl = svc_->Url("/client/yzm.yzm");
    s.key = protocol::testing::TestKey();
    s.dispatcher = &dispatcher_;
    s.maxConnections = connections;
    s.acquireWait = wait;
    protocol::CreatePooler(s);
    channel_ = std::make_unique<TProtocolChannel>(s.serviceUrl, s.key);
  }
  static size_t Taken() { return protocol::Pooler().Manager().TakenCount(); }

  std::unique_ptr<FakeService> svc_;
  TQtUiDispatcher dispatcher_;
  std::unique_ptr<TProtocolChannel> channel_;
};

QTEST_MAIN(ChannelTest)
#include "ChannelTest.moc"
