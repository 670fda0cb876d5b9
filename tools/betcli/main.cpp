// betcli: the rules engine on the command line.
//
//   betcli count --lottery L [--lotinfo FILE] [BETTEXT ...]
//   betcli codes --lottery L [--lotinfo FILE] BETTEXT
//   betcli split --lottery L [--lotinfo FILE] [--compact] BETTEXT
//   betcli play  --lottery L CODE
//   betcli issue --lottery L NUMBER
//
// Output is UTF-8, one result per line. Exit status 0 on success, 2 for an
// unknown lottery, an unreadable lottery file, a split over the line limit or
// a malformed command line. A BetText that is not a bet is not an error.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DigitRules.h"
#include "engine/FootballRules.h"
#include "engine/LotInfoFile.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotFuncBase.h"
#include "tools/betcli/Commands.h"

namespace {

constexpr int kExitError = 2;

const char kUsage[] =
    "usage: betcli count|codes|split|play|issue --lottery L [--lotinfo FILE] [--compact] ARGS";

// Everything goes through one buffer written in large blocks.
class Output {
 public:
  ~Output() { Flush(); }
  void Line(std::string_view text) {
    buf_.append(text);
    buf_ += '\n';
    if (buf_.size() >= kFlushAt) Flush();
  }
  void Number(int64_t value) {
    char digits[24];
    auto res = std::to_chars(digits, digits + sizeof digits, value);
    Line(std::string_view(digits, static_cast<size_t>(res.ptr - digits)));
  }
  void Flush() {
    if (!buf_.empty()) std::fwrite(buf_.data(), 1, buf_.size(), stdout);
    buf_.clear();
  }

 private:
  static constexpr size_t kFlushAt = 1 << 16;
  std::string buf_;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "betcli: %s\n", message.c_str());
  return kExitError;
}

struct Options {
  std::string command;
  std::optional<int32_t> lottery;
  std::string lotinfo;
  bool compact = false;
  std::vector<std::string> args;
};

bool ParseLottery(std::string_view text, int32_t& out) {
  if (text.empty()) return false;
  auto res = std::from_chars(text.data(), text.data() + text.size(), out);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

// Returns an error text, empty when the words were understood.
std::string ParseOptions(const std::vector<std::string>& words, Options& o) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    auto value = [&](const char* name, std::string& out) -> bool {
      const size_t len = std::strlen(name);
      if (w.compare(0, len, name) != 0) return false;
      if (w.size() == len) {
        if (i + 1 >= words.size()) return false;
        out = words[++i];
        return true;
      }
      if (w[len] != '=') return false;
      out = w.substr(len + 1);
      return true;
    };
    std::string text;
    if (w == "--lottery" || w.rfind("--lottery=", 0) == 0) {
      int32_t id = 0;
      if (!value("--lottery", text)) return "--lottery needs a LotteryType";
      if (!ParseLottery(text, id)) return "unknown lottery: " + text;
      o.lottery = id;
    } else if (w == "--lotinfo" || w.rfind("--lotinfo=", 0) == 0) {
      if (!value("--lotinfo", o.lotinfo)) return "--lotinfo needs a file";
    } else if (w == "--compact") {
      o.compact = true;
    } else if (w == "--") {
      o.args.insert(o.args.end(), words.begin() + static_cast<long>(i) + 1, words.end());
      break;
    } else if (w.size() > 2 && w.compare(0, 2, "--") == 0) {
      return "unknown option: " + w;
    } else {
      o.args.push_back(w);
    }
  }
  if (!o.lottery) return "--lottery is required";
  return {};
}

// The lottery file: the one named, else a copy beside the program, else the
// repository's.
std::string DefaultLotInfoPath() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (const auto& candidate :
         {exe.parent_path() / "lottypeinfo.dat", exe.parent_path() / "data" / "lottypeinfo.dat"}) {
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate.string();
    }
  }
#ifdef BETDESK_SOURCE_DIR
  return std::string(BETDESK_SOURCE_DIR) + "/data/lottypeinfo.dat";
#else
  return "lottypeinfo.dat";
#endif
}

// Loads the lottery's description; an error text when it cannot.
std::string LoadLottery(const Options& o, TLotInfoSet& info) {
  const std::string path = o.lotinfo.empty() ? DefaultLotInfoPath() : o.lotinfo;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
  } else {
    return "cannot read the lottery file " + path + ": " + std::strerror(errno);
  }
  if (!LotteryInfo(*o.lottery, path, info)) return "unknown lottery: " + std::to_string(*o.lottery);
  return {};
}

// Counts every line of standard input (LF or CR LF) with large reads.
void CountStdin(const TLotInfoSet& info, Output& out) {
  std::vector<char> buf(1 << 20);
  std::string carry;  // a line cut by the end of a block
  auto countLine = [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A line without separators is a list of one text: its list count is its
    // count, and one byte search is cheaper than the list scan.
    if (std::memchr(line.data(), ';', line.size()) == nullptr &&
        std::memchr(line.data(), '\r', line.size()) == nullptr)
      out.Number(TLotBuyBase::CountBets(line, info));
    else
      out.Number(TLotBuyBase::CountBetList(line, info));
  };
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buf.data(), buf.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (got == 0) break;
    std::string_view block(buf.data(), static_cast<size_t>(got));
    size_t start = 0;
    for (;;) {
      const void* nl = std::memchr(block.data() + start, '\n', block.size() - start);
      if (!nl) break;
      const size_t end = static_cast<size_t>(static_cast<const char*>(nl) - block.data());
      if (carry.empty()) {
        countLine(block.substr(start, end - start));
      } else {
        carry.append(block.substr(start, end - start));
        countLine(carry);
        carry.clear();
      }
      start = end + 1;
    }
    carry.append(block.substr(start));
  }
  if (!carry.empty()) countLine(carry);
}

// The lines of a BETTEXT argument: texts joined by ";" or line breaks.
std::vector<std::string> BetLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(";\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = TStrFunc::Trim(text.substr(start, end - start));
    if (!line.empty()) lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

bool IsScoreLine(std::string_view line) {
  const std::string code = TLotFuncBase::SplitPlay(line).playCode;
  return code == "BF" || code == "BQ";
}

// The lottery's split operation over every line of the text; false with the
// error set when the lines would exceed the limit.
bool SplitBet(const TLotInfoSet& info, const std::string& text, bool compact,
              std::vector<std::string>& lines, std::string& error) {
  const TSplitLimit limit;
  const std::vector<std::string> source = BetLines(text);
  int64_t bytes = 0;  // written so far, each line with its line break
  for (const std::string& line : source) {
    // A text that counts 0 is not a bet: it has no single bets to write.
    if (TLotBuyBase::CountBets(line, info) == 0) continue;
    // The bounds hold for the whole text: each line gets what is left.
    const size_t before = lines.size();
    const TSplitLimit left(limit.lines - static_cast<int64_t>(before), limit.bytes - bytes);
    bool ok;
    if (info.kind == 1) {
      ok = TLotBuyBase::SplitPickSingles(line, info, lines, left, &error) >= 0;
    } else {
      switch (RulesOf(info)) {
        case TLotRules::kOdds:
        case TLotRules::kNewDc:
          ok = TOddZcFunc::SplitToSingles(line, lines, !compact, left, &error);
          break;
        case TLotRules::kSsc:
          ok = TSscFunc::SplitToSingles(line, lines, !compact, left, &error);
          break;
        case TLotRules::kJxSsc:
          ok = TJxSscFunc::SplitToSingles(line, lines, !compact, left, &error);
          break;
        case TLotRules::kThreeDigit:
          ok = TP3LotFunc::SplitToSingles(line, info.id, lines, !compact, left, &error);
          break;
        case TLotRules::kPool:
          // Score and half/full lines list their options with "/".
          if (HasLotFlag(info.id, kLotSlashOptions) && IsScoreLine(line)) {
            ok = ExpandScorePools({line}, lines, !compact, left, &error);
            break;
          }
          [[fallthrough]];
        default:
          ok = TSzcLotFunc::SplitToSingles(line, lines, !compact, left, &error);
      }
    }
    if (!ok) {
      // The limit is on the whole text: say so with the total asked for.
      if (source.size() > 1)
        error = "the lines of the text together exceed " + std::to_string(limit.lines) +
                " single bets or " + std::to_string(limit.bytes) + " bytes; " + error;
      return false;
    }
    for (size_t i = before; i < lines.size(); ++i)
      bytes += static_cast<int64_t>(lines[i].size()) + 1;
  }
  return true;
}

int Run(const std::vector<std::string>& words) {
  if (words.empty()) return Fail(kUsage);
  Options o;
  o.command = words[0];
#ifdef BETCLI_HAVE_IMPORT
  if (o.command == "import") return BetcliImport({words.begin() + 1, words.end()});
#endif
#ifdef BETCLI_HAVE_SEND
  if (o.command == "send") return BetcliSend({words.begin() + 1, words.end()});
#endif
  if (o.command != "count" && o.command != "codes" && o.command != "split" && o.command != "play" &&
      o.command != "issue")
    return Fail("unknown command: " + o.command + "; " + kUsage);
  if (std::string err = ParseOptions({words.begin() + 1, words.end()}, o); !err.empty())
    return Fail(err);

  TLotInfoSet info;
  if (std::string err = LoadLottery(o, info); !err.empty()) return Fail(err);

  Output out;
  if (o.command == "count") {
    if (o.args.empty()) {
      CountStdin(info, out);
    } else {
      for (const std::string& text : o.args) out.Number(TLotBuyBase::CountBetList(text, info));
    }
    return 0;
  }
  if (o.args.size() != 1) return Fail(o.command + " takes exactly one argument; " + kUsage);
  const std::string& arg = o.args[0];
  if (o.command == "codes") {
    out.Number(TLotBuyBase::CountCodes(arg, info));
  } else if (o.command == "play") {
    out.Line(TLotBuyBase::PlayName(arg, info.id));
  } else if (o.command == "issue") {
    int32_t issue = 0;
    if (!ParseLottery(arg, issue)) return Fail("not an issue number: " + arg);
    out.Line(TLotBuyBase::IssueDisplayText(info.id, issue));
  } else {
    std::vector<std::string> lines;
    std::string error;
    if (!SplitBet(info, arg, o.compact, lines, error)) return Fail(error);
    for (const std::string& line : lines) out.Line(line);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  return Run(words);
}
