// Fuzz target of the settings readers: the GBK INI reader and writer
// (platform::TIniFile), the client's settings of the program folder
// (app::TAppSettings over "instping.ini", "user_http.dat" and "lot.dat") and
// the lottery description file (LoadLotInfoFile).
//
// Input: byte 0 chooses the reader; the rest is the file (for the program
// folder, cut into its three files by bytes 1 and 2). Besides the sanitizers,
// a fault traps when a write of one key changes what another key reads or
// does not read back as written: a settings write must lose nothing.
#include <unistd.h>

#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppSettings.h"
#include "engine/LotInfoFile.h"
#include "engine/LotteryTable.h"
#include "platform/DataFolder.h"
#include "platform/IniFile.h"

namespace {

std::string gFolder;

void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(gFolder, ec);
}

[[noreturn]] void Fault(const char* what, const QString& section, const QString& key) {
  std::fprintf(stderr, "fuzz_settings: %s: [%s] %s\n", what, section.toUtf8().constData(),
               key.toUtf8().constData());
  __builtin_trap();
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

// The sections the client reads, and the one a write adds.
const char* const kSections[] = {"System", "SYSTEM", "ulot", "lottery", "Options", "a"};

// Reads every key of the sections the client reads; writes one new key into a
// section of its own and one over an existing key; every other key must read
// as before and the written ones as written.
void IniRoundTrip(std::string_view bytes) {
  const std::string path = gFolder + "settings.ini";
  WriteFile(path, bytes);
  const QString file = QString::fromStdString(path);
  struct Value {
    QString section, key, value;
  };
  std::vector<Value> before;
  {
    platform::TIniFile ini(file);
    for (const char* section : kSections) {
      for (const QString& key : ini.ReadSection(section))
        before.push_back({section, key, ini.ReadString(section, key, "\x01")});
      ini.ReadSectionValues(section);
      ini.ReadInteger(section, "agentid", 0);
      ini.ReadBool(section, "autokj", true);
    }
  }
  platform::TIniFile ini(file);
  const QString written = QString::fromUtf8("值 = written");
  if (!ini.WriteString("fuzzwrite", "key", written)) return;  // a file that cannot be written
  // Overwrite the first key read, when there is one whose name survives a
  // write (a key is written as "key=value").
  const Value* changed = nullptr;
  for (const Value& v : before) {
    if (!v.key.isEmpty() && !v.key.contains('=') && v.key.trimmed() == v.key) {
      changed = &v;
      break;
    }
  }
  if (changed && !ini.WriteString(changed->section, changed->key, "changed")) return;
  platform::TIniFile again(file);
  if (again.ReadString("fuzzwrite", "key", "") != written)
    Fault("a written key does not read back", "fuzzwrite", "key");
  for (const Value& v : before) {
    // Where a section or key is written twice the first one is read; only
    // the values of the changed key may differ.
    // Section and key names are matched without regard to case.
    if (changed && v.section.compare(changed->section, Qt::CaseInsensitive) == 0 &&
        v.key.compare(changed->key, Qt::CaseInsensitive) == 0) {
      if (again.ReadString(v.section, v.key, "\x01") != "changed")
        Fault("an overwritten key does not read back", v.section, v.key);
      continue;
    }
    if (again.ReadString(v.section, v.key, "\x01") != v.value)
      Fault("a write changed another key", v.section, v.key);
  }
}

void ProgramFolder(const uint8_t* data, size_t size) {
  if (size < 2) return;
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const size_t a = rest.empty() ? 0 : data[0] % (rest.size() + 1);
  const size_t b = rest.empty() ? 0 : a + data[1] % (rest.size() - a + 1);
  WriteFile(gFolder + "user_http.dat", rest.substr(0, a));
  WriteFile(gFolder + "lot.dat", rest.substr(a, b - a));
  WriteFile(gFolder + "instping.ini", rest.substr(b));
  app::TAppSettings settings(QString::fromStdString(gFolder));
  settings.LoadAppSettings();
  settings.ReadOptions();
  settings.LotteryListLines();
  settings.AgentInfo();
  settings.WebRoot();
  settings.DataRoot();
  // The lotteries of the table, and the small ids the seed files use.
  std::vector<int32_t> ids = {1, 2};
  for (const TLotteryRow& row : LotteryRows()) ids.push_back(row.id);
  for (int32_t id : ids) {
    settings.PreEndMinutes(id);
    settings.LotteryName(id);
    settings.InLotteryList(id);
  }
}

void LotteryFile(std::string_view bytes) {
  const std::string path = gFolder + "lottypeinfo.dat";
  WriteFile(path, bytes);
  std::vector<int32_t> ids = {1, 2};
  for (const TLotteryRow& row : LotteryRows()) ids.push_back(row.id);
  for (int32_t id : ids) {
    TLotInfoSet info;
    LoadLotInfoFile(path, id, info);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  gFolder = std::string(tmp && *tmp ? tmp : "/tmp") + "/betdesk-fuzz-settings-" +
            std::to_string(getpid()) + "/";
  std::filesystem::create_directories(gFolder);
  std::atexit(RemoveFolder);
  // The client's own settings file and keys come from here, not from the
  // user's home.
  setenv("BETDESK_SETTINGS", (gFolder + "client-settings-none.ini").c_str(), 1);
  setenv("XDG_CONFIG_HOME", gFolder.c_str(), 1);
  platform::SetDataFolder(QString::fromStdString(gFolder));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0:
      IniRoundTrip(rest);
      break;
    case 1:
      ProgramFolder(data + 1, size - 1);
      break;
    default:
      LotteryFile(rest);
      break;
  }
  return 0;
}
