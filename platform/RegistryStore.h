// The current user's registry values, kept with the same key paths and value
// names in a settings file under the user's configuration folder.
#pragma once

#include <QString>

namespace platform {

class TRegistryStore {
 public:
  // The store file; BETDESK_CONFIG_DIR names another configuration folder (tests).
  static QString StoreFile();

  // Opens a key such as "\Software\Tessmark\Wagerbox"; with create the key is
  // made when missing. False when the key does not exist and create is off.
  bool OpenKey(const QString& path, bool create);
  bool ValueExists(const QString& name) const;
  QString ReadString(const QString& name) const;
  bool ReadBool(const QString& name) const;
  int ReadInteger(const QString& name) const;
  // False when the store cannot be written.
  bool WriteString(const QString& name, const QString& value);
  bool WriteBool(const QString& name, bool value);
  bool WriteInteger(const QString& name, int value);

 private:
  QString Path(const QString& name) const;
  QString key_;
};

}  // namespace platform
