// Runs instping as the installer does, against a loopback HTTP server that
// records the request line of every report it receives.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The tests start the instping program as a child process, with chosen arguments, environment and
// settings files, and judge it by its exit code, its captured standard output and the requests
// that reach an in-process server. RunInstPing returns only once a started child has ended, so
// what the server has recorded by then is that run's full traffic. Servers and folders are created
// per run, which keeps one case's requests and files out of the next.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Listens on a thread of its own while the test thread waits for the child. The handler appends to
// requests_ from the server's threads and the test reads it, so both go through mutex_.
class ReportServer {
 public:
  explicit ReportServer(int status = 200) {
    // The pattern accepts any path, so a request to a wrong path is still recorded and shows up in
    // the comparison.
    server_.Get(".*", [this, status](const httplib::Request& req, httplib::Response& res) {
      {
        // Recorded before the answer goes out: a client that has its response is already in the
        // list.
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(req.method + " " + req.target + " " + req.version);
      }
      res.status = status;
      res.set_content(std::string(5000, 'x'), "text/html");  // read and thrown away
    });
    // Binding happens before the thread starts, so port_ is fixed by the time Host() can be
    // called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only ends a server that is already listening.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ReportServer() {
    // The thread sits in listen_after_bind() until stop(), so joining first would wait forever.
    server_.stop();
    thread_.join();
  }
  std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::vector<std::string> Requests() {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> requests_;
};

// exitCode stays -1 when the pipe or the spawn fails, or when a signal ends the child, so a check
// for 0 fails in those cases.
struct RunResult {
  int exitCode = -1;
  std::string output;
};

// Runs instping with the given arguments and data host; the child sees no
// proxy, so that loopback requests go straight to the test's server.
RunResult RunInstPing(const std::vector<std::string>& args, const std::string& host) {
  // The inherited values of the three names set below are left out, because with duplicate entries
  // it would be unclear which one the child reads.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "BETDESK_DATA_HOST" || name == "no_proxy" || name == "NO_PROXY") continue;
    env.push_back(entry);
  }
  env.push_back("BETDESK_DATA_HOST=" + host);
  env.push_back("no_proxy=*");
  env.push_back("NO_PROXY=*");
  // envp points into the strings of env, so env must not change from here until the spawn. The
  // same holds for argv and argStore.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The program path takes the place of argv[0], so the caller's arguments begin at argv[1].
  std::vector<std::string> argStore = {INSTPING_PATH};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);

  RunResult result;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  pid_t pid = 0;
  // posix_spawn returns an error number rather than -1; 0 means the child was started.
  const int spawned = posix_spawn(&pid, INSTPING_PATH, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end has to be closed before reading, or read() would never report the end
  // of the output.
  close(pipeFds[1]);
  if (spawned == 0) {
    // The output is drained before waitpid: a child blocked on a full pipe would never exit.
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, n);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  }
  close(pipeFds[0]);
  return result;
}

class InstallFolder {
 public:
  InstallFolder() {
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards. On
    // failure path_ stays empty, which Ok() reports and the destructor checks.
    std::string pattern = (fs::temp_directory_path() / "instping-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~InstallFolder() {
    if (!path_.empty()) fs::remove_all(path_);
  }
  // The folder as the installer passes it: ending in its separator.
  std::string Arg() const { return path_ + "/"; }
  // Binary mode keeps the line ends of a case as they are. The temporary stream closes at the end
  // of the statement, so the file is complete before the child starts.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(fs::path(path_) / name, std::ios::binary) << bytes;
  }
  void MakeDir(const std::string& name) const { fs::create_directory(fs::path(path_) / name); }
  bool Ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

// Differs from an empty string, which would create an empty file.
const char kAbsent[] = "<absent>";

struct ReportCase {
  const char* what;
  const char* userDat;      // kAbsent: no such file
  const char* userHttpDat;  // kAbsent: no such file
  const char* serial;
  const char* query;
};

// The rows expect user.dat, when present, to give both id and ha, with id=0 and an empty ha for
// keys not found, while user_http.dat adds only an id after them. Values are percent-encoded byte
// by byte: "agentid= 8" becomes id=%208.
const ReportCase kReportCases[] = {
    {"only user_http.dat, lower-case section", kAbsent, "[system]\r\nagentid=7\r\n", "S",
     "sn=S&id=7"},
    {"neither file", kAbsent, kAbsent, "S", "sn=S"},
    {"only user.dat without HMAgent", "[SYSTEM]\r\nagentid=12\r\n", kAbsent, "S", "sn=S&id=12&ha="},
    {"both files: id twice, user.dat first", "[SYSTEM]\nagentid=3\nHMAgent=h9\n",
     "[System]\nagentid=5\n", "S", "sn=S&id=3&ha=h9&id=5"},
    {"lower-case header found", "[system]\nagentid=4\nHMAgent=x\n", kAbsent, "S", "sn=S&id=4&ha=x"},
    {"key in other letter case not found", "[SYSTEM]\nAgentID=9\nhmagent=x\n", kAbsent, "S",
     "sn=S&id=0&ha="},
    {"leading blank kept", "[SYSTEM]\nagentid= 8\nHMAgent=a \n", kAbsent, "S",
     "sn=S&id=%208&ha=a%20"},
    {"empty line ends the section", "[SYSTEM]\n\nagentid=8\n", kAbsent, "S", "sn=S&id=0&ha="},
    {"next section ends the section", "[SYSTEM]\n[OTHER]\nagentid=8\n", kAbsent, "S",
     "sn=S&id=0&ha="},
    {"other sections' keys ignored", "[OTHER]\nagentid=1\n\n[SYSTEM]\nagentid=2\n", kAbsent, "S",
     "sn=S&id=2&ha="},
    {"key only at the line start, followed by =", "[SYSTEM]\n agentid=5\nagentidx=6\n", kAbsent,
     "S", "sn=S&id=0&ha="},
    {"first matching line wins", "[SYSTEM]\nagentid=1\nagentid=2\n", kAbsent, "S", "sn=S&id=1&ha="},
    {"header must equal the section", "[SYSTEM] \nagentid=1\n", kAbsent, "S", "sn=S&id=0&ha="},
    {"CR-only line ends", "[SYSTEM]\ragentid=6\rHMAgent=7\r", kAbsent, "S", "sn=S&id=6&ha=7"},
    {"value with & and # stays one value", "[SYSTEM]\nagentid=1&id=9\nHMAgent=a#b=c\n", kAbsent,
     "S", "sn=S&id=1%26id%3D9&ha=a%23b%3Dc"},
    {"serial escaped", kAbsent, kAbsent, "AB-12 3&x=y", "sn=AB-12%203%26x%3Dy"},
    {"GBK value sent as its bytes", "[SYSTEM]\nHMAgent=\xD6\xD0\xCE\xC4\n", kAbsent, "S",
     "sn=S&id=0&ha=%D6%D0%CE%C4"},
};

TEST(InstPing, SendsTheQueryOfTheSettingsFiles) {
  for (const auto& c : kReportCases) {
    SCOPED_TRACE(c.what);
    InstallFolder folder;
    ASSERT_TRUE(folder.Ok());
    if (std::string(c.userDat) != kAbsent) folder.Write("user.dat", c.userDat);
    if (std::string(c.userHttpDat) != kAbsent) folder.Write("user_http.dat", c.userHttpDat);
    ReportServer server;
    const RunResult run = RunInstPing({c.serial, folder.Arg()}, server.Host());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "") << "silent unless something fails";
    const auto requests = server.Requests();
    // Stops here on a wrong count, since the next line indexes the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], std::string("GET /data/updateins.asp?") + c.query + " HTTP/1.1");
  }
}

TEST(InstPing, DataHostSetting) {
  const struct {
    const char* suffix;  // after "http://127.0.0.1:port"
    const char* target;
  } cases[] = {
      {"/", "/data/updateins.asp?sn=S"},
      {"/site/", "/site/data/updateins.asp?sn=S"},
      {"/site", "/site/data/updateins.asp?sn=S"},  // the missing "/" is added
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.suffix);
    InstallFolder folder;
    ReportServer server;
    std::string host = server.Host();
    host.pop_back();
    const RunResult run = RunInstPing({"S", folder.Arg()}, host + c.suffix);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0], std::string("GET ") + c.target + " HTTP/1.1");
  }
}

TEST(InstPing, FewerThanTwoArgumentsDoNothing) {
  for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"S"}}) {
    SCOPED_TRACE(args.size());
    // A live server is needed here: only then does an empty list show that nothing was sent.
    ReportServer server;
    const RunResult run = RunInstPing(args, server.Host());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(server.Requests().empty());
  }
}

// Every failure is one line "kind: message" on standard output and exit code 0.
void ExpectOneFailureLine(const RunResult& run, const std::string& kind) {
  EXPECT_EQ(run.exitCode, 0);
  // Also keeps size() - 1 below from wrapping around on empty output.
  ASSERT_FALSE(run.output.empty());
  // The first line break must be the last character, which rules out a second line and a missing
  // end of line.
  EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
  EXPECT_EQ(run.output.rfind(kind + ": ", 0), 0u) << run.output;
  // The 3 counts the colon, the blank and the line break: for "EHttpError", 13 characters would
  // mean an empty message, so at least 14 are needed.
  EXPECT_GT(run.output.size(), kind.size() + 3) << "no message: " << run.output;
}

// A loopback port that nobody listens on: bound once to get a free number,
// then closed.
int ClosedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose; getsockname then tells which number it took. If either call
  // fails, the function returns 0.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  close(fd);
  return port;
}

TEST(InstPing, UnreachableHostPrintsOneLine) {
  InstallFolder folder;
  const RunResult run =
      RunInstPing({"S", folder.Arg()}, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  ExpectOneFailureLine(run, "ENetworkError");
}

TEST(InstPing, ErrorStatusPrintsOneLine) {
  InstallFolder folder;
  ReportServer server(404);
  const RunResult run = RunInstPing({"S", folder.Arg()}, server.Host());
  ExpectOneFailureLine(run, "EHttpError");
  EXPECT_NE(run.output.find("404"), std::string::npos) << run.output;
  // Exactly one request: an error status is not followed by another try.
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(InstPing, UnreadableSettingsFilePrintsOneLineAndSendsNothing) {
  InstallFolder folder;
  folder.MakeDir("user.dat");  // exists, but cannot be read as a file
  ReportServer server;
  const RunResult run = RunInstPing({"S", folder.Arg()}, server.Host());
  ExpectOneFailureLine(run, "EFileError");
  // The settings are read before anything is sent, so a read failure leaves the server without a
  // request.
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
