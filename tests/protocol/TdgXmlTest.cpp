/*
 * Exercises the XML wrappers from building a request, through loading text, to encoding a payload
 * and reading it back. Strings are UTF-8 in memory and GBK inside a payload. Loading decides the
 * success flag: the plain wrappers need well-formed XML with errcode 0000, and TdgMsgXml also
 * needs a digest that matches its key.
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

TEST(TdgXml, ConstructorsGiveTheRootsOfEachKind) {
  TdgXml req("8201", "");
  // The declaration says gbk to suit the payload, although the string returned here is UTF-8.
  EXPECT_EQ(req.GetXml(), R"(<?xml version="1.0" encoding="gbk"?><Req sid="8201" memo=""/>)");
  TdgReqXml query("8231", "", "Query");
  query.SetQueryAttr("lottype", "23");
  query.SetQueryAttr("type", "0");
  query.SetQueryAttr("lottype", "9");  // overwrites, keeps the order
  EXPECT_EQ(
      query.GetXml(),
      R"(<?xml version="1.0" encoding="gbk"?><Req sid="8231" memo=""><Query lottype="9" type="0"/></Req>)");
  EXPECT_EQ(query.GetQueryName(), "Query");
  EXPECT_EQ(query.GetQueryAttr("type"), "0");
  EXPECT_EQ(TdgRespXml().Root().name(), std::string("Resp"));
  TdgMsgXml msg(TestKey());
  // Before any load there is no error code, and success starts as false.
  EXPECT_EQ(msg.GetErrCode(), "");
  EXPECT_FALSE(msg.GetSuccess());
}

TEST(TdgXml, LoadXmlSetsSuccessFromErrcodeOnly) {
  struct Case {
    std::string text;
    bool success;
  };
  // The errcode must match exactly, so "0" and "0000 " fail, while the root's name does not
  // matter. The last row has the right code but an unclosed root, and the parse error outweighs
  // it.
  const Case cases[] = {
      {R"(<Resp errcode="0000"/>)", true},
      {R"(<?xml version="1.0"?><Other errcode="0000"><a/></Other>)", true},
      {R"(<Resp errcode="0000 "/>)", false},
      {R"(<Resp errcode="0"/>)", false},
      {R"(<Resp/>)", false},
      {"", false},
      {"not xml at all", false},
      {R"(<Resp errcode="0000">)", false},
  };
  for (const auto& c : cases) {
    TdgRespXml x;
    x.LoadXml(c.text);
    EXPECT_EQ(x.GetSuccess(), c.success) << c.text;
  }
}

TEST(TdgXml, FailedParseKeepsTheOldDocument) {
  TdgRespXml x;
  x.LoadXml(R"(<Resp errcode="0000" errdesc="ok"/>)");
  x.LoadXml("<broken");
  // The flag is reset while the description still comes from the earlier document, so callers must
  // check success before trusting other values.
  EXPECT_FALSE(x.GetSuccess());
  EXPECT_EQ(x.GetErrDesc(), "ok");
}

TEST(TdgXml, EncodedXmlCarriesGbkAndComesBackAsUtf8) {
  TdgRespXml answer;
  answer.LoadXml(R"(<Resp errcode="0001" errdesc="余额不足"/>)");
  std::string payload = answer.GetEncodedXml();
  std::string wire = DecodePayload(payload);
  EXPECT_TRUE(gbk::IsValid(wire));
  // Validity alone would not prove the conversion, since UTF-8 bytes can also happen to form valid
  // GBK.
  EXPECT_NE(wire.find(gbk::FromUtf8("余额不足")), std::string::npos);

  TdgRespXml back;
  back.SetEncodedXml(payload);
  EXPECT_EQ(back.GetErrCode(), "0001");
  EXPECT_EQ(back.GetErrDesc(), "余额不足");
  EXPECT_FALSE(back.GetSuccess());

  TdgRespXml empty;
  // An empty payload just leaves success false, whereas one that cannot be decoded throws.
  empty.SetEncodedXml("");
  EXPECT_FALSE(empty.GetSuccess());
  EXPECT_THROW(empty.SetEncodedXml("abc"), ProtocolError);
}

TEST(TdgReqXml, LoadedRequestKeepsBodyAndTag) {
  TdgReqXml req("", "", "");
  req.LoadXml(BuildRequestText("8019", R"(<user username="张三" password="p&amp;w"/>)"));
  // The tag lives in the object alone and does not appear in the XML compared below.
  req.SetTag(7);
  EXPECT_EQ(req.GetSid(), "8019");
  EXPECT_EQ(req.GetQueryName(), "user");
  // Reading an attribute resolves its entities, so p&amp;w comes back as p&w.
  EXPECT_EQ(req.GetQueryAttr("password"), "p&w");
  EXPECT_EQ(req.GetTag(), 7);
  // Written back out, the value stays escaped and the declaration stays.
  EXPECT_EQ(
      req.GetXml(),
      R"(<?xml version="1.0" encoding="gbk"?><Req sid="8019" memo=""><user username="张三" password="p&amp;w"/></Req>)");
}

TEST(TdgReqXml, EmptyBodyStaysWellFormedAndSigned) {
  TdgReqXml req("", "", "");
  req.LoadXml(BuildRequestText("8247", ""));
  EXPECT_EQ(req.GetSid(), "8247");
  // With no element under the root, the query name is empty rather than an error.
  EXPECT_EQ(req.GetQueryName(), "");
  TdgXml back;
  back.SetEncodedXml(req.GetEncodedXml());
  EXPECT_EQ(back.GetSid(), "8247");
  EXPECT_FALSE(back.Root().first_child());
  // An empty body is signed like any other and still gives two form lines.
  EXPECT_EQ(SignedFormLines(req.GetEncodedXml(), TestKey(), DigestCase::Lower).size(), 2u);
}

TEST(TdgMsgXml, ChecksDigestOfRootTextInEitherCase) {
  auto key = TestKey();
  std::string answer = BuildAnswerText("0000", "");
  std::string lower = BuildSignedReply(answer, key);
  std::string upper = BuildSignedReply(answer, key, "0000", "", DigestCase::Upper);
  // This key is 23 bytes long too, so the row fails on the digest and not on the key's length.
  std::string otherKey = BuildSignedReply(answer, SigningKey("another-key-of-23-bytes"));
  // Signed with the right key, so the outer errcode 1001 is what makes it fail.
  std::string refused = BuildSignedReply(answer, key, "1001", "签名错误");

  struct Case {
    const char* what;
    std::string body;
    bool success;
  };
  const Case cases[] = {
      {"lower-case digest", lower, true},
      {"upper-case digest", upper, true},
      {"signed with another key", otherKey, false},
      {"outer errcode not 0000", refused, false},
      {"empty body", "", false},
      {"not xml", "<html>busy</html", false},
  };
  for (const auto& c : cases) {
    // A new object for each row keeps one reply's result from carrying over to the next.
    TdgMsgXml msg(key);
    msg.LoadXml(c.body);
    EXPECT_EQ(msg.GetSuccess(), c.success) << c.what;
  }
  TdgMsgXml msg(key);
  msg.LoadXml(refused);
  // A refused reply still yields its code and description, which a caller can show.
  EXPECT_EQ(msg.GetErrCode(), "1001");
  EXPECT_EQ(msg.GetErrDesc(), "签名错误");  // UTF-8 on the wire, read as is
}

}  // namespace
}  // namespace protocol
