#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace platform {

namespace {

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

TIniFile::TIniFile(QString path) : path_(std::move(path)) { Reload(); }

void TIniFile::Reload() {
  sections_.clear();
  QFile f(path_);
  if (!f.open(QIODevice::ReadOnly)) return;
  QStringDecoder decode("GBK");
  const QString text = decode(f.readAll());
  Section* current = nullptr;
  for (QString line : text.split('\n')) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(';')) continue;
    if (line.startsWith('[')) {
      const int close = line.indexOf(']');
      const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
      current = Find(name);
      if (!current) {
        sections_.push_back(Section{name, {}});
        current = &sections_.back();
      }
      continue;
    }
    if (!current) continue;
    const int eq = line.indexOf('=');
    if (eq <= 0) continue;
    const QString key = line.left(eq).trimmed();
    const QString value = line.mid(eq + 1).trimmed();
    bool replaced = false;
    for (Entry& e : current->entries) {
      if (SameName(e.key, key)) {
        // The first line of a repeated key wins, as the platform's reader does.
        replaced = true;
        break;
      }
    }
    if (!replaced) current->entries.push_back(Entry{key, value});
  }
}

const TIniFile::Section* TIniFile::Find(const QString& section) const {
  for (const Section& s : sections_)
    if (SameName(s.name, section)) return &s;
  return nullptr;
}

TIniFile::Section* TIniFile::Find(const QString& section) {
  for (Section& s : sections_)
    if (SameName(s.name, section)) return &s;
  return nullptr;
}

const TIniFile::Entry* TIniFile::FindEntry(const QString& section, const QString& key) const {
  const Section* s = Find(section);
  if (!s) return nullptr;
  for (const Entry& e : s->entries)
    if (SameName(e.key, key)) return &e;
  return nullptr;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  const Entry* e = FindEntry(section, key);
  return e ? e->value : def;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const {
  const Entry* e = FindEntry(section, key);
  if (!e) return def;
  bool ok = false;
  QString v = e->value;
  int n = 0;
  if (v.startsWith("0x", Qt::CaseInsensitive) || v.startsWith('$'))
    n = v.mid(v.startsWith('$') ? 1 : 2).toInt(&ok, 16);
  else
    n = v.toInt(&ok);
  return ok ? n : def;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const {
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return FindEntry(section, key) != nullptr;
}

bool TIniFile::SectionExists(const QString& section) const { return Find(section) != nullptr; }

QStringList TIniFile::ReadSection(const QString& section) const {
  QStringList keys;
  if (const Section* s = Find(section))
    for (const Entry& e : s->entries) keys << e.key;
  return keys;
}

QStringList TIniFile::ReadSectionValues(const QString& section) const {
  QStringList lines;
  if (const Section* s = Find(section))
    for (const Entry& e : s->entries) lines << e.key + "=" + e.value;
  return lines;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Section* s = Find(section);
  if (!s) {
    sections_.push_back(Section{section, {}});
    s = &sections_.back();
  }
  // A line break inside a value would start a new key on the next read.
  QString clean = value;
  clean.replace('\r', ' ').replace('\n', ' ');
  for (Entry& e : s->entries) {
    if (SameName(e.key, key)) {
      e.value = clean;
      return Changed();
    }
  }
  s->entries.push_back(Entry{key, clean});
  return Changed();
}

bool TIniFile::WriteInteger(const QString& section, const QString& key, int value) {
  return WriteString(section, key, QString::number(value));
}

bool TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  return WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::EraseSection(const QString& section) {
  for (auto it = sections_.begin(); it != sections_.end(); ++it) {
    if (SameName(it->name, section)) {
      sections_.erase(it);
      return Changed();
    }
  }
  return true;
}

bool TIniFile::DeleteKey(const QString& section, const QString& key) {
  Section* s = Find(section);
  if (!s) return true;
  for (auto it = s->entries.begin(); it != s->entries.end(); ++it) {
    if (SameName(it->key, key)) {
      s->entries.erase(it);
      return Changed();
    }
  }
  return true;
}

bool TIniFile::Changed() { return deferred_ ? true : UpdateFile(); }

bool TIniFile::UpdateFile() {
  deferred_ = false;
  QString text;
  for (const Section& s : sections_) {
    text += "[" + s.name + "]\r\n";
    for (const Entry& e : s.entries) text += e.key + "=" + e.value + "\r\n";
    text += "\r\n";
  }
  QStringEncoder encode("GBK");
  const QByteArray bytes = encode(text);
  QSaveFile f(path_);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(bytes) != bytes.size()) return false;
  return f.commit();
}

}  // namespace platform
