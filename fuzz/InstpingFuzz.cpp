// Fuzz target of instping's file reading: the settings reader (TExtIniFile)
// and the install report's query built from "user.dat" and "user_http.dat".
// instping shares no code with the client, so its sources are compiled in.
//
// Input: byte 0 gives the serial's length (low 5 bits) and which files exist
// (bits 5 and 6); then the serial; then one byte that cuts the rest into the
// two files' bytes. Besides the sanitizers, a fault traps when the query is
// not "name=value" pairs of unreserved characters and %XX escapes in the
// report's order, or when a value does not decode to what the reader read.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/instping/InstallReport.h"
#include "tools/instping/TExtIniFile.h"

namespace {

std::string gFolder;

void RemoveFolder() {
  std::error_code ec;
  std::filesystem::remove_all(gFolder, ec);
}

[[noreturn]] void Fault(const char* what, const std::string& query) {
  std::fprintf(stderr, "fuzz_instping: %s: \"%s\"\n", what, query.c_str());
  __builtin_trap();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of one query pair, decoded; traps on anything but unreserved
// characters and upper-case %XX escapes.
std::string Decode(std::string_view value, const std::string& query) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      out += c;
    } else if (c == '%' && i + 2 < value.size() && HexValue(value[i + 1]) >= 0 &&
               HexValue(value[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(value[i + 1]) * 16 + HexValue(value[i + 2]));
      i += 2;
    } else {
      Fault("a query value holds a byte that is neither unreserved nor escaped", query);
    }
  }
  return out;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* tmp = std::getenv("TMPDIR");
  gFolder = std::string(tmp && *tmp ? tmp : "/tmp") + "/betdesk-fuzz-instping-" +
            std::to_string(getpid()) + "/";
  std::filesystem::create_directories(gFolder);
  std::atexit(RemoveFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t serialLength = data[0] & 0x1f;
  const bool hasUser = (data[0] & 0x20) != 0, hasUserHttp = (data[0] & 0x40) != 0;
  if (size < 2 + serialLength) return 0;
  const std::string serial(reinterpret_cast<const char*>(data + 1), serialLength);
  const std::string_view rest(reinterpret_cast<const char*>(data + 2 + serialLength),
                              size - 2 - serialLength);
  const size_t cut = rest.empty() ? 0 : data[1 + serialLength] % (rest.size() + 1);
  const std::string user = gFolder + "user.dat", userHttp = gFolder + "user_http.dat";
  std::remove(user.c_str());
  std::remove(userHttp.c_str());
  if (hasUser) WriteFile(user, rest.substr(0, cut));
  if (hasUserHttp) WriteFile(userHttp, rest.substr(cut));

  const std::string query = BuildReportQuery(serial, gFolder);
  // What the report must carry, read straight from the files.
  std::vector<std::pair<std::string, std::string>> expected = {{"sn", serial}};
  const TExtIniFile userFile(user), userHttpFile(userHttp);
  if (userFile.Loaded()) {
    expected.emplace_back("id", userFile.ReadString("SYSTEM", "agentid", "0"));
    expected.emplace_back("ha", userFile.ReadString("SYSTEM", "HMAgent", ""));
  }
  if (userHttpFile.Loaded()) expected.emplace_back("id", userHttpFile.ReadString("system", "agentid", "0"));

  size_t start = 0, pair = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string_view item(query.data() + start, end - start);
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos || pair >= expected.size())
      Fault("the query has a pair the report does not send", query);
    if (item.substr(0, eq) != expected[pair].first) Fault("a pair out of its order", query);
    if (Decode(item.substr(eq + 1), query) != expected[pair].second)
      Fault("a value does not decode to what the file holds", query);
    ++pair;
    start = end + 1;
  }
  if (pair != expected.size()) Fault("the query lacks a pair", query);
  return 0;
}
