#include <gtest/gtest.h>

#include "FakeService.h"
#include "protocol/Codec.h"
#include "protocol/TZcHttp.h"

namespace protocol {
namespace {

using testing::FakeService;
using testing::SeenRequest;
using Kind = ProxyDecision::Kind;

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
  TZcHttp http(HttpTimeouts{std::chrono::milliseconds(300), std::chrono::milliseconds(2000)});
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
  const std::vector<std::thread::id> expected = {std::this_thread::get_id(),
                                                 std::this_thread::get_id(),
                                                 std::this_thread::get_id(), worker};
  EXPECT_EQ(calls, expected);
}

}  // namespace
}  // namespace protocol
