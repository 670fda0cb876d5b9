// betsvc as a process: its command line and the key files it accepts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "protocol/Commands.h"
#include "tests/service/TestClient.h"

// Starts the built betsvc program as a child process and judges it by its exit status, standard
// output and standard error. Run does the work for every test: it spawns the program, reads its
// output until it ends or prints an address, lets the test talk to the running service, then stops
// it and collects the results. Each test has its own temporary directory for the database, key
// files and captured errors, so runs within one test share a database. The tests that send
// requests or read the clock fill that database with seed-demo before serving. The declaration
// below supplies the environment handed to the child.
extern char** environ;

namespace {

namespace fs = std::filesystem;

const std::string kBetsvc = std::string(BETDESK_BINARY_DIR) + "/service/betsvc";
// Goes into the key files and also signs the test client's requests, so the two sides agree.
const std::string kKey = "k3Y-for-tests_23bytes!!";

struct Result {
  // Stays -1 when the pipe or the spawn fails, and is also -1 when a signal ended the process;
  // otherwise it is the exit code.
  int status = -1;
  std::string out;
  std::string err;
};

class BetsvcMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "betsvc-main-XXXXXX").string();
    // mkdtemp replaces the X's in place, which is why it gets the string's writable buffer and
    // dir_ is set only afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A file that cannot be opened reads as an empty string.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string WriteKey(const std::string& name, const std::string& text, mode_t mode) {
    const std::string path = (dir_ / name).string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // mode changes. Setting the mode afterwards lets a 0400 file be written first and keeps the
    // umask from altering the mode under test.
    std::ofstream(path) << text << "\n";
    ::chmod(path.c_str(), mode);
    return path;
  }

  // Runs betsvc. A service that comes up prints its address first: that line
  // is read, handed to whileServing, and the service stopped, so a test never
  // waits on a server.
  Result Run(const std::vector<std::string>& words,
             const std::function<void(const std::string&)>& whileServing = nullptr) {
    // Errors go to a file because only standard output is read while the child runs; a second pipe
    // left unread could fill up and block it.
    const fs::path err = dir_ / "stderr";
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Truncating gives each Run its own errors, even when a test calls it several times.
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<std::string> args{kBetsvc};
    args.insert(args.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // argv points into the strings of args, so args must be complete before this loop and outlive
    // the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Result r;
    const bool spawned =
        posix_spawn(&pid, kBetsvc.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its copy of the write end, or the read below would never see end of
    // file after the child exits.
    close(out[1]);
    if (spawned) {
      char c;
      // A command that only prints and exits, such as --help, leaves this loop at end of file with
      // all its output collected.
      while (read(out[0], &c, 1) == 1) {
        r.out += c;
        // Holds only when the output starts with the address, so r.out is then that one line;
        // anything printed later is not collected.
        if (c == '\n' && r.out.rfind("http://", 0) == 0) {
          // The address is printed before the service listens, and a stop
          // that comes before it does is lost: first wait for an answer.
          httplib::Client probe("127.0.0.1", std::stoi(r.out.substr(r.out.rfind(':') + 1)));
          // Any HTTP answer ends the wait, even an error status. The pauses add up to at most 5
          // seconds, after which the run goes on regardless.
          for (int i = 0; i < 100 && !probe.Get("/"); ++i) usleep(50000);
          if (whileServing) whileServing(r.out);
          kill(pid, SIGTERM);
          break;
        }
      }
      int status = 0;
      // Waiting comes before reading the error file, so that everything the process wrote is in
      // it.
      waitpid(pid, &status, 0);
      r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(out[0]);
    r.err = Read(err);
    return r;
  }

  std::vector<std::string> Serve(const std::string& keyFile) {
    // Port 0 asks for any free port, and the printed address carries the real one. --quiet must
    // stay last: the request log test removes it with pop_back.
    return {"serve",      "--listen", "127.0.0.1:0", "--db", (dir_ / "svc.db").string(),
            "--key-file", keyFile,    "--quiet"};
  }

  fs::path dir_;
};

TEST_F(BetsvcMainTest, HelpAndVersionAnswerOnStandardOutput) {
  const Result top = Run({"--help"});
  EXPECT_EQ(top.status, 0);
  EXPECT_EQ(top.err, "");
  for (const char* word : {"serve", "seed-demo", "--version"})
    EXPECT_NE(top.out.find(word), std::string::npos) << word << "\n" << top.out;
  const Result serve = Run({"serve", "--help"});
  EXPECT_EQ(serve.status, 0);
  for (const char* option :
       {"--listen", "--db", "--key-file", "--web-key-file", "--merchant", "--lotinfo", "--quiet"})
    EXPECT_NE(serve.out.find(option), std::string::npos) << option << "\n" << serve.out;
  EXPECT_EQ(Run({"seed-demo", "--help"}).status, 0);
  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("betsvc ", 0), 0u) << version.out;
}

TEST_F(BetsvcMainTest, AWrongCommandLineGivesTheUsageAndStatus2) {
  // A good key file, so that each case below is wrong only in the way it names.
  const std::string key = WriteKey("key", kKey, 0600);
  const std::string db = (dir_ / "svc.db").string();
  struct Case {
    std::vector<std::string> words;
    const char* why;
  };
  const Case cases[] = {
      {{}, "no command"},
      {{"frobnicate", "--db", db}, "an unknown command"},
      {{"seed-demo"}, "no database"},
      {{"serve", "--db", db, "--key-file", key}, "no address to listen on"},
      {{"serve", "--listen", "127.0.0.1:0", "--db", db}, "no key file"},
      {{"serve", "--listen", "127.0.0.1:0", "--db", db, "--key-file", key, "--bogus", "1"},
       "an unknown option (the old reader took any --name value)"},
      {{"serve", "--listen", "127.0.0.1", "--db", db, "--key-file", key},
       "an address without port"},
      {{"serve", "--listen", "127.0.0.1:http", "--db", db, "--key-file", key}, "a port by name"},
      {{"serve", "--listen", "127.0.0.1:70000", "--db", db, "--key-file", key}, "no such port"},
      {{"serve", "--listen", "127.0.0.1:0", "--db", db, "--key-file", key, "--clock-start",
        "2027-13-01 10:00:00"},
       "a start time that is no time"},
      {{"serve", "--listen", "127.0.0.1:0", "--db", db, "--key-file", key, "--clock-speed", "0"},
       "a clock that does not run"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.words);
    // Status 2 is for the command line; a refused key file ends with 1.
    EXPECT_EQ(r.status, 2) << c.why << ": " << r.err;
    // No address on standard output means the service never got as far as announcing itself.
    EXPECT_EQ(r.out, "") << c.why;
    EXPECT_NE(r.err.find("usage: betsvc"), std::string::npos) << c.why << ": " << r.err;
  }
}

// As ssh does with its keys: a key file that other users can read or write is
// refused, and the message says which file and how to mend it.
TEST_F(BetsvcMainTest, KeyFilesMustBePrivate) {
  struct Case {
    mode_t mode;
    bool serves;
    const char* why;
  };
  const Case cases[] = {
      {0600, true, "the user's own"},
      {0400, true, "read-only for the user"},
      {0640, false, "the group reads the key"},
      {0644, false, "everybody reads the key"},
      {0666, false, "everybody may change the key"},
      {0620, false, "the group may change the key"},
  };
  for (const Case& c : cases) {
    const std::string key = WriteKey("key", kKey, c.mode);
    Result r = Run(Serve(key));
    if (c.serves) {
      EXPECT_EQ(r.out.rfind("http://127.0.0.1:", 0), 0u) << c.why << ": " << r.err;
    } else {
      EXPECT_EQ(r.status, 1) << c.why;
      EXPECT_EQ(r.out, "") << c.why;
      // The message must carry the full path, so the command in it can be used as it stands.
      EXPECT_NE(r.err.find("chmod 600 " + key), std::string::npos) << c.why << ": " << r.err;
      // The refusal may name the file but must not quote the key in it.
      EXPECT_EQ(r.err.find(kKey), std::string::npos) << c.why << ": " << r.err;
    }

    // The web login's key is a secret of the same kind.
    const std::string webKey = WriteKey("webkey", "0123456789abcdef", c.mode);
    // The signing key is written again with mode 0600, so only the web key's mode decides this
    // run.
    std::vector<std::string> words = Serve(WriteKey("key", kKey, 0600));
    words.insert(words.end(), {"--web-key-file", webKey});
    r = Run(words);
    if (c.serves) {
      EXPECT_EQ(r.out.rfind("http://127.0.0.1:", 0), 0u) << c.why << ": " << r.err;
    } else {
      EXPECT_EQ(r.status, 1) << c.why;
      EXPECT_NE(r.err.find("chmod 600 " + webKey), std::string::npos) << c.why << ": " << r.err;
      EXPECT_EQ(r.err.find("0123456789abcdef"), std::string::npos) << c.why;
    }
    // The next case reuses both names, and a 0400 file left behind could not be opened for writing
    // by an ordinary user.
    fs::remove(key);
    fs::remove(webKey);
  }
}

TEST_F(BetsvcMainTest, EachRequestIsLoggedOnStandardErrorUnlessQuiet) {
  const std::string key = WriteKey("key", kKey, 0600);
  const std::string password = "pw-Never-In-Logs-77";
  auto sendLogin = [&](const std::string& address) {
    // The address ends in a newline, at which stoi stops.
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    betsvc::testing::Client client(port, kKey);
    // The login's outcome does not matter here; it only puts a user name and password into a
    // request that gets logged.
    client.Send("8019", protocol::commands::Login("demo", password, "0000"));
    client.Send("8247", "");
  };
  ASSERT_EQ(Run({"seed-demo", "--db", (dir_ / "svc.db").string()}).status, 0);

  std::vector<std::string> words = Serve(key);
  words.pop_back();  // --quiet
  Result r = Run(words, sendLogin);
  // Standard output keeps only the address, which the start scripts read.
  EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << r.out;
  EXPECT_NE(r.err.find("betsvc: request 8019 from 127.0.0.1: "), std::string::npos) << r.err;
  // For this command the line must also show the result code, 0000 for success.
  EXPECT_NE(r.err.find("betsvc: request 8247 from 127.0.0.1: 0000 in "), std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("Never-In-Logs"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(kKey), std::string::npos) << r.err;
  // The attribute name would appear if the request body itself were logged.
  EXPECT_EQ(r.err.find("username"), std::string::npos) << r.err;

  // The same requests on the same database, now with --quiet in place.
  r = Run(Serve(key), sendLogin);
  EXPECT_EQ(r.err.find("request"), std::string::npos) << r.err;
}

// A test that starts the service at a fixed time meets the same issues on every
// run; the answers' own time fields follow the service clock.
TEST_F(BetsvcMainTest, ClockStartSetsTheServiceTime) {
  const std::string key = WriteKey("key", kKey, 0600);
  ASSERT_EQ(Run({"seed-demo", "--db", (dir_ / "svc.db").string()}).status, 0);
  std::string time;
  std::vector<std::string> words = Serve(key);
  words.insert(words.end(), {"--clock-start", "2027-03-01 10:00:00"});
  Result r = Run(words, [&](const std::string& address) {
    betsvc::testing::Client client(std::stoi(address.substr(address.rfind(':') + 1)), kKey);
    auto reply = client.Send("8247", "");
    // A missing element or attribute yields an empty string here, which then fails the prefix
    // check below.
    time = reply.doc.document_element().child("time").attribute("time").as_string();
  });
  // Run stops the service with SIGTERM, so 0 shows that it caught the signal and exited by itself;
  // being killed by it would give -1.
  EXPECT_EQ(r.status, 0) << r.err;
  // A slow machine may take a few seconds between the start and the question.
  EXPECT_EQ(time.rfind("2027-03-01 10:0", 0), 0u) << time;
}

}  // namespace
