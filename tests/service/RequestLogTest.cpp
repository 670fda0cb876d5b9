// The request log of the service: one line per command with its code, its
// outcome and the time taken, and never a password, a key or a body.
#include <mutex>
#include <vector>

#include "common/Log.h"
#include "tests/service/Fixture.h"

namespace betsvc::testing {
namespace {

// Keeps each log message as one string, category first, behind a mutex.
struct Capture : common::ILogSink {
  std::mutex mutex;
  std::vector<std::string> lines;
  void Write(common::LogLevel, std::string_view category, std::string_view message) override {
    std::lock_guard lock(mutex);
    // Copies the text, because the views need not outlive the call.
    lines.push_back(std::string(category) + " " + std::string(message));
  }
  // The service's threads write while the test reads.
  std::vector<std::string> Lines() {
    // Returns a copy made under the lock, so the caller can walk it while more lines arrive.
    std::lock_guard lock(mutex);
    return lines;
  }
};

class RequestLogTest : public ServiceFixture {
 protected:
  void SetUp() override {
    // Has to be set before the base SetUp, which starts the service.
    logRequests_ = true;
    ServiceFixture::SetUp();
    // Installed after the service has started, so start-up messages do not disturb the count of
    // lines.
    common::SetLogSink(&capture_);
  }
  void TearDown() override {
    // Taken out first, so nothing logged while the service stops reaches capture_, and no pointer
    // to it remains once the fixture is gone.
    common::SetLogSink(nullptr);
    ServiceFixture::TearDown();
  }
  Capture capture_;
};

TEST_F(RequestLogTest, ALoginIsLoggedWithoutItsPasswordKeyOrBody) {
  const std::string password = "pw-Never-In-Logs-77";
  AddUser(service_->Conn(), "bob", password, 0);
  // Fetching the picture opens the captcha session whose code is read next.
  client_->FetchImage();
  const std::string code = *service_->CaptchaOf(service_->CaptchaSessions().at(0));
  const std::string body = protocol::commands::Login("bob", password, code);
  EXPECT_EQ(client_->Send("8019", body).ErrCode(), "0000");
  // The wrong password contains the real one, so the search below also covers the refused login.
  EXPECT_NE(
      client_->Send("8019", protocol::commands::Login("bob", "wrong-" + password, code)).ErrCode(),
      "0000");

  const std::vector<std::string> lines = capture_.Lines();
  // One line for each login; fetching the picture adds none.
  ASSERT_EQ(lines.size(), 2u);
  // rfind from position 0 tests for a prefix, leaving out the time taken, which varies.
  EXPECT_EQ(lines[0].rfind("betsvc.request request 8019 from 127.0.0.1: 0000 in ", 0), 0u)
      << lines[0];
  EXPECT_EQ(lines[1].find(": 0000 "), std::string::npos) << "the refusal's own code";
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("Never-In-Logs"), std::string::npos) << line;
    EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    EXPECT_EQ(line.find("username"), std::string::npos) << line;
    EXPECT_LT(line.size(), 100u) << "no room for a body: " << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

// Checks the formatting alone, without a service. The line break becomes a question mark and the
// code is cut to 16 characters, so "8224?request 8101" loses its last digit. 1500 microseconds
// print as 1.500 ms.
TEST(RequestLogLine, OutsideTextsCannotForgeALine) {
  struct Case {
    std::string sid;
    std::string expected;
    const char* why;
  };
  const Case cases[] = {
      {"8224", "request 8224 from 127.0.0.1: 0000 in 1.500 ms", "an ordinary command"},
      {"", "request - from 127.0.0.1: 0000 in 1.500 ms", "a request without a code"},
      {"8224\nrequest 8101", "request 8224?request 810 from 127.0.0.1: 0000 in 1.500 ms",
       "a line break in the code neither starts a line nor runs on"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RequestLogLine("127.0.0.1", c.sid, "0000", std::chrono::microseconds(1500)),
              c.expected)
        << c.why;
  EXPECT_EQ(AnswerErrCode(R"(<?xml version="1.0"?><Resp errcode="2001" errdesc="x"/>)"), "2001");
  // An answer without an errcode is logged as a dash, so the field is never blank.
  EXPECT_EQ(AnswerErrCode("<Resp/>"), "-");
}

}  // namespace
}  // namespace betsvc::testing
