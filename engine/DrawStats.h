// Statistics of recent draws shared by the entry frames (omission labels, hit
// and omission bars) and the trend chart window: how often each value came
// up, and how many draws have passed since it last did (遗漏). Draws are given
// newest first, each as the values it holds (the numbers of a draw, or the one
// digit of a position). Pure: no toolkit, no service.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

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

}  // namespace drawstats
