// How long the user-interface thread is held while the whole main window runs
// against a service that takes connections and never answers: a 10 ms timer
// on that thread notes the longest gap between two of its ticks while the
// steps of the silent-service scenario run one every 20 ms, then 6 s more so
// the window's own timers (balance probe, countdown) fire too. A run whose
// steps are held past 120 s is stopped and reported unfinished.
//   gap_probe        (platform: QT_QPA_PLATFORM, default offscreen)
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

#include "SilentScenario.h"
#include "app/TApplication.h"
#include "platform/MessageBox.h"
#include "platform/SystemBrowser.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  app::TApplication qapp(argc, argv);
  platform::TMessageBoxHook boxes;
  platform::TBrowserHook browser;
  TSilentScenario scenario;
  const QString failure = scenario.SetUp();
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(failure));
    return 1;
  }
  const std::vector<TSilentScenario::Step> steps = scenario.Steps();

  QElapsedTimer sinceTick;
  qint64 longest = 0;
  QString longestAfter = "nothing";
  QString lastStep = "nothing";
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(10);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const qint64 gap = sinceTick.restart();
    if (gap > longest) {
      longest = gap;
      longestAfter = lastStep;
    }
  });

  size_t next = 0;
  QTimer stepper;
  stepper.setInterval(20);
  QObject::connect(&stepper, &QTimer::timeout, [&] {
    if (next == steps.size()) {
      stepper.stop();
      QTimer::singleShot(6000, &qapp, [] { QCoreApplication::exit(0); });
      return;
    }
    lastStep = steps[next].name;
    steps[next++].run();
  });
  sinceTick.start();
  probe.start();
  stepper.start();
  // exit, not quit: quitting asks the main window, which asks the user first.
  QTimer::singleShot(120000, &qapp, [] { QCoreApplication::exit(0); });
  qapp.exec();
  probe.stop();
  const int calls = scenario.TransportCalls();
  const int uiCalls = scenario.UiThreadTransportCalls();
  scenario.TearDown();
  std::printf(
      "steps_run=%zu/%zu longest_gap_ms=%lld after_step=\"%s\" transport_calls=%d "
      "ui_thread_transport_calls=%d boxes=%zu\n",
      next, steps.size(), static_cast<long long>(longest), qPrintable(longestAfter), calls,
      uiCalls, boxes.Boxes().size());
  return 0;
}
