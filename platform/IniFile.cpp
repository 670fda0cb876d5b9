#include "platform/IniFile.h"

#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace platform {

namespace {

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString FromGbk(const QByteArray& bytes) {
  QStringDecoder decode("GBK");
  return decode(bytes);
}

QByteArray ToGbk(const QString& text) {
  QStringEncoder encode("GBK");
  return encode(text);
}

// One line of the file as it was read: its bytes (without the line end) are
// written back unchanged unless a change names its key.
struct Line {
  enum class Kind { Other, Header, Key } kind = Kind::Other;
  QByteArray raw;
  QString name;   // the section of a header, the key of a key line
  QString value;  // of a key line, trimmed
  bool Blank() const { return raw.trimmed().isEmpty(); }
};

// The lines before the first section (the preamble), or one section: its
// header and the lines up to the next header.
struct Block {
  bool isSection = false;
  bool erased = false;
  Line header;
  std::vector<Line> body;
};

struct Document {
  std::vector<Block> blocks;  // blocks[0] is the preamble
  QByteArray eol = "\r\n";
  bool finalEol = true;
};

Line ClassifyLine(QByteArray raw, bool inSection) {
  Line l;
  l.raw = std::move(raw);
  const QString text = FromGbk(l.raw).trimmed();
  if (text.startsWith('[')) {
    const int close = text.indexOf(']');
    l.kind = Line::Kind::Header;
    l.name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
    return l;
  }
  if (!inSection || text.startsWith(';')) return l;
  const int eq = text.indexOf('=');
  if (eq <= 0) return l;
  l.kind = Line::Kind::Key;
  l.name = text.left(eq).trimmed();
  l.value = text.mid(eq + 1).trimmed();
  return l;
}

Document ParseDocument(const QByteArray& bytes) {
  Document d;
  // The file keeps the line end it has; a new file gets CR LF.
  if (!bytes.contains("\r\n") && bytes.contains('\n')) d.eol = "\n";
  d.finalEol = bytes.isEmpty() || bytes.endsWith('\n');
  d.blocks.emplace_back();
  QList<QByteArray> lines = bytes.split('\n');
  if (bytes.endsWith('\n') || bytes.isEmpty()) lines.removeLast();
  for (QByteArray& raw : lines) {
    if (raw.endsWith('\r')) raw.chop(1);
    Line l = ClassifyLine(std::move(raw), d.blocks.back().isSection);
    if (l.kind == Line::Kind::Header) {
      Block b;
      b.isSection = true;
      b.header = std::move(l);
      d.blocks.push_back(std::move(b));
    } else {
      d.blocks.back().body.push_back(std::move(l));
    }
  }
  return d;
}

QByteArray Serialize(const Document& d) {
  QList<QByteArray> lines;
  for (const Block& b : d.blocks) {
    if (b.erased) continue;
    if (b.isSection) lines << b.header.raw;
    for (const Line& l : b.body) lines << l.raw;
  }
  QByteArray out = lines.join(d.eol);
  if (d.finalEol && !lines.isEmpty()) out += d.eol;
  return out;
}

bool IsLive(const Block& b, const QString& section) {
  return b.isSection && !b.erased && SameName(b.header.name, section);
}

Line KeyLine(const QString& key, const QString& value) {
  Line l;
  l.kind = Line::Kind::Key;
  l.raw = ToGbk(key + "=" + value);
  l.name = key;
  l.value = value;
  return l;
}

void ApplySet(Document& d, const QString& section, const QString& key, const QString& value) {
  // The first line of the key is the one a reader takes.
  for (Block& b : d.blocks) {
    if (!IsLive(b, section)) continue;
    for (Line& l : b.body) {
      if (l.kind != Line::Kind::Key || !SameName(l.name, key)) continue;
      // The key as the file spells it stays; only the value changes.
      l.raw = l.raw.left(l.raw.indexOf('=') + 1) + ToGbk(value);
      l.value = value;
      return;
    }
  }
  Block* target = nullptr;
  for (Block& b : d.blocks) {
    if (IsLive(b, section)) {
      target = &b;
      break;
    }
  }
  if (!target) {
    // A section erased in the same batch is written again where it stood.
    for (Block& b : d.blocks) {
      if (b.isSection && b.erased && SameName(b.header.name, section)) {
        b.erased = false;
        target = &b;
        break;
      }
    }
  }
  if (!target) {
    // A blank line parts the new section from the text before it.
    Block* last = &d.blocks.front();
    for (Block& b : d.blocks)
      if (!b.erased) last = &b;
    const bool nothingBefore = !last->isSection && last->body.empty();
    if (!nothingBefore && (last->body.empty() || !last->body.back().Blank()))
      last->body.push_back(Line{});
    Block b;
    b.isSection = true;
    b.header.kind = Line::Kind::Header;
    b.header.raw = ToGbk("[" + section + "]");
    b.header.name = section;
    d.blocks.push_back(std::move(b));
    target = &d.blocks.back();
  }
  // A new key goes after the section's last key, so that comments and blank
  // lines at the end of the section stay with what follows them.
  size_t at = 0;
  for (size_t i = 0; i < target->body.size(); ++i)
    if (target->body[i].kind == Line::Kind::Key) at = i + 1;
  target->body.insert(target->body.begin() + static_cast<std::ptrdiff_t>(at), KeyLine(key, value));
}

void ApplyDelete(Document& d, const QString& section, const QString& key) {
  for (Block& b : d.blocks) {
    if (!IsLive(b, section)) continue;
    std::erase_if(
        b.body, [&](const Line& l) { return l.kind == Line::Kind::Key && SameName(l.name, key); });
  }
}

void ApplyErase(Document& d, const QString& section) {
  for (Block& b : d.blocks) {
    if (!IsLive(b, section)) continue;
    b.erased = true;
    // The blank lines that separated it from the next section stay if it
    // comes back in the same batch.
    size_t keep = b.body.size();
    while (keep > 0 && b.body[keep - 1].Blank()) --keep;
    b.body.erase(b.body.begin(), b.body.begin() + static_cast<std::ptrdiff_t>(keep));
  }
}

}  // namespace

TIniFile::TIniFile(QString path) : path_(std::move(path)) { Reload(); }

void TIniFile::Reload() {
  pending_.clear();
  QFile f(path_);
  if (!f.open(QIODevice::ReadOnly)) {
    sections_.clear();
    return;
  }
  ParseIntoSections(f.readAll());
}

void TIniFile::ParseIntoSections(const QByteArray& bytes) {
  sections_.clear();
  const Document d = ParseDocument(bytes);
  for (const Block& b : d.blocks) {
    if (!b.isSection) continue;
    Section* current = Find(b.header.name);
    if (!current) {
      sections_.push_back(Section{b.header.name, {}});
      current = &sections_.back();
    }
    for (const Line& l : b.body) {
      if (l.kind != Line::Kind::Key) continue;
      // The first line of a repeated key wins, as the platform's reader does.
      const bool known = std::any_of(current->entries.begin(), current->entries.end(),
                                     [&](const Entry& e) { return SameName(e.key, l.name); });
      if (!known) current->entries.push_back(Entry{l.name, l.value});
    }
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
  const Change change{Change::Kind::Set, section, key, clean};
  for (Entry& e : s->entries) {
    if (SameName(e.key, key)) {
      e.value = clean;
      return Changed(change);
    }
  }
  s->entries.push_back(Entry{key, clean});
  return Changed(change);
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
      break;
    }
  }
  // Another process may have written the section meanwhile: it goes all the same.
  return Changed(Change{Change::Kind::EraseSection, section, {}, {}});
}

bool TIniFile::DeleteKey(const QString& section, const QString& key) {
  if (Section* s = Find(section)) {
    std::erase_if(s->entries, [&](const Entry& e) { return SameName(e.key, key); });
  }
  return Changed(Change{Change::Kind::Delete, section, key, {}});
}

bool TIniFile::Changed(Change change) {
  pending_.push_back(std::move(change));
  return deferred_ ? true : UpdateFile();
}

bool TIniFile::UpdateFile() {
  deferred_ = false;
  // Two writers (two client processes, or the client and an installer) take
  // turns, so neither replays its changes on a text the other is replacing.
  QLockFile lock(path_ + ".lock");
  if (!lock.tryLock(5000)) return false;
  QFile current(path_);
  const bool exists = current.exists();
  QByteArray before;
  if (exists) {
    // A file that is there but cannot be read is never overwritten with a guess.
    if (!current.open(QIODevice::ReadOnly)) return false;
    before = current.readAll();
    current.close();
  }
  Document d = ParseDocument(before);
  for (const Change& c : pending_) {
    switch (c.kind) {
      case Change::Kind::Set:
        ApplySet(d, c.section, c.key, c.value);
        break;
      case Change::Kind::Delete:
        ApplyDelete(d, c.section, c.key);
        break;
      case Change::Kind::EraseSection:
        ApplyErase(d, c.section);
        break;
    }
  }
  const QByteArray after = Serialize(d);
  if (!exists || after != before) {
    // Written beside the file and renamed over it: a reader sees the old file
    // or the new one, never a part.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(after) != after.size()) return false;
    if (!f.commit()) return false;
  }
  pending_.clear();
  // What other writers put in the file is now seen by this one's reads too.
  ParseIntoSections(after);
  return true;
}

}  // namespace platform
