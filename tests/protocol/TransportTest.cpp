#include <gtest/gtest.h>

#include <future>

#include "FakeService.h"
#include "../support/TimeScale.h"
#include "protocol/Codec.h"
#include "protocol/TZcHttp.h"

namespace protocol {
namespace {

using testing::FakeService;
using testing::SeenRequest;
using Kind = ProxyDecision::Kind;

// A loopback web server with handlers of the test's choosing: redirect
// chains and a reply that trickles in, which the signed-service fake does not
// speak.
class Loopback {
 public:
  explicit Loopback(const std::function<void(httplib::Server&)>& routes) {
    routes(server_);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Loopback() {
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// "/hop/N" sends the client on to "/hop/N-1" until "/hop/0" answers, for a
// GET as for a POST (kept a POST by 307).
void RedirectChain(httplib::Server& server) {
  auto hop = [](const httplib::Request& req, httplib::Response& res) {
    int left = std::stoi(req.matches[1]);
    if (left == 0) {
      res.set_content("arrived", "text/plain");
    } else {
      res.status = req.method == "POST" ? 307 : 302;
      res.set_header("Location", "/hop/" + std::to_string(left - 1));
    }
  };
  server.Get(R"(/hop/(\d+))", hop);
  server.Post(R"(/hop/(\d+))", hop);
}

TEST(ParseSystemProxy, BrowserSettingValues) {
  struct Case {
    bool enable;
    std::string server;
    Kind kind;
    std::string host;
    int port;
  };
  const Case cases[] = {
      {false, "10.0.0.1:3128", Kind::Clear, "", 0},
      {true, "10.0.0.1:3128", Kind::Set, "10.0.0.1", 3128},
      {true, "a:8080", Kind::Keep, "", 0},
      {true, "", Kind::Keep, "", 0},
      {true, "ftp=1.2.3.4:21;http=10.1.1.1:8080;https=10.2.2.2:443", Kind::Set, "10.1.1.1", 8080},
      {true, "HTTP=PROXY.Example.LAN:8000;HTTPS=other:9000", Kind::Set, "proxy.example.lan", 8000},
      {true, "http=10.1.1.1:8080", Kind::Set, "10.1.1.1", 8080},
  };
  for (const auto& c : cases) {
    auto d = ParseSystemProxy(c.enable, c.server);
    EXPECT_EQ(d.kind, c.kind) << c.server;
    EXPECT_EQ(d.host, c.host) << c.server;
    EXPECT_EQ(d.port, c.port) << c.server;
  }
  for (std::string bad : {"proxyhost-without-port", "10.0.0.1:80a0", "http=host:;x"})
    EXPECT_THROW(ParseSystemProxy(true, bad), ProtocolError) << bad;
}

TEST(ParseSystemProxy, DisabledClearsAnEarlierProxy) {
  TZcHttp http;
  http.ApplyProxy(ParseSystemProxy(true, "10.0.0.1:3128"));
  EXPECT_EQ(http.ProxyHost(), "10.0.0.1");
  http.ApplyProxy(ParseSystemProxy(true, "a:1"));  // too short: kept
  EXPECT_EQ(http.ProxyPort(), 3128);
  http.ApplyProxy(ParseSystemProxy(false, "10.0.0.1:3128"));
  EXPECT_EQ(http.ProxyHost(), "");
  EXPECT_EQ(http.ProxyPort(), 0);
}

TEST(TZcHttp, PostsFormWithFixedHeadersAndKeepsConnection) {
  FakeService svc;
  svc.SetReply(
      [](const SeenRequest& s, httplib::Response& res) { res.set_content(s.body, "text/plain"); });
  TZcHttp http;
  http.SetEncodeParams(false);
  for (int i = 0; i < 3; ++i) {
    std::string body;
    ASSERT_TRUE(http.PostForm(svc.Url(), {"message=a%2Bb", "checkor=00ff"}, body));
    EXPECT_EQ(body, "message=a%2Bb&checkor=00ff");
  }
  auto seen = svc.Seen();
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].userAgent,
            "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US; rv:1.9.2.6pre) Gecko/20100623 "
            "Namoroka/3.6.6pre");
  EXPECT_EQ(seen[0].accept, "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
  EXPECT_EQ(svc.Connections(), 1u);
}

TEST(TZcHttp, LibraryEscapingOfFormValuesIsSwitchable) {
  FakeService svc;
  svc.SetReply(
      [](const SeenRequest& s, httplib::Response& res) { res.set_content(s.body, "text/plain"); });
  TZcHttp http;
  std::string body;
  ASSERT_TRUE(http.PostForm(svc.Url(), {"message=a+b/c="}, body));
  EXPECT_EQ(body, "message=a%2Bb%2Fc%3D");
  http.SetEncodeParams(false);
  body.clear();
  ASSERT_TRUE(http.PostForm(svc.Url(), {"message=a+b/c="}, body));
  EXPECT_EQ(body, "message=a+b/c=");
}

TEST(TZcHttp, FailuresReturnFalse) {
  FakeService svc;
  svc.SetReply([](const SeenRequest&, httplib::Response& res) {
    res.status = 500;
    res.set_content("oops", "text/plain");
  });
  TZcHttp http;
  std::string body;
  EXPECT_FALSE(http.PostForm(svc.Url(), {"a=b"}, body));
  int closedPort;
  {
    FakeService gone;
    closedPort = gone.Port();
  }
  EXPECT_FALSE(
      http.PostForm("http://127.0.0.1:" + std::to_string(closedPort) + "/x", {"a=b"}, body));
}

TEST(TZcHttp, SilentServerTimesOutAndNextPostUsesNewConnection) {
  FakeService svc;
  TZcHttp http(HttpTimeouts{betdesk::testing::Scaled(std::chrono::milliseconds(300)),
                            betdesk::testing::Scaled(std::chrono::milliseconds(2000))});
  http.SetEncodeParams(false);
  std::string body;
  ASSERT_TRUE(http.PostForm(svc.Url(), {"a=b"}, body));
  svc.StallReplies();
  body.clear();
  EXPECT_FALSE(http.PostForm(svc.Url(), {"a=b"}, body));
  svc.SetReply(nullptr);
  body.clear();
  EXPECT_TRUE(http.PostForm(svc.Url(), {"a=b"}, body));
  auto seen = svc.Seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].remotePort, seen[0].remotePort);  // the stalled post reused the connection
  EXPECT_NE(seen[2].remotePort, seen[1].remotePort);  // the time-out closed it
}

TEST(TZcHttp, GetHelpers) {
  FakeService svc;
  std::string text = "untouched";
  EXPECT_TRUE(HttpTryGetText(svc.Url("/client/yzm.yzm"), text));
  EXPECT_EQ(text.substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(HttpGetText(svc.Url("/missing")), "");
  text = "untouched";
  EXPECT_FALSE(HttpTryGetText(svc.Url("/missing"), text));
  EXPECT_EQ(text, "untouched");
}

TEST(TZcHttp, ClientsOfOneCookieStoreShareCookies) {
  FakeService svc;
  svc.SetReply([](const SeenRequest&, httplib::Response& res) {
    res.set_header("Set-Cookie", "sess=abc; Path=/");
    res.set_content("ok", "text/plain");
  });
  CookieShare share;
  TZcHttp first;
  TZcHttp second;
  first.AttachCookies(share);
  second.AttachCookies(share);
  std::string body;
  ASSERT_TRUE(first.PostForm(svc.Url(), {"a=b"}, body));
  ASSERT_TRUE(second.PostForm(svc.Url(), {"a=b"}, body));
  EXPECT_EQ(svc.Seen().at(1).cookie, "sess=abc");
}

// Other layers prove that no request runs on their user-interface thread by
// watching this report, so every kind of request must pass through it, also
// the failing ones.
TEST(TZcHttp, EveryRequestIsReportedWithItsThread) {
  FakeService svc;
  std::mutex mutex;
  std::vector<std::thread::id> calls;
  SetTransportCallObserver([&](std::thread::id id) {
    std::lock_guard lock(mutex);
    calls.push_back(id);
  });
  std::string body;
  TZcHttp http;
  EXPECT_TRUE(http.PostForm(svc.Url(), {"a=b"}, body));
  http.Get(svc.Url("/client/yzm.yzm"), body);
  EXPECT_FALSE(HttpTryGetText(svc.Url("/missing"), body));
  std::thread::id worker;
  std::thread([&] {
    worker = std::this_thread::get_id();
    TZcHttp other;
    std::string b;
    other.PostForm(svc.Url(), {"a=b"}, b);
  }).join();
  SetTransportCallObserver(nullptr);
  EXPECT_TRUE(http.PostForm(svc.Url(), {"a=b"}, body));  // no longer reported
  const std::vector<std::thread::id> expected = {
      std::this_thread::get_id(), std::this_thread::get_id(), std::this_thread::get_id(), worker};
  EXPECT_EQ(calls, expected);
}

// What a reply may bring in is bounded: its length, the redirects it sends
// the client through. Each row is one reply against the client's settings.
TEST(TZcHttp, RepliesBeyondTheirBoundsFailTheRequest) {
  FakeService svc;
  std::atomic<size_t> replyLength{0};
  svc.SetReply([&](const SeenRequest&, httplib::Response& res) {
    res.set_content(std::string(replyLength.load(), 'x'), "text/plain");
  });
  Loopback hops(RedirectChain);
  struct Case {
    const char* why;
    size_t replyBytes;  // length of the service's reply (0: the redirect chain instead)
    int hops;           // redirects before the answer
    bool ok;
    const char* error;  // part of LastError when the post fails
  };
  const Case cases[] = {
      {"a reply as long as the cap is read whole", 1000, 0, true, ""},
      {"one byte over the cap stops the reading", 1001, 0, false, "longer than 1000 bytes"},
      {"a far longer reply fails the same way", 200000, 0, false, "longer than 1000 bytes"},
      {"five redirects are followed", 0, 5, true, ""},
      {"a sixth redirect fails the request", 0, 6, false, "edirect"},
  };
  HttpTimeouts limits;
  limits.maxReplyBytes = 1000;
  TZcHttp http(limits);
  for (const auto& c : cases) {
    replyLength = c.replyBytes;
    std::string url = c.replyBytes ? svc.Url() : hops.Url("/hop/" + std::to_string(c.hops));
    std::string body;
    EXPECT_EQ(http.PostForm(url, {"a=b"}, body), c.ok) << c.why;
    EXPECT_LE(body.size(), limits.maxReplyBytes) << c.why;
    EXPECT_NE(http.LastError().find(c.error), std::string::npos)
        << c.why << ": " << http.LastError();
    if (!c.ok) continue;
    EXPECT_EQ(body, c.replyBytes ? std::string(c.replyBytes, 'x') : "arrived") << c.why;
  }
  // A GET (the verification picture) is bound the same way and throws.
  std::string body;
  EXPECT_NO_THROW(http.Get(hops.Url("/hop/5"), body));
  EXPECT_THROW(http.Get(hops.Url("/hop/6"), body), ProtocolError);
}

// A server that keeps sending a byte now and then never lets the silence
// time-out expire; the deadline ends the request all the same.
TEST(TZcHttp, DeadlineEndsAReplyThatTricklesIn) {
  std::promise<void> clientGone;
  auto gone = clientGone.get_future().share();
  Loopback trickle([gone](httplib::Server& server) {
    server.Post("/slow", [gone](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [gone](size_t, httplib::DataSink& sink) {
        // A byte every 20 ms, until the client hangs up or the test ends.
        for (int i = 0; i < 1000; ++i) {
          if (!sink.write("x", 1)) return false;
          if (gone.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready)
            return false;
        }
        sink.done();
        return true;
      });
    });
  });
  HttpTimeouts settings;
  settings.read = std::chrono::milliseconds(10000);  // never reached: bytes keep coming
  settings.deadline = std::chrono::milliseconds(300);
  TZcHttp http(settings);
  std::string body;
  EXPECT_FALSE(http.PostForm(trickle.Url("/slow"), {"a=b"}, body));
  EXPECT_EQ(http.LastError(), "the request did not finish within 300 ms");
  clientGone.set_value();
}

}  // namespace
}  // namespace protocol
