// The pick-number frames of whole zones: the generic frame (one zone, or the
// two-zone pair joined by the host), the 35+12 frame with its 生肖乐 page and
// the 36-number frame with its sign, season and direction plays. Clicks on
// the real buttons give exact BetTexts that the engine counts; random bets
// pass the bet-list rules; recent draws fill the charts; typed bets and
// imported files take each frame's numbers and play.
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "BettingWindow.h"
#include "app/TfrmInput.h"
#include "betfiles/ImportBetFile.h"
#include "engine/BetList.h"
#include "engine/LotInfoFile.h"
#include "engine/TLotBuyBase.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/pick/TfraChipNyfc36x7.h"
#include "ui/entry/pick/TfraChipSlt.h"
#include "ui/entry/pick/TfraLtcChip.h"

using ui::TfraChipBase;
using ui::TfrmChip;

namespace {

// The installation's description of a lottery.
TLotInfoSet Lottery(int id) {
  TLotInfoSet info;
  LoadLotInfoFile(BETDESK_SOURCE_DIR "/data/lottypeinfo.dat", id, info);
  return info;
}

int64_t Count(const QString& text, const TLotInfoSet& info) {
  return TLotBuyBase::CountBets(text.toStdString(), info);
}

// Clicks each named button of the widget, in order.
void ClickEach(QWidget* root, const QStringList& names) {
  for (const QString& name : names) {
    auto* b = root->findChild<QAbstractButton*>(name);
    QVERIFY2(b, qPrintable(name));
    QVERIFY2(b->isVisible(), qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
  }
}

// btnCode<n> … for the given numbers.
QStringList Buttons(const char* prefix, std::initializer_list<int> numbers) {
  QStringList out;
  for (int n : numbers) out << QString("%1%2").arg(prefix).arg(n);
  return out;
}

QStringList Numbers(int from, int to) {
  QStringList out;
  for (int n = from; n <= to; ++n) out << QString::number(n);
  return out;
}

QStringList Buttons(const char* prefix, const QStringList& numbers) {
  QStringList out;
  for (const QString& n : numbers) out << prefix + n;
  return out;
}

// The bet list's own adding of one text: the entry it makes, if any.
TArrChip Added(const QString& text, const TLotInfoSet& info) {
  TArrChip list;
  AddBetText(list, info, text.toStdString());
  return list;
}

// A host window showing a lottery, on screen so that clicks land.
struct THost {
  explicit THost(int lottery) : info(Lottery(lottery)) {
    chip.resize(740, 275);
    chip.show();
    chip.ShowLottery(info);
  }
  TfraChipBase* Frame(const char* name) { return chip.findChild<TfraChipBase*>(name); }
  TLotInfoSet info;
  TfrmChip chip;
};

}  // namespace

class PickZoneFramesTest : public QObject {
  Q_OBJECT

 private slots:
  // ---------------------------------------------------------------- generic frame

  // Clicks in the generic frame (and the pair of a two-zone lottery) give the
  // captions in button order, "+" between the zones.
  void genericClicksGiveTexts() {
    struct Case {
      int lottery;
      QStringList base, spec;  // buttons clicked in each zone
      const char* text;
      int64_t count;
      const char* reason;
    };
    const Case cases[] = {
        {51, Buttons("btnCode", {1, 2, 3, 4, 5, 6}), Buttons("btnCode", {7}),
         "01 02 03 04 05 06+07", 1, "one two-zone bet"},
        {51, Buttons("btnCode", {1, 2, 3, 4, 5, 6, 7}), Buttons("btnCode", {1, 2}),
         "01 02 03 04 05 06 07+01 02", 14, "seven and two numbers: 7 × 2 bets"},
        {51, Buttons("btnCode", {33, 1, 7, 2, 3, 4}), Buttons("btnCode", {16}),
         "01 02 03 04 07 33+16", 1, "button order, not click order; last of each zone"},
        {51, Buttons("btnCode", {1, 2, 3, 4, 5, 6}), {}, "01 02 03 04 05 06", 0,
         "no special number: incomplete, the bet list refuses it"},
        {51, Buttons("btnCode", {1, 2, 3, 2}), Buttons("btnCode", {5}), "01 03+05", 0,
         "a second click puts a number back up"},
        {20210, Buttons("btnCode", Numbers(70, 80)), {},
         "70 71 72 73 74 75 76 77 78 79 80", 11, "80-number zone, eleven of ten"},
        {22402, Buttons("btnCode", {1, 21}), {}, "00 20", 2, "a pool that starts at 00"},
    };
    for (const Case& c : cases) {
      THost host(c.lottery);
      const bool pair = host.info.zones > 1;
      TfraChipBase* base = host.Frame(pair ? "fraLtcChipBase" : "fraLtcChip1");
      ClickEach(base, c.base);
      if (pair) ClickEach(host.Frame("fraLtcChipSpec"), c.spec);
      QCOMPARE(host.chip.GetBetText(), U(c.text));
      QVERIFY2(Count(host.chip.GetBetText(), host.info) == c.count, c.reason);
    }
  }

  // The zone's numbers: exactly as many buttons shown as the zone has, with
  // its title; the pair splits the description's zones.
  void genericShowsTheZoneOfTheLottery() {
    THost ssq(51);
    auto* base = ssq.chip.findChild<ui::TfraLtcChip*>("fraLtcChipBase");
    auto* spec = ssq.chip.findChild<ui::TfraLtcChip*>("fraLtcChipSpec");
    QCOMPARE(base->Grid()->Count(), 33);
    QCOMPARE(spec->Grid()->Count(), 16);
    QVERIFY(base->findChild<QWidget*>("btnCode33")->isVisible());
    QVERIFY(!base->findChild<QWidget*>("btnCode34")->isVisible());
    QCOMPARE(base->findChild<QLabel*>("lblCodeTitle")->text(), U("[红球号码]"));
    QCOMPARE(spec->findChild<QLabel*>("lblCodeTitle")->text(), U("[蓝球号码]"));
    QCOMPARE(base->MaxPicks(), 80);
    QCOMPARE(spec->LotInfo().picks, 1);
    // Another lottery rebuilds the single frame's buttons.
    ssq.chip.ShowLottery(Lottery(20210));
    auto* one = ssq.chip.findChild<ui::TfraLtcChip*>("fraLtcChip1");
    QCOMPARE(one->Grid()->Count(), 80);
    QVERIFY(base->isHidden());
  }

  // A text chooses the buttons of its numbers; a pool starting at 00 chooses
  // by caption (the n-th button there shows n − 1). Out-of-range numbers are
  // left out.
  void genericSetBetTextChoosesByNumber() {
    struct Case {
      int lottery;
      const char* given;
      const char* shown;
      const char* reason;
    };
    const Case cases[] = {
        {20210, "01 05 80", "01 05 80", "every number of the zone"},
        {20210, " 03 99 04 ", "03 04", "trimmed; 99 is out of range"},
        {22402, "00 05", "00 05", "00 is a number of this pool; 05 is button 6"},
        {21406, "01 12 11", "01 11", "12 is beyond the 11 numbers"},
    };
    for (const Case& c : cases) {
      THost host(c.lottery);
      TfraChipBase* f = host.chip.ActiveFrame();
      QCOMPARE(f->SetBetText(U(c.given)), 1);
      QVERIFY2(f->GetBetText() == U(c.shown), c.reason);
    }
  }

  // Select all, clear all and the enabled marks act on the zone's buttons.
  void genericSelectClearAndMarks() {
    THost host(21406);
    TfraChipBase* f = host.chip.ActiveFrame();
    f->MarkNumbers("01 02 03", false);
    f->SelectAll();
    QCOMPARE(f->GetBetText(), U("04 05 06 07 08 09 10 11"));
    f->ClearAll();
    QCOMPARE(f->GetBetText(), QString());
    f->MarkNumbers("01 02 03", true);
    ClickEach(f, Buttons("btnCode", {1, 5}));
    QCOMPARE(f->GetBetText(), U("01"));
  }

  // ---------------------------------------------------------------- 35+12 frame

  void sltClicksGiveTexts() {
    struct Case {
      QStringList clicks;
      bool sxl;  // the 生肖乐 page
      const char* text;
      int64_t count;
      const char* reason;
    };
    const Case cases[] = {
        {Buttons("btnCode", {1, 2, 3, 4, 5}) + Buttons("btnSpec", {6, 7}), false,
         "01 02 03 04 05+06 07", 1, "one standard bet"},
        {Buttons("btnCode", {1, 2, 3, 4, 5, 35}) + Buttons("btnSpec", {1, 2, 12}), false,
         "01 02 03 04 05 35+01 02 12", 18, "six front, three back: 6 × 3"},
        {Buttons("btnCode", {1, 2, 3, 4, 5}), false, "01 02 03 04 05+", 0,
         "no back numbers: refused by its count"},
        {{}, false, "", 0, "nothing chosen is no selection"},
        {Buttons("btnCodeSxl", {1, 5, 12}), true, "01 05 12", 3, "生肖乐: pairs of the three"},
    };
    const TLotInfoSet info = Lottery(23529);
    for (const Case& c : cases) {
      THost host(23529);
      auto* f = host.chip.findChild<ui::TfraChipSlt*>("fraChipSlt");
      QCOMPARE(host.chip.ActiveFrame(), f);
      f->ShowPage(c.sxl ? 1 : 0);
      ClickEach(f, c.clicks);
      QVERIFY2(host.chip.GetBetText() == U(c.text), c.reason);
      QVERIFY2(Count(f->GetBetText(), info) == c.count, c.reason);
      QCOMPARE(f->GetImportPrefix(), QString());
    }
  }

  // Each zone's own buttons act on that zone alone; the frame's select and
  // clear act on the shown page. The click limit counts the front zone only,
  // so every number of both zones may be chosen.
  void sltZoneButtonsAndLimit() {
    THost host(23529);
    auto* f = host.chip.findChild<ui::TfraChipSlt*>("fraChipSlt");
    platform::TMessageBoxHook boxes;
    ClickEach(f, Buttons("btnCode", Numbers(1, 35)) + Buttons("btnSpec", Numbers(1, 12)));
    QVERIFY2(boxes.Boxes().empty(), qPrintable(boxes.LastText()));
    QCOMPARE(f->MaxPicks(), 35);
    ClickEach(f, {"btnClearAllFront"});
    QCOMPARE(f->GetBetText(), U("+01 02 03 04 05 06 07 08 09 10 11 12"));
    ClickEach(f, {"btnClearAllBack", "btnSelectAllFront"});
    QVERIFY(f->GetBetText().endsWith("34 35+"));
    f->ClearAll();
    QCOMPARE(f->GetBetText(), QString());
    f->SetBetText("01 02 03 04 40+02 13 12");
    QCOMPARE(f->GetBetText(), U("01 02 03 04+02 12"));
    f->ShowPage(1);
    f->SetBetText("03 11");
    QCOMPARE(f->GetBetText(), U("03 11"));
    f->SelectAll();
    QCOMPARE(f->GetBetText(), U("01 02 03 04 05 06 07 08 09 10 11 12"));
    f->ShowPage(0);
    QCOMPARE(f->GetBetText(), U("01 02 03 04+02 12"));  // a page keeps its selection
  }

  // ---------------------------------------------------------------- 36-number frame

  void nyfcClicksGiveTexts() {
    struct Case {
      int page, play;
      QStringList clicks;
      const char* text;
      int64_t count;
      const char* reason;
    };
    const Case cases[] = {
        {0, 0, Buttons("btnCode", {1, 2, 3, 4, 5, 6, 36}), "01 02 03 04 05 06 36", 1,
         "36选7: seven numbers, no PlayCode and no \"|\""},
        {0, 0, Buttons("btnCode", {1, 2, 3, 4, 5, 6, 7, 8}), "01 02 03 04 05 06 07 08", 8,
         "eight numbers: 8 bets"},
        {0, 1, Buttons("btnCode", {1, 2}), "Y1|01 02", 2, "好彩1: one bet a number"},
        {0, 2, Buttons("btnCode", {1, 2, 3}), "Y2|01 02 03", 3, "好彩2: pairs"},
        {0, 3, Buttons("btnCode", {1, 2, 3, 4}), "Y3|01 02 03 04", 4, "好彩3: triples"},
        {0, 1, {}, "", 0, "nothing chosen"},
        {1, 0, Buttons("btnCodeSx", {1, 5, 12}), "YS|01 05 12", 3, "three signs"},
        {1, 0, {}, "YS|", 0, "no sign: the code alone counts nothing"},
        {1, 1, Buttons("btnCodeJJ", {3}), "YJ|03", 1, "autumn is season 03"},
        {1, 2, Buttons("btnCodeFw", {4, 2}), "YF|02 04", 2, "south and north, in order"},
    };
    const TLotInfoSet info = Lottery(20703);
    for (const Case& c : cases) {
      THost host(20703);
      auto* f = host.chip.findChild<ui::TfraChipNyfc36x7*>("fraChipNyfc36x7");
      QCOMPARE(host.chip.ActiveFrame(), f);
      f->ShowPage(c.page);
      f->ChoosePlay(c.play);
      ClickEach(f, c.clicks);
      QVERIFY2(host.chip.GetBetText() == U(c.text), c.reason);
      QVERIFY2(Count(f->GetBetText(), info) == c.count, c.reason);
      QVERIFY2(f->GetBetText().isEmpty() || f->GetBetText().startsWith(f->GetImportPrefix()),
               c.reason);
    }
  }

  // The extra page shows the chosen play's panel only; its select and clear
  // act on the signs; a text chooses among the 36 numbers only.
  void nyfcPanelsAndSelection() {
    THost host(20703);
    auto* f = host.chip.findChild<ui::TfraChipNyfc36x7*>("fraChipNyfc36x7");
    f->ShowPage(1);
    QVERIFY(f->findChild<QWidget*>("pnlSx")->isVisible());
    QVERIFY(!f->findChild<QWidget*>("pnlJj")->isVisible());
    QCOMPARE(f->findChild<QLabel*>("lblSx1")->text(), U("鼠\n01 13 25"));
    f->ChoosePlay(2);
    QVERIFY(!f->findChild<QWidget*>("pnlSx")->isVisible());
    QVERIFY(f->findChild<QWidget*>("pnlFw")->isVisible());
    QCOMPARE(f->GetImportPrefix(), U("YF"));
    f->ChoosePlay(0);
    f->SelectAll();
    QCOMPARE(f->GetBetText(), U("YS|01 02 03 04 05 06 07 08 09 10 11 12"));
    f->SetBetText("Y2|05 06");
    QCOMPARE(f->GetBetText(), U("YS|01 02 03 04 05 06 07 08 09 10 11 12"));
    f->ClearAll();
    QCOMPARE(f->GetBetText(), U("YS|"));
    f->ShowPage(0);
    QCOMPARE(f->GetBetText(), U("05 06"));
    QCOMPARE(f->findChild<QLabel*>("lblHint")->text().contains("46"), false);
    f->ChoosePlay(1);
    QVERIFY(f->findChild<QLabel*>("lblHint")->text().contains("46"));
  }

  // The sign's "机选" puts down exactly one sign, the same one for the same
  // clock and count of random picks.
  void nyfcRandomSignFollowsTheClock() {
    platform::TClock::Instance().SetNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    QStringList first;
    for (int run = 0; run < 2; ++run) {
      THost host(20703);
      auto* f = host.chip.findChild<ui::TfraChipNyfc36x7*>("fraChipNyfc36x7");
      f->ShowPage(1);
      QStringList picks;
      for (int i = 0; i < 3; ++i) {
        ClickEach(f, {"btnRandChipSx"});
        const QString text = f->GetBetText();
        QCOMPARE(text.size(), 5);  // "YS|" and one sign
        picks << text;
      }
      QCOMPARE(f->RandomCount(), 3);
      if (run == 0) first = picks;
      QCOMPARE(picks, first);
    }
    platform::TClock::Instance().UseSystemTime();
  }

  // ---------------------------------------------------------------- every frame

  // Every play's random bet counts above 0 and the bet list adds it with that
  // count; the shown random pick is a whole bet too.
  void randomBetsOfEveryPlayPassTheBetList() {
    struct Case {
      int lottery, page, play;  // play -1: the frame has one
      const char* reason;
    };
    const Case cases[] = {
        {51, 0, -1, "two-zone pair joined by the host"},
        {20210, 0, -1, "one zone of 80"},
        {23529, 0, -1, "35+12 standard"},
        {23529, 1, -1, "生肖乐"},
        {20703, 0, 0, "36选7"},
        {20703, 0, 1, "好彩1"},
        {20703, 0, 2, "好彩2"},
        {20703, 0, 3, "好彩3"},
        {20703, 1, 0, "生肖"},
        {20703, 1, 1, "季节"},
        {20703, 1, 2, "方位"},
    };
    for (const Case& c : cases) {
      THost host(c.lottery);
      TfraChipBase* f = host.chip.ActiveFrame();
      if (auto* slt = qobject_cast<ui::TfraChipSlt*>(f)) slt->ShowPage(c.page);
      if (auto* nyfc = qobject_cast<ui::TfraChipNyfc36x7*>(f)) {
        nyfc->ShowPage(c.page);
        nyfc->ChoosePlay(c.play);
      }
      for (int64_t seed : {1, 977, 100000}) {
        const QString text = host.chip.RandomBets(seed);
        QVERIFY2(Count(text, host.info) > 0, qPrintable(QString(c.reason) + ": " + text));
        const TArrChip added = Added(text, host.info);
        QVERIFY2(added.size() == 1, c.reason);
        QCOMPARE(int64_t(added[0].betCount), Count(text, host.info));
      }
      // Each frame's own random pick (a pair: each zone's).
      f->actRandChip()->trigger();
      if (host.info.zones > 1) host.Frame("fraLtcChipSpec")->actRandChip()->trigger();
      QVERIFY2(Count(host.chip.GetBetText(), host.info) > 0,
               qPrintable(QString(c.reason) + ": " + host.chip.GetBetText()));
    }
  }

  // "录入": the dialog shows the frame's numbers and its answer becomes the
  // selection, each zone from its side of "+".
  void typedBetsBecomeTheSelection() {
    struct Case {
      int lottery, page;
      const char* clicked;  // text shown before (the dialog's start)
      const char* typed;
      const char* text;
      const char* reason;
    };
    const Case cases[] = {
        {20210, 0, "01 02", "01，02　05_16 80", "01 02 05 16 80", "separators of every kind"},
        {51, 0, "01 02 03 04 05 06+07", "01 02 03 04 05 33+16", "01 02 03 04 05 33+16",
         "two zones, each side of \"+\""},
        {51, 0, "01 02 03 04 05 06", "010203040506+12", "01 02 03 04 05 06+12",
         "digits alone; the special zone chosen from its side"},
        {23529, 0, "01 02 03 04 05+06 07", "01,02,03,04,05,06+0102", "01 02 03 04 05 06+01 02",
         "digits cut into pairs on each side"},
        {23529, 1, "03 04", "02,09", "02 09", "生肖乐 page"},
        {20703, 0, "01 02 03 04 05 06 07", "11 12 13 14 15 16 17", "11 12 13 14 15 16 17",
         "36选7"},
    };
    for (const Case& c : cases) {
      THost host(c.lottery);
      TfraChipBase* f = host.chip.ActiveFrame();
      if (auto* slt = qobject_cast<ui::TfraChipSlt*>(f)) slt->ShowPage(c.page);
      const QString shown = U(c.clicked);
      if (host.info.zones > 1 && c.lottery == 51) {
        f->SetBetText(shown.section('+', 0, 0));
        host.Frame("fraLtcChipSpec")->SetBetText(shown.section('+', 1));
      } else {
        f->SetBetText(shown);
      }
      app::TInputHook input;
      input.QueueAnswer(U(c.typed));
      ClickEach(f, {c.page == 1 ? "btnInputBallSxl" : "btnInputBall"});
      QCOMPARE(int(input.AskedList().size()), 1);
      QCOMPARE(input.AskedList()[0].caption, U("输入投注"));
      QVERIFY2(input.AskedList()[0].initial == shown, c.reason);
      QVERIFY(input.AskedList()[0].info.contains(U("●01,03,06,11,15,16,18,22,30")));
      QVERIFY2(host.chip.GetBetText() == U(c.text), c.reason);
    }
    // Cancelled: the selection stays.
    THost host(20210);
    host.chip.ActiveFrame()->SetBetText("07");
    app::TInputHook input;
    input.QueueAnswer(std::nullopt);
    host.chip.ActiveFrame()->actCodeInput()->trigger();
    QCOMPARE(host.chip.GetBetText(), U("07"));
  }

  // Keyboard: Tab moves to the next number, Space toggles it, two typed
  // digits choose a number in the zone of the edit.
  void keyboardChoosesNumbers() {
    THost host(23529);
    auto* f = host.chip.findChild<ui::TfraChipSlt*>("fraChipSlt");
    auto* first = f->findChild<QWidget*>("btnCode1");
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Space);
    QTest::keyClick(host.chip.focusWidget(), Qt::Key_Tab);
    QCOMPARE(host.chip.focusWidget(), f->findChild<QWidget*>("btnCode2"));
    QTest::keyClick(host.chip.focusWidget(), Qt::Key_Space);
    auto* spec = f->findChild<QLineEdit*>("edtSpecInput");
    QTest::keyClicks(spec, "1x2");
    QTest::keyClicks(f->findChild<QLineEdit*>("edtBallInput"), "35");
    QTest::keyClicks(spec, "13");  // beyond the back zone
    QCOMPARE(f->GetBetText(), U("01 02 35+12"));
    QCOMPARE(spec->text(), QString());
  }

  // Recent draws: the 35+12 frame counts the back zone of draws whose back
  // zone is two numbers; the 36-number frame counts all seven numbers and
  // the special number's sign, season and direction.
  void drawHistoryFillsTheCharts() {
    {
      ui::TfraChipSlt slt;
      slt.SetDrawHistory(23529, {"3=01 02 03 04 05+03 07", "2=01 02 03 04 05+07 12",
                                 "1=01 02 03 04 05+1 2", "0=01 02 03 04 05+03 05"});
      auto* count = slt.findChild<ui::TStatChart*>("chartCount");
      auto* miss = slt.findChild<ui::TStatChart*>("chartMiss");
      // Newest first; "1 2" is not two two-digit numbers and is left out.
      const std::vector<int> hits = {0, 0, 2, 0, 1, 0, 2, 0, 0, 0, 0, 1};
      const std::vector<int> misses = {3, 3, 0, 3, 2, 3, 0, 3, 3, 3, 3, 1};
      QCOMPARE(count->Values(), hits);
      QCOMPARE(miss->Values(), misses);
      QCOMPARE(count->Labels().front(), U("01"));
      QCOMPARE(count->Labels().size(), 12);
    }
    {
      ui::TfraChipNyfc36x7 f;
      f.SetDrawHistory(20703, {"3=01 02 03 04 05 06 + 13", "2=07 08 09 10 11 12+20",
                               "1=01 02 03 04 05 06 07", "0=30 31 32 33 34 35+36"});
      auto values = [&](const char* name) {
        auto* c = f.findChild<ui::TStatChart*>(name);
        return c ? c->Values() : std::vector<int>{-1};
      };
      std::vector<int> hits(36, 0), misses(36, 3);
      for (int n : {1, 2, 3, 4, 5, 6, 13}) hits[size_t(n - 1)] = 1, misses[size_t(n - 1)] = 0;
      for (int n : {7, 8, 9, 10, 11, 12, 20}) hits[size_t(n - 1)] = 1, misses[size_t(n - 1)] = 1;
      for (int n : {30, 31, 32, 33, 34, 35, 36}) hits[size_t(n - 1)] = 1, misses[size_t(n - 1)] = 2;
      QCOMPARE(values("chartCount"), hits);
      QCOMPARE(values("chartMiss"), misses);
      // Specials 13 (鼠, 夏, 东), 20 (羊, 秋, 北), 36 (猪, 冬, 北); "1=" has no "+".
      QCOMPARE(values("chartCountSx"), std::vector<int>({1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1}));
      QCOMPARE(values("chartMissSx"), std::vector<int>({0, 3, 3, 3, 3, 3, 3, 1, 3, 3, 3, 2}));
      QCOMPARE(values("chartCountJj"), std::vector<int>({0, 1, 1, 1}));
      QCOMPARE(values("chartMissJj"), std::vector<int>({3, 0, 1, 2}));
      QCOMPARE(values("chartCountFw"), std::vector<int>({1, 0, 0, 2}));
      QCOMPARE(values("chartMissFw"), std::vector<int>({0, 3, 3, 1}));
      auto* sx = f.findChild<ui::TStatChart*>("chartCountSx");
      QCOMPARE(sx->Labels().front(), U("鼠"));
      QCOMPARE(sx->Labels().back(), U("猪"));
      QCOMPARE(f.findChild<ui::TStatChart*>("chartCountJj")->Labels(),
               QStringList({U("春"), U("夏"), U("秋"), U("冬")}));
      QCOMPARE(f.findChild<ui::TStatChart*>("chartMissFw")->Labels(),
               QStringList({U("东"), U("南"), U("西"), U("北")}));
    }
  }

  // Each frame hands its shown play's code to the import: none for the
  // generic and the 35+12 frames, the chosen play's for the 36-number frame.
  // The import writes pick-number lines as they stand in the file, so a file
  // of bare lines gives the same entries whatever the play.
  void importPrefixReachesTheFile() {
    struct Case {
      int lottery, page, play;
      const char* prefix;
      const char* lines;
      const char* first;  // the first entry's text
      int64_t bets;       // of both entries
      const char* reason;
    };
    const Case cases[] = {
        {51, 0, -1, "", "01 02 03 04 05 06+07\r\n01 02 03 04 05 06 07+08\r\n",
         "01 02 03 04 05 06+07", 8, "two zones, no code"},
        {23529, 0, -1, "", "01 02 03 04 05+01 02\r\n01 02 03 04 05 06+01 02\r\n",
         "01 02 03 04 05+01 02", 7, "35+12, no code"},
        {20703, 0, 0, "", "01 02 03 04 05 06 07\r\n01 02 03 04 05 06 07 08\r\n",
         "01 02 03 04 05 06 07", 9, "36选7, no code"},
        {20703, 0, 2, "Y2", "01 02 03 04 05 06 07\r\n01 02 03 04 05 06 07 08\r\n",
         "01 02 03 04 05 06 07", 9, "好彩2: the lines stay as written"},
        {20703, 1, 1, "YJ", "01 02 03 04 05 06 07\r\n01 02 03 04 05 06 07 08\r\n",
         "01 02 03 04 05 06 07", 9, "季节: the lines stay as written"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
      THost host(c.lottery);
      TfraChipBase* f = host.chip.ActiveFrame();
      if (auto* nyfc = qobject_cast<ui::TfraChipNyfc36x7*>(f)) {
        nyfc->ShowPage(c.page);
        nyfc->ChoosePlay(c.play);
      }
      QVERIFY2(host.chip.GetImportPrefix() == U(c.prefix), c.reason);
      const QString path = dir.filePath(QString("bets%1.txt").arg(c.lottery));
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(c.lines);
      file.close();
      const TArrChip entries = betfiles::ImportBetFile(host.info, path.toStdString(), 1,
                                                       host.chip.GetImportPrefix().toStdString());
      QVERIFY2(entries.size() == 2, c.reason);
      QVERIFY2(entries[0].betText == c.first,
               qPrintable(QString::fromStdString(std::string(entries[0].betText))));
      QVERIFY2(entries[0].betCount + entries[1].betCount == c.bets, c.reason);
    }
  }

  // End to end in the main window: clicked numbers of both zones reach the
  // bet list with their count and price.
  void clickedBetReachesTheBetList() {
    struct Case {
      int lottery;
      QStringList base, spec;
      const char* text;
      int bets;
    };
    const Case cases[] = {
        {51, Buttons("btnCode", {1, 2, 3, 4, 5, 6, 7}), Buttons("btnCode", {9}),
         "01 02 03 04 05 06 07+09", 7},
        {23529, Buttons("btnCode", {1, 2, 3, 4, 5}) + Buttons("btnSpec", {1, 2, 3}), {},
         "01 02 03 04 05+01 02 03", 3},
    };
    for (const Case& c : cases) {
      BettingWindow w(true);
      w.Select(c.lottery);
      TfrmChip* chip = w.Chip();
      ClickEach(chip->ActiveFrame(), c.base);
      if (!c.spec.isEmpty()) ClickEach(chip->findChild<TfraChipBase*>("fraLtcChipSpec"), c.spec);
      QCOMPARE(w.Label("lblBetCount"), U("共 %1 注").arg(c.bets));
      w.Click("btnChipAdd");
      QCOMPARE(int(w.List()->Chips().size()), 1);
      QCOMPARE(QString::fromStdString(std::string(w.List()->Chips()[0].betText)), U(c.text));
      QCOMPARE(w.List()->Chips()[0].betCount, c.bets);
      QCOMPARE(w.List()->Chips()[0].money, c.bets * 2);
    }
    // Nothing chosen: the bet list's message, nothing added.
    BettingWindow w(true);
    w.Select(51);
    platform::TMessageBoxHook boxes;
    w.Click("btnChipAdd");
    QCOMPARE(boxes.LastText(), U("对不起，投注结果为空，请检查投注复式是否正确！"));
    QVERIFY(w.List()->Chips().empty());
  }
};

QTEST_MAIN(PickZoneFramesTest)
#include "PickZoneFramesTest.moc"
