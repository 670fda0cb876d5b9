// Small pieces the layout readers share.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "betfiles/GbkText.h"
#include "betfiles/LineSource.h"
#include "betfiles/Readers.h"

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

// Layouts of a product that writes its name in the first line: true with that
// line in `line` when it does; any other file is read from its start by
// `fallback`, and the answer is false.
inline bool FirstLineNames(TReadContext& ctx, std::string_view gbkName, TReader fallback,
                           TLine& line) {
  if (!ctx.Next(line)) return false;
  if (gbktext::Contains(line.text, gbkName)) return true;
  ctx.Rewind();
  fallback(ctx);
  return false;
}

// The bets of a Qelvo result line: each ":" starts one, which runs to the next
// double space after its fourth character, or for 100 characters at the most.
template <typename Take>
void ForQelvoColonBets(std::string_view text, Take take) {
  using gbktext::Find;
  using gbktext::npos;
  for (std::size_t p = Find(text, ":"); p != npos; p = Find(text, ":", p + 1)) {
    const std::string_view rest = text.substr(p + 1);
    const std::size_t gap = Find(rest, "  ", 4);
    take(TrimView(gap != npos ? rest.substr(0, gap) : rest.substr(0, 100)));
  }
}

// "玩玩" files: numbered bets "n: …" from the line "1:" up to the total line
// "一共…"; `take` gets what follows ": ".
template <typename Take>
void ForWanwanBets(TReadContext& ctx, Take take) {
  static const std::string kTotal = gbktext::Gbk("一共");
  TStartMark start("1:", TStartAt::WithMark);
  TLine line;
  while (ctx.Next(line)) {
    if (!start.Reached(line)) continue;
    if (gbktext::Contains(line.text, kTotal)) break;
    const std::size_t p = gbktext::Find(line.text, ": ");
    if (p == gbktext::npos) continue;
    take(line.text.substr(p + 2));
  }
}

}  // namespace betfiles
