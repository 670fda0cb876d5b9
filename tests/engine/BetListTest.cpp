// The bet-list rules: adding a selection (counts, refusals, the fixed-prize
// check, the nine-of-fourteen bankers), deleting, the totals the main window
// shows and the checks before a purchase opens.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/BetList.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"

namespace {

// Starts from the client's built-in record and replaces kind and picks only when a kind is given.
// Lottery(kLotSsc) thus keeps the built-in figures, while Lottery(33, 0, 3) describes three digit
// positions. The id is set in both cases because the code under test chooses its rules by it.
TLotInfoSet Lottery(int32_t id, int32_t kind = -1, int32_t picks = 0, int32_t picks2 = 0) {
  TLotInfoSet info = TLotBuyBase::QuickLotteryInfo(id);
  info.id = id;
  if (kind >= 0) {
    info.kind = kind;
    info.picks = picks;
    info.picks2 = picks2;
  }
  return info;
}

// Reduces a list to its texts in order, so that a mismatch prints readable strings; bets, prices
// and flags are compared elsewhere.
std::vector<std::string> Texts(const TArrChip& list) {
  std::vector<std::string> out;
  for (const TChipRec& rec : list) out.push_back(rec.betText);
  return out;
}

// Builds entries without going through the adding rules, so the texts may be plain labels such as
// "a". The price follows from the bets at 2 yuan each: {"S|12", 73} costs 146.
TArrChip Chips(std::initializer_list<std::pair<const char*, int32_t>> entries) {
  TArrChip list;
  for (const auto& [text, bets] : entries) list.push_back({text, bets, bets * 2, false});
  return list;
}

// A refusal and added entries can occur together, because a refused line ends the adding without
// taking back the lines before it. An empty message means nothing was refused.
struct AddCase {
  const char* why;
  TLotInfoSet info;
  std::string text;
  std::vector<std::string> added;  // the list afterwards (it starts empty)
  std::string message;
};

TEST(BetListAdd, SelectionsBecomeEntriesByTheRules) {
  using namespace chiptext;
  // 45 distinct numbers, ten picked: C(45, 10) = 3 190 187 286 bets.
  std::string fortyFive;
  // Builds "01 02 ... 45" with two digits each. At 2 yuan a bet the price is 6 380 374 572, beyond
  // the 2 147 483 647 a signed 32-bit number holds.
  for (int n = 1; n <= 45; ++n) {
    fortyFive += (n > 1 ? " " : "") + std::string(n < 10 ? "0" : "") + std::to_string(n);
  }
  // The pairs of cases mark the borders. Five 1-star bets cost 10 yuan, equal to the prize, and
  // pass; six cost 12 and are refused. For 13001 six F2 digits pass and seven do not. The 51 line
  // makes C(10, 6) = 210 bets for 420 yuan and passes because that lottery has no prize check. In
  // both 16 cases one match has two results, hence two single bets: the BQ form yields texts with
  // commas, the plain form texts without.
  const AddCase cases[] = {
      {"an empty selection adds nothing", Lottery(33, 0, 3), "", {}, kEmptySelection},
      {"blanks are no selection", Lottery(33, 0, 3), " \r\n ", {}, kEmptySelection},
      {"an incomplete 5-star selection", Lottery(kLotSsc), "5D|1,2,3,4,#", {}, kIncomplete},
      {"lines before a bad line stay, lines after it are not added",
       Lottery(33, 0, 3),
       "1|1,2,3\r\n1|1,#,3\r\n1|4,5,6",
       {"1|1,2,3"},
       kIncomplete},
      {"a trailing line break does not end the adding with a refusal",
       Lottery(33, 0, 3),
       "1|1,2,3\r\n1|4,5,6\r\n",
       {"1|1,2,3", "1|4,5,6"},
       ""},
      {"a pack of one bet is no pack", Lottery(33, 0, 3), "F1|1", {}, kIncomplete},
      {"a 1-star line of 5 bets costs 10 yuan, its prize is 10",
       Lottery(kLotSsc),
       "1D|-,-,-,-,12345",
       {"1D|-,-,-,-,12345"},
       ""},
      {"6 bets cost 12 yuan, more than the 10 yuan prize",
       Lottery(kLotSsc),
       "1D|-,-,-,-,123456",
       {},
       kOverFixedPrize},
      {"the 3-digit slow lottery checks its fixed prize too",
       Lottery(33, 0, 3),
       "F1|0123456789",
       {},
       kOverFixedPrize},
      {"a slow lottery without the check takes a dear line",
       Lottery(kLotSsq, 1, 6, 1),
       "01 02 03 04 05 06 07 08 09 10+01",
       {"01 02 03 04 05 06 07 08 09 10+01"},
       ""},
      {"13001 F2 of six digits (9 characters) is allowed",
       Lottery(kLotJxSsc),
       "F2|123456",
       {"F2|123456"},
       ""},
      {"13001 F2 of seven digits wins less than it costs",
       Lottery(kLotJxSsc),
       "F2|1234567",
       {},
       kF2TooMany},
      {"a line whose price does not fit 32 bits is refused, not wrapped",
       Lottery(kLotKlc, 1, 10),
       fortyFive,
       {},
       kAmountTooLarge},
      {"half/full lines of 16 are bought as single bets",
       Lottery(kLotBqc, 0, 12),
       "BQ|33/31,11,10,01,00,33",
       {"3,3,1,1,1,0,0,1,0,0,3,3", "3,1,1,1,1,0,0,1,0,0,3,3"},
       ""},
      {"plain multi-bets of 16 too",
       Lottery(kLotBqc, 0, 12),
       "3,10,1,1,1,0,0,1,0,0,3,3",
       {"311110010033", "301110010033"},
       ""},
      {"the 14-match pool keeps its multi-bets",
       Lottery(kLotSfc, 0, 14),
       "3,10,1,3,1,0,3,1,0,3,1,0,3,1",
       {"3,10,1,3,1,0,3,1,0,3,1,0,3,1"},
       ""},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case gets a new list, so the list contents and r.added describe this one call and can
    // be compared with the same expectation.
    TArrChip list;
    const TChipAddResult r = AddBetText(list, c.info, c.text);
    EXPECT_EQ(Texts(list), c.added);
    EXPECT_EQ(r.added, static_cast<int>(c.added.size()));
    EXPECT_EQ(r.message, c.message);
    // Clearing belongs to the banker rule of lottery 19, which is not among these cases; a refusal
    // by itself must not empty the list.
    EXPECT_FALSE(r.cleared);
  }
}

TEST(BetListAdd, EntriesArePricedAtTwoYuanABet) {
  TArrChip list;
  // A bare \n separates lines as well as \r\n does. The first line counts 2 × 1 × 1 = 2 bets for 4
  // yuan, the second 1 bet for 2 yuan.
  AddBetText(list, Lottery(33, 0, 3), "1|12,3,4\n6|1,2,3");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], (TChipRec{"1|12,3,4", 2, 4, false}));
  EXPECT_EQ(list[1], (TChipRec{"6|1,2,3", 1, 2, false}));
}

TEST(BetListAdd, PrizesFromTheOptionsFileDecide) {
  // With a 1-star prize of 20 set in the options file, 6 bets (12 yuan) pass.
  auto bonus = [](int32_t, int n, int32_t fallback) { return n == 4 ? 20 : fallback; };
  TArrChip list;
  const TChipAddResult r = AddBetText(list, Lottery(kLotSsc), "1D|-,-,-,-,123456", bonus);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(list.size(), 1u);
}

// 19: banker bets (with "$") and plain bets are never mixed in one list.
TEST(BetListAdd, NineOfFourteenNeverMixesBankersAndPlainBets) {
  // Both texts mark nine of the fourteen matches: the plain one nine in a row, the banker one a
  // single banker before the "$" and eight others after it.
  const TLotInfoSet info = Lottery(kLotR9, 0, 14);
  const std::string plain = "3,1,0,3,1,0,3,1,0,#,#,#,#,#";
  const std::string banker = "3,#,#,#,#,#,#,#,#,#,#,#,#,#$#,1,0,3,1,0,3,1,0,#,#,#,#,#";
  // Makes sure both texts count as real bets. If one counted nothing, it would be refused and the
  // list would stay unchanged for the wrong reason.
  ASSERT_GT(TLotBuyBase::CountBets(plain, info), 0);
  ASSERT_GT(TLotBuyBase::CountBets(banker, info), 0);

  TArrChip list;
  EXPECT_FALSE(AddBetText(list, info, plain).cleared);
  // Adding the same text again keeps both entries: duplicates are allowed, and entries of the same
  // kind do not clear the list.
  EXPECT_FALSE(AddBetText(list, info, plain).cleared);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(list[0].noBanker);

  // The two plain bets are dropped before the banker bet goes in, so exactly one entry remains and
  // the result reports the clearing for the caller.
  TChipAddResult r = AddBetText(list, info, banker);
  EXPECT_TRUE(r.cleared);
  EXPECT_EQ(Texts(list), std::vector<std::string>{banker});
  EXPECT_FALSE(list[0].noBanker);

  // And back: a plain bet empties a list of banker bets.
  r = AddBetText(list, info, plain);
  EXPECT_TRUE(r.cleared);
  EXPECT_EQ(Texts(list), std::vector<std::string>{plain});

  // A random plain bet carries no flag; its text still tells its kind.
  TArrChip mixed;
  // The entry has noBanker false, just like a banker bet. A rule that looked at the flag alone
  // would take it for one and clear the list here; both entries staying shows that the text
  // decides.
  AddRandomBets(mixed, info, {plain});
  r = AddBetText(mixed, info, plain);
  EXPECT_FALSE(r.cleared);
  EXPECT_EQ(mixed.size(), 2u);
}

TEST(BetListRandom, RandomTextsAreCountedUntilAnEmptyOne) {
  const TLotInfoSet ssc = Lottery(kLotSsc);
  TArrChip list;
  // The empty text ends the reading, so the last text is not added although it is valid by itself,
  // and no refusal is involved.
  const TChipAddResult r = AddRandomBets(list, ssc, {"1D|-,-,-,-,1", "1D|-,-,-,-,4", "", "1D|-,-,-,-,7"});
  EXPECT_EQ(r.added, 2);
  EXPECT_EQ(list, (TArrChip{{"1D|-,-,-,-,1", 1, 2, false}, {"1D|-,-,-,-,4", 1, 2, false}}));
  TArrChip none;
  AddRandomBets(none, ssc, {""});  // a frame without random bets adds nothing
  EXPECT_TRUE(none.empty());
}

// A random text is priced by its count, not as one bet: a sum page's random
// pick stands for several, and a text that counts nothing is refused.
TEST(BetListRandom, ARandomTextOfSeveralBetsIsPricedByItsCount) {
  const TLotInfoSet ssc = Lottery(kLotSsc);
  TArrChip list;
  // The fourth position offers 2 or 3 and the others one digit each, which makes 2 bets for 4
  // yuan.
  AddRandomBets(list, ssc, {"3D|-,-,1,23,4"});
  EXPECT_EQ(list, (TArrChip{{"3D|-,-,1,23,4", 2, 4, false}}));
  TArrChip refused;
  // The refused text comes first and stops the adding, so the valid one after it is not added
  // either, the same rule as for typed lines.
  const TChipAddResult r = AddRandomBets(refused, ssc, {"5D|1,#,3,4,5", "1D|-,-,-,-,1"});
  EXPECT_EQ(r.message, chiptext::kIncomplete);
  EXPECT_TRUE(refused.empty());
}

// The rows may be unsorted, repeated or out of range; selected is the value DeleteChips returns,
// the row to highlight afterwards.
struct DeleteCase {
  const char* why;
  std::vector<int> rows;
  std::vector<std::string> left;
  int selected;
};

// The new selection is the lowest deleted index, moved back to the last remaining row if it lies
// beyond the end, and -1 for an empty list. Deleting rows 3 and 4 of five leaves three rows, so
// index 3 becomes 2. Deleting 3 and 1 selects 1, where "c" now stands.
TEST(BetListDelete, RowsGoAndTheSelectionMovesToTheOldIndex) {
  const DeleteCase cases[] = {
      {"the last row: the selection moves to the new last row", {4}, {"a", "b", "c", "d"}, 3},
      {"two rows, order kept; the lowest index is selected", {3, 1}, {"a", "c", "e"}, 1},
      {"a row named twice is removed once", {2, 2}, {"a", "b", "d", "e"}, 2},
      {"every row: nothing to select", {0, 1, 2, 3, 4}, {}, -1},
      {"rows outside the list are ignored", {7, -1}, {"a", "b", "c", "d", "e"}, 0},
      {"the last two rows", {3, 4}, {"a", "b", "c"}, 2},
  };
  for (const DeleteCase& c : cases) {
    SCOPED_TRACE(c.why);
    TArrChip list = Chips({{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}});
    EXPECT_EQ(DeleteChips(list, c.rows), c.selected);
    EXPECT_EQ(Texts(list), c.left);
  }
}

// Entries of different text lengths, bets, prices and banker flags: the list
// keeps its texts end to end, so a removal or a join that misplaces one start
// shows as a neighbour's text cut short, run on, or given another's figures.
const TChipRec kMixed[] = {
    {"S|12", 73, 146, false}, {"R5|01 02 03 04 05 06 07 08 09 10 11", 462, 924, true},
    {"x", 1, 3, false},  // a price other than 2 a bet is kept as given
    {"1|1,2,3", 1, 2, true},  {"R8|01 02 03 04 05 06 07 08", 1, 2, false},
};

// Appends the entries one at a time, so that the stored texts and their starts come from the same
// path the client uses for adding.
TArrChip Mixed() {
  TArrChip list;
  for (const TChipRec& rec : kMixed) list.push_back(rec);
  return list;
}

// Gives the survivors as indices, so whole entries with their figures and flags can be compared,
// not only their texts.
struct StoreDeleteCase {
  const char* why;
  std::vector<int> rows;
  std::vector<int> kept;  // indices into kMixed
};

TEST(BetListStore, RemovingRowsKeepsEveryOtherEntryWhole) {
  const StoreDeleteCase cases[] = {
      {"the first row: every text moves to the front", {0}, {1, 2, 3, 4}},
      {"a long text in the middle", {1}, {0, 2, 3, 4}},
      {"the last row: the new last text ends where the block ends", {4}, {0, 1, 2, 3}},
      {"every other row", {0, 2, 4}, {1, 3}},
      {"two neighbours", {2, 3}, {0, 1, 4}},
      {"nothing removed", {9}, {0, 1, 2, 3, 4}},
  };
  const TChipRec added{"R2|01 02", 1, 2, false};
  for (const StoreDeleteCase& c : cases) {
    SCOPED_TRACE(c.why);
    TArrChip list = Mixed();
    DeleteChips(list, c.rows);
    ASSERT_EQ(list.size(), c.kept.size());
    // Adds up the lengths of the texts that must remain. Without row 1 these are 4 + 1 + 7 + 26 =
    // 38 bytes, which is what TextBytes has to report once the gap is closed.
    size_t textBytes = 0;
    for (size_t i = 0; i < c.kept.size(); ++i) {
      EXPECT_EQ(list[i], kMixed[c.kept[i]]) << "row " << i;
      textBytes += kMixed[c.kept[i]].betText.size();
    }
    EXPECT_EQ(list.TextBytes(), textBytes) << "the removed texts' room is given back";
    // An entry appended after the removal is read back as it was given, and
    // the one before it keeps its own end.
    list.push_back(added);
    EXPECT_EQ(list.back(), added);
    if (!c.kept.empty()) {
      // A wrong end left behind by the removal would let the previous last text run into the
      // appended one, or cut it short.
      EXPECT_EQ(list[list.size() - 2], kMixed[c.kept.back()]);
    }
  }
}

TEST(BetListStore, JoiningListsKeepsOrderAndFigures) {
  TArrChip front;
  front.push_back(kMixed[0]);
  front.push_back(kMixed[1]);
  TArrChip back;
  for (size_t i = 2; i < std::size(kMixed); ++i) back.push_back(kMixed[i]);
  front.Append(back);
  // A joined list must equal one built by single appends: the starts of the second part have to be
  // shifted by the text length of the first.
  EXPECT_EQ(front, Mixed());
  // A list joined to itself doubles in order.
  TArrChip twice = Mixed();
  // Source and target are the same object, so the source grows during the copy. Append has to stop
  // after the five entries it began with and must not read texts from a block that has moved.
  twice.Append(twice);
  ASSERT_EQ(twice.size(), 2 * std::size(kMixed));
  for (size_t i = 0; i < twice.size(); ++i)
    EXPECT_EQ(twice[i], kMixed[i % std::size(kMixed)]) << "row " << i;
  // Equality reads the entries, not the shape of the store.
  TArrChip trimmed = Mixed();
  trimmed.push_back(TChipRec{"y", 1, 2, false});
  // Removes the sixth entry just added. The list has then grown and shrunk once more than a new
  // one, yet has to compare equal to it.
  DeleteChips(trimmed, {5});
  EXPECT_EQ(trimmed, Mixed());
  // A list that is only the beginning of the other is not equal to it.
  EXPECT_NE(Mixed(), (TArrChip{kMixed[0], kMixed[1], kMixed[2], kMixed[3]}));
  EXPECT_THROW(Mixed().at(5), std::out_of_range);
}

// The semicolon stands between entries only, so there is none at the end, and an empty list gives
// an empty text.
TEST(BetListText, TheRequestTextJoinsTheEntriesInOrder) {
  EXPECT_EQ(JoinBetTexts(Chips({{"1|1,2,3", 1}, {"6|4,5,6", 1}, {"S|12", 73}})),
            "1|1,2,3;6|4,5,6;S|12");
  EXPECT_EQ(JoinBetTexts({}), "");
}

// multiple and issues are 64 bits wide so that the tests can pass values a purchase record cannot
// hold.
struct TotalsCase {
  const char* why;
  TArrChip list;
  int64_t multiple, issues;
  bool append;
  int64_t bets, money;
};

// The first case runs 2 entries × 2 yuan × 10 × 3 = 120; with append it is 120 × 1.5 = 180. The
// bet count stays 2 in both, because multiple and issues affect only the money. The odd prices 1
// and 3 exist to produce halves: 1.5 becomes 2 and 4.5 becomes 4, where plain rounding up would
// give 5.
TEST(BetListTotals, MoneyIsPriceTimesMultipleTimesIssues) {
  const TArrChip two = Chips({{"a", 1}, {"b", 1}});
  const TArrChip odd = {{"a", 1, 1, false}};
  const TArrChip odd3 = {{"a", 1, 3, false}};
  const TotalsCase cases[] = {
      {"multiple 10, two entries of 1 bet, 3 issues", two, 10, 3, false, 2, 120},
      {"no issue ticked counts as one issue", two, 10, 0, false, 2, 40},
      {"追加投注: 1.5 times as much", two, 10, 3, true, 2, 180},
      {"1.5 yuan rounds half to even: 2", odd, 1, 1, true, 1, 2},
      {"4.5 yuan rounds half to even: 4", odd3, 1, 1, true, 1, 4},
      {"a multiple of 0 costs nothing (and is refused when buying)", two, 0, 1, false, 2, 0},
  };
  for (const TotalsCase& c : cases) {
    SCOPED_TRACE(c.why);
    const TChipTotals t = ChipTotals(c.list, c.multiple, c.issues, c.append);
    EXPECT_EQ(t.bets, c.bets);
    EXPECT_EQ(t.money, c.money);
  }
}

TEST(BetListTotals, AmountsBeyondThePurchaseRecordAreRefusedNotWrapped) {
  const TArrChip big = {{"a", 1000000, 2000000, false}};
  // 2 000 000 × 1073 = 2 146 000 000 fits; × 1074 does not.
  EXPECT_EQ(CheckTotalsFit(ChipTotals(big, 1073, 1, false), 1073), "");
  EXPECT_EQ(CheckTotalsFit(ChipTotals(big, 1074, 1, false), 1074), chiptext::kAmountTooLarge);
  // A multiple that overflows even 64 bits saturates instead of wrapping to
  // a small or negative total.
  const TChipTotals huge = ChipTotals(big, std::numeric_limits<int64_t>::max(), 300, true);
  EXPECT_EQ(huge.money, std::numeric_limits<int64_t>::max());
  // The multiple passed here is a harmless 1, so the refusal can come only from the money.
  EXPECT_EQ(CheckTotalsFit(huge, 1), chiptext::kAmountTooLarge);
  // The other way round: 1 bet for 2 yuan fits, but the multiple 2 147 483 648 is one more than a
  // signed 32-bit number holds, so it is checked on its own.
  EXPECT_EQ(CheckTotalsFit({1, 2}, int64_t{1} << 31), chiptext::kAmountTooLarge);
}

// entries is the number of list rows, not of bets; an empty message means the purchase may open.
struct OpeningCase {
  const char* why;
  int32_t lottery;
  size_t entries;
  int64_t multiple;
  std::string message;
};

TEST(BetListOpening, ChecksBeforeAPurchaseOpens) {
  using namespace chiptext;
  const OpeningCase cases[] = {
      {"10401: 300 entries may be bought at once", kLotSsc, 300, 1, ""},
      {"10401: 301 entries may not", kLotSsc, 301, 1, kSscOver300},
      {"13001 has the same limit", kLotJxSsc, 301, 1, kSscOver300},
      {"other lotteries have no such limit", kLotP3, 301, 1, ""},
      {"an empty list", kLotP3, 0, 1, kNoBets},
      {"a multiple box left empty reads 0", kLotP3, 1, 0, kMultipleBelow1},
  };
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(c.why);
    // Repeats one entry to the required length. The check for 10401 and 13001 counts rows, so 300
    // equal entries pass and 301 do not.
    const TArrChip list(c.entries, TChipRec{"1|1,2,3", 1, 2, false});
    EXPECT_EQ(CheckPurchaseOpening(c.lottery, list, c.multiple), c.message);
  }
}

// The special numbers are the part after "+". One entry without them is enough to forbid append
// for the whole list, even if the others have them, while an empty list does not count as
// forbidden.
TEST(BetListOpening, AppendNeedsTheSpecialNumberInEveryEntry) {
  EXPECT_FALSE(AppendNotAllowed(Chips({{"01 02 03 04 05+01 02", 1}})));
  EXPECT_TRUE(AppendNotAllowed(Chips({{"01 02 03 04 05+01 02", 1}, {"01 02 03 04 05", 1}})));
  EXPECT_FALSE(AppendNotAllowed({}));
}

}  // namespace
