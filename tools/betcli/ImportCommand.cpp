// betcli import: the bet-file import of the client on the command line.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "betfiles/LoadBetFile.h"
#include "engine/LotInfoFile.h"

namespace {

// Gives the exit status back so a caller can write return Fail(...). The text goes to standard
// error, which keeps messages out of the imported lines on standard output.
int Fail(const std::string& message) {
  std::fprintf(stderr, "betcli import: %s\n", message.c_str());
  return 2;
}

// Standard output in large blocks: imports print millions of lines.
class TOut {
 public:
  // Writes what is left below the block size, so each return from RunImport after out exists still
  // delivers its lines.
  ~TOut() { Flush(); }
  void Line(std::string_view prefix, std::string_view text) {
    buf_.append(prefix);
    buf_.append(text);
    buf_ += '\n';
    // Tested after the line is appended, so a block can run past 1,048,576 bytes by part of a line
    // but never cuts one.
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

void AddImportOptions(CLI::App& app, ImportOptions& o) {
  CLI::App* sub = app.add_subcommand("import", "read a bet file written by another lottery tool");
  sub->set_help_flag("--help", "print this command's help and exit");
  sub->add_option("--lottery", o.lottery, "the LotteryType the file is for")
      ->required()
      ->type_name("L");
  sub->add_option("--lotinfo", o.lotInfo, "the lottery file (default: the repository's)")
      ->type_name("FILE");
  sub->add_option("--filter", o.filter, "the file format: the 1-based filter of the import dialog")
      ->required()
      ->type_name("N");
  sub->add_option("--prefix", o.prefix, "put before digit lines that carry no play code")
      ->type_name("P");
  sub->add_flag("--lists", o.lists, "print the reader's two lists (M multiples, S singles)");
  sub->add_option("FILE", o.file, "the bet file")->required();
}

int RunImport(const ImportOptions& o) {
  const std::string& file = o.file;
  const std::string lotInfo =
      o.lotInfo.empty() ? std::string(BETDESK_SOURCE_DIR) + "/data/lottypeinfo.dat" : o.lotInfo;
  std::error_code ec;
  // The error_code overload reports a failed lookup as false instead of throwing. A directory is
  // refused here too.
  if (!std::filesystem::is_regular_file(file, ec)) return Fail("no such file: " + file);
  TLotInfoSet info;
  if (!LotteryInfo(o.lottery, lotInfo, info))
    return Fail("unknown lottery " + std::to_string(o.lottery) + " (lottery file " + lotInfo + ")");

  TOut out;
  if (o.lists) {
    betfiles::TBetList multiples;
    betfiles::TBetList singles;
    // Both lists are filled before the first line is printed, so a failed read leaves standard
    // output empty.
    if (!betfiles::ReadLotteryFile(info, file, o.filter, multiples, singles))
      return Fail("cannot read " + file);
    for (std::string_view line : multiples) out.Line("M ", line);
    for (std::string_view line : singles) out.Line("S ", line);
    return 0;
  }
  const std::string result = betfiles::LoadBetFile(info, file, o.prefix, o.filter);
  // Walks the ";"-joined result without copying it. "a;b;" prints a and b, since the last step
  // leaves start at the size; "a;;b" prints an empty line between them. An empty result prints
  // nothing.
  std::size_t start = 0;
  while (start < result.size()) {
    std::size_t end = result.find(';', start);
    // Without this the last text, which has no ";" after it, would give end + 1 = 0 and the loop
    // would start over.
    if (end == std::string::npos) end = result.size();
    out.Line("", std::string_view(result).substr(start, end - start));
    start = end + 1;
  }
  return 0;
}
