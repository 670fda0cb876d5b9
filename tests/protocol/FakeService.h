// A loopback HTTP server for the protocol tests: by default it speaks the
// signed envelope (checks the form, answers with a signed reply naming the
// request's sid); tests replace the reply to show faults. It records what it
// saw, including the distinct client ports, i.e. the TCP connections.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "protocol/Envelope.h"

namespace protocol::testing {

struct SeenRequest {
  std::string body;
  std::string contentType;
  std::string userAgent;
  std::string accept;
  std::string cookie;
  SignedRequest decoded;
  int remotePort = 0;
};

class FakeService {
 public:
  using Reply = std::function<void(const SeenRequest&, httplib::Response&)>;

  FakeService() {
    server_.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server_.set_keep_alive_max_count(1000);
    server_.Post("/client/rbc.svc", [this](const httplib::Request& req, httplib::Response& res) {
      SeenRequest seen;
      seen.body = req.body;
      seen.contentType = req.get_header_value("Content-Type");
      seen.userAgent = req.get_header_value("User-Agent");
      seen.accept = req.get_header_value("Accept");
      seen.cookie = req.get_header_value("Cookie");
      seen.remotePort = req.remote_port;
      seen.decoded = VerifySignedRequest(req.body, TestKey());
      Reply reply;
      {
        std::lock_guard lock(mutex_);
        seen_.push_back(seen);
        ports_.insert(req.remote_port);
        reply = reply_;
      }
      if (delay_.count() > 0) std::this_thread::sleep_for(delay_);
      if (reply) {
        reply(seen, res);
      } else {
        res.set_content(EchoReply(seen), "text/xml");
      }
    });
    server_.Get("/client/yzm.yzm", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard lock(mutex_);
        ports_.insert(req.remote_port);
      }
      res.set_content(std::string("\xFF\xD8\xFF\xE0 jpeg bytes", 15), "image/jpeg");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  ~FakeService() {
    ReleaseStalled();
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path = "/client/rbc.svc") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Port() const { return port_; }

  // The signed reply answering a request with its sid.
  static std::string EchoReply(const SeenRequest& seen) {
    if (!seen.decoded.ok)
      return BuildSignedReply(BuildAnswerText("9999", seen.decoded.error), TestKey(), "1001",
                              seen.decoded.error);
    return BuildSignedReply(
        BuildAnswerText("0000", "成功", "<echo sid=\"" + seen.decoded.sid + "\"/>"), TestKey());
  }

  void SetReply(Reply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
  }
  // Every request is answered after this delay (set before requests start).
  void SetDelay(std::chrono::milliseconds delay) { delay_ = delay; }

  // A reply that never comes until the test ends (or ReleaseStalled).
  void StallReplies() {
    SetReply([this](const SeenRequest&, httplib::Response& res) {
      std::unique_lock lock(stallMutex_);
      stallCv_.wait_for(lock, std::chrono::seconds(10), [&] { return released_; });
      res.set_content("", "text/plain");
    });
  }
  void ReleaseStalled() {
    {
      std::lock_guard lock(stallMutex_);
      released_ = true;
    }
    stallCv_.notify_all();
  }

  std::vector<SeenRequest> Seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  size_t Connections() const {
    std::lock_guard lock(mutex_);
    return ports_.size();
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<SeenRequest> seen_;
  std::set<int> ports_;
  Reply reply_;
  std::chrono::milliseconds delay_{0};
  std::mutex stallMutex_;
  std::condition_variable stallCv_;
  bool released_ = false;
};

}  // namespace protocol::testing
