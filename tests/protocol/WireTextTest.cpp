#include <gtest/gtest.h>

#include "common/GbkCodec.h"
#include "protocol/WireText.h"

namespace protocol {
namespace {

// The fast path must give exactly what a whole-text conversion gives,
// including for damaged input.
TEST(WireText, SameResultAsWholeTextConversion) {
  const std::string utf8[] = {
      "",
      "plain ascii <a b=\"c\"/>",
      "张三",
      "<user username=\"张三\" memo=\"客户端合买代购\"/>\n彩票",
      "a\xE5\xBC"
      "b",                // truncated character before ASCII
      "\x80\xBF z \xFF",  // stray continuation and invalid bytes
      "€ and ✓ have no GBK form",
      "end with 中",
  };
  for (const auto& s : utf8) EXPECT_EQ(Utf8ToWire(s), gbk::FromUtf8(s)) << s;

  const std::string wire[] = {
      gbk::FromUtf8("<user username=\"张三\"/>\n彩票"),
      "\xB1\x5C\\",  // a GBK character whose trail byte is "\\"
      "\x81\n\x81",  // lead byte without a trail
      "ab\xB2",      // lead byte at the end
      "\x80"
      "A\xFF\xFF",
      // Bad pairs shift the pairing: FE FF and FF DE are no characters, so the
      // converter starts again at each byte and reads DE 7E ("~" as a trail).
      "\xFE\xFF\xFF\xDE~&+",
      // The same shift with a good character at the end of the bytes above 0x80.
      "\x80\x81\x41",
  };
  for (const auto& s : wire) EXPECT_EQ(WireToUtf8(s), gbk::ToUtf8(s));
}

// ASCII is skipped several bytes at a time: a character must be found at any
// distance from the start and from the end.
TEST(WireText, CharactersAtEveryOffset) {
  for (size_t before = 0; before < 20; ++before) {
    for (size_t after : {0, 1, 7, 8, 9}) {
      std::string utf8 = std::string(before, 'a') + "张" + std::string(after, 'b') + "三";
      std::string wire = gbk::FromUtf8(utf8);
      EXPECT_EQ(Utf8ToWire(utf8), wire) << before << " " << after;
      EXPECT_EQ(WireToUtf8(wire), utf8) << before << " " << after;
    }
  }
}

}  // namespace
}  // namespace protocol
