// Bounds on what the service takes in, and text that must come back as sent.
#include "tests/service/Fixture.h"

namespace betsvc::testing {
namespace {

using LimitsTest = ServiceFixture;

// Letters that do not compress much, so the request body keeps its size.
std::string Noise(size_t length) {
  std::string out(length, 'a');
  uint32_t x = 12345;
  for (char& c : out) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>('a' + (x >> 16) % 26);
  }
  return out;
}

// A request body over the server's cap is answered with a signed refusal
// naming the cap, which the client's routes read like any other answer.
TEST_F(LimitsTest, RequestOverTheSizeCapGetsASignedRefusalNamingIt) {
  ServerSettings settings;
  settings.maxRequestBytes = 64 << 10;
  Server capped(*service_, settings);
  int port = capped.Start();
  ASSERT_GT(port, 0);
  Client client(port, kKey);  // declared after the server: its connection closes first
  struct Case {
    const char* why;
    size_t noise;  // letters in the body's one attribute
    bool refused;
  };
  const Case cases[] = {
      {"a small request", 10, false},
      {"larger than a form field is usually allowed, under the cap", 20000, false},
      {"over the cap once compressed and encoded", 100000, true},
  };
  for (const auto& c : cases) {
    std::string body = "<Query memo=\"" + Noise(c.noise) + "\"/>";
    Reply pooled = client.Send("8247", body);
    auto plain = client.Plain("8247", body);
    ASSERT_TRUE(plain.has_value()) << c.why << ": the plain route got no signed answer";
    if (c.refused) {
      EXPECT_EQ(pooled.outerErrcode, "1003") << c.why;
      EXPECT_FALSE(pooled.server.success) << c.why;
      EXPECT_NE(pooled.server.errDesc.find("65536"), std::string::npos)
          << c.why << ": " << pooled.server.errDesc;
      EXPECT_NE(plain->find("65536"), std::string::npos) << c.why << ": " << *plain;
    } else {
      EXPECT_TRUE(pooled.server.success) << c.why << ": " << pooled.server.errDesc;
      EXPECT_NE(plain->find("<time "), std::string::npos) << c.why;
    }
  }
  // The refusal did not cost the connection: the next request is served.
  EXPECT_TRUE(client.Send("8247", "").server.success);
}

}  // namespace
}  // namespace betsvc::testing
