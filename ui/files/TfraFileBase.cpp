/*
 * Passes the save question on to files::SaveFile, which settles the extension and the overwriting;
 * the caller gets only a path and writes the file itself.
 */
#include "ui/files/TfraFileBase.h"

#include "ui/files/FileBase.h"

namespace ui {

TfraFileBase::TfraFileBase(QWidget* parent) : QFrame(parent) {}

QString TfraFileBase::SaveFile(const QString& filter, const QString& initialFolder,
                               const QString& defaultName, const QString& defaultExt,
                               int* filterIndex) {
  return files::SaveFile(this, filter, initialFolder, defaultName, defaultExt, filterIndex);
}

}  // namespace ui
