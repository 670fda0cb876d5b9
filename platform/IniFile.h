// INI-format settings files in GBK, as the installation's files are written.
// Qt's own INI support reads UTF-8 only, so these files are read and written here.
// A write changes only the keys it names: it reads the file afresh (another
// process may have written it meanwhile), keeps every other line byte for byte
// (comments, blank lines, the lines before the first section, order, line
// ends) and replaces the file through a temporary one, so a crash never leaves
// half a file.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

class TIniFile {
 public:
  // Reads the file when it exists; a missing or unreadable file is empty.
  explicit TIniFile(QString path);

  const QString& FileName() const { return path_; }

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  int ReadInteger(const QString& section, const QString& key, int def) const;
  bool ReadBool(const QString& section, const QString& key, bool def) const;
  bool ValueExists(const QString& section, const QString& key) const;
  bool SectionExists(const QString& section) const;
  // Keys of a section in file order.
  QStringList ReadSection(const QString& section) const;
  // "key=value" lines of a section in file order.
  QStringList ReadSectionValues(const QString& section) const;

  // Writes go to the file at once (the file is created by its first write);
  // false when the file cannot be written (the change then stays pending for
  // the next write).
  bool WriteString(const QString& section, const QString& key, const QString& value);
  bool WriteInteger(const QString& section, const QString& key, int value);
  bool WriteBool(const QString& section, const QString& key, bool value);
  bool EraseSection(const QString& section);
  bool DeleteKey(const QString& section, const QString& key);

  // Batch writes: between BeginUpdate and UpdateFile nothing is written.
  void BeginUpdate() { deferred_ = true; }
  // Writes the pending changes into the file as it is now on disk.
  bool UpdateFile();

  // Reads the file again, dropping unsaved changes.
  void Reload();

 private:
  // One change as the caller asked for it, replayed on the file's current text.
  struct Change {
    enum class Kind { Set, Delete, EraseSection } kind;
    QString section;
    QString key;
    QString value;
  };
  struct Entry {
    QString key;
    QString value;
  };
  struct Section {
    QString name;
    std::vector<Entry> entries;
  };
  const Section* Find(const QString& section) const;
  Section* Find(const QString& section);
  const Entry* FindEntry(const QString& section, const QString& key) const;
  bool Changed(Change change);
  void ParseIntoSections(const QByteArray& bytes);

  QString path_;
  std::vector<Section> sections_;
  std::vector<Change> pending_;
  bool deferred_ = false;
};

}  // namespace platform
