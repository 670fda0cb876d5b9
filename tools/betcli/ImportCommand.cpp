// betcli import: the bet-file import of the client on the command line.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "betfiles/LoadBetFile.h"
#include "engine/LotInfoFile.h"

namespace {

constexpr const char* kUsage =
    "usage: betcli import --lottery L [--lotinfo FILE] --filter N [--prefix P] [--lists] FILE\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "betcli import: %s\n", message.c_str());
  return 2;
}

bool ParseInt(const std::string& text, int& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || value < -2147483647L || value > 2147483647L) return false;
  out = static_cast<int>(value);
  return true;
}

// Standard output in large blocks: imports print millions of lines.
class TOut {
 public:
  ~TOut() { Flush(); }
  void Line(std::string_view prefix, std::string_view text) {
    buf_.append(prefix);
    buf_.append(text);
    buf_ += '\n';
    if (buf_.size() >= (1u << 20)) Flush();
  }
  void Flush() {
    if (!buf_.empty()) std::fwrite(buf_.data(), 1, buf_.size(), stdout);
    buf_.clear();
  }

 private:
  std::string buf_;
};

}  // namespace

int BetcliImport(const std::vector<std::string>& args) {
  int lottery = 0;
  int filter = 0;
  bool haveLottery = false;
  bool haveFilter = false;
  bool lists = false;
  std::string lotInfo = std::string(BETDESK_SOURCE_DIR) + "/data/lottypeinfo.dat";
  std::string prefix;
  std::string file;
  // "--name value" and "--name=value" are the same.
  std::vector<std::string> words;
  for (const std::string& a : args) {
    const std::size_t eq = a.find('=');
    if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
      words.push_back(a.substr(0, eq));
      words.push_back(a.substr(eq + 1));
    } else {
      words.push_back(a);
    }
  }
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& a = words[i];
    const bool hasValue = i + 1 < words.size();
    if (a == "--lottery" && hasValue) {
      if (!ParseInt(words[++i], lottery)) return Fail("--lottery needs a LotteryType number");
      haveLottery = true;
    } else if (a == "--filter" && hasValue) {
      if (!ParseInt(words[++i], filter)) return Fail("--filter needs a number");
      haveFilter = true;
    } else if (a == "--lotinfo" && hasValue) {
      lotInfo = words[++i];
    } else if (a == "--prefix" && hasValue) {
      prefix = words[++i];
    } else if (a == "--lists") {
      lists = true;
    } else if (!a.empty() && a[0] != '-' && file.empty()) {
      file = a;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (!haveLottery || !haveFilter || file.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return Fail("no such file: " + file);
  TLotInfoSet info;
  if (!LotteryInfo(lottery, lotInfo, info))
    return Fail("unknown lottery " + std::to_string(lottery) + " (lottery file " + lotInfo + ")");

  TOut out;
  if (lists) {
    betfiles::TBetList multiples;
    betfiles::TBetList singles;
    if (!betfiles::ReadLotteryFile(info, file, filter, multiples, singles))
      return Fail("cannot read " + file);
    for (std::string_view line : multiples) out.Line("M ", line);
    for (std::string_view line : singles) out.Line("S ", line);
    return 0;
  }
  const std::string result = betfiles::LoadBetFile(info, file, prefix, filter);
  std::size_t start = 0;
  while (start < result.size()) {
    std::size_t end = result.find(';', start);
    if (end == std::string::npos) end = result.size();
    out.Line("", std::string_view(result).substr(start, end - start));
    start = end + 1;
  }
  return 0;
}
