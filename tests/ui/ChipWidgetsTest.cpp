// The pieces of the number grids: the click limit and its message, the
// quick-pick sets on enabled labels only, disabled labels never chosen, the
// keyboard (Space toggles the focused label), and the typed two-digit entry.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "platform/MessageBox.h"
#include "ui/entry/ChipWidgets.h"

using namespace ui;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

}  // namespace

class ChipWidgetsTest : public QObject {
  Q_OBJECT

 private slots:
  void clickBeyondTheLimitIsRefused() {
    // Four captions on five buttons with a limit of two: clicks on 1 and 3 are taken, the click on
    // 4 is refused with the message. The expected signal count is 3, so a refused click signals as
    // well.
    platform::TMessageBoxHook boxes;
    TNumGrid grid("btnCode", 5);
    grid.SetCaptions({"01", "02", "03", "04"});
    grid.SetLimit(2);
    grid.show();
    QSignalSpy changed(&grid, &TNumGrid::changed);
    for (int n : {1, 3, 4}) grid.Button(n)->click();
    QCOMPARE(grid.ChosenCaptions(), QStringList({"01", "03"}));
    QCOMPARE(boxes.Texts(), QStringList({U("对不起，您一次最多只能选择 2 个号码！")}));
    QCOMPARE(changed.count(), 3);
    // Hidden buttons past the captions never count, even when down before.
    grid.SelectAll();
    // 02 was never clicked, so its being chosen here comes from SelectAll. Buttons 3 and 4 lose
    // their captions, are hidden, and PutDown reports false for them.
    grid.SetCaptions({"01", "02"});
    QCOMPARE(grid.ChosenCaptions(), QStringList({"01", "02"}));
    QVERIFY(!grid.PutDown(3));
    QVERIFY(grid.findChild<TNumButton*>("btnCode4")->isHidden());
  }

  void quickPicksChooseOnlyEnabledDigits() {
    struct Case {
      int item;
      const char* chosen;
      const char* why;
    } cases[] = {
        {1, "012345689", "全选: 7 is disabled"},
        {3, "1359", "全奇 without the disabled 7"},
        {7, "1235", "全质"},
        {10, "14", "1 路"},
        {2, "", "全清"},
    };
    // A new row for each pick, so no selection carries over. Item 10 takes the digits that leave 1
    // when divided by 3: 1, 4 and 7, and with 7 disabled "14" remains.
    for (const Case& c : cases) {
      TDigitRow row(3, U("[百位]"), "0123456789", Qt::blue, Qt::white);
      row.Label('7')->setEnabled(false);
      row.QuickPick(c.item);
      QCOMPARE(row.Chosen(), QString(c.chosen));
    }
    TDigitRow row(1, U("[万位]"), "0123456789", Qt::blue, Qt::white);
    QVERIFY(row.findChild<QComboBox*>("cbxPosCode1"));
    QVERIFY(row.findChild<TSelLabel*>("lblCode109"));
    row.SetChosen("59");
    row.Label('5')->setEnabled(false);
    row.Label('5')->setEnabled(true);
    QCOMPARE(row.Chosen(), QString("9"));  // disabling reset it
    // The list is indexed by digit, so its last value, 12, belongs to digit 9, whose label in
    // position 1 is number 109.
    row.SetOmissions({0, 1, 2, 3, 4, 5, 6, 7, 8, 12});
    QCOMPARE(row.findChild<QLabel*>("lblMiss109")->text(), QString("12"));
  }

  void spaceTogglesTheFocusedLabel() {
    QWidget w;
    auto* a = new TSelLabel("1", Qt::blue, Qt::white, &w);
    auto* b = new TSelLabel("2", Qt::blue, Qt::white, &w);
    b->move(40, 0);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Space);
    QVERIFY(a->Chosen());
    // Tab goes to b because it was created after a, which is Qt's default tab order.
    QTest::keyClick(&w, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Space);
    QTest::keyClick(b, Qt::Key_Space);
    QVERIFY(!b->Chosen());
    b->setEnabled(false);
    QTest::mouseClick(b, Qt::LeftButton);
    QVERIFY(!b->Chosen());
  }

  void typedDigitsPutNumbersDown() {
    QLineEdit edit;
    std::vector<int> put;
    int changes = 0;
    AttachTypedEntry(&edit, [&](int n) { put.push_back(n); }, [&] { ++changes; });
    // The 0 waits for a second digit, x is ignored, and 7 completes 07. The a is ignored too, then
    // 1 and 2 give 12. Each completed pair empties the field, while a lone 3 stays in it.
    QTest::keyClicks(&edit, "0x7a12");
    QCOMPARE(put, (std::vector<int>{7, 12}));
    QCOMPARE(changes, 2);
    QVERIFY(edit.text().isEmpty());
    QTest::keyClicks(&edit, "3");
    QCOMPARE(edit.text(), QString("3"));
  }
};

QTEST_MAIN(ChipWidgetsTest)
#include "ChipWidgetsTest.moc"
