// The entry frames of the pick-number lotteries with positional and sum
// pages (23009, 21407, 23105, 20406), driven through their buttons, labels,
// radio buttons and boxes: clicks to BetText and the engine's count, the
// earlier-position rule, the sum pages, random bets through the bet-list
// rules, draw statistics, the click limit, the keyboard, 录入, the import
// prefix, and one lottery end to end in the main window.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "BettingWindow.h"
#include "app/TfrmInput.h"
#include "betfiles/ImportBetFile.h"
#include "engine/BetList.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/TfrmChip.h"
#include "ui/entry/pick/PickPositions.h"
#include "ui/entry/pick/PickSums.h"
#include "ui/entry/pick/TfraChipDlc.h"
#include "ui/entry/pick/TfraChipHero.h"
#include "ui/entry/pick/TfraChipJlc.h"
#include "ui/entry/pick/TfraChipKl123.h"

using ui::TfraPickPlayChip;

namespace {

// A frame of one lottery as the host holds it: the lottery's record given,
// shown at the entry window's size.
std::unique_ptr<TfraPickPlayChip> MakeFrame(int lotteryType) {
  std::unique_ptr<TfraPickPlayChip> f;
  switch (lotteryType) {
    case kLotDlc:
      f = std::make_unique<ui::TfraChipDlc>();
      break;
    case kLotHero:
      f = std::make_unique<ui::TfraChipHero>();
      break;
    case kLotJlc:
      f = std::make_unique<ui::TfraChipJlc>();
      break;
    // A lottery without a case of its own gets the 20406 frame together with its own record, so a
    // lottery added to these tests needs a case here first.
    default:
      f = std::make_unique<ui::TfraChipKl123>();
      break;
  }
  f->resize(740, 275);
  // The record set here comes from the same call that Count and the bet-list checks use, so the
  // frame's text and its count are judged by one set of rules.
  f->SetLotInfo(TLotBuyBase::QuickLotteryInfo(lotteryType));
  f->show();
  return f;
}

// The engine's count of a text, line by line.
int64_t Count(int lotteryType, const QString& text) {
  const TLotInfoSet info = TLotBuyBase::QuickLotteryInfo(lotteryType);
  int64_t bets = 0;
  // An empty text has no lines and counts 0. Several lines are summed, so "R2|01 02\nR2|01 03"
  // gives 1 + 1 = 2, and a line the engine refuses adds nothing.
  for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
    bets += TLotBuyBase::CountBets(line.toStdString(), info);
  return bets;
}

// Clicks, by object name, as the customer does: "tab1" picks the page by its
// tab, anything else is a label, button or radio button of the frame.
void Clicks(QWidget* frame, const QString& names) {
  // Names are clicked strictly from left to right, which the earlier-position cases rely on. A
  // name that is not found records a failure and ends only this helper.
  for (const QString& name : names.split(' ', Qt::SkipEmptyParts)) {
    if (name.startsWith("tab")) {
      auto* tabs = frame->findChild<QTabWidget*>("pgcPlay");
      QVERIFY(tabs);
      QTabBar* bar = tabs->tabBar();
      // The digits after "tab" are the zero-based tab index, so "tab1" clicks the middle of the
      // second tab. The click goes to the tab bar itself, because the bar, not the page, takes the
      // mouse.
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(name.mid(3).toInt()).center());
      continue;
    }
    // The search goes through all levels below the frame, so a name works whichever page or panel
    // holds the widget.
    auto* w = frame->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    QTest::mouseClick(w, Qt::LeftButton);
  }
}

// One row of a click table: the clicks made on a new frame, the exact text they must give and the
// engine's count of it. A count of 0 means the frame gives a text which is no bet; the reason is
// printed when the count differs.
struct ClickCase {
  const char* clicks;
  const char* text;
  int64_t count;
  const char* reason;
};

void CheckClicks(int lotteryType, std::initializer_list<ClickCase> cases) {
  for (const ClickCase& c : cases) {
    // A new frame for every row, so no selection, play or page is carried over and the rows can be
    // reordered freely.
    auto f = MakeFrame(lotteryType);
    Clicks(f.get(), QString::fromUtf8(c.clicks));
    QCOMPARE(f->GetBetText(), QString::fromUtf8(c.text));
    QVERIFY2(Count(lotteryType, f->GetBetText()) == c.count, c.reason);
  }
}

QString Text(const TChipRec& chip) { return QString::fromStdString(chip.betText); }

// The numbers as the frames write them, two digits with a leading zero: Pool(11) runs from "01" to
// "11". The padding matters because the chart labels are compared as text.
QStringList Pool(int n) {
  QStringList out;
  for (int i = 1; i <= n; ++i) out << QString("%1").arg(i, 2, 10, QChar('0'));
  return out;
}

}  // namespace

// Every test builds its own frames or window, so the tests do not depend on each other's
// selections. What they share is the process-wide clock, which the one test that sets it hands
// back to system time.
class PickPosFramesTest : public QObject {
  Q_OBJECT

 private slots:
  // In a text the play's code comes before the bar, spaces part the numbers of one position and
  // commas part the positions. Position labels carry the position and then two digits of the
  // number: lblCode203 is 03 in the second position. "Q2|01 02,03" is therefore 2 x 1 = 2 bets,
  // and an empty last position still leaves its comma, as in "Q3|01,02,".
  void dlcClicksGiveTexts() {
    CheckClicks(
        kLotDlc,
        {
            {"rbPlayR3 btnCode1 btnCode5 btnCode9", "R3|01 05 09", 1, "any three of 01 05 09"},
            {"rbPlayR5 btnCode1 btnCode2 btnCode3 btnCode4 btnCode5 btnCode11",
             "R5|01 02 03 04 05 11", 6, "six numbers of any five: six bets"},
            {"btnCode4 btnCode4 btnCode7", "R1|07", 1,
             "任选一 at start; a second click puts a number up"},
            {"rbPlayZ2 btnCode1 btnCode2 btnCode3", "Z2|01 02 03", 3,
             "front-two group of three numbers"},
            {"tab1 lblCode101 lblCode102 lblCode203", "Q2|01 02,03", 2,
             "front-two direct, two numbers in the first position"},
            {"tab1 rbPosQ3 lblCode101 lblCode202", "Q3|01,02,", 0,
             "an empty third position: refused by the bet list"},
            {"tab1 lblCode101 lblCode201 lblCode202", "Q2|01,02", 1,
             "01 chosen first cannot be chosen second"},
            {"tab1 rbPosQ3 lblCode201 lblCode101 lblCode202 lblCode303", "Q3|01,02,03", 1,
             "choosing 01 first unchooses it in the second position"},
            {"tab1 lblCode101 lblCode101 lblCode201 lblCode102", "Q2|02,01", 1,
             "putting 01 up in the first position frees it in the second"},
            {"tab1 rbPosQ3 lblCode101 lblCode202 lblCode303 rbPosQ2", "Q2|01,02", 1,
             "the third position is hidden with 选前二直选"},
        });
  }

  void dlcAnyEightOfTwoIsTextButNoBet() {
    // The frame gives the text of an incomplete any-eight selection; its
    // count is 0, so the bet list refuses it.
    auto f = MakeFrame(kLotDlc);
    Clicks(f.get(), "rbPlayR8 btnCode1 btnCode2");
    QCOMPARE(f->GetBetText(), QString("R8|01 02"));
    // Adding to an empty list shows that the refusal comes from the text alone. It is returned as
    // nothing added plus a message, the same message the main window puts in a box in
    // endToEndInTheMainWindow.
    TArrChip list;
    const TChipAddResult r =
        AddBetText(list, TLotBuyBase::QuickLotteryInfo(kLotDlc), f->GetBetText().toStdString());
    QCOMPARE(r.added, 0);
    QCOMPARE(QString::fromStdString(r.message), QString::fromUtf8(chiptext::kIncomplete));
  }

  // The same helper over a pool of 23. Eleven numbers under RA give C(11, 10) = 11 bets. In the
  // last row 07 is taken in the first position, so the click on lblCode207 has no effect and only
  // 08 stays in the second.
  void heroClicksGiveTexts() {
    CheckClicks(kLotHero,
                {
                    {"rbPlayR3 btnCode1 btnCode12 btnCode23", "R3|01 12 23", 1,
                     "any three at the ends of both button rows"},
                    {"rbPlayRA btnCode1 btnCode2 btnCode3 btnCode4 btnCode5 btnCode6 btnCode7 "
                     "btnCode8 btnCode9 btnCode10 btnCode11",
                     "RA|01 02 03 04 05 06 07 08 09 10 11", 11, "任十 of eleven numbers"},
                    {"rbPlayW2 btnCode3 btnCode4", "W2|03 04", 1, "围二 of two numbers"},
                    {"tab1 lblCode105 lblCode106", "Q1|05 06", 2, "顺一 shows one position"},
                    {"tab1 rbPosQ3 lblCode101 lblCode223 lblCode312", "Q3|01,23,12", 1,
                     "顺三 over positions of 23 numbers"},
                    {"tab1 rbPosQ2 lblCode107 lblCode207 lblCode208", "Q2|07,08", 1,
                     "the earlier-position rule over 23 numbers"},
                });
    // 顺一 hides the second and third positions, 顺二 shows the second.
    auto f = MakeFrame(kLotHero);
    Clicks(f.get(), "tab1");
    // isHidden asks for the panel's own state. isVisible would also depend on its parents, and so
    // would not tell a panel hidden by the play from one on a page that is not shown.
    QVERIFY(f->findChild<QWidget*>("pnlZiBit2")->isHidden());
    QVERIFY(f->findChild<QWidget*>("pnlZiBit3")->isHidden());
    Clicks(f.get(), "rbPosQ2");
    QVERIFY(!f->findChild<QWidget*>("pnlZiBit2")->isHidden());
    QVERIFY(f->findChild<QWidget*>("pnlZiBit3")->isHidden());
  }

  // A label's number is the sum itself and the frame writes out the pairs that give it: 43 is 21 +
  // 22, and 3 can only be 01 + 02. The box joins the pairs with ";" while the bet text puts each
  // on a line of its own with the R2 play, so the count equals the number of pairs.
  void sumPagesExpandIntoPairs() {
    struct Case {
      int lottery;
      const char* clicks;
      const char* memo;
      const char* text;
      int64_t count;
      const char* reason;
    };
    const Case cases[] = {
        {kLotKl123, "tab1 lblCode3", "01 02", "R2|01 02", 1, "the smallest sum has one pair"},
        {kLotKl123, "tab1 lblCode59", "29 30", "R2|29 30", 1, "the largest of 01-30"},
        {kLotJlc, "tab1 lblCode43", "21 22", "R2|21 22", 1, "the largest of 01-22"},
        {kLotJlc, "tab1 lblCode4 lblCode3", "01 02;01 03", "R2|01 02\nR2|01 03", 2,
         "two sums, pairs in order, one line each"},
        {kLotJlc, "tab1 lblCode3 lblCode3", "", "", 0, "a sum chosen and put back"},
    };
    // In the row with two sums, 4 is clicked before 3, yet "01 02" comes before "01 03": the order
    // of the pairs does not follow the order of the clicks. The prefix stays R2 even when no sum
    // is chosen and the text is empty.
    for (const Case& c : cases) {
      auto f = MakeFrame(c.lottery);
      Clicks(f.get(), c.clicks);
      QCOMPARE(f->findChild<QPlainTextEdit*>("memoSumChip")->toPlainText(), QString(c.memo));
      QCOMPARE(f->GetBetText(), QString(c.text));
      QVERIFY2(Count(c.lottery, f->GetBetText()) == c.count, c.reason);
      QCOMPARE(f->GetImportPrefix(), QString("R2"));
    }
    // 全选 on 23105 gives every pair of 01-22: C(22, 2) bets.
    auto f = MakeFrame(kLotJlc);
    // A pair has exactly one sum, so choosing all sums lists each pair once and none twice: 22 x
    // 21 / 2 = 231.
    Clicks(f.get(), "tab1 btnAllSum");
    QCOMPARE(Count(kLotJlc, f->GetBetText()), int64_t(231));
    Clicks(f.get(), "btnClearSum");
    QCOMPARE(f->GetBetText(), QString());
  }

  // The sum page's random pick is drawn from the client's clock: a fixed
  // clock gives the same sum to two frames.
  void randomSumFollowsTheClock() {
    // Set before the loop, so both frames draw at the same moment of the client's clock.
    platform::TClock::Instance().SetNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    QList<int> sums;
    for (int i = 0; i < 2; ++i) {
      auto f = MakeFrame(kLotJlc);
      // Sum 10 is chosen first so that the random pick has something to replace; if it added to
      // the selection, two sums would be chosen.
      Clicks(f.get(), "tab1 lblCode10 btnRandSum");
      const std::vector<int> chosen = f->Sums()->Chosen();
      QCOMPARE(int(chosen.size()), 1);
      QVERIFY(chosen[0] >= 3 && chosen[0] <= 42);
      // Each pair written out is one bet, whatever sum was drawn, so the two sizes must agree
      // without knowing the sum.
      QCOMPARE(Count(kLotJlc, f->GetBetText()), int64_t(f->Sums()->Pairs().size()));
      sums << chosen[0];
    }
    QCOMPARE(sums[0], sums[1]);
    // The clock belongs to the whole process; left fixed, it would hold for the tests that run
    // after this one.
    platform::TClock::Instance().UseSystemTime();
  }

  // Each box works on its own ten numbers: cbxPosCode1 on 01-10, cbxPosCode2 on 11-20, cbxPosCode3
  // on 21-30. Large and small go by the last digit with 0 counted as large, so 30 belongs to 26-30
  // and 10 is missing from 01-05.
  void kl123QuickPickBoxes() {
    struct Case {
      const char* box;
      int item;
      const char* text;
      const char* reason;
    };
    const Case cases[] = {
        {"cbxPosCode2", 3, "R1|11 13 15 17 19", "<中> 全奇: the odd of 11-20"},
        {"cbxPosCode3", 5, "R1|26 27 28 29 30", "<大> 全大: last digits 6-9 and 0"},
        {"cbxPosCode1", 6, "R1|01 02 03 04 05", "<小> 全小: last digits 1-5"},
        {"cbxPosCode1", 4, "R1|02 04 06 08 10", "<小> 全偶: 10 ends in 0"},
    };
    for (const Case& c : cases) {
      auto f = MakeFrame(kLotKl123);
      auto* box = f->findChild<QComboBox*>(c.box);
      QVERIFY(box);
      // Setting a combo box's index from code does not emit activated, which stands for a choice
      // by the user, so the signal is emitted directly.
      emit box->activated(c.item);
      QVERIFY2(f->GetBetText() == QString(c.text), c.reason);
      QCOMPARE(box->currentIndex(), 0);
    }
    // 全清 puts up only its own ten; 全选 checks no limit.
    auto f = MakeFrame(kLotKl123);
    // Item 1 in all three boxes chooses 30 numbers, well over the 16 that clicks allow in this
    // lottery.
    for (const char* box : {"cbxPosCode1", "cbxPosCode2", "cbxPosCode3"})
      emit f->findChild<QComboBox*>(box)->activated(1);
    QCOMPARE(f->Grid()->ChosenCount(), 30);
    // Item 2 takes back 11-20 alone: 30 - 10 = 20 remain, and 15, from the middle ten, is up
    // again.
    emit f->findChild<QComboBox*>("cbxPosCode2")->activated(2);
    QCOMPARE(f->Grid()->ChosenCount(), 20);
    QVERIFY(!f->Grid()->Button(15)->isChecked());
  }

  void clickLimit() {
    struct Case {
      int lottery;
      int limit;  // 0: none
      const char* reason;
    };
    const Case cases[] = {
        {kLotJlc, 18, "23105 refuses a nineteenth number"},
        {kLotKl123, 16, "20406 refuses a seventeenth number"},
        {kLotHero, 0, "21407 has no limit on clicks"},
    };
    for (const Case& c : cases) {
      auto f = MakeFrame(c.lottery);
      // In place before the first click, so the box of a refused click is recorded here. It is
      // made anew for each lottery, so a text from the previous one cannot satisfy the check.
      platform::TMessageBoxHook boxes;
      // One click more than the limit: for 23105, 19 clicks leave 18 numbers chosen and button 19
      // up. Without a limit the whole pool is clicked.
      const int clicks = c.limit ? c.limit + 1 : f->PoolSize();
      for (int n = 1; n <= clicks; ++n) Clicks(f.get(), QString("btnCode%1").arg(n));
      if (c.limit) {
        QCOMPARE(boxes.LastText(),
                 QString::fromUtf8("对不起，您一次最多只能选择 %1 个号码！").arg(c.limit));
        QCOMPARE(f->Grid()->ChosenCount(), c.limit);
        QVERIFY2(!f->Grid()->Button(c.limit + 1)->isChecked(), c.reason);
        QCOMPARE(f->MaxPicks(), c.limit);
      } else {
        QVERIFY2(boxes.Texts().isEmpty(), c.reason);
        QCOMPARE(f->Grid()->ChosenCount(), f->PoolSize());
      }
    }
  }

  // Every play of every page gives random texts that count above 0 and that
  // the bet list adds; the first two pages' 机选 show a selection of the play.
  void randomBetsOfEveryPlay() {
    for (int lottery : {kLotDlc, kLotHero, kLotJlc, kLotKl123}) {
      const TLotInfoSet info = TLotBuyBase::QuickLotteryInfo(lottery);
      auto f = MakeFrame(lottery);
      for (int page = 0; page < 2; ++page) {
        f->ShowPage(page);
        // Only the radio buttons of the page just shown, as a click on a play of the other page
        // would not reach a visible button. The sum pages must have at least one too.
        const auto radios =
            f->findChild<QWidget*>(page ? "tsPlay2" : "tsPlay1")->findChildren<QRadioButton*>();
        QVERIFY(!radios.isEmpty());
        for (QRadioButton* rb : radios) {
          QTest::mouseClick(rb, Qt::LeftButton);
          QVERIFY(rb->isChecked());
          for (int64_t seed : {0, 7, 99999}) {
            // The text follows the play chosen by the click above. It must carry that play's
            // prefix, count above 0 and go into an empty list as exactly one entry with no
            // message.
            const QString text = f->RandomBets(seed);
            const QString what = QString("%1 %2 %3").arg(lottery).arg(rb->objectName(), text);
            QVERIFY2(text.startsWith(f->GetImportPrefix() + "|"), qPrintable(what));
            QVERIFY2(Count(lottery, text) > 0, qPrintable(what));
            TArrChip list;
            const TChipAddResult r = AddBetText(list, info, text.toStdString());
            QVERIFY2(r.added == 1 && r.message.empty(), qPrintable(what));
          }
          // Positions() is null for the lotteries whose second page works with sums. Those are
          // left out because one random sum may stand for several pairs, while a random selection
          // on the other pages must be exactly one bet.
          if (page == 0 || f->Positions()) {
            Clicks(f.get(), page ? "btnRandPos" : "btnRandChip");
            const QString shown = f->GetBetText();
            QVERIFY2(Count(lottery, shown) == 1, qPrintable(rb->objectName() + " " + shown));
          }
        }
      }
    }
  }

  // Random positional bets come in every order, not only rising: of 60
  // random 选前三直选 bets at least one is not rising (a sorted draw never is).
  void randomPositionalBetsTakeEveryOrder() {
    auto f = MakeFrame(kLotDlc);
    Clicks(f.get(), "tab1 rbPosQ3");
    int notRising = 0;
    for (int i = 0; i < 60; ++i) {
      // mid(3) cuts off "Q3|", leaving one number for each position.
      const QStringList n = f->RandomBets(i).mid(3).split(',');
      QCOMPARE(n.size(), qsizetype(3));
      QVERIFY(n[0] != n[1] && n[1] != n[2] && n[0] != n[2]);
      // The numbers are compared as text, which gives their numeric order because all have two
      // digits.
      if (!(n[0] < n[1] && n[1] < n[2])) ++notRising;
    }
    QVERIFY(notRising > 0);
  }

  void drawHistoryGivesChartsAndOmissions() {
    // Newest first; a line of another length and one without "=" are skipped.
    const QStringList lines = {"3=01 02 03 04 05", "2=03 04 05 06 07", "x=01 02 03",
                               "1=11 10 09 08 07", "no draw"};
    auto f = MakeFrame(kLotDlc);
    // Three of the five lines count, those of issues 3, 2 and 1. 03 is in the newest two, so its
    // count is 2 and its omission 0; 07 is in issues 2 and 1, so its count is 2 and its omission
    // 1. The skipped line between them must not lengthen an omission: 11, last drawn in issue 1,
    // has 2 and not 3.
    f->SetDrawHistory(kLotDlc, lines);
    QCOMPARE(f->CountChart()->Labels(), Pool(11));
    QCOMPARE(f->CountChart()->Values(), (std::vector<int>{1, 1, 2, 2, 2, 1, 2, 1, 1, 1, 1}));
    QCOMPARE(f->MissChart()->Values(), (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 2}));
    struct Case {
      const char* label;
      const char* value;
      const char* reason;
    };
    // Omissions by position use the same three draws, with labels numbered like the code labels:
    // lblMiss204 is 04 in the second position. A number that never came up there shows the number
    // of draws that count, here 3.
    const Case cases[] = {
        {"lblMiss101", "0", "01 first in the newest draw"},
        {"lblMiss103", "1", "03 first in the second draw"},
        {"lblMiss111", "2", "11 first in the oldest draw"},
        {"lblMiss102", "3", "02 never first: all three draws"},
        {"lblMiss204", "1", "04 second in the second draw"},
        {"lblMiss309", "2", "09 third in the oldest draw"},
        {"lblMiss303", "0", "03 third in the newest draw"},
    };
    for (const Case& c : cases)
      QVERIFY2(f->findChild<QLabel*>(c.label)->text() == QString(c.value), c.reason);

    // Three-number draws of 20406: only lines of eight characters count.
    auto k = MakeFrame(kLotKl123);
    // "01 02 03" has eight characters, so the first two lines count and the five-number line does
    // not.
    k->SetDrawHistory(kLotKl123, {"2=01 02 03", "1=03 04 05", "0=01 02 03 04 05"});
    // Index n - 1 stands for number n. Omissions start at 2, the number of draws that count, which
    // is right for each number in neither draw; 03 is in both and so has 2 hits and omission 0.
    std::vector<int> hits(30, 0), miss(30, 2);
    hits[0] = hits[1] = hits[3] = hits[4] = 1;
    hits[2] = 2;
    miss[0] = miss[1] = miss[2] = 0;
    miss[3] = miss[4] = 1;
    QCOMPARE(k->CountChart()->Values(), hits);
    QCOMPARE(k->MissChart()->Values(), miss);
  }

  // The host passes 21407's second code text to its frame.
  void hostPassesTheSecondCodeOfHero() {
    ui::TfrmChip chip;
    chip.ShowLottery(TLotBuyBase::QuickLotteryInfo(kLotHero));
    TArrBaseIssue records(2);
    records[0].issue = 2;
    // A first code that cannot be read as a draw: the charts below can only be filled from code2.
    records[0].code = "bad";
    records[0].code2 = "23 01 02 03 04";
    records[1].issue = 1;
    records[1].code2 = "23 22 21 20 19";
    chip.SetDrawHistory(kLotHero, records);
    auto* f = chip.findChild<TfraPickPlayChip*>("fraChipHero");
    QVERIFY(f);
    // 23 is in both records, so its count is 2. 19 is only in the older one and has omission 1; 11
    // is in neither and has 2. By position, 23 came first in the newest draw, while 22 came second
    // one draw earlier.
    QCOMPARE(f->CountChart()->Values()[22], 2);
    QCOMPARE(f->MissChart()->Values()[18], 1);
    QCOMPARE(f->MissChart()->Values()[10], 2);
    QCOMPARE(f->Positions()->Omission(1, 23), QString("0"));
    QCOMPARE(f->Positions()->Omission(2, 22), QString("1"));
  }

  void keyboard() {
    auto f = MakeFrame(kLotDlc);
    f->activateWindow();
    // Key focus needs an active window; until then QApplication::focusWidget() would not give the
    // frame's label.
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    Clicks(f.get(), "tab1 rbPosQ3");
    // Tab from the last number of a position reaches the next position.
    auto* last = f->findChild<QWidget*>("lblCode111");
    last->setFocus(Qt::TabFocusReason);
    QTest::keyClick(last, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f->findChild<QWidget*>("lblCode201"));
    // Sent to whatever has the focus, so the 01 in the second position is chosen by way of the Tab
    // step before it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    auto* third = f->findChild<QWidget*>("lblCode305");
    third->setFocus(Qt::TabFocusReason);
    QTest::keyClick(third, Qt::Key_Space);
    // The first position is filled last. 02 is in no other position, so the earlier-position rule
    // takes nothing away and the text is 02,01,05.
    Clicks(f.get(), "lblCode102");
    QCOMPARE(f->GetBetText(), QString("Q3|02,01,05"));
    // Space on a focused number button, digits in the typed entry.
    f->ShowPage(0);
    auto* b = f->findChild<QWidget*>("btnCode3");
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b, Qt::Key_Space);
    auto* edit = f->findChild<QLineEdit*>("edtBallInput");
    edit->setFocus(Qt::TabFocusReason);
    // The letter is dropped and 07 is chosen as soon as its second digit is typed, without Enter.
    // The field is empty after each pair, whether the number was taken or not, so "12" starts
    // afresh.
    QTest::keyClicks(edit, "x07");
    QTest::keyClicks(edit, "12");  // outside 01-11: ignored
    QCOMPARE(f->GetBetText(), QString("R1|03 07"));
    QCOMPARE(edit->text(), QString());
  }

  void typedInputChoosesOnTheFirstPage() {
    auto f = MakeFrame(kLotDlc);
    // Leaves 02 chosen under R3 on the first page and then moves to the second, so that the test
    // can tell whether the typed numbers replace 02 and whether the play is kept.
    Clicks(f.get(), "rbPlayR3 btnCode2 tab1 lblCode104");
    app::TInputHook input;
    // A full-width comma, a full-width space and an underscore all part the numbers. The answer
    // must be queued before the action is triggered, since the action asks at once.
    input.QueueAnswer(QString::fromUtf8("01，05　09_11"));
    Clicks(f.get(), "btnRandPos");
    f->actCodeInput()->trigger();
    QCOMPARE(input.AskedList().size(), size_t(1));
    QCOMPARE(input.AskedList()[0].caption, QString::fromUtf8("输入投注"));
    QVERIFY(input.AskedList()[0].info.contains(QString::fromUtf8("●01,03,06,11,15,16,18,22,30")));
    // The action was triggered on the second page and has brought the first one forward. 02 is
    // gone from the text, so the typed numbers replace the selection and are not added to it.
    QVERIFY(!f->OnSecondPage());
    QCOMPARE(f->GetBetText(), QString("R3|01 05 09 11"));
    // Prefilled with the selection; cancel changes nothing.
    input.QueueAnswer(std::nullopt);
    Clicks(f.get(), "btnInputBall");
    QCOMPARE(input.AskedList()[1].initial, QString("01 05 09 11"));
    QCOMPARE(f->GetBetText(), QString("R3|01 05 09 11"));
  }

  void hintsNameThePrize() {
    struct Case {
      int lottery;
      const char* clicks;
      const char* part;
      const char* reason;
    };
    const Case cases[] = {
        {kLotDlc, "rbPlayR5", "最高奖金540元", "任选五"},
        {kLotDlc, "tab1 rbPosQ3", "最高奖金1170元", "选前三直选"},
        {kLotHero, "rbPlayR4", "最高奖金1000元；中3个奖金30元", "任四 with its lower prize"},
        {kLotJlc, "tab1", "最高奖金23元", "任选二和值"},
        {kLotKl123, "rbPlayR3", "最高奖金2765元；中2个奖金25元", "任选三"},
    };
    for (const Case& c : cases) {
      auto f = MakeFrame(c.lottery);
      Clicks(f.get(), c.clicks);
      // Only the part with the prize is looked for, so the rest of the hint can be reworded
      // without breaking this test; a failure prints the whole hint.
      QVERIFY2(f->HintText().contains(QString::fromUtf8(c.part)), qPrintable(f->HintText()));
      // Each page has a hint label of its own, and the one on the page shown must agree with
      // HintText().
      QCOMPARE(f->findChild<QLabel*>(f->OnSecondPage() ? "lblHint2" : "lblHint1")->text(),
               f->HintText());
    }
  }

  // The frame's prefix is the chosen play's code. The import puts it before
  // the bare lines of 23105; the other pick-number lotteries take their lines
  // as written, so a bare line, which counts no bet there, is dropped.
  void importPrefixOfEachFrame() {
    struct Case {
      int lottery;
      const char* clicks;
      const char* prefix;
      const char* lines;
      QStringList texts;
    };
    // For 23105 with R4 chosen, "01 02 03 04" becomes "R4|01 02 03 04", while "R1|22" already
    // names a play and keeps it. For 23009 the bare "01 02 03" gets no prefix even though R3 is
    // chosen, counts 0 and is left out.
    const Case cases[] = {
        {kLotDlc, "rbPlayR3", "R3", "01 02 03\r\nR4|04 05 06 07\r\n", {"R4|04 05 06 07"}},
        {kLotDlc, "tab1", "Q2", "01,02\r\nQ2|03 04,05\r\n", {"Q2|03 04,05"}},
        {kLotHero, "rbPlayW2", "W2", "01 02\r\nW2|03 04 05\r\n", {"W2|03 04 05"}},
        {kLotHero, "tab1 rbPosQ3", "Q3", "01,02,03\r\nQ3|21,22,23\r\n", {"Q3|21,22,23"}},
        {kLotJlc, "tab1", "R2", "01 02\r\n21 22\r\n", {"R2|01 02", "R2|21 22"}},
        {kLotJlc, "rbPlayR4", "R4", "01 02 03 04\r\nR1|22\r\n", {"R4|01 02 03 04", "R1|22"}},
        {kLotKl123, "rbPlayR3", "R3", "01 02 03\r\nR3|28 29 30\r\n", {"R3|28 29 30"}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
      auto f = MakeFrame(c.lottery);
      Clicks(f.get(), c.clicks);
      QCOMPARE(f->GetImportPrefix(), QString(c.prefix));
      // All rows write to the same path, so the file is truncated each time; otherwise the end of
      // a longer earlier text could remain.
      const QString path = dir.filePath("two.txt");
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(c.lines);
      // Closing writes out what is still buffered, so the import, which opens the file by its
      // path, finds all the lines.
      file.close();
      const TArrChip chips =
          betfiles::ImportBetFile(TLotBuyBase::QuickLotteryInfo(c.lottery), path.toStdString(), 1,
                                  f->GetImportPrefix().toStdString());
      QStringList texts;
      for (const TChipRec& r : chips) {
        texts << QString::fromStdString(r.betText);
        QVERIFY(r.betCount > 0);
      }
      QCOMPARE(texts, c.texts);
    }
  }

  // 23009 in the main window: grid clicks reach the bet list by 添加投注 and
  // by Enter; an incomplete selection is refused with the bet list's message.
  void endToEndInTheMainWindow() {
    BettingWindow w(true);
    platform::TMessageBoxHook boxes;
    auto* f = w.Chip()->findChild<TfraPickPlayChip*>("fraChipDlc");
    QVERIFY(f);
    QCOMPARE(w.Chip()->ActiveFrame(), static_cast<ui::TfraChipBase*>(f));
    Clicks(f, "rbPlayR3 btnCode1 btnCode5 btnCode9");
    // The count is already shown while the customer is choosing, before anything is added to the
    // list.
    QCOMPARE(w.Label("lblBetCount"), U("共 1 注"));
    w.Click("btnChipAdd");
    Clicks(f, "tab1 lblCode101 lblCode102 lblCode203");
    QCOMPARE(w.Label("lblBetCount"), U("共 2 注"));
    auto* label = f->findChild<QWidget*>("lblCode203");
    // The key goes to a number label and not to the add button, so the frame has to pass Enter on
    // to the host. The second entry in the list below is the proof.
    QTest::keyClick(label, Qt::Key_Return);
    const auto& chips = w.List()->Chips();
    QCOMPARE(int(chips.size()), 2);
    QCOMPARE(Text(chips[0]), QString("R3|01 05 09"));
    QCOMPARE(chips[0].betCount, 1);
    QCOMPARE(Text(chips[1]), QString("Q2|01 02,03"));
    QCOMPARE(chips[1].betCount, 2);
    // Two bets at 2 each.
    QCOMPARE(chips[1].money, 4);
    // The label adds up bets and not entries: 1 from the first and 2 from the second.
    QCOMPARE(w.Label("lblChipCount"), QString("3"));
    // No box has appeared so far, so the text read below can only come from the refusal.
    QVERIFY(boxes.Texts().isEmpty());

    // The incomplete 选前三直选 is refused with the bet list's message.
    Clicks(f, "rbPosQ3");
    // No number was ever chosen in the third position, so the text counts 0; the list must keep
    // its two entries.
    w.Click("btnChipAdd");
    QCOMPARE(boxes.LastText(), QString::fromUtf8(chiptext::kIncomplete));
    QCOMPARE(int(w.List()->Chips().size()), 2);
  }
};

// QTEST_MAIN sets up the application object that widgets need before any test runs. The class with
// Q_OBJECT is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(PickPosFramesTest)
#include "PickPosFramesTest.moc"
