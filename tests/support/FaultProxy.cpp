/*
 * Relays HTTP messages between a client and a service on loopback and plays one queued fault on
 * each exchange. One thread accepts; each accepted connection gets a worker that reads a request,
 * takes the next rule, forwards the request, reads the answer and passes it back as the rule says.
 * Faults that alter a reply split it into head and body, change payload or digest and rewrite the
 * length. The mutex guards the rules, the socket list, the key and the release count; the
 * condition variable wakes waiting workers on stop or release.
 */
#include "FaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "protocol/Codec.h"

namespace {

// One HTTP message read whole: the head up to the blank line and a body of
// its Content-Length (or, for an answer without one, up to the end).
std::optional<std::string> ReadMessage(int fd, std::string& pending, bool untilClose) {
  // Bytes go into pending, which the caller keeps between calls: one recv may bring the start of
  // the next message, and that must still be there for the next read.
  auto fill = [&]() {
    char buf[16384];
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return false;
    pending.append(buf, size_t(n));
    return true;
  };
  size_t headEnd;
  while ((headEnd = pending.find("\r\n\r\n")) == std::string::npos)
    if (!fill()) return std::nullopt;
  headEnd += 4;
  std::string head = pending.substr(0, headEnd);
  std::string lower = head;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  // The leading line break makes the match start at a header line, so a name that merely ends in
  // content-length is not taken. Lower-casing keeps the length, so the offset also fits head; 17
  // is the length of the searched text.
  const size_t cl = lower.find("\r\ncontent-length:");
  if (cl == std::string::npos && untilClose) {
    while (fill()) {
    }
    std::string all = std::move(pending);
    pending.clear();
    return all;
  }
  // Without the header the length is 0, so a GET request ends at its blank line instead of waiting
  // for a close.
  const size_t length =
      cl == std::string::npos ? 0 : std::strtoull(head.c_str() + cl + 17, nullptr, 10);
  while (pending.size() < headEnd + length)
    if (!fill()) return std::nullopt;
  std::string message = pending.substr(0, headEnd + length);
  pending.erase(0, headEnd + length);
  return message;
}

bool SendAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise SIGPIPE
    // would end the whole test process. The loop is needed because send may take only part of the
    // data.
    const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The head and the body of an HTTP message read whole.
struct Message {
  std::string head;  // up to and with the blank line
  std::string body;
};

Message SplitMessage(const std::string& m) {
  const size_t end = m.find("\r\n\r\n");
  if (end == std::string::npos) return {m, {}};
  return {m.substr(0, end + 4), m.substr(end + 4)};
}

// The message with another body, its Content-Length told again.
std::string WithBody(const std::string& head, const std::string& body) {
  std::string out;
  size_t at = 0;
  while (at < head.size()) {
    size_t eol = head.find("\r\n", at);
    if (eol == std::string::npos) eol = head.size();
    std::string line = head.substr(at, eol - at);
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (line.empty()) break;
    // Any old length line is dropped, whatever its letter case, and a single new one is added
    // after the other headers. Two differing lengths would make the message ambiguous to the
    // client.
    if (lower.rfind("content-length:", 0) != 0) out += line + "\r\n";
    at = eol + 2;
  }
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  return out + body;
}

// Every Base64 letter of the payload from its first quarter on moved to
// another letter: it still reads as Base64, but what it carries is wrong.
std::string Damaged(std::string payload) {
  static const std::string kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = payload.size() / 4; i < payload.size(); ++i) {
    const size_t at = kLetters.find(payload[i]);
    // A shift by 17 modulo 64 never maps a letter to itself: 'A' becomes 'R' and '/' (63) becomes
    // 'Q' (80 - 64 = 16). Padding signs are not in the table and stay, so the length and ending
    // remain valid.
    if (at != std::string::npos) payload[i] = kLetters[(at + 17) % kLetters.size()];
  }
  return payload;
}

// A key no service of the tests uses (the signing key's length).
constexpr char kOtherKey[] = "another-key-not-theirs!";

int ConnectLoopback(uint16_t port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

FaultProxy::FaultProxy(uint16_t targetPort) : target_(targetPort) {}

FaultProxy::~FaultProxy() { Stop(); }

uint16_t FaultProxy::PortOfUrl(const std::string& url) {
  const size_t colon = url.rfind(':');
  return colon == std::string::npos ? 0 : uint16_t(std::atoi(url.c_str() + colon + 1));
}

std::string FaultProxy::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void FaultProxy::SetTarget(uint16_t targetPort) {
  // The new port is stored before the old connections are shut, so a client that reconnects at
  // once already reaches the new service.
  target_ = targetPort;
  std::lock_guard lock(mu_);
  for (int fd : sockets_) shutdown(fd, SHUT_RDWR);
}

void FaultProxy::SetSigningKey(std::string keyBytes) {
  std::lock_guard lock(mu_);
  key_ = std::move(keyBytes);
}

namespace {

// Where the outer reply's payload lies: after the root's start tag (which
// ends with the quoted "checkor" value) up to the root's end tag.
bool PayloadSpan(const std::string& body, size_t& from, size_t& to) {
  const size_t checkor = body.find(" checkor=\"");
  if (checkor == std::string::npos) return false;
  const size_t tagEnd = body.find("\">", checkor);
  // Searching from the end finds the root's end tag even if the payload has tags of its own. For
  // <Msg checkor="AB">xyz</Msg> the span is xyz; an empty payload gives from equal to to and still
  // counts as found.
  const size_t endTag = body.rfind("</");
  if (tagEnd == std::string::npos || endTag == std::string::npos || endTag < tagEnd + 2)
    return false;
  from = tagEnd + 2;
  to = endTag;
  return true;
}

}  // namespace

std::string FaultProxy::PayloadOf(const std::string& body) {
  size_t from = 0, to = 0;
  return PayloadSpan(body, from, to) ? body.substr(from, to - from) : std::string();
}

std::string FaultProxy::Resigned(const std::string& body, const std::string& payload,
                                 const std::string& key) {
  size_t from = 0, to = 0;
  if (!PayloadSpan(body, from, to)) return body;
  const size_t digestAt = body.find(" checkor=\"") + 10;
  const size_t digestEnd = body.find('"', digestAt);
  const std::string old = body.substr(digestAt, digestEnd - digestAt);
  std::string digest = protocol::Md5Hex(payload, key);
  // A digest with any capital A to F is taken as upper case, and the new one is written the same
  // way, so the letter case does not give the change away.
  if (std::any_of(old.begin(), old.end(), [](char c) { return c >= 'A' && c <= 'F'; }))
    digest = protocol::UpperHex(digest);
  return body.substr(0, digestAt) + digest + body.substr(digestEnd, from - digestEnd) + payload +
         body.substr(to);
}

bool FaultProxy::Start() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) return false;
  const int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  // The port in the address is 0, so the system picks a free one, and getsockname reads back
  // which. port_ is set before the acceptor thread starts.
  if (bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(listener_, 32) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    close(listener_);
    listener_ = -1;
    return false;
  }
  port_ = ntohs(a.sin_port);
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return true;
}

void FaultProxy::Stop() {
  // The exchange lets only the first call do the work, so the destructor may follow an explicit
  // Stop.
  if (stopping_.exchange(true)) return;
  {
    // stopping_ is set before mu_ is taken. A worker that tested it under mu_ and found it false
    // is therefore already waiting when notify_all comes, and misses no wake-up.
    std::lock_guard lock(mu_);
    // shutdown wakes the threads blocked on these sockets; each closes its own.
    if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
    for (int fd : sockets_) shutdown(fd, SHUT_RDWR);
  }
  stopped_.notify_all();
  // The acceptor is joined before workers_ is walked, because it is the thread that adds to that
  // list.
  if (acceptor_.joinable()) acceptor_.join();
  if (listener_ >= 0) close(listener_);
  listener_ = -1;
  for (std::thread& t : workers_)
    if (t.joinable()) t.join();
}

void FaultProxy::QueueFault(Fault fault, int delayMs) {
  std::lock_guard lock(mu_);
  rules_.push_back({fault, delayMs});
}

void FaultProxy::ReleaseHeld() {
  {
    std::lock_guard lock(mu_);
    ++releases_;
  }
  stopped_.notify_all();
}

FaultProxy::Rule FaultProxy::NextRule() {
  std::lock_guard lock(mu_);
  // With nothing queued the default Rule applies, which is Pass without delay.
  if (rules_.empty()) return {};
  Rule r = rules_.front();
  rules_.pop_front();
  return r;
}

bool FaultProxy::Sleep(int msecs) {
  std::unique_lock lock(mu_);
  // The predicate also covers wake-ups meant for held requests: ReleaseHeld notifies the same
  // condition, and a sleeper then goes on waiting for the rest of its time.
  return !stopped_.wait_for(lock, std::chrono::milliseconds(msecs),
                            [this] { return stopping_.load(); });
}

bool FaultProxy::WaitReleased() {
  std::unique_lock lock(mu_);
  const uint64_t before = releases_;
  // Counted while mu_ is held. A test that sees Held() rise and calls ReleaseHeld has to wait for
  // mu_, which is free only once this thread waits, so the release is not lost. Releases made
  // before the snapshot do not count.
  ++held_;
  stopped_.wait(lock, [&] { return stopping_.load() || releases_ != before; });
  return !stopping_;
}

void FaultProxy::AcceptLoop() {
  while (!stopping_) {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    std::lock_guard lock(mu_);
    // Checked again under mu_: either the socket is listed before Stop walks the list and gets
    // shut down, or stopping_ is seen here and the socket is closed at once. Without it a worker
    // could block on a socket Stop never saw.
    if (stopping_) {
      close(client);
      return;
    }
    sockets_.push_back(client);
    workers_.emplace_back([this, client] { Serve(client); });
  }
}

bool FaultProxy::SendHuge(int client) {
  // A signed-looking outer reply whose payload never ends: the client has to
  // stop reading by its own bound. Never more than one piece in memory.
  const std::string start =
      "<?xml version=\"1.0\" encoding=\"gbk\"?><Msg errcode=\"0000\" errdesc=\"\" checkor=\"" +
      std::string(32, '0') + "\">";
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: " +
                           std::to_string(kHugeReplyBytes) + "\r\nConnection: close\r\n\r\n";
  const std::string piece(size_t{64} << 10, 'A');
  uint64_t sent = 0;
  if (SendAll(client, head) && SendAll(client, start)) {
    sent = start.size();
    while (sent < kHugeReplyBytes && !stopping_) {
      const size_t n = size_t(std::min<uint64_t>(kHugeReplyBytes - sent, piece.size()));
      if (!SendAll(client, piece.substr(0, n))) break;
      // Only pieces sent in full are added. The opening is 110 bytes, so after 16 pieces sent is
      // 1048686, whose remainder of 110 is below n: the pause comes once per megabyte crossed.
      sent += n;
      // At most a megabyte every 2 ms, a fast network's pace: reading the
      // reply takes the client a while, as it would from a real service.
      if (sent % (uint64_t{1} << 20) < n && !Sleep(2)) break;
    }
  }
  // The byte count is stored before the counter rises, so a test that waits for HugeEnded() then
  // reads the size of that reply.
  hugeSent_ = sent;
  ++hugeEnded_;
  return false;  // the connection said it closes
}

bool FaultProxy::SendTrickle(int client, const std::string& answer, int msPerByte) {
  for (char c : answer) {
    if (!SendAll(client, std::string(1, c))) return false;
    if (!Sleep(msPerByte)) return false;
  }
  return true;
}

bool FaultProxy::Answer(int client, int service, const Rule& rule, const std::string& answer) {
  std::string key;
  {
    // The key is copied so that mu_ is not held during the sends and sleeps below; Sleep takes mu_
    // itself.
    std::lock_guard lock(mu_);
    key = key_;
  }
  switch (rule.fault) {
    case Fault::Pass:
    case Fault::HoldRequest:
      return SendAll(client, answer);
    case Fault::Delay:
      return Sleep(rule.delayMs) && SendAll(client, answer);
    case Fault::Cut:
      return false;  // the service has done it; the client never hears
    case Fault::CutMidStream: {
      const Message m = SplitMessage(answer);
      // The head keeps the full Content-Length, so the client can tell that the body is short: of
      // 301 bytes it gets 150.
      SendAll(client, m.head + m.body.substr(0, m.body.size() / 2));
      return false;
    }
    case Fault::DamagedPayload: {
      const Message m = SplitMessage(answer);
      return SendAll(client, WithBody(m.head, Resigned(m.body, Damaged(PayloadOf(m.body)), key)));
    }
    case Fault::OtherKey: {
      const Message m = SplitMessage(answer);
      return SendAll(client, WithBody(m.head, Resigned(m.body, PayloadOf(m.body), kOtherKey)));
    }
    case Fault::ForgedRefusal: {
      const Message m = SplitMessage(answer);
      std::string body = m.body;
      // The outer start tag comes first; its errcode is the first one.
      const size_t code = body.find("errcode=\"");
      // The four digits are replaced by four others, and the payload is untouched. The digest is
      // made over the payload alone, so the key is what betrays the forgery.
      if (code != std::string::npos) body.replace(code + 9, 4, "1001");
      return SendAll(client, WithBody(m.head, Resigned(body, PayloadOf(body), kOtherKey)));
    }
    case Fault::Huge:
      return SendHuge(client);
    case Fault::Trickle:
      return SendTrickle(client, answer, rule.delayMs > 0 ? rule.delayMs : 1000);
    case Fault::HoldAnswer: {
      ++held_;
      stopped_.notify_all();
      // Nothing more comes from the service but its end: a killed service's
      // connection reads as closed.
      char byte;
      while (!stopping_ && recv(service, &byte, 1, 0) > 0) {
      }
      return false;
    }
  }
  return false;
}

void FaultProxy::Serve(int client) {
  int service = -1;
  std::string fromClient, fromService;
  // A descriptor leaves the list before it is closed. Its number may be reused at once, and Stop
  // or SetTarget would otherwise shut down an unrelated connection.
  auto forget = [this](int fd) {
    std::lock_guard lock(mu_);
    sockets_.erase(std::remove(sockets_.begin(), sockets_.end(), fd), sockets_.end());
  };
  while (!stopping_) {
    const std::optional<std::string> request = ReadMessage(client, fromClient, false);
    if (!request) break;
    // The rule is taken once a whole request is in, so faults go to requests in order of arrival
    // across all connections, not to connections.
    const Rule rule = NextRule();
    if (rule.fault == Fault::HoldRequest && !WaitReleased()) break;
    if (service < 0) {
      // The service is reached only with the first request and after any hold, so the target port
      // is the one valid at that moment. Later requests on this connection reuse the socket.
      service = ConnectLoopback(target_);
      if (service < 0) break;
      std::lock_guard lock(mu_);
      sockets_.push_back(service);
    }
    ++requests_;
    if (!SendAll(service, *request)) break;
    const std::optional<std::string> answer = ReadMessage(service, fromService, true);
    if (!answer) break;
    if (!Answer(client, service, rule, *answer)) break;
  }
  forget(client);
  close(client);
  if (service >= 0) {
    forget(service);
    close(service);
  }
  // Raised last, after both sockets are closed, so a test that sees the count knows the client's
  // connection has ended.
  ++finished_;
}
