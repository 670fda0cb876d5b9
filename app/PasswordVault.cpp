#include "app/PasswordVault.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace app {

namespace {

const char* const kService = "betdesk";

class TKeyringVault : public IPasswordVault {
 public:
  bool Available() override {
    if (checked_) return available_;
    checked_ = true;
    available_ = qEnvironmentVariableIsEmpty("BETDESK_NO_KEYRING") &&
                 !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    return available_;
  }

  bool Store(const QString& user, const QString& password) override {
    if (!Available()) return false;
    QKeychain::WritePasswordJob job(kService);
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
  // The keyring answers asynchronously; a missing daemon must not hang the login.
  bool Run(QKeychain::Job* job) {
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool done = false;
    QObject::connect(job, &QKeychain::Job::finished, [&done] { done = true; });
    job->start();
    timeout.start(3000);
    if (!done) loop.exec();
    if (!done) {
      available_ = false;
      return false;
    }
    if (job->error() == QKeychain::NoBackendAvailable) available_ = false;
    return job->error() == QKeychain::NoError;
  }

  bool checked_ = false;
  bool available_ = false;
};

IPasswordVault* g_override = nullptr;

}  // namespace

IPasswordVault& PasswordVault() {
  static TKeyringVault keyring;
  return g_override ? *g_override : keyring;
}

void SetPasswordVault(IPasswordVault* vault) { g_override = vault; }

}  // namespace app
