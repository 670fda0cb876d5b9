// The input dialog (what may be typed, what OK accepts, the value it gives)
// and the sortable report list (compare kinds, stable ties, the arrow).
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include "app/TYanListView.h"
#include "app/TfrmInput.h"
#include "platform/MessageBox.h"

using app::TfrmInput;
using app::TSortKind;
using app::TYanListModel;
using app::TYanListView;

namespace {
// Decodes a literal as UTF-8, so Chinese text is compared by character and not by byte.
QString U(const char* s) { return QString::fromUtf8(s); }

// Puts commas between the items and none at the end, so Repeat("31", 12) is exactly 12 items. An n
// of 0 gives an empty string.
QString Repeat(const QString& item, int n) {
  QStringList items;
  for (int i = 0; i < n; ++i) items << item;
  return items.join(',');
}
}  // namespace

// Qt Test runs each private slot as a test of its own. The slots build their dialogs, views and
// hooks as locals, so no slot depends on another having run.
class InputListTest : public QObject {
  Q_OBJECT

 private slots:
  // The text goes in through setText(), which sends no key events, so only the clean-up done by
  // GetValue() is tested here and not the typing filter.
  void valueNormalisesSeparators() {
    struct Case {
      const char *typed, *value, *reason;
    };
    // In the last row the pairs of spaces are replaced from left to right and the result is not
    // scanned again: four spaces are two pairs, which leave two spaces and not one.
    const Case cases[] = {
        {"01，02　03", "01,02,03", "full-width comma and space"},
        {"  7 8  ", "7 8", "trimmed"},
        {"1—2", "1,2", "the long dash separates too"},
        {"a  b", "a b", "a double space becomes one"},
        {"a    b", "a  b", "one pass: four spaces become two"},
    };
    for (const Case& c : cases) {
      TfrmInput dlg;
      dlg.findChild<QLineEdit*>("edtVal")->setText(U(c.typed));
      QVERIFY2(dlg.GetValue() == U(c.value), c.reason);
    }
    // The opposite direction: SetValue() trims before the text reaches the edit.
    TfrmInput dlg;
    dlg.SetValue("  12 ");
    QCOMPARE(dlg.findChild<QLineEdit*>("edtVal")->text(), QString("12"));
  }

  // Only the allowed characters reach the edit; backspace and editing keys
  // always work.
  void typingIsFiltered() {
    // keyClicks() sends one key press per character, so the filter judges each alone: "1a2-3"
    // loses the letter and the dash and keeps 123.
    TfrmInput dlg;
    dlg.SetAllowedChars("0123456789");
    auto* edit = dlg.findChild<QLineEdit*>("edtVal");
    dlg.show();
    QTest::keyClicks(edit, "1a2-3");
    QCOMPARE(edit->text(), QString("123"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString("12"));
    // Left puts the cursor between 1 and 2, so the 9 lands in the middle. Were the arrow key
    // swallowed by the filter, the text would read 129.
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClicks(edit, "9");
    QCOMPARE(edit->text(), QString("192"));

    // Without a SetAllowedChars() call there is no restriction.
    TfrmInput any;
    auto* free = any.findChild<QLineEdit*>("edtVal");
    any.show();
    QTest::keyClicks(free, "a,b");
    QCOMPARE(free->text(), QString("a,b"));
  }

  // OK: the empty check, and the typed results of the four pools.
  void okChecks() {
    const QString fourteen = Repeat("3", 14), twelve = Repeat("31", 12);
    struct Case {
      int lottery;
      QString typed;
      bool accepted;
      const char* box;  // "" none
      const char* reason;
    };
    const char* empty = "对不起，输入内容不能为空！";
    const char* bad = "数据不合法,请重新录入 !";
    // Refused rows for a wrong result still hold 14 items ("2," plus 13 more), so the count is
    // right and only the content can cause the refusal.
    const Case cases[] = {
        {0, "", false, empty, "nothing typed"},
        {0, "   ", false, empty, "only blanks"},
        {0, "5", true, "", "any text for other lotteries"},
        {11, fourteen, true, "", "14 results"},
        {19, "310," + Repeat("#", 13), true, "", "three results of a match and blanks"},
        {11, Repeat("3", 13), false, bad, "13 items"},
        {16, twelve, true, "", "12 items for the half/full pool"},
        {16, fourteen, false, bad, "14 items where 12 are wanted"},
        {18, "0,1,2,3,#,0,1,2", true, "", "goal counts up to 3"},
        {11, "2," + Repeat("3", 13), false, bad, "2 is no result of this pool"},
        {11, "33," + Repeat("3", 13), false, bad, "the same result twice"},
        {11, "3103," + Repeat("3", 13), false, bad, "more than three characters"},
        {12, "anything", true, "", "the pool without a service number has no check"},
    };
    for (const Case& c : cases) {
      // Both hooks must exist before InputText() runs, as they supply the answer and catch the
      // box. New ones for each case keep LastText() from returning the box of an earlier row.
      app::TInputHook input;
      input.QueueAnswer(c.typed);
      platform::TMessageBoxHook boxes;
      // A refused entry comes back as an empty string, so the caller sees the same value as after
      // a cancel; only the box tells them apart.
      const QString got = TfrmInput::InputText(nullptr, "info", "", U("输入"), "", c.lottery);
      QVERIFY2(got == (c.accepted ? c.typed : QString()), c.reason);
      QVERIFY2(boxes.LastText() == U(c.box), c.reason);
    }
  }

  // The hook records what was asked; a cancel gives "" and shows nothing.
  void inputTextAsksAndCancels() {
    app::TInputHook input;
    // An empty optional means cancel. An empty text would be an OK with nothing typed, which
    // raises the empty-content box.
    input.QueueAnswer(std::nullopt);
    platform::TMessageBoxHook boxes;
    QCOMPARE(TfrmInput::InputText(nullptr, "how many?", "7", "", "0123456789"), QString());
    QCOMPARE(input.AskedList().size(), size_t(1));
    QCOMPARE(input.AskedList()[0].initial, QString("7"));
    QCOMPARE(input.AskedList()[0].caption, U("输入"));
    QVERIFY(boxes.Boxes().empty());
    // Typed through the allowed characters, as a customer would.
    input.QueueAnswer(QString("4x2"));
    // The x is not in the allowed digits and is dropped; the initial 7 is replaced, not extended.
    QCOMPARE(TfrmInput::InputText(nullptr, "how many?", "7", "", "0123456789"), QString("42"));
  }

  // Sorting by kind; rows that compare equal keep the order they were added
  // in, in either direction.
  void sortsByKind() {
    struct Case {
      TSortKind kind;
      QStringList cells;            // in the order added
      std::vector<int> ascending;   // data values after the first click
      std::vector<int> descending;  // after the second
      const char* reason;
    };
    // In the first row the data values 0 to 3 belong to 10, 9, empty and 9. Ascending gives 2, 1,
    // 3, 0. Descending gives 0, 1, 3, 2 and not the plain reverse 0, 3, 1, 2, because the tied
    // rows 1 and 3 keep their order.
    const Case cases[] = {
        {TSortKind::Whole,
         {"10", "9", "", "9"},
         {2, 1, 3, 0},
         {0, 1, 3, 2},
         "10 after 9 (text would put it first); empty reads 0; the two 9s keep their order"},
        {TSortKind::Decimal,
         {"250.00%", "33.33%", "-5.50%", "33.33%"},
         {2, 1, 3, 0},
         {0, 1, 3, 2},
         "rates compare as numbers, not texts"},
        {TSortKind::Decimal,
         {"3", "25.5"},
         {0, 1},
         {1, 0},
         "a whole number among decimals keeps its value"},
        {TSortKind::Decimal,
         {"0.00004", "0", "0.0001"},
         {0, 1, 2},
         {2, 0, 1},
         "ten-thousandths: 0.00004 rounds to 0 and ties with 0"},
        {TSortKind::Text,
         {"b", "A", "a", "C"},
         {1, 2, 0, 3},
         {3, 0, 1, 2},
         "without regard to case; A and a keep their order"},
    };
    for (const Case& c : cases) {
      TYanListView view;
      TYanListModel* m = view.ListModel();
      m->SetColumns({"", "v"});
      m->SetColumnKind(1, c.kind);
      // Each row carries its position of adding as data, which lets the test tell equal cells
      // apart after sorting.
      for (int i = 0; i < c.cells.size(); ++i) m->AddRow({"", c.cells[i]}, i);
      // Reads the data values from the top row down, in the order the model shows them.
      auto order = [&] {
        std::vector<int> d;
        for (int r = 0; r < m->rowCount(); ++r) d.push_back(m->RowData(r));
        return d;
      };
      view.ColumnClick(1);
      QVERIFY2(order() == c.ascending, c.reason);
      QCOMPARE(view.header()->sortIndicatorSection(), 1);
      QCOMPARE(view.header()->sortIndicatorOrder(), Qt::AscendingOrder);
      // A second click on the same column turns the direction round.
      view.ColumnClick(1);
      QVERIFY2(order() == c.descending, c.reason);
      QCOMPARE(view.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    }
  }

  // Another column sorts ascending; new rows take their place in the sort;
  // the selection still names the caller's records.
  void clicksRowsAndSelection() {
    TYanListView view;
    TYanListModel* m = view.ListModel();
    m->SetColumns({"", "issue", "multiple"});
    m->SetColumnKind(2, TSortKind::Whole);
    m->SetRows({{"", "b", "3"}, {"", "a", "1"}, {"", "c", "2"}});
    // Two clicks leave column 2 descending, so the ascending order after the click on column 1
    // shows that a new column does not inherit the direction.
    view.ColumnClick(2);
    view.ColumnClick(2);
    view.ColumnClick(1);
    QCOMPARE(view.header()->sortIndicatorSection(), 1);
    QCOMPARE(view.header()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(m->Cell(0, 1), QString("a"));
    // No click follows: y is given second, yet the sort on column 1 still applies and puts it
    // first. Its data value stays 1, its place in the list passed in.
    m->SetRows({{"", "z", "1"}, {"", "y", "2"}});
    QCOMPARE(m->Cell(0, 1), QString("y"));
    QCOMPARE(m->RowData(0), 1);
    // Row 0 on screen is record 1, so a selection that reported screen rows would give 0 here.
    view.selectionModel()->select(m->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(view.SelectedData(), std::vector<int>{1});
  }
};

// Supplies main() with the application object that widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(InputListTest)
#include "InputListTest.moc"
