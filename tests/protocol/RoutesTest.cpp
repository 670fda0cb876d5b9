/*
 * Sends commands over the pooled, plain and verified routes to a fake service and checks which
 * replies each route accepts, refuses quietly or answers with an exception. A test sets the reply
 * first and then sends, and that reply stays in force until the next one is set. The service and
 * the routes share one key, so a reply built with another key stands for one the service did not
 * sign. The later tests run the same reply through every route, calling the pooled one both
 * synchronously and asynchronously, to show that the signature check comes before decoding and
 * that the inflation cap holds on each.
 */
#include <gtest/gtest.h>

#include <future>

#include "FakeService.h"
#include "../support/TimeScale.h"
#include "common/GbkCodec.h"
#include "protocol/Codec.h"
#include "protocol/Routes.h"
#include "protocol/TdgPool.h"
#include "protocol/WireText.h"

namespace protocol {
namespace {

using testing::FakeService;
using testing::SeenRequest;
using testing::TestKey;

// Takes everything after "checkor=", which is 8 characters long, up to the end of the body. The
// request must therefore carry that field, and carry it last.
std::string Digest(const SeenRequest& s) { return s.body.substr(s.body.find("checkor=") + 8); }

// Signs with the key the routes are given and leaves the outer errcode at its default, which the
// routes read as "0000".
std::string SignedAnswer(std::string_view answer) { return BuildSignedReply(answer, TestKey()); }

class RoutesTest : public ::testing::Test {
 protected:
  // No dispatcher is set, so asynchronous handlers run on the worker thread and no test here has
  // to pump a queue.
  PoolSettings Settings() {
    PoolSettings s;
    s.serviceUrl = svc.Url();
    s.verifyImageUrl = svc.Url("/client/yzm.yzm");
    s.key = TestKey();
    // The short read limit keeps the test with stalled replies quick; it is scaled so that slow
    // machines get more time.
    s.timeouts.read = betdesk::testing::Scaled(std::chrono::milliseconds(400));
    return s;
  }
  // The lambda keeps its own copy of the body, because the service calls it for later requests,
  // when the parameter is long gone.
  void Reply(std::string body) {
    svc.SetReply(
        [body](const SeenRequest&, httplib::Response& res) { res.set_content(body, "text/xml"); });
  }

  // As a fixture member the service outlives the pools and routes, which are locals of the test
  // bodies.
  FakeService svc;
};

// The calls are synchronous and made one after another, so seen[0], seen[1] and seen[2] are the
// pooled, plain and verified requests in that order.
TEST_F(RoutesTest, EachRouteIsAcceptedByTheServiceWithItsDigestCase) {
  TdgPooler pool(Settings());
  auto pooled = pool.SendPooled("8224", R"(<user username="张三" password="p"/>)");
  EXPECT_TRUE(pooled.success);
  EXPECT_EQ(pooled.outerErrCode, "0000");
  EXPECT_EQ(pooled.errDesc, "成功");
  EXPECT_NE(pooled.answerXml.find(R"(<echo sid="8224"/>)"), std::string::npos);

  auto plain = pool.SendPlain("8247", "");
  ASSERT_TRUE(plain.has_value());
  EXPECT_NE(plain->find(R"(sid="8247")"), std::string::npos);

  TVerifiedRoute verified(svc.Url(), TestKey());
  std::string answer;
  EXPECT_TRUE(verified.Send("8236", R"(<Query lottype="5"/>)", &answer));
  EXPECT_EQ(verified.LastAnswer(), answer);

  auto seen = svc.Seen();
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& s : seen) EXPECT_TRUE(s.decoded.ok) << s.decoded.error;
  // The first field's name and its "=" take 8 characters, so the value runs from index 8 to the
  // first "&"; with the "&" at 108 it is 100 characters long. The digest covers the unescaped
  // value followed by the key, so a digest over the escaped text would not match.
  EXPECT_EQ(
      Digest(seen[0]),
      Md5Hex(UrlUnescape(seen[0].body.substr(8, seen[0].body.find('&') - 8)) + TestKey().Bytes()));
  EXPECT_EQ(Digest(seen[1]), UpperHex(Digest(seen[1])));
  EXPECT_EQ(Digest(seen[2]).find_first_of("ABCDEF"), std::string::npos);
  // A digest made of digits alone would pass the upper-case comparison whatever the route did.
  // This line makes sure that there is a letter to judge by.
  EXPECT_NE(Digest(seen[1]).find_first_of("ABCDEF"), std::string::npos);
  // The request text travels as GBK.
  EXPECT_NE(seen[0].decoded.requestXml.find("张三"), std::string::npos);
}

// Replies that the client must not take for a good answer.
TEST_F(RoutesTest, OuterReplyChecks) {
  // An outer errcode of "0000" does not mean success: four rows report it and two of those fail,
  // one for its checkor and one because the command itself was refused. errDesc comes from the
  // inner answer, so the outer text of the 1002 reply does not show up in it.
  std::string answer = BuildAnswerText("0000", "");
  std::string good = SignedAnswer(answer);
  std::string payload = EncodePayload(gbk::FromUtf8(answer));
  std::string upperDigest = BuildSignedReply(answer, TestKey(), "0000", "", DigestCase::Upper);
  std::string wrongCheckor = BuildSignedReply(answer, SigningKey("another-key-of-23-bytes"));
  std::string refused = BuildSignedReply(answer, TestKey(), "1002", "报文错误");
  std::string refusedCommand = SignedAnswer(BuildAnswerText("2001", "余额不足"));

  struct Case {
    const char* what;
    std::string reply;
    bool success;
    std::string outerErr;
    std::string errDesc;
  };
  const Case cases[] = {
      {"good", good, true, "0000", ""},
      {"upper-case checkor", upperDigest, true, "0000", ""},
      {"wrong checkor", wrongCheckor, false, "0000", ""},
      {"outer errcode refuses the message", refused, false, "1002", ""},
      {"command refused", refusedCommand, false, "0000", "余额不足"},
      {"not xml", "<html><body>502 Bad Gateway", false, "", ""},
      {"empty body", "", false, "", ""},
  };
  // One pool serves all the rows, so a refused or unreadable reply must also leave it able to
  // handle the next request.
  TdgPooler pool(Settings());
  for (const auto& c : cases) {
    Reply(c.reply);
    auto r = pool.SendPooled("8101", "<trade/>");
    EXPECT_EQ(r.success, c.success) << c.what;
    EXPECT_EQ(r.outerErrCode, c.outerErr) << c.what;
    EXPECT_EQ(r.errDesc, c.errDesc) << c.what;
  }
}

TEST_F(RoutesTest, DamagedPayloadsFailOnEveryRoute) {
  // The checkor is computed over the damaged payload itself, so the signature matches and the
  // failure can only come from decoding.
  auto damaged = [](std::string payload) {
    return "<?xml version=\"1.0\" encoding=\"gbk\"?><Msg errcode=\"0000\" errdesc=\"\" checkor=\"" +
           Md5Hex(payload + TestKey().Bytes()) + "\">" + payload + "</Msg>";
  };
  // Padded Base64 has a length divisible by four. Dropping one character breaks that, as 100 would
  // become 99, while the characters that remain are all valid.
  std::string good = EncodePayload(BuildAnswerText("0000", ""));
  const std::pair<const char*, std::string> cases[] = {
      {"bad Base64 length", damaged(good.substr(1))},
      {"not a zlib stream", damaged(Base64Encode("no zlib here"))},
  };
  TdgPooler pool(Settings());
  TVerifiedRoute verified(svc.Url(), TestKey());
  for (const auto& [what, reply] : cases) {
    Reply(reply);
    // The same damage is reported in two ways: the pooled route returns it as a failed result with
    // a text, while the plain and verified routes throw.
    auto r = pool.SendPooled("8201", "");
    EXPECT_FALSE(r.success) << what;
    EXPECT_FALSE(r.errDesc.empty()) << what;
    EXPECT_THROW(pool.SendPlain("8201", ""), ProtocolError) << what;
    EXPECT_THROW(verified.Send("8201", ""), ProtocolError) << what;
  }
  // The pooled route reads the bad length as the Base64 error.
  Reply(cases[0].second);
  EXPECT_EQ(pool.SendPooled("8201", "").errDesc, "Base64: Incorrect string format");
}

// The cut looks at neither the root's name, its errcode nor its checkor, as the Abc row shows. It
// does need the XML declaration, without which it returns nullopt. An empty root is a different
// result: a value that holds an empty string.
TEST_F(RoutesTest, PlainRouteCutsTheRootTextByPosition) {
  std::string answer = gbk::FromUtf8(R"(<Resp errcode="0000" errdesc="好"><x/></Resp>)");
  std::string payload = EncodePayload(answer);
  struct Case {
    const char* what;
    std::string reply;
    std::optional<std::string> cut;
  };
  const Case cases[] = {
      {"three-letter root",
       R"(<?xml version="1.0"?><Msg errcode="0000" checkor="x">)" + payload + "</Msg>", answer},
      {"no checkor check at all",
       R"(<?xml version="1.0"?><Abc errcode="9" checkor="bad">)" + payload + "</Abc>", answer},
      {"not xml", "<Msg>" + payload + "</Msg>", std::nullopt},
      {"empty root text", R"(<?xml version="1.0"?><Msg a="b"></Msg>)", std::string()},
  };
  for (const auto& c : cases) EXPECT_EQ(CutPlainReply(c.reply), c.cut) << c.what;

  // CutPlainReply returns the bytes as GBK, whereas SendPlain converts them, so the expected text
  // is the UTF-8 form of the same answer.
  TdgPooler pool(Settings());
  std::string signedReply =
      BuildSignedReply(WireToUtf8(answer), TestKey(), "0000", "", DigestCase::Upper);
  Reply("  \r\n" + signedReply + "\r\n");  // white space around the reply is trimmed
  EXPECT_EQ(pool.SendPlain("8247", ""), std::optional<std::string>(WireToUtf8(answer)));
  // A reply that is no XML gives nullopt here and not an exception, unlike a signed payload that
  // fails to decode.
  Reply("busy");
  EXPECT_EQ(pool.SendPlain("8247", ""), std::nullopt);
}

// Unlike the bare cut, the plain route accepts only a reply signed with the key.
TEST_F(RoutesTest, PlainRouteRefusesUnsignedReplies) {
  std::string answer = BuildAnswerText("0000", "", R"(<project id="1"/>)");
  std::string good = SignedAnswer(answer);
  std::string payload = EncodePayload(Utf8ToWire(answer));
  // The digest is taken over the encoded payload and the key, not over the decoded answer or the
  // XML around it.
  std::string digest = Md5Hex(payload + TestKey().Bytes());
  struct Case {
    const char* what;
    std::string reply;
    bool accepted;
  };
  // Two rows carry a digest that is correct in itself. In one it sits inside the errdesc value, so
  // the check must read the real checkor attribute and not search the text; in the other it
  // belongs to the payload with project 1 and must fail for the one with 666.
  const Case cases[] = {
      {"signed", good, true},
      {"upper-case digest", BuildSignedReply(answer, TestKey(), "0000", "", DigestCase::Upper),
       true},
      {"another key", BuildSignedReply(answer, SigningKey("another-key-of-23-bytes")), false},
      {"no checkor", R"(<?xml version="1.0"?><Msg errcode="0000">)" + payload + "</Msg>", false},
      {"digest only inside another value",
       R"(<?xml version="1.0"?><Msg errdesc="checkor=)" + digest + R"(" checkor="0">)" + payload +
           "</Msg>",
       false},
      {"payload altered",
       R"(<?xml version="1.0"?><Msg checkor=")" + digest + R"(">)" +
           EncodePayload(Utf8ToWire(BuildAnswerText("0000", "", R"(<project id="666"/>)"))) +
           "</Msg>",
       false},
  };
  TdgPooler pool(Settings());
  for (const auto& c : cases) {
    // The check is tested alone and then through SendPlain, so the route cannot pass by refusing
    // for some other reason while the check itself says yes.
    EXPECT_EQ(PlainReplySigned(c.reply, TestKey()), c.accepted) << c.what;
    Reply(c.reply);
    EXPECT_EQ(pool.SendPlain("8101", "<trade/>").has_value(), c.accepted) << c.what;
  }
}

TEST_F(RoutesTest, VerifiedRouteIgnoresOuterErrcodeButNeedsAnswerSuccess) {
  TVerifiedRoute verified(svc.Url(), TestKey());
  struct Case {
    const char* what;
    std::string reply;
    bool ok;
    bool decoded;
  };
  // ok and decoded differ in the refused row: Send returns false but still hands out the answer,
  // so the caller can read why. With a wrong checkor the output stays empty.
  const Case cases[] = {
      {"outer errcode other than 0000",
       BuildSignedReply(BuildAnswerText("0000", ""), TestKey(), "5000"), true, true},
      {"answer refused", SignedAnswer(BuildAnswerText("1", "无权限")), false, true},
      {"wrong checkor",
       BuildSignedReply(BuildAnswerText("0000", ""), SigningKey("another-key-of-23-bytes")), false,
       false},
      {"not xml", "Service Unavailable", false, false},
  };
  for (const auto& c : cases) {
    Reply(c.reply);
    // A fresh string for each row, so that text left from an earlier answer cannot pass for a
    // decoded one.
    std::string answer;
    EXPECT_EQ(verified.Send("8205", "", &answer), c.ok) << c.what;
    EXPECT_EQ(!answer.empty(), c.decoded) << c.what;
  }
}

// An outer reply around any payload text, signed with the given key.
std::string OuterAround(const std::string& payload, const SigningKey& key) {
  // The payload goes in as it stands, so it must hold nothing that XML would need escaped. Base64
  // text and the plain words used here meet that.
  return "<?xml version=\"1.0\" encoding=\"gbk\"?><Msg errcode=\"0000\" errdesc=\"\" checkor=\"" +
         Md5Hex(payload + key.Bytes()) + "\">" + payload + "</Msg>";
}

// What each route makes of one reply: accepted, refused quietly, or an error
// raised by decoding it (its text).
struct RouteOutcome {
  bool accepted = false;
  std::string error;  // the decoding error, "" when none was raised
};

class EveryRoute : public RoutesTest {
 protected:
  // The pooled route both ways: the synchronous call and the handler of an
  // asynchronous one (run on the worker, as no dispatcher is given).
  std::vector<std::pair<const char*, RouteOutcome>> Run(const PoolSettings& settings) {
    std::vector<std::pair<const char*, RouteOutcome>> out;
    TdgPooler pool(settings);
    auto pooled = pool.SendPooled("8224", "");
    // errDesc also carries the service's own message, so it serves as the decoding error only
    // because the answers used with Run have an empty description.
    out.push_back({"pooled", {pooled.success, pooled.errDesc}});

    // The handler runs on another thread, and the promise carries its result back. get() blocks
    // until the handler has been called, so a handler that was never called would hang the test
    // instead of failing it.
    std::promise<RouteOutcome> handled;
    pool.PostAsync(BuildRequestText("8224", ""), 0,
                   [&](bool ok, const std::string&, const std::string&, const std::string& desc,
                       pugi::xml_node, int32_t) {
                     handled.set_value({ok, desc});
                   });
    out.push_back({"pooled, asynchronous", handled.get_future().get()});

    RouteOutcome plain;
    try {
      plain.accepted = pool.SendPlain("8224", "").has_value();
    } catch (const ProtocolError& e) {
      plain.error = e.what();
    }
    out.push_back({"plain", plain});

    RouteOutcome verified;
    try {
      // The timeouts have to be passed on explicitly because the inflation cap is one of them.
      // Without them the verified route would run under its defaults and not under the cap being
      // tested.
      TVerifiedRoute route(settings.serviceUrl, settings.key, settings.timeouts);
      verified.accepted = route.Send("8224", "");
    } catch (const ProtocolError& e) {
      verified.error = e.what();
    }
    out.push_back({"verified", verified});
    return out;
  }
};

// The signature is checked before a byte of the payload is decoded: a reply
// that is not signed with the key is never Base64-decoded or inflated, so its
// payload cannot raise a decoding error (nor cost memory) on any route.
TEST_F(EveryRoute, UnsignedPayloadIsNeverDecoded) {
  const SigningKey otherKey("another-key-of-23-bytes");
  // 8 << 20 is 8388608 equal bytes, which deflate packs into a small fraction of that size.
  const std::string bomb = Base64Encode(Deflate(std::string(8 << 20, '<')));
  struct Case {
    const char* why;
    std::string reply;
  };
  const Case cases[] = {
      {"bad Base64 length under another key", OuterAround("abc", otherKey)},
      {"not a zlib stream under another key", OuterAround(Base64Encode("no zlib"), otherKey)},
      {"a zip bomb under another key", OuterAround(bomb, otherKey)},
  };
  PoolSettings settings = Settings();
  // The cap of 65536 bytes makes decoding visible: a route that inflated the bomb before checking
  // the signature would raise the cap's error, and the comparison with an empty error would fail.
  settings.timeouts.maxInflatedBytes = 64 << 10;
  for (const auto& c : cases) {
    Reply(c.reply);
    for (const auto& [route, outcome] : Run(settings)) {
      EXPECT_FALSE(outcome.accepted) << c.why << " on the " << route << " route";
      EXPECT_EQ(outcome.error, "") << c.why << " on the " << route << " route";
    }
  }
  // Signed with the right key, the first payload is decoded and refused.
  Reply(OuterAround("abc", TestKey()));
  // This is the counter-check. The payload "abc" now does raise its error on every route, so the
  // silence above came from the signature and not from errors being lost.
  for (const auto& [route, outcome] : Run(settings)) {
    EXPECT_FALSE(outcome.accepted) << route;
    EXPECT_EQ(outcome.error, "Base64: Incorrect string format") << route;
  }
}

// A correctly signed payload that inflates beyond the cap of the route's
// settings is refused while inflating, on every route.
TEST_F(EveryRoute, SignedZipBombIsStoppedAtTheInflationCap) {
  // An answer of about 8 MB that packs into a few kilobytes.
  std::string answer = BuildAnswerText("0000", "", "<x a=\"" + std::string(8 << 20, 'a') + "\"/>");
  Reply(BuildSignedReply(answer, TestKey(), "0000", "", DigestCase::Upper));
  PoolSettings settings = Settings();
  // The longer read limit keeps a slow reply from timing out, which would fail these checks for a
  // reason that has nothing to do with the cap.
  settings.timeouts.read = std::chrono::milliseconds(5000);
  settings.timeouts.maxInflatedBytes = 64 << 10;
  for (const auto& [route, outcome] : Run(settings)) {
    EXPECT_FALSE(outcome.accepted) << route;
    EXPECT_EQ(outcome.error, "zlib: the data inflates to more than 65536 bytes") << route;
  }
  // Under a cap it fits, the same reply is an answer.
  settings.timeouts.maxInflatedBytes = 16 << 20;
  for (const auto& [route, outcome] : Run(settings)) {
    EXPECT_TRUE(outcome.accepted) << route;
    EXPECT_EQ(outcome.error, "") << route;
  }
}

// Silence from the service is a quiet failure on every route: a failed result with an empty outer
// code, nullopt or false, and no exception to catch.
TEST_F(RoutesTest, ReplyThatNeverComes) {
  svc.StallReplies();
  TdgPooler pool(Settings());
  auto r = pool.SendPooled("8019", "");
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.outerErrCode, "");
  EXPECT_EQ(pool.SendPlain("8019", ""), std::nullopt);
  // This route is built on its own and not by the pool, so it needs short limits of its own to
  // give up soon.
  TVerifiedRoute verified(
      svc.Url(), TestKey(),
      HttpTimeouts{betdesk::testing::Scaled(std::chrono::milliseconds(300)),
                   betdesk::testing::Scaled(std::chrono::milliseconds(1000))});
  EXPECT_FALSE(verified.Send("8019", ""));
}

}  // namespace
}  // namespace protocol
