/*
 * Runs the BetcliSend command in-process against a fake service and checks its exit status and
 * printed text. The fixture owns the service and a temporary key file; Args builds a command line
 * from them and Send runs it with the output captured. Status 0 means an answer came back, even a
 * refusal, 1 a failed exchange or an unusable key, and 2 a usage error.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "Commands.h"
#include "FakeService.h"

namespace protocol {
namespace {

using testing::FakeService;
using testing::SeenRequest;
using testing::TempDir;
using testing::TestKey;

struct CliRun {
  int status;
  std::string out;
};

class BetcliSendTest : public ::testing::Test {
 protected:
  // Stderr is captured to keep it out of the test log, then dropped. Both captures must end before
  // the next Send, as googletest allows one capture per stream at a time.
  CliRun Send(std::vector<std::string> args) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int status = BetcliSend(args);
    std::string out = ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    return {status, out};
  }
  std::vector<std::string> Args(const std::string& route, const std::string& code,
                                const std::string& body) {
    return {"--url", svc.Url(), "--key-file", keyFile, "--route", route, code, body};
  }

  FakeService svc;
  TempDir dir;
  // Declared after dir because members are initialised in declaration order and this initialiser
  // writes into that folder.
  std::string keyFile = dir.Write("key", std::string(testing::kTestKeyBytes) + "\n");
};

TEST_F(BetcliSendTest, EveryRoutePrintsTheFiveLines) {
  for (std::string route : {"pooled", "plain", "verified"}) {
    auto r = Send(Args(route, "8224", R"(<user username="张三" password="p" />)"));
    EXPECT_EQ(r.status, 0) << route;
    EXPECT_TRUE(r.out.starts_with("1\n0000\n0000\n成功\n<?xml")) << route << ": " << r.out;
    EXPECT_NE(r.out.find(R"(<echo sid="8224"/>)"), std::string::npos) << route;
  }
  EXPECT_NE(svc.Seen().back().decoded.requestXml.find("张三"), std::string::npos);
}

TEST_F(BetcliSendTest, RefusedCommandAndTransportFailure) {
  svc.SetReply([](const SeenRequest&, httplib::Response& res) {
    res.set_content(BuildSignedReply(BuildAnswerText("2001", "余额不足"), TestKey()), "text/xml");
  });
  auto refused = Send(Args("pooled", "8101", "<trade/>"));
  EXPECT_EQ(refused.status, 0);
  // The signed envelope keeps its own 0000 on the second line; the 2001 comes from the answer
  // inside it and turns the first line to 0.
  EXPECT_TRUE(refused.out.starts_with("0\n0000\n2001\n余额不足\n")) << refused.out;

  svc.SetReply([](const SeenRequest&, httplib::Response& res) { res.status = 503; });
  for (std::string route : {"pooled", "plain", "verified"}) {
    auto failed = Send(Args(route, "8101", "<trade/>"));
    EXPECT_EQ(failed.status, 1) << route;
    // A failure still prints five lines, a 0 and four empty ones, so the line count is the same as
    // for a short answer header.
    EXPECT_EQ(failed.out, "0\n\n\n\n\n") << route;
  }
}

TEST_F(BetcliSendTest, UsageErrors) {
  // An empty body is a valid argument, so the fourth row fails because the body is absent, not
  // because it is empty.
  const std::vector<std::string> cases[] = {
      {},
      {"--url", svc.Url(), "8247", ""},
      {"--url", svc.Url(), "--key-file", keyFile, "--route", "carrier-pigeon", "8247", ""},
      {"--url", svc.Url(), "--key-file", keyFile, "8247"},
      {"--url", svc.Url(), "--key-file", keyFile, "--bogus", "8247", ""},
  };
  for (const auto& args : cases) EXPECT_EQ(Send(args).status, 2);
  // The command line is well formed here; the key's length is refused later, hence 1 rather than
  // 2.
  EXPECT_EQ(Send({"--url", svc.Url(), "--key-file", dir.Write("bad", "short"), "8247", ""}).status,
            1);
}

// --deadline ends the exchange however slowly the reply trickles in (the
// silence time-out of a minute never trips while bytes keep coming).
TEST_F(BetcliSendTest, DeadlineEndsATricklingReply) {
  std::atomic<bool> done{false};
  svc.SetReply([&done](const SeenRequest&, httplib::Response& res) {
    res.set_chunked_content_provider("text/xml", [&done](size_t, httplib::DataSink& sink) {
      // 1500 rounds of 20 ms cap the reply at roughly 30 s, far beyond the 0.3 s deadline.
      for (int i = 0; i < 1500 && !done; ++i) {  // a byte every 20 ms, until the client hangs up
        if (!sink.write(" ", 1)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      sink.done();
      return true;
    });
  });
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  // Called directly because Send discards the stderr text that is checked below.
  int status = BetcliSend({"--url", svc.Url(), "--key-file", keyFile, "--route", "verified",
                           "--deadline", "0.3", "8247", ""});
  std::string out = ::testing::internal::GetCapturedStdout();
  std::string err = ::testing::internal::GetCapturedStderr();
  done = true;
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "0\n\n\n\n\n");
  EXPECT_NE(err.find("did not finish within 300 ms"), std::string::npos) << err;

  // Not a positive number of seconds: a usage error.
  for (std::string bad : {"0", "-1", "soon", "1s", ""})
    EXPECT_EQ(
        Send({"--url", svc.Url(), "--key-file", keyFile, "--deadline", bad, "8247", ""}).status, 2)
        << bad;
}

}  // namespace
}  // namespace protocol
