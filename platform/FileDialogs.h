// Open and save file dialogs. A test hook gives the next file name and filter
// index so that no test blocks on a modal dialog.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace platform {

// filter: Qt filter text ("文本文件 (*.txt);;所有文件 (*)"); filterIndex is
// 1-based in and out. An empty result means the dialog was cancelled.
// directory: the folder the dialog starts in ("" = the dialog's own choice).
QString OpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                     int* filterIndex = nullptr, const QString& directory = QString());
// Several files at once; empty when cancelled. Under the test hook the next
// name holds the names one per line.
QStringList OpenFileNames(QWidget* parent, const QString& caption, const QString& filter,
                          int* filterIndex = nullptr, const QString& directory = QString());
// confirmOverwrite false: the caller asks its own question about an existing
// file (after it has completed the name), so the dialog must not ask too.
QString SaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                     int* filterIndex = nullptr, const QString& suggested = QString(),
                     bool confirmOverwrite = true);

class TFileDialogHook {
 public:
  TFileDialogHook();
  ~TFileDialogHook();
  TFileDialogHook(const TFileDialogHook&) = delete;
  TFileDialogHook& operator=(const TFileDialogHook&) = delete;

  // The next dialog returns this name ("" = cancelled) and filter index.
  void SetNext(const QString& fileName, int filterIndex = 1) {
    next_ = fileName;
    nextFilter_ = filterIndex;
  }
  int Shown() const { return shown_; }
  const QString& LastCaption() const { return lastCaption_; }
  // The name a save dialog proposed (or the folder an open dialog started in),
  // the filter text the last dialog offered.
  const QString& LastSuggested() const { return lastSuggested_; }
  const QString& LastFilter() const { return lastFilter_; }

 private:
  friend QString RunHookedDialog(const QString&, const QString&, int*, const QString&);
  std::optional<QString> next_;
  int nextFilter_ = 1;
  int shown_ = 0;
  QString lastCaption_;
  QString lastSuggested_;
  QString lastFilter_;
  TFileDialogHook* previous_;
};

}  // namespace platform
