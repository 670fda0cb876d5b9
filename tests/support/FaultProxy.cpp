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

namespace {

// One HTTP message read whole: the head up to the blank line and a body of
// its Content-Length (or, for an answer without one, up to the end).
std::optional<std::string> ReadMessage(int fd, std::string& pending, bool untilClose) {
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
  const size_t cl = lower.find("\r\ncontent-length:");
  if (cl == std::string::npos && untilClose) {
    while (fill()) {
    }
    std::string all = std::move(pending);
    pending.clear();
    return all;
  }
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
    const ssize_t n = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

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

bool FaultProxy::Start() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) return false;
  const int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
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
  if (stopping_.exchange(true)) return;
  {
    std::lock_guard lock(mu_);
    // shutdown wakes the threads blocked on these sockets; each closes its own.
    if (listener_ >= 0) shutdown(listener_, SHUT_RDWR);
    for (int fd : sockets_) shutdown(fd, SHUT_RDWR);
  }
  stopped_.notify_all();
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

FaultProxy::Rule FaultProxy::NextRule() {
  std::lock_guard lock(mu_);
  if (rules_.empty()) return {};
  Rule r = rules_.front();
  rules_.pop_front();
  return r;
}

bool FaultProxy::Sleep(int msecs) {
  std::unique_lock lock(mu_);
  return !stopped_.wait_for(lock, std::chrono::milliseconds(msecs),
                            [this] { return stopping_.load(); });
}

void FaultProxy::AcceptLoop() {
  while (!stopping_) {
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) return;
    std::lock_guard lock(mu_);
    if (stopping_) {
      close(client);
      return;
    }
    sockets_.push_back(client);
    workers_.emplace_back([this, client] { Serve(client); });
  }
}

void FaultProxy::Serve(int client) {
  int service = -1;
  std::string fromClient, fromService;
  auto forget = [this](int fd) {
    std::lock_guard lock(mu_);
    sockets_.erase(std::remove(sockets_.begin(), sockets_.end(), fd), sockets_.end());
  };
  while (!stopping_) {
    const std::optional<std::string> request = ReadMessage(client, fromClient, false);
    if (!request) break;
    if (service < 0) {
      service = ConnectLoopback(target_);
      if (service < 0) break;
      std::lock_guard lock(mu_);
      sockets_.push_back(service);
    }
    const Rule rule = NextRule();
    ++requests_;
    if (!SendAll(service, *request)) break;
    const std::optional<std::string> answer = ReadMessage(service, fromService, true);
    if (!answer) break;
    if (rule.fault == Fault::Cut) break;  // the service has done it; the client never hears
    if (rule.fault == Fault::Delay && !Sleep(rule.delayMs)) break;
    if (!SendAll(client, *answer)) break;
  }
  forget(client);
  close(client);
  if (service >= 0) {
    forget(service);
    close(service);
  }
}
