// The program folder: where the installation's files (settings files, lottery
// files, pictures) live. It is the executable's folder unless the command line
// (--data-dir DIR) or the environment (BETDESK_DATA_DIR) names another one, since
// an installed program cannot write beside itself.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Picks the folder from the arguments and the environment; call once at start.
void InitDataFolder(const QStringList& arguments);
// Sets the folder directly (tests).
void SetDataFolder(const QString& folder);
// The folder, always ending in "/".
QString DataFolder();
// A file inside the folder.
QString DataFile(const QString& relative);
// The arguments left when the data-folder option is taken out.
QStringList StripDataFolderOption(const QStringList& arguments);

}  // namespace platform
