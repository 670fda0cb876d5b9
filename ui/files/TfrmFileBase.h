// The base of the windows that open or save files (the notice board, the
// record windows): the open, open-with-type and save operations of
// ui/files/FileBase.h with the window as the dialogs' parent.
#pragma once

#include <QWidget>

namespace ui {

class TfrmFileBase : public QWidget {
  Q_OBJECT

 public:
  explicit TfrmFileBase(QWidget* parent = nullptr);

  // The chosen file, or with multiSelect every chosen file one per line; "" when cancelled.
  QString OpenFile(const QString& filter, bool multiSelect,
                   const QString& initialFolder = QString());
  // As OpenFile, plus the 1-based index of the filter the user picked.
  QString OpenFileWithType(const QString& filter, bool multiSelect, int* filterIndex);
  // The path to write, or "" (cancelled, or an existing file not to be overwritten).
  QString SaveFile(const QString& filter, const QString& initialFolder, const QString& defaultName,
                   const QString& defaultExt, int* filterIndex = nullptr);
};

}  // namespace ui
