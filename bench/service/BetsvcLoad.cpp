// Load run of betsvc: N clients (the client's own request pool, pooled route:
// signed request, verified reply) send one command as fast as they can for a
// few seconds; prints requests per second and latency percentiles.
//   betsvc_load [--clients 10] [--seconds 5]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "protocol/Commands.h"
#include "protocol/TdgPool.h"
#include "service/BetCount.h"
#include "service/Catalog.h"
#include "service/Server.h"
#include "service/Service.h"

namespace {

using Clock = std::chrono::steady_clock;
// The client pools and the in-process service are both given this key; they must agree for signed
// requests and replies to verify.
const std::string kKey = "bench-signing-key-23byt";

// Run leaves latenciesMs sorted in ascending order, and Print relies on that for the percentiles
// and the maximum. Failed requests are counted in the latencies and the rate too.
struct Result {
  double perSecond = 0;
  std::vector<double> latenciesMs;
  int failures = 0;
};

// Calls body from all client threads at once, so it must be safe to run concurrently. Its
// arguments are the client index and that client's request number, both from 0.
Result Run(int port, int clients, double seconds, const std::string& sid,
           const std::function<std::string(int, int)>& body) {
  protocol::PoolSettings ps;
  std::string base = "http://127.0.0.1:" + std::to_string(port);
  ps.serviceUrl = base + "/client/rbc.svc";
  ps.verifyImageUrl = base + "/client/yzm.yzm";
  ps.key = protocol::SigningKey(kKey);
  std::vector<std::vector<double>> lat(static_cast<size_t>(clients));
  std::atomic<int> failures{0};
  // Holds the threads back until all have been created, so that the clients start sending
  // together.
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  // Fixed before the threads are created, so their start-up comes out of the sending time. The
  // rate is not computed from this but from the time measured below.
  auto until = Clock::now() + std::chrono::duration<double>(seconds);
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      protocol::TdgPooler pool(ps);
      while (!go) std::this_thread::yield();
      for (int i = 0; Clock::now() < until; ++i) {
        auto t0 = Clock::now();
        protocol::ServerReply r = pool.SendPooled(sid, body(c, i));
        // Each thread appends only to its own inner vector, and the outer one is never resized
        // while they run, so no lock is needed.
        lat[static_cast<size_t>(c)].push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!r.success) ++failures;
      }
    });
  }
  auto start = Clock::now();
  go = true;
  // The threads hold references to this function's locals, so they must end before the results are
  // read or the function returns. A request begun just before the deadline is still finished and
  // lies within elapsed.
  for (auto& t : threads) t.join();
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  Result res;
  for (auto& l : lat) res.latenciesMs.insert(res.latenciesMs.end(), l.begin(), l.end());
  std::sort(res.latenciesMs.begin(), res.latenciesMs.end());
  res.perSecond = static_cast<double>(res.latenciesMs.size()) / elapsed;
  res.failures = failures;
  return res;
}

// Expects v sorted in ascending order and takes the element at p * size, rounded down and kept
// within the last index. With 10 values, p50 is v[5], while p90 and p99 are both v[9].
double Pct(const std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void Print(const char* what, const Result& r) {
  std::printf(
      "%-32s %8.0f req/s  p50 %6.2f ms  p90 %6.2f ms  p99 %6.2f ms  max %7.2f ms  "
      "(%zu requests, %d failed)\n",
      what, r.perSecond, Pct(r.latenciesMs, 0.50), Pct(r.latenciesMs, 0.90),
      Pct(r.latenciesMs, 0.99), r.latenciesMs.empty() ? 0 : r.latenciesMs.back(),
      r.latenciesMs.size(), r.failures);
}

}  // namespace

int main(int argc, char** argv) {
  int clients = 10;
  double seconds = 5;
  // Options are read as name and value pairs; an unknown name is passed over with its value, and a
  // last name without a value is not read.
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--clients") clients = std::atoi(argv[i + 1]);
    if (a == "--seconds") seconds = std::atof(argv[i + 1]);
  }
  // The process id keeps the databases of simultaneous runs apart.
  auto dir = std::filesystem::temp_directory_path() / ("betsvc-load-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    // The service and server live in this inner block so that they are destroyed before the
    // directory holding their database is removed.
    betsvc::Settings set;
    set.dbPath = (dir / "load.db").string();
    set.signingKey = protocol::SigningKey(kKey);
    set.logRequests = false;
    betsvc::Service service(set, betsvc::EngineBetCounter(BETSVC_LOTINFO));
    betsvc::AddUser(service.Conn(), "bench", "bench-password", 1000000000LL * 10000);
    betsvc::Server server(service);
    int port = server.Start();
    // The purchase must name an issue, so the first one open by the service's own clock is used;
    // at(0) throws if there is none.
    std::string issue = betsvc::OpenIssues(*betsvc::FindLottery(3), service.Now(), 1).at(0).expect;
    std::printf("betsvc load run: %d clients, %.0f s per command, in-process server on loopback\n",
                clients, seconds);
    Print("8247 server time", Run(port, clients, seconds, "8247",
                                  [](int, int) { return protocol::commands::ServerTime(); }));
    // The login must match the user added above, and the figures must match the numbers: six of
    // the seven before "+" and one of the two after it make 7 * 2 = 14 bets, and 28 is 2 for each
    // bet.
    std::string buy =
        "<trade username=\"bench\" password=\"bench-password\" lottype=\"3\" playtype=\"1\" "
        "expect=\"" +
        issue +
        "\" ishm=\"0\" touzhufs=\"0\" source=\"1\" zhushu=\"14\" beishu=\"1\" allmoney=\"28\" "
        "basemoney=\"0\" pubtime=\"0\" onlyjoin=\"0\" isbaodi=\"0\" baodiNumber=\"0\" "
        "buyNumber=\"14\" allNumber=\"14\" title=\"客户端合买代购\" content=\"客户端合买代购\" "
        "isupload=\"1\" fileorcode=\"01 02 03 04 05 06 07+01 02\" bonuspush=\"0\" "
        "royaltyrate=\"0\" minzhushu=\"1\" qjzhushu=\"1\" isadd=\"0\" iszh=\"0\" beishuArray=\"\" "
        "autoCancel=\"0\" cancelMoney=\"0\" />";
    Print("8101 purchase (14 bets)",
          Run(port, clients, seconds, "8101", [&](int, int) { return buy; }));
    server.Stop();
  }
  std::filesystem::remove_all(dir);
  return 0;
}
