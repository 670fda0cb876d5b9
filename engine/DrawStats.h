// Statistics of recent draws shared by the entry frames (omission labels, hit
// and omission bars) and the trend chart window: how often each value came
// up, and how many draws have passed since it last did (遗漏). Draws are given
// newest first, each as the values it holds (the numbers of a draw, or the one
// digit of a position). Pure: no toolkit, no service. The chart helpers below
// read the form of a lottery's draws from its description.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/TLotInfoSet.h"

namespace drawstats {

using TDrawValues = std::vector<int>;
using TDraws = std::vector<TDrawValues>;  // newest first

// For each value lo … hi (index value − lo): the number of draws holding it.
std::vector<int> HitCounts(const TDraws& newestFirst, int lo, int hi);
// For each value lo … hi: the draws before its latest occurrence, newest
// first; all the draws when it never occurs (the current omission).
std::vector<int> Omissions(const TDraws& newestFirst, int lo, int hi);
// For each value lo … hi: the longest run of consecutive draws without it,
// the current run included (the maximum omission).
std::vector<int> MaxOmissions(const TDraws& newestFirst, int lo, int hi);

// The draws reduced to the one value at `position` (0-based) of each; a draw
// too short for it gives an empty entry, which holds no value.
TDraws PositionColumn(const TDraws& draws, size_t position);

// The digits of a code made only of digits ("12345" → 1 2 3 4 5); empty when
// any character is not a digit or the length is not `length`.
TDrawValues DigitsOf(std::string_view code, size_t length);
// The two-digit numbers of a code written "01 02 03" (any single separator
// between them, "+" included); empty when the code has another form.
TDrawValues NumbersOf(std::string_view code);

// ---------------------------------------------------------------- charts

// For each draw (index as in newestFirst) and each value lo … hi: how many
// draws in a row, up to and including that one, went without the value; 0
// where the draw holds it. Counted from the oldest draw, so a value never
// seen so far has the number of draws up to there. The newest row is the
// current omission, and the largest figure of a column its maximum.
std::vector<std::vector<int>> RunningOmissions(const TDraws& newestFirst, int lo, int hi);
// For each value lo … hi: the mean length of its runs without it, rounded
// down. The misses fall into hits + 1 runs (before the first hit, between
// hits, after the last), so the figure is (draws − hits) ÷ (hits + 1).
std::vector<int> AverageOmissions(const TDraws& newestFirst, int lo, int hi);

// The sum of a draw's values (和值) and the distance between its largest and
// its smallest value (跨度); 0 for a draw without values.
int SumOf(const TDrawValues& draw);
int SpanOf(const TDrawValues& draw);

// The form of a lottery's draw codes, read from its description: either one
// digit per position (each position a zone that holds one value), or zones of
// numbers (the front and back zones of a two-zone lottery).
struct TDrawZone {
  std::string title;    // "万位", "红球号码" …
  int lo = 0, hi = -1;  // the zone's values lo … hi
  size_t picks = 0;     // values a draw holds in the zone
};
struct TDrawForm {
  bool positional = false;       // digit lotteries
  std::vector<TDrawZone> zones;  // empty: the lottery's draws are not charted
};
// Digit-position and pick-number lotteries by the engine's rules class of
// the description; football pools and odds betting give no zones.
TDrawForm DrawFormOf(const TLotInfoSet& info);
// A draw code in the form: its values zone by zone; empty when the code does
// not fit (another form, a value outside a zone, a count other than its
// picks). Positions: "12345". Numbers: "01 02 03 04 05 06+07"; the zones may
// also follow one another without "+", and a special number after "+" of a
// one-zone lottery is not part of its draw.
std::vector<TDrawValues> ZoneValuesOf(std::string_view code, const TDrawForm& form);
// The values the sum and span of a draw are taken over: every position of a
// digit lottery, the first zone of a number lottery.
TDrawValues MainValuesOf(const std::vector<TDrawValues>& zoneValues, const TDrawForm& form);
// One zone of draws read by ZoneValuesOf (a draw without that zone gives an
// empty entry).
TDraws ZoneColumn(const std::vector<std::vector<TDrawValues>>& draws, size_t zone);

}  // namespace drawstats
