#include <gtest/gtest.h>

#include <string>

#include "common/GbkCodec.h"
#include "protocol/Codec.h"

namespace protocol {
namespace {

struct TextCase {
  std::string in;
  std::string out;
};

TEST(UrlEscape, KnownAnswers) {
  const TextCase cases[] = {
      {"AZaz09", "AZaz09"},
      {"a b", "a+b"},
      {"-._*~", "%2D%2E%5F%2A%7E"},
      {"+/=", "%2B%2F%3D"},
      {"\xB2\xCA", "%B2%CA"},
      {std::string("\0\n", 2), "%00%0A"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlEscape(c.in), c.out) << c.in;
}

TEST(UrlEscape, UnescapeRestoresEveryByte) {
  std::string all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  EXPECT_EQ(UrlUnescape(UrlEscape(all)), all);
  EXPECT_EQ(UrlUnescape("100%"), "100%");  // a stray "%" is kept, not read past the end
}

// Long texts are escaped and unescaped sixteen bytes at a time: every byte
// value must come out as it does alone, wherever it stands in a block.
TEST(UrlEscape, EveryByteAtEveryPosition) {
  const std::string before(40, 'a');
  const std::string after(20, 'Z');
  for (int b = 0; b < 256; ++b) {
    std::string alone(1, static_cast<char>(b));
    for (size_t at = 0; at < 34; ++at) {
      std::string text = before.substr(0, at) + alone + after;
      std::string escaped = before.substr(0, at) + UrlEscape(alone) + after;
      ASSERT_EQ(UrlEscape(text), escaped) << b << " at " << at;
      ASSERT_EQ(UrlUnescape(escaped), text) << b << " at " << at;
    }
  }
  // "%" sequences that are not two hexadecimal digits stay as they are,
  // also across a block boundary and at the very end.
  const TextCase kept[] = {
      {std::string(15, 'x') + "%4G%41", std::string(15, 'x') + "%4GA"},
      {std::string(14, 'x') + "%%41+", std::string(14, 'x') + "%A "},
      {std::string(30, 'x') + "%4", std::string(30, 'x') + "%4"},
  };
  for (const auto& c : kept) EXPECT_EQ(UrlUnescape(c.in), c.out) << c.in;
}

TEST(Md5Hex, Rfc1321Vectors) {
  const TextCase cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.in), c.out) << c.in;
  EXPECT_EQ(UpperHex("0a9f"), "0A9F");
  EXPECT_TRUE(SameDigest("0a9fE", "0A9Fe"));
  EXPECT_FALSE(SameDigest("0a9f", "0a9e"));
  EXPECT_FALSE(SameDigest("0a9f", "0a9f0"));
}

// Payloads computed independently (zlib at its default level, then Base64).
TEST(Payload, KnownAnswers) {
  const TextCase cases[] = {
      {R"(<?xml version="1.0" encoding="gbk"?><Req sid="8247" memo=""></Req>)",
       "eJyzsa/"
       "IzVEoSy0qzszPs1Uy1DNQUkjNS85PycxLt1VKT8pWsrezCUotVCjOTLFVsjAyMVdSyE3NzbdVUrKz0QdK2AEAv"
       "t0UFA=="},
      {gbk::FromUtf8(R"(<Resp errcode="0000" errdesc="成功"/>)"),
       "eJyzCUotLlBILSpKzk9JtVUyAAIlEDcltTjZVmnzyZ3LlPTtAOt3DO0="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodePayload(c.in), c.out);
    EXPECT_EQ(DecodePayload(c.out), c.in);
  }
  EXPECT_EQ(DecodePayload(""), "");
}

TEST(Payload, Base64PaddingRoundTrips) {
  for (std::string s : {"", "a", "ab", "abc", "abcd", "\xff\xfe\x00"}) {
    EXPECT_EQ(Base64Decode(Base64Encode(s)), s);
  }
  EXPECT_EQ(Base64Encode("ab"), "YWI=");
  EXPECT_EQ(Base64Encode("a"), "YQ==");
}

TEST(Payload, DamagedPayloadsAreRefused) {
  std::string good = EncodePayload("<Resp errcode=\"0000\"/>");
  struct Case {
    const char* what;
    std::string payload;
    const char* message;  // nullptr: any message
  };
  const Case cases[] = {
      {"length not a multiple of 4", good.substr(0, good.size() - 1),
       "Base64: Incorrect string format"},
      {"character outside the alphabet", "ab!d", "Base64: Incorrect string format"},
      {"padding in the middle", "YQ==YWJj", "Base64: Incorrect string format"},
      {"data after padding", "YWJjYQ=j", "Base64: Incorrect string format"},
      {"three padding characters", "YWJja===", "Base64: Incorrect string format"},
      {"padding only", "====", "Base64: Incorrect string format"},
      {"not a zlib stream", Base64Encode("plain text, not compressed"), nullptr},
      {"truncated zlib stream", Base64Encode(Deflate("hello world hello world").substr(0, 8)),
       nullptr},
      {"bytes after the stream", Base64Encode(Deflate("hello") + "junk"), nullptr},
  };
  for (const auto& c : cases) {
    try {
      DecodePayload(c.payload);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const ProtocolError& e) {
      if (c.message) {
        EXPECT_STREQ(e.what(), c.message) << c.what;
      }
    }
  }
}

// The compressor and decompressor are kept between messages: neither a large
// earlier message nor a refused stream may change the next result.
TEST(Payload, EarlierMessagesLeaveNoTrace) {
  std::string big;
  for (int i = 0; big.size() < 200'000; ++i) big += "<r n=\"" + std::to_string(i * 7919) + "\"/>";
  EXPECT_EQ(DecodePayload(EncodePayload(big)), big);
  std::string packed = Deflate(big);
  EXPECT_THROW(Inflate(packed.substr(0, packed.size() / 2)), ProtocolError);
  EXPECT_THROW(Inflate("not zlib at all"), ProtocolError);
  const std::string request =
      R"(<?xml version="1.0" encoding="gbk"?><Req sid="8247" memo=""></Req>)";
  const std::string payload =
      "eJyzsa/"
      "IzVEoSy0qzszPs1Uy1DNQUkjNS85PycxLt1VKT8pWsrezCUotVCjOTLFVsjAyMVdSyE3NzbdVUrKz0QdK2AEAvt0UFA="
      "=";
  EXPECT_EQ(EncodePayload(request), payload);
  EXPECT_EQ(DecodePayload(payload), request);
  EXPECT_EQ(Inflate(packed), big);
}

TEST(Payload, LargeDocumentsSurvive) {
  std::string big;
  for (int i = 0; big.size() < 3'000'000; ++i) big += "<row id=\"" + std::to_string(i) + "\"/>";
  EXPECT_EQ(DecodePayload(EncodePayload(big)), big);
}

// A small zlib stream can stand for gigabytes: inflation stops at its cap
// instead of holding everything first.
TEST(Payload, InflationStopsAtItsCap) {
  const std::string doc(4000, 'a');
  const std::string packed = Deflate(doc);
  const std::string bomb = Deflate(std::string(8 << 20, '\0'));  // 8 MB from a few kilobytes
  struct Case {
    const char* why;
    const std::string* stream;
    size_t cap;
    bool ok;
  };
  const Case cases[] = {
      {"a document exactly as long as the cap", &packed, 4000, true},
      {"one byte over the cap", &packed, 3999, false},
      {"far under the cap", &packed, kDefaultMaxInflated, true},
      {"a stream of 8 MB of zeros against a 64 KB cap", &bomb, 64 << 10, false},
      {"the same stream under the default cap", &bomb, kDefaultMaxInflated, true},
  };
  for (const auto& c : cases) {
    try {
      std::string out = Inflate(*c.stream, c.cap);
      EXPECT_TRUE(c.ok) << c.why;
      EXPECT_LE(out.capacity(), c.cap + 1) << c.why << ": room held beyond the cap";
    } catch (const ProtocolError& e) {
      EXPECT_FALSE(c.ok) << c.why << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(std::to_string(c.cap)), std::string::npos) << c.why;
    }
  }
  // The payload form is bounded by the same cap.
  EXPECT_THROW(DecodePayload(Base64Encode(bomb), 64 << 10), ProtocolError);
  EXPECT_EQ(DecodePayload(EncodePayload(doc), 4000), doc);
}

TEST(BuildRequestText, WrapsBodyInReqRoot) {
  EXPECT_EQ(
      BuildRequestText("8019", "<user username=\"a\"/>"),
      R"(<?xml version="1.0" encoding="gbk"?><Req sid="8019" memo=""><user username="a"/></Req>)");
  EXPECT_EQ(BuildRequestText("8247", ""),
            R"(<?xml version="1.0" encoding="gbk"?><Req sid="8247" memo=""></Req>)");
}

TEST(XmlEscapeAttr, ReservedCharactersBecomeReferences) {
  EXPECT_EQ(XmlEscapeAttr(R"(a"b<c>d&e'%s)"), "a&quot;b&lt;c&gt;d&amp;e'%s");
  // A reader folds these three into blanks when they stand in an attribute as
  // they are; as references they arrive unchanged.
  EXPECT_EQ(XmlEscapeAttr("a\tb\r\nc"), "a&#9;b&#13;&#10;c");
}

}  // namespace
}  // namespace protocol
