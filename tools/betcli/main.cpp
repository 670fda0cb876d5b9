// betcli: the rules engine, the bet-file importer and the protocol on the
// command line.
//
//   betcli count --lottery L [--lotinfo FILE] [BETTEXT ...]
//   betcli codes --lottery L [--lotinfo FILE] BETTEXT
//   betcli split --lottery L [--lotinfo FILE] [--compact] BETTEXT
//   betcli play  --lottery L [--lotinfo FILE] CODE
//   betcli issue --lottery L [--lotinfo FILE] NUMBER
//   betcli import ...   betcli send ...   betcli buy ...   (their own files)
//   betcli --help | --version | COMMAND --help
//
// Output is UTF-8, one result per line. Exit status 0 on success, 2 for an
// unknown lottery, an unreadable lottery file, a split over the line limit or
// a malformed command line (one line on standard error, with the usage). A
// BetText that is not a bet is not an error.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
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
  std::string lotteryText;
  int32_t lottery = 0;
  std::string lotinfo;
  bool compact = false;
  std::vector<std::string> args;
};

bool ParseLottery(std::string_view text, int32_t& out) {
  if (text.empty()) return false;
  auto res = std::from_chars(text.data(), text.data() + text.size(), out);
  return res.ec == std::errc() && res.ptr == text.data() + text.size();
}

}  // namespace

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

namespace {

// Loads the lottery's description; an error text when it cannot.
std::string LoadLottery(const Options& o, TLotInfoSet& info) {
  const std::string path = o.lotinfo.empty() ? DefaultLotInfoPath() : o.lotinfo;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    std::fclose(f);
  } else {
    return "cannot read the lottery file " + path + ": " + std::strerror(errno);
  }
  if (!LotteryInfo(o.lottery, path, info)) return "unknown lottery: " + std::to_string(o.lottery);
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

// The lottery's split operation over every line of the text; false with the
// error set when the lines would exceed the limit.
bool SplitBet(const TLotInfoSet& info, const std::string& text, bool compact,
              std::vector<std::string>& lines, std::string& error) {
  const TSplitLimit limit;
  const std::vector<std::string> source = BetLines(text);
  int64_t bytes = 0;  // written so far, each line with its line break
  for (const std::string& line : source) {
    // The bounds hold for the whole text: each line gets what is left.
    const size_t before = lines.size();
    const TSplitLimit left(limit.lines - static_cast<int64_t>(before), limit.bytes - bytes);
    const bool ok = TLotBuyBase::SplitSingles(line, info, lines, compact, left, &error);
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

// The engine commands, all run on one lottery.
int RunEngine(Options& o) {
  if (!ParseLottery(o.lotteryText, o.lottery)) return Fail("unknown lottery: " + o.lotteryText);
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
  const std::string& arg = o.args.at(0);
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

struct EngineCommand {
  const char* name;
  const char* help;
  const char* argName;
  const char* argHelp;
  bool many;  // any number of arguments, standard input when none
};

const EngineCommand kEngineCommands[] = {
    {"count", "count the bets of each BETTEXT, or of each line of standard input when none",
     "BETTEXT", "bet texts, lines joined by \";\"", true},
    {"codes", "count the numbers a BETTEXT holds (the entry window's code count)", "BETTEXT",
     "one bet text", false},
    {"split", "write a BETTEXT as single bets, one a line", "BETTEXT", "one bet text", false},
    {"play", "name the play of a play code", "CODE", "a play code such as R5 or SPF", false},
    {"issue", "show an issue number in the lottery's display form", "NUMBER", "an issue number",
     false},
};

// One line on standard error: what is wrong, the command's usage and where
// the full help is.
int UsageError(const CLI::App& app, const CLI::ParseError& e) {
  std::string what = e.what();
  for (char& c : what)
    if (c == '\n' || c == '\r') c = ' ';
  std::string usage = "betcli COMMAND [OPTIONS] ARGS (commands:";
  for (const CLI::App* sub : app.get_subcommands({})) usage += " " + sub->get_name();
  usage += "); betcli --help";
  // The command reached before the error, when there is one.
  for (const CLI::App* sub : app.get_subcommands()) {
    usage = "betcli " + sub->get_name();
    for (const CLI::Option* opt : sub->get_options()) {
      if (opt->get_name() == "--help") continue;
      std::string word = opt->get_name(false, true);
      // The value's name without the checks CLI11 appends to it ("ROUTE:{...}").
      const std::string type = opt->get_type_name();
      if (opt->get_type_size() != 0 && !opt->get_positional())
        word += " " + type.substr(0, type.find(':'));
      if (opt->get_positional() && opt->get_expected_max() > 1) word += " ...";
      usage += " " + (opt->get_required() ? word : "[" + word + "]");
    }
    usage += "; betcli " + sub->get_name() + " --help";
  }
  std::fprintf(stderr, "betcli: %s; usage: %s\n", what.c_str(), usage.c_str());
  return kExitError;
}

int Run(int argc, char** argv) {
  CLI::App app(
      "betcli: the rules engine, the bet-file importer and the protocol on the "
      "command line",
      "betcli");
  app.set_version_flag("--version", std::string("betcli ") + BETDESK_VERSION,
                       "print the version and exit");
  app.set_help_flag("--help", "print this help and exit");
  app.require_subcommand(1);

  Options o;
  for (const EngineCommand& c : kEngineCommands) {
    CLI::App* sub = app.add_subcommand(c.name, c.help);
    sub->set_help_flag("--help", "print this command's help and exit");
    sub->add_option("--lottery", o.lotteryText, "the LotteryType (the id of a row of the lottery file)")
        ->required()
        ->type_name("L")
        ->take_last();
    sub->add_option("--lotinfo", o.lotinfo,
                    "the lottery file (default: lottypeinfo.dat beside the program, else the "
                    "repository's)")
        ->type_name("FILE")
        ->take_last();
    if (std::string_view(c.name) == "split")
      sub->add_flag("--compact", o.compact,
                    "write each single bet without separators between its positions");
    CLI::Option* arg = sub->add_option(c.argName, o.args, c.argHelp);
    if (!c.many) arg->required()->expected(1);
    sub->callback([&o, name = c.name] { o.command = name; });
  }
#ifdef BETCLI_HAVE_IMPORT
  ImportOptions importOptions;
  AddImportOptions(app, importOptions);
#endif
#ifdef BETCLI_HAVE_SEND
  SendOptions sendOptions;
  AddSendOptions(app, sendOptions);
  BuyOptions buyOptions;
  AddBuyOptions(app, buyOptions);
#endif

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version: standard output
    return UsageError(app, e);
  }
#ifdef BETCLI_HAVE_IMPORT
  if (app.got_subcommand("import")) return RunImport(importOptions);
#endif
#ifdef BETCLI_HAVE_SEND
  if (app.got_subcommand("send")) return RunSend(sendOptions);
  if (app.got_subcommand("buy")) return RunBuy(buyOptions);
#endif
  return RunEngine(o);
}

}  // namespace

int main(int argc, char** argv) { return Run(argc, argv); }
