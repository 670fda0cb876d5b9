/*
 * Forwards the open and save questions to ui::files with this window as parent and hands the
 * answers back unchanged.
 */
#include "ui/files/TfrmFileBase.h"

#include "ui/files/FileBase.h"

namespace ui {

// Qt::Window keeps this a top-level window even with a parent, which then owns it without
// embedding it.
TfrmFileBase::TfrmFileBase(QWidget* parent) : QWidget(parent, Qt::Window) {}

QString TfrmFileBase::OpenFile(const QString& filter, bool multiSelect,
                               const QString& initialFolder) {
  return files::OpenFile(this, filter, multiSelect, initialFolder);
}

QString TfrmFileBase::OpenFileWithType(const QString& filter, bool multiSelect, int* filterIndex) {
  return files::OpenFile(this, filter, multiSelect, QString(), filterIndex);
}

QString TfrmFileBase::SaveFile(const QString& filter, const QString& initialFolder,
                               const QString& defaultName, const QString& defaultExt,
                               int* filterIndex) {
  return files::SaveFile(this, filter, initialFolder, defaultName, defaultExt, filterIndex);
}

}  // namespace ui
