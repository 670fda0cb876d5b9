/*
 * Keeps one process-wide folder path. InitDataFolder or SetDataFolder fills it; failing both, the
 * first DataFolder call does. All three go through WithSlash, so DataFile can append a relative
 * name directly.
 */
#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {

namespace {

QString& Folder() {
  static QString folder;
  return folder;
}

// cleanPath drops a trailing slash except on a root, so "/opt/a" gains one while "/" stays as it
// is.
QString WithSlash(QString dir) {
  dir = QDir::cleanPath(QDir(dir).absolutePath());
  if (!dir.endsWith('/')) dir += '/';
  return dir;
}

}  // namespace

void InitDataFolder(const QStringList& arguments) {
  for (int i = 1; i < arguments.size(); ++i) {
    // A "--data-dir" with no argument after it is passed over, and the environment decides.
    if (arguments[i] == "--data-dir" && i + 1 < arguments.size()) {
      Folder() = WithSlash(arguments[i + 1]);
      return;
    }
    if (arguments[i].startsWith("--data-dir=")) {
      Folder() = WithSlash(arguments[i].mid(11));
      return;
    }
  }
  const QString env = qEnvironmentVariable("BETDESK_DATA_DIR");
  if (!env.isEmpty()) {
    Folder() = WithSlash(env);
    return;
  }
  Folder() = WithSlash(QCoreApplication::applicationDirPath());
}

void SetDataFolder(const QString& folder) { Folder() = WithSlash(folder); }

QString DataFolder() {
  if (Folder().isEmpty()) {
    const QString env = qEnvironmentVariable("BETDESK_DATA_DIR");
    Folder() = WithSlash(env.isEmpty() ? QCoreApplication::applicationDirPath() : env);
  }
  return Folder();
}

QString DataFile(const QString& relative) {
  QString r = relative;
  r.replace('\\', '/');
  return DataFolder() + r;
}

QStringList StripDataFolderOption(const QStringList& arguments) {
  QStringList out;
  for (int i = 0; i < arguments.size(); ++i) {
    // Index 0, the program name, is kept. The extra step also drops the folder that follows the
    // option.
    if (i > 0 && arguments[i] == "--data-dir") {
      ++i;
      continue;
    }
    if (i > 0 && arguments[i].startsWith("--data-dir=")) continue;
    out << arguments[i];
  }
  return out;
}

}  // namespace platform
