// The client against a service that takes connections and never answers:
// every window shows and takes input while its calls wait, and no call to the
// service is made on the user-interface thread.
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>

#include "SilentService.h"
#include "app/Background.h"
#include "app/ProtocolChannel.h"
#include "app/TDmLot.h"
#include "app/TfrmLogin.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "protocol/SigningKey.h"

using namespace app;

namespace {

bool OnUiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// The real channel, noting the threads its calls are made on.
class ThreadNotingChannel : public ICommandChannel {
 public:
  explicit ThreadNotingChannel(ICommandChannel& inner) : inner_(inner) {}
  std::optional<QString> SendPlain(const QString& code, const QString& body) override {
    Note();
    return inner_.SendPlain(code, body);
  }
  bool SendVerified(const QString& code, const QString& body, QString* answer) override {
    Note();
    return inner_.SendVerified(code, body, answer);
  }
  // The pool's own workers post; the transport records their threads.
  void PostAsync(const QString& code, const QString& body, int tag, TResultHandler handler,
                 const QObject* owner) override {
    inner_.PostAsync(code, body, tag, std::move(handler), owner);
  }
  bool TryPostAsync(const QString& code, const QString& body, int tag, TResultHandler handler,
                    const QObject* owner) override {
    return inner_.TryPostAsync(code, body, tag, std::move(handler), owner);
  }
  QByteArray FetchVerifyImage() override {
    Note();
    return inner_.FetchVerifyImage();
  }
  int Calls() const { return calls_; }
  int UiThreadCalls() const { return uiCalls_; }

 private:
  void Note() {
    ++calls_;
    if (OnUiThread()) ++uiCalls_;
  }
  ICommandChannel& inner_;
  std::atomic<int> calls_{0};
  std::atomic<int> uiCalls_{0};
};

}  // namespace

class SilentServiceTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    qputenv("BETDESK_CONFIG_DIR", dir_.filePath("config").toUtf8());
    QVERIFY(silent_.Start());
    protocol::PoolSettings pool;
    pool.serviceUrl = silent_.Url("/client/rbc.svc").toStdString();
    pool.verifyImageUrl = silent_.Url("/client/yzm.yzm").toStdString();
    pool.key = protocol::SigningKey(std::string(protocol::SigningKey::kLength, 'k'));
    pool.dispatcher = &dispatcher_;
    // A caller on the user-interface thread would hold the window this long.
    pool.timeouts.read = std::chrono::milliseconds(5000);
    protocol::CreatePooler(pool);
    channel_ = std::make_unique<TProtocolChannel>(pool.serviceUrl, pool.key);
    noting_ = std::make_unique<ThreadNotingChannel>(*channel_);
    SetChannel(noting_.get());
  }

  void cleanupTestCase() {
    silent_.Stop();
    QVERIFY(WaitForBackgroundWork(20000));
    SetChannel(nullptr);
    // The channel shares the pool's cookie store: it goes first, as in the
    // program, or the store is freed while a client still uses it.
    noting_.reset();
    channel_.reset();
    protocol::FreePooler();
  }

  // The start-up time query waits on the silent service while the window
  // shows and takes input.
  void serviceTimeQueryWaitsOffTheUiThread() {
    const int before = silent_.Connections();
    TDmLot dm(noting_.get());
    dm.Start();
    QLineEdit window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(silent_.Connections() > before);
    QTest::keyClicks(&window, "23009");
    QCOMPARE(window.text(), QString("23009"));
    QVERIFY(dm.StartPending());
    QCOMPARE(noting_->UiThreadCalls(), 0);
    // The service gives up: the module hears of it and the offsets stay.
    const qint64 offset = platform::TClock::Instance().ClockOffsetMs();
    silent_.CloseAll();
    QTRY_VERIFY(!dm.StartPending());
    QCOMPARE(platform::TClock::Instance().ClockOffsetMs(), offset);
  }

  // The verification picture waits on the silent service while the login
  // dialog takes input; a dialog closed meanwhile drops the late answer.
  void verificationPictureWaitsOffTheUiThread() {
    platform::TMessageBoxHook boxes;
    const int before = silent_.Connections();
    auto dlg = std::make_unique<TfrmLogin>();
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    QTRY_VERIFY(silent_.Connections() > before);
    auto* user = dlg->findChild<QLineEdit*>("edtID");
    user->clear();
    QTest::keyClicks(user, "demo");
    QCOMPARE(user->text(), QString("demo"));
    auto* image = dlg->findChild<QLabel*>("Image1");
    QVERIFY(image->text().isEmpty());  // nothing came back yet, not even a failure
    QCOMPARE(noting_->UiThreadCalls(), 0);
    dlg.reset();
    silent_.CloseAll();
    QVERIFY(WaitForBackgroundWork(20000));
    QCoreApplication::processEvents();
    QVERIFY(boxes.Boxes().empty());
  }

 private:
  QTemporaryDir dir_;
  SilentService silent_;
  TQtUiDispatcher dispatcher_;
  std::unique_ptr<TProtocolChannel> channel_;
  std::unique_ptr<ThreadNotingChannel> noting_;
};

QTEST_MAIN(SilentServiceTest)
#include "SilentServiceTest.moc"
