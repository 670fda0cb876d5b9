/*
 * Checks the helpers that convert, cut and validate bet texts, then the counts and splits of digit
 * and pick-number plays built on such texts. A count turns unusable text into 0, while a split
 * reports failure only when its limit on lines or bytes is exceeded, and then it must leave the
 * output list as it was. Several tests compare two routes to the same answer, such as the bytes
 * predicted against the bytes written, or the count of compact text against that of its comma
 * form. Random inputs use fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/DigitRules.h"
#include "engine/TLotFuncBase.h"

namespace {

using Lines = std::vector<std::string>;

struct TextCase {
  std::string input;
  std::string expected;
};

// Each character of compact text is a position of its own unless brackets group several into one.
// Text that already has commas stays as it is, so "1,23,456" is not cut into single digits.
TEST(BetTextFormsTest, CommaFormOfCompactText) {
  const TextCase cases[] = {
      {"1(23)4", "1,23,4"},
      {"1#3", "1,#,3"},
      {"1,23,456", "1,23,456"},
      {"5", "5"},
      {"", ""},
      {"--123", "-,-,1,2,3"},
      {"1 2", "1,2"},
      {"(12)(34)", "12,34"},
      {"X*", "X,*"},
      // characters outside the grammar are dropped, not turned into positions
      {"1a2", "1,2"},
  };
  for (const TextCase& t : cases) {
    EXPECT_EQ(TLotFuncBase::ToCommaForm(t.input), t.expected) << t.input;
  }
}

// A position of several characters gets brackets and an empty one becomes "#", so a lone comma,
// which separates two empty positions, gives "##". Without a comma the text counts as compact
// already.
TEST(BetTextFormsTest, CompactFormOfCommaText) {
  const TextCase cases[] = {
      {"1,23,,4", "1(23)#4"},
      {"123", "123"},
      {" 1 , 23 ", "1(23)"},
      {",", "##"},
  };
  for (const TextCase& t : cases) {
    EXPECT_EQ(TLotFuncBase::ToCompactForm(t.input), t.expected) << t.input;
  }
}

// Only the first "|" separates, so later ones stay in the numbers. The default code 1 applies when
// there is no "|" at all; "|123" has an empty code instead.
TEST(BetTextFormsTest, SplitPlayUpperCasesTheCodeAndDefaultsToDirect) {
  struct Case {
    std::string text, code, numbers;
  };
  const Case cases[] = {
      {"r5|01 02", "R5", "01 02"},
      {"  01 02  ", "1", "01 02"},
      {"Q2|01,02|x", "Q2", "01,02|x"},
      {"|123", "", "123"},
  };
  for (const Case& t : cases) {
    TPlayParts parts = TLotFuncBase::SplitPlay(t.text);
    EXPECT_EQ(parts.playCode, t.code) << t.text;
    EXPECT_EQ(parts.numbers, t.numbers) << t.text;
  }
}

TEST(ZoneHelpersTest, NumberCountAndNumberAt) {
  EXPECT_EQ(TLotFuncBase::NumberCount("01 02 03"), 3);
  EXPECT_EQ(TLotFuncBase::NumberCount(""), 0);
  EXPECT_EQ(TLotFuncBase::NumberCount("  07  "), 1);
  // Positions count from 1; 0 and positions past the end give an empty string.
  EXPECT_EQ(TLotFuncBase::NumberAt("01 05 12", 3), "12");
  EXPECT_EQ(TLotFuncBase::NumberAt("01 05 12", 4), "");
  EXPECT_EQ(TLotFuncBase::NumberAt("01 05 12", 0), "");
}

TEST(ZoneHelpersTest, SplitAndJoinZones) {
  std::string first, second;
  EXPECT_TRUE(TLotFuncBase::SplitZones(" 01 02 + 03 ", '+', first, second));
  EXPECT_EQ(first, "01 02");
  EXPECT_EQ(second, "03");
  // The second zone still holds "03" from the call above, so this also shows that a missing
  // separator clears it.
  EXPECT_TRUE(TLotFuncBase::SplitZones("01 02", '+', first, second));
  EXPECT_EQ(first, "01 02");
  EXPECT_EQ(second, "");
  EXPECT_FALSE(TLotFuncBase::SplitZones("   ", '+', first, second));
  // Joining puts spaces around "+", which SplitZones trims off again. An empty second zone leaves
  // no dangling "+".
  EXPECT_EQ(TLotFuncBase::JoinZones("01 02", "03"), "01 02 + 03");
  EXPECT_EQ(TLotFuncBase::JoinZones("01 02", ""), "01 02");
}

// Verdicts are 0 for a good zone, 1 for malformed text, 2 for too few numbers and 3 for a number
// above the highest. A minimum or highest of 0 switches that check off, which is why "01 45"
// passes with 0, 0.
TEST(ZoneHelpersTest, CheckZoneVerdicts) {
  struct Case {
    std::string zone;
    int minCount, highest, expected;
  };
  const Case cases[] = {
      {"01 02 03", 3, 33, 0}, {"01 02 3", 2, 0, 1},  // a broken last number
      {"01-02", 0, 0, 1},     {"0a 02", 0, 0, 1},   {"01", 2, 0, 2},
      {"0x", 2, 0, 2},  // too few comes first
      {"01 45", 0, 33, 3},    {"01 45", 0, 0, 0},   {"", 0, 0, 0},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(TLotFuncBase::CheckZone(t.zone, t.minCount, t.highest), t.expected) << t.zone;
  }
}

TEST(ZoneHelpersTest, CheckBetReportsTheFirstBadZone) {
  EXPECT_EQ(TLotFuncBase::CheckBet("01 02 03 04 05 06+07", 6, 16, 33, 1, 1), 0);
  EXPECT_EQ(TLotFuncBase::CheckBet("01 02 03 04 05 34+17", 6, 16, 33, 1, 1), 3);
  // 17 is below 33, so the verdict 3 can only come from the bound of 16 on the second zone.
  EXPECT_EQ(TLotFuncBase::CheckBet("01 02 03 04 05 06+17", 6, 16, 33, 1, 1), 3);
  EXPECT_EQ(TLotFuncBase::CheckBet("01 02 03 04 05 06+", 6, 16, 33, 1, 1), 2);
  EXPECT_EQ(TLotFuncBase::CheckBet("01 02 03", 3, 0, 11, 0, 0), 0);
}

TEST(ZoneHelpersTest, SortAndDigitConversions) {
  // Sorting also drops repeats and numbers above 80 and pads single digits, so 5 becomes 05.
  EXPECT_EQ(TLotFuncBase::SortNumbers("12 01 07 12 80 81 5"), "01 05 07 12 80");
  EXPECT_EQ(TLotFuncBase::SortNumbers(""), "");
  // Non-digits are removed first, leaving 01027; this is cut into pairs, and the odd digit at the
  // end is dropped.
  EXPECT_EQ(TLotFuncBase::DigitsToNumbers("0a1,02 7"), "01 02");
  EXPECT_EQ(TLotFuncBase::DigitsToZoneNumbers("010203+0405"), "01 02 03+04 05");
}

TEST(ZoneHelpersTest, RandomPickersDrawFromTheirPool) {
  for (int seed = 0; seed < 20; ++seed) {
    // The pool holds only odd numbers, so an even pick below would prove that the function drew
    // from outside it.
    std::string picked = TLotFuncBase::RandomSubset("01 03 05 07 09 11", 3, seed);
    // ASSERT and not EXPECT: with fewer numbers, NumberAt would give an empty string and std::stoi
    // would throw.
    ASSERT_EQ(TLotFuncBase::NumberCount(picked), 3) << picked;
    // Sorting removes repeats, so equality proves both ascending order and distinct numbers.
    EXPECT_EQ(TLotFuncBase::SortNumbers(picked), picked);
    for (int64_t i = 1; i <= 3; ++i) {
      int value = std::stoi(TLotFuncBase::NumberAt(picked, i));
      EXPECT_EQ(value % 2, 1) << picked;
    }
    std::string drawn = TLotFuncBase::RandomNumbers(11, 1, seed);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_GE(std::stoi(drawn), 1);
    EXPECT_LE(std::stoi(drawn), 11);
  }
  // Asking for more numbers than the pool has gives the whole pool.
  EXPECT_EQ(TLotFuncBase::RandomSubset("01 02", 5, 1), "01 02");
  EXPECT_EQ(TLotFuncBase::RandomNumbers(0, 3, 1), "");
}

TEST(ZoneHelpersTest, BigSmallOddEvenAndStats) {
  // Here a value equal to the threshold is big, as the 5, 5 case shows, unlike in the statistics
  // below.
  EXPECT_EQ(TLotFuncBase::BigSmallOddEven(4, 5),
            std::make_pair(std::string("小"), std::string("双")));
  EXPECT_EQ(TLotFuncBase::BigSmallOddEven(5, 5),
            std::make_pair(std::string("大"), std::string("单")));
  // A value is big when it exceeds the threshold: the threshold itself is small.
  struct Case {
    std::string text;
    bool twoDigit;
    int threshold;
    int64_t sum, odd, big;
  };
  const Case cases[] = {
      {"19350", false, 4, 18, 4, 2},    {"19350", false, 5, 18, 4, 1},
      {"44444", false, 4, 20, 0, 0},    {"01 11 06", true, 6, 18, 2, 1},
      {"10 11 40", true, 10, 61, 1, 2}, {"05 06", true, 5, 11, 1, 1},
  };
  for (const Case& t : cases) {
    // The digit form reads each character as a value, the number form reads two-digit numbers. For
    // "19350" the sum is 18 and the odd digits are 1, 9, 3 and 5; above 4 lie 9 and 5, above 5
    // only 9.
    TNumberStats stats = t.twoDigit ? TLotFuncBase::NumberStats(t.text, t.threshold)
                                    : TLotFuncBase::DigitStats(t.text, t.threshold);
    EXPECT_EQ(stats.sum, t.sum) << t.text << " " << t.threshold;
    EXPECT_EQ(stats.odd, t.odd) << t.text << " " << t.threshold;
    EXPECT_EQ(stats.big, t.big) << t.text << " " << t.threshold;
  }
}

struct CountCase {
  std::string text;
  // Whether an unplayed "#" position counts as one choice instead of making the whole text no bet.
  bool allowEmpty;
  int64_t expected;
};

// The choices of the positions are multiplied: "1,23,456" is 1 * 2 * 3 = 6. For BF and BQ the
// options within a position are separated by "/", so "33/31,11/10/01,00" is 2 * 3 * 1 = 6 and not
// a product of character counts.
TEST(DigitPositionCountTest, ProductOfPositions) {
  const CountCase cases[] = {
      {"1,23,456", false, 6},
      {"1(23)(456)", false, 6},
      {"1,#,3", false, 0},
      {"1,#,3", true, 1},
      {"1,,3", true, 0},  // an empty position is no bet
      {"1,23,", false, 0},
      {"", false, 0},
      {"BF|10/21/33,00", false, 3},
      {"bq|33/31,11/10/01,00", false, 6},
      {"3|1 ,2 ", false, 1},
  };
  for (const CountCase& t : cases) {
    EXPECT_EQ(TSzcLotFunc::CountBets(t.text, t.allowEmpty), t.expected) << t.text;
  }
}

TEST(DigitPositionCountTest, OverflowCountsZero) {
  std::string huge;
  // Twenty positions of ten digits each, which takes the product past the int64_t range.
  for (int i = 0; i < 20; ++i) huge += (i ? "," : "") + std::string("0123456789");
  EXPECT_EQ(TSzcLotFunc::CountBets(huge, false), 0);  // 10^20 bets do not fit
  // Eighteen positions take 18 * 11 - 1 = 197 characters, as the first has no comma before it.
  // 10^18 still fits in int64_t, so the zero above comes from overflow and not from the length of
  // the text.
  EXPECT_EQ(TSzcLotFunc::CountBets(huge.substr(0, 18 * 11 - 1), false), 1000000000000000000LL);
}

// The rightmost position changes fastest, so 1(23)(45) gives 124, 125, 134, 135. Sum plays write
// one line per sum, and codes come out in upper case.
TEST(DigitPositionSplitTest, PlaysExpandAsTheirKindSays) {
  struct Case {
    std::string text;
    bool commaForm;
    Lines expected;
  };
  const Case cases[] = {
      {"1(23)(45)", false, {"124", "125", "134", "135"}},
      {"1,23,4", true, {"124", "134"}},  // direct lines stay compact without prefix
      {"2D|-(12)3", false, {"2D|-13", "2D|-23"}},
      {"2D|-(12)3", true, {"2D|-,1,3", "2D|-,2,3"}},
      {"F3|1234", false, {"F3|1234"}},
      {"S|1,5,27", false, {"S|1", "S|5", "S|27"}},
      {"h2|3,4", false, {"H2|3", "H2|4"}},
      {"1()2", false, {}},
      // Texts that count 0 give no lines.
      {"1,,2", true, {}},
      {"S|", false, {}},
      {"S|1,,2", false, {}},
      {"F3|", false, {}},
  };
  for (const Case& t : cases) {
    Lines lines;
    // True is expected even for rows that give no lines, so a caller cannot take it as a sign that
    // the text is a bet.
    EXPECT_TRUE(TSzcLotFunc::SplitToSingles(t.text, lines, t.commaForm)) << t.text;
    EXPECT_EQ(lines, t.expected) << t.text;
  }
}

TEST(DigitPositionSplitTest, RefusesBeyondTheLimitAndWritesNothing) {
  Lines lines{"before"};
  std::string error;
  // Seven groups of ten digits would give 10^7 lines, the figure looked for in the message.
  std::string big =
      "(0123456789)(0123456789)(0123456789)(0123456789)(0123456789)(0123456789)"
      "(0123456789)";
  EXPECT_FALSE(TSzcLotFunc::SplitToSingles(big, lines, false, kDefaultSplitLimit, &error));
  EXPECT_EQ(lines, Lines{"before"});
  EXPECT_NE(error.find("10000000"), std::string::npos) << error;
  // The limit is inclusive: three lines fail against 2 and pass against 3.
  EXPECT_FALSE(TSzcLotFunc::SplitToSingles("S|1,2,3", lines, false, 2, &error));
  EXPECT_TRUE(TSzcLotFunc::SplitToSingles("S|1,2,3", lines, false, 3, &error));
}

// A long digit text with a few groups is few lines, each as long as the
// text: the split is refused for its bytes before anything is written.
TEST(DigitPositionSplitTest, RefusesALongTextForItsBytes) {
  // Nineteen groups of two give 2^19 = 524288 lines, each with more than 10000 digits, so over
  // five billion bytes in all.
  std::string text = "1|" + std::string(10000, '3');
  for (int g = 0; g < 19; ++g) text += "(01)";
  Lines lines{"before"};
  std::string error;
  EXPECT_FALSE(TSzcLotFunc::SplitToSingles(text, lines, true, kDefaultSplitLimit, &error));
  EXPECT_EQ(lines, Lines{"before"});
  // The message has to contain the word for bytes, which tells this refusal from one for the
  // number of lines.
  EXPECT_NE(error.find("字节"), std::string::npos) << error;
}

// The digit and pick-number splits know their bytes before writing: for
// well-formed texts a bound of exactly the bytes written (each line with its
// line break) lets the split through and one byte less refuses it.
TEST(SplitBytesTest, BoundOfTheWrittenBytes) {
  using Split = std::function<bool(Lines&, TSplitLimit, std::string*)>;
  struct Case {
    const char* what;
    Split split;
  };
  // Captures by value, because the returned function runs after this call's parameters are gone.
  auto digits = [](std::string text, bool commaForm) {
    return [text, commaForm](Lines& l, TSplitLimit m, std::string* e) {
      return TSzcLotFunc::SplitToSingles(text, l, commaForm, m, e);
    };
  };
  // The list split returns a line count, or -1 on refusal; ">= 0" turns that into the bool of the
  // digit split so that one loop can test both.
  auto picks = [](std::vector<std::string> source, int k, int k2) {
    return [source, k, k2](Lines& l, TSplitLimit m, std::string* e) {
      return TLtcLotFunc::SplitListToSingles(source, k, l, k2, m, e) >= 0;
    };
  };
  const Case cases[] = {
      {"plain compact", digits("1(23)4(567)", false)},
      {"coded, comma form", digits("3D|1(23)(456)", true)},
      {"coded, compact", digits("3D|1,23,456", false)},
      {"包号 is one line", digits("F3|1234", true)},
      {"sums one line each", digits("S|1,22,13", true)},
      {"first zone subsets", picks({"R5|01 02 03 04 05 06 07"}, 5, 0)},
      {"the whole zone is one line", picks({"01 02 03"}, 3, 0)},
      {"two zones", picks({"01 02 03 04 05 06 07+01 02 03", "X|08 09 10 11 12 13+04"}, 6, 1)},
      {"second zone subsets", picks({"01 02 03 04 05 06+01 02 03"}, 5, 2)},
  };
  for (const Case& c : cases) {
    Lines all;
    // The first run has no effective byte bound, and its output is the reference for the two
    // bounded runs.
    ASSERT_TRUE(c.split(all, TSplitLimit(1000, INT64_MAX), nullptr)) << c.what;
    ASSERT_FALSE(all.empty()) << c.what;
    int64_t bytes = 0;
    // The extra 1 is the line break. "1(23)4(567)" gives six lines of four digits, so 6 * 5 = 30
    // bytes: a bound of 30 must pass and 29 must fail.
    for (const std::string& line : all) bytes += static_cast<int64_t>(line.size()) + 1;
    Lines lines;
    EXPECT_TRUE(c.split(lines, TSplitLimit(1000, bytes), nullptr)) << c.what;
    EXPECT_EQ(lines, all) << c.what;
    lines.clear();
    std::string error;
    EXPECT_FALSE(c.split(lines, TSplitLimit(1000, bytes - 1), &error)) << c.what;
    EXPECT_TRUE(lines.empty()) << c.what;
    // The message must name the bytes needed, not the bound that was given.
    EXPECT_NE(error.find(std::to_string(bytes)), std::string::npos) << c.what << ": " << error;
  }
}

// Each zone contributes its combinations: C(7,6) * C(2,1) = 7 * 2 = 14. A second zone must be
// present exactly when picks2 is above 0, and a double space is enough to make the text no bet.
TEST(PickNumberZoneTest, CountZoneBetsMultipliesTheZones) {
  struct Case {
    std::string numbers;
    int picks, picks2;
    int64_t expected;
  };
  const Case cases[] = {
      {"01 02 03 04 05 06 07+01 02", 6, 1, 14},
      {"01 02 03 04 05 06 07 + 01 02", 6, 1, 14},
      {"01 02 03 04 05 06", 6, 1, 0},     // the special number is missing
      {"01 02 03 04 05 06+07", 6, 0, 0},  // no special zone in this lottery
      {"01 02 03 04 05", 5, 0, 1},
      {"01 02 03 04 04", 5, 0, 0},  // a number twice
      {"01 02 03 04 0x", 5, 0, 0},
      {"01  02 03 04 05", 5, 0, 0},
      {"", 5, 0, 0},
      {"01 02 03", 0, 0, 0},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(TLtcLotFunc::CountZoneBets(t.numbers, t.picks, t.picks2), t.expected) << t.numbers;
  }
}

// Subsets of the first zone form the outer loop and those of the second the inner one, each in
// ascending order. In the second case four of four leaves one front subset, so the three lines
// come from C(3,2) alone.
TEST(PickNumberSplitTest, SubsetsThenSpecialNumbersInOrder) {
  Lines lines;
  EXPECT_EQ(TLtcLotFunc::SplitToSingles("01 02 03+04 05", 2, lines, 1), 6);
  EXPECT_EQ(lines, (Lines{"01 02+04", "01 02+05", "01 03+04", "01 03+05", "02 03+04", "02 03+05"}));
  lines.clear();
  EXPECT_EQ(TLtcLotFunc::SplitToSingles("01 02 03 04+05 06 07", 4, lines, 2), 3);
  EXPECT_EQ(lines, (Lines{"01 02 03 04+05 06", "01 02 03 04+05 07", "01 02 03 04+06 07"}));
  lines.clear();
  // Empty text returns 0 and not -1, which is kept for refusals.
  EXPECT_EQ(TLtcLotFunc::SplitToSingles("", 2, lines, 0), 0);
  EXPECT_TRUE(lines.empty());
}

TEST(PickNumberSplitTest, ListKeepsEachLinesPrefix) {
  Lines lines;
  // "R2|01 02 03" gives three lines and "04 05" one; a source line without a prefix gets none from
  // its neighbour.
  EXPECT_EQ(TLtcLotFunc::SplitListToSingles({"R2|01 02 03", "04 05"}, 2, lines, 0), 4);
  EXPECT_EQ(lines, (Lines{"R2|01 02", "R2|01 03", "R2|02 03", "04 05"}));
}

TEST(PickNumberSplitTest, RefusesBeyondTheLimit) {
  std::string zone;
  for (int n = 1; n <= 80; ++n)
    zone += (n > 1 ? " " : "") + std::string(n < 10 ? "0" : "") + std::to_string(n);
  Lines lines;
  std::string error;
  // C(80,10) is about 1.6 * 10^12 lines, so the split has to work out the number before it starts
  // writing.
  EXPECT_EQ(TLtcLotFunc::SplitToSingles(zone, 10, lines, 0, kDefaultSplitLimit, &error), -1);
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(error.empty());
  // Each source line gives three lines, which fits under 5, but the list gives six. The limit
  // covers the whole list, and no lines of the first source may remain.
  EXPECT_EQ(TLtcLotFunc::SplitListToSingles({"01 02 03", "04 05 06"}, 2, lines, 0, 5, &error), -1);
  EXPECT_TRUE(lines.empty());
}

}  // namespace

namespace {

// Whether every "(" of a compact text is closed before the next bracket.
bool BracketsPaired(const std::string& text) {
  bool open = false;
  for (char ch : text) {
    if (ch == '(' || ch == ')') {
      // True for "(" inside an open group and for ")" without one, so nested brackets are refused
      // as well as stray ones.
      if (open == (ch == '(')) return false;
      open = ch == '(';
    }
  }
  // A group still open at the end is unpaired too.
  return !open;
}

// The count reads compact text without converting it; it must agree with the
// product over the positions of the converted text, whatever the characters;
// brackets out of pairs are no positions at all (the split could not expand
// them the way the conversion reads them).
TEST(DigitPositionCountTest, CompactReadingAgreesWithTheCommaForm) {
  // The fixed seed makes all 3000 texts the same on each run.
  std::mt19937 random(7);
  // Both brackets appear twice to make groups, paired or not, more frequent; the letter and the
  // space bring in characters that are no choices.
  const std::string alphabet = "0123456789-X#*() a)(";
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    int length = static_cast<int>(random() % 12);
    for (int j = 0; j < length; ++j) text += alphabet[random() % alphabet.size()];
    std::string comma = TLotFuncBase::ToCommaForm(text);
    int64_t expected = 1;
    // The pieces are views into comma, which must stay alive and unchanged through both loops. An
    // empty position has size 0 and makes the product 0.
    for (std::string_view position : TStrFunc::Split(comma, ',')) {
      expected *= static_cast<int64_t>(TStrFunc::Trim(position).size());
    }
    if (!BracketsPaired(text)) expected = 0;
    EXPECT_EQ(TSzcLotFunc::PositionCount(text), expected)
        << "[" << text << "] -> [" << comma << "]";
    // the 3-star rule also reads the unplayed positions and refuses any
    // position that is neither unplayed nor a run of distinct digits
    int64_t unplayed = 0, positions = 0;
    bool digits = true;
    for (std::string_view position : TStrFunc::Split(comma, ',')) {
      std::string_view p = TStrFunc::Trim(position);
      ++positions;
      // An unplayed mark is one character long, so it already counted as a factor of 1 in the
      // product above and needs no correction.
      if (p == "-" || p == "#" || p == "X") {
        ++unplayed;
        continue;
      }
      // A set drops repeats, so a smaller size means that a digit was chosen twice. An empty
      // position passes this test, but expected is already 0 then.
      std::set<char> seen(p.begin(), p.end());
      if (seen.size() != p.size() || p.find_first_not_of("0123456789") != p.npos) digits = false;
    }
    // For example, "--12(34)" has five positions, two of them unplayed, and counts 1 * 1 * 2 = 2;
    // with only one unplayed position the same rule gives 0.
    bool bet = unplayed == 2 && positions == 5 && digits;
    EXPECT_EQ(TSscFunc::CountBets("3D|" + text, false), bet ? expected : 0) << text;
  }
}

}  // namespace
