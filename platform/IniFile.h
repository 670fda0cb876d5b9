// INI-format settings files in GBK, as the installation's files are written.
// Qt's own INI support reads UTF-8 only, so these files are read and written here.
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
  // false when the file cannot be written.
  bool WriteString(const QString& section, const QString& key, const QString& value);
  bool WriteInteger(const QString& section, const QString& key, int value);
  bool WriteBool(const QString& section, const QString& key, bool value);
  bool EraseSection(const QString& section);
  bool DeleteKey(const QString& section, const QString& key);

  // Batch writes: between BeginUpdate and UpdateFile nothing is written.
  void BeginUpdate() { deferred_ = true; }
  bool UpdateFile();

  // Reads the file again, dropping unsaved changes.
  void Reload();

 private:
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
  bool Changed();

  QString path_;
  std::vector<Section> sections_;
  bool deferred_ = false;
};

}  // namespace platform
