// The two five-digit entry frames driven through their labels and buttons:
// the BetText of every page with the engine's count, the rules between plays
// and positions, random bets through the bet-list rules, the import prefix
// into the file import, omission values and trend grids of recent draws,
// keyboard use, and one bet from the main window's frame to its bet list.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "BettingWindow.h"
#include "betfiles/ImportBetFile.h"
#include "engine/BetList.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "platform/Clock.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/digit/TSscTrendGrid.h"
#include "ui/entry/digit/TfraChipJxSsc.h"
#include "ui/entry/digit/TfraChipSsc.h"

using ui::TfraChipJxSsc;
using ui::TfraChipSsc;
using ui::TSelLabel;

namespace {

enum TWhich { kSsc, kJx };

TLotInfoSet InfoOf(TWhich which) {
  return TLotBuyBase::QuickLotteryInfo(which == kSsc ? kLotSsc : kLotJxSsc);
}

std::unique_ptr<TfraChipSsc> MakeFrame(TWhich which) {
  std::unique_ptr<TfraChipSsc> f;
  if (which == kSsc)
    f = std::make_unique<TfraChipSsc>();
  else
    f = std::make_unique<TfraChipJxSsc>();
  f->SetLotInfo(InfoOf(which));
  // Shown at the size the entry window gives it, so that clicks land as the
  // customer's do.
  f->resize(740, 275);
  f->show();
  return f;
}

// Clicks the named label or button of the frame as the customer does.
void Click(QWidget* frame, const QString& name) {
  QWidget* w = frame->findChild<QWidget*>(name);
  QVERIFY2(w, qPrintable(name));
  QTest::mouseClick(w, Qt::LeftButton);
}

void ClickAll(QWidget* frame, const QStringList& names) {
  for (const QString& n : names) Click(frame, n);
}

void ShowPage(TfraChipSsc* f, int page) {
  f->findChild<QTabWidget*>("pageChip")->setCurrentIndex(page);
}

int64_t Count(TWhich which, const QString& text) {
  return TLotBuyBase::CountBetList(text.toStdString(), InfoOf(which));
}

bool Chosen(QWidget* frame, const char* name) {
  auto* l = frame->findChild<TSelLabel*>(name);
  return l && l->Chosen();
}

}  // namespace

class SscFramesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { platform::TClock::Instance().SetNow(At(10, 0, 0)); }
  void cleanup() { platform::TClock::Instance().UseSystemTime(); }

  // Standard page: the play, 复选 and the digits clicked per position give
  // the BetText; the engine counts it as the bet list will.
  void standardPageTexts() {
    struct Case {
      TWhich which;
      const char* play;
      bool multi;
      QStringList clicks;
      const char* text;
      int64_t count;
      const char* reason;
    };
    const Case cases[] = {
        {kSsc, "rbPlay3", false, {"lblCode301", "lblCode402", "lblCode403", "lblCode504"},
         "3D|-,-,1,23,4", 2, "3 stars: unplayed positions are written -"},
        {kSsc, "rbPlay3", true, {"lblCode301", "lblCode402", "lblCode403", "lblCode504"},
         "3F|-,-,1,23,4", 6, "复选 turns D into F and counts three prize levels"},
        {kSsc, "rbPlay5", false, {"lblCode101", "lblCode303", "lblCode404", "lblCode505"},
         "5D|1,#,3,4,5", 0, "5 stars with an empty position keeps # and counts nothing"},
        {kSsc, "rbPlay3", false, {}, "", 0, "nothing chosen is the empty text"},
        {kSsc, "rbPlay3", false, {"lblCode101", "lblCode201", "lblCode301", "lblCode401",
                                  "lblCode501"},
         "3D|-,-,1,1,1", 1, "the positions 3 stars leave are disabled and never chosen"},
        {kSsc, "rbPlay5T", false, {"lblCode101", "lblCode202", "lblCode303", "lblCode404",
                                   "lblCode505"},
         "5T|1,2,3,4,5", 1, "5星通选 has its own code"},
        {kSsc, "rbPlay1", false, {"lblCode506", "lblCode509"}, "1D|-,-,-,-,69", 2,
         "1 star plays the units only"},
        {kSsc, "rbPlay2", true, {"lblCode401", "lblCode402", "lblCode503"}, "2F|-,-,-,12,3", 4,
         "2 stars 复选 doubles"},
        {kSsc, "rbPlay3", false, {"lblCode301", "lblCode301", "lblCode402", "lblCode503"},
         "3D|-,-,-,2,3", 0, "a second click takes a digit back"},
        {kJx, "rbPlay4", false, {"lblCode201", "lblCode301", "lblCode401", "lblCode501"},
         "4D|-,1,1,1,1", 1, "4 stars play thousands to units"},
        {kJx, "rbPlay4", true, {"lblCode201", "lblCode301", "lblCode401", "lblCode501"},
         "4F|-,1,1,1,1", 4, "4 stars 复选 counts four levels"},
        {kJx, "rbPlay3", false, {"lblCode301", "lblCode402", "lblCode403", "lblCode504"},
         "3D|-,-,1,23,4", 2, "the same 3-star text on the second lottery"},
        {kJx, "rbPlay5", true, {"lblCode101", "lblCode202", "lblCode303", "lblCode404",
                                "lblCode505"},
         "5F|1,2,3,4,5", 5, "5 stars 复选 counts every level down to 1 star"},
    };
    for (const Case& c : cases) {
      auto f = MakeFrame(c.which);
      Click(f.get(), c.play);
      if (c.multi) Click(f.get(), "chkMulti");
      ClickAll(f.get(), c.clicks);
      const QString text = f->GetBetText();
      QVERIFY2(text == QString(c.text), qPrintable(QString("%1: %2").arg(c.reason, text)));
      QVERIFY2(Count(c.which, text) == c.count, c.reason);
    }
  }

  // A play that leaves positions clears their digits and, for 1 star and
  // 5星通选, unchecks and disables 复选.
  void playChangeClearsLeftPositions() {
    struct Case {
      const char* to;
      bool multiAllowed;
      const char* text;  // after choosing one digit in each position and coming back to 5 stars
    };
    const Case cases[] = {
        {"rbPlay1", false, "5D|#,#,#,#,5"},
        {"rbPlay5T", false, "5D|1,2,3,4,5"},
        {"rbPlay2", true, "5D|#,#,#,4,5"},
    };
    for (const Case& c : cases) {
      auto f = MakeFrame(kSsc);
      Click(f.get(), "rbPlay5");
      Click(f.get(), "chkMulti");
      ClickAll(f.get(), {"lblCode101", "lblCode202", "lblCode303", "lblCode404", "lblCode505"});
      Click(f.get(), c.to);
      auto* multi = f->findChild<QCheckBox*>("chkMulti");
      QCOMPARE(multi->isEnabled(), c.multiAllowed);
      QCOMPARE(multi->isChecked(), c.multiAllowed);
      Click(f.get(), "rbPlay5");
      if (multi->isChecked()) Click(f.get(), "chkMulti");
      QCOMPARE(f->GetBetText(), QString(c.text));
      // A left position is plain again, not only unchosen.
      if (!c.multiAllowed && QString(c.to) == "rbPlay1")
        QCOMPARE(f->findChild<TSelLabel*>("lblCode101")->palette().color(QPalette::Window),
                 f->PlainColour());
    }
  }

  // Quick picks choose their set among the enabled digits of the position.
  void quickPickChoosesItsSet() {
    auto f = MakeFrame(kSsc);
    auto* box = f->findChild<QComboBox*>("cbxPosCode5");
    QVERIFY(box);
    box->setCurrentIndex(3);  // 全奇
    emit box->activated(3);
    QCOMPARE(f->GetBetText(), QString("3D|-,-,-,-,13579"));
    emit box->activated(2);  // 全清
    QCOMPARE(f->GetBetText(), QString());
    // A disabled position takes no quick pick.
    emit f->findChild<QComboBox*>("cbxPosCode1")->activated(1);
    QCOMPARE(f->GetBetText(), QString());
  }

  // Sum page: the chosen sums, expanded into the memo, give lines per number
  // or one line of sums by play.
  void sumPageTexts() {
    struct Case {
      TWhich which;
      const char* play;
      QStringList sums;
      const char* memo;
      const char* text;
      int64_t count;
      const char* reason;
    };
    const Case cases[] = {
        {kSsc, "rbSum2Group", {"lblCode3", "lblCode4"}, "03 04 12 13 22", "S2|3,4", 5,
         "2-star group sums go as one line of sums"},
        {kSsc, "rbSum3", {"lblCode1"}, "001 010 100", "3D|-,-,0,0,1\n3D|-,-,0,1,0\n3D|-,-,1,0,0", 3,
         "3-star sums go as one line per number"},
        {kSsc, "rbSum2Direct", {"lblCode1"}, "01 10", "2D|-,-,-,0,1\n2D|-,-,-,1,0", 2,
         "2-star direct sums expand on the first lottery"},
        {kJx, "rbSum2Direct", {"lblCode1", "lblCode2"}, "01 02 10 11 20", "H2|1,2", 5,
         "2-star direct sums go as one H2 line on the second lottery"},
        {kJx, "rbSum2Group", {"lblCode3", "lblCode4"}, "03 04 12 13 22", "S2|3,4", 5,
         "group sums on the second lottery"},
        {kSsc, "rbSum2Group", {"lblCode19", "lblCode27"}, "", "", 0,
         "sums above 18 are disabled for the 2-star plays"},
        {kSsc, "rbSum3", {}, "", "", 0, "no sum, empty memo, empty text"},
    };
    for (const Case& c : cases) {
      auto f = MakeFrame(c.which);
      ShowPage(f.get(), 1);
      Click(f.get(), c.play);
      ClickAll(f.get(), c.sums);
      QVERIFY2(f->SumMemo() == QString(c.memo), c.reason);
      const QString text = f->GetBetText();
      QVERIFY2(text == QString(c.text), qPrintable(QString("%1: %2").arg(c.reason, text)));
      QVERIFY2(Count(c.which, text) == c.count, c.reason);
    }
  }

  // Switching to a 2-star sum play drops chosen sums above 18; 全选 and 全清
  // act on the enabled sums.
  void sumPlaysDisableHighSums() {
    auto f = MakeFrame(kSsc);
    ShowPage(f.get(), 1);
    ClickAll(f.get(), {"lblCode5", "lblCode20"});
    Click(f.get(), "rbSum2Group");
    QVERIFY(Chosen(f.get(), "lblCode5"));
    QVERIFY(!Chosen(f.get(), "lblCode20"));
    Click(f.get(), "btnSumAll");
    QCOMPARE(f->GetBetText(), QString("S2|0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18"));
    Click(f.get(), "btnSumClear");
    QCOMPARE(f->GetBetText(), QString());
  }

  // 机选 of the sum page always chooses one sum the play allows: a draw among
  // all 28 sums would choose nothing a third of the time on the 2-star plays.
  void randomSumChoosesAnAllowedSum() {
    for (const char* play : {"rbSum3", "rbSum2Direct", "rbSum2Group"}) {
      auto f = MakeFrame(kSsc);
      ShowPage(f.get(), 1);
      Click(f.get(), play);
      for (int second = 0; second < 60; ++second) {
        platform::TClock::Instance().SetNow(At(10, 0, second));
        Click(f.get(), "btnSumRand");
        const QString text = f->GetBetText();
        QVERIFY2(!text.isEmpty(), play);
        QVERIFY2(Count(kSsc, text) > 0, play);
        int chosen = 0;
        for (TSelLabel* l : f->findChildren<TSelLabel*>(QRegularExpression("^lblCode\\d{1,2}$")))
          chosen += l->Chosen() ? 1 : 0;
        QCOMPARE(chosen, 1);
      }
    }
  }

  // Big/small page: one of four per position, tens before units.
  void bigSmallTexts() {
    struct Case {
      QStringList clicks;
      const char* text;
      int64_t count;
      const char* reason;
    };
    const Case cases[] = {
        {{"btnDD12"}, "DD|2", 0, "tens 大 alone: one position is no bet, the list refuses it"},
        {{"btnDD12", "btnDD25"}, "DD|25", 1, "tens 大, units 单"},
        {{"btnDD25", "btnDD11"}, "DD|15", 1, "tens come first whatever the click order"},
        {{"btnDD11", "btnDD14", "btnDD22"}, "DD|42", 1,
         "a second choice in a position replaces the first"},
        {{"btnDD12", "btnDD12"}, "", 0, "a second click takes the choice back"},
    };
    for (const Case& c : cases) {
      auto f = MakeFrame(kSsc);
      ShowPage(f.get(), 2);
      ClickAll(f.get(), c.clicks);
      const QString text = f->GetBetText();
      QVERIFY2(text == QString(c.text), qPrintable(QString("%1: %2").arg(c.reason, text)));
      QVERIFY2(Count(kSsc, text) == c.count, c.reason);
    }
  }

  // Group page: by position a tens digit disables the same units digit; the
  // package play has one row.
  void groupPageTexts() {
    struct Case {
      TWhich which;
      const char* play;
      QStringList clicks;
      const char* text;
      int64_t count;
      const char* reason;
    };
    const Case cases[] = {
        {kSsc, "rbGroupZ2", {"lblCode601", "lblCode702"}, "Z2|1,2", 1, "a pair by position"},
        {kSsc, "rbGroupZ2", {"lblCode601", "lblCode701"}, "Z2|1,#", 0,
         "the units digit of a chosen tens digit cannot be chosen"},
        {kSsc, "rbGroupZ2", {"lblCode702", "lblCode602"}, "Z2|2,#", 0,
         "choosing the tens digit drops the same units digit"},
        {kSsc, "rbGroupZ2", {"lblCode602", "lblCode602", "lblCode702"}, "Z2|#,2", 0,
         "taking the tens digit back enables the units digit again"},
        {kSsc, "rbGroupF2", {"lblCode601", "lblCode602", "lblCode603"}, "F2|123", 3,
         "a package of three digits: three pairs"},
        {kJx, "rbGroupF2", {"lblCode601", "lblCode602", "lblCode603"}, "F2|123", 6,
         "the second lottery's package counts the doubles too"},
        {kJx, "rbGroupZ2", {"lblCode601", "lblCode602", "lblCode703"}, "Z2|12,3", 2,
         "the second lottery's group by position"},
        {kSsc, "rbGroupZ2", {}, "", 0, "nothing chosen"},
    };
    for (const Case& c : cases) {
      auto f = MakeFrame(c.which);
      ShowPage(f.get(), 3);
      Click(f.get(), c.play);
      ClickAll(f.get(), c.clicks);
      const QString text = f->GetBetText();
      QVERIFY2(text == QString(c.text), qPrintable(QString("%1: %2").arg(c.reason, text)));
      QVERIFY2(Count(c.which, text) == c.count, c.reason);
    }
  }

  // A quick pick of all tens digits leaves no units digit by position.
  void groupQuickPickDisablesUnits() {
    auto f = MakeFrame(kSsc);
    ShowPage(f.get(), 3);
    emit f->findChild<QComboBox*>("cbxPosCode6")->activated(1);
    for (int d = 0; d <= 9; ++d)
      QVERIFY(!f->findChild<TSelLabel*>(QString("lblCode70%1").arg(d))->isEnabled());
    Click(f.get(), "rbGroupF2");  // the package play has no such rule
    QVERIFY(f->findChild<TSelLabel*>("lblCode705")->isEnabled());
    QCOMPARE(f->GetBetText(), QString("F2|0123456789"));
  }

  // The second lottery refuses a two-star package of more than six digits.
  void packageOverSixDigitsIsRefused() {
    auto f = MakeFrame(kJx);
    ShowPage(f.get(), 3);
    Click(f.get(), "rbGroupF2");
    ClickAll(f.get(), {"lblCode601", "lblCode602", "lblCode603", "lblCode604", "lblCode605",
                       "lblCode606", "lblCode607"});
    TArrChip list;
    const TChipAddResult r = AddBetText(list, InfoOf(kJx), f->GetBetText().toStdString());
    QCOMPARE(r.added, 0);
    QCOMPARE(QString::fromStdString(r.message), QString::fromUtf8(chiptext::kF2TooMany));
  }

  // Random bets of every play and page count above 0 and pass the bet-list
  // rules; a fixed clock makes them repeatable.
  void randomBetsOfEveryPlay() {
    struct Case {
      TWhich which;
      int page;
      const char* play;  // on the standard page, or "" to keep the start play
      const char* prefix;
    };
    const Case cases[] = {
        {kSsc, 0, "rbPlay5", "5D|"},   {kSsc, 0, "rbPlay3", "3D|-,-,"},
        {kSsc, 0, "rbPlay2", "2D|-,-,-,"}, {kSsc, 0, "rbPlay1", "1D|-,-,-,-,"},
        {kSsc, 0, "rbPlay5T", "5T|"},  {kSsc, 1, "rbPlay2", "2D|-,-,-,"},
        {kSsc, 2, "", "DD|"},          {kSsc, 3, "", "Z2|"},
        {kJx, 0, "rbPlay5", "5D|"},    {kJx, 0, "rbPlay4", "4D|-,"},
        {kJx, 0, "rbPlay3", "3D|-,-,"}, {kJx, 0, "rbPlay2", "2D|-,-,-,"},
        {kJx, 0, "rbPlay1", "1D|-,-,-,-,"}, {kJx, 0, "rbPlay5T", "5T|"},
        {kJx, 2, "", "DD|"},           {kJx, 3, "", "Z2|"},
    };
    for (const Case& c : cases) {
      auto f = MakeFrame(c.which);
      auto again = MakeFrame(c.which);
      for (TfraChipSsc* frame : {f.get(), again.get()}) {
        if (*c.play) Click(frame, c.play);
        ShowPage(frame, c.page);
      }
      TArrChip list;
      for (int64_t seed = 1; seed <= 40; ++seed) {
        const QString text = f->RandomBets(seed * 977);
        QVERIFY2(text.startsWith(c.prefix), qPrintable(text));
        QVERIFY2(Count(c.which, text) > 0, qPrintable(text));
        const TChipAddResult r = AddBetText(list, InfoOf(c.which), text.toStdString());
        QVERIFY2(r.added == 1, qPrintable(text + " " + QString::fromStdString(r.message)));
        QCOMPARE(again->RandomBets(seed * 977), text);
      }
      QCOMPARE(f->RandomCount(), 40);
    }
  }

  // The import prefix follows the page and 复选, and reaches the file import.
  void importPrefixReachesTheImport() {
    struct Case {
      TWhich which;
      int page;
      bool multi;
      const char* prefix;
      const char* lines;
      QStringList entries;
      const char* reason;
    };
    const Case cases[] = {
        {kSsc, 0, false, "5D|", "12345\r\n1(23)456\r\n", {"5D|1,2,3,4,5", "5D|1,23,4,5,6"},
         "standard page: 5 stars"},
        {kSsc, 0, true, "5F|", "12345\r\n1(23)456\r\n", {"5F|1,2,3,4,5", "5F|1,23,4,5,6"},
         "复选 checked"},
        {kSsc, 2, false, "DD|", "12\r\n45\r\n", {"DD|12", "DD|45"}, "big/small page"},
        {kJx, 0, false, "5D|", "12345\r\n98765\r\n", {"5D|1,2,3,4,5", "5D|9,8,7,6,5"},
         "second lottery, standard page"},
        {kJx, 2, false, "DD|", "21\r\n54\r\n", {"DD|21", "DD|54"}, "second lottery, big/small"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
      auto f = MakeFrame(c.which);
      if (c.multi) Click(f.get(), "chkMulti");
      ShowPage(f.get(), c.page);
      QCOMPARE(f->GetImportPrefix(), QString(c.prefix));
      const QString path = dir.filePath("bets.txt");
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(c.lines);
      file.close();
      const TArrChip chips = betfiles::ImportBetFile(InfoOf(c.which), path.toStdString(), 1,
                                                     f->GetImportPrefix().toStdString());
      QStringList texts;
      for (TChipView v : chips) {
        texts << QString::fromStdString(std::string(v.betText));
        QVERIFY2(v.betCount > 0, c.reason);
      }
      QVERIFY2(texts == c.entries, qPrintable(QString(c.reason) + ": " + texts.join(' ')));
    }
  }

  // Omission values: draws newest first, lines that are not five digits
  // skipped; the standard rows, the group rows and the pair row.
  void omissionValues() {
    struct Case {
      const char* label;
      const char* value;
      const char* reason;
    };
    const Case cases[] = {
        {"lblMiss101", "0", "ten-thousands 1 in the newest draw"},
        {"lblMiss106", "1", "ten-thousands 6 one draw back"},
        {"lblMiss102", "2", "never drawn there: every counted draw"},
        {"lblMiss505", "0", "units 5 in the newest draw"},
        {"lblMiss500", "1", "units 0 one draw back"},
        {"lblMiss604", "0", "tens on the group page"},
        {"lblMiss709", "2", "units on the group page: never"},
        {"lblPairMiss4", "0", "4 stood in the tens of the newest draw"},
        {"lblPairMiss0", "1", "0 stood in the units one draw back"},
        {"lblPairMiss9", "1", "9 stood in the tens one draw back"},
        {"lblPairMiss1", "2", "1 never stood in tens or units"},
    };
    for (TWhich which : {kSsc, kJx}) {
      auto f = MakeFrame(which);
      f->SetDrawHistory(InfoOf(which).id,
                        {"20261214-003=12345", "20261214-002=1234", "x=12a45", "20261214-001=67890"});
      for (const Case& c : cases) {
        auto* l = f->findChild<QLabel*>(c.label);
        QVERIFY2(l, c.label);
        QVERIFY2(l->text() == QString(c.value), qPrintable(QString(c.reason) + ": " + l->text()));
      }
    }
  }

  // Trend grids: oldest draw first, runs down a column of at most five rows.
  void trendGridsLayRunsInColumns() {
    auto f = MakeFrame(kSsc);
    // Units oldest → newest: 5 6 7 8 9 5 6 1 (seven 大, then 小); tens all 0.
    const int units[] = {5, 6, 7, 8, 9, 5, 6, 1};
    QStringList lines;
    for (int i = 7; i >= 0; --i) lines << QString("%1=0000%2").arg(i).arg(units[i]);
    f->SetDrawHistory(kLotSsc, lines);
    auto* big = f->findChild<ui::TSscTrendGrid*>("grdUnitBigSmall");
    auto* odd = f->findChild<ui::TSscTrendGrid*>("grdUnitOddEven");
    auto* tens = f->findChild<ui::TSscTrendGrid*>("grdTenBigSmall");
    QVERIFY(big && odd && tens);
    struct Cell {
      ui::TSscTrendGrid* grid;
      int row, column;
      const char* word;
      const char* reason;
    };
    const Cell cells[] = {
        {big, 0, 0, "大", "the oldest draw at the top left"},
        {big, 4, 0, "大", "a run fills a column down to row five"},
        {big, 0, 1, "大", "the sixth of a run starts a new column"},
        {big, 1, 1, "大", "and goes on down it"},
        {big, 0, 2, "小", "another word starts a new column"},
        {odd, 0, 0, "单", "5"},
        {odd, 0, 1, "双", "6: another word, another column"},
        {odd, 1, 4, "单", "9 then 5: both odd, one column"},
        {odd, 0, 6, "单", "1, the newest"},
        {tens, 4, 0, "小", "tens 0 five times"},
        {tens, 2, 1, "小", "and three more in the next column"},
    };
    for (const Cell& c : cells)
      QVERIFY2(c.grid->Cell(c.row, c.column) == QString::fromUtf8(c.word), c.reason);
    QCOMPARE(big->UsedColumns(), 3);
    QCOMPARE(odd->UsedColumns(), 7);
    QCOMPARE(big->Cell(2, 1), QString());
    // 大 and 单 are drawn in red, 小 and 双 are not.
    QCOMPARE(big->Table()->item(0, 0)->foreground().color(), ui::FromBgr(0x3333DD));
    QVERIFY(big->Table()->item(0, 2)->foreground().color() != ui::FromBgr(0x3333DD));
    // A new history replaces the old one.
    f->SetDrawHistory(kLotSsc, {"1=00001"});
    QCOMPARE(big->UsedColumns(), 1);
    QCOMPARE(big->Cell(0, 1), QString());
  }

  // The prize hints of the plays, read from the engine's prize table.
  void prizeHints() {
    struct Case {
      TWhich which;
      int page;
      const char* play;
      const char* hintLabel;
      const char* hint;
    };
    const Case cases[] = {
        {kSsc, 0, "rbPlay3", "lblHint0", "单注奖金 1000 元"},
        {kSsc, 0, "rbPlay5", "lblHint0", "单注奖金 100000 元"},
        {kSsc, 2, "", "lblHint2", "单注奖金 4 元"},
        {kJx, 0, "rbPlay4", "lblHint0", "单注奖金 10000 元，二等奖 88 元"},
        {kJx, 0, "rbPlay1", "lblHint0", "单注奖金 11 元"},
        {kJx, 0, "rbPlay5", "lblHint0", "单注奖金 116000 元"},
        {kJx, 3, "rbGroupZ2", "lblHint3", "单注奖金 58 元"},
        {kJx, 3, "rbGroupF2", "lblHint3", "单注奖金 58 元，对子 116 元"},
    };
    for (const Case& c : cases) {
      auto f = MakeFrame(c.which);
      ShowPage(f.get(), c.page);
      if (*c.play) Click(f.get(), c.play);
      QCOMPARE(f->findChild<QLabel*>(c.hintLabel)->text(), QString::fromUtf8(c.hint));
    }
  }

  // The second lottery's captions and plays differ from the first's.
  void secondLotteryDiffers() {
    auto ssc = MakeFrame(kSsc);
    auto jx = MakeFrame(kJx);
    QVERIFY(!ssc->findChild<QRadioButton*>("rbPlay4"));
    QVERIFY(jx->findChild<QRadioButton*>("rbPlay4"));
    QCOMPARE(jx->findChild<QRadioButton*>("rbSum2Direct")->text(), U("2星直选包点（和值）"));
    QCOMPARE(ssc->findChild<QRadioButton*>("rbSum2Direct")->text(), U("2星直选包点(和值)"));
    QCOMPARE(jx->findChild<QTabWidget*>("pageChip")->tabText(3), U("组选包号"));
    QCOMPARE(ssc->findChild<QTabWidget*>("pageChip")->tabText(3), U("二星组选"));
    QVERIFY(jx->findChild<QRadioButton*>("rbGroupF3")->isHidden());
    QVERIFY(jx->findChild<QRadioButton*>("rbGroupZ2")->isChecked());
  }

  // Keyboard: Tab walks a position and reaches the next one; Space toggles.
  void keyboardWalksPositions() {
    auto f = MakeFrame(kSsc);
    QApplication::setActiveWindow(f.get());
    QVERIFY(QTest::qWaitForWindowActive(f.get()));
    auto* last = f->findChild<TSelLabel*>("lblCode309");
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("cbxPosCode3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("lblCode400"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(Chosen(f.get(), "lblCode400"));
    QCOMPARE(f->GetBetText(), QString("3D|-,-,-,0,-"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(!Chosen(f.get(), "lblCode400"));
  }

  // End to end: the main window's frame of the first lottery → 添加投注 → the
  // bet list holds the entry with the engine's count; an incomplete 5-star
  // selection is refused with the list's message.
  void mainWindowAddsTheSelection() {
    BettingWindow w(true);
    w.Select(kLotSsc);
    ui::TfraChipBase* frame = w.Chip()->ActiveFrame();
    QCOMPARE(frame->objectName(), QString("fraChipSsc"));
    ClickAll(frame, {"lblCode301", "lblCode402", "lblCode403", "lblCode504"});
    w.Click("btnChipAdd");
    QCOMPARE(int(w.List()->Chips().size()), 1);
    QCOMPARE(QString::fromStdString(std::string(w.List()->Chips()[0].betText)),
             QString("3D|-,-,1,23,4"));
    QCOMPARE(w.List()->Chips()[0].betCount, 2);
    QCOMPARE(w.Label("lblChipCount"), QString("2"));

    platform::TMessageBoxHook boxes;
    Click(frame, "rbPlay5");
    ClickAll(frame, {"lblCode101", "lblCode303", "lblCode404", "lblCode505"});
    w.Click("btnChipAdd");
    QCOMPARE(int(w.List()->Chips().size()), 1);
    QCOMPARE(boxes.LastText(), QString::fromUtf8(chiptext::kIncomplete));
  }
};

QTEST_MAIN(SscFramesTest)
#include "SscFramesTest.moc"
