// The entry frames of the 3-digit lotteries (10202; 33 and 52) and of the
// generic digit lottery: clicks on the real labels and play buttons → the
// exact BetText and the engine's count, the sum memo, random bets of every
// play through the bet-list rules, the import prefix of each play through the
// bet-file import, the omission labels of recent draws, typed input, the
// keyboard, and one lottery bought from its frame in the main window.
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "BettingWindow.h"
#include "app/TfrmInput.h"
#include "betfiles/ImportBetFile.h"
#include "engine/BetList.h"
#include "engine/DigitRules.h"
#include "engine/LotInfoFile.h"
#include "engine/TLotBuyBase.h"
#include "platform/FileDialogs.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/digit/TfraChipSsl.h"
#include "ui/entry/digit/TfraP3DChip.h"
#include "ui/entry/digit/TfraSzcChip.h"

using ui::TfraChipBase;
using ui::TSelLabel;

namespace {

// The installation's description of a lottery.
TLotInfoSet Described(int lottery) {
  TLotInfoSet info;
  // A lottery that cannot be read comes back with id 0, which the id check in
  // p3dClicksGiveTheirBetText catches before its bets are tried.
  if (!LotteryInfo(lottery, BETDESK_SOURCE_DIR "/data/lottypeinfo.dat", info)) info.id = 0;
  return info;
}

// Position labels are numbered position times 100 plus digit: 203 is digit 3 of the second
// position. On the sum page the number is the sum itself, and package digits start at 400. A label
// the frame lacks gives null, which szcPositionsComeFromTheDescription relies on.
TSelLabel* Label(QWidget* frame, int number) {
  return frame->findChild<TSelLabel*>(QString("lblCode%1").arg(number));
}

// Clicks the play button (when named) and then each label, as the customer.
void Click(QWidget* frame, const char* play, const std::vector<int>& labels) {
  // A null or empty play leaves the current one as it is. The play is set before the labels
  // because switching it can clear and disable positions, which would undo clicks already made.
  if (play && *play) {
    auto* b = frame->findChild<QRadioButton*>(play);
    QVERIFY2(b, play);
    b->click();  // hidden plays too: they keep their buttons
  }
  for (int n : labels) {
    TSelLabel* l = Label(frame, n);
    QVERIFY2(l, qPrintable(QString::number(n)));
    // A real mouse event, not a setter, so a disabled label ignores it. The front and back plays
    // depend on this: with rbtStdFront1, clicks on 203 and 304 leave "1D|1,-,-".
    QTest::mouseClick(l, Qt::LeftButton);
  }
}

// Page 0 holds the positions, 1 the sums and 2 the packages. The frame must have a pageChip, so
// the import cases mark the generic frame with page -1 and skip this call.
void ShowPage(QWidget* frame, int page) {
  frame->findChild<QTabWidget*>("pageChip")->setCurrentIndex(page);
}

// The count comes from the engine and not from the frame, so a text the frame builds wrongly is
// not confirmed by the frame's own arithmetic. "1|1,23,4" counts 1 x 2 x 1 = 2, and an empty
// position, written #, makes it 0.
int64_t Count(const QString& text, const TLotInfoSet& info) {
  return TLotBuyBase::CountBetList(text.toStdString(), info);
}

// A click table of one page of a frame.
struct ClickCase {
  // An empty play means the one the page starts with after Init, which differs between frames: the
  // package page of 10202 starts with F1, that of 33 and 52 with F3.
  int page;
  const char* play;
  std::vector<int> labels;
  const char* text;
  int64_t count;
  const char* reason;
};

void RunClicks(TfraChipBase& frame, const TLotInfoSet& info, const std::vector<ClickCase>& cases) {
  for (const ClickCase& c : cases) {
    // Init empties the selection left by the case before. Without it a click on a label that is
    // still chosen would switch it off. The page has to be shown before the text is read, since
    // the text is that of the page in front.
    frame.Init("");
    ShowPage(&frame, c.page);
    Click(&frame, c.play, c.labels);
    const QString text = frame.GetBetText();
    QVERIFY2(text == QString::fromUtf8(c.text), qPrintable(QString("%1: %2").arg(c.reason, text)));
    QVERIFY2(Count(text, info) == c.count, c.reason);
  }
}

// Every random bet of a play counts above 0 and the bet list takes it.
void RandomBetsAreAdded(TfraChipBase& frame, const TLotInfoSet& info, const char* play) {
  // The seeds are fixed so that a failing pick can be repeated. The caller must already have
  // switched the frame to the play; the name passed here only labels the failure message.
  for (int64_t seed : {1, 77, 4242, 99999}) {
    const QString text = frame.RandomBets(seed);
    QVERIFY2(Count(text, info) > 0, qPrintable(QString("%1: %2").arg(play, text)));
    // A new list for each seed, so a pick is judged by itself and not against the ones added
    // before it.
    TArrChip list;
    const TChipAddResult r = AddRandomBets(list, info, {text.toStdString()});
    QVERIFY2(r.added == 1 && r.message.empty(), qPrintable(QString("%1: %2").arg(play, text)));
  }
}

// The file the import reads: two lines without a code.
QString TwoLineFile(const QTemporaryDir& dir, const char* lines) {
  // The same name is used for each call and the file is truncated, so a path returned earlier now
  // leads to the new content. Without the Text flag the \r\n line ends are written as given. The
  // file is flushed and closed when f goes out of scope, before the caller reads it.
  const QString path = dir.filePath("two-lines.txt");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return {};
  f.write(lines);
  return path;
}

}  // namespace

// Qt Test runs the slots in the order they are declared, after initTestCase. Each slot makes its
// own frames; what they share is the application's font and the clock instance, so a slot that
// sets the clock also hands it back to the system time.
class DigitPositionFramesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Set before any frame exists, so that all of them take this point size and not the machine's
    // default.
    QFont f = QApplication::font();
    f.setPointSize(9);
    QApplication::setFont(f);
  }

  // 10202: every play of the three pages, the description's codes.
  void sslClicksGiveTheirBetText() {
    ui::TfraChipSsl frame;
    frame.show();
    const TLotInfoSet info = TLotBuyBase::QuickLotteryInfo(10202);
    // Group plays multiply out the positions, then drop numbers that do not fit and repeats of a
    // group. Hundreds 1 and 2, tens 1, units 1 and 2 give 111, 112, 211 and 212: 111 is a triple
    // and 211 has the digits of 112, so "6|1,1,2" and "6|2,1,2" remain, with the digits left
    // unsorted. Group-six sums 3 and 6 count 012, then 015, 024 and 123, which makes 4. Package F1
    // of two digits counts 2 x 2 x 2 = 8.
    RunClicks(frame, info,
              {
                  {0, "", {101, 202, 203, 304}, "1|1,23,4", 2, "direct: the positions as chosen"},
                  {0, "", {101, 304}, "1|1,#,4", 0, "direct with a position empty: incomplete"},
                  {0, "", {}, "", 0, "nothing chosen: no text"},
                  {0,
                   "rbtStdFront1",
                   {101, 203, 304},
                   "1D|1,-,-",
                   1,
                   "前一 plays the hundreds; tens and units are disabled"},
                  {0, "rbtStdFront2", {101, 202}, "2D|1,2,-", 1, "前二: hundreds and tens"},
                  {0, "rbtStdBack1", {101, 304}, "1D|-,-,4", 1, "后一: the units only"},
                  {0, "rbtStdBack2", {202, 304}, "2D|-,2,4", 1, "后二: tens and units"},
                  {0, "rbtStdBack2", {}, "", 0, "a front/back play with nothing chosen"},
                  {0,
                   "rbtStdGroup3",
                   {101, 102, 201, 301, 302},
                   "6|1,1,2\n6|2,1,2",
                   2,
                   "组三: one line per group-three number, as the positions first give it"},
                  {0,
                   "rbtStdGroup6",
                   {101, 102, 202, 303},
                   "6|1,2,3",
                   1,
                   "组六: 123 once, 223 is no group-six number"},
                  {0,
                   "rbtStdGroupAll",
                   {101, 102, 201, 303},
                   "6|1,1,3\n6|2,1,3",
                   2,
                   "组合: every group number once, in the order of the positions"},
                  {0, "rbtStdGroup6", {101, 303}, "", 0, "a group play with a position empty"},
                  {1, "", {0, 1}, "S1|0,1", 4, "direct sums: 000, 001, 010, 100"},
                  {1, "rbtSumGroup3", {1, 2}, "S3|1,2", 3, "group-three sums"},
                  {1, "rbtSumGroup6", {1}, "", 0, "a group-six sum without numbers gives nothing"},
                  {1, "rbtSumGroup6", {3, 6}, "S6|3,6", 4, "group-six sums"},
                  {2, "", {401, 402}, "F1|12", 8, "direct package: every arrangement"},
                  {2, "rbtPkgGroup3", {401, 402}, "F3|12", 2, "group-three package"},
                  {2, "rbtPkgGroup6", {401, 402, 403, 404}, "F6|1234", 4, "group-six package"},
              });
  }

  // The memo lists the numbers the chosen sums stand for, by the play.
  void sslSumMemoFollowsThePlay() {
    ui::TfraChipSsl frame;
    frame.show();
    frame.Init("");
    ShowPage(&frame, 1);
    auto* memo = frame.findChild<QPlainTextEdit*>("memoSumChip");
    // Sum 1 is clicked once and stays chosen while the play changes below, so each new memo text
    // comes from the play switch alone. For group six the memo is empty because the smallest sum
    // of three different digits is 0 + 1 + 2 = 3.
    Click(&frame, "", {1});
    QCOMPARE(memo->toPlainText(), QString("001 010 100"));
    Click(&frame, "rbtSumGroup3", {});
    QCOMPARE(memo->toPlainText(), QString("001"));
    Click(&frame, "rbtSumGroup6", {});
    QCOMPARE(memo->toPlainText(), QString());
  }

  // A play that leaves a position unplayed clears and disables it.
  void sslPlaySwitchClearsUnplayedPositions() {
    ui::TfraChipSsl frame;
    frame.show();
    frame.Init("");
    Click(&frame, "", {101, 202, 303});
    // In the text, - marks a position the play does not use and # one that is still empty. Units 3
    // survives both switches, while hundreds and tens come back enabled but empty, giving
    // "1|#,#,3".
    Click(&frame, "rbtStdBack1", {});
    QVERIFY(!Label(&frame, 101)->isEnabled());
    QCOMPARE(frame.GetBetText(), QString("1D|-,-,3"));
    Click(&frame, "rbtStdDirect", {});
    QVERIFY(!Label(&frame, 101)->Chosen());
    QCOMPARE(frame.GetBetText(), QString("1|#,#,3"));
  }

  // Random bets of every play of both 3-digit frames; a group play never
  // draws a triple (no group number), group three always a pair.
  void randomBetsOfEveryPlayPassTheBetList() {
    // A pick depends on the time as well as the seed, so the clock is held still to make the picks
    // repeatable. It is one shared instance, which is why the last line returns it to the system
    // time.
    platform::TClock::Instance().SetNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    ui::TfraChipSsl ssl;
    ssl.Init("");
    const TLotInfoSet sslInfo = TLotBuyBase::QuickLotteryInfo(10202);
    for (const char* play : {"rbtStdDirect", "rbtStdGroup3", "rbtStdGroup6", "rbtStdFront1",
                             "rbtStdFront2", "rbtStdBack1", "rbtStdBack2", "rbtStdGroupAll"}) {
      Click(&ssl, play, {});
      RandomBetsAreAdded(ssl, sslInfo, play);
    }
    // The same time and seed repeat the pick.
    QCOMPARE(ssl.RandomBets(5), ssl.RandomBets(5));

    ui::TfraP3DChip p3d;
    for (int lottery : {33, 52}) {
      const TLotInfoSet info = Described(lottery);
      // The frame serves both lotteries, so it gets the description before any play is chosen, and
      // the same description goes to the engine that counts the picks.
      p3d.SetLotInfo(info);
      for (const char* play : {"rbtStdDirect", "rbtStdGroup3", "rbtStdGroup6", "rbtStdGroupAll",
                               "rbtStd1D", "rbtStd2D", "rbtStdAny"}) {
        Click(&p3d, play, {});
        RandomBetsAreAdded(p3d, info, play);
      }
    }
    struct Group {
      const char* play;
      // Tells the kinds of number apart without looking at the order of digits: 112 can be
      // arranged in 3 ways, 123 in 6, and a triple in 1.
      int arrangements;  // of the three digits drawn
      const char* reason;
    };
    const Group groups[] = {
        {"rbtStdGroup3", 3, "组三: a pair and another digit"},
        {"rbtStdGroup6", 6, "组六: three different digits"},
    };
    for (const Group& g : groups) {
      Click(&ssl, g.play, {});
      for (int64_t seed = 0; seed < 200; ++seed) {
        const std::string text = ssl.RandomBets(seed).toStdString();
        std::string digits;
        // Skips the "6|" prefix and drops the commas, so "6|1,1,2" becomes "112" before its
        // arrangements are counted.
        for (char c : text.substr(2))
          if (c != ',') digits += c;
        QVERIFY2(ArrangementCount(digits) == g.arrangements, g.reason);
      }
    }
    Click(&ssl, "rbtStdGroupAll", {});
    for (int64_t seed = 0; seed < 300; ++seed) {
      const std::string t = ssl.RandomBets(seed).toStdString();
      // In "6|a,b,c" the digits stand at indexes 2, 4 and 6, which holds because a random pick has
      // a single digit in each position.
      QVERIFY2(!(t[2] == t[4] && t[4] == t[6]), "组合: never a triple");
    }
    platform::TClock::Instance().UseSystemTime();
  }

  // 33 and 52: every play of the three pages; the group sum of 0 is a bet
  // only where the group table holds the triples (52).
  void p3dClicksGiveTheirBetText() {
    ui::TfraP3DChip frame;
    frame.show();
    for (int lottery : {33, 52}) {
      const TLotInfoSet info = Described(lottery);
      // Checked first because a description that could not be read has id 0, and every case below
      // would then fail for a misleading reason.
      QCOMPARE(info.id, lottery);
      frame.SetLotInfo(info);
      // Sum 13 stands for 75 ordered numbers from 000 to 999. Group-three sums 1 and 2 are 001,
      // 002 and 011. F3|123 pairs each of three digits with each other one, 3 x 2 = 6. An X in a
      // 1D or 2D text is a position left open, so unlike # it does not make the bet incomplete.
      RunClicks(frame, info,
                {
                    {0, "", {101, 202, 203, 304}, "1|1,23,4", 2, "direct"},
                    {0, "", {101}, "1|1,#,#", 0, "direct, incomplete"},
                    {0, "rbtStdGroup3", {101, 201, 301, 302}, "6|1,1,2", 1, "组3组投"},
                    {0, "rbtStdGroup6", {101, 202, 303, 304}, "6|1,2,3\n6|1,2,4", 2, "组6组投"},
                    {0, "rbtStdGroupAll", {101, 201, 302, 303}, "6|1,1,2\n6|1,1,3", 2, "组选合投"},
                    {0, "rbtStd1D", {101}, "1D|1,X,X", 1, "1D: unchosen positions are any digit"},
                    {0, "rbtStd2D", {101, 202}, "2D|1,2,X", 1, "2D"},
                    {0, "rbtStdAny", {101, 202, 303}, "TX|1,2,3", 1, "通选"},
                    {1, "", {13}, "S1|13", 75, "direct sum"},
                    {1, "rbtSumGroup3", {1, 2}, "S3|1,2", 3, "group-three sums"},
                    {1, "rbtSumGroup6", {3, 4}, "S6|3,4", 2, "group-six sums"},
                    {1,
                     "rbtSumGroupAll",
                     {0},
                     "S9|0",
                     lottery == 52 ? 1 : 0,
                     "group sum 0: the triple 000 only where the table holds it"},
                    {1, "rbtSumDigits", {5, 6}, "HS|5,6", 2, "和数选: one bet per value"},
                    {2, "", {401, 402, 403}, "F3|123", 6, "组三包号, chosen at start"},
                    {2, "rbtPkgGroup6", {401, 402, 403, 404}, "F6|1234", 4, "组六包号"},
                });
    }
  }

  // The direct plays' hint is the fixed prize the bet list checks them against.
  void p3dDirectHintIsTheFixedPrize() {
    ui::TfraP3DChip frame;
    for (int lottery : {33, 52}) {
      frame.SetLotInfo(Described(lottery));
      // The expected hint is worked out from the engine's prize for a sample direct bet, so it
      // follows the prize table if that changes.
      const QString hint =
          QString::fromUtf8("单注奖金 %1 元").arg(TLotBuyBase::MaxPrizeOfBets(lottery, "1|1,2,3"));
      QCOMPARE(frame.findChild<QRadioButton*>("rbtStdDirect")->toolTip(), hint);
      QCOMPARE(frame.findChild<QRadioButton*>("rbtSumDirect")->toolTip(), hint);
    }
    // The frame still holds 52 after the loop. This literal amount pins the prize down, which the
    // comparison above cannot do, since there both sides could change together.
    QCOMPARE(frame.findChild<QRadioButton*>("rbtStdDirect")->toolTip(),
             QString::fromUtf8("单注奖金 980 元"));
  }

  // Each play's prefix reaches the import: a line without a code becomes a
  // bet of the play shown.
  void importPrefixOfEveryPlay() {
    QTemporaryDir dir;
    struct Case {
      int lottery;
      int page;
      const char* play;
      const char* prefix;
      const char* lines;
      std::vector<std::string> texts;
      const char* reason;
    };
    // The same bare line becomes a different text by lottery: 123 turns into "1|1,2,3" for 10202
    // but "1|123" for 33. rbtStdBack1 shows that the import prefix may differ from the prefix of
    // the frame's own BetText, "1|" against "1D|". Lines of one file need not be equally long, as
    // 123 and 45 show for the group-three package.
    const std::vector<Case> cases = {
        {10202, 0, "rbtStdDirect", "1|", "123\r\n456\r\n", {"1|1,2,3", "1|4,5,6"}, "direct"},
        {10202, 0, "rbtStdGroup6", "6|", "123\r\n456\r\n", {"6|1,2,3", "6|4,5,6"}, "group"},
        {10202,
         0,
         "rbtStdBack1",
         "1|",
         "123\r\n456\r\n",
         {"1|1,2,3", "1|4,5,6"},
         "one-position plays import as direct"},
        {33, 0, "rbtStdDirect", "1|", "123\r\n456\r\n", {"1|123", "1|456"}, "direct"},
        {33, 0, "rbtStdGroupAll", "6|", "123\r\n456\r\n", {"6|123", "6|456"}, "group"},
        {33, 0, "rbtStdAny", "TX|", "123\r\n456\r\n", {"TX|123", "TX|456"}, "通选"},
        {33, 1, "rbtSumDirect", "S1|", "13\r\n27\r\n", {"S1|13", "S1|27"}, "direct sums"},
        {52, 1, "rbtSumGroupAll", "S9|", "1\r\n2\r\n", {"S9|1", "S9|2"}, "group sums"},
        {52, 1, "rbtSumDigits", "HS|", "5\r\n6\r\n", {"HS|5", "HS|6"}, "和数选"},
        {52, 2, "rbtPkgGroup3", "F3|", "123\r\n45\r\n", {"F3|123", "F3|45"}, "group-three pack"},
        {52,
         2,
         "rbtPkgGroup6",
         "F6|",
         "1234\r\n4567\r\n",
         {"F6|1234", "F6|4567"},
         "group-six pack"},
        {10052,
         -1,
         "rbtGroup",
         "6|",
         "123\r\n455\r\n",
         {"6|1,2,3", "6|4,5,5"},
         "generic frame with the group choice"},
        {35,
         -1,
         "",
         "",
         "12345\r\n67890\r\n",
         {"1,2,3,4,5", "6,7,8,9,0"},
         "generic frame without a choice: no prefix"},
    };
    // Made once and reused for all cases, so each case sets the lottery and calls Init again
    // before it chooses page and play.
    ui::TfraChipSsl ssl;
    ui::TfraP3DChip p3d;
    ui::TfraSzcChip szc;
    for (const Case& c : cases) {
      const TLotInfoSet info =
          c.lottery == 10202 ? TLotBuyBase::QuickLotteryInfo(10202) : Described(c.lottery);
      // The casts give the branches of the conditional one common type; pointers to the sibling
      // frame classes would not convert to each other.
      TfraChipBase* frame = c.lottery == 10202 ? static_cast<TfraChipBase*>(&ssl)
                            : c.page >= 0      ? static_cast<TfraChipBase*>(&p3d)
                                               : static_cast<TfraChipBase*>(&szc);
      frame->SetLotInfo(info);
      frame->Init("");
      if (c.page >= 0) ShowPage(frame, c.page);
      Click(frame, c.play, {});
      // Read after page and play are set, because both decide the prefix. The import below is
      // given the frame's own prefix, so this links what the frame reports with what the import
      // makes of it.
      QCOMPARE(frame->GetImportPrefix(), QString(c.prefix));
      const TArrChip got = betfiles::ImportBetFile(info, TwoLineFile(dir, c.lines).toStdString(), 1,
                                                   frame->GetImportPrefix().toStdString());
      // The sizes must agree before the loop uses one index for both the result and the expected
      // texts.
      QVERIFY2(got.size() == c.texts.size(), c.reason);
      for (size_t i = 0; i < got.size(); ++i) {
        QVERIFY2(std::string(got[i].betText) == c.texts[i],
                 qPrintable(QString("%1: %2").arg(
                     c.reason, QString::fromStdString(std::string(got[i].betText)))));
        QVERIFY2(got[i].betCount > 0, c.reason);
      }
    }
  }

  // Omission: draws before a digit's latest appearance in its position; the
  // 3-digit frames skip codes of another length; 33 and 52 also show each
  // digit's omission in any position.
  void omissionLabelsOfRecentDraws() {
    // Newest draw first, each line an issue, = and the code. The commas in 4,5,6 do not matter,
    // while 12 is too short and is left out altogether, so three draws count. Hundreds 4 therefore
    // reads 1; if the short code counted it would read 2. A digit that never came up shows the
    // number of draws, 3.
    const QStringList lines = {"103=123", "102=12", "101=4,5,6", "100=789"};
    struct Case {
      const char* miss;
      const char* value;
      const char* reason;
    };
    const Case perPosition[] = {
        {"lblMiss101", "0", "hundreds 1 in the newest draw"},
        {"lblMiss104", "1", "hundreds 4 one draw back (the short code is skipped)"},
        {"lblMiss107", "2", "hundreds 7 two draws back"},
        {"lblMiss100", "3", "hundreds 0 never: every draw counted"},
        {"lblMiss203", "3", "tens 3 never"},
        {"lblMiss306", "1", "units 6"},
    };
    ui::TfraChipSsl ssl;
    ui::TfraP3DChip p3d;
    p3d.SetLotInfo(Described(52));
    for (TfraChipBase* f : {static_cast<TfraChipBase*>(&ssl), static_cast<TfraChipBase*>(&p3d)}) {
      f->EnsureInit();
      f->SetDrawHistory(f == &ssl ? 10202 : 52, lines);
      for (const Case& c : perPosition)
        QVERIFY2(f->findChild<QLabel*>(c.miss)->text() == c.value, c.reason);
    }
    // The 400 labels ignore the position: 5 stands in the tens of 456, one draw back, and 9 in the
    // units of 789, two draws back.
    const Case group[] = {
        {"lblMiss403", "0", "3 stands in the newest draw (units)"},
        {"lblMiss405", "1", "5 one draw back"},
        {"lblMiss409", "2", "9 two draws back"},
        {"lblMiss400", "3", "0 in no draw"},
    };
    for (const Case& c : group)
      QVERIFY2(p3d.findChild<QLabel*>(c.miss)->text() == c.value, c.reason);
  }

  // The generic frame: positions, titles and digit characters from the
  // description; the group choice only where the description offers it.
  void szcPositionsComeFromTheDescription() {
    ui::TfraSzcChip frame;
    frame.show();
    // A made-up lottery whose positions differ in title and digits, so that nothing can come from
    // a fixed layout. The empty second title is replaced by a numbered one.
    TLotInfoSet odd;
    odd.id = 90001;
    odd.picks = 3;
    odd.zoneTitles = "[甲],,[丙]";
    odd.codes = "0123,56,0123456789";
    frame.SetLotInfo(odd);
    QCOMPARE(frame.findChild<QLabel*>("lblBit1")->text(), QString::fromUtf8("[甲]"));
    QCOMPARE(frame.findChild<QLabel*>("lblBit2")->text(), QString::fromUtf8("第[2]位"));
    QVERIFY(Label(&frame, 103) && !Label(&frame, 104));
    // Labels are named after the digit and not its place in the list: the second position offers 5
    // and 6, so it has 205 and 206 but no 200.
    QVERIFY(Label(&frame, 205) && !Label(&frame, 200));
    QVERIFY(!frame.findChild<QRadioButton*>("rbtDirect")->isVisibleTo(&frame));
    Click(&frame, "", {103, 205, 206, 309});
    // Without a choice of play the text has no prefix. One digit, two digits and one digit give 1
    // x 2 x 1 = 2 bets.
    QCOMPARE(frame.GetBetText(), QString("3,56,9"));
    QCOMPARE(Count(frame.GetBetText(), odd), int64_t(2));

    const TLotInfoSet seven = Described(10022);
    const TLotInfoSet withChoice = Described(10052);
    struct Case {
      // Points at the two descriptions above, so these must stay alive as long as the table is
      // used.
      const TLotInfoSet* info;
      const char* play;
      std::vector<int> labels;
      const char* text;
      int64_t count;
      const char* reason;
    };
    const Case cases[] = {
        {&seven, "", {101, 202, 303, 404, 505, 606, 707}, "1,2,3,4,5,6,7", 1, "seven positions"},
        {&seven, "", {101, 102, 707}, "12,#,#,#,#,#,7", 0, "empty positions: incomplete"},
        {&withChoice, "", {101, 202, 203, 303}, "1|1,23,3", 2, "直选"},
        {&withChoice,
         "rbtGroup",
         {101, 202, 203, 303},
         "6|1,2,3\n6|1,3,3",
         2,
         "组选: one line per group number"},
    };
    for (const Case& c : cases) {
      // There is no Init between the cases, so SetLotInfo has to empty the frame even when the
      // lottery stays the same, as in the first two. Otherwise the second click on 101 would
      // switch it off.
      frame.SetLotInfo(*c.info);
      Click(&frame, c.play, c.labels);
      QVERIFY2(frame.GetBetText() == QString(c.text), c.reason);
      QVERIFY2(Count(frame.GetBetText(), *c.info) == c.count, c.reason);
    }
  }

  // 机选, 全选, 全清 and 录入 of the generic frame; a BetText shown again.
  void szcButtonsAndTypedInput() {
    platform::TClock::Instance().SetNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    ui::TfraSzcChip frame;
    frame.show();
    for (int lottery : {10022, 35, 10052}) {
      const TLotInfoSet info = Described(lottery);
      frame.SetLotInfo(info);
      QTest::mouseClick(frame.findChild<QPushButton*>("btnRandom"), Qt::LeftButton);
      QVERIFY2(Count(frame.GetBetText(), info) == 1, qPrintable(frame.GetBetText()));
      RandomBetsAreAdded(frame, info, "generic");
      QTest::mouseClick(frame.findChild<QPushButton*>("btnSelectAll"), Qt::LeftButton);
      // With ten digits chosen in each position the bets number 10 to the power of the positions,
      // which is 10,000,000 for the seven of 10022.
      int64_t all = 1;
      for (int i = 0; i < info.picks; ++i) all *= 10;
      QCOMPARE(Count(frame.GetBetText(), info), all);
      QTest::mouseClick(frame.findChild<QPushButton*>("btnClearAll"), Qt::LeftButton);
      // With nothing chosen the text is empty, not a row of # marks; those appear once at least
      // one digit is chosen.
      QCOMPARE(frame.GetBetText(), QString());
    }
    const TLotInfoSet seven = Described(10022);
    frame.SetLotInfo(seven);
    // One digit is chosen first so that the prompt has a selection to show as its initial text.
    Click(&frame, "", {101});
    app::TInputHook input;
    input.QueueAnswer(QString::fromUtf8("2，35，34，57，81，0468，47"));
    // The answer is queued before the click because the prompt is opened and answered during it.
    // The typed text uses full-width commas, which the frame accepts like plain ones.
    QTest::mouseClick(frame.findChild<QPushButton*>("btnInputBall"), Qt::LeftButton);
    QCOMPARE(int(input.AskedList().size()), 1);
    QCOMPARE(input.AskedList()[0].caption, QString::fromUtf8("输入投注"));
    QCOMPARE(input.AskedList()[0].initial, QString("1,#,#,#,#,#,#"));
    QVERIFY(input.AskedList()[0].info.contains(QString::fromUtf8("●复式： 2,35,34,57,81,0468,47")));
    // The labels give their digits in label order.
    QCOMPARE(frame.GetBetText(), QString("2,35,34,57,18,0468,47"));
    // The digits per position are 1, 2, 2, 2, 2, 4 and 2, and their product is 128.
    QCOMPARE(Count(frame.GetBetText(), seven), int64_t(128));
    // A cancelled input keeps the selection.
    input.QueueAnswer(std::nullopt);
    QTest::mouseClick(frame.findChild<QPushButton*>("btnInputBall"), Qt::LeftButton);
    QCOMPARE(frame.GetBetText(), QString("2,35,34,57,18,0468,47"));

    frame.SetLotInfo(Described(10052));
    // The prefix selects the play button, and the text read back is written out again by group: 1,
    // 2 or 3, 4 becomes one line for 124 and one for 134.
    QCOMPARE(frame.SetBetText("6|1,23,4"), 3);
    QVERIFY(frame.findChild<QRadioButton*>("rbtGroup")->isChecked());
    QCOMPARE(frame.GetBetText(), QString("6|1,2,4\n6|1,3,4"));
    frame.SetBetText("1|5,6,7");
    QCOMPARE(frame.GetBetText(), QString("1|5,6,7"));
    // Marking disables 5, 6 and 7 in their positions, and disabling a label also drops its choice.
    // The selection was 5,6,7, so nothing is left and the text is empty.
    frame.MarkNumbers("567", false);
    QVERIFY(!Label(&frame, 105)->isEnabled() && Label(&frame, 104)->isEnabled());
    QCOMPARE(frame.GetBetText(), QString());
    platform::TClock::Instance().UseSystemTime();
  }

  // Space toggles the focused digit; Tab from a position's last digit
  // reaches the next position.
  void keyboardWalksThePositions() {
    ui::TfraChipSsl frame;
    frame.show();
    frame.activateWindow();
    // Focus is given to a widget of an active window, so focusWidget is of use only after this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    frame.Init("");
    Label(&frame, 109)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(Label(&frame, 109)->Chosen());
    QWidget* w = QApplication::focusWidget();
    // Up to three Tabs are allowed because other controls may stand between the positions. The
    // loop stops at the first label of position 2, which must then be its digit 0. The null check
    // covers focus leaving the application's widgets.
    for (int i = 0; i < 3 && w && !w->objectName().startsWith("lblCode2"); ++i) {
      QTest::keyClick(w, Qt::Key_Tab);
      w = QApplication::focusWidget();
    }
    QVERIFY(w);
    QCOMPARE(w->objectName(), QString("lblCode200"));
    QTest::keyClick(w, Qt::Key_Space);
    QCOMPARE(frame.GetBetText(), QString("1|9,0,#"));
  }

  // 33 from its frame in the main window: the selection reaches the bet list
  // with its count; a random bet of the sum page is priced as its numbers.
  void boughtFromTheMainWindow() {
    BettingWindow w(true);  // the lotteries' own frames
    w.Select(33);
    TfraChipBase* frame = w.Chip()->ActiveFrame();
    QCOMPARE(frame->objectName(), QString("fraP3DChip"));
    // Hundreds 1 and 2 with tens 2 and units 3 make one list entry worth two bets, so the list's
    // size is 1 while betCount and the window's count label show 2.
    Click(frame, "", {101, 102, 202, 303});
    w.Click("btnChipAdd");
    QCOMPARE(int(w.List()->Chips().size()), 1);
    QCOMPARE(std::string(w.List()->Chips()[0].betText), std::string("1|12,2,3"));
    QCOMPARE(w.List()->Chips()[0].betCount, 2);
    QCOMPARE(w.Label("lblChipCount"), QString("2"));
    // An incomplete selection is refused with the bet list's message.
    platform::TMessageBoxHook boxes;
    // The hook above must exist before this click, since the refusal opens a message box that has
    // to be answered for the test to go on. The list must keep just the entry added earlier.
    Click(frame, "", {101, 102});
    w.Click("btnChipAdd");
    QCOMPARE(boxes.LastText(), QString::fromUtf8(chiptext::kIncomplete));
    QCOMPARE(int(w.List()->Chips().size()), 1);
  }
  // The bet-file button of the main window imports bare lines as the play
  // of the frame's page: sums on the sum page.
  void importButtonTakesThePagesPlay() {
    QTemporaryDir dir;
    BettingWindow w(true);  // the lotteries' own frames
    w.Select(33);
    TfraChipBase* frame = w.Chip()->ActiveFrame();
    // The sum page has to be in front before the import button is pressed, because the prefix
    // given to bare lines is taken from the page and its play.
    ShowPage(frame, 1);
    platform::TFileDialogHook files;
    QSignalSpy done(w.List(), &ui::TfraChipList::importFinished);
    // Queued before the click, so the file dialog is answered by the hook. The spy is already
    // connected by then and cannot miss the signal, and the test waits for that signal before it
    // reads the list.
    files.SetNext(TwoLineFile(dir, "13\r\n0,27\r\n"), 1);
    w.Click("RzBmpButton1");
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 30000);
    const TArrChip& chips = w.List()->Chips();
    QCOMPARE(int(chips.size()), 2);
    QCOMPARE(std::string(chips[0].betText), std::string("S1|13"));
    QCOMPARE(chips[0].betCount, 75);
    // One line with two sums stays one entry. It counts 2 because sum 0 is met only by 000 and sum
    // 27 only by 999.
    QCOMPARE(std::string(chips[1].betText), std::string("S1|0,27"));
    QCOMPARE(chips[1].betCount, 2);
  }
};

QTEST_MAIN(DigitPositionFramesTest)
#include "DigitPositionFramesTest.moc"
