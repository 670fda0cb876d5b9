// Work that must not hold the user-interface thread — calls to the service,
// the keyring — runs on a background lane; its result is applied on the
// user-interface thread, and dropped when the receiver (a window) has gone.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace app {

// The application's error display for an error raised by background work
// ("" for an error that is not a standard exception).
void ShowBackgroundError(const std::string& text);

class TBackgroundLane {
 public:
  // maxThreads 1 runs the lane's work one at a time in the order given.
  explicit TBackgroundLane(int maxThreads);
  TBackgroundLane(const TBackgroundLane&) = delete;
  TBackgroundLane& operator=(const TBackgroundLane&) = delete;

  // Runs work on the lane, then apply(result) on the user-interface thread
  // unless receiver is gone by then. Call from the user-interface thread.
  template <typename R, typename Work, typename Apply>
  void Run(QObject* receiver, Work work, Apply apply) {
    QPointer<QObject> guard(receiver);
    pool_->start(
        [guard = std::move(guard), work = std::move(work), apply = std::move(apply)]() mutable {
          R result{};
          try {
            result = work();
          } catch (const std::exception& e) {
            ShowBackgroundError(e.what());
            return;
          } catch (...) {
            ShowBackgroundError("");
            return;
          }
          QCoreApplication* ui = QCoreApplication::instance();
          if (!ui) return;
          // The guard is only looked at on the user-interface thread, where the
          // receiver lives and dies.
          QMetaObject::invokeMethod(
              ui,
              [guard = std::move(guard), apply = std::move(apply),
               result = std::move(result)]() mutable {
                if (guard) apply(std::move(result));
              },
              Qt::QueuedConnection);
        });
  }

  // Runs work on the lane with nothing to hand back.
  void Post(std::function<void()> work);

  // Waits at most msecs for the lane's work; true when none is left.
  bool WaitForDone(int msecs);

 private:
  QThreadPool* pool_;
};

// Calls to the service (the start-up time query, the verification picture).
TBackgroundLane& NetworkLane();
// The keyring: one call at a time, in order, so a password stored at one
// login is there for the next dialog's read.
TBackgroundLane& KeyringLane();

// At shutdown: waits at most msecs for both lanes; true when all work is done.
bool WaitForBackgroundWork(int msecs);

}  // namespace app
