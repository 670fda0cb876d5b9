// The main window's draws against a scripted service: the draw cache, the
// refresh paths of the quick, slow, shared-draw and single-match lotteries,
// the recent-draws list, the wait for a closed issue's draw, the new-draw
// probe and the links under the draw panel.
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "FakeChannel.h"
#include "app/AppSettings.h"
#include "app/TDmLot.h"
#include "app/TDrawRefresh.h"
#include "app/TUserBaseInfo.h"
#include "app/TfraIssueArea.h"
#include "app/TfraKjBase.h"
#include "app/TfrmMain.h"
#include "engine/LotteryTable.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "platform/SystemBrowser.h"

using namespace app;

namespace {

// Runs the real main window against a scripted channel and checks what it asks for, what it keeps
// and what it shows. A test first queues answers by request code, then selects a lottery, clicks a
// link or fires a timer, and pumps the event loop so that the answers travel back into the window.
// Results are read from three places: the requests the channel noted, the calls the stub panels
// noted, and the window's own lists and labels. Answers queued under one code are used in order,
// so their order must match the window's requests. The clock is frozen, so issues close only when
// a test moves it.
QString U(const char* s) { return QString::fromUtf8(s); }

// The day is the one the frozen clock is set to, so a time made here compares directly with the
// window's "now".
QDateTime At(int h, int m, int s) { return QDateTime(QDate(2026, 12, 14), QTime(h, m, s)); }
QString Text(const QDateTime& t) { return t.toString("yyyy-MM-dd HH:mm:ss"); }

// One pass is not enough, because handling an answer may send the next request, whose answer is a
// new event. The passes do not wait, so work on another thread needs a QTRY check instead.
void Pump(int passes = 50) {
  for (int i = 0; i < passes; ++i) QCoreApplication::processEvents();
}

// A draw panel that notes what the window asks of it.
class StubPanel : public TfraKjBase {
 public:
  // Calls are kept in order as text, so one comparison covers which method was called, how often
  // and with what.
  QStringList calls;
  void BeginAwaitDraw(int lot, int issue) override {
    calls << QString("await %1 %2").arg(lot).arg(issue);
  }
  void ShowDraw(int lot, int issue, const QString& code) override {
    calls << QString("draw %1 %2 %3").arg(lot).arg(issue).arg(code);
  }
  // The two code parts are joined by "|". A double-colour draw with code "01 02 03 04 05 06" and
  // second code "07" is noted as "record 51 2026100 01 02 03 04 05 06|07 1000".
  void ShowDrawRecord(const DrawRecord& r) override {
    calls << QString("record %1 %2 %3|%4 %5")
                 .arg(r.lottery)
                 .arg(QString::fromStdString(r.issue), QString::fromStdString(r.code),
                      QString::fromStdString(r.code2))
                 .arg(r.sales);
  }
};

// The quick draw list (8231), newest first: count draws from firstIssue down,
// the first closing at firstClose and each one period earlier.
QString QuickDraws(int firstIssue, int count, const QDateTime& firstClose, const char* base,
                   const char* ball, int periodSecs = 600) {
  QString a = "<Resp errcode=\"0000\"><xml>";
  // Issue numbers simply count down. From 1214050 at 10:00 with the default period, the rows are
  // 1214050 at 10:00, 1214049 at 09:50 and 1214048 at 09:40. The two codes are separate
  // attributes, so a test can see which one a lottery reads.
  for (int i = 0; i < count; ++i)
    a += QString("<row lotissue=\"%1\" endtime=\"%2\" basecode=\"%3\" ballcode=\"%4\"/>")
             .arg(firstIssue - i)
             .arg(Text(firstClose.addSecs(-qint64(periodSecs) * i)), base, ball);
  return a + "</xml></Resp>";
}

// The slow issue list (8201 gettype 1) and the range of drawn issues (gettype 0).
QString SlowIssues(const char* issue) {
  // The one issue closes the day after the frozen clock's date, so it stays open throughout a
  // test.
  return QString(
             "<Resp errcode=\"0000\"><list><row expect=\"%1\" allowbuy=\"1\" "
             "buyendtime=\"2026-12-15 19:30:00\" upfileendtime=\"2026-12-15 18:00:00\"/>"
             "</list></Resp>")
      .arg(issue);
}
QString Range(const QStringList& issues) {
  QString a = "<Resp errcode=\"0000\"><issues>";
  // Both attributes get the same number, as arg() replaces each occurrence of %1.
  for (const QString& i : issues) a += QString("<row expect=\"%1\" lotissue=\"%1\"/>").arg(i);
  return a + "</issues></Resp>";
}

// Draw records (8236): one "info" per code, each with two prize levels.
QString Infos(const QList<QPair<QString, QString>>& issueAndCode) {
  QString a = "<Resp errcode=\"0000\"><xml>";
  for (const auto& [issue, code] : issueAndCode)
    a += QString(
             "<info expect=\"%1\" isopen=\"1\" endtime=\"2026-12-13 20:30:00\" code=\"%2\" "
             "sale=\"1000\" balance=\"2000\"><prize name=\"一等奖\" money=\"500\" count=\"1\"/>"
             "<prize name=\"二等奖\" money=\"50\" count=\"9\"/></info>")
             .arg(issue, code);
  return a + "</xml></Resp>";
}

}  // namespace

// QtTest calls init before and cleanup after each test on this one object, so members keep their
// values between tests unless init replaces them.
class DrawRefreshTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // The folder and its file are ready before the data module and the window are built.
    platform::SetDataFolder(dir_->path());
    QFile f(dir_->filePath("user_http.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The lottery names are written as GBK bytes, not UTF-8. The list holds the seven lotteries
    // the tests select.
    QStringEncoder gbk("GBK");
    f.write(
        gbk(U("[ulot]\r\n23009=11选5\r\n10401=重庆时时彩\r\n51=双色球\r\n33=排列三\r\n"
              "35=排列五\r\n41=北京单场\r\n13001=江西时时彩\r\n")));
    f.close();
    // A fresh channel drops answers left over from the test before. It is assigned in place, so
    // its address stays valid for those who hold a pointer to it.
    channel_ = FakeChannel();
    SetChannel(&channel_);
    UserBaseInfo() = TUserBaseInfo();
    UserBaseInfo().loggedIn = true;
    UserBaseInfo().userName = "demo";
    UserBaseInfo().password = "pw";
    // Five past ten lies between the 10:00 close of the newest scripted draws and the 10:10 close
    // of the first scripted issue.
    platform::TClock::Instance().SetNow(At(10, 5, 0));
    platform::TClock::Instance().SetClockOffsetMs(0);
    TfrmMain::SetLoginRunner([](const QString&, const QString&) { return -1; });
    dm_ = std::make_unique<TDmLot>(&channel_);
    settings_ = std::make_unique<TAppSettings>();
    w_ = std::make_unique<TfrmMain>(settings_.get(), dm_.get());
    // New panels for each test, so the notes start empty. The order here is the one the Digit,
    // Odds and Slow helpers rely on.
    for (StubPanel*& p : panels_) p = new StubPanel;
    w_->IssueArea()->SetDrawPanels(panels_[0], panels_[1], panels_[2]);
    w_->show();
    Pump();
    // Whatever the window asked for while starting is forgotten, so the tests count only their own
    // requests.
    channel_.ClearSent();
  }
  void cleanup() {
    platform::TMessageBoxHook closeYes;
    // The answer is queued before close(), so a question asked on closing does not wait for a
    // user. The hook has to live until the window has closed.
    closeYes.QueueAnswer(platform::TMsgAnswer::Yes);
    w_->close();
    // The window goes before the channel is withdrawn, since it may still use the channel until
    // then.
    w_.reset();
    SetChannel(nullptr);
    platform::TClock::Instance().UseSystemTime();
  }

  void slowLotteryIsAskedOncePerRun() {
    // A first visit takes four answers: the issue list, the range of drawn issues, the records of
    // those draws, and the record of the newest draw for the panel.
    channel_.QueueAsync("8201", FakeChannel::Ok(SlowIssues("2026101")));
    channel_.QueueAsync("8201", FakeChannel::Ok(Range({"2026100", "2026099"})));
    channel_.QueueAsync("8236", FakeChannel::Ok(Infos({{"2026100", "01 02 03 04 05 06|07"},
                                                       {"2026099", "03 04 05 06 07 08|09"}})));
    channel_.QueueAsync("8236", FakeChannel::Ok(Infos({{"2026100", "01 02 03 04 05 06|07"}})));
    QVERIFY(w_->SelectLottery(kLotSsq, false, false));
    Pump();
    QCOMPARE(w_->HeldDraws(kLotSsq).size(), size_t(2));
    QCOMPARE(Slow().calls, QStringList{"record 51 2026100 01 02 03 04 05 06|07 1000"});
    QCOMPARE(Row(0), (QStringList{"2026100", "01 02 03 04 05 06|07", "2026-12-13"}));

    // Selecting another lottery in between makes the return to 51 a real change. Its requests are
    // then cleared so that they do not count.
    QVERIFY(w_->SelectLottery(kLotDlc, false, false));
    Pump();
    channel_.ClearSent();
    Slow().calls.clear();
    // Only the issue list is queued for the second visit, as the draws should come from the cache.
    channel_.QueueAsync("8201", FakeChannel::Ok(SlowIssues("2026101")));
    QVERIFY(w_->SelectLottery(kLotSsq, false, false));
    Pump();
    QVERIFY2(channel_.SentOf("8236").isEmpty(),
             "the cached draws and record are shown as they are");
    for (const FakeChannel::Sent& s : channel_.SentOf("8201"))
      QVERIFY2(!s.body.contains("gettype=\"0\""), qPrintable("no draw range asked: " + s.body));
    // The panel gets the full record again although no 8236 was sent, so the record is cached
    // along with the list.
    QCOMPARE(Slow().calls, QStringList{"record 51 2026100 01 02 03 04 05 06|07 1000"});
    QCOMPARE(Row(1).value(0), QString("2026099"));
  }

  void quickDrawListKeepsTheLotterysRows_data() {
    QTest::addColumn<int>("lot");
    QTest::addColumn<int>("kept");
    // Each lottery is offered the same 150 draws, more than any of the three limits, so the number
    // kept is the lottery's own.
    QTest::newRow("10401 keeps 120 of 150") << int(kLotSsc) << 120;
    QTest::newRow("13001 keeps 84") << int(kLotJxSsc) << 84;
    QTest::newRow("23009 keeps 100") << int(kLotDlc) << 100;
  }
  void quickDrawListKeepsTheLotterysRows() {
    QFETCH(int, lot);
    QFETCH(int, kept);
    channel_.QueueAsync(
        "8231", FakeChannel::Ok(QuickDraws(1214050, 150, At(10, 0, 0), "12345", "1,2,3,4,5")));
    QVERIFY(w_->SelectLottery(lot, false, true));
    Pump();
    const TArrBaseIssue& held = w_->HeldDraws(lot);
    QCOMPARE(int(held.size()), kept);
    // The newest draw is still in front, so the cut did not take rows from that end.
    QCOMPARE(held.front().issue, 1214050);
    // The list on screen stops at six rows however many draws are held. Quick lotteries show only
    // the time of day.
    QCOMPARE(RecentList()->topLevelItemCount(), 6);
    QCOMPARE(Row(0).value(2), QString("10:00"));
  }

  void quickDrawShownInThePanelAndHandedOn() {
    QSignalSpy shown(w_.get(), &TfrmMain::drawsShown);
    // The two codes hold the same numbers in opposite order, so reading the wrong attribute would
    // show at once.
    channel_.QueueAsync("8231", FakeChannel::Ok(QuickDraws(2026121405, 3, At(10, 0, 0),
                                                           "01 02 03 04 05", "05 04 03 02 01")));
    w_->SelectLottery(kLotDlc, false, true);
    Pump();
    // 23009 reads its code from "ballcode", and the panel shows the second code.
    QCOMPARE(Digit().calls, QStringList{"draw 23009 2026121405 05 04 03 02 01"});
    QCOMPARE(Row(0).value(1), QString("05 04 03 02 01"));
    // One signal carries the whole list of three draws, not one signal for each draw.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown[0][0].toInt(), int(kLotDlc));
    QCOMPARE(shown[0][1].value<TArrBaseIssue>().size(), size_t(3));
  }

  void lateDrawAnswerForALotteryLeftChangesNothing() {
    // While the channel holds, requests go out but their answers wait. This lets the selection
    // move on before the first answer arrives.
    channel_.SetHold(true);
    channel_.QueueAsync(
        "8231", FakeChannel::Ok(QuickDraws(1214050, 10, At(10, 0, 0), "12345", "1,2,3,4,5")));
    w_->SelectLottery(kLotSsc, false, false);
    channel_.QueueAsync("8201", FakeChannel::Ok(SlowIssues("2026101")));
    w_->SelectLottery(kLotSsq, false, false);
    channel_.SetHold(false);
    // Both answers are delivered only now, with 51 selected, so the draws for 10401 come too late.
    channel_.Release();
    Pump();
    QVERIFY2(w_->HeldDraws(kLotSsc).empty(), "the draws of the lottery left are not taken");
    QVERIFY(Digit().calls.isEmpty());
    QCOMPARE(RecentList()->topLevelItemCount(), 0);
  }

  void sharedDrawGivesEachLotteryItsOwnCode_data() {
    QTest::addColumn<int>("lot");
    QTest::addColumn<QString>("code");
    QTest::newRow("排列三: the three digits") << int(kLotP3) << "123";
    QTest::newRow("排列五: all five") << int(kLotP5) << "12345";
  }
  void sharedDrawGivesEachLotteryItsOwnCode() {
    QFETCH(int, lot);
    QFETCH(QString, code);
    // Each issue comes twice, with three digits and with five. Lottery 33 must keep 123 and 987,
    // and 35 must keep 12345 and 98765.
    const QString both =
        Infos({{"2026300", "123"}, {"2026300", "12345"}, {"2026299", "987"}, {"2026299", "98765"}});
    channel_.QueueAsync("8201", FakeChannel::Ok(SlowIssues("2026301")));
    channel_.QueueAsync("8201", FakeChannel::Ok(Range({"2026300", "2026299"})));
    channel_.QueueAsync("8236", FakeChannel::Ok(both));
    // The answer for the newest draw is mixed as well, so the same choice has to be made for the
    // panel's record.
    channel_.QueueAsync("8236", FakeChannel::Ok(Infos({{"2026300", "123"}, {"2026300", "12345"}})));
    w_->SelectLottery(lot, false, false);
    Pump();
    const TArrBaseIssue& held = w_->HeldDraws(lot);
    QCOMPARE(int(held.size()), 2);
    // Two rows alone could still be both codes of one issue; the length check shows that each row
    // belongs to the selected lottery.
    for (const TBaseIssueRec& r : held) QCOMPARE(int(r.code.size()), int(code.size()));
    QCOMPARE(Row(0).value(1), code);
    QCOMPARE(Slow().calls.size(), 1);
    // Only the start is compared: the code must end right at the "|", so 123 cannot pass for
    // 12345.
    QVERIFY2(Slow().calls[0].startsWith(QString("record %1 2026300 %2|").arg(lot).arg(code)),
             qPrintable(Slow().calls[0]));
  }

  void singleMatchResultsFromTheWorker() {
    // Builds one match. The item number is padded to three digits, so 5 becomes "005". A result of
    // "-1" marks a match not yet played and is copied into all five result fields; otherwise the
    // other four hold "1".
    auto match = [](const char* issue, int item, const char* spf) {
      return QString(
                 "<info issue=\"%1\" itemid=\"%2\" lotendtime=\"2026-12-13 22:00:00\" "
                 "rzspf=\"%3\" rzjqs=\"%4\" rzsxp=\"%4\" rzcbf=\"%4\" rzbqc=\"%4\"/>")
          .arg(issue)
          .arg(item, 3, 10, QChar('0'))
          .arg(spf, QString(spf) == "-1" ? "-1" : "1");
    };
    QString first = "<Resp errcode=\"0000\"><xml>";
    // Match 3 of the newer issue is unplayed, which leaves four results there; the older issue has
    // all five.
    for (int i = 1; i <= 5; ++i) first += match("261214", i, i == 3 ? "-1" : "3");
    first += "</xml></Resp>";
    QString second = "<Resp errcode=\"0000\"><xml>";
    for (int i = 1; i <= 5; ++i) second += match("261207", i, "0");
    second += "</xml></Resp>";
    // These two go into the plain queue, not the asynchronous one, and are used newest issue
    // first, in the order of the drawn range below.
    channel_.QueuePlain("8236", first);
    channel_.QueuePlain("8236", second);
    channel_.QueueAsync("8201",
                        FakeChannel::Ok("<Resp errcode=\"0000\"><list><row lotissue=\"261221\" "
                                        "endtime=\"2026-12-20 22:00:00\"/></list></Resp>"));
    channel_.QueueAsync("8201",
                        FakeChannel::Ok("<Resp errcode=\"0000\"><issues>"
                                        "<row lotissue=\"261214\"/><row lotissue=\"261207\"/>"
                                        "</issues></Resp>"));
    w_->SelectLottery(kLotBd, false, false);
    // The results come from another thread, so the test polls instead of pumping. Seven are kept:
    // the four played matches of 261214, then matches 5, 4 and 3 of 261207.
    QTRY_COMPARE_WITH_TIMEOUT(int(w_->HeldDraws(kLotBd).size()), 7, 20000);
    const TArrBaseIssue& held = w_->HeldDraws(kLotBd);
    // Four of the first issue (one match unplayed), last match first, then three of the second.
    QCOMPARE(held[0].issue, 261214005);
    QCOMPARE(held[3].issue, 261214001);
    QCOMPARE(held[4].issue, 261207005);
    QCOMPARE(held[6].issue, 261207003);
    // Match 5 has 3 in rzspf and 1 in its other four result fields, and is turned into a text of
    // four parts.
    QCOMPARE(QString::fromStdString(held[0].code), U("胜,进1球,下+单,1:1"));
    QCOMPARE(Row(0), (QStringList{"261214-005", U("胜,进1球,下+单,1:1"), "12-13 22:00"}));
    QVERIFY2(Odds().calls.isEmpty(), "the odds panel shows no draw");
  }

  void recentListColumnsOfTheLottery_data() {
    QTest::addColumn<int>("lot");
    QTest::addColumn<int>("issueWidth");
    QTest::addColumn<int>("timeWidth");
    // Quick lotteries show a short time such as "10:00" and take 68; the others show a date and
    // take 88.
    QTest::newRow("10401: long issue numbers") << int(kLotSsc) << 98 << 68;
    QTest::newRow("23009: other quick lotteries") << int(kLotDlc) << 78 << 68;
    QTest::newRow("51: slow lotteries") << int(kLotSsq) << 58 << 88;
    QTest::newRow("41: match issues") << int(kLotBd) << 75 << 88;
  }
  void recentListColumnsOfTheLottery() {
    QFETCH(int, lot);
    QFETCH(int, issueWidth);
    QFETCH(int, timeWidth);
    QVERIFY(w_->SelectLottery(lot, false, true));
    QCOMPARE(RecentList()->columnWidth(0), issueWidth);
    QCOMPARE(RecentList()->columnWidth(2), timeWidth);
    // The code column takes the space that is left, so it has no fixed width to compare.
    QCOMPARE(RecentList()->header()->sectionResizeMode(1), QHeaderView::Stretch);
  }

  void closedIssueAwaitsItsDrawUntilTheDrawsArrive() {
    QString issues = "<Resp errcode=\"0000\">";
    // Three issues in a row stop selling at 10:10, 10:20 and 10:30, with the official end two
    // minutes after each. At 10:05 the first one is open.
    for (int i = 0; i < 3; ++i)
      issues += QString(
                    "<row lotid=\"23\" expect=\"%1\" endtime=\"%2\" guanfangendtime=\"%3\" "
                    "issale=\"0\"/>")
                    .arg(2026121401 + i)
                    .arg(Text(At(10, 10, 0).addSecs(600 * i)),
                         Text(At(10, 10, 0).addSecs(600 * i + 120)));
    issues += "</Resp>";
    channel_.QueueAsync("8201", FakeChannel::Ok(issues));
    w_->SelectLottery(kLotDlc, false, true);
    Pump();
    QTimer* kj = w_->findChild<QTimer*>("TimerKaiJiang");
    QVERIFY(kj);
    QCOMPARE(kj->interval(), 20000);
    QVERIFY2(Digit().calls.isEmpty(), "the first issue shown is no closed one");

    // The same open issue again, as a fresh issue list gives it: nothing closed.
    w_->CountdownTick(true);
    QVERIFY(Digit().calls.isEmpty());

    // Stopped by hand, so that finding it active afterwards proves the tick started it.
    kj->stop();
    // One second past the first issue's close, the tick moves on to the next issue and the one
    // just closed starts waiting for its draw.
    platform::TClock::Instance().SetNow(At(10, 10, 1));
    w_->CountdownTick(false);
    QCOMPARE(Digit().calls, QStringList{"await 23009 2026121401"});
    QVERIFY2(kj->isActive(), "the draw is refreshed while it is awaited");

    // The newest draw here is the awaited issue 2026121401. The first code is left empty because
    // this lottery reads the other attribute.
    channel_.QueueAsync(
        "8231", FakeChannel::Ok(QuickDraws(2026121401, 2, At(10, 10, 0), "", "01 02 03 04 05")));
    // Emits the timer's signal directly, so the test need not wait twenty seconds.
    QMetaObject::invokeMethod(kj, "timeout");
    Pump();
    QVERIFY2(!kj->isActive(), "arrived draws end the wait's refresh");
    QCOMPARE(Digit().calls.last(), QString("draw 23009 2026121401 01 02 03 04 05"));
  }

  void probeRefreshesWhenTheNewestCloseDiffers_data() {
    QTest::addColumn<QDateTime>("newestClose");
    QTest::addColumn<int>("refreshes");
    // The probe's answer has issue 1214051 in both rows, one above the newest held. Only the close
    // time differs between the rows, so it alone decides whether a refresh follows.
    QTest::newRow("a newer draw: refreshed") << At(10, 12, 0) << 1;
    QTest::newRow("the draw shown: nothing") << At(10, 0, 0) << 0;
  }
  void probeRefreshesWhenTheNewestCloseDiffers() {
    QFETCH(QDateTime, newestClose);
    QFETCH(int, refreshes);
    channel_.QueueAsync("8231", FakeChannel::Ok(QuickDraws(1214050, 5, At(10, 0, 0), "12345", "")));
    w_->SelectLottery(kLotSsc, false, false);
    Pump();
    QCOMPARE(w_->HeldDraws(kLotSsc).size(), size_t(5));
    channel_.ClearSent();
    channel_.QueueAsync("8231", FakeChannel::Ok(QuickDraws(1214051, 5, newestClose, "12345", "")));
    QMetaObject::invokeMethod(w_->findChild<QTimer*>("tmr1"), "timeout");
    Pump();
    // The probe itself is one 8231 request and a refresh is a second: 10:12 against the held 10:00
    // gives two, and an equal 10:00 gives one.
    QCOMPARE(channel_.SentOf("8231").size(), 1 + refreshes);
  }

  void chartLinksFollowTheLottery() {
    w_->SelectLottery(kLotP3, false, true);
    QCOMPARE(Link("lblChart1")->text(), U("开奖号码走势"));
    // isHidden asks about the label itself, not whether its parents are on screen.
    QVERIFY(!Link("lblChart8")->isHidden());
    w_->SelectLottery(kLotBd, false, true);
    QCOMPARE(Link("lblChart1")->text(), U("单场开奖公告"));
    QVERIFY2(Link("lblChart8")->isHidden(), "41 has seven chart pages");
    w_->SelectLottery(kLotSsq, false, true);
    QCOMPARE(Link("lblChart4")->text(), U("蓝球K线走势"));

    // The hook notes the addresses and must exist before the click.
    platform::TBrowserHook browser;
    Click("lblChart4");
    QCOMPARE(browser.Opened().size(), 1);
    QVERIFY2(browser.Opened()[0].contains("tubiao"), qPrintable(browser.Opened()[0]));
  }

  void drawNoticesAndLocalTrendLinks() {
    QSignalSpy board(w_.get(), &TfrmMain::drawBoardRequested);
    QSignalSpy trend(w_.get(), &TfrmMain::localTrendRequested);
    platform::TBrowserHook browser;
    w_->SelectLottery(kLotSsc, false, true);
    // The same link has two targets: a quick lottery asks for the draw board by signal and opens
    // no page, while a slow one opens a page and sends no signal.
    Click("lblKjMore");
    QCOMPARE(board.count(), 1);
    QCOMPARE(board[0][0].toInt(), int(kLotSsc));
    Click("lblLocalTrend");
    QCOMPARE(trend.count(), 1);
    QVERIFY(browser.Opened().isEmpty());

    w_->SelectLottery(kLotSsq, false, true);
    Click("lblKjMore");
    QCOMPARE(board.count(), 1);
    // A slow lottery's notices are the web page.
    QCOMPARE(browser.Opened().size(), 1);
    QVERIFY(browser.Opened()[0].contains("kaijiang"));

    // Selecting 51 sent requests of its own, so they are cleared before the refresh is counted.
    channel_.ClearSent();
    Click("lblKjRefresh");
    // 刷新 runs the draw refresh.
    QCOMPARE(channel_.SentOf("8201").size(), 1);
  }

 private:
  StubPanel& Digit() { return *panels_[0]; }
  StubPanel& Odds() { return *panels_[1]; }
  StubPanel& Slow() { return *panels_[2]; }
  QTreeWidget* RecentList() { return w_->findChild<QTreeWidget*>("lvwLastKj"); }
  QStringList Row(int i) {
    QTreeWidgetItem* it = RecentList()->topLevelItem(i);
    // A missing row gives an empty list, so a check on it fails with a readable difference instead
    // of crashing.
    if (!it) return {};
    return {it->text(0), it->text(1), it->text(2)};
  }
  QLabel* Link(const char* name) { return w_->findChild<QLabel*>(name); }
  void Click(const char* name) {
    QLabel* l = Link(name);
    // A failure here leaves only this helper. The calling test is marked as failed but runs on to
    // its next line.
    QVERIFY2(l, name);
    QTest::mouseClick(l, Qt::LeftButton);
    Pump();
  }

  // Members are destroyed in reverse order, so the window goes before the settings and the data
  // module it points to, and the data module before its channel.
  std::unique_ptr<QTemporaryDir> dir_;
  FakeChannel channel_;
  std::unique_ptr<TDmLot> dm_;
  std::unique_ptr<TAppSettings> settings_;
  std::unique_ptr<TfrmMain> w_;
  StubPanel* panels_[3] = {};
};

// The window and its labels need a GUI application object, which this macro creates before the
// tests run.
QTEST_MAIN(DrawRefreshTest)
#include "DrawRefreshTest.moc"
