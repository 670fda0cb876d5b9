// Reading files that are not the text the readers expect: binary data, lines
// without end, huge lines; and following and stopping a long read.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "TempDir.h"
#include "betfiles/TResultFormat.h"

using betfiles::TBetList;
using betfiles::TImportControl;
using betfiles::TResultFormat;

namespace {

// 足彩过滤霸主 takes every line it gets, so it shows which lines reached it.
constexpr int kEveryLine = 10;

TEST(BadInput, BinaryDataYieldsOnlyItsTextLines) {
  TempDir dir;
  std::mt19937 random(7);
  std::string junk(64 * 1024, '\0');
  for (char& c : junk) c = static_cast<char>(random());
  // The piece after the junk's last line break now holds a NUL, so it is dropped and the known
  // line that follows is the last entry.
  junk += '\0';  // at least one NUL on the junk's last line
  const std::string file =
      dir.File("binary.txt", "31031031031031\r\n" + junk + "\r\n31031031031030\r\n");
  TBetList multiples;
  TBetList singles;
  ASSERT_TRUE(TResultFormat::ReadPoolFile(file, multiples, kEveryLine, singles));
  // Junk between two line breaks that happens to hold no NUL may count as a text line, so only a
  // lower bound is fixed; the two known lines are checked by place.
  ASSERT_GE(singles.size(), 2u);
  EXPECT_EQ(singles[0], "31031031031031");
  EXPECT_EQ(singles[singles.size() - 1], "31031031031030");
  for (std::string_view line : singles) EXPECT_EQ(line.find('\0'), std::string_view::npos);
}

TEST(BadInput, OverlongLinesAreSkippedWhole) {
  struct Case {
    std::size_t cap;
    std::size_t longLine;
  };
  // A line longer than the read buffer, and one that fits the buffer but not the cap.
  for (const Case& c : {Case{100, std::size_t{3} << 20}, Case{100, 5000},
                        Case{TImportControl{}.maxLineLength, (std::size_t{4} << 20) + 10}}) {
    TempDir dir;
    const std::string file = dir.File(
        "long.txt", "31031031031031\n" + std::string(c.longLine, '3') + "\n31031031031030");
    // Only the cap is set here; the third case sets it to its default value again, and a line of
    // 4194314 characters must still be over it.
    TImportControl control;
    control.maxLineLength = c.cap;
    TBetList multiples;
    TBetList singles;
    ASSERT_TRUE(TResultFormat::ReadPoolFile(file, multiples, kEveryLine, singles, control));
    // The reader takes every line here, so a leftover tail of the long line would show up as a
    // third entry.
    EXPECT_EQ(singles.ToVector(), (std::vector<std::string>{"31031031031031", "31031031031030"}))
        << "cap " << c.cap << ", line " << c.longLine;
  }
}

TEST(BadInput, LinesAcrossSeveralBufferFillsComeOutWholeAndInOrder) {
  TempDir dir;
  constexpr int kLines = 400000;  // about 3.6 MB, more than the reader's buffer holds
  std::string text;
  char number[16];
  for (int i = 0; i < kLines; ++i) {
    std::snprintf(number, sizeof number, "%07d", i);
    text += number;
    // Mixing 8-byte and 9-byte lines shifts where lines fall against the buffer's end, so a fill
    // may cut a number or a CR LF pair in two.
    text += i % 3 == 0 ? "\n" : "\r\n";
  }
  const std::string file = dir.File("many.txt", text);
  TImportControl control;
  control.maxLineLength = 1000;
  TBetList multiples;
  TBetList singles;
  ASSERT_TRUE(TResultFormat::ReadPoolFile(file, multiples, kEveryLine, singles, control));
  ASSERT_EQ(singles.size(), static_cast<std::size_t>(kLines));
  for (int i = 0; i < kLines; ++i) {
    std::snprintf(number, sizeof number, "%07d", i);
    ASSERT_EQ(singles[static_cast<std::size_t>(i)], number) << i;
  }
}

TEST(BadInput, ProgressRunsToTheFileSize) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "31031031031031\r\n";
  const std::string file = dir.File("list.txt", text);
  std::uint64_t last = 0;
  bool rising = true;
  std::uint64_t total = 0;
  TImportControl control;
  control.progress = [&](std::uint64_t done, std::uint64_t all) {
    // Equal values in a row are allowed; only a step back clears the flag, and it then stays
    // false.
    rising = rising && done >= last;
    last = done;
    total = all;
  };
  TBetList multiples;
  TBetList singles;
  ASSERT_TRUE(TResultFormat::ReadPoolFile(file, multiples, 1, singles, control));
  EXPECT_EQ(singles.size(), 1000u);
  EXPECT_TRUE(rising);
  EXPECT_EQ(total, text.size());
  EXPECT_EQ(last, text.size());
}

TEST(BadInput, CancelStopsTheReadAndLeavesNothing) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "01 02 03 04 05 06\n";
  const std::string file = dir.File("list.txt", text);
  std::atomic<bool> cancel{false};
  int lines = 0;
  TImportControl control;
  control.cancel = &cancel;
  control.progress = [&](std::uint64_t, std::uint64_t) {
    // The flag is set inside the tenth call, and the count of 10 below shows that no further call
    // follows.
    if (++lines == 10) cancel = true;
  };
  TBetList multiples;
  TBetList singles;
  // A cancelled read still returns true, so the caller has to look at its own flag to tell it from
  // a file without usable lines.
  EXPECT_TRUE(TResultFormat::ReadNumberFile(file, multiples, 1, singles, 17, control));
  EXPECT_EQ(lines, 10);
  // Lines taken before the cancel must not stay behind as a partial list.
  EXPECT_TRUE(multiples.empty());
  EXPECT_TRUE(singles.empty());
}

}  // namespace
