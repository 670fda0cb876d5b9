// Small pieces the layout readers share.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "betfiles/GbkText.h"
#include "betfiles/LineSource.h"

namespace betfiles {

// Where a layout's bets begin. Layouts whose bets follow a header line
// (dashes, a title) start after that line; layouts whose start mark is the
// number of the first bet ("1:", "0001单") start with that line.
enum class TStartAt { AfterMark, WithMark };

class TStartMark {
 public:
  TStartMark(std::string gbkMark, TStartAt at) : mark_(std::move(gbkMark)), at_(at) {}
  // Whether the line is to be read.
  bool Reached(const TLine& line) {
    if (started_) return true;
    if (!gbktext::Contains(line.raw, mark_)) return false;
    started_ = true;
    return at_ == TStartAt::WithMark;
  }

 private:
  std::string mark_;
  TStartAt at_;
  bool started_ = false;
};

// The two-digit form of a number: one digit gets a leading "0".
inline void AppendTwoDigits(std::string& out, std::string_view number) {
  if (number.size() == 1) out += '0';
  out.append(number);
}

}  // namespace betfiles
