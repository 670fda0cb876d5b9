// A loopback HTTP proxy for tests, standing between the client and a betsvc:
// each request it carries can pass, have its answer held back, cut short,
// damaged, re-signed, swollen or trickled, or be held while the test kills
// the service. Plain sockets and one thread per connection, so it answers
// whatever the test's own thread is doing.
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
    // The service answers; the client gets the head and part of the body,
    // then the connection closes.
    CutMidStream,
    // The service answers; its payload is damaged and the reply signed again
    // with the right key, so only the payload is wrong (needs SetSigningKey).
    DamagedPayload,
    // The service answers; the same reply goes back signed with another key.
    OtherKey,
    // The service answers; the client gets an outer reply saying the message
    // was refused (errcode 1001), signed with another key.
    ForgedRefusal,
    // The service answers; the client gets a reply of kHugeReplyBytes
    // instead, streamed a piece at a time (a megabyte every 2 ms at most)
    // until it stops reading.
    Huge,
    // The service answers; the answer goes back one byte every delayMs
    // (1000 when 0) until it is done or the client gives up.
    Trickle,
    // The service answers; the answer is held until the service's connection
    // closes (the test kills the service), then the client's connection is
    // closed without an answer. Held() counts it once the answer is in.
    HoldAnswer,
    // The request is held before it reaches the service until ReleaseHeld();
    // then it goes on to the service, if one still listens. Held() counts it.
    HoldRequest,
  };

  static constexpr uint64_t kHugeReplyBytes = uint64_t{100} << 20;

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
  // Connections opened from now on go to this port (a service started
  // again); the open ones are closed, as the old service's end closed them.
  void SetTarget(uint16_t targetPort);
  // The service's signing key: the faults that sign a reply again need it.
  void SetSigningKey(std::string keyBytes);

  // The fault of the next request that has none queued before it; requests
  // beyond the queue pass.
  void QueueFault(Fault fault, int delayMs = 0);
  // Requests that reached the service through the proxy so far (a held
  // request counts once it is sent on).
  int Requests() const { return requests_.load(); }
  // Requests or answers held so far (HoldAnswer, HoldRequest).
  int Held() const { return held_.load(); }
  // Lets every held request go on.
  void ReleaseHeld();
  // Connections whose fault has been played out (the client's connection
  // closed by the proxy or by the client).
  int Finished() const { return finished_.load(); }
  // Huge replies played out so far, and the bytes of the last one that the
  // client took before it stopped reading (kHugeReplyBytes when it read all).
  int HugeEnded() const { return hugeEnded_.load(); }
  uint64_t HugeSent() const { return hugeSent_.load(); }

  // "host:port" of a URL such as betsvc prints ("http://127.0.0.1:PORT").
  static uint16_t PortOfUrl(const std::string& url);

  // The outer reply's body with its root's text (the payload) replaced and
  // the "checkor" digest made for that payload with key, in the letter case
  // the reply had. Unchanged when the body is not an outer reply.
  static std::string Resigned(const std::string& body, const std::string& payload,
                              const std::string& key);
  // The payload (root text) of an outer reply's body; "" when none.
  static std::string PayloadOf(const std::string& body);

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
  // Waits for ReleaseHeld or Stop; false when it stopped.
  bool WaitReleased();
  // The service's answer changed as the fault asks; false when the client
  // gets nothing more on this connection.
  bool Answer(int client, int service, const Rule& rule, const std::string& answer);
  bool SendHuge(int client);
  bool SendTrickle(int client, const std::string& answer, int msPerByte);

  std::atomic<uint16_t> target_;
  uint16_t port_ = 0;
  int listener_ = -1;
  std::atomic<bool> stopping_{false};
  std::atomic<int> requests_{0};
  std::atomic<int> held_{0};
  std::atomic<int> finished_{0};
  std::atomic<int> hugeEnded_{0};
  std::atomic<uint64_t> hugeSent_{0};
  std::mutex mu_;
  std::condition_variable stopped_;
  std::deque<Rule> rules_;
  std::string key_;
  uint64_t releases_ = 0;
  std::vector<int> sockets_;  // open client and service sockets, closed by Stop
  std::thread acceptor_;
  std::vector<std::thread> workers_;
};
