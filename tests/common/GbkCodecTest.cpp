#include "common/GbkCodec.h"

#include <gtest/gtest.h>

TEST(GbkCodec, RoundTripsChineseAndAscii) {
  const std::string utf8 = "系统提示 abc 123";
  const std::string gbkBytes = gbk::FromUtf8(utf8);
  EXPECT_EQ(gbkBytes, "\xCF\xB5\xCD\xB3\xCC\xE1\xCA\xBE abc 123");
  EXPECT_EQ(gbk::ToUtf8(gbkBytes), utf8);
  EXPECT_TRUE(gbk::IsValid(gbkBytes));
}

TEST(GbkCodec, InvalidBytesBecomeReplacementCharacters) {
  // A lead byte with no trail byte, and a byte GBK never uses.
  EXPECT_EQ(gbk::ToUtf8("a\xCF"), "a\xEF\xBF\xBD");
  EXPECT_EQ(gbk::ToUtf8("\xFF" "b"), "\xEF\xBF\xBD" "b");
  EXPECT_FALSE(gbk::IsValid("\xFF"));
  EXPECT_EQ(gbk::ToUtf8(""), "");
}
