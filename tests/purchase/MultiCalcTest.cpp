// Tests of the chase dialog and the multiple calculator: the calculator
// window, its plan grid, its text export and its one free-standing window.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "common/GbkCodec.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "purchase/TfrmMultiCalc.h"

using purchase::TfrmMultiCalc;

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

class MultiCalcTest : public QObject {
  Q_OBJECT

 private slots:
  // The plans of the first level: the grid's rows as shown, or only the
  // header with the box when no multiple reaches the target.
  void plansInTheGrid() {
    struct Case {
      const char* issues;
      int bets, prize;
      bool oneTarget;
      const char *target, *topIssues, *target1, *target2;
      const char* multiples;  // the "投入倍数" column joined by ","
      const char* box;        // "" none
      const char* reason;
    };
    const Case cases[] = {
        {"3", 1, 980, true, "10", "", "", "", "1,1,1", "",
         "every issue stays above 10 % at multiple 1"},
        {"5", 1, 5, true, "10", "", "", "", "1,1,2,4,7", "", "the multiple rises, never falls"},
        {"3", 10, 18, true, "10", "", "", "", "", "对不起，该方案不适合倍投！",
         "a bet of 20 yuan never wins back 10 % with 18: only the header stays"},
        {"0", 1, 980, true, "10", "", "", "", "", "", "no issues: only the header"},
        {"3", 1, 5, false, "", "2", "0", "100", "1,1,8", "",
         "the first two issues need 0 %, the third 100 %"},
    };
    for (const Case& c : cases) {
      TfrmMultiCalc calc;
      calc.findChild<QComboBox*>("cbxIssue")->setCurrentText(c.issues);
      calc.findChild<QSpinBox*>("edtDxCount")->setValue(c.bets);
      calc.findChild<QSpinBox*>("edtDxBonus")->setValue(c.prize);
      if (c.oneTarget) {
        calc.findChild<QComboBox*>("cbxAllGet")->setCurrentText(c.target);
      } else {
        calc.findChild<QRadioButton*>("radHalfGet")->setChecked(true);
        calc.findChild<QLineEdit*>("edtTopIssue")->setText(c.topIssues);
        calc.findChild<QComboBox*>("cbxOneHalf")->setCurrentText(c.target1);
        calc.findChild<QComboBox*>("cbxTwoHalf")->setCurrentText(c.target2);
      }
      platform::TMessageBoxHook boxes;
      QVERIFY2(calc.btnExecClick(), c.reason);
      QVERIFY2(calc.PlanText() == QString(c.multiples), qPrintable(calc.PlanText()));
      QVERIFY2(boxes.LastText() == U(c.box), c.reason);
      const auto rows = calc.GridRows();
      QCOMPARE(rows.front()[2], U("投入倍数"));
    }
  }

  // One issue of b = 1, p = 980: each cell as the grid shows it.
  void theCellsOfARow() {
    TfrmMultiCalc calc;
    calc.findChild<QComboBox*>("cbxIssue")->setCurrentText("1");
    calc.findChild<QSpinBox*>("edtDxCount")->setValue(1);
    calc.findChild<QSpinBox*>("edtDxBonus")->setValue(980);
    QVERIFY(calc.btnExecClick());
    const auto rows = calc.GridRows();
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(rows[0], QStringList({"", U("期数"), U("投入倍数"), U("本期投入"), U("累计投入"),
                                   U("本期收益"), U("累计收益"), U("收益率")}));
    QCOMPARE(rows[1],
             QStringList({"", "1", "1", U("2元"), U("2元"), U("980元"), U("978元"), "48900.00%"}));
  }

  // Text a customer types into the lists that is no number is reported, and
  // nothing is planned.
  void inputsThatAreNoNumbers() {
    TfrmMultiCalc calc;
    calc.findChild<QComboBox*>("cbxAllGet")->setCurrentText("ten");
    platform::TMessageBoxHook boxes;
    QVERIFY(!calc.btnExecClick());
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(calc.findChild<QTableWidget*>("SG")->rowCount(), 0);
  }

  // Each cell padded to 13 bytes of GBK (a Chinese character is two), longer
  // cells kept whole, the line trimmed; the file holds GBK.
  void textExport() {
    const std::vector<QStringList> rows = {
        {"", U("期数"), U("投入倍数")},
        {"", "1", "12345678901234"},
    };
    const std::string expected = gbk::FromUtf8("期数") + std::string(9, ' ') +
                                 gbk::FromUtf8("投入倍数") + "\r\n" + "1" + std::string(12, ' ') +
                                 "12345678901234\r\n";
    QCOMPARE(TfrmMultiCalc::GridText(rows), expected);

    QTemporaryDir dir;
    TfrmMultiCalc calc;
    calc.findChild<QComboBox*>("cbxIssue")->setCurrentText("2");
    QVERIFY(calc.btnExecClick());
    struct Case {
      int filter;
      const char* name;
      std::string start;  // how the file begins
    };
    const Case cases[] = {{1, "plan", gbk::FromUtf8("期数") + "  "},
                          {2, "plan", "\t" + gbk::FromUtf8("期数") + "\t"}};
    for (const Case& c : cases) {
      platform::TFileDialogHook files;
      files.SetNext(dir.filePath(c.name), c.filter);
      calc.btnExportClick();
      QFile f(dir.filePath(c.name) + (c.filter == 1 ? ".txt" : ".xls"));
      QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
      const QByteArray bytes = f.readAll();
      QCOMPARE(QString::fromStdString(gbk::ToUtf8(bytes.toStdString())).count("\r\n"), 3);
      QVERIFY(bytes.startsWith(QByteArray::fromStdString(c.start)));
    }
  }

  // The free-standing window: one of it; a second request refills the prizes
  // and captions of the lottery; no prize given takes the lottery's defaults.
  void oneFreeStandingWindow() {
    auto windows = [] {
      QList<TfrmMultiCalc*> found;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmMultiCalc" && w->isVisible())
          found << qobject_cast<TfrmMultiCalc*>(w);
      return found;
    };
    struct Case {
      int prize1, prize2, lottery, prize3;
      const char* caption1;
      int dx, z3, z6;
    };
    const Case cases[] = {
        {0, 0, 10401, 0, "三星", 1000, 100, 10},
        {0, 0, 33, 0, "直选", 1000, 320, 160},
        {500, 60, 51, 7, "四等奖", 500, 60, 7},
        {0, 0, 23009, 0, "等级A", 980, 320, 160},
    };
    for (const Case& c : cases) {
      TfrmMultiCalc::ShowMultiCalc(c.prize1, c.prize2, c.lottery, c.prize3);
      const auto found = windows();
      QCOMPARE(found.size(), 1);
      TfrmMultiCalc* w = found[0];
      QCOMPARE(w->windowTitle(), U("倍投计算嚣"));
      QCOMPARE(w->findChild<QRadioButton*>("radZx")->text(), U(c.caption1));
      QCOMPARE(w->findChild<QSpinBox*>("edtDxBonus")->value(), c.dx);
      QCOMPARE(w->findChild<QSpinBox*>("edtZ3Bonus")->value(), c.z3);
      QCOMPARE(w->findChild<QSpinBox*>("edtZ6Bonus")->value(), c.z6);
      QVERIFY(w->findChild<QPushButton*>("btnExport")->isVisible());
      QVERIFY(!w->findChild<QPushButton*>("btnReturn")->isVisible());
    }
    for (TfrmMultiCalc* w : windows()) w->close();
  }

  // The chase's question: five issues give five multiples.
  void planForAChase() {
    TfrmMultiCalc::SetModalHook([](TfrmMultiCalc& calc) {
      QVERIFY(!calc.findChild<QWidget*>("pnlChipType")->isVisibleTo(&calc));
      QVERIFY(!calc.findChild<QWidget*>("pnlZ3")->isVisibleTo(&calc));
      QVERIFY(!calc.findChild<QPushButton*>("btnExport")->isVisibleTo(&calc));
      QCOMPARE(calc.findChild<QLineEdit*>("edtChipTrace")->text(), calc.PlanText());
      calc.btnReturnClick();
    });
    QString plan;
    int64_t prize = 0;
    QVERIFY(TfrmMultiCalc::PlanChase(nullptr, 5, 2, 3, 700, &plan, &prize));
    TfrmMultiCalc::SetModalHook(nullptr);
    QCOMPARE(plan.split(',').size(), 5);
    QVERIFY(plan.startsWith("3,"));
    QCOMPARE(prize, int64_t(700));
  }
};

QTEST_MAIN(MultiCalcTest)
#include "MultiCalcTest.moc"
