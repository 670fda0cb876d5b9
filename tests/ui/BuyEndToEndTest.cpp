// The customer's whole path against a betsvc of the test's own: the main
// window with its betting part, bets typed into the entry frame and added to
// the bet list, 发起代购 through the real confirmation dialog, and the balance
// in the window's header dropping by exactly the amount the list showed.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ServiceWindow.h"

namespace {

// An amount shown with two decimals, in 1/10000 yuan.
int64_t Amount(const QString& text) { return protocol::ParseMoneyAmount(text.toStdString()); }

}  // namespace

class BuyEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString failure = w_.Open();
    if (failure == "betsvc is not built") QSKIP("betsvc is not built");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
  }

  // Each row: a lottery, what the customer types, the multiple; the dialog
  // of the lottery's kind (quick or standard) is answered Yes and submitted.
  void purchaseLowersTheBalanceByTheShownAmount_data() {
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QString>("bets");
    QTest::addColumn<QString>("multiple");
    QTest::addColumn<int>("shownYuan");
    QTest::newRow("quick 11-of-5, the issue on sale, two lines, multiple 3")
        << 23009 << "R5|01 02 03 04 05\nR5|01 02 03 04 05 06" << "3" << 42;
    QTest::newRow("slow two-zone lottery, the chosen issue, one multi-bet, multiple 2")
        << 51 << "01 02 03 04 05 06 07+01" << "2" << 28;
  }
  void purchaseLowersTheBalanceByTheShownAmount() {
    QFETCH(int, lottery);
    QFETCH(QString, bets);
    QFETCH(QString, multiple);
    QFETCH(int, shownYuan);

    QVERIFY(w_.Select(lottery));
    const int64_t before = w_.FreshBalance();
    w_.Add(bets);
    w_.SetMultiple(multiple);
    QCOMPARE(Amount(w_->findChild<QLabel*>("lblTotalMoney")->text()), shownYuan * 10000LL);

    // The confirmation question is answered Yes; the dialog's own submit is
    // pressed as the customer presses it.
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);
    bool submitted = false;
    int ticks = 0;
    QTimer press;
    connect(&press, &QTimer::timeout, this, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // A dialog still open long after its submit has failed: close it so
      // that the test reports what was shown instead of hanging.
      if (dlg && ++ticks > 400) dlg->reject();
      if (!dlg || submitted) return;
      auto* ok = dlg->findChild<QPushButton*>("btnOK");
      if (!ok || !ok->isEnabled()) return;
      submitted = true;
      ok->click();
    });
    press.start(50);
    QVERIFY(w_.Click("btnChip"));
    press.stop();
    QVERIFY2(submitted, qPrintable(boxes.Texts().join(" | ")));
    QVERIFY2(boxes.LastText().startsWith(QString::fromUtf8("交易完成")),
             qPrintable(boxes.Texts().join(" | ")));
    QVERIFY(boxes.LastText().contains(QString::number(shownYuan)));

    // Bought: the list is empty and the header shows the service's new balance.
    QTRY_COMPARE_WITH_TIMEOUT(Amount(w_->findChild<QLabel*>("lblUserBalance")->text()),
                              before - shownYuan * 10000LL, 20000);
    QVERIFY(w_.Betting()->Chips().empty());
    QCOMPARE(w_.FreshBalance(), before - shownYuan * 10000LL);
  }

 private:
  ServiceWindow w_;
};

QTEST_MAIN(BuyEndToEndTest)
#include "BuyEndToEndTest.moc"
