// The frame twin of TfrmFileBase for frames that save files: the same save
// operation with the frame as the dialogs' parent.
#pragma once

#include <QFrame>

namespace ui {

class TfraFileBase : public QFrame {
  Q_OBJECT

 public:
  explicit TfraFileBase(QWidget* parent = nullptr);

  // The path to write, or "" (cancelled, or an existing file not to be overwritten).
  QString SaveFile(const QString& filter, const QString& initialFolder, const QString& defaultName,
                   const QString& defaultExt, int* filterIndex = nullptr);
};

}  // namespace ui
