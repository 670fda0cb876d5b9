// The three draw panels driven as the main window drives them: codes and
// records handed in, the rolling timer ticked by hand, widgets read by name.
// With BETDESK_SHOTS_DIR set the panels are also saved as pictures there.
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <chrono>
#include <memory>

#include "app/TfraIssueArea.h"
#include "engine/Catalogue.h"
#include "platform/SystemBrowser.h"
#include "ui/draws/TfraKjOddZc.h"
#include "ui/draws/TfraKjSlow.h"
#include "ui/draws/TfraKjSsc.h"

using ui::DrawRecord;

namespace {

// What ball i shows: its reading, "" for an empty ball, "-" when hidden.
QStringList Balls(QWidget* panel, int count) {
  QStringList out;
  for (int i = 1; i <= count; ++i) {
    auto* ball = panel->findChild<QLabel*>(QString("imgCode%1").arg(i));
    // A missing ball gives a one-entry list naming it, so the caller's comparison fails with that
    // name in its output and no null pointer is read.
    if (!ball) return {"missing imgCode" + QString::number(i)};
    // isHidden() reads the widget's own hide flag. isVisible() would be false for every ball here,
    // since most tests never show the panel.
    out << (ball->isHidden() ? QString("-") : ball->property("ball").toString());
  }
  return out;
}

// The slow panel's balls: "r:07" for a red ball reading 07, "-" when hidden.
QStringList SlowBalls(QWidget* panel) {
  // A ball's reading sits in a separate label, lblCode, while its colour is a property of imgCode.
  // Only the first letter of the colour is kept, so a red ball reading 07 gives "r:07".
  QStringList out;
  for (int i = 1; i <= 8; ++i) {
    auto* ball = panel->findChild<QLabel*>(QString("imgCode%1").arg(i));
    auto* text = panel->findChild<QLabel*>(QString("lblCode%1").arg(i));
    if (ball->isHidden()) {
      out << "-";
      continue;
    }
    out << ball->property("ballColour").toString().left(1) + ":" + text->text();
  }
  return out;
}

// A label that isn't found returns text such as "<no lblIssue>", which matches no expected value
// and names the widget in the failure.
QString Text(QWidget* panel, const char* name) {
  auto* label = panel->findChild<QLabel*>(name);
  return label ? label->text() : QString("<no %1>").arg(name);
}

// Found by object name, so the panel must keep its timer as a child called "Timer1".
QTimer* Timer1(QWidget* panel) { return panel->findChild<QTimer*>("Timer1"); }

// Emits the timer's signal at once, so the panel reacts without real waiting. The tick itself
// changes neither the interval nor the active state; what changes there after a tick was done by
// the panel.
void Tick(QWidget* panel) { QVERIFY(QMetaObject::invokeMethod(Timer1(panel), "timeout")); }

// Goes through the same issue formatting as the application, so these tests check which issue a
// panel shows and leave the number format itself alone.
QString IssueCaption(int lottery, int issue) {
  return "第 " + app::IssueDisplayText(lottery, issue) + " 期";
}

// Does nothing unless the picture folder is set. The panel must be shown and its events processed
// before the grab, so that layout and painting are up to date.
void Shot(QWidget* panel, const QString& name) {
  const QString dir = qEnvironmentVariable("BETDESK_SHOTS_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  panel->resize(360, panel->sizeHint().height() + 10);
  panel->show();
  QCoreApplication::processEvents();
  panel->grab().save(QDir(dir).filePath(name + ".png"));
}

// Fields not passed in keep the defaults of DrawRecord. The notice test relies on this: a record
// without sales must read "0" and one without a draw time must show no date.
DrawRecord Record(int lottery, const char* issue, const char* code, const char* code2) {
  DrawRecord r;
  r.lottery = lottery;
  r.issue = issue;
  r.code = code;
  r.code2 = code2;
  return r;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Every test builds its own panel, so no panel state
// carries over; the lottery names set at the start are shared.
class DrawPanelsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the first test. The slow panel's titles depend on these names: lottery 51
  // must read "双色球 开奖公告" and 10022 "七星彩 开奖公告".
  void initTestCase() {
    SetLotteryNames(std::make_shared<TLotteryNameList>(
        std::vector<std::string>{"51=双色球", "10022=七星彩", "23529=超级大乐透"},
        std::map<int32_t, std::string>{}));
  }
  // The name list is global state, so it is taken down again after the last test.
  void cleanupTestCase() { SetLotteryNames(nullptr); }

  void quickPanelShowsDraw_data() {
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("balls");
    // True expects imgSsc shown and imgSsl hidden, false the reverse. The rows that light only
    // balls 2 to 4 all use false.
    QTest::addColumn<bool>("fiveBallBackground");

    // Digit draws have no separators, so each character is one ball: "90817" gives 9, 0, 8, 1, 7.
    QTest::newRow("10401: five digits on five balls")
        << 10401 << "90817"
        << "重庆福彩 时时彩 开奖" << QStringList{"9", "0", "8", "1", "7"} << true;
    QTest::newRow("13001: its own caption, five balls")
        << 13001 << "12345"
        << "江西福彩 时时彩 开奖" << QStringList{"1", "2", "3", "4", "5"} << true;
    QTest::newRow("10202: a 3-character draw lights balls 2 to 4")
        << 10202 << "305"
        << "上海风采 时时乐 开奖" << QStringList{"-", "3", "0", "5", "-"} << false;
    // Number draws are split at blanks and keep their leading zero: "05 17 30" reads 05, not 5.
    QTest::newRow("20406: three numbers land on balls 2 to 4")
        << 20406 << "05 17 30"
        << "重庆体彩 快乐123 开奖" << QStringList{"-", "05", "17", "30", "-"} << false;
    QTest::newRow("21406: five numbers")
        << 21406 << "02 04 06 08 11"
        << "体彩 十一运夺金 开奖" << QStringList{"02", "04", "06", "08", "11"} << true;
    QTest::newRow("21407: numbers up to 23")
        << 21407 << "01 05 23 11 12"
        << "齐鲁风采 群英会 开奖" << QStringList{"01", "05", "23", "11", "12"} << true;
    QTest::newRow("23009: five numbers")
        << 23009 << "01 05 11 03 09"
        << "体彩 11选5 开奖" << QStringList{"01", "05", "11", "03", "09"} << true;
    QTest::newRow("23105: numbers up to 22")
        << 23105 << "22 01 02 03 04"
        << "湖南体彩 即乐彩 开奖" << QStringList{"22", "01", "02", "03", "04"} << true;
    QTest::newRow("a lottery without panel facts: default caption, three digit balls")
        << 52 << "123"
        << "重庆福彩 时时彩 开奖" << QStringList{"-", "1", "2", "3", "-"} << false;
    // Malformed draws: nothing made up, nothing out of range.
    QTest::newRow("a 3-digit draw on five balls leaves the outer balls empty, not 0")
        << 10401 << "123"
        << "重庆福彩 时时彩 开奖" << QStringList{"", "1", "2", "3", ""} << true;
    QTest::newRow("an empty draw shows empty balls")
        << 10401 << ""
        << "重庆福彩 时时彩 开奖" << QStringList{"", "", "", "", ""} << true;
    // A bad character uses up its own place, so the 4 and 5 after the "x" stay on balls 4 and 5
    // and don't move left.
    QTest::newRow("a letter in a digit draw shows an empty ball")
        << 10401 << "12x45"
        << "重庆福彩 时时彩 开奖" << QStringList{"1", "2", "", "4", "5"} << true;
    // 12 is above the range, 00 below it and "ab" no number. Each leaves its own ball empty, so 05
    // still lands on ball 5.
    QTest::newRow("numbers outside 1..11 and non-numbers are empty balls")
        << 23009 << "01 12 00 ab 05"
        << "体彩 11选5 开奖" << QStringList{"01", "", "", "", "05"} << true;
    // Short number draws fill from the left, unlike the 3-digit draw above, which is placed in the
    // middle.
    QTest::newRow("a short number draw fills what it has")
        << 23009 << "01 02"
        << "体彩 11选5 开奖" << QStringList{"01", "02", "", "", ""} << true;
    // The layout comes from the lottery, not from the code: even with nothing to show, balls 1 and
    // 5 are hidden and the middle three are empty.
    QTest::newRow("20406 with an empty draw")
        << 20406 << ""
        << "重庆体彩 快乐123 开奖" << QStringList{"-", "", "", "", "-"} << false;
  }
  void quickPanelShowsDraw() {
    QFETCH(int, lottery);
    QFETCH(QString, code);
    QFETCH(QString, caption);
    QFETCH(QStringList, balls);
    QFETCH(bool, fiveBallBackground);
    ui::TfraKjSsc panel;
    panel.ShowDraw(lottery, 2026121401, code);
    QCOMPARE(Text(&panel, "lblCaption"), caption);
    QCOMPARE(Text(&panel, "lblIssue"), IssueCaption(lottery, 2026121401));
    QCOMPARE(Balls(&panel, 5), balls);
    // The two backgrounds exclude each other, so both are checked against the same flag.
    QCOMPARE(panel.findChild<QLabel*>("imgSsc")->isHidden(), !fiveBallBackground);
    QCOMPARE(panel.findChild<QLabel*>("imgSsl")->isHidden(), fiveBallBackground);
    // Showing a draw that nobody was waiting for must not start the timer.
    QVERIFY(!Timer1(&panel)->isActive());
  }

  // Before any draw the panel has lottery 0 and the three-ball layout, with an 8 on each visible
  // ball.
  void quickPanelStartsWithEights() {
    ui::TfraKjSsc panel;
    QCOMPARE(panel.Lottery(), 0);
    QCOMPARE(Balls(&panel, 5), (QStringList{"-", "8", "8", "8", "-"}));
    QVERIFY(!Timer1(&panel)->isActive());
  }

  void rollingStartsAfterTheWaitAndStopsAtTheDraw_data() {
    QTest::addColumn<int>("lottery");
    // The wait depends on the lottery and is read from the timer's interval, so no test has to sit
    // through it.
    QTest::addColumn<int>("waitMs");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::addColumn<QString>("code");
    // lowest -1: digit balls 0..9.
    QTest::newRow("20406 waits a minute; numbers 1..30") << 20406 << 60000 << 1 << 30 << "01 02 03";
    QTest::newRow("21406 waits two minutes; 1..11")
        << 21406 << 120000 << 1 << 11 << "01 02 03 04 05";
    QTest::newRow("23009 waits two minutes; 1..11")
        << 23009 << 120000 << 1 << 11 << "11 10 09 08 07";
    QTest::newRow("23105 waits two minutes; 1..22")
        << 23105 << 120000 << 1 << 22 << "22 21 20 19 18";
    QTest::newRow("21407 waits half a minute; 1..23")
        << 21407 << 30000 << 1 << 23 << "23 01 02 03 04";
    QTest::newRow("10401 waits ten seconds; digits") << 10401 << 10000 << -1 << 9 << "01234";
    QTest::newRow("10202 waits ten seconds; digits") << 10202 << 10000 << -1 << 9 << "567";
  }
  void rollingStartsAfterTheWaitAndStopsAtTheDraw() {
    QFETCH(int, lottery);
    QFETCH(int, waitMs);
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QFETCH(QString, code);
    ui::TfraKjSsc panel;
    // This draw only puts issue 100 on the panel, so that its caption can be seen to stay during
    // the wait. 20406 is named because its code "01 02 03" is 8 characters long and the length
    // test alone would miss that it has three balls.
    panel.ShowDraw(lottery, 100, lottery == 20406 || code.size() == 3 ? "000" : "00000");
    panel.BeginAwaitDraw(lottery, 101);
    QTimer* timer = Timer1(&panel);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), waitMs);
    // Nothing rolls during the wait: the last draw stays up.
    QCOMPARE(Text(&panel, "lblIssue"), IssueCaption(lottery, 100));

    // The first tick ends the wait: the interval drops to 100 ms for rolling and the caption moves
    // on to the awaited issue.
    Tick(&panel);
    QCOMPARE(timer->interval(), 100);
    QCOMPARE(Text(&panel, "lblIssue"), IssueCaption(lottery, 101));
    // Every rolled ball reads a number the lottery can draw.
    QSet<QString> seen;
    // Many rolls make an out-of-range number likely to turn up. At 100 ms each, 300 real ticks
    // would take 30 seconds; ticked by hand they don't wait.
    for (int n = 0; n < 300; ++n) {
      Tick(&panel);
      for (const QString& ball : Balls(&panel, 5)) {
        // Three-ball lotteries keep balls 1 and 5 hidden while rolling, and those have no reading
        // to check.
        if (ball == "-") continue;
        bool ok = false;
        const int value = ball.toInt(&ok);
        QVERIFY2(ok, qPrintable(ball));
        if (lowest < 0) {
          // Digit balls show one character, while number balls below are padded to two, such as
          // "05". The size check catches a roll in the wrong style even when its value is in
          // range.
          QCOMPARE(ball.size(), 1);
          QVERIFY2(value >= 0 && value <= highest, qPrintable(ball));
        } else {
          QCOMPARE(ball.size(), 2);
          QVERIFY2(value >= lowest && value <= highest, qPrintable(ball));
        }
        seen.insert(ball);
      }
    }
    QVERIFY(seen.size() > 1);  // it does roll

    panel.ShowDraw(lottery, 101, code);
    QVERIFY(!timer->isActive());
    QCOMPARE(Text(&panel, "lblIssue"), IssueCaption(lottery, 101));
    // Without the hidden balls, the readings must join back into the code handed in: "-", 5, 6, 7,
    // "-" becomes "567", and number draws are joined with blanks. No rolled value can be left
    // over.
    QStringList shown = Balls(&panel, 5);
    shown.removeAll("-");
    QCOMPARE(shown.join(lowest < 0 ? "" : " "), code);
  }

  void drawDuringTheWaitStopsBeforeRolling() {
    ui::TfraKjSsc panel;
    // No tick follows, so the panel is still waiting when the draw arrives.
    panel.BeginAwaitDraw(23009, 5001);
    panel.ShowDraw(23009, 5001, "01 02 03 04 05");
    QVERIFY(!Timer1(&panel)->isActive());
    QCOMPARE(Timer1(&panel)->interval(), 120000);  // never switched to rolling
    QCOMPARE(Balls(&panel, 5), (QStringList{"01", "02", "03", "04", "05"}));
  }

  // The draw refresh keeps handing the newest draw it has, which is the one
  // before the awaited issue until that is drawn.
  void drawOfAnotherIssue_data() {
    QTest::addColumn<bool>("rollingFirst");
    QTest::addColumn<int>("lottery");
    QTest::addColumn<int>("issue");
    QTest::addColumn<bool>("timerRuns");
    // When false, the handed-in draw must be ignored and the caption must stay on the awaited
    // issue 5001.
    QTest::addColumn<bool>("codeShown");
    QTest::newRow("the previous draw during the wait is shown and the wait goes on")
        << false << 10401 << 5000 << true << true;
    // 5000 is before the awaited 5001. Showing it now would replace the rolling balls with an old
    // result.
    QTest::newRow("the previous draw while rolling leaves the rolling on")
        << true << 10401 << 5000 << true << false;
    // 5002 is past the awaited 5001, so waiting on would be pointless and the newer draw is shown.
    QTest::newRow("a later issue's draw ends the rolling")
        << true << 10401 << 5002 << false << true;
    // Issue 5000 is below 5001 here too, yet the draw is shown: the issue numbers only count
    // against each other within one lottery.
    QTest::newRow("another lottery's draw ends the rolling")
        << true << 13001 << 5000 << false << true;
  }
  void drawOfAnotherIssue() {
    QFETCH(bool, rollingFirst);
    QFETCH(int, lottery);
    QFETCH(int, issue);
    QFETCH(bool, timerRuns);
    QFETCH(bool, codeShown);
    ui::TfraKjSsc panel;
    panel.BeginAwaitDraw(10401, 5001);
    // One tick takes the panel from waiting to rolling; without it the draw arrives during the
    // wait.
    if (rollingFirst) Tick(&panel);
    panel.ShowDraw(lottery, issue, "13579");
    QCOMPARE(Timer1(&panel)->isActive(), timerRuns);
    if (codeShown) {
      QCOMPARE(Balls(&panel, 5), (QStringList{"1", "3", "5", "7", "9"}));
      QCOMPARE(Text(&panel, "lblIssue"), IssueCaption(lottery, issue));
    } else {
      // The rolling balls are random, so only the caption can be compared here.
      QCOMPARE(Text(&panel, "lblIssue"), IssueCaption(10401, 5001));
    }
    if (timerRuns) {
      // The awaited draw still ends it.
      panel.ShowDraw(10401, 5001, "24680");
      QVERIFY(!Timer1(&panel)->isActive());
      QCOMPARE(Balls(&panel, 5), (QStringList{"2", "4", "6", "8", "0"}));
    }
  }

  void recordOnTheQuickPanelShowsItsMainCode() {
    ui::TfraKjSsc panel;
    // Called through the base class, the interface the panels share. The text issue "26121401"
    // must come out as the number 26121401, and code2 is the main code reversed, so a mix-up of
    // the two would show.
    static_cast<ui::TfraKjBase&>(panel).ShowDrawRecord(
        Record(23009, "26121401", "01 02 03 04 05", "05 04 03 02 01"));
    QCOMPARE(Balls(&panel, 5), (QStringList{"01", "02", "03", "04", "05"}));
    QCOMPARE(Text(&panel, "lblIssue"), IssueCaption(23009, 26121401));
  }

  void slowPanelBalls_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("code2");
    QTest::addColumn<QStringList>("balls");
    QTest::addColumn<QString>("line");  // "" when the one-line panel is hidden
    const QStringList none{"-", "-", "-", "-", "-", "-", "-", "-"};
    // The main code gives the red balls and code2 the blue ones that follow. 6 + 1 is 7, so ball 8
    // stays hidden.
    QTest::newRow("6 + 1 numbers: six red and one blue ball")
        << "03 09 14 22 27 33"
        << "16" << QStringList{"r:03", "r:09", "r:14", "r:22", "r:27", "r:33", "b:16", "-"} << "";
    // The panel has 8 balls. 7 + 2 needs 9, so all balls are hidden and the line joins both codes
    // with " + ".
    QTest::newRow("7 + 2 numbers are 9 balls: one line instead")
        << "01 02 03 04 05 06 07"
        << "01 02" << none << "01 02 03 04 05 06 07 + 01 02";
    // A code without blanks is read as single digits, as on the quick panel.
    QTest::newRow("7 digits without extra: seven red balls")
        << "1234567"
        << "" << QStringList{"r:1", "r:2", "r:3", "r:4", "r:5", "r:6", "r:7", "-"} << "";
    QTest::newRow("9 digits: one line of blank-separated digits")
        << "123456789"
        << "" << none << "1 2 3 4 5 6 7 8 9";
    QTest::newRow("5 + 2 numbers")
        << "01 12 23 30 35"
        << "03 11" << QStringList{"r:01", "r:12", "r:23", "r:30", "r:35", "b:03", "b:11", "-"}
        << "";
    QTest::newRow("empty codes: no ball, no line") << ""
                                                   << "" << none << "";
    // The last "0" is half of a two-digit number and is dropped, so it doesn't appear as a ball
    // reading 0.
    QTest::newRow("a cut number draw shows the whole numbers it has")
        << "01 02 0"
        << "" << QStringList{"r:01", "r:02", "-", "-", "-", "-", "-", "-"} << "";
  }
  void slowPanelBalls() {
    QFETCH(QString, code);
    QFETCH(QString, code2);
    QFETCH(QStringList, balls);
    QFETCH(QString, line);
    ui::TfraKjSlow panel;
    // A long draw first, so that every row also shows the panel is reset.
    panel.ShowDrawRecord(Record(51, "2026001", "01 02 03 04 05 06 07 08", "01 02"));
    // The temporary UTF-8 buffers live until the end of this statement, which covers both building
    // the record and showing it.
    panel.ShowDrawRecord(
        Record(51, "2026140", code.toUtf8().constData(), code2.toUtf8().constData()));
    QCOMPARE(SlowBalls(&panel), balls);
    auto* longLine = panel.findChild<QLabel*>("pnlLongKj");
    QCOMPARE(longLine->isHidden(), line.isEmpty());
    if (!line.isEmpty()) QCOMPARE(longLine->text(), line);
  }

  void slowPanelShowsTheNotice() {
    ui::TfraKjSlow panel;
    DrawRecord r = Record(51, "2026140", "03 09 14 22 27 33", "16");
    // Built from local time, so the expected date 2026-12-13 doesn't depend on the time zone of
    // the machine, provided the panel also formats in local time.
    r.drawTime = std::chrono::system_clock::time_point(std::chrono::milliseconds(
        QDateTime(QDate(2026, 12, 13), QTime(21, 15)).toMSecsSinceEpoch()));
    r.sales = 345678912;
    r.pool = 1234567890;
    // The third name contains 星期天 and is skipped. Its prize 10 and count 100 must go with it, or
    // 三等奖 would show them in place of 3000 and 800.
    r.prizeNames = "一等奖,二等奖,星期天加奖,三等奖";
    r.prizeMoney = "5000000,120000,10,3000";
    r.prizeCounts = "3,45,100,800";
    panel.ShowDrawRecord(r);
    Shot(&panel, "draw-slow");
    QCOMPARE(Text(&panel, "lblTitle"), QString("双色球 开奖公告"));
    // Here the issue stands without the "第 … 期" that the quick panel puts around it.
    QCOMPARE(Text(&panel, "lblIssue"), app::IssueDisplayText(51, 2026140));
    QCOMPARE(Text(&panel, "lblEndTime"), QString("2026-12-13"));
    QCOMPARE(Text(&panel, "lblSale"), QString("345,678,912"));
    QCOMPARE(Text(&panel, "lblBalance"), QString("1,234,567,890"));
    auto* list = panel.findChild<QTreeWidget*>("lvwBonus");
    QCOMPARE(list->topLevelItemCount(), 3);  // the "星期天" level is left out
    const QStringList header{list->headerItem()->text(0), list->headerItem()->text(1),
                             list->headerItem()->text(2)};
    QCOMPARE(header, (QStringList{"奖等", "中奖注数", "每注奖金"}));
    // The columns are name, winners, prize. The count check above ends the test if it fails, so
    // items 0 to 2 exist when this is called.
    auto row = [&](int i) {
      auto* item = list->topLevelItem(i);
      return QStringList{item->text(0), item->text(1), item->text(2)};
    };
    QCOMPARE(row(0), (QStringList{"一等奖", "3", "5000000"}));
    QCOMPARE(row(1), (QStringList{"二等奖", "45", "120000"}));
    // Paired by position with the level's own figures, after the skipped one.
    QCOMPARE(row(2), (QStringList{"三等奖", "800", "3000"}));
    QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The next record replaces the list; one without a draw time shows no date.
    panel.ShowDrawRecord(Record(10022, "26140", "1234567", ""));
    QCOMPARE(list->topLevelItemCount(), 0);
    QCOMPARE(Text(&panel, "lblTitle"), QString("七星彩 开奖公告"));
    QCOMPARE(Text(&panel, "lblEndTime"), QString());
    QCOMPARE(Text(&panel, "lblSale"), QString("0"));
  }

  void prizeLevels_data() {
    QTest::addColumn<QString>("names");
    QTest::addColumn<QString>("prizes");
    QTest::addColumn<QString>("winners");
    QTest::addColumn<QStringList>("rows");  // "name/winners/prize"
    // The prize and count are filled in, so the missing row comes from the names text alone.
    QTest::newRow("names of 3 characters give no rows") << "一等奖"
                                                        << "100"
                                                        << "1" << QStringList{};
    QTest::newRow("no names give no rows") << ""
                                           << ""
                                           << "" << QStringList{};
    QTest::newRow("levels paired by position")
        << "一等奖,二等奖"
        << "100,20"
        << "1,5" << QStringList{"一等奖/1/100", "二等奖/5/20"};
    // Each list is read at the level's own position. The second level has a prize but no count,
    // the third has neither, and both still get a row.
    QTest::newRow("a short list leaves its column empty, never shifted")
        << "一等奖,二等奖,三等奖"
        << "100,20"
        << "1" << QStringList{"一等奖/1/100", "二等奖//20", "三等奖//"};
    // Skipped levels still count as positions: 一等奖 is second in the names, so it takes the second
    // prize, 100, and the second count, 1.
    QTest::newRow("every level named with 星期天 is left out")
        << "星期天一等,一等奖,星期天二等"
        << "9,100,8"
        << "9,1,8" << QStringList{"一等奖/1/100"};
  }
  void prizeLevels() {
    QFETCH(QString, names);
    QFETCH(QString, prizes);
    QFETCH(QString, winners);
    QFETCH(QStringList, rows);
    // The codes are empty because only the prize list matters here.
    DrawRecord r = Record(51, "1", "", "");
    r.prizeNames = names.toStdString();
    r.prizeMoney = prizes.toStdString();
    r.prizeCounts = winners.toStdString();
    ui::TfraKjSlow panel;
    panel.ShowDrawRecord(r);
    auto* list = panel.findChild<QTreeWidget*>("lvwBonus");
    QStringList shown;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      auto* item = list->topLevelItem(i);
      shown << item->text(0) + "/" + item->text(1) + "/" + item->text(2);
    }
    QCOMPARE(shown, rows);
  }

  void oddsPanelFollowsTheLottery() {
    ui::TfraKjOddZc panel;
    auto* first = panel.findChild<QLabel*>("lblKjSpf");
    auto* third = panel.findChild<QLabel*>("lblKjSxp");
    // The usual link colour is taken from a neighbouring link before any lottery is set, so the
    // test needs no fixed value for it.
    const QString firstColour = first->property("linkColour").toString();
    panel.SetLottery(42);
    Shot(&panel, "draw-odds-42");
    QCOMPARE(Text(&panel, "lblCaption"), QString("竞彩足球 开奖公告"));
    QCOMPARE(third->text(), QString("赛程"));
    QCOMPARE(third->property("linkColour").toString(), QColor(255, 0, 0).name());
    // Going from 42 back to 41 shows that the third link's text and red colour are undone, not
    // just set once.
    panel.SetLottery(41);
    QCOMPARE(Text(&panel, "lblCaption"), QString("单场足彩 开奖公告"));
    QCOMPARE(third->text(), QString("上下盘"));
    QCOMPARE(third->property("linkColour").toString(), firstColour);
    // If the usual colour were red itself, the comparison above could not tell a reset link from
    // one left red.
    QVERIFY(firstColour != QColor(255, 0, 0).name());
  }

  void oddsPanelLinksOpenTheirPages_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("page");
    QTest::newRow("win/draw/loss") << "lblKjSpf"
                                   << "胜平负"
                                   << "kaijiang&id=1";
    QTest::newRow("goals") << "RzLabel2"
                           << "进球数"
                           << "kaijiang&id=2";
    QTest::newRow("third link") << "lblKjSxp"
                                << "上下盘"
                                << "kaijiang&id=3";
    // The page numbers don't follow the label numbers: RzLabel4 opens page 5 and RzLabel5 page 4.
    QTest::newRow("half/full time is page 5") << "RzLabel4"
                                              << "半全场"
                                              << "kaijiang&id=5";
    QTest::newRow("scores is page 4") << "RzLabel5"
                                      << "猜比分"
                                      << "kaijiang&id=4";
  }
  void oddsPanelLinksOpenTheirPages() {
    QFETCH(QString, link);
    QFETCH(QString, caption);
    QFETCH(QString, page);
    // Must exist before the click, as the opened address is read back from it.
    platform::TBrowserHook browser;
    ui::TfraKjOddZc panel;
    // The web root and the lottery both go into the address, so they are set before the click.
    panel.SetWebRoot("http://web.test/");
    panel.SetLottery(41);
    auto* label = panel.findChild<QLabel*>(link);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    // The tooltip carries the page text that the click later sends as the act parameter.
    QCOMPARE(label->toolTip(), page);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(browser.Opened().size(), 1);
    const QString url = browser.Opened().first();
    QVERIFY2(url.startsWith("http://web.test/"), qPrintable(url));
    QVERIFY2(url.contains("LotID=41"), qPrintable(url));
    // The page contains "&" and "=", so it must be percent-encoded: "kaijiang&id=1" becomes
    // "kaijiang%26id%3D1". Unencoded, id would be read as a parameter of its own and act would be
    // cut to "kaijiang".
    QVERIFY2(url.contains("act=" + QUrl::toPercentEncoding(page)), qPrintable(url));
  }

  // Not a check: the pictures of the quick panel, rolling and shown.
  void quickPanelPictures() {
    if (qEnvironmentVariable("BETDESK_SHOTS_DIR").isEmpty()) QSKIP("no picture folder");
    // One lottery for each look: five digits, five numbers, three digits and three numbers.
    for (auto [lottery, code] : {std::pair{10401, "90817"}, std::pair{23009, "01 05 11 03 09"},
                                 std::pair{10202, "305"}, std::pair{20406, "05 17 30"}}) {
      ui::TfraKjSsc panel;
      panel.BeginAwaitDraw(lottery, 2026121402);
      // The first tick ends the wait and the second is a rolling step, so the picture is taken in
      // the middle of rolling.
      Tick(&panel);
      Tick(&panel);
      Shot(&panel, QString("draw-quick-%1-rolling").arg(lottery));
      panel.ShowDraw(lottery, 2026121402, code);
      Shot(&panel, QString("draw-quick-%1-shown").arg(lottery));
    }
  }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this .cpp and has no header.
QTEST_MAIN(DrawPanelsTest)
#include "DrawPanelsTest.moc"
