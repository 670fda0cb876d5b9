// The bet-entry window: the page each lottery's description opens, the two
// frames of a two-zone lottery and how their texts join, the handlers every
// frame gets, and the frame state that Init resets.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>

#include "engine/TLotBuyBase.h"
#include "ui/entry/FrameFactory.h"
#include "ui/entry/TfraChipText.h"
#include "ui/entry/TfrmChip.h"

using ui::TfraChipBase;
using ui::TfrmChip;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

TLotInfoSet Info(int id, int kind, int zones = 1) {
  TLotInfoSet info;
  info.id = id;
  info.kind = kind;
  info.zones = zones;
  info.picks = 6;
  info.picks2 = zones > 1 ? 1 : 0;
  info.zoneTitles = zones > 1 ? "[红球号码],[蓝球号码]" : "[号码]";
  info.codes = zones > 1 ? "01 02 03,01 02" : "01 02 03";
  info.name = "L" + std::to_string(id);
  return info;
}

void Type(TfraChipBase* f, const QString& text) {
  f->findChild<QPlainTextEdit*>("edtBets")->setPlainText(text);
}

}  // namespace

// The host's routing, shown with the plain typed-text frame on every page:
// each lottery's own frame has its tests.
class EntryWindowTest : public QObject {
  Q_OBJECT
  ui::TTypedFramesScope typed_;

 private slots:
  void eachLotteryShowsItsPage() {
    struct Case {
      int lottery, kind;
      int page;
      const char* frame;  // the active frame's name
    };
    const Case cases[] = {
        {23009, 1, 8, "fraChipDlc"},    {20406, 1, 10, "fraChipKl123"},
        {21407, 1, 4, "fraChipHero"},   {23105, 1, 13, "fraChipJlc"},
        {23529, 1, 9, "fraChipSlt"},    {20703, 1, 12, "fraChipNyfc36x7"},
        {21406, 1, 0, "fraLtcChip1"},   {11, 0, 2, "fraZcChip"},
        {19, 0, 2, "fraZcChip"},        {33, 0, 3, "fraP3DChip"},
        {41, 0, 5, "fraOddZcChip"},     {42, 0, 11, "fraChipNewDc"},
        {10202, 0, 6, "fraChipSsl"},    {10401, 0, 7, "fraChipSsc"},
        {13001, 0, 14, "fraChipJxSsc"}, {35, 0, 1, "fraSzcChip"},
    };
    TfrmChip chip;
    QCOMPARE(int(chip.Frames().size()), 17);
    auto* pages = chip.findChild<QStackedWidget*>("pgcChip");
    for (const Case& c : cases) {
      chip.ShowLottery(Info(c.lottery, c.kind));
      QCOMPARE(pages->currentIndex(), c.page);
      QCOMPARE(chip.ActiveFrame()->objectName(), QString(c.frame));
      QVERIFY(chip.ActiveFrame()->Initialised());
    }
  }

  // A two-zone lottery shows the pair of frames, each with its zone; the
  // special zone's text follows the base's after "+" when there is one.
  void twoZonesJoinTheirTexts() {
    TfrmChip chip;
    chip.show();
    chip.ShowLottery(Info(51, 1, 2));
    auto* one = chip.findChild<TfraChipBase*>("fraLtcChip1");
    auto* base = chip.findChild<TfraChipBase*>("fraLtcChipBase");
    auto* spec = chip.findChild<TfraChipBase*>("fraLtcChipSpec");
    QVERIFY(one->isHidden());
    QVERIFY(!base->isHidden() && !spec->isHidden());
    QCOMPARE(base->LotInfo().zoneTitles, std::string("[红球号码]"));
    QCOMPARE(spec->LotInfo().zoneTitles, std::string("[蓝球号码]"));
    QCOMPARE(spec->LotInfo().codes, std::string("01 02"));
    QCOMPARE(spec->LotInfo().picks, 1);
    Type(base, "01 02 03 04 05 06");
    QCOMPARE(chip.GetBetText(), QString("01 02 03 04 05 06"));
    Type(spec, "07");
    QCOMPARE(chip.GetBetText(), QString("01 02 03 04 05 06+07"));
    // One zone again: the single frame alone.
    chip.ShowLottery(Info(20108, 1));
    QVERIFY(!one->isHidden());
    QVERIFY(base->isHidden());
  }

  // The plain frame: trimmed lines without empty ones; the import prefix is
  // the direct play for digit lotteries and none for pick-number ones.
  void plainFrameGivesTrimmedLines() {
    TfrmChip chip;
    chip.ShowLottery(Info(35, 0));
    Type(chip.ActiveFrame(), "  1|1,2,3,4,5 \n\n 2|1,2 \n");
    QCOMPARE(chip.GetBetText(), QString("1|1,2,3,4,5\n2|1,2"));
    QCOMPARE(chip.GetImportPrefix(), QString("1"));
    chip.ShowLottery(Info(23009, 1));
    QCOMPARE(chip.GetImportPrefix(), QString());
    QCOMPARE(chip.LastMessage(), QString());
  }

  // Every frame calls the handlers the host hands out.
  void handlersReachEveryFrame() {
    TfrmChip chip;
    int changes = 0;
    QStringList pushed;
    chip.SetHandlers([&] { ++changes; }, [&](const QString& t) { pushed << t; });
    for (TfraChipBase* f : chip.Frames()) {
      const int before = changes;
      Type(f, "x");
      QVERIFY2(changes > before, qPrintable(f->objectName()));
    }
  }

  // Init resets the state every frame shares, with the colours of a chosen
  // and an unchosen number.
  void initResetsTheCommonState() {
    ui::TfraChipText f;
    QVERIFY(!f.Initialised());
    f.RandomBets(1);
    f.Init("");
    QVERIFY(f.Initialised());
    QCOMPARE(f.RandomCount(), 0);
    QCOMPARE(f.SelectedColour(), QColor(0xEE, 0x88, 0x00));
    QCOMPARE(f.PlainColour(), QColor(0xDB, 0xE4, 0xED));
    QCOMPARE(f.actRandChip()->text(), U("随机选号"));
    f.actRandChip()->trigger();
    QCOMPARE(f.RandomCount(), 1);
  }
};

QTEST_MAIN(EntryWindowTest)
#include "EntryWindowTest.moc"
