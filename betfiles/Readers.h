// The layout readers behind TResultFormat. Each reads the lines of one file
// layout and sorts the bets it finds into multiples and singles.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "betfiles/LineSource.h"

namespace betfiles {

// Where a reader puts the bets it finds (UTF-8).
class TBetSink {
 public:
  virtual ~TBetSink() = default;
  virtual void Multiple(std::string_view line) = 0;
  virtual void Single(std::string_view line) = 0;
};

class TReadContext {
 public:
  TReadContext(TLineSource& source, TBetSink& sink) : source_(source), sink_(sink) {}

  bool Next(TLine& line) { return source_.Next(line); }
  void Rewind() { source_.Rewind(); }

  // Bets are GBK here and UTF-8 in the sink.
  void Multiple(std::string_view gbkText);
  void Single(std::string_view gbkText);
  // A bet with a choice group "(…)" stands for several bets.
  void ByGroup(std::string_view gbkText);
  // "longer than n": a bet of more than n characters, sorted by ByGroup.
  void ByGroupIfLonger(std::string_view gbkText, std::size_t n);
  // Fourteen characters are one bet of the 14-match pool, more are several.
  void ByFourteen(std::string_view gbkText);

 private:
  TLineSource& source_;
  TBetSink& sink_;
};

using TReader = void (*)(TReadContext&);

// Readers in the order of each family's filter list.
const std::vector<TReader>& PoolReaders();
const std::vector<TReader>& GoalsReaders();
const std::vector<TReader>& DigitReaders();
const std::vector<TReader>& NumberReaders();
void ReadPoolStandard(TReadContext& ctx);
void ReadGoalsStandard(TReadContext& ctx);
void ReadOddsStandard(TReadContext& ctx);
void ReadNumberStandard(TReadContext& ctx);

// Shared by the number readers and the football readers.
void ReadBoao(TReadContext& ctx);
void ReadPoolPlain(TReadContext& ctx);

// Positions of the 14-match pool in compact form: one character per match, a
// match with several results in "(" ")", an empty match "#".
std::string CompactItems(const std::vector<std::string_view>& items);

}  // namespace betfiles
