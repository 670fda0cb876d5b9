#include "ui/files/FileBase.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"

namespace ui::files {

namespace {

// The patterns of a pair as the dialog reads them: "*.txt; *.ssq" → "*.txt *.ssq".
QString Patterns(const QString& pattern) {
  return pattern.split(';', Qt::SkipEmptyParts).replaceInStrings(" ", "").join(' ');
}

}  // namespace

QString DialogFilter(const QString& pairs) {
  const QStringList parts = pairs.split('|');
  QStringList filters;
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    const QString description = parts[i];
    const QString patterns = Patterns(parts.value(i + 1));
    // A description that already ends in its patterns ("文本文件(*.txt)") is
    // shown as it is; the dialog reads the patterns from its last brackets.
    const qsizetype open = description.lastIndexOf('(');
    if (description.endsWith(')') && open >= 0 &&
        Patterns(description.mid(open + 1, description.size() - open - 2)) == patterns) {
      filters << description;
    } else {
      filters << description + " (" + patterns + ")";
    }
  }
  return filters.join(";;");
}

QString OpenFile(QWidget* parent, const QString& filter, bool multiSelect,
                 const QString& initialFolder, int* filterIndex) {
  const QString qtFilter = DialogFilter(filter);
  if (multiSelect)
    return platform::OpenFileNames(parent, QString(), qtFilter, filterIndex, initialFolder)
        .join('\n');
  return platform::OpenFileName(parent, QString(), qtFilter, filterIndex, initialFolder);
}

QString SaveFile(QWidget* parent, const QString& filter, const QString& initialFolder,
                 const QString& defaultName, const QString& defaultExt, int* filterIndex) {
  const QString suggested =
      initialFolder.isEmpty() ? defaultName : QDir(initialFolder).filePath(defaultName);
  // The dialog must not ask about an existing file: the name may still grow
  // its extension, and the question below is the one that counts.
  QString path = platform::SaveFileName(parent, QString(), DialogFilter(filter), filterIndex,
                                        suggested, false);
  if (path.isEmpty()) return {};
  // Only the file's own name counts: a folder with a "." in its name must not
  // keep the extension off.
  if (!defaultExt.isEmpty() && !QFileInfo(path).fileName().contains('.')) path += "." + defaultExt;
  if (QFileInfo::exists(path) &&
      !platform::AskYesNoDefaultNo(
          QString::fromUtf8("该文件已经存在,确实要覆盖吗？\r\n") + QDir::toNativeSeparators(path),
          parent))
    return {};
  return path;
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error) *error = file.errorString();
    file.cancelWriting();
    return false;
  }
  return true;
}

}  // namespace ui::files
