/*
 * Tests the signed envelope from both ends: the form a client sends and the reply a service
 * returns. A request is packed into a payload, signed with an MD5 digest over payload and key, and
 * then verified; the reply takes the opposite way through TdgMsgXml for the outer message and
 * TdgRespXml for the answer inside. Both sides must use the same key and the digest must match the
 * exact payload, so the refusal cases break one of these conditions at a time.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/GbkCodec.h"
#include "protocol/Codec.h"
#include "protocol/Envelope.h"
#include "protocol/TdgXml.h"

namespace protocol {
namespace {

using testing::TestKey;

// The digest covers the payload before URL escaping, followed directly by the key bytes. The
// requested case affects the checkor line alone, and the body joins message and checkor with an
// ampersand in that order.
TEST(SignedForm, DigestOverPayloadAndKeyInTheRequestedCase) {
  auto key = TestKey();
  std::string payload = EncodePayload(BuildRequestText("8247", ""));
  std::string digest = Md5Hex(payload + key.Bytes());
  auto lower = SignedFormLines(payload, key, DigestCase::Lower);
  auto upper = SignedFormLines(payload, key, DigestCase::Upper);
  EXPECT_EQ(lower[0], "message=" + UrlEscape(payload));
  EXPECT_EQ(lower[1], "checkor=" + digest);
  EXPECT_EQ(upper[1], "checkor=" + UpperHex(digest));
  EXPECT_EQ(SignedFormBody(payload, key, DigestCase::Lower), lower[0] + "&" + lower[1]);
}

TEST(ServiceSide, AcceptsSignedFormsOfBothDigestCases) {
  auto key = TestKey();
  std::string request = BuildRequestText("8019", R"(<user username="李四" password="x"/>)");
  // The payload carries GBK, yet requestXml is compared with the UTF-8 original, so verification
  // has to convert the text back.
  std::string payload = EncodePayload(gbk::FromUtf8(request));
  for (auto dc : {DigestCase::Lower, DigestCase::Upper}) {
    auto r = VerifySignedRequest(SignedFormBody(payload, key, dc), key);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.requestXml, request);
    EXPECT_EQ(r.sid, "8019");
  }
}

TEST(ServiceSide, RefusesBadForms) {
  auto key = TestKey();
  std::string payload = EncodePayload(BuildRequestText("8247", ""));
  std::string good = SignedFormBody(payload, key, DigestCase::Lower);
  // Dropping two characters leaves a length that is not a multiple of 4, which Base64 decoding
  // rejects.
  std::string damaged = payload.substr(0, payload.size() - 2);
  std::string notXml = EncodePayload("just words");
  // The damaged and non-XML payloads are signed correctly, so their refusal must come from the
  // steps after the digest check. The altered payload gains four characters, which keeps its
  // length valid for Base64, but it carries the old digest. The form without a message has the
  // digest that would be right for an empty payload.
  const std::pair<const char*, std::string> cases[] = {
      {"no checkor", "message=" + UrlEscape(payload)},
      {"no message", "checkor=" + Md5Hex(key.Bytes())},
      {"wrong key",
       SignedFormBody(payload, SigningKey("another-key-of-23-bytes"), DigestCase::Lower)},
      {"payload altered after signing",
       "message=" + UrlEscape(payload + "AAAA") + "&" + good.substr(good.find("checkor="))},
      {"damaged payload", SignedFormBody(damaged, key, DigestCase::Lower)},
      {"not xml", SignedFormBody(notXml, key, DigestCase::Lower)},
      {"empty", ""},
  };
  for (const auto& [what, body] : cases) {
    auto r = VerifySignedRequest(body, key);
    EXPECT_FALSE(r.ok) << what;
    EXPECT_FALSE(r.error.empty()) << what;
  }
}

TEST(ServiceSide, SignedReplyIsReadByTheClient) {
  auto key = TestKey();
  // The ampersand and quotes in the description must be escaped in the inner XML and come back
  // unchanged.
  std::string answer = BuildAnswerText("0000", "成功 & \"好\"", R"(<project id="12"/>)");
  std::string reply = BuildSignedReply(answer, key);
  TdgMsgXml outer(key);
  outer.LoadXml(reply);
  // Without a good outer message there is no inner payload worth decoding, so the test stops here.
  ASSERT_TRUE(outer.GetSuccess());
  TdgRespXml inner;
  inner.SetEncodedXml(outer.GetRootText());
  EXPECT_TRUE(inner.GetSuccess());
  EXPECT_EQ(inner.GetErrDesc(), "成功 & \"好\"");
  EXPECT_EQ(std::string(inner.Root().child("project").attribute("id").value()), "12");
  // The plain route cuts the root's text by position: the start tag ends with
  // a quote and ">", the end tag is six characters.
  EXPECT_EQ(reply.substr(reply.size() - 6), "</Msg>");
  // The search takes the first quote directly followed by a closing bracket, so nothing before the
  // end of the root's start tag may contain that pair.
  EXPECT_EQ(reply.substr(reply.find("\">") + 2, outer.GetRootText().size()), outer.GetRootText());
}

}  // namespace
}  // namespace protocol
