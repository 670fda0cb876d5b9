#include "tests/service/Fixture.h"

namespace betsvc::testing {
namespace {

using EnvelopeTest = ServiceFixture;

TEST_F(EnvelopeTest, AcceptsTheDigestInEitherCaseAndSignsTheReply) {
  // The pooled route sends a lower-case digest and checks the reply's checkor.
  Reply r = client_->Send("8247", protocol::commands::ServerTime());
  EXPECT_EQ(r.outerErrcode, "0000");
  EXPECT_TRUE(r.server.success) << r.server.errDesc;
  EXPECT_EQ(r.ErrCode(), "0000");
  // The plain route sends the same digest in upper case.
  auto plain = client_->Plain("8247", protocol::commands::ServerTimeAtStartup());
  ASSERT_TRUE(plain.has_value());
  EXPECT_NE(plain->find("<time "), std::string::npos) << *plain;
}

TEST_F(EnvelopeTest, RefusesBadSignaturesAndDoesNothing) {
  std::string body = Trade("3", OpenIssue(3), 1, 1, 2, "01 02 03 04 05 06+07");
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"gbk\"?><Req sid=\"8101\" memo=\"\">" + body + "</Req>";
  std::string payload = protocol::EncodePayload(gbk::FromUtf8(doc));
  std::string good = protocol::Md5Hex(payload + kKey);
  std::string flipped = good;
  flipped[0] = flipped[0] == 'a' ? 'b' : 'a';
  struct Case {
    const char* what;
    std::string form;
  };
  const Case cases[] = {
      {"wrong digest", "message=" + protocol::UrlEscape(payload) + "&checkor=" + flipped},
      {"digest under another key", "message=" + protocol::UrlEscape(payload) +
                                       "&checkor=" + protocol::Md5Hex(payload + "other")},
      {"digest of the payload alone",
       "message=" + protocol::UrlEscape(payload) + "&checkor=" + protocol::Md5Hex(payload)},
      {"no checkor", "message=" + protocol::UrlEscape(payload)},
      {"no message", "checkor=" + good},
      {"empty body", ""},
      {"signed but damaged payload",
       "message=abc&checkor=" + protocol::Md5Hex(std::string("abc") + kKey)},
  };
  for (const Case& c : cases) {
    Reply r = client_->Post(c.form);
    EXPECT_FALSE(r.outerErrcode.empty()) << c.what;
    EXPECT_NE(r.outerErrcode, "0000") << c.what;
  }
  EXPECT_EQ(Balance(), "1000.00") << "a refused purchase must not be charged";
  // The same form with the right digest goes through.
  Reply ok = client_->Post("message=" + protocol::UrlEscape(payload) + "&checkor=" + good);
  EXPECT_EQ(ok.ErrCode(), "0000") << ok.ErrDesc();
  EXPECT_EQ(Balance(), "998.00");
}

TEST_F(EnvelopeTest, RefusesMalformedDocumentsAndUnknownCommands) {
  for (const char* doc :
       {"<?xml version=\"1.0\"?><Req sid=\"8247\"", "<Other sid=\"8247\"/>", "not xml at all"}) {
    std::string payload = protocol::EncodePayload(doc);
    Reply r = client_->Post("message=" + protocol::UrlEscape(payload) +
                            "&checkor=" + protocol::Md5Hex(payload + kKey));
    // Refused either as a whole or as a command, never answered as a success.
    EXPECT_FALSE(r.outerErrcode.empty()) << doc;
    EXPECT_TRUE(r.outerErrcode != "0000" || r.ErrCode() != "0000") << doc;
  }
  EXPECT_NE(client_->Send("8999", "").ErrCode(), "0000") << "an unknown command is refused";
}

TEST_F(EnvelopeTest, OuterReplySuitsThePlainRoute) {
  // The plain route cuts the payload between the first "\">" and the last six
  // characters, so the root must have a three-letter name and end its start
  // tag with a quoted attribute.
  auto res = client_->Http().Post(
      "/client/rbc.svc",
      [&] {
        std::string doc =
            "<?xml version=\"1.0\" encoding=\"gbk\"?><Req sid=\"8247\" memo=\"\"></Req>";
        std::string p = protocol::EncodePayload(doc);
        return "message=" + protocol::UrlEscape(p) + "&checkor=" + protocol::Md5Hex(p + kKey);
      }(),
      "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  const std::string& body = res->body;
  ASSERT_EQ(body.rfind("<?xml", 0), 0u);
  size_t start = body.find("\">") + 2;
  std::string inner = body.substr(start, body.size() - 6 - start);
  std::string answer = gbk::ToUtf8(protocol::DecodePayload(inner));
  EXPECT_NE(answer.find("<time "), std::string::npos) << answer;
}

}  // namespace
}  // namespace betsvc::testing
