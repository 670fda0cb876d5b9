// The draw notice board: its statistics per lottery, the day's two queries
// through a scripted pool (bodies, stale and late answers, failures), the text
// export with the overwrite question, the file bases it stands on, and a day
// of a real betsvc.
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "FakeChannel.h"
#include "app/TYanListView.h"
#include "engine/Catalogue.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "ui/board/BoardRows.h"
#include "ui/board/TfrmBoard.h"
#include "ui/files/FileBase.h"
#include "ui/files/TfraFileBase.h"

#ifdef BOARD_WITH_SERVICE
#include "ServiceWindow.h"
#endif

using ui::TfrmBoard;

// Both types stand as columns in the data tables below, and addColumn and QFETCH need them known
// to Qt's meta-type system. The macro has to stay outside the anonymous namespace.
Q_DECLARE_METATYPE(platform::TMsgAnswer)
Q_DECLARE_METATYPE(app::TServerReply)

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The one text expected whether the issue list fails, is empty, or the draws cannot be shown;
// aDayWithoutDrawsWarns compares the whole text.
const char* const kNoDraws = "对不起，所选日期的开奖公告下载失败或该日未开奖！";

// Seconds are fixed at zero, so the clock set to At(15, 30) appears in a request as "2026-12-14
// 15:30:00".
QDateTime At(int h, int m) { return QDateTime(QDate(2026, 12, 14), QTime(h, m, 0)); }

// A fixed number of passes instead of a timed wait. These passes do not carry out deleteLater when
// no event loop is running, so tests that need a board gone send the DeferredDelete events
// themselves.
void Pump(int passes = 20) {
  for (int i = 0; i < passes; ++i) QCoreApplication::processEvents();
}

// An issue list answer (8231), newest first as the service lists a day.
app::TServerReply IssueList(const QStringList& issues) {
  // With no issues this is still a successful answer, only without a row; that is how "no issue
  // that day" differs from a refused query.
  QString a = "<Resp errcode=\"0000\"><xml>";
  for (const QString& i : issues) a += QString("<row lotissue=\"%1\"/>").arg(i);
  return FakeChannel::Ok(a + "</xml></Resp>");
}

// The field order matters: the tests fill it by position as issue, code, time. DrawList supplies
// the day and the seconds, so "10:30" becomes "2026-12-14 10:30:00".
struct FakeDraw {
  QString issue, code, time;  // time "HH:mm" on 2026-12-14
};
// A draw answer (8236), newest first; codes go into "code" and "ballcode".
app::TServerReply DrawList(const QList<FakeDraw>& draws) {
  QString a = "<Resp errcode=\"0000\"><xml>";
  // The three values go in with one arg call, and %3 occurs twice, so both code attributes get the
  // same text.
  for (const FakeDraw& d : draws)
    a += QString(
             "<info expect=\"%1\" isopen=\"1\" endtime=\"2026-12-14 %2:00\" code=\"%3\" "
             "ballcode=\"%3\"/>")
             .arg(d.issue, d.time, d.code);
  return FakeChannel::Ok(a + "</xml></Resp>");
}

// The rows of the board's list as shown, visible columns joined by "|".
QStringList Rows(TfrmBoard* board) {
  // Cells come from the model, not from painted text. One draw gives seven of them: number, issue,
  // code, time, sum, odd:even and big:small, as in "1|2026121401|01 03 05 07 09|2026-12-14
  // 10:10|25|5:0|2:3".
  QStringList out;
  const app::TYanListModel* m = board->List()->ListModel();
  for (int r = 0; r < m->rowCount(); ++r) {
    QStringList cells;
    for (int c = ui::board::kColNo; c < ui::board::kColumnCount; ++c) cells << m->Cell(r, c);
    out << cells.join('|');
  }
  return out;
}

// A file that cannot be opened gives "<missing>" rather than an empty array, so a comparison can
// tell it from a file that is there but empty.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A failing QVERIFY leaves only this helper: the test is marked failed, but its caller runs on.
// The file is flushed and closed when f goes out of scope, before the caller uses it.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Closes every board left open and lets it go.
void CloseBoards() {
  // Boards are found by object name because a test may have opened one without keeping the
  // pointer.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == "frmBoard") top->close();
  // Carries out the pending deletions now; otherwise a closed board could live on into the next
  // test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class BoardTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before the first test. These names give the caption "11选5 开奖公告" and the suggested
  // export name "11选5_20261214.txt"; the statistics table uses further lotteries that have no name
  // here.
  void initTestCase() {
    // The installation's names, as the client hands them to the engine.
    SetLotteryNames(std::make_shared<TLotteryNameList>(
        std::vector<std::string>{"23009=11选5", "10401=重庆时时彩"},
        std::map<int32_t, std::string>{}));
  }
  void cleanupTestCase() { SetLotteryNames(nullptr); }

  // Runs before every test and before every row of a data-driven one, so queued answers and
  // recorded requests do not carry over. The clock stands at 15:30, which is the end time expected
  // for a query about today.
  void init() {
    channel_ = std::make_unique<FakeChannel>();
    app::SetChannel(channel_.get());
    platform::TClock::Instance().SetNow(At(15, 30));
    platform::TClock::Instance().SetClockOffsetMs(0);
  }
  // The order counts: boards go while the channel still exists, then the application's pointer is
  // cleared, and only then is the channel destroyed, so the pointer never refers to a dead object.
  void cleanup() {
    CloseBoards();
    app::SetChannel(nullptr);
    channel_.reset();
    platform::TClock::Instance().UseSystemTime();
  }

  // ---- statistics

  void statisticsFollowEachLotterysThreshold_data() {
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<QString>("oddEven");
    QTest::addColumn<QString>("bigSmall");
    // clang-format off
    QTest::newRow("3 digits 3,7,8: digits above 4 are big")
        << 10202 << "378" << "3,7,8" << "18" << "2:1" << "2:1";
    // 0+4+5+9+0 is 18; 5 and 9 are the odd digits and also the ones above 4, so both ratios are
    // 2:3. A zero counts as even and small.
    QTest::newRow("5 digits with a 4 (not big) and a 5 (big)")
        << 10401 << "04590" << "0,4,5,9,0" << "18" << "2:3" << "2:3";
    QTest::newRow("the other 5-digit lottery counts digits alike")
        << 13001 << "99999" << "9,9,9,9,9" << "45" << "5:0" << "5:0";
    // The sum is 32. Four values are odd (1, 5, 9, 11) and three lie above 5 (6, 9, 11). Counted
    // digit by digit, the figures would be quite different.
    QTest::newRow("11 of 5: numbers, not digits; above 5 is big, 05 is not")
        << 23009 << "01 05 06 09 11" << "01 05 06 09 11" << "32" << "4:1" << "3:2";
    QTest::newRow("the other 11-of-5 lottery: the same threshold")
        << 21406 << "02 04 05 06 10" << "02 04 05 06 10" << "27" << "1:4" << "2:3";
    QTest::newRow("快乐十分: above 10 is big, 10 is not")
        << 20810 << "01 10 11 20 21" << "01 10 11 20 21" << "63" << "3:2" << "3:2";
    QTest::newRow("快2: 10 small, 11 big")
        << 22402 << "10" << "10" << "10" << "0:1" << "0:1";
    // 3 and 11 add up to 14 and are both odd, but only 11 is above 10, giving 2:0 and 1:1.
    QTest::newRow("快2 with an extra number after +: both parts count")
        << 22402 << "03+11" << "03+11" << "14" << "2:0" << "1:1";
    QTest::newRow("快乐123: above 15 is big")
        << 20406 << "15 16 30" << "15 16 30" << "61" << "1:2" << "2:1";
    QTest::newRow("即乐彩: above 11 is big")
        << 23105 << "01 02 11 12 22" << "01 02 11 12 22" << "48" << "2:3" << "2:3";
    QTest::newRow("基诺: above 40 is big")
        << 20210 << "40 41" << "40 41" << "81" << "1:1" << "1:1";
    QTest::newRow("kl8: above 40 is big")
        << 20108 << "39 40 80" << "39 40 80" << "159" << "1:2" << "1:2";
    QTest::newRow("klc: above 40 is big")
        << 23008 << "41 01" << "41 01" << "42" << "2:0" << "1:1";
    // clang-format on
  }
  void statisticsFollowEachLotterysThreshold() {
    QFETCH(int, lottery);
    QFETCH(QString, code);
    TBaseIssueRec draw;
    draw.issue = 2026121401;
    draw.code = code.toStdString();
    // The row index passed is 4 and the number shown is 5: indexes count from 0, the shown numbers
    // from 1. The time column is not compared here.
    const QStringList cells = ui::board::BoardRow(lottery, draw, 4, QDate(2026, 12, 14));
    QCOMPARE(cells.value(ui::board::kColNo), QString("5"));
    QTEST(cells.value(ui::board::kColCode), "shown");
    QTEST(cells.value(ui::board::kColSum), "sum");
    QTEST(cells.value(ui::board::kColOddEven), "oddEven");
    QTEST(cells.value(ui::board::kColBigSmall), "bigSmall");
  }

  void issueRangeOfTheDaysList_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("range");
    // clang-format off
    QTest::newRow("newest first: the smaller goes first")   << "103;102;101" << "101-103";
    QTest::newRow("empty entries at both ends are skipped") << ";101;102;"   << "101-102";
    QTest::newRow("one issue is a range of one")            << "101"         << "101-101";
    QTest::newRow("nothing listed: no range")               << ""            << "none";
    QTest::newRow("only separators: no range")              << ";;"          << "none";
    // clang-format on
  }
  void issueRangeOfTheDaysList() {
    QFETCH(QString, list);
    const auto r = ui::board::IssueRange(list.toStdString());
    // A missing range is turned into the word "none", so that one text column of the table can
    // express both outcomes.
    QTEST(r ? QString("%1-%2").arg(r->first).arg(r->second) : QString("none"), "range");
  }

  // ---- the window and its queries

  void showsTheDaysDrawsOldestFirst() {
    // The hook has to exist before the board opens, because the query starts on opening; the check
    // at the end that no box appeared relies on it.
    platform::TMessageBoxHook boxes;
    // Two answers for two steps: the board first asks for the day's issues, and only their answer
    // supplies the range for the draw query.
    channel_->QueueAsync("8231", IssueList({"2026121403", "2026121402", "2026121401"}));
    channel_->QueueAsync("8236", DrawList({{"2026121403", "01 02 03 04 11", "10:30"},
                                           {"2026121402", "06 07 08 09 10", "10:20"},
                                           {"2026121401", "01 03 05 07 09", "10:10"}}));
    TfrmBoard* board = TfrmBoard::ShowBoard(23009);
    Pump();
    QVERIFY(board->isVisible());
    QCOMPARE(board->windowTitle(), U("开奖公告"));
    QCOMPARE(board->findChild<QLabel*>("lblCaption")->text(), U("11选5 开奖公告"));
    const auto asked = channel_->SentOf("8231");
    QCOMPARE(asked.size(), 1);
    // The request is compared character by character, including the blank after the closing tag.
    // The lottype sent is 23 for lottery 23009, not the lottery number itself.
    QCOMPARE(asked[0].body, QString("<Query lottype=\"23\" startdate=\"2026-12-14 00:00:00\" "
                                    "enddate=\"2026-12-14 15:30:00\" type=\"1\" flag=\"1\"/> "));
    const auto drawn = channel_->SentOf("8236");
    QCOMPARE(drawn.size(), 1);
    // The range runs from the smaller issue to the larger, although the list arrived with
    // 2026121403 first.
    QCOMPARE(drawn[0].body, QString("<Query lottype=\"23\"  startexpect=\"2026121401\" "
                                    "endexpect=\"2026121403\" />"));
    // The draws are turned round and numbered from 1. In the last row 1+2+3+4+11 is 21, three
    // values are odd (1, 3, 11), and only 11 is above 5, hence 3:2 and 1:4.
    QCOMPARE(Rows(board), QStringList({"1|2026121401|01 03 05 07 09|2026-12-14 10:10|25|5:0|2:3",
                                       "2|2026121402|06 07 08 09 10|2026-12-14 10:20|40|2:3|5:0",
                                       "3|2026121403|01 02 03 04 11|2026-12-14 10:30|21|3:2|1:4"}));
    QVERIFY(board->List()->isColumnHidden(ui::board::kColHidden));
    QVERIFY(boxes.Texts().isEmpty());
    QCOMPARE(platform::TBusyCursor::Depth(), 0);
  }

  void openingAgainReusesTheBoardForTheNewLottery() {
    platform::TMessageBoxHook boxes;
    // One issue list is queued but two openings ask for it, hence the sticky setting. No draws are
    // scripted, as only the issue queries are examined.
    channel_->MakeSticky("8231");
    channel_->QueueAsync("8231", IssueList({"101"}));
    TfrmBoard* first = TfrmBoard::ShowBoard(10401);
    Pump();
    TfrmBoard* second = TfrmBoard::ShowBoard(23009);
    Pump();
    QCOMPARE(second, first);
    QCOMPARE(second->Lottery(), 23009);
    const auto asked = channel_->SentOf("8231");
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[0].body.contains("lottype=\"16\""));
    QVERIFY(asked[1].body.contains("lottype=\"23\""));
  }

  // The board switched to another lottery before the first one's answers came:
  // those answers must not ask for, nor show, draws under the new lottery.
  void anEarlierQuerysAnswerIsDropped() {
    platform::TMessageBoxHook boxes;
    // Answers are held back so that the second ShowBoard happens while the first query is still
    // open.
    channel_->SetHold(true);
    channel_->QueueAsync("8231", IssueList({"260101001"}));
    channel_->QueueAsync("8231", IssueList({"2026121401"}));
    channel_->QueueAsync("8236", DrawList({{"2026121401", "01 02 03 04 05", "10:10"}}));
    TfrmBoard* board = TfrmBoard::ShowBoard(10401);
    TfrmBoard::ShowBoard(23009);
    channel_->Release();  // both issue lists arrive, the 10401 one first
    channel_->Release();  // the draws of the 23009 query
    Pump();
    const auto drawn = channel_->SentOf("8236");
    // Two issue lists arrived but only one draw query went out: the outdated answer is dropped at
    // the first step, before it can cause a request.
    QCOMPARE(drawn.size(), 1);
    QVERIFY(drawn[0].body.contains("lottype=\"23\""));
    QCOMPARE(Rows(board), QStringList({"1|2026121401|01 02 03 04 05|2026-12-14 10:10|15|3:2|0:5"}));
    QVERIFY(boxes.Texts().isEmpty());
  }

  void anAnswerAfterTheBoardClosedDoesNothing() {
    platform::TMessageBoxHook boxes;
    channel_->SetHold(true);
    channel_->QueueAsync("8231", IssueList({"2026121401"}));
    // QPointer becomes null when the board is deleted, which lets the test prove the board is gone
    // before the late answer is released.
    QPointer<TfrmBoard> board = TfrmBoard::ShowBoard(23009);
    QCOMPARE(platform::TBusyCursor::Depth(), 1);
    board->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(board.isNull());
    // The wait cursor set by the open query must be given back on closing, without waiting for the
    // answer.
    QCOMPARE(platform::TBusyCursor::Depth(), 0);
    channel_->Release();
    Pump();
    QCOMPARE(channel_->SentOf("8236").size(), 0);
    QVERIFY(boxes.Texts().isEmpty());
  }

  void aDayWithoutDrawsWarns_data() {
    QTest::addColumn<app::TServerReply>("issues");
    QTest::addColumn<app::TServerReply>("draws");
    QTest::addColumn<int>("drawAsks");
    // The draws cell is only a filler here and in the next row: with no issue range there is no
    // second query, so drawAsks is 0.
    QTest::newRow("the issue list failed") << FakeChannel::Refused("x") << app::TServerReply() << 0;
    QTest::newRow("no issue that day") << IssueList({}) << app::TServerReply() << 0;
    QTest::newRow("the draws failed")
        << IssueList({"2026121401"}) << FakeChannel::Refused("x") << 1;
    // The query succeeds, but the issue is marked isopen="0", so no row is left to show and the
    // day counts as one without draws.
    QTest::newRow("no issue of the range drawn")
        << IssueList({"2026121401"})
        << FakeChannel::Ok("<Resp><xml><info expect=\"2026121401\" isopen=\"0\"/></xml></Resp>")
        << 1;
  }
  void aDayWithoutDrawsWarns() {
    QFETCH(app::TServerReply, issues);
    QFETCH(app::TServerReply, draws);
    QFETCH(int, drawAsks);
    platform::TMessageBoxHook boxes;
    channel_->QueueAsync("8231", issues);
    channel_->QueueAsync("8236", draws);
    TfrmBoard* board = TfrmBoard::ShowBoard(23009);
    Pump();
    QCOMPARE(channel_->SentOf("8236").size(), drawAsks);
    // Exactly one warning is expected, whichever of the two steps failed; the comparison would
    // also catch a second box.
    QCOMPARE(boxes.Texts(), QStringList({U(kNoDraws)}));
    QCOMPARE(boxes.Boxes()[0].kind, platform::TMsgKind::Warning);
    QCOMPARE(board->List()->ListModel()->rowCount(), 0);
    QCOMPARE(platform::TBusyCursor::Depth(), 0);
  }

  void aPastDayIsAskedWhole() {
    channel_->MakeSticky("8231");
    channel_->QueueAsync("8231", IssueList({}));
    platform::TMessageBoxHook boxes;
    TfrmBoard* board = TfrmBoard::ShowBoard(23009);
    Pump();
    board->findChild<QDateEdit*>("dtpDate")->setDate(QDate(2026, 12, 10));
    QTest::mouseClick(board->findChild<QPushButton*>("btnView"), Qt::LeftButton);
    Pump();
    // The last request is the button's; the opening of the board had already sent one for today. A
    // past day ends at 23:59:59, whereas today ends at the current time.
    QCOMPARE(channel_->SentOf("8231").last().body,
             QString("<Query lottype=\"23\" startdate=\"2026-12-10 00:00:00\" "
                     "enddate=\"2026-12-10 23:59:59\" type=\"1\" flag=\"1\"/> "));
  }

  // A board opened in the morning and asked again in the afternoon must find
  // the afternoon's draws: today ends at the time of the query.
  void todayEndsWhenTheQueryIsMade() {
    channel_->MakeSticky("8231");
    channel_->QueueAsync("8231", IssueList({}));
    platform::TMessageBoxHook boxes;
    platform::TClock::Instance().SetNow(At(9, 0));
    TfrmBoard* board = TfrmBoard::ShowBoard(23009);
    Pump();
    // The clock moves on while the board stays open. An end time remembered from the opening would
    // still read 09:00:00 in the request.
    platform::TClock::Instance().SetNow(At(17, 45));
    QTest::mouseClick(board->findChild<QPushButton*>("btnView"), Qt::LeftButton);
    Pump();
    QVERIFY2(channel_->SentOf("8231").last().body.contains("enddate=\"2026-12-14 17:45:00\""),
             qPrintable(channel_->SentOf("8231").last().body));
  }

  // ---- the text export

  void exportWritesTheRowsAsShown() {
    platform::TMessageBoxHook boxes;
    QTemporaryDir dir;
    TfrmBoard* board = ShowFixture();
    platform::TFileDialogHook dialogs;
    // The name is given without an extension, and the export has to complete it: the file is read
    // back as day.txt.
    dialogs.SetNext(dir.filePath("day"));
    QTest::mouseClick(board->findChild<QPushButton*>("btnExport"), Qt::LeftButton);
    QCOMPARE(dialogs.LastSuggested(), U("11选5_20261214.txt"));
    QCOMPARE(dialogs.LastFilter(), U("文本文件(*.txt)"));
    // Every visible column followed by a tab, CR LF line ends, no hidden column.
    QCOMPARE(ReadAll(dir.filePath("day.txt")),
             QByteArray("1\t2026121401\t01 03 05 07 09\t2026-12-14 10:10\t25\t5:0\t2:3\t\r\n"
                        "2\t2026121402\t06 07 08 09 11\t2026-12-14 10:20\t41\t3:2\t5:0\t\r\n"));

    // Sorted by 和值 descending, the file follows the list.
    board->List()->ColumnClick(ui::board::kColSum);
    // The second click on the same column reverses the order. With sums of 25 and 41 the draw of
    // 41 comes first and keeps its number 2, so the file begins with "2" rather than "1".
    board->List()->ColumnClick(ui::board::kColSum);
    // The first export has already created day.txt, so the second one asks before overwriting and
    // needs this answer.
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);
    dialogs.SetNext(dir.filePath("day.txt"));
    QTest::mouseClick(board->findChild<QPushButton*>("btnExport"), Qt::LeftButton);
    QVERIFY(ReadAll(dir.filePath("day.txt")).startsWith("2\t2026121402\t"));
  }

  void exportOverAnExistingFileAsksFirst_data() {
    QTest::addColumn<platform::TMsgAnswer>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Yes replaces the file") << platform::TMsgAnswer::Yes << true;
    QTest::newRow("No keeps it as it was") << platform::TMsgAnswer::No << false;
  }
  void exportOverAnExistingFileAsksFirst() {
    QFETCH(platform::TMsgAnswer, answer);
    QFETCH(bool, replaced);
    QTemporaryDir dir;
    const QString path = dir.filePath("day.txt");
    WriteFile(path, "old");
    TfrmBoard* board = ShowFixture();
    platform::TFileDialogHook dialogs;
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(answer);
    dialogs.SetNext(dir.filePath("day"));  // the question is about the completed name
    QTest::mouseClick(board->findChild<QPushButton*>("btnExport"), Qt::LeftButton);
    QCOMPARE(boxes.Texts(), QStringList({U("该文件已经存在,确实要覆盖吗？\r\n") +
                                         QDir::toNativeSeparators(path)}));
    QCOMPARE(boxes.Boxes()[0].kind, platform::TMsgKind::Question);
    // No is the preselected button, so pressing Enter without reading does not destroy the file.
    QVERIFY(boxes.Boxes()[0].defaultNo);
    // An exported file starts with row number 1 and a tab, which the old content does not; this
    // tells whether it was replaced.
    QCOMPARE(ReadAll(path).startsWith("1\t"), replaced);
    if (!replaced) QCOMPARE(ReadAll(path), QByteArray("old"));
  }

  // ---- the file bases

  void saveCompletesTheNameAndAsksAboutExistingFiles_data() {
    // Where no question is expected for a chosen name, the prepared answer is No: a needless
    // question would then give an empty result as well as a wrong count.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<platform::TMsgAnswer>("answer");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("asked");
    using A = platform::TMsgAnswer;
    // "old.txt" exists in the folder; names are relative to it.
    // clang-format off
    QTest::newRow("no extension: the default one is added")
        << "new"       << "txt" << A::No  << "new.txt"       << false;
    QTest::newRow("a name with its own extension keeps it")
        << "new.csv"   << "txt" << A::No  << "new.csv"       << false;
    QTest::newRow("no default extension: the name as chosen")
        << "new"       << ""    << A::No  << "new"           << false;
    // Only the last part of the path is searched for an extension. The folder a.dir does not exist
    // and need not, since SaveFile is only asked for a name here.
    QTest::newRow("a dot in the folder does not count")
        << "a.dir/new" << "txt" << A::No  << "a.dir/new.txt" << false;
    QTest::newRow("existing after completion, Yes: overwrite")
        << "old"       << "txt" << A::Yes << "old.txt"       << true;
    QTest::newRow("existing, No: nothing to write")
        << "old.txt"   << "txt" << A::No  << ""              << true;
    QTest::newRow("cancelled dialog")
        << ""          << "txt" << A::Yes << ""              << false;
    // clang-format on
  }
  void saveCompletesTheNameAndAsksAboutExistingFiles() {
    QFETCH(QString, chosen);
    QFETCH(QString, ext);
    QFETCH(platform::TMsgAnswer, answer);
    QFETCH(QString, result);
    QFETCH(bool, asked);
    QTemporaryDir dir;
    WriteFile(dir.filePath("old.txt"), "old");
    platform::TFileDialogHook dialogs;
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(answer);
    // A null string plays the part of a cancelled dialog; SaveFile must then return an empty name
    // and ask nothing.
    dialogs.SetNext(chosen.isEmpty() ? QString() : dir.filePath(chosen));
    ui::TfraFileBase frame;
    const QString got = frame.SaveFile(U("文本文件(*.txt)|*.txt"), dir.path(), "x.txt", ext);
    QCOMPARE(got, result.isEmpty() ? QString() : dir.filePath(result));
    QCOMPARE(boxes.Texts().size(), asked ? 1 : 0);
    QCOMPARE(dialogs.LastSuggested(), dir.filePath("x.txt"));
  }

  void dialogFiltersFromTheirPairs_data() {
    QTest::addColumn<QString>("pairs");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("a description holding its pattern")
        << U("文本文件(*.txt)|*.txt") << U("文本文件(*.txt)");
    // The position of a filter is what the caller gets back as an index, so reordering the pairs
    // would make it point to the wrong format.
    QTest::newRow("several pairs keep their order (the filter index)")
        << U("Microsoft Excel 工作簿 (*.xls)|*.xls|文本文件(*.txt)|*.txt")
        << U("Microsoft Excel 工作簿 (*.xls);;文本文件(*.txt)");
    QTest::newRow("patterns joined by ; become blank separated")
        << U("投注结果(*.txt; *.ssq)|*.txt;*.ssq") << U("投注结果(*.txt; *.ssq)");
    QTest::newRow("a description without its pattern gets it")
        << U("标准格式|*.txt") << U("标准格式 (*.txt)");
  }
  void dialogFiltersFromTheirPairs() {
    QFETCH(QString, pairs);
    QTEST(ui::files::DialogFilter(pairs), "dialog");
  }

  void openWithSeveralFilesGivesThemOnePerLine() {
    platform::TFileDialogHook dialogs;
    dialogs.SetNext("/x/a.txt\n/x/b.txt", 2);
    // The index is passed in as 1 and comes back as 2, the filter chosen in the dialog.
    int index = 1;
    QCOMPARE(ui::files::OpenFile(nullptr, U("a|*.a|b|*.b"), true, "/x", &index),
             QString("/x/a.txt\n/x/b.txt"));
    QCOMPARE(index, 2);
    QCOMPARE(dialogs.LastSuggested(), QString("/x"));
    QCOMPARE(dialogs.LastFilter(), QString("a (*.a);;b (*.b)"));
  }

  // A file that cannot take the new content keeps its place untouched, and
  // no temporary file is left beside it.
  void aFailedWriteLeavesNothingHalfWritten() {
    QTemporaryDir dir;
    // A folder that is not empty occupies the target name, so a file cannot take its place and the
    // write has to fail.
    QVERIFY(QDir(dir.path()).mkdir("taken"));
    WriteFile(dir.filePath("taken/inside"), "kept");
    QString error;
    QVERIFY(!ui::files::WriteWholeFile(dir.filePath("taken"), "new", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadAll(dir.filePath("taken/inside")), QByteArray("kept"));
    // Hidden files are listed too, so a leftover temporary file would show up whatever its name.
    // The folder "taken" itself is not counted.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(ui::files::WriteWholeFile(dir.filePath("fresh.txt"), "new", &error));
    QCOMPARE(ReadAll(dir.filePath("fresh.txt")), QByteArray("new"));
  }

#ifdef BOARD_WITH_SERVICE
  // ---- a real service

  void aDayOfTheService() {
    // init has already installed the scripted channel and the fixed clock; both must be out of the
    // way before the real service is used.
    CloseBoards();
    app::SetChannel(nullptr);
    platform::TClock::Instance().UseSystemTime();
    ServiceWindow w;
    const QString failure = w.Open();
    if (failure == "betsvc is not built") QSKIP("betsvc is not built");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    platform::TMessageBoxHook boxes;
    for (int lottery : {10401, 23009}) {
      TfrmBoard* board = TfrmBoard::ShowBoard(lottery);
      // The wait also ends when a box appears, so a failed query is reported at once with its text
      // instead of running into the time limit.
      QVERIFY(
          ServiceWindow::Wait([&] { return !board->Draws().empty() || !boxes.Texts().isEmpty(); }));
      QVERIFY2(boxes.Texts().isEmpty(), qPrintable(boxes.Texts().join('|')));
      const app::TYanListModel* m = board->List()->ListModel();
      QCOMPARE(m->rowCount(), int(board->Draws().size()));
      for (int r = 0; r < m->rowCount(); ++r) {
        // Each row's figures recounted from its code, the threshold by hand.
        const QString code = m->Cell(r, ui::board::kColCode);
        const bool digits = lottery == 10401;
        // The shown code separates the digits of 10401 with commas and the numbers of 23009 with
        // blanks.
        const QStringList values = digits ? code.split(',') : code.split(' ', Qt::SkipEmptyParts);
        int sum = 0, odd = 0, big = 0;
        for (const QString& v : values) {
          sum += v.toInt();
          // The remainder is 1 for an odd value and 0 for an even one, so adding it up counts the
          // odd values; the comparison below counts the big ones in the same way.
          odd += v.toInt() % 2;
          big += v.toInt() > (digits ? 4 : 5);
        }
        const int n = int(values.size());
        QCOMPARE(int(values.size()), 5);
        QCOMPARE(m->Cell(r, ui::board::kColSum), QString::number(sum));
        QCOMPARE(m->Cell(r, ui::board::kColOddEven), QString("%1:%2").arg(odd).arg(n - odd));
        QCOMPARE(m->Cell(r, ui::board::kColBigSmall), QString("%1:%2").arg(big).arg(n - big));
        QVERIFY(m->Cell(r, ui::board::kColTime).startsWith("2027-03-01 "));
      }
      // The board is closed and deleted before the next lottery, so the wait cannot be satisfied
      // by draws left from the previous one.
      board->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
#endif

 private:
  // A board of 23009 showing two draws of 2026-12-14.
  TfrmBoard* ShowFixture() {
    // Both answers are queued before the board opens. Sorted oldest first, the rows have the sums
    // 25 and 41, different enough for the export test to see a change of order.
    channel_->QueueAsync("8231", IssueList({"2026121402", "2026121401"}));
    channel_->QueueAsync("8236", DrawList({{"2026121402", "06 07 08 09 11", "10:20"},
                                           {"2026121401", "01 03 05 07 09", "10:10"}}));
    TfrmBoard* board = TfrmBoard::ShowBoard(23009);
    Pump();
    return board;
  }

  // The test owns the channel, while the application holds only a plain pointer to it; init and
  // cleanup keep the two in step.
  std::unique_ptr<FakeChannel> channel_;
};

QTEST_MAIN(BoardTest)
#include "BoardTest.moc"
