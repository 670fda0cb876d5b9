#include "app/Background.h"

#include <QDeadlineTimer>

#include "app/TApplication.h"

namespace app {

void ShowBackgroundError(const std::string& text) {
  QCoreApplication* ui = QCoreApplication::instance();
  if (!ui) return;
  const QString t = QString::fromUtf8(text.empty() ? kUnknownErrorText : text.c_str());
  QMetaObject::invokeMethod(
      ui, [t] { TApplication::ShowException(t); }, Qt::QueuedConnection);
}

TBackgroundLane::TBackgroundLane(int maxThreads) : pool_(new QThreadPool) {
  pool_->setMaxThreadCount(maxThreads);
}

void TBackgroundLane::Post(std::function<void()> work) {
  pool_->start([work = std::move(work)] {
    try {
      work();
    } catch (const std::exception& e) {
      ShowBackgroundError(e.what());
    } catch (...) {
      ShowBackgroundError("");
    }
  });
}

bool TBackgroundLane::WaitForDone(int msecs) { return pool_->waitForDone(msecs); }

// The lanes are never freed: a call still waiting on a silent service at exit
// must not hold the process (freeing a thread pool waits for its threads).
TBackgroundLane& NetworkLane() {
  static TBackgroundLane* lane = new TBackgroundLane(4);
  return *lane;
}

TBackgroundLane& KeyringLane() {
  static TBackgroundLane* lane = new TBackgroundLane(1);
  return *lane;
}

bool WaitForBackgroundWork(int msecs) {
  QDeadlineTimer deadline(msecs);
  const bool keyring = KeyringLane().WaitForDone(int(deadline.remainingTime()));
  return NetworkLane().WaitForDone(int(deadline.remainingTime())) && keyring;
}

}  // namespace app
