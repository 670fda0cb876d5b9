// Where a remembered login password is kept: the system keyring. Where no
// keyring is available the password is not remembered at all.
// Store, Read and Remove wait for the keyring: they are called on the keyring
// lane (app/Background.h), never on the user-interface thread; Available only
// looks at what is already known and may be called anywhere.
#pragma once

#include <QString>
#include <optional>

namespace app {

class IPasswordVault {
 public:
  virtual ~IPasswordVault() = default;
  virtual bool Available() = 0;
  virtual bool Store(const QString& user, const QString& password) = 0;
  virtual std::optional<QString> Read(const QString& user) = 0;
  virtual void Remove(const QString& user) = 0;
};

// The keyring of the desktop session; unavailable without a session bus or when
// BETDESK_NO_KEYRING is set.
IPasswordVault& PasswordVault();
// Tests replace the vault (nullptr restores the keyring).
void SetPasswordVault(IPasswordVault* vault);

}  // namespace app
