/*
 * Each public function runs Qt's own dialog unless a TFileDialogHook is alive, in which case
 * RunHookedDialog records the request and hands back the prepared name. Around the Qt call,
 * FilterAt turns the caller's 1-based index into the filter text to preselect, and IndexOfFilter
 * turns the chosen text back into an index. On cancel the caller's index stays untouched.
 */
#include "platform/FileDialogs.h"

#include <QFileDialog>

namespace platform {

namespace {
TFileDialogHook* g_hook = nullptr;
}

// Hooks nest: each remembers the one it replaced and puts it back, so they must be destroyed in
// reverse order of creation.
TFileDialogHook::TFileDialogHook() : previous_(g_hook) { g_hook = this; }
TFileDialogHook::~TFileDialogHook() { g_hook = previous_; }

// Needs a live hook; callers test g_hook first. A prepared name serves one dialog: after the
// reset, further calls act as cancelled until SetNext is called again.
QString RunHookedDialog(const QString& caption, const QString& filter, int* filterIndex,
                        const QString& suggested) {
  ++g_hook->shown_;
  g_hook->lastCaption_ = caption;
  g_hook->lastFilter_ = filter;
  g_hook->lastSuggested_ = suggested;
  const QString name = g_hook->next_.value_or(QString());
  g_hook->next_.reset();
  if (filterIndex && !name.isEmpty()) *filterIndex = g_hook->nextFilter_;
  return name;
}

namespace {

// For "A (*.a);;B (*.b)" with "B (*.b)" chosen, indexOf gives 1 and the result is 2. A text not in
// the list counts as filter 1.
int IndexOfFilter(const QString& filters, const QString& chosen) {
  const QStringList list = filters.split(";;");
  const int i = list.indexOf(chosen);
  return i < 0 ? 1 : i + 1;
}

// An index outside the list gives an empty text, so no filter is preselected.
QString FilterAt(const QString& filters, int* index) {
  if (!index) return QString();
  const QStringList list = filters.split(";;");
  return (*index >= 1 && *index <= list.size()) ? list[*index - 1] : QString();
}

}  // namespace

QString OpenFileName(QWidget* parent, const QString& caption, const QString& filter,
                     int* filterIndex, const QString& directory) {
  if (g_hook) return RunHookedDialog(caption, filter, filterIndex, directory);
  QString selected = FilterAt(filter, filterIndex);
  const QString name = QFileDialog::getOpenFileName(parent, caption, directory, filter, &selected);
  if (filterIndex && !name.isEmpty()) *filterIndex = IndexOfFilter(filter, selected);
  return name;
}

QStringList OpenFileNames(QWidget* parent, const QString& caption, const QString& filter,
                          int* filterIndex, const QString& directory) {
  if (g_hook) {
    const QString names = RunHookedDialog(caption, filter, filterIndex, directory);
    return names.split('\n', Qt::SkipEmptyParts);
  }
  QString selected = FilterAt(filter, filterIndex);
  const QStringList names =
      QFileDialog::getOpenFileNames(parent, caption, directory, filter, &selected);
  if (filterIndex && !names.isEmpty()) *filterIndex = IndexOfFilter(filter, selected);
  return names;
}

QString SaveFileName(QWidget* parent, const QString& caption, const QString& filter,
                     int* filterIndex, const QString& suggested, bool confirmOverwrite) {
  if (g_hook) return RunHookedDialog(caption, filter, filterIndex, suggested);
  QString selected = FilterAt(filter, filterIndex);
  const QString name = QFileDialog::getSaveFileName(
      parent, caption, suggested, filter, &selected,
      confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
  if (filterIndex && !name.isEmpty()) *filterIndex = IndexOfFilter(filter, selected);
  return name;
}

}  // namespace platform
