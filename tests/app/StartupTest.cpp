// The application object, the start-up time query and the pre-close setting:
// an error escaping an event handler reaches the error display and the program
// goes on; the time query waits off the user-interface thread and its answer
// is applied there, or dropped when the data module is gone.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <stdexcept>

#include "app/AppSettings.h"
#include "app/Background.h"
#include "app/CommandChannel.h"
#include "app/TApplication.h"
#include "app/TDmLot.h"
#include "engine/TLotBuyBase.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

using namespace app;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

bool OnUiThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// A service whose plain answers wait until the test opens the gate; it notes
// the threads it is called on. On the user-interface thread it answers at
// once, so a wrong caller fails the test instead of freezing it.
class GatedChannel : public ICommandChannel {
 public:
  explicit GatedChannel(QString answer) : answer_(std::move(answer)) {}
  std::optional<QString> SendPlain(const QString&, const QString&) override {
    ++calls_;
    if (OnUiThread())
      ++uiCalls_;
    else
      gate_.acquire();
    return answer_;
  }
  bool SendVerified(const QString&, const QString&, QString*) override { return false; }
  void PostAsync(const QString&, const QString&, int, TResultHandler, const QObject*) override {}
  bool TryPostAsync(const QString&, const QString&, int, TResultHandler,
                    const QObject*) override {
    return false;
  }
  QByteArray FetchVerifyImage() override { return {}; }

  void Open() { gate_.release(1000); }
  int Calls() const { return calls_; }
  int UiThreadCalls() const { return uiCalls_; }

 private:
  QString answer_;
  QSemaphore gate_;
  std::atomic<int> calls_{0};
  std::atomic<int> uiCalls_{0};
};

}  // namespace

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    QVERIFY(WaitForBackgroundWork(20000));
    platform::TClock::Instance().UseSystemTime();
    platform::TClock::Instance().SetClockOffsetMs(0);
  }

  // Whatever event runs the handler, the error ends in an error box with the
  // system caption, and the next event is handled as usual.
  void escapedErrorReachesTheErrorDisplay_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("text");
    QTest::newRow("timer") << "timer" << U("定时器出错");
    QTest::newRow("posted call") << "posted" << U("投递出错");
    QTest::newRow("button click") << "click" << U("点击出错");
    QTest::newRow("not a standard exception: a fixed text") << "int" << U("未知错误");
    QTest::newRow("background work") << "background" << U("后台出错");
  }
  void escapedErrorReachesTheErrorDisplay() {
    QFETCH(QString, source);
    QFETCH(QString, text);
    platform::TMessageBoxHook boxes;
    const std::string what = text.toStdString();
    QPushButton button("x");
    QTimer timer;
    timer.setSingleShot(true);
    if (source == "timer") {
      connect(&timer, &QTimer::timeout, this, [what] { throw std::runtime_error(what); });
      timer.start(0);
    } else if (source == "posted") {
      QMetaObject::invokeMethod(
          this, [what] { throw std::runtime_error(what); }, Qt::QueuedConnection);
    } else if (source == "click") {
      connect(&button, &QPushButton::clicked, this, [what] { throw std::logic_error(what); });
      button.show();
      QVERIFY(QTest::qWaitForWindowExposed(&button));
      button.animateClick();
    } else if (source == "background") {
      NetworkLane().Run<int>(
          this, [what]() -> int { throw std::runtime_error(what); }, [](int) {});
    } else {
      connect(&timer, &QTimer::timeout, this, [] { throw 42; });
      timer.start(0);
    }
    QTRY_COMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(boxes.Boxes()[0].kind, platform::TMsgKind::Error);
    QCOMPARE(boxes.Boxes()[0].caption, U("系统提示"));
    QCOMPARE(boxes.Boxes()[0].text, text);
    bool next = false;
    QTimer::singleShot(0, this, [&next] { next = true; });
    QTRY_VERIFY(next);
    QCOMPARE(boxes.Boxes().size(), size_t(1));
  }

  // The time query waits on its own thread while the window takes input; the
  // answer sets the offsets on the user-interface thread, unless the data
  // module has been freed meanwhile.
  void serviceTimeAnswerIsTakenOnTheUiThread_data() {
    QTest::addColumn<bool>("freeFirst");
    QTest::newRow("module still there: offsets set") << false;
    QTest::newRow("module freed first: answer dropped") << true;
  }
  void serviceTimeAnswerIsTakenOnTheUiThread() {
    QFETCH(bool, freeFirst);
    platform::TClock& clock = platform::TClock::Instance();
    clock.SetNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    clock.SetClockOffsetMs(0);
    // The service's Unix seconds are read as Beijing time: 10:05:00 there.
    const qint64 longtime =
        QDateTime(QDate(2026, 12, 14), QTime(10, 5, 0), Qt::UTC).toSecsSinceEpoch() - 8 * 3600;
    GatedChannel channel(QString("<Resp errcode=\"0000\"><time time=\"2026-12-14 10:05:00\" "
                                 "longtime=\"%1\"/></Resp>")
                             .arg(longtime));
    auto dm = std::make_unique<TDmLot>(&channel);
    dm->Start();
    QVERIFY(dm->StartPending());
    QLineEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTRY_COMPARE(channel.Calls(), 1);
    QTest::keyClicks(&edit, "10401");
    QCOMPARE(edit.text(), QString("10401"));
    QCOMPARE(channel.UiThreadCalls(), 0);
    QVERIFY(dm->StartPending());
    if (freeFirst) dm.reset();
    channel.Open();
    QVERIFY(NetworkLane().WaitForDone(20000));
    if (freeFirst) {
      QCoreApplication::processEvents();
      QCOMPARE(clock.ClockOffsetMs(), qint64(0));
      return;
    }
    QTRY_VERIFY(!dm->StartPending());
    QCOMPARE(clock.ClockOffsetMs(), qint64(300000));
    QCOMPARE(dm->LastServerTime(), QString("2026-12-14 10:05:00"));
  }

  // Asked on the user-interface thread, the service time is the clock as the
  // last answer set it, given at once; a fresh answer is asked for in the
  // background. Off that thread the call waits for the answer.
  void serviceTimeOnTheUiThreadDoesNotWait() {
    platform::TClock& clock = platform::TClock::Instance();
    const QDate day(2026, 12, 14);
    clock.SetNow(QDateTime(day, QTime(10, 0, 0)));
    clock.SetClockOffsetMs(0);
    const qint64 longtime = QDateTime(day, QTime(10, 5, 0), Qt::UTC).toSecsSinceEpoch() - 8 * 3600;
    GatedChannel channel(QString("<Resp errcode=\"0000\"><time time=\"2026-12-14 10:05:00\" "
                                 "longtime=\"%1\"/></Resp>")
                             .arg(longtime));
    TDmLot dm(&channel);
    QCOMPARE(dm.FetchServiceTime(), QDateTime(day, QTime(10, 0, 0)));
    QVERIFY(dm.StartPending());
    QCOMPARE(dm.FetchServiceTime(), QDateTime(day, QTime(10, 0, 0)));  // one question at a time
    QTRY_COMPARE(channel.Calls(), 1);
    QCOMPARE(channel.UiThreadCalls(), 0);
    channel.Open();
    QTRY_VERIFY(!dm.StartPending());
    QCOMPARE(dm.FetchServiceTime(), QDateTime(day, QTime(10, 5, 0)));
    QDateTime fromWorker;
    std::unique_ptr<QThread> worker(QThread::create([&] { fromWorker = dm.FetchServiceTime(); }));
    worker->start();
    QVERIFY(worker->wait(20000));
    QCOMPARE(fromWorker, QDateTime(day, QTime(10, 5, 0)));
    QCOMPARE(channel.UiThreadCalls(), 0);
    // The last call on this thread asked again in the background; that ask
    // uses the channel, which leaves with this test.
    QVERIFY(NetworkLane().WaitForDone(20000));
  }

  // Pre-close minutes: above 25 read as 2; a negative value is taken as 0, so
  // an issue is never sold after its close.
  void preEndMinutes_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("minutes");
    QTest::newRow("missing: the default") << "" << 2;
    QTest::newRow("in range") << "25" << 25;
    QTest::newRow("above 25") << "26" << 2;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative: would sell after the close") << "-5" << 0;
  }
  void preEndMinutes() {
    QFETCH(QString, value);
    QFETCH(int, minutes);
    QTemporaryDir dir;
    QFile f(dir.filePath("instping.ini"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    if (!value.isEmpty()) f.write(("[lottery]\r\nPreEnd_10401=" + value + "\r\n").toLatin1());
    f.close();
    TAppSettings settings(dir.path());
    QCOMPARE(settings.PreEndMinutes(10401), minutes);
  }

  // The names loaded with the settings are the ones every window gives a
  // lottery, the draw panels' titles among them.
  void loadedNamesReachTheCatalogue() {
    QTemporaryDir dir;
    QFile ulot(dir.filePath("user_http.dat"));
    QVERIFY(ulot.open(QIODevice::WriteOnly));
    ulot.write(QStringEncoder("GBK").encode(QString::fromUtf8("[ulot]\r\n51=双色球\r\n")));
    ulot.close();
    QFile lot(dir.filePath("lot.dat"));
    QVERIFY(lot.open(QIODevice::WriteOnly));
    lot.write(QStringEncoder("GBK").encode(QString::fromUtf8("[lottery]\r\n33=排列三\r\n")));
    lot.close();
    TAppSettings settings(dir.path());
    QVERIFY(settings.LoadAppSettings());
    QCOMPARE(QString::fromStdString(TLotBuyBase::LotteryName(51)), QString::fromUtf8("双色球"));
    QCOMPARE(QString::fromStdString(TLotBuyBase::LotteryName(33)), QString::fromUtf8("排列三"));
    QCOMPARE(QString::fromStdString(TLotBuyBase::LotteryName(7)), QString::fromUtf8("未知彩票"));
  }
};

int main(int argc, char** argv) {
  TApplication app(argc, argv);
  StartupTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "StartupTest.moc"
