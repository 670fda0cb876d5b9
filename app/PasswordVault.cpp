/*
 * Keeps passwords in the system keyring through QtKeychain, one entry per user under a fixed
 * service name. Store, Read and Remove first check Available, then build a job and hand it to Run,
 * which turns the asynchronous job into a blocking call. They share an atomic state that starts
 * unknown, is settled from the environment on first use and drops to missing when a job times out
 * or finds no backend. From then on they return at once without starting a job.
 */
#include "app/PasswordVault.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>
#include <atomic>

namespace app {

namespace {

const char* const kService = "betdesk";

class TKeyringVault : public IPasswordVault {
 public:
  bool Available() override {
    int s = state_.load();
    if (s == kUnknown) {
      s = qEnvironmentVariableIsEmpty("BETDESK_NO_KEYRING") &&
                  !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
              ? kAvailable
              : kMissing;
      int expected = kUnknown;
      // A keyring found missing meanwhile stays missing.
      if (!state_.compare_exchange_strong(expected, s)) s = expected;
    }
    return s == kAvailable;
  }

  bool Store(const QString& user, const QString& password) override {
    if (!Available()) return false;
    QKeychain::WritePasswordJob job(kService);
    // The job lives on the stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setKey(user);
    job.setTextData(password);
    return Run(&job);
  }

  std::optional<QString> Read(const QString& user) override {
    if (!Available()) return std::nullopt;
    QKeychain::ReadPasswordJob job(kService);
    job.setAutoDelete(false);
    job.setKey(user);
    if (!Run(&job)) return std::nullopt;
    return job.textData();
  }

  void Remove(const QString& user) override {
    if (!Available()) return;
    QKeychain::DeletePasswordJob job(kService);
    job.setAutoDelete(false);
    job.setKey(user);
    Run(&job);
  }

 private:
  // The keyring answers through the event loop of the calling thread (the
  // keyring lane's); a missing daemon must not hold the lane for long.
  bool Run(QKeychain::Job* job) {
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Tells a finished job from a timeout, since both end the loop. It also skips the loop if the
    // job finishes inside start(), when quit() would come too early to end it.
    bool done = false;
    QObject::connect(job, &QKeychain::Job::finished, [&done] { done = true; });
    job->start();
    timeout.start(3000);
    if (!done) loop.exec();
    if (!done) {
      state_ = kMissing;
      return false;
    }
    // Other errors, such as an entry that does not exist, fail this call only and leave the state
    // alone.
    if (job->error() == QKeychain::NoBackendAvailable) state_ = kMissing;
    return job->error() == QKeychain::NoError;
  }

  static constexpr int kUnknown = 0;
  static constexpr int kAvailable = 1;
  static constexpr int kMissing = 2;
  std::atomic<int> state_{kUnknown};
};

std::atomic<IPasswordVault*> g_override{nullptr};

}  // namespace

IPasswordVault& PasswordVault() {
  static TKeyringVault keyring;
  IPasswordVault* o = g_override.load();
  return o ? *o : keyring;
}

void SetPasswordVault(IPasswordVault* vault) { g_override = vault; }

}  // namespace app
