// `betcli import` as a process: what it prints and how it fails.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TempDir.h"

namespace {

// Runs the betcli executable through the shell and checks its exit status, standard output and
// standard error. Each test makes a temporary directory and builds an argument string; Betcli
// sends both streams to files in that directory, waits for the process and returns all three
// results. The directory has to outlive the call, since the two files are read back from it.
// Arguments reach the shell as written, so each caller quotes its own paths and special
// characters.
struct ProcessResult {
  int status;
  std::string out;
  std::string err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ProcessResult Betcli(const TempDir& dir, const std::string& args) {
  const std::string out = dir.Path("out.txt");
  const std::string err = dir.Path("err.txt");
  const std::string command =
      std::string(BETCLI_PATH) + " import " + args + " >'" + out + "' 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  // -1 stands for a process that did not exit normally, such as one killed by a signal, so it can
  // match neither 0 nor 2.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

std::string Fixture(const std::string& name) {
  return "'" + std::string(BETDESK_SOURCE_DIR) + "/tests/betfiles/fixtures/" + name + "'";
}

TEST(BetcliImport, PrintsTheValidBetsOneALineInUtf8) {
  TempDir dir;
  const ProcessResult r = Betcli(dir, "--lottery 42 --filter 1 " + Fixture("odds-standard.txt"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "SPF|91214001=3/1,91214002=0|2*1\n"
            "SPF|91214001=3,91214002=0|2*1\n"
            "JQS|91214001=2|单关\n");
}

TEST(BetcliImport, ListsShowTheReadersTwoLists) {
  TempDir dir;
  const ProcessResult r =
      Betcli(dir, "--lottery 51 --filter=1 --lists " + Fixture("number-standard.txt"));
  EXPECT_EQ(r.status, 0) << r.err;
  // 51 has 6 + 1 numbers: singles of up to 20 characters stay singles.
  EXPECT_EQ(r.out,
            "M R5|01 02 03 04 05 06\n"
            "M Q2|01,02\n"
            "M Q3|01,02,03 04\n"
            "M (01 02)03 04 05 06 07\n"
            "S 01 02 03 04 05 06 07\n"
            "S 01 02 03 04 05 06\n"
            "S [1]01 02 03 04 05 06\n"
            "S [2]01 02 03 04 05 06 07\n");
}

TEST(BetcliImport, PrefixIsPutBeforeDigitLinesWithoutPlayCode) {
  TempDir dir;
  const std::string file = dir.File("3d.txt", "1 1 1\r\n1 2 3\r\n");
  // The quotes round 6| keep the shell from taking the bar as a pipe. The triple comes out with 1|
  // although the prefix is 6|.
  const ProcessResult r = Betcli(dir, "--lottery 52 --filter 1 --prefix '6|' '" + file + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "1|1,1,1\n6|1,2,3\n");
}

TEST(BetcliImport, FailuresGoToStandardErrorWithStatus2) {
  TempDir dir;
  // The root element holds no lotteries, so looking up 51 has to fail even though the bet file
  // itself exists.
  const std::string lotInfo = dir.File("lottypeinfo.dat", "<lottypeinfo/>");
  struct Case {
    const char* what;
    std::string args;
  };
  for (const Case& c :
       {Case{"missing file", "--lottery 23009 --filter 1 '" + dir.Path("missing.txt") + "'"},
        Case{"lottery not in the lottery file",
             "--lottery 51 --lotinfo '" + lotInfo + "' --filter 1 " + Fixture("number-boao.txt")},
        Case{"no filter", "--lottery 23009 " + Fixture("number-boao.txt")},
        Case{"no file", "--lottery 23009 --filter 1"}}) {
    const ProcessResult r = Betcli(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_NE(r.err, "") << c.what;
  }
}

}  // namespace
