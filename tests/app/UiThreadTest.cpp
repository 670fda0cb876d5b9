// The whole main window against a service that takes connections and never
// answers: logging in, switching lotteries, changing the issue, clicking and
// minutes of countdown make no call to the service on the user-interface
// thread, and the window goes on counting down while every call waits.
#include <QLabel>
#include <QTest>

#include "SilentScenario.h"
#include "app/TApplication.h"
#include "platform/MessageBox.h"

class UiThreadTest : public QObject {
  Q_OBJECT

 private slots:
  void noServiceCallOnTheUiThread() {
    platform::TMessageBoxHook boxes;
    TSilentScenario scenario;
    const QString failure = scenario.SetUp();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    const std::vector<TSilentScenario::Step> steps = scenario.Steps();
    for (const TSilentScenario::Step& step : steps) {
      // Each step runs from the event loop, as a click or a timer would.
      QMetaObject::invokeMethod(this, step.run, Qt::QueuedConnection);
      QCoreApplication::processEvents();
      QVERIFY2(scenario.UiThreadTransportCalls() == 0, qPrintable("after step " + step.name));
    }
    // The calls did reach the service, each from a thread of its own lane or
    // worker, and they are still waiting.
    QTRY_VERIFY(scenario.TransportCalls() >= 5);
    QCOMPARE(scenario.UiThreadTransportCalls(), 0);
    // Three minutes of countdown went by on the window's clock.
    QCOMPARE(scenario.Window()->findChild<QLabel*>("lblCurTime")->text(),
             QString("2026-12-14 09:53:00"));
    scenario.TearDown();
    QCOMPARE(scenario.UiThreadTransportCalls(), 0);
  }
};

int main(int argc, char** argv) {
  app::TApplication app(argc, argv);
  UiThreadTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "UiThreadTest.moc"
