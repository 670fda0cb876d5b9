/*
 * Stores values in an INI file through QSettings. Each read or write opens the store anew, so the
 * object itself holds only the current key path. OpenKey sets that path and has to succeed first,
 * because Path joins it with the value name.
 */
#include "platform/RegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {

QString TRegistryStore::StoreFile() {
  QString dir = qEnvironmentVariable("BETDESK_CONFIG_DIR");
  if (dir.isEmpty())
    dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/betdesk";
  return dir + "/registry.ini";
}

namespace {

// QSettings separates groups with "/", so "\A\B\" becomes "A/B".
QString NormalKey(QString path) {
  path.replace('\\', '/');
  while (path.startsWith('/')) path.remove(0, 1);
  while (path.endsWith('/')) path.chop(1);
  return path;
}

}  // namespace

// A key exists once it holds a value or a subkey. With create, nothing is written here; the key
// appears in the file with its first value. On failure the previously opened key stays current.
bool TRegistryStore::OpenKey(const QString& path, bool create) {
  const QString key = NormalKey(path);
  QSettings s(StoreFile(), QSettings::IniFormat);
  s.beginGroup(key);
  const bool exists = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
  s.endGroup();
  if (!exists && !create) return false;
  key_ = key;
  return true;
}

QString TRegistryStore::Path(const QString& name) const { return key_ + "/" + name; }

bool TRegistryStore::ValueExists(const QString& name) const {
  QSettings s(StoreFile(), QSettings::IniFormat);
  return s.contains(Path(name));
}

// A missing value reads as an empty string; ValueExists tells the two apart.
QString TRegistryStore::ReadString(const QString& name) const {
  QSettings s(StoreFile(), QSettings::IniFormat);
  return s.value(Path(name)).toString();
}

bool TRegistryStore::ReadBool(const QString& name) const {
  QSettings s(StoreFile(), QSettings::IniFormat);
  const QVariant v = s.value(Path(name));
  // Accepts the exact text "true" besides numbers. A missing value or other text converts to 0 and
  // so reads as false.
  if (v.toString() == "true") return true;
  return v.toInt() != 0;
}

int TRegistryStore::ReadInteger(const QString& name) const {
  QSettings s(StoreFile(), QSettings::IniFormat);
  return s.value(Path(name)).toInt();
}

bool TRegistryStore::WriteString(const QString& name, const QString& value) {
  QDir().mkpath(QFileInfo(StoreFile()).absolutePath());
  QSettings s(StoreFile(), QSettings::IniFormat);
  s.setValue(Path(name), value);
  // Writes out now, so that status() reflects the file access and not just the change in memory.
  s.sync();
  return s.status() == QSettings::NoError;
}

bool TRegistryStore::WriteBool(const QString& name, bool value) {
  return WriteInteger(name, value ? 1 : 0);
}

bool TRegistryStore::WriteInteger(const QString& name, int value) {
  QDir().mkpath(QFileInfo(StoreFile()).absolutePath());
  QSettings s(StoreFile(), QSettings::IniFormat);
  s.setValue(Path(name), value);
  s.sync();
  return s.status() == QSettings::NoError;
}

}  // namespace platform
