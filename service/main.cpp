// betsvc: the local agency-purchase service.
//   betsvc serve --listen HOST:PORT --db FILE --key-file FILE
//                [--web-key-file FILE] [--merchant ID] [--lotinfo FILE] [--quiet]
//                [--clock-start "yyyy-mm-dd hh:mm:ss"] [--clock-speed X]
//                [--read-only] [--max-pages N]
//   betsvc seed-demo --db FILE
//   betsvc --help | --version | COMMAND --help
// Exit status: 0 done, 1 the service could not start or run, 2 a wrong command line.
#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <csignal>
#include <iostream>
#include <optional>
#include <string>

#include "common/Log.h"
#include "common/PrivateFile.h"
#include "protocol/SigningKey.h"
#include "service/BetCount.h"
#include "service/Catalog.h"
#include "service/Server.h"
#include "service/Service.h"

namespace {

constexpr char kUsage[] =
    "usage: betsvc serve --listen HOST:PORT --db FILE --key-file FILE "
    "[--web-key-file FILE] [--merchant ID] [--lotinfo FILE] [--quiet]\n"
    "       [--clock-start TIME] [--clock-speed X] [--read-only] [--max-pages N]\n"
    "       betsvc seed-demo --db FILE\n"
    "       betsvc --help | --version | COMMAND --help\n";

int UsageError(const std::string& what) {
  std::cerr << "betsvc: " << what << "\n" << kUsage;
  return 2;
}

// A key file holds the key on its first line; a trailing line break is not
// part of it. Like the signing key, it must be private to its owner.
bool ReadKey(const std::string& path, std::string& key, std::string& error) {
  std::string bytes;
  if (!common::ReadPrivateFile(path, bytes, error)) return false;
  key = bytes.substr(0, bytes.find('\n'));
  while (!key.empty() && key.back() == '\r') key.pop_back();
  if (key.empty()) error = path + " holds no key";
  return !key.empty();
}

// "HOST:PORT", the port 0 to 65535 (0 picks a free one).
bool SplitListen(const std::string& listen, std::string& host, int& port) {
  const size_t colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = listen.substr(0, colon);
  const char* first = listen.data() + colon + 1;
  const char* last = listen.data() + listen.size();
  auto res = std::from_chars(first, last, port);
  return first != last && res.ec == std::errc() && res.ptr == last && port >= 0 && port <= 65535;
}

betsvc::Server* g_server = nullptr;
void OnSignal(int) {
  if (g_server) g_server->Stop();
}

struct Options {
  std::string db, listen, keyFile, webKeyFile, merchant, lotinfo = BETSVC_DEFAULT_LOTINFO;
  std::string clockStart;
  double clockSpeed = 1.0;
  bool quiet = false;
  bool readOnly = false;
  int64_t maxPages = 0;
};

int Serve(const Options& o) {
  std::string host;
  int port = 0;
  if (!SplitListen(o.listen, host, port)) return UsageError("--listen needs HOST:PORT");
  betsvc::Settings set;
  set.dbPath = o.db;
  set.logRequests = !o.quiet;
  set.db.readOnly = o.readOnly;
  if (o.maxPages < 0) return UsageError("--max-pages needs a number of pages, 0 or more");
  set.db.maxPageCount = o.maxPages;
  try {
    set.signingKey = protocol::LoadSigningKeyFile(o.keyFile);
  } catch (const std::exception& e) {
    std::cerr << "betsvc: --key-file: " << e.what() << "\n";
    return 1;
  }
  if (!o.webKeyFile.empty()) {
    std::string error;
    if (!ReadKey(o.webKeyFile, set.webKey, error)) {
      std::cerr << "betsvc: --web-key-file: " << error << "\n";
      return 1;
    }
  }
  set.merchantId = o.merchant;
  // A fixed service time at start lets a test meet the same issues, the same
  // distance from their close and the same rest of the year on every run.
  std::optional<int64_t> clockStart;
  if (!o.clockStart.empty()) {
    clockStart = betsvc::ParseServiceTime(o.clockStart);
    if (!clockStart) return UsageError("--clock-start needs \"yyyy-mm-dd hh:mm:ss\"");
  }
  // A faster clock lets a test see issues close and their draws come out in
  // seconds; the client's test clock moves at the same speed.
  if (!(o.clockSpeed > 0 && o.clockSpeed <= 10000))
    return UsageError("--clock-speed needs a number above 0 and at most 10000");
  betsvc::Service service(set, betsvc::EngineBetCounter(o.lotinfo));
  const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  service.SetClock(clockStart ? *clockStart * 1000 : nowMs, o.clockSpeed);
  betsvc::Server server(service);
  const int bound = server.Bind(host, port);
  if (bound <= 0) {
    std::cerr << "betsvc: cannot listen on " << o.listen << "\n";
    return 1;
  }
  std::cout << "http://" << host << ":" << bound << std::endl;
  g_server = &server;
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  server.Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("betsvc: the local agency-purchase service, speaking the client's signed protocol",
               "betsvc");
  app.set_version_flag("--version", std::string("betsvc ") + BETDESK_VERSION,
                       "print the version and exit");
  app.set_help_flag("--help", "print this help and exit");
  app.require_subcommand(1);

  Options o;
  CLI::App* serve = app.add_subcommand("serve", "serve the signed commands and the web pages");
  serve->set_help_flag("--help", "print this command's help and exit");
  serve->add_option("--listen", o.listen, "the address to listen on; port 0 picks a free one")
      ->required()
      ->type_name("HOST:PORT");
  serve->add_option("--db", o.db, "the SQLite database")->required()->type_name("FILE");
  serve->add_option("--key-file", o.keyFile, "the 23-byte signing key (readable by its owner only)")
      ->required()
      ->type_name("FILE");
  serve
      ->add_option("--web-key-file", o.webKeyFile,
                   "the key of the signed web login address (readable by its owner only)")
      ->type_name("FILE");
  serve->add_option("--merchant", o.merchant, "the merchant account id of the web login")
      ->type_name("ID");
  serve->add_option("--lotinfo", o.lotinfo, "the lottery file (default: the repository's)")
      ->type_name("FILE");
  serve->add_flag("--quiet", o.quiet, "do not log each request on standard error");
  serve
      ->add_option("--clock-start", o.clockStart,
                   "the service time at start, China standard time (tests and demonstrations)")
      ->type_name("\"yyyy-mm-dd hh:mm:ss\"");
  serve
      ->add_option("--clock-speed", o.clockSpeed,
                   "service seconds per real second, from the clock start (tests)")
      ->type_name("X");

  serve->add_flag("--read-only", o.readOnly,
                  "open the database read-only: queries are answered, purchases refused");
  serve
      ->add_option("--max-pages", o.maxPages,
                   "the most pages the database may grow to (tests of a full disk; 0: no limit)")
      ->type_name("N");

  CLI::App* seed = app.add_subcommand(
      "seed-demo", "create the database with demonstration data and print the demo password");
  seed->set_help_flag("--help", "print this command's help and exit");
  seed->add_option("--db", o.db, "the SQLite database")->required()->type_name("FILE");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);  // --help, --version: standard output
    return UsageError(e.what());
  }

  common::TStderrLogSink log("betsvc");
  common::SetLogSink(&log);
  int rc = 1;
  try {
    if (seed->parsed()) {
      const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
      const std::string password = betsvc::SeedDemo(o.db, now);
      std::cout << "demo user: demo\ndemo password: " << password << std::endl;
      rc = 0;
    } else {
      rc = Serve(o);
    }
  } catch (const std::exception& e) {
    std::cerr << "betsvc: " << e.what() << "\n";
    rc = 1;
  }
  common::SetLogSink(nullptr);
  return rc;
}
