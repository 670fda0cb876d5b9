// A loopback HTTP proxy for tests, standing between the client and a betsvc:
// each request it carries can pass, have its answer held back for a while, or
// have its connection cut once the service has answered (the service did the
// work, the client never hears of it). Plain sockets and one thread per
// connection, so it answers whatever the test's own thread is doing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FaultProxy {
 public:
  enum class Fault {
    Pass,   // the answer goes back at once
    Delay,  // the answer goes back after delayMs
    Cut,    // the service answers; the client's connection is closed instead
  };

  // Requests are forwarded to 127.0.0.1:targetPort.
  explicit FaultProxy(uint16_t targetPort);
  ~FaultProxy();
  FaultProxy(const FaultProxy&) = delete;
  FaultProxy& operator=(const FaultProxy&) = delete;

  // Listens on a free loopback port; false when it cannot.
  bool Start();
  // Closes every connection and waits for the proxy's threads.
  void Stop();
  uint16_t Port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by path.
  std::string Url(const std::string& path) const;

  // The fault of the next request that has none queued before it; requests
  // beyond the queue pass.
  void QueueFault(Fault fault, int delayMs = 0);
  // Requests that reached the service through the proxy so far.
  int Requests() const { return requests_.load(); }

  // "host:port" of a URL such as betsvc prints ("http://127.0.0.1:PORT").
  static uint16_t PortOfUrl(const std::string& url);

 private:
  struct Rule {
    Fault fault = Fault::Pass;
    int delayMs = 0;
  };
  void AcceptLoop();
  void Serve(int client);
  Rule NextRule();
  // Waits msecs, or less when the proxy stops; false when it stopped.
  bool Sleep(int msecs);

  uint16_t target_;
  uint16_t port_ = 0;
  int listener_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::mutex mu_;
  std::condition_variable stopped_;
  std::deque<Rule> rules_;
  std::vector<int> sockets_;  // open client and service sockets, closed by Stop
  std::thread acceptor_;
  std::vector<std::thread> workers_;
};
