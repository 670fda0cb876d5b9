#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QTreeWidget>

#include "FakeChannel.h"
#include "app/AppSettings.h"
#include "app/Background.h"
#include "app/Countdown.h"
#include "app/ImportListener.h"
#include "app/TDmLot.h"
#include "app/TUserBaseInfo.h"
#include "app/TfraIssueArea.h"
#include "app/TfrmConfig.h"
#include "app/TfrmMain.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"

using namespace app;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QDateTime At(int h, int m, int s) { return QDateTime(QDate(2026, 12, 14), QTime(h, m, s)); }

void WriteGbk(const QString& path, const QString& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QStringEncoder gbk("GBK");
  f.write(gbk(text));
}

// Quick issues of 23009 closing every ten minutes from 10:00, official close two
// minutes later.
QString QuickAnswer(int first = 0, int count = 4, const char* saleFlag = "0") {
  QString a = "<Resp errcode=\"0000\">";
  for (int i = first; i < first + count; ++i) {
    const QDateTime close = At(10, 0, 0).addSecs(600LL * i);
    a += QString(
             "<expect lotid=\"23009\" expect=\"%1\" endtime=\"%2\" guanfangendtime=\"%3\" "
             "issale=\"%4\"/>")
             .arg(2026121401 + i)
             .arg(close.toString("yyyy-MM-dd HH:mm:ss"),
                  close.addSecs(120).toString("yyyy-MM-dd HH:mm:ss"), saleFlag);
  }
  return a + "</Resp>";
}

QString SlowAnswer(const QStringList& issues) {
  QString a = "<Resp errcode=\"0000\"><list>";
  for (const QString& i : issues)
    a += QString(
             "<row expect=\"%1\" allowbuy=\"1\" buyendtime=\"2026-12-15 19:30:00\" "
             "upfileendtime=\"2026-12-15 18:00:00\"/>")
             .arg(i);
  return a + "</list></Resp>";
}

// Lets queued answers arrive: a fixed number of passes of the event loop, no
// waiting on any clock.
void Pump(int passes = 50) {
  for (int i = 0; i < passes; ++i) QCoreApplication::processEvents();
}

// An 8247 answer whose service clock reads the given local wall time (the
// service sends its "longtime" in Beijing time, UTC+8).
QString TimeAnswer(const QDateTime& serviceWall) {
  const qint64 secs =
      QDateTime(serviceWall.date(), serviceWall.time(), QTimeZone::utc()).toSecsSinceEpoch() -
      8 * 3600;
  return QString("<Resp errcode=\"0000\"><time time=\"%1\" longtime=\"%2000\"/></Resp>")
      .arg(serviceWall.toString("yyyy-MM-dd HH:mm:ss"))
      .arg(secs);
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    platform::SetDataFolder(dir_->path());
    WriteGbk(dir_->filePath("user_http.dat"),
             U("[System]\r\ncorpinfo=客服 400-1234\r\n[ulot]\r\n51=双色球\r\n23009=11选5\r\n"
               "10401=重庆时时彩\r\n23529=超级大乐透\r\n"));
    WriteGbk(dir_->filePath("instping.ini"),
             U("[lottery]\r\nPreEnd_23009=3\r\nPreEnd_10401=25\r\n"));
    channel_ = FakeChannel();
    SetChannel(&channel_);
    UserBaseInfo() = TUserBaseInfo();
    UserBaseInfo().loggedIn = true;
    UserBaseInfo().userName = "demo";
    UserBaseInfo().password = "pw";
    platform::TClock::Instance().SetNow(At(9, 50, 0));
    platform::TClock::Instance().SetClockOffsetMs(0);
    TfrmMain::SetLoginRunner([](const QString&, const QString&) { return -1; });
  }
  void cleanup() {
    SetChannel(nullptr);
    platform::TClock::Instance().UseSystemTime();
  }

  void startsWith23009AndShowsItsCountdown() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer()));
    channel_.QueueAsync(
        "8224", FakeChannel::Ok(U("<Resp errcode=\"0000\"><user money=\"￥1,234.5\"/></Resp>")));
    channel_.QueueAsync("8230",
                        FakeChannel::Ok(U("<Resp errcode=\"0000\"><q money=\"￥12.50\"/></Resp>")));
    Window w(this);
    QCOMPARE(w->CurrentLottery(), 23009);
    QVERIFY(w->IsQuick());
    QCOMPARE(w->PreCloseMinutes(), 3);
    QCOMPARE(w->windowTitle(), U("购彩客户端 v8.40"));
    QCOMPARE(Label(*w, "msAd"), U("欢迎使用《购彩客户端》，祝您早中大奖！"));
    QCOMPARE(Label(*w, "lblCorpInfo"), QString("400-1234"));
    QVERIFY(w->findChild<QPushButton*>("btnLotDlc")->isChecked());
    QCOMPARE(channel_.SentOf("8201")[0].body,
             QString("<trade lottype=\"23\" playtype=\"3\" expect=\"\" gettype=\"1\" />"));
    QTRY_COMPARE(int(w->QuickIssues().size()), 4);
    // 09:50:00, close 10:00:00, 3 pre-close minutes.
    QCOMPARE(Label(*w, "ledQuickEndTime"), QString("00:07:00"));
    QCOMPARE(Label(*w, "lblIssue"), QString("2026121401"));
    QCOMPARE(Label(*w, "lblIssueCaption"), U("第               期 投注 截止还有"));
    QTRY_COMPARE(Label(*w, "lblUserBalance"), QString("1234.50"));
    QTRY_COMPARE(Label(*w, "lblBonus"), QString("12.5"));
    QCOMPARE(Label(*w, "lblUserName"), QString("demo"));
  }

  void countdownBeforeAndAfterTheClose() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer(0, 1)));
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer(1, 1)));
    Window w(this);
    QTRY_COMPARE(int(w->QuickIssues().size()), 1);
    platform::TClock& clock = platform::TClock::Instance();
    // With 3 pre-close minutes and 2 min 30 s left the LED shows zeros.
    clock.SetNow(At(9, 57, 30));
    w->CountdownTick();
    QCOMPARE(Label(*w, "ledQuickEndTime"), QString("00:00:00"));
    QVERIFY(w->findChild<QLabel*>("lblSeconds")->isHidden());
    // After the close: seconds to the official close, with its own caption.
    clock.SetNow(At(10, 0, 5));
    w->CountdownTick();
    QCOMPARE(Label(*w, "ledQuickEndTime"), QString("115"));
    QCOMPARE(Label(*w, "lblIssueCaption"), U("距               期 开奖时间 还有"));
    QVERIFY(!w->findChild<QLabel*>("lblSeconds")->isHidden());
    QCOMPARE(channel_.SentOf("8201").size(), 1);
    // At the official close the issues are fetched again.
    clock.SetNow(At(10, 2, 0));
    w->CountdownTick();
    QCOMPARE(Label(*w, "ledQuickEndTime"), QString("0"));
    QCOMPARE(channel_.SentOf("8201").size(), 2);
    QTRY_COMPARE(w->QuickIssues()[0].issue, 2026121402);
    QCOMPARE(Label(*w, "lblIssueCaption"), U("第               期 投注 截止还有"));
    QCOMPARE(Label(*w, "ledQuickEndTime"), QString("00:05:00"));
  }

  void serviceClockOffsetMovesTheCountdown() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer(0, 1)));
    Window w(this);
    QTRY_COMPARE(int(w->QuickIssues().size()), 1);
    platform::TClock::Instance().SetClockOffsetMs(60900);  // the service is 60.9 s ahead
    w->CountdownTick();
    QCOMPARE(Label(*w, "ledQuickEndTime"), QString("00:06:00"));
    platform::TClock::Instance().SetClockOffsetMs(0);
  }

  void stoppedSaleShowsThePanel() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer(0, 2, "1")));
    Window w(this);
    QTRY_COMPARE(int(w->QuickIssues().size()), 2);
    QCOMPARE(Label(*w, "ledQuickEndTime"), QString("00:00:00"));
    QVERIFY(!w->findChild<QLabel*>("pnlStopSale")->isHidden());
  }

  void ticksOnlyStayOnOpenIssues() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer(0, 3)));
    Window w(this);
    QTRY_COMPARE(int(w->QuickIssues().size()), 3);
    auto* list = w->findChild<QTreeWidget*>("lvwIssueQuick");
    QVERIFY(list->isHeaderHidden());
    QCOMPARE(list->topLevelItem(0)->text(2), QString("10:00"));
    platform::TClock::Instance().SetNow(At(9, 57, 30));  // issue 1 is inside its 3 minutes
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QCOMPARE(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Checked);
    QCOMPARE(Label(*w, "lblIssueCount"), QString("1"));
    const QColor grey(0x88, 0x88, 0x88), red(0xAA, 0x22, 0x22), blue(0x22, 0x22, 0x88);
    QCOMPARE(list->topLevelItem(0)->foreground(1).color(), grey);
    QCOMPARE(list->topLevelItem(1)->foreground(1).color(), red);
    QCOMPARE(list->topLevelItem(2)->foreground(1).color(), blue);
    QCOMPARE(w->FirstOpenIssue(), 2026121402);
    QCOMPARE(w->FirstUnclosedIssue(), 2026121401);
  }

  // An issue passes its stop time between two clicks: the next countdown step
  // unticks it, locks it, greys it and takes it out of the count.
  void anIssueThatClosesBetweenClicksIsUnticked() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer(0, 3)));
    Window w(this);
    QTRY_COMPARE(int(w->QuickIssues().size()), 3);
    auto* list = w->findChild<QTreeWidget*>("lvwIssueQuick");
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    list->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QCOMPARE(Label(*w, "lblIssueCount"), QString("2"));
    platform::TClock::Instance().SetNow(At(9, 57, 0));  // 10:00 less 3 pre-close minutes
    w->CountdownTick();
    QTreeWidgetItem* closed = list->topLevelItem(0);
    QCOMPARE(closed->checkState(0), Qt::Unchecked);
    QVERIFY(!(closed->flags() & Qt::ItemIsUserCheckable));
    QCOMPARE(closed->foreground(1).color(), QColor(0x88, 0x88, 0x88));
    QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Checked);
    QVERIFY(list->topLevelItem(1)->flags() & Qt::ItemIsUserCheckable);
    QCOMPARE(list->topLevelItem(1)->foreground(1).color(), QColor(0xAA, 0x22, 0x22));
    QCOMPARE(Label(*w, "lblIssueCount"), QString("1"));
  }

  // Once the last listed issue is past its official close, a service without
  // a newer issue answers with the same list: the countdown asks once for that
  // issue, then at most every 30 seconds, not on every answer.
  void aRunOutListIsAskedForOnceThenEveryThirtySeconds() {
    for (int i = 0; i < 3; ++i) channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer(0, 2)));
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer(3, 1)));  // a newer issue, 10:30
    platform::TClock& clock = platform::TClock::Instance();
    clock.SetNow(At(10, 20, 0));  // official closes 10:02 and 10:12
    Window w(this);
    Pump();
    QCOMPARE(channel_.SentOf("8201").size(), 2);  // the lottery's list, then once for 10:10
    QCOMPARE(Label(*w, "ledQuickEndTime"), QString("0"));
    clock.Advance(29000);
    w->CountdownTick();
    Pump();
    QCOMPARE(channel_.SentOf("8201").size(), 2);
    clock.Advance(1000);
    w->CountdownTick();
    Pump();
    QCOMPARE(channel_.SentOf("8201").size(), 3);
    clock.Advance(30000);
    w->CountdownTick();
    Pump();
    QCOMPARE(channel_.SentOf("8201").size(), 4);
    QCOMPARE(w->QuickIssues()[0].issue, 2026121404);
    // When the newer issue reaches its official close it is asked for at once.
    clock.SetNow(At(10, 32, 0));
    w->CountdownTick();
    QCOMPARE(channel_.SentOf("8201").size(), 5);
  }

  // The refetch policy on its own: one step after another, each with the
  // reason for its answer.
  void refetchPolicySteps() {
    struct Step {
      int issue;
      int second;  // service time, seconds after 10:00:00
      bool due;
      const char* reason;
    };
    const Step steps[] = {
        {1, 0, true, "the first closed issue is asked for at once"},
        {1, 0, false, "the answer repeats the list: not again at once"},
        {1, 29, false, "still inside the retry interval"},
        {1, 30, true, "the retry interval is over"},
        {1, 31, false, "the retry interval starts afresh"},
        {2, 32, true, "another issue closed: asked for at once"},
        {2, 10, true, "the clock was set back: no waiting for it to catch up"},
    };
    TRefetchPolicy policy;
    for (const Step& s : steps)
      QVERIFY2(policy.Due(s.issue, At(10, 0, 0).addSecs(s.second)) == s.due, s.reason);
    policy.Reset();
    QVERIFY2(policy.Due(2, At(10, 0, 40)), "a new lottery starts afresh");
  }

  // No free connection when the countdown asks for the list: the step skips
  // quietly, nothing stays awaited, and the step after the retry interval asks.
  void aBusyPoolDelaysTheRefetch() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer(0, 1)));
    channel_.MakeSticky("8201");
    platform::TClock& clock = platform::TClock::Instance();
    clock.SetNow(At(10, 1, 0));
    Window w(this);
    Pump();
    channel_.SetBusy(true);
    clock.SetNow(At(10, 2, 0));  // the official close: asking again is refused
    w->CountdownTick();
    QCOMPARE(channel_.SentOf("8201").size(), 1);
    QCOMPARE(channel_.BusyRefusals(), 1);
    channel_.SetBusy(false);
    clock.Advance(29000);
    w->CountdownTick();
    QCOMPARE(channel_.SentOf("8201").size(), 1);
    clock.Advance(1000);
    w->CountdownTick();
    QCOMPARE(channel_.SentOf("8201").size(), 2);
  }

  // Filling and colouring the quick list is no click: it must not come back
  // into the tick computation once per row.
  void fillingTheQuickListIsNoClick() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer(0, 40)));
    Window w(this);
    auto* area = w->findChild<TfraIssueArea*>("pnlIssue");
    QVERIFY(area);
    QSignalSpy clicks(area, &TfraIssueArea::tickClicked);
    QTRY_COMPARE(int(w->QuickIssues().size()), 40);
    platform::TClock::Instance().SetNow(At(10, 30, 0));
    w->CountdownTick();
    QCOMPARE(clicks.size(), 0);
    w->findChild<QTreeWidget*>("lvwIssueQuick")->topLevelItem(7)->setCheckState(0, Qt::Checked);
    QCOMPARE(clicks.size(), 1);
  }

  // Timers, clicks and issue changes never ask the service for its time on the
  // window's thread: the countdown and the issue list read the clock.
  void theWindowNeverWaitsForTheServiceTime() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer(0, 40)));
    Window w(this);
    QTRY_COMPARE(int(w->QuickIssues().size()), 40);
    auto* list = w->findChild<QTreeWidget*>("lvwIssueQuick");
    list->topLevelItem(3)->setCheckState(0, Qt::Checked);
    platform::TClock::Instance().SetNow(At(10, 5, 0));
    w->CountdownTick();
    QCOMPARE(w->FirstOpenIssue(), 2026121402);
    QCOMPARE(w->FirstUnclosedIssue(), 2026121402);
    QVERIFY(w->SelectLottery(23529, true, false));
    QVERIFY(channel_.SentOf("8247").isEmpty());
  }

  // The clock offset is refreshed by one asynchronous 8247 a minute.
  void theServiceTimeIsRefreshedInTheBackground() {
    channel_.QueueAsync("8247", FakeChannel::Ok(TimeAnswer(At(9, 51, 0))));
    Window w(this);
    auto* timer = w->findChild<QTimer*>("tmrServiceTime");
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 60000);
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(platform::TClock::Instance().ClockOffsetMs(), 0);  // not waited for
    QTRY_COMPARE(platform::TClock::Instance().ClockOffsetMs(), 60000);
    QCOMPARE(channel_.SentOf("8247").size(), 1);
    // A failed answer leaves the offset as it is.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    Pump();
    QCOMPARE(platform::TClock::Instance().ClockOffsetMs(), 60000);
  }

  void preCloseMinutesFromSettings_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minutes");
    QTest::newRow("25 stays") << 25 << 25;
    QTest::newRow("26 is 2") << 26 << 2;
    QTest::newRow("30 is 2") << 30 << 2;
  }
  void preCloseMinutesFromSettings() {
    QFETCH(int, value);
    QFETCH(int, minutes);
    WriteGbk(dir_->filePath("instping.ini"),
             QString("[lottery]\r\nPreEnd_23009=%1\r\n").arg(value));
    Window w(this);
    QCOMPARE(w->PreCloseMinutes(), minutes);
  }

  // The 8201 answer of the lottery the user has just left arrives late: it must
  // change nothing.
  void lateIssueAnswerOfThePreviousLotteryIsIgnored() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer()));            // 23009 at start
    channel_.QueueAsync("8201", FakeChannel::Ok(SlowAnswer({"2026144"})));  // 51
    channel_.QueueAsync("8201", FakeChannel::Refused("no draws"));          // 51's drawn issues
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer(0, 2)));        // 10401
    channel_.SetHold(true);
    Window w(this);
    QVERIFY(w->SelectLottery(51, true, false));
    QVERIFY(w->SelectLottery(10401, true, false));
    QCOMPARE(w->CurrentLottery(), 10401);
    auto* issues = w->findChild<QComboBox*>("cbxIssue");
    channel_.Release();  // all three answers arrive now, two of them late
    QCOMPARE(issues->count(), 0);
    QVERIFY(w->findChild<QWidget*>("pnlSlowIssue")->isHidden());
    QCOMPARE(int(w->QuickIssues().size()), 2);
    QCOMPARE(w->QuickIssues()[0].lottery, 23009);  // the answer given for 10401's tag
    QCOMPARE(channel_.SentOf("8201")[3].tag, 10401);
    QCOMPARE(channel_.SentOf("8201")[3].body,
             QString("<trade lottype=\"16\" playtype=\"3\" expect=\"\" gettype=\"1\" />"));
  }

  void slowLotteryShowsItsIssues() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer()));
    channel_.QueueAsync("8201", FakeChannel::Ok(SlowAnswer({"2026143", "2026144"})));
    Window w(this);
    QVERIFY(w->SelectLottery(23529, true, false));
    auto* issues = w->findChild<QComboBox*>("cbxIssue");
    QTRY_COMPARE(issues->count(), 2);
    QCOMPARE(issues->currentText(), QString("2026144"));
    QCOMPARE(Label(*w, "lblIssue"), QString("2026144"));
    QCOMPARE(Label(*w, "lblSlowEndTime"), QString("2026-12-15 19:30"));
    QCOMPARE(Label(*w, "lblIssueCaption"), U("第               期 投注 截止时间"));
    QVERIFY(!w->findChild<QWidget*>("chkZhuiJia")->isHidden());
    QVERIFY(w->findChild<QPushButton*>("btnLotOther")->isChecked());
    QVERIFY(w->findChild<QPushButton*>("btnLotOther")->text().startsWith(U("超级大乐透")));
    QCOMPARE(channel_.SentOf("8201")[1].body,
             QString("<trade lottype=\"17\" playtype=\"3\" expect=\"\" gettype=\"1\" />"));
  }

  void unsupportedLotteryIsRefused() {
    platform::TMessageBoxHook boxes;
    Window w(this);
    QVERIFY(!w->SelectLottery(52, true, false));
    QVERIFY(!w->SelectLottery(52, false, false));
    QVERIFY(!w->SelectLottery(0, true, false));
    QCOMPARE(boxes.Texts(), QStringList({U("对不起，系统当前不支持该彩票玩法！")}));
    QCOMPARE(w->CurrentLottery(), 23009);
  }

  void refusedLoginRestoresThePreviousLottery() {
    UserBaseInfo().loggedIn = false;
    Window w(this);
    QCOMPARE(w->CurrentLottery(), 23009);
    QCOMPARE(Label(*w, "lblUserName"), U("<未登录>"));
    QCOMPARE(Label(*w, "lblUserBalance"), QString("-"));
    QVERIFY(!w->SelectLottery(51, true, false));
    QCOMPARE(w->CurrentLottery(), 23009);
    QCOMPARE(w->findChild<QComboBox*>("cbxLotType")->currentText(), U("11选5"));
  }

  void listWithoutStartLotteriesSelectsNone() {
    WriteGbk(dir_->filePath("user_http.dat"), U("[ulot]\r\n51=双色球\r\n52=福彩3D\r\n"));
    Window w(this);
    QCOMPARE(w->CurrentLottery(), 0);
    QVERIFY(channel_.SentOf("8201").isEmpty());
  }

  // A handed-over file is imported at once, and only then: it is no pending
  // import for the issue list that the lottery change asks for.
  void handedOverFileSelectsItsLottery() {
    WriteGbk(dir_->filePath("user_http.dat"), U("[ulot]\r\n23009=11选5\r\n23528=七乐彩\r\n"));
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer()));            // 23009 at start
    channel_.QueueAsync("8201", FakeChannel::Ok(SlowAnswer({"2026144"})));  // 23528
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);  // would let a second import through
    Window w(this);
    QSignalSpy spy(w.get(), &TfrmMain::importBetFile);
    w->HandleImportMessage("lotid=3528;filename=/home/u/bets.txt");
    QCOMPARE(w->CurrentLottery(), 23528);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy[0][0].toInt(), 23528);
    QCOMPARE(spy[0][1].toString(), QString("/home/u/bets.txt"));
    QTRY_COMPARE(w->findChild<QComboBox*>("cbxIssue")->count(), 1);
    QCOMPARE(spy.size(), 1);
    QVERIFY(w->PendingImport().Empty());
    QVERIFY(boxes.Texts().isEmpty());
  }

  // A command-line import waits for the issue list and is taken by it once;
  // a later list of the same lottery imports nothing.
  void commandLineImportIsTakenOnce() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer()));  // 23009 at start
    channel_.QueueAsync("8201", FakeChannel::Ok(SlowAnswer({"2026143", "2026144"})));
    channel_.QueueAsync("8201", FakeChannel::Ok(SlowAnswer({"2026143", "2026144"})));
    platform::TMessageBoxHook boxes;
    auto dm = std::make_unique<TDmLot>(&channel_);
    TAppSettings settings;
    TfrmMain w(&settings, dm.get());
    QSignalSpy spy(&w, &TfrmMain::importBetFile);
    w.SetCommandLine({"51", "2026143", "/home/u/my|bets.txt"});
    w.show();
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy[0][1].toString(), QString("/home/u/my bets.txt"));
    QVERIFY(w.PendingImport().Empty());
    w.RequestSlowIssues();
    Pump();
    QCOMPARE(spy.size(), 1);
    QVERIFY(boxes.Texts().isEmpty());
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);
    w.close();
  }

  // The hand-over is answered before it is handled: handling selects a lottery
  // and may ask questions, and meanwhile the peer may hang up and its socket be
  // freed. Here the socket is freed by the handler itself.
  void handOverIsAnsweredBeforeItIsHandled() {
    TImportListener listener;
    const QString name = QString("betdesk-test-%1").arg(QCoreApplication::applicationPid());
    QVERIFY(listener.Listen(name));
    QStringList handled;
    connect(&listener, &TImportListener::handedOver, this, [&](const QString& text) {
      handled << text;
      qDeleteAll(listener.findChildren<QLocalSocket*>());
    });
    QLocalSocket peer;
    peer.connectToServer(name);
    QTRY_COMPARE(peer.state(), QLocalSocket::ConnectedState);
    peer.write("lotid=3528;filename=/home/u/bets.txt\n");
    peer.flush();
    QTRY_COMPARE(handled.size(), 1);
    QCOMPARE(handled[0], QString("lotid=3528;filename=/home/u/bets.txt"));
    QTRY_VERIFY(peer.canReadLine());
    QCOMPARE(peer.readLine(), QByteArray("2\n"));
    const THandOver h = ParseHandOver(handled[0]);
    QCOMPARE(h.lotteryType, 23528);
    QCOMPARE(h.fileName, QString("/home/u/bets.txt"));
  }

  // The balance and the day amount are read by the one money reading, wherever
  // the answer puts the amount and whichever marker it carries.
  void balanceAndDayAmount_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("balance");
    QTest::addColumn<QString>("day");
    QTest::newRow("yuan amount on the first child")
        << U("<Resp errcode=\"0000\"><user money=\"￥1,234.5\"/></Resp>") << true << "1234.50"
        << "1234.5";
    QTest::newRow("dollar amount")
        << "<Resp errcode=\"0000\"><user money=\"$88.25\"/></Resp>" << true << "88.25"
        << "88.25";
    QTest::newRow("amount not on the first child")
        << U("<Resp errcode=\"0000\"><user name=\"demo\"/><user><row money=\"￥7.5\"/></user>"
             "</Resp>")
        << true << "7.50"
        << "7.5";
    QTest::newRow("dollar amount after a yuan amount")
        << U("<Resp errcode=\"0000\"><a money=\"￥1.00\"/><b money=\"$2.25\"/></Resp>") << true
        << "2.25"
        << "2.25";
    QTest::newRow("no marker") << "<Resp errcode=\"0000\"><user money=\"12.50\"/></Resp>" << true
                               << "0.00"
                               << "0";
    QTest::newRow("refused") << U("<Resp errcode=\"1001\"><user money=\"￥9.00\"/></Resp>") << false
                             << "0.00"
                             << "0";
  }
  void balanceAndDayAmount() {
    QFETCH(QString, answer);
    QFETCH(bool, success);
    QFETCH(QString, balance);
    QFETCH(QString, day);
    app::TServerReply reply = FakeChannel::Ok(answer);
    reply.success = success;
    channel_.QueueAsync("8224", reply);
    channel_.QueueAsync("8230", reply);
    channel_.MakeSticky("8224");  // the first show and the balance timer ask too
    channel_.MakeSticky("8230");
    Window w(this);
    QTRY_COMPARE(Label(*w, "lblUserBalance"), balance);
    QTRY_COMPARE(Label(*w, "lblBonus"), day);
    QCOMPARE(UserBaseInfo().balance, qint64(qRound64(balance.toDouble() * 10000)));
  }

  // The chosen slow issue's deadlines are kept for the purchase checks; an
  // issue the list does not hold leaves none behind.
  void slowIssueKeepsItsSaleDeadlines() {
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer()));
    channel_.QueueAsync("8201", FakeChannel::Ok(SlowAnswer({"2026143", "2026144"})));
    Window w(this);
    QVERIFY(w->SelectLottery(23529, true, false));
    QTRY_COMPARE(w->findChild<QComboBox*>("cbxIssue")->count(), 2);
    const SaleDeadlines& d = w->IssueSaleDeadlines();
    const auto at = [](const char* t) { return protocol::ParseAnswerTime(t); };
    QVERIFY(d.DsDg == at("2026-12-15 19:30:00"));
    QVERIFY(d.DsWanDg == at("2026-12-15 19:30:00"));
    QVERIFY(d.WanFq == at("2026-12-15 19:30:00"));
    QVERIFY(d.DsUp == at("2026-12-15 18:00:00"));
    QVERIFY(d.DsWanUp == at("2026-12-15 18:00:00"));
    QVERIFY(w->ShowIssueDeadlines("2026143"));
    QVERIFY(w->IssueSaleDeadlines().EndTime == at("2026-12-15 19:30:00"));
    QVERIFY(!w->ShowIssueDeadlines("2099001"));
    QVERIFY(w->IssueSaleDeadlines() == SaleDeadlines{});
  }

  // What the window sends is the command builders' body, byte for byte.
  void bodiesAreTheBuildersBodies() {
    UserBaseInfo().userName = U("张\"三");
    UserBaseInfo().password = "p<&>w";
    channel_.QueueAsync("8201", FakeChannel::Ok(QuickAnswer()));
    Window w(this);
    QVERIFY(w->SelectLottery(23529, true, false));
    w->RefreshUserInfo(false);
    w->RequestNotices();
    w->RefreshServiceTime();
    QVERIFY(WaitForBackgroundWork(20000));  // the service time is asked off the UI thread
    namespace cmd = protocol::commands;
    const std::string user = UserBaseInfo().userName.toStdString();
    const std::string pw = "p<&>w";
    const std::string today =
        platform::TClock::Instance().Now().toString("yyyy-MM-dd").toStdString();
    const std::pair<const char*, std::vector<std::string>> expected[] = {
        // The quick issues at start, the slow issues, the drawn issues of the draw refresh.
        {"8201",
         {cmd::OpenIssuesOfPlay("23", "3", "", 1), cmd::OpenIssues("17", 3, "", 1),
          cmd::OpenIssuesByType("17", 0)}},
        {"8224", {cmd::Balance(user, pw)}},
        {"8230", {cmd::DayBalance(user, pw, today)}},
        {"8229", {cmd::Notices(true)}},
        {"8247", {cmd::ServerTime()}},  // the background refresh of the clock offset
    };
    for (const auto& [code, bodies] : expected) {
      const auto sent = channel_.SentOf(code);
      QVERIFY2(sent.size() >= int(bodies.size()), code);
      for (int i = 0; i < sent.size(); ++i) {
        // Repeated requests of a code send its last body again.
        const std::string& body = bodies[std::min<size_t>(i, bodies.size() - 1)];
        QCOMPARE(sent[i].body.toStdString(), body);
      }
    }
  }

  void noticesFillTheNoticeLine() {
    channel_.QueueAsync("8229",
                        FakeChannel::Ok(U("<Resp errcode=\"0000\"><ad><row adcontent=\"周末加奖\"/>"
                                          "<row adcontent=\"系统维护\"/></ad></Resp>")));
    Window w(this);
    w->RequestNotices();
    QTRY_COMPARE(Label(*w, "msAd"), U("周末加奖"));
    QCOMPARE(w->NoticeLines(), QStringList({U("周末加奖"), U("系统维护")}));
  }

  void closingAsksFirst() {
    platform::TMessageBoxHook boxes;
    Window w(this);
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());
    QCOMPARE(boxes.LastText(), U("确实要退出 [购彩客户端] 吗？"));
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);
    QVERIFY(w->close());
  }

  // The look is one style sheet resource. A resource left out of the link
  // gives an empty sheet and a plain grey window, with no other sign.
  void theLookComesFromTheStyleSheetResource() {
    Window w(this);
    QVERIFY(w->styleSheet().contains("#ledQuickEndTime{"));
    QVERIFY(w->styleSheet().contains("#lblSlowEndTime{"));
    // A widget with a sheet of its own would not follow the resource.
    for (QWidget* c : w->findChildren<QWidget*>())
      QVERIFY2(c->styleSheet().isEmpty(), qPrintable(c->objectName()));
  }

  // The options window shows the stored values, writes them only on apply, and
  // enables the proxy fields only for the typed proxy.
  void optionsWindowKeepsItsValues() {
    WriteGbk(dir_->filePath("instping.ini"),
             "[System]\r\nautoupdate=1\r\nbuyfail=0\r\nrdbUseProxy=1\r\nrdbUseSysProxy=0\r\n"
             "edtProxyIP=10.1.1.1\r\nedtProxyPort=8080\r\npageConfig=1\r\n");
    TAppSettings settings;
    {
      TfrmConfig dlg(&settings);
      QVERIFY(dlg.findChild<QCheckBox*>("chkAutoUpdate")->isChecked());
      QVERIFY(dlg.findChild<QCheckBox*>("chkAutoKj")->isChecked());
      QVERIFY(dlg.findChild<QRadioButton*>("rdbBuyCancel")->isChecked());
      auto* ip = dlg.findChild<QLineEdit*>("edtProxyIP");
      QCOMPARE(ip->text(), QString("10.1.1.1"));
      QVERIFY(ip->isEnabled());
      dlg.findChild<QRadioButton*>("rdbNotUseProxy")->setChecked(true);
      QVERIFY(!ip->isEnabled());
      dlg.findChild<QCheckBox*>("chkAutoKj")->setChecked(false);
      dlg.findChild<QPushButton*>("btnCancel")->click();
    }
    QVERIFY(settings.ReadOptions().autoKj);  // cancelled: nothing written
    {
      TfrmConfig dlg(&settings);
      dlg.findChild<QCheckBox*>("chkAutoKj")->setChecked(false);
      dlg.findChild<QRadioButton*>("rdbNotUseProxy")->setChecked(true);
      dlg.findChild<QPushButton*>("btnOK")->click();
    }
    const TAppSettings::TOptions o = TAppSettings().ReadOptions();
    QVERIFY(!o.autoKj && o.notUseProxy && !o.useProxy && !o.buyFail && o.autoUpdate);
    QCOMPARE(o.proxyIp, QString("10.1.1.1"));
    QCOMPARE(o.pageConfig, 1);
  }

 private:
  // The window as the program builds it: settings, data module, first show.
  class Window {
   public:
    explicit Window(MainWindowTest* t) : dm_(&t->channel_) {
      settings_ = std::make_unique<TAppSettings>();
      w_ = std::make_unique<TfrmMain>(settings_.get(), &dm_);
      w_->show();
    }
    ~Window() {
      platform::TMessageBoxHook closeYes;
      closeYes.QueueAnswer(platform::TMsgAnswer::Yes);
      w_->close();
    }
    TfrmMain* operator->() { return w_.get(); }
    TfrmMain& operator*() { return *w_; }
    TfrmMain* get() { return w_.get(); }

   private:
    TDmLot dm_;
    std::unique_ptr<TAppSettings> settings_;
    std::unique_ptr<TfrmMain> w_;
  };

  static QString Label(TfrmMain& w, const char* name) {
    auto* l = w.findChild<QLabel*>(name);
    return l ? l->text() : QString("<no %1>").arg(name);
  }

  std::unique_ptr<QTemporaryDir> dir_;
  FakeChannel channel_;
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
