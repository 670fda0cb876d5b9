// The main window's draws against a betsvc whose clock runs twenty times as
// fast as real time, the client's clock following it: the latest draws of the
// quick lottery in the panel and the recent-draws list, the rolling balls
// after an issue closes, then its draw arriving in both; the panels of the
// other draw pages and the hand-over to the entry frame's draw history.
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

#include "ServiceWindow.h"
#include "app/TfraIssueArea.h"
#include "engine/LotteryTable.h"
#include "ui/draws/TfraKjSlow.h"
#include "ui/draws/TfraKjSsc.h"

namespace {

constexpr int kSpeed = 20;

}  // namespace

class DrawsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Two and a half service minutes before 10:12, when an issue of 10401
    // closes; its draw is published at 10:13.
    const QString failure = w_.Open(
        false, {"--clock-start", "2027-03-01 10:09:30", "--clock-speed", QString::number(kSpeed)});
    if (failure == "betsvc is not built") QSKIP("betsvc is not built");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // From here the client's clock runs at the service's speed too.
    start_ = QDateTime::currentDateTime();
    real_.start();
    Follow();
  }
  void cleanup() { Follow(); }
  void cleanupTestCase() { platform::TClock::Instance().UseSystemTime(); }

  void quickDrawsThenRollingThenTheNewDraw() {
    QVERIFY(w_.Select(kLotSsc));
    auto* panel = w_->findChild<ui::TfraKjSsc*>();
    QVERIFY(panel);
    QTreeWidget* list = w_->findChild<QTreeWidget*>("lvwLastKj");
    // The latest draw of the lottery is shown: the issue that closed at 10:00.
    QVERIFY(Wait([&] { return list->topLevelItemCount() == 6; }));
    const TArrBaseIssue& held = w_->HeldDraws(kLotSsc);
    QVERIFY(!held.empty());
    const int before = held.front().issue;
    QCOMPARE(list->topLevelItem(0)->text(0), app::IssueDisplayText(kLotSsc, before));
    QCOMPARE(list->topLevelItem(0)->text(2), QString("10:00"));
    QCOMPARE(Label(panel, "lblIssue"), "第 " + app::IssueDisplayText(kLotSsc, before) + " 期");

    // The 10:12 issue closes: the panel waits for its draw, then rolls.
    QVERIFY(Wait([&] { return panel->AwaitedIssue() > before; }));
    const int closed = panel->AwaitedIssue();
    QVERIFY(closed > before);
    auto* timer1 = panel->findChild<QTimer*>("Timer1");
    QVERIFY(timer1->isActive());
    QCOMPARE(timer1->interval(), 10000);
    QVERIFY(QMetaObject::invokeMethod(timer1, "timeout"));  // the wait is over
    QCOMPARE(timer1->interval(), 100);
    QCOMPARE(Label(panel, "lblIssue"), "第 " + app::IssueDisplayText(kLotSsc, closed) + " 期");

    // Its draw comes out a service minute later and arrives in both.
    QVERIFY(Wait([&] {
      return !w_->HeldDraws(kLotSsc).empty() && w_->HeldDraws(kLotSsc).front().issue == closed;
    }));
    QVERIFY2(!timer1->isActive(), "the balls stop rolling");
    QCOMPARE(list->topLevelItem(0)->text(0), app::IssueDisplayText(kLotSsc, closed));
    QCOMPARE(list->topLevelItem(0)->text(2), QString("10:12"));
    const QString code = QString::fromStdString(w_->HeldDraws(kLotSsc).front().code);
    QCOMPARE(code.size(), 5);
    QCOMPARE(list->topLevelItem(0)->text(1), code);
  }

  void slowDrawRecordInItsPanel() {
    QVERIFY(w_.Select(kLotSsq));
    auto* panel = w_->findChild<ui::TfraKjSlow*>();
    QVERIFY(panel);
    QVERIFY(Wait([&] { return !Label(panel, "lblIssue").isEmpty(); }));
    const TArrBaseIssue& held = w_->HeldDraws(kLotSsq);
    QVERIFY(!held.empty());
    QCOMPARE(Label(panel, "lblIssue"), app::IssueDisplayText(kLotSsq, held.front().issue));
    QVERIFY2(Label(panel, "lblSale") != "0", qPrintable(Label(panel, "lblSale")));
  }

 private:
  // Runs the event loop, the client's clock following the service's, until done.
  bool Wait(const std::function<bool()>& done) {
    return ServiceWindow::Wait(
        [&] {
          Follow();
          return done();
        },
        60000);
  }
  void Follow() { platform::TClock::Instance().SetNow(start_.addMSecs(kSpeed * real_.elapsed())); }
  static QString Label(QWidget* w, const char* name) {
    auto* l = w->findChild<QLabel*>(name);
    return l ? l->text() : QString();
  }

  ServiceWindow w_;
  QDateTime start_;
  QElapsedTimer real_;
};

QTEST_MAIN(DrawsWindowTest)
#include "DrawsWindowTest.moc"
