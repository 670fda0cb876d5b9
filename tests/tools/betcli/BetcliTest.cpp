// betcli as a process: exit status, standard input, output and messages.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/GbkCodec.h"

// POSIX requires the program to declare this variable itself. Run and Spawn pass it on, so the
// child processes inherit the environment of the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A status of -1 means that the process could not be started or was ended by a signal; it equals
// no real exit status, so a crash never looks like an expected failure.
struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

// Gives each test a temporary directory of its own and runs betcli there as a separate process.
// Standard input and both outputs are files in that directory, as are the lottery, key and
// password files a test writes.
class BetcliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "betcli-test-XXXXXX").string();
    // mkdtemp replaces the X letters in place, so it needs the writable string, and dir_ takes the
    // name only afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of the teardown.
    fs::remove_all(dir_, ec);
  }

  static std::string Read(const fs::path& p) {
    // Binary mode leaves line ends and GBK bytes as they are. A file that does not exist reads as
    // an empty text.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  void Write(const fs::path& p, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // any child process opens the file.
    std::ofstream(p, std::ios::binary) << text;
  }

  // Runs betcli with the words and standard input; collects both outputs.
  Result Run(const std::vector<std::string>& words, const std::string& input = "") {
    // Files instead of pipes: the parent sits in waitpid while betcli writes, and a full pipe
    // would block both for good. The names are the same for each run, and O_TRUNC clears what the
    // previous run left.
    const fs::path in = dir_ / "stdin", out = dir_ / "stdout", err = dir_ / "stderr";
    Write(in, input);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // args owns the texts and argv points into them. The pointers are taken after args is
    // complete, because a growing vector would move its strings. The program path comes first and
    // a null pointer ends the list.
    std::vector<std::string> args{BETCLI_PATH};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Result r;
    if (posix_spawn(&pid, BETCLI_PATH, &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      // WEXITSTATUS has a meaning only after a normal exit, hence the check first.
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = Read(out);
    r.err = Read(err);
    return r;
  }

  // A lottery file with one generic two-zone lottery (6 of 01-33 + 1 of 01-16)
  // and the odds bets, written in GBK as the installation has it.
  fs::path Fixture() {
    // The literal is UTF-8 here and is converted on writing, so that the bytes agree with the
    // encoding the XML names. Lottery 12 has a dscodenum of 8, matching the eight digits per line
    // in the score pool test.
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<lottypeinfo>\n"
        "  <row lotid=\"51\" lotname=\"双色球\" lottype=\"1\" dscodenum=\"6\" dscodenum2=\"1\" "
        "poscount=\"2\" />\n"
        "  <row lotid=\"41\" lotname=\"北京单场\" lottype=\"0\" />\n"
        "  <row lotid=\"12\" lotname=\"进球彩\" lottype=\"0\" dscodenum=\"8\" />\n"
        "</lottypeinfo>\n";
    const fs::path p = dir_ / "lottypeinfo.dat";
    Write(p, gbk::FromUtf8(xml));
    return p;
  }

  fs::path dir_;
};

// Two bets: the first match has two options, the second has one, and 2*1 combines both matches, so
// 2 × 1 = 2. Other tests build their expected counts on this.
const std::string kOdds = "SPF|91214001=3/1,91214002=0|2*1";

TEST_F(BetcliTest, CountsArgumentsOnePerLine) {
  // A text that is not a bet counts 0 and is no error; ";" joins texts.
  Result r = Run({"count", "--lottery", "41", kOdds, "not a bet", kOdds + ";" + kOdds});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2\n0\n4\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(BetcliTest, CountsStandardInputWithEitherLineEnd) {
  // CR LF, LF, an empty line and a last line without a line end.
  const std::string input = kOdds + "\r\n" + "SPF|91214001=3/1/0|单关\n\n" + kOdds;
  // Four input lines give four numbers: 2, then 3 for one match with three options taken singly, 0
  // for the empty line, and 2. The empty line must keep its 0, or the output would no longer match
  // the input line by line.
  Result r = Run({"count", "--lottery=41", "--lotinfo", Fixture().string()}, input);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2\n3\n0\n2\n");
}

TEST_F(BetcliTest, CountsLinesLongerThanOneReadBlock) {
  // 200 000 matches in one 单关 line: the line spans several reads.
  std::string line = "SPF|";
  // Distinct match numbers: one match twice in a bet is no bet.
  for (int i = 0; i < 200000; ++i) line += (i ? "," : "") + std::to_string(i + 1) + "=3/1";
  line += "|单关";
  // 200000 matches with two options each make 400000 single bets. The short line behind it shows
  // that reading resumes at the right byte after the long one.
  Result r = Run({"count", "--lottery", "41"}, line + "\r\n" + kOdds + "\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "400000\n2\n");
}

TEST_F(BetcliTest, CodesPlayAndIssue) {
  // The text holds three options (3, 1 and 0) but makes two bets, so this result tells codes apart
  // from count.
  EXPECT_EQ(Run({"codes", "--lottery", "41", kOdds}).out, "3\n");
  EXPECT_EQ(Run({"play", "--lottery", "41", "SPF"}).out, "胜平负\n");
  // The five digits come back as six, with a zero in front.
  EXPECT_EQ(Run({"issue", "--lottery", "41", "91214"}).out, "091214\n");
}

TEST_F(BetcliTest, SplitsOddsBetsIntoSingleBets) {
  // Three matches form three pairs: 1 with 2 and 1 with 3 give two lines each, 2 with 3 gives one,
  // five in all. The order is part of the expectation: pairs first, then the options in the order
  // written.
  Result r = Run({"split", "--lottery", "41", "SPF|1=3/1,2=0,3=1|2*1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "SPF|1=3,2=0|2*1\nSPF|1=1,2=0|2*1\nSPF|1=3,3=1|2*1\nSPF|1=1,3=1|2*1\n"
            "SPF|2=0,3=1|2*1\n");
}

TEST_F(BetcliTest, SplitsPickNumbersWithTheLotteryPicks) {
  const std::string lotinfo = Fixture().string();
  Result r = Run({"split", "--lottery", "51", "--lotinfo", lotinfo, "01 02 03 04 05 06 07+01 02"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines;
  for (size_t p = 0, q; (q = r.out.find('\n', p)) != std::string::npos; p = q + 1)
    lines.push_back(r.out.substr(p, q - p));
  // Six of seven numbers can be chosen in 7 ways, times 2 numbers in the second zone: 14 lines.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines.front(), "01 02 03 04 05 06+01");
  EXPECT_EQ(
      Run({"count", "--lottery", "51", "--lotinfo", lotinfo, "01 02 03 04 05 06 07+01 02"}).out,
      "14\n");
}

// Every play whose split writes one line per single bet: as many lines as the
// count charges, and each line is itself one bet.
TEST_F(BetcliTest, SplitLinesMatchTheCountOfPickNumberPlays) {
  struct Sample {
    const char* lottery;
    const char* text;
    size_t lines;
  };
  // The expected numbers follow from the choice each play makes: 3 of 4 numbers is 4 and 8 of 9 is
  // 9. Where positions have their own lists, a number may not repeat: 01 02 03 with 03 04 gives 3
  // × 2 - 1 = 5, and three equal lists of three give 6. Joined texts add up, 3 + 1 = 4. The 12 in
  // one sample makes a text of five numbers worth 0.
  const Sample samples[] = {
      {"23009", "R3|01 02 03 04", 4},
      {"23009", "R1|01 02 03", 3},
      {"23009", "R8|01 02 03 04 05 06 07 08 09", 9},
      {"23009", "Z2|01 02 03", 3},
      {"23009", "Q2|01 02,01 02", 2},
      {"23009", "Q3|01 02 03,01 02 03,01 02 03", 6},
      {"23009", "Q1|01 02 03", 3},
      {"23009", "Q2|01 02", 1},
      {"23009", "R5|01 02 03 04 12", 0},
      {"21407", "RA|01 02 03 04 05 06 07 08 09 10 11", 11},
      {"21407", "W3|01 02 03 04", 4},
      {"21407", "Q2|01 02 03,03 04", 5},
      {"21407", "R2|01 02 03;Q2|01,02", 4},
      {"20210", "X5|01 02 03 04 05 06", 6},
      {"20210", "X1|01 80", 2},
      {"20210", "01 02 03 04 05 06 07 08 09 10 11", 11},
      {"51", "01 02 03 04 05 06 07+01 02", 14},
      {"51", "01 02 03 04 05 06+01", 1},
  };
  for (const Sample& s : samples) {
    const Result split = Run({"split", "--lottery", s.lottery, s.text});
    ASSERT_EQ(split.status, 0) << s.lottery << " " << s.text << ": " << split.err;
    std::vector<std::string> lines;
    // Only text ended by a line feed is taken as a line, so a last line without one would show up
    // as a missing bet.
    for (size_t p = 0, q; (q = split.out.find('\n', p)) != std::string::npos; p = q + 1)
      lines.push_back(split.out.substr(p, q - p));
    EXPECT_EQ(lines.size(), s.lines) << s.lottery << " " << s.text;
    EXPECT_EQ(Run({"count", "--lottery", s.lottery, s.text}).out, std::to_string(s.lines) + "\n")
        << s.lottery << " " << s.text;
    // Without any text count would read standard input instead, so a sample with 0 lines ends
    // here.
    if (lines.empty()) continue;
    std::vector<std::string> words = {"count", "--lottery", s.lottery};
    words.insert(words.end(), lines.begin(), lines.end());
    std::string ones;
    for (size_t i = 0; i < lines.size(); ++i) ones += "1\n";
    // All lines go back in a single call; each must count exactly 1, so equal totals cannot hide
    // one line worth two bets and another worth none.
    EXPECT_EQ(Run(words).out, ones) << s.lottery << " " << s.text;
  }
}

TEST_F(BetcliTest, SplitsScorePoolLinesByTheirOptions) {
  const std::string lotinfo = Fixture().string();
  // The first match has two scores and the others one, so there are two lines. Each score is
  // written as its two digits: 10,00,11,23 becomes 1,0,0,0,1,1,2,3.
  Result r = Run({"split", "--lottery", "12", "--lotinfo", lotinfo, "BF|10/21,00,11,23"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1,0,0,0,1,1,2,3\n2,1,0,0,1,1,2,3\n");
  r = Run({"split", "--lottery", "12", "--lotinfo", lotinfo, "--compact", "BF|10/21,00,11,23"});
  // The compact form has the same lines without the commas.
  EXPECT_EQ(r.out, "10001123\n21001123\n");
  // Two matches of the four: not a bet, so no lines.
  r = Run({"split", "--lottery", "12", "--lotinfo", lotinfo, "BF|10/21,00"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(BetcliTest, RefusesASplitOverTheLimit) {
  // 20 matches of 3 options in a 10-pass: far above a million lines.
  std::string text = "SPF|";
  for (int i = 0; i < 20; ++i) text += (i ? "," : "") + std::to_string(91214001 + i) + "=3/1/0";
  // Choosing 10 of 20 matches gives 184756 combinations, each with 59049 (3 to the power 10)
  // option sets: nearly 11 thousand million lines. Output must stay empty, so the refusal has to
  // come before the first line is written.
  Result r = Run({"split", "--lottery", "41", text + "|10*1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line

  // The limit holds for the lines of a text together.
  r = Run({"split", "--lottery", "41", text + "|5*1;" + text + "|5*1"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
}

TEST_F(BetcliTest, FailsWithOneLineAndStatus2) {
  struct Case {
    std::vector<std::string> words;
  };
  // The order matters, because the usage check below picks entries by index. Entries 0 to 2 are
  // complete commands whose lottery or file cannot be used; 3 to 7 are wrong command lines: no
  // lottery, an unknown command, no text for codes, an unknown option, and no words at all.
  const Case cases[] = {
      {{"count", "--lottery", "99999", kOdds}},
      {{"count", "--lottery", "4x1", kOdds}},
      {{"count", "--lottery", "41", "--lotinfo", "/nonexistent/lottypeinfo.dat", kOdds}},
      {{"count", kOdds}},
      {{"frobnicate", "--lottery", "41"}},
      {{"codes", "--lottery", "41"}},
      {{"count", "--lottery", "41", "--bogus", kOdds}},
      {{}},
  };
  for (const Case& c : cases) {
    Result r = Run(c.words);
    std::string shown;
    for (const std::string& w : c.words) shown += w + " ";
    EXPECT_EQ(r.status, 2) << shown;
    EXPECT_EQ(r.out, "") << shown;
    ASSERT_FALSE(r.err.empty()) << shown;
    // The first line feed is also the last character, so the message is one line, including the
    // usage hint where there is one.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << shown << r.err;
  }
  // A wrong command line also says how to write it.
  for (const Case& c : {cases[3], cases[4], cases[5], cases[6], cases[7]})
    EXPECT_NE(Run(c.words).err.find("usage: betcli"), std::string::npos);
  // A lottery the fixture does not list is unknown there.
  Result r = Run({"count", "--lottery", "42", "--lotinfo", Fixture().string(), kOdds});
  EXPECT_EQ(r.status, 2);
}

// The commands and their options as --help must show them; import and send
// are there when betcli is built with the layers they need.
struct CommandHelp {
  const char* command;
  std::vector<const char*> words;
};
// The help test checks just what is listed here, so a new command or option is covered only once
// it is added to its list.
std::vector<CommandHelp> Commands() {
  std::vector<CommandHelp> all = {
      {"count", {"--lottery", "--lotinfo", "BETTEXT"}},
      {"codes", {"--lottery", "--lotinfo", "BETTEXT"}},
      {"split", {"--lottery", "--lotinfo", "--compact", "BETTEXT"}},
      {"play", {"--lottery", "--lotinfo", "CODE"}},
      {"issue", {"--lottery", "--lotinfo", "NUMBER"}},
  };
#ifdef BETCLI_HAS_IMPORT
  all.push_back({"import", {"--lottery", "--lotinfo", "--filter", "--prefix", "--lists", "FILE"}});
#endif
#ifdef BETCLI_HAS_SEND
  all.push_back({"send", {"--url", "--key-file", "--route", "--deadline", "CODE", "BODY"}});
  all.push_back({"buy",
                 {"--lottery", "--issue", "--multiple", "--append", "--chase-multiples",
                  "--stop-prize", "--dry-run", "--user", "--password-file", "--url", "--key-file",
                  "--deadline", "--lotinfo", "FILE"}});
#endif
  return all;
}

// The line of the help text that presents a word, and whether it explains it:
// more words follow the option (and its value's name) on that line.
bool Explains(const std::string& help, const std::string& word) {
  size_t at = 0;
  while ((at = help.find(word, at)) != std::string::npos) {
    // On the first line rfind finds nothing and returns npos; adding 1 wraps it to 0, the start of
    // the text.
    const size_t begin = help.rfind('\n', at) + 1;
    const size_t end = help.find('\n', at);
    const std::string line = help.substr(begin, end - begin);
    // An option's own line starts with it (after blanks) and goes on past it.
    if (line.find_first_not_of(' ') == at - begin) {
      std::istringstream words(line);
      std::string w;
      int count = 0;
      while (words >> w) ++count;
      // Three words are the least that explain an option with a value: its name, the value's name
      // and one word more. An option without a value needs two words of explanation to pass.
      if (count >= 3) return true;
    }
    // The first match may lie inside a usage line or another option's text, so the search goes on
    // until a line of the word's own is found.
    at += word.size();
  }
  return false;
}

TEST_F(BetcliTest, HelpShowsEveryCommandAndOptionWithAnExplanation) {
  const Result top = Run({"--help"});
  EXPECT_EQ(top.status, 0);
  EXPECT_EQ(top.err, "");
  EXPECT_TRUE(Explains(top.out, "--version")) << top.out;
  for (const CommandHelp& c : Commands()) {
    EXPECT_TRUE(Explains(top.out, c.command)) << c.command << "\n" << top.out;
    // The command's own help is checked as well as its line in the general help; both must come
    // with status 0 and nothing on standard error.
    const Result help = Run({c.command, "--help"});
    EXPECT_EQ(help.status, 0) << c.command;
    EXPECT_EQ(help.err, "") << c.command;
    for (const char* word : c.words)
      EXPECT_TRUE(Explains(help.out, word)) << c.command << " " << word << "\n" << help.out;
  }
  // --help answers even where the line lacks what the command needs.
  const Result partial = Run({"split", kOdds, "--help"});
  EXPECT_EQ(partial.status, 0);
  EXPECT_NE(partial.out.find("--lottery"), std::string::npos);
}

TEST_F(BetcliTest, VersionIsPrintedOnStandardOutput) {
  const Result r = Run({"--version"});
  EXPECT_EQ(r.status, 0);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the version number open.
  EXPECT_EQ(r.out.rfind("betcli ", 0), 0u) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST_F(BetcliTest, OptionsKeepBothSpellingsAndTheLastValueWins) {
  // "--lottery=41" and "--lottery 41" are one option; given twice, the last counts.
  EXPECT_EQ(Run({"count", "--lottery=42", "--lottery", "41", kOdds}).out, "2\n");
  // After "--" every word is a BetText, even one that looks like an option.
  Result r = Run({"count", "--lottery", "41", "--", "--compact"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0\n");
}

#ifdef BETCLI_HAS_SEND
TEST_F(BetcliTest, SendRefusesAWrongDeadlineOrRoute) {
  const std::string key = (dir_ / "key").string();
  Write(key, "k3Y-for-tests_23bytes!!\n");
  // The key file is made private so that its permissions cannot be the reason for the refusal; the
  // option under test has to be.
  fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write);
  struct Case {
    std::vector<std::string> words;
    const char* why;
  };
  const Case cases[] = {
      {{"--deadline", "0"}, "a deadline must leave some time"},
      {{"--deadline", "soon"}, "a deadline is a number of seconds"},
      {{"--route", "carrier-pigeon"}, "three routes only"},
  };
  for (const Case& c : cases) {
    // Nothing has to listen at this address, because a wrong option is expected to end the command
    // with its usage text and status 2.
    std::vector<std::string> words = {"send", "--url", "http://127.0.0.1:9/client/rbc.svc",
                                      "--key-file", key};
    words.insert(words.end(), c.words.begin(), c.words.end());
    words.insert(words.end(), {"8247", ""});
    const Result r = Run(words);
    EXPECT_EQ(r.status, 2) << c.why;
    EXPECT_EQ(r.out, "") << c.why;
    EXPECT_NE(r.err.find("usage: betcli send"), std::string::npos) << c.why << ": " << r.err;
  }
}

TEST_F(BetcliTest, SendRefusesAKeyFileOthersCanRead) {
  const std::string key = (dir_ / "key").string();
  Write(key, "k3Y-for-tests_23bytes!!\n");
  fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                           fs::perms::others_read);
  // This refusal ends with status 1 and still prints the five lines, so a caller that reads a
  // fixed number of lines gets them here too. The message names the command that makes the file
  // private but must not show any of the key.
  const Result r = Run({"send", "--url", "http://127.0.0.1:9/client/rbc.svc", "--key-file", key,
                        "--route", "plain", "8247", ""});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "0\n\n\n\n\n");  // the five lines of a failed exchange
  EXPECT_NE(r.err.find("chmod 600 " + key), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("k3Y"), std::string::npos) << r.err;
}
#endif

#ifdef BETCLI_HAS_SEND
// ---- betcli buy

const std::string kUnknownOutcome = "交易结果未知，请先查看投注记录，确认后再决定是否重新投注！";

// What betcli buy refuses before anything is sent: exit 2 and the text the
// dialogs show, nothing on standard output. --dry-run runs every check.
TEST_F(BetcliTest, BuyRefusesBeforeSending) {
  // Both texts are one over a limit of 300: 301 bet lines, and a list of 301 multiples made of "1"
  // and 300 times ",1".
  std::string ssc301;
  for (int i = 0; i < 301; ++i) ssc301 += "1D|-,-,-,-,1\n";
  std::string ones301 = "1";
  for (int i = 1; i < 301; ++i) ones301 += ",1";
  struct Case {
    const char* why;
    std::vector<std::string> words;
    std::string bets;
    std::string text;  // on standard error
  };
  // Each entry breaks one rule and is otherwise acceptable, so the expected text points to the
  // check that fired. In the last one a single bet of 2 yuan times 2000000000 comes to 4000000000
  // yuan.
  const Case cases[] = {
      {"an incomplete selection",
       {"--lottery", "10401"},
       "5D|1,2,3,4,#\n",
       "对不起，请选择完整的投注复式！"},
      {"a later bad line refuses the whole file",
       {"--lottery", "33"},
       "1|1,2,3\n1|1,#,3\n",
       "对不起，请选择完整的投注复式！"},
      {"a line dearer than its fixed prize",
       {"--lottery", "10401"},
       "1D|-,-,-,-,123456\n",
       "对不起，投注金额超过固定奖金！"},
      {"13001 two-star group of seven digits",
       {"--lottery", "13001"},
       "F2|1234567\n",
       "投注号码超过6个,超过固定奖金!"},
      {"301 entries of 10401",
       {"--lottery", "10401"},
       ssc301,
       "对不起，时时彩一次提交不能超过300条投注！"},
      {"no bets at all", {"--lottery", "33"}, "\n\n", "对不起，请选择您要购买的投注号码！"},
      {"a multiple of 0",
       {"--lottery", "33", "--multiple", "0"},
       "1|1,2,3\n",
       "对不起，投注倍数不能小于1！"},
      {"追加投注 needs the back numbers in every entry",
       {"--lottery", "23529", "--append"},
       "01 02 03 04 05+01 02\n01 02 03 04 05 06 07 08\n",
       "生肖乐投注不允许追加投注，要取消追加投注继续提交吗？"},
      {"a chase of one issue",
       {"--lottery", "33", "--chase-multiples", "1"},
       "1|1,2,3\n",
       "对不起，追号期数不能少于 2 期！"},
      {"a chase of 301 issues",
       {"--lottery", "33", "--chase-multiples", ones301},
       "1|1,2,3\n",
       "对不起，追号期数不能超过 300 期！"},
      {"the single-match lottery offers no chase",
       {"--lottery", "41", "--chase-multiples", "1,2"},
       kOdds + "\n",
       "offers no chase"},
      {"nine-of-fourteen banker and plain bets: the window would empty the list; a file's "
       "bets are never dropped unasked",
       {"--lottery", "19"},
       "3,1,0,3,1,0,3,1,0,#,#,#,#,#\n3,#,#,#,#,#,#,#,#,#,#,#,#,#$#,1,0,3,1,0,3,1,0,#,#,#,#,#\n",
       "banker bets and plain bets cannot be bought together"},
      {"a total beyond the purchase record",
       {"--lottery", "33", "--multiple", "2000000000"},
       "1|1,2,3\n",
       "对不起，投注金额过大！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A dry run needs neither address nor key. The case's own options follow the fixed ones, and
    // "-" at the end makes buy read the bets from standard input.
    std::vector<std::string> words = {"buy", "--issue", "2026123", "--user", "demo", "--dry-run"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    words.push_back("-");
    const Result r = Run(words, c.bets);
    EXPECT_EQ(r.status, 2);
    // An accepted dry run would print the trade element, so an empty output shows that the checks
    // stopped it earlier.
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.text), std::string::npos) << r.err;
  }
}

TEST_F(BetcliTest, BuyDryRunPrintsTheElementWithTheNeededCheckedAndThePasswordHidden) {
  // The entries count 1, 1 and 73 (the ways three digits add up to 12), together 75; 75 × 2 yuan ×
  // multiple 2 is the 300 in allmoney. The blank line is skipped, the entries are joined with ";",
  // and the "&" in the user name is escaped for XML.
  const Result r = Run({"buy", "--lottery", "33", "--issue", "2026123", "--multiple", "2", "--user",
                        "demo&co", "--dry-run", "-"},
                       "1|1,2,3\r\n\r\n6|4,5,6\r\nS|12\r\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.out,
      R"(<trade username="demo&amp;co" password="******" lottype="5" playtype="1" expect="2026123" ishm="0" touzhufs="0" source="1" zhushu="75" beishu="2" allmoney="300" basemoney="0" pubtime="0" onlyjoin="0" isbaodi="0" baodiNumber="0" buyNumber="75" allNumber="75" title="客户端合买代购" content="客户端合买代购" isupload="1" fileorcode="1|1,2,3;6|4,5,6;S|12" bonuspush="0" royaltyrate="0" minzhushu="1" qjzhushu="1" isadd="0" iszh="0" beishuArray="" autoCancel="0" cancelMoney="0" />)"
      "\n");
  EXPECT_EQ(r.err, "");

  // The chase column: the rows' total, its multiples and the stop amount of
  // the chase dialog (1000 yuan for a slow lottery other than 33 and 52).
  const Result chase = Run({"buy", "--lottery", "23529", "--issue", "2026100", "--append",
                            "--chase-multiples", "1,2,4", "--user", "demo", "--dry-run", "-"},
                           "01 02 03 04 05+01 02\n");
  EXPECT_EQ(chase.status, 0) << chase.err;
  // One bet at 3 yuan, the price with --append, gives basemoney 3. The multiples 1, 2 and 4 add up
  // to beishu 7, and 7 × 3 is 21.
  EXPECT_NE(chase.out.find(R"( zhushu="1" beishu="7" allmoney="21" basemoney="3" )"),
            std::string::npos)
      << chase.out;
  EXPECT_NE(chase.out.find(
                R"( isadd="1" iszh="1" beishuArray="1,2,4" autoCancel="0" cancelMoney="1000" />)"),
            std::string::npos)
      << chase.out;
}

TEST_F(BetcliTest, BuyRefusesAPasswordFileOthersCanRead) {
  const std::string pw = (dir_ / "pw").string(), key = (dir_ / "key").string();
  Write(pw, "pA55-word\n");
  Write(key, "k3Y-for-tests_23bytes!!\n");
  fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write);
  // Only the password file is readable by others; the key file stays private, so the message must
  // name the password file.
  fs::permissions(pw, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  const Result r =
      Run({"buy", "--lottery", "33", "--issue", "2026123", "--user", "demo", "--password-file", pw,
           "--url", "http://127.0.0.1:9/client/rbc.svc", "--key-file", key, "-"},
          "1|1,2,3\n");
  // An open password file gives status 2, while send reports an open key file with 1.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("chmod 600 " + pw), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("pA55"), std::string::npos) << r.err;
}

// A service that takes the request and never answers: the outcome is unknown
// (exit 3, the text on standard error) and the purchase is sent once only.
TEST_F(BetcliTest, BuyWithoutAnAnswerIsUnknownAndNeverSentAgain) {
  // The socket listens but accept is not called until betcli has ended. The system completes the
  // connection from the backlog, so betcli can connect and send and then waits for an answer in
  // vain.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 16), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const std::string url =
      "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/client/rbc.svc";
  const std::string pw = (dir_ / "pw").string(), key = (dir_ / "key").string();
  Write(pw, "pA55-word\n");
  Write(key, "k3Y-for-tests_23bytes!!\n");
  fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(pw, fs::perms::owner_read | fs::perms::owner_write);

  // Half a second as the deadline keeps the test short. Both files are private and the bet is
  // valid, so the missing answer is the one thing that can go wrong.
  const Result r =
      Run({"buy", "--lottery", "33", "--issue", "2026123", "--user", "demo", "--password-file", pw,
           "--url", url, "--key-file", key, "--deadline", "0.5", "-"},
          "1|1,2,3\n");
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(kUnknownOutcome), std::string::npos) << r.err;
  // Every connection betcli made waits in the backlog: exactly one.
  fcntl(listener, F_SETFL, O_NONBLOCK);
  int connections = 0;
  // The socket no longer blocks, so accept fails once the backlog is empty and the loop ends. A
  // second attempt over a new connection would make the count 2.
  for (int fd; (fd = accept(listener, nullptr, nullptr)) >= 0; ++connections) close(fd);
  EXPECT_EQ(connections, 1);
  close(listener);
}

#ifdef BETSVC_PATH
// betcli buy against a betsvc of the test's own, with the demonstration data.
class BetcliBuyTest : public BetcliTest {
 protected:
  // The steps depend on each other: the directory for all files, the key, the seeded database, the
  // password read from the seeding output, then the service on that database and key, and last its
  // address.
  void SetUp() override {
    BetcliTest::SetUp();
    key_ = (dir_ / "key").string();
    std::string keyText;
    // The key lives for one test. The service and betcli both read it from the same file, so its
    // letters do not matter as long as both get them.
    for (int i = 0; i < 23; ++i) keyText += static_cast<char>('A' + std::rand() % 26);
    Write(key_, keyText);
    fs::permissions(key_, fs::perms::owner_read | fs::perms::owner_write);
    const std::string db = (dir_ / "svc.db").string();
    // Waits for the process to end, since the password is read from its complete output and the
    // service opens the same database next.
    const std::string seeded = Spawn({"seed-demo", "--db", db}, dir_ / "seed.out", true);
    const size_t at = seeded.find("demo password: ");
    ASSERT_NE(at, std::string::npos) << seeded;
    // The password runs from behind the 15 characters of the label to the end of that line.
    password_ = seeded.substr(at + 15, seeded.find('\n', at) - at - 15);
    pw_ = (dir_ / "pw").string();
    Write(pw_, password_ + "\n");
    fs::permissions(pw_, fs::perms::owner_read | fs::perms::owner_write);
    // Port 0 lets the system choose, so tests running at the same time do not collide; the port is
    // learned from the output below. This call returns at once and leaves the process id in
    // server_.
    Spawn({"serve", "--listen", "127.0.0.1:0", "--db", db, "--key-file", key_, "--quiet"},
          dir_ / "serve.out", false);
    // The address is the first line the service writes.
    for (int i = 0; i < 600 && url_.empty(); ++i) {
      const std::string out = Read(dir_ / "serve.out");
      // The line feed shows that the address is complete; without this test a half-written line
      // could be used. With 600 rounds of 50 ms the wait lasts about 30 seconds at most, and the
      // check after the loop then fails on the empty address.
      if (out.find('\n') != std::string::npos) {
        url_ = out.substr(0, out.find('\n')) + "/client/rbc.svc";
      } else {
        usleep(50000);
      }
    }
    ASSERT_EQ(url_.rfind("http://127.0.0.1:", 0), 0u) << url_;
  }
  void TearDown() override {
    // The id is 0 when no service was started, and kill with 0 would signal the test's whole
    // process group. The wait makes sure the service has ended before its database directory is
    // removed.
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    BetcliTest::TearDown();
  }

  // Runs betsvc with its standard output into a file; waits when asked.
  std::string Spawn(const std::vector<std::string>& words, const fs::path& out, bool wait) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args{BETSVC_PATH};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, BETSVC_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // A failed start returns an empty text and leaves server_ at 0, so the caller's next check
    // fails and teardown has nothing to stop.
    if (spawned != 0) return {};
    if (!wait) {
      server_ = pid;
      return {};
    }
    waitpid(pid, nullptr, 0);
    return Read(out);
  }

  // The words every purchase here ends with.
  std::vector<std::string> Buy(std::vector<std::string> words) {
    // The case's options end up between the command and the account, address and key options, with
    // "-" last so that the bets come from standard input.
    words.insert(words.begin(), "buy");
    for (const std::string& w :
         {std::string("--user"), std::string("demo"), std::string("--password-file"), pw_,
          std::string("--url"), url_, std::string("--key-file"), key_, std::string("-")})
      words.push_back(w);
    return words;
  }

  // One command through betcli send; the answer document.
  std::string Answer(const std::string& code, const std::string& body) {
    const Result r =
        Run({"send", "--url", url_, "--key-file", key_, "--route", "plain", code, body});
    std::istringstream lines(r.out);
    std::string line;
    // send prints five lines and the answer document is the fifth, so the earlier ones are read
    // and overwritten. After a failed exchange that line is empty.
    for (int i = 0; i < 5 && std::getline(lines, line);) ++i;
    return line;
  }

  // The balance in fen, as command 8224 reads it.
  int64_t BalanceFen() {
    const std::string answer =
        Answer("8224", "<user username=\"demo\" password=\"" + password_ + "\" />");
    const std::string mark = "money=\"￥";
    const size_t at = answer.find(mark);
    EXPECT_NE(at, std::string::npos) << answer;
    // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
    // above and -1 is returned, which keeps the loop below from starting at a meaningless
    // position.
    if (at == std::string::npos) return -1;
    std::string digits;
    for (size_t i = at + mark.size(); i < answer.size() && answer[i] != '"'; ++i)
      if (std::isdigit(static_cast<unsigned char>(answer[i]))) digits += answer[i];
    // Dropping everything but digits turns an amount such as 1,234.50 into 123450, which is the
    // amount in fen because there are two decimals.
    return std::stoll(digits);  // two decimals
  }

  // The issues on sale and after, as the service lists them.
  std::vector<std::string> Issues(int serviceNo) {
    // The number is the service's own for the lottery, not the one betcli takes: 5 belongs to 33,
    // 23 to 23009 and 17 to 23529 in the purchases below.
    const std::string answer =
        Answer("8201", "<trade lottype=\"" + std::to_string(serviceNo) + "\" gettype=\"3\" />");
    std::vector<std::string> out;
    for (size_t at = 0; (at = answer.find("expect=\"", at)) != std::string::npos;) {
      // Skips the 8 characters of the searched text, which leaves at on the value and also moves
      // the next search forward. The order of the answer is kept.
      at += 8;
      out.push_back(answer.substr(at, answer.find('"', at) - at));
    }
    return out;
  }

  // pw_ and key_ are paths, password_ is the password itself: betcli buy gets the file, while the
  // balance query puts the text into its request.
  std::string key_, pw_, password_, url_;
  pid_t server_ = 0;
};

TEST_F(BetcliBuyTest, EveryPurchaseTakesExactlyItsAmount) {
  const std::vector<std::string> p3 = Issues(5), dlc = Issues(23), slt = Issues(17);
  ASSERT_GE(p3.size(), 1u);
  // The second case buys for three issues at once, so fewer would make the index run past the
  // list.
  ASSERT_GE(dlc.size(), 3u);
  ASSERT_GE(slt.size(), 1u);
  struct Case {
    const char* why;
    std::vector<std::string> words;
    std::string bets;
    int64_t yuan;
  };
  const Case cases[] = {
      {"a purchase: 2 bets × 2 yuan × multiple 2",
       {"--lottery", "33", "--issue", p3[0], "--multiple", "2"},
       "1|1,2,3\n6|4,5,6\n",
       8},
      {"three quick issues: 1 bet × 2 yuan × multiple 2 × 3 issues",
       {"--lottery", "23009", "--issue", dlc[0] + ";" + dlc[1] + ";" + dlc[2], "--multiple", "2"},
       "R5|01 02 03 04 05\n",
       12},
      {"a chase of five issues doubling: 2 yuan × (1 + 2 + 4 + 8 + 16)",
       {"--lottery", "33", "--issue", p3[0], "--chase-multiples", "1,2,4,8,16"},
       "1|1,2,3\n",
       62},
      {"追加投注: 2 bets at 3 yuan",
       {"--lottery", "23529", "--issue", slt[0], "--append"},
       "01 02 03 04 05+01 02\n01 02 03 04 06+01 02\n",
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Read anew for each case, so a case measures its own purchase whatever the earlier ones took.
    // The four together cost 88 yuan, which the seeded balance has to cover.
    const int64_t before = BalanceFen();
    const Result r = Run(Buy(c.words), c.bets);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.find_first_not_of("0123456789\n"), std::string::npos) << r.out;
    // The balance is in fen, so the expected yuan are multiplied by 100.
    EXPECT_EQ(before - BalanceFen(), c.yuan * 100);
  }
}

TEST_F(BetcliBuyTest, TheServicesRefusalIsExitOneWithItsMessage) {
  const int64_t before = BalanceFen();
  // The bet itself passes betcli's own checks and the request is sent; it is the service that
  // turns the issue down. That is why the status is 1 and not the 2 of a refusal before sending,
  // and the balance must be the same afterwards.
  const Result r = Run(Buy({"--lottery", "33", "--issue", "2000001"}), "1|1,2,3\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("不在销售期内"), std::string::npos) << r.err;
  EXPECT_EQ(BalanceFen(), before);
}
#endif  // BETSVC_PATH
#endif  // BETCLI_HAS_SEND

}  // namespace
