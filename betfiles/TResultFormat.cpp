/*
 * Runs one import from the file name to the finished lists. The public read methods pack their
 * arguments into a TFamilyFile, and ReadToLists passes it to ReadFamily, which opens the source,
 * picks the after-reading rules and calls the reader that ReaderOf chose. The reader hands its bet
 * lines to TReadContext, which makes them UTF-8 and forwards them to the rules; these choose the
 * list and the part within it. The caller's lists are filled only by TListSink::Finish, once the
 * reader has returned. The filter lists and the reader lists share one numbering and must stay in
 * step.
 */
#include "betfiles/TResultFormat.h"

#include <string>
#include <string_view>

#include "betfiles/FamilyReading.h"
#include "betfiles/GbkText.h"
#include "betfiles/LineSource.h"
#include "betfiles/Readers.h"
#include "common/GbkCodec.h"
#include "engine/LotteryTable.h"

namespace betfiles {

namespace {

// ASCII bytes mean the same in GBK and UTF-8, so a line that passes here can be forwarded as it
// is, without building a converted string.
bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

std::vector<TFileFilter> Filters(std::initializer_list<std::pair<const char*, const char*>> rows) {
  std::vector<TFileFilter> out;
  for (const auto& [title, pattern] : rows) out.push_back({title, pattern});
  return out;
}

// The part of a list line after its "[…]" label.
std::string_view AfterLabel(std::string_view line) {
  // A line without "]" has no label and comes back whole; "[A]01 02" gives "01 02".
  const std::size_t p = line.find(']');
  return p == std::string_view::npos ? line : line.substr(p + 1);
}

// Maps the dialog's 1-based index to a reader: 1 gives readers[0], while 0, a negative index or
// one past the end gives the standard reader. The test for values below 1 comes first, so that a
// negative index is not cast to a huge unsigned one.
TReader Pick(const std::vector<TReader>& readers, int filterIndex, TReader standard) {
  if (filterIndex < 1 || static_cast<std::size_t>(filterIndex) > readers.size()) return standard;
  return readers[static_cast<std::size_t>(filterIndex) - 1];
}

}  // namespace

// The converted text is a temporary that lives only until the sink returns, so a sink that keeps
// the line has to copy it. The same holds for Single.
void TReadContext::Multiple(std::string_view gbkText) {
  if (IsAscii(gbkText))
    sink_.Multiple(gbkText);
  else
    sink_.Multiple(gbk::ToUtf8(gbkText));
}

void TReadContext::Single(std::string_view gbkText) {
  if (IsAscii(gbkText))
    sink_.Single(gbkText);
  else
    sink_.Single(gbk::ToUtf8(gbkText));
}

// For layouts that mark a multiple only by its brackets: "1(23)4" goes to the multiples, "1234" to
// the singles.
void TReadContext::ByGroup(std::string_view gbkText) {
  if (gbktext::Contains(gbkText, "("))
    Multiple(gbkText);
  else
    Single(gbkText);
}

// Lines of n bytes or fewer are dropped without notice. The length is that of the GBK bytes, where
// a Chinese character counts as two.
void TReadContext::ByGroupIfLonger(std::string_view gbkText, std::size_t n) {
  if (gbkText.size() > n) ByGroup(gbkText);
}

// Sorts by length alone: 14 bytes are one choice for each of the 14 matches, a longer line must
// hold several choices somewhere, and a shorter one is no complete bet and is dropped.
void TReadContext::ByFourteen(std::string_view gbkText) {
  if (gbkText.size() == 14)
    Single(gbkText);
  else if (gbkText.size() > 14)
    Multiple(gbkText);
}

// The lottery type decides first; `kind` counts only for types that ReaderFamilyOf leaves to it,
// and any kind other than 1 then means Digit.
TBetFileFamily BetFileFamily(int lotteryType, int kind) {
  switch (ReaderFamilyOf(lotteryType)) {
    case TReaderFamily::kPools14:
      return TBetFileFamily::Pools14;
    case TReaderFamily::kGoals:
      return TBetFileFamily::Goals;
    case TReaderFamily::kOdds:
      return TBetFileFamily::Odds;
    case TReaderFamily::kByKind:
      break;
  }
  return kind == 1 ? TBetFileFamily::PickNumber : TBetFileFamily::Digit;
}

// The lists are built on the first call and live until the program ends, so the reference may be
// kept. An entry's place is its meaning: Pick uses the same index on the family's reader list, so
// inserting or moving a row here needs the same change there.
const std::vector<TFileFilter>& TResultFormat::FilterList(TBetFileFamily family) {
  static const std::vector<TFileFilter> pools = Filters({
      {"标准格式投注结果(单行单注)", "*.txt;*.zc"},
      {"足彩QelvoTXT格式(*.txt)", "*.txt"},
      {"足球玩玩TXT格式(*.txt)", "*.txt"},
      {"智能投注师TXT格式(*.txt)", "*.txt"},
      {"智能投注师专家版TXT格式(*.txt)", "*.txt"},
      {"百博足彩(足彩神)TXT格式(*.txt)", "*.txt"},
      {"火红足彩TXT格式(*.txt)", "*.txt"},
      {"雨雪足彩单注投注文件(*.txt)", "*.txt"},
      {"足彩缩水霸主TXT格式(*.txt)", "*.txt"},
      {"足彩过滤霸主TXT格式(*.txt)", "*.txt"},
      {"精打细算(II, III)TXT格式(*.txt)", "*.txt"},
      {"足彩缩水大师TXT格式(*.txt)", "*.txt"},
      {"足彩668 TXT格式(*.txt)", "*.txt"},
      {"聪明足彩单注投注文件(*.txt)", "*.txt"},
  });
  static const std::vector<TFileFilter> goals = Filters({
      {"进球彩Qelvo投注结果(*.txt; *.jqc)", "*.txt;*.jqc"},
      {"足球玩玩之进球彩TXT格式(*.txt)", "*.txt"},
      {"进球彩霸主TXT格式(*.txt)", "*.txt"},
      {"进球彩缩水大师TXT格式(*.txt)", "*.txt"},
      {"欢乐进球彩TXT格式(*.txt)", "*.txt"},
      {"百博进球彩TXT格式(*.txt)", "*.txt"},
  });
  static const std::vector<TFileFilter> digit = Filters({
      {"标准格式投注结果(单行单注)", "*.txt"},
      {"七星彩QelvoTXT格式(*.txt)", "*.txt"},
      {"3DQelvo投注结果(*.3dc, *.txt)", "*.3dc;*.txt"},
      {"彩票QelvoTXT格式(*.txt)", "*.txt"},
      {"七星彩玩玩TXT格式(*.txt)", "*.txt"},
      {"博奥彩票分析TXT格式(*.txt)", "*.txt"},
      {"博彩神TXT格式(*.txt)", "*.txt"},
      {"彩票王软件TXT格式(*.txt)", "*.txt"},
      {"斯文3D/4+1彩票软件TXT格式(*.txt)", "*.txt"},
      {"3D/排列3霸主TXT格式(*.txt)", "*.txt"},
      {"3D单选王TXT格式(*.txt)", "*.txt"},
  });
  static const std::vector<TFileFilter> number = Filters({
      {"标准格式投注结果(单行单注)", "*.txt"},
      {"彩票QelvoTXT格式(*.txt)", "*.txt"},
      {"乐透Qelvo&双色球Qelvo投注结果(*.txt; *.ssq)", "*.txt;*.ssq"},
      {"金银彩&金银球QelvoTXT格式(*.txt)", "*.txt"},
      {"博奥彩票分析TXT格式(*.txt)", "*.txt"},
      {"旋转矩阵(WheelStar)TXT格式(*.txt)", "*.txt"},
      {"双色球玩玩TXT格式(*.txt)", "*.txt"},
      {"双色球红球复式+蓝球复式(*.txt)", "*.txt"},
      {"博彩神TXT格式(*.txt)", "*.txt"},
      {"旋转矩阵(特殊)TXT格式(*.txt)", "*.txt"},
      {"乐透玩玩TXT格式(*.txt)", "*.txt"},
      {"雨雪彩票软件TXT格式(*.txt)", "*.txt"},
      {"天机彩票组合TXT格式(*.txt)", "*.txt"},
      {"易博彩票分析软件TXT格式(*.txt)", "*.txt"},
      {"超级红球TXT格式(*.txt)", "*.txt"},
      {"阳光精彩双色球TXT格式(*.txt)", "*.txt"},
      {"北京人工缩水TXT格式(*.txt)", "*.txt"},
      {"火红博彩TXT格式(*.txt)", "*.txt"},
      {"撒网优选法乐透系列TXT格式(*.txt)", "*.txt"},
      {"福彩之星TXT格式(*.txt)", "*.txt"},
      {"金字塔彩票软件TXT格式(*.txt)", "*.txt"},
      {"彩票王软件TXT格式(*.txt)", "*.txt"},
      {"财神到彩票分析软件TXT格式(*.txt)", "*.txt"},
      {"双色球缩水王TXT格式(*.txt)", "*.txt"},
      {"双色球霸主TXT格式(*.txt)", "*.txt"},
      {"彩尊圣手TXT格式(*.txt)", "*.txt"},
      {"分号/逗号分隔TXT格式(*.txt)", "*.txt"},
  });
  static const std::vector<TFileFilter> odds = Filters({
      {"单场足彩投注结果(单行单注)", "*.txt"},
  });
  switch (family) {
    case TBetFileFamily::Pools14:
      return pools;
    case TBetFileFamily::Goals:
      return goals;
    case TBetFileFamily::Digit:
      return digit;
    case TBetFileFamily::PickNumber:
      return number;
    case TBetFileFamily::Odds:
      break;
  }
  return odds;
}

namespace {

// Both lists of the reader, in their final order.
class TListSink : public TPartSink {
 public:
  // The first index is the list (0 multiples, 1 singles), the second the part. Parts let lines
  // that arrive interleaved be regrouped without a sort: part 0 comes out before part 1, and each
  // part keeps the file's order.
  void Put(bool multiple, int part, std::string_view line) override {
    lists_[multiple ? 0 : 1][part].push_back(line);
  }
  // With `keep` false, as after a cancelled import, both lists are released instead of being left
  // half filled.
  void Finish(TBetList& multiples, TBetList& singles, bool keep) {
    TBetList* out[2] = {&multiples, &singles};
    // The assignment replaces what the caller's list held before, so old bets do not survive even
    // when the file was missing and nothing was put.
    for (int k = 0; k < 2; ++k) {
      *out[k] = std::move(lists_[k][0]);
      if (keep)
        out[k]->Append(lists_[k][1]);
      else
        out[k]->Release();
      lists_[k][1].Release();
    }
  }

 private:
  TBetList lists_[2][2];
};

// Every reader's line as it is.
class TPlainRules : public TBetSink {
 public:
  explicit TPlainRules(TPartSink& out) : out_(out) {}
  void Multiple(std::string_view line) override { out_.Put(true, 0, line); }
  void Single(std::string_view line) override { out_.Put(false, 0, line); }

 private:
  TPartSink& out_;
};

// Pick-number singles holding more numbers than one bet join the multiples.
class TNumberRules : public TBetSink {
 public:
  TNumberRules(TPartSink& out, std::size_t limit) : out_(out), limit_(limit) {}
  void Multiple(std::string_view line) override { out_.Put(true, 0, line); }
  void Single(std::string_view line) override {
    // Only the text after the label is measured, and a length equal to the limit is still one bet.
    // With a limit of 17, "01 02 03 04 05 06" (17 characters) stays single, and a seventh number
    // makes 20 and moves the line. Part 1 places it behind the lines the reader itself called
    // multiples.
    if (AfterLabel(line).size() > limit_)
      out_.Put(true, 1, line);
    else
      out_.Put(false, 0, line);
  }

 private:
  TPartSink& out_;
  std::size_t limit_;
};

// Whatever list the layout put a digit line in, the lottery's positions
// decide: a line longer than one bet that does not carry a one- or
// two-character PlayCode stands for several bets. Spaces between digits
// become "," for the lotteries whose files write positions that way and are
// dropped for others.
class TDigitRules : public TBetSink {
 public:
  // The 2 added to the positions leaves room for the separators of a 3-digit bet: 3 positions give
  // 5, the length of "1,2,3". A negative count is taken as 0, since the cast would turn it into a
  // huge length that no line exceeds.
  TDigitRules(TPartSink& out, int lotteryType, int positions)
      : out_(out),
        commaDigits_(HasLotFlag(lotteryType, kLotCommaDigits)),
        singleLength_(static_cast<std::size_t>(positions > 0 ? positions : 0) + 2) {}
  // The reader's own choice survives only as the part: in both final lists, lines it called
  // multiples stand before those it called singles.
  void Multiple(std::string_view line) override { Sort(line, 0); }
  void Single(std::string_view line) override { Sort(line, 1); }

 private:
  void Sort(std::string_view read, int part) {
    const std::size_t close = read.find(']');
    // Only a bracket that opens the line starts a label. The label is copied unchanged, so spaces
    // inside it are neither dropped nor turned into commas.
    const std::size_t labelEnd =
        (!read.empty() && read[0] == '[' && close != std::string_view::npos) ? close + 1 : 0;
    line_.assign(read.substr(0, labelEnd));
    // Trimming comes first, so that spaces at the ends do not become commas.
    for (char c : TrimView(read.substr(labelEnd))) {
      if (c != ' ')
        line_ += c;
      else if (commaDigits_)
        line_ += ',';
    }
    const std::size_t bar = line_.find('|');
    // The length is taken after the spaces are rewritten. With 3 positions, "1 2 3" becomes
    // "1,2,3" or "123" and stays single, while "12,3,4" has 6 characters and is several bets. A
    // "|" at index 1 or 2 ends a PlayCode, so "AB|12345" stays single however long it is.
    const bool several = AfterLabel(line_).size() > singleLength_ &&
                         (bar == std::string::npos || bar == 0 || bar >= 3);
    // The sink gets a view of line_, which the next line overwrites.
    out_.Put(several, part, line_);
  }

  TPartSink& out_;
  bool commaDigits_;
  std::size_t singleLength_;
  std::string line_;
};

// Digit and PickNumber share one standard reader; what separates them after that are the rules
// ReadFamily puts behind it.
TReader ReaderOf(TBetFileFamily family, int filterIndex) {
  switch (family) {
    case TBetFileFamily::Pools14:
      return Pick(PoolReaders(), filterIndex, ReadPoolStandard);
    case TBetFileFamily::Goals:
      return Pick(GoalsReaders(), filterIndex, ReadGoalsStandard);
    case TBetFileFamily::Digit:
      return Pick(DigitReaders(), filterIndex, ReadNumberStandard);
    case TBetFileFamily::PickNumber:
      return Pick(NumberReaders(), filterIndex, ReadNumberStandard);
    case TBetFileFamily::Odds:
      break;
  }
  return ReadOddsStandard;  // the odds list has its standard reader only
}

bool ReadToLists(const TFamilyFile& what, const std::string& fileName, TBetList& multiples,
                 TBetList& singles, const TImportControl& control) {
  TListSink lists;
  const bool exists = ReadFamily(what, fileName, lists, control);
  // Cancellation is asked about after the reading, so a cancelled import still returns true for a
  // file that opened, but with both lists empty. An exception during the reading skips this step
  // and leaves the caller's lists as they were.
  lists.Finish(multiples, singles, !control.Cancelled());
  return exists;
}

}  // namespace

// False means only that the source did not open; a file without a single usable bet still gives
// true. Lines reach `sink` while the file is being read, so on cancellation a direct caller has to
// discard them itself.
bool ReadFamily(const TFamilyFile& what, const std::string& fileName, TPartSink& sink,
                const TImportControl& control) {
  TLineSource source(fileName, control);
  if (!source.IsOpen()) return false;
  TPlainRules plain(sink);
  TNumberRules number(sink, what.singleLimit);
  TDigitRules digit(sink, what.lotteryType, what.positions);
  // Families without rules of their own keep the plain ones. The context holds only a reference,
  // so the rules must live until the reader returns.
  TBetSink* rules = &plain;
  if (what.family == TBetFileFamily::PickNumber) rules = &number;
  if (what.family == TBetFileFamily::Digit) rules = &digit;
  TReadContext ctx(source, *rules);
  ReaderOf(what.family, what.filterIndex)(ctx);
  return true;
}

bool TResultFormat::ReadPoolFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                                 TBetList& singles, const TImportControl& control) {
  // The zeros are the lottery type, positions and single limit, which the plain rules do not look
  // at.
  return ReadToLists({TBetFileFamily::Pools14, filterIndex, 0, 0, 0}, fileName, multiples, singles,
                     control);
}

bool TResultFormat::ReadGoalsFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                                  TBetList& singles, const TImportControl& control) {
  return ReadToLists({TBetFileFamily::Goals, filterIndex, 0, 0, 0}, fileName, multiples, singles,
                     control);
}

bool TResultFormat::ReadOddsFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                                 TBetList& singles, const TImportControl& control) {
  return ReadToLists({TBetFileFamily::Odds, filterIndex, 0, 0, 0}, fileName, multiples, singles,
                     control);
}

bool TResultFormat::ReadDigitFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                                  TBetList& singles, int lotteryType, int positions,
                                  const TImportControl& control) {
  // The single limit stays 0 because only the pick-number rules read it.
  return ReadToLists({TBetFileFamily::Digit, filterIndex, lotteryType, positions, 0}, fileName,
                     multiples, singles, control);
}

bool TResultFormat::ReadNumberFile(const std::string& fileName, TBetList& multiples,
                                   int filterIndex, TBetList& singles, std::size_t singleLimit,
                                   const TImportControl& control) {
  // Lottery type and positions stay 0, as only the digit rules use them.
  return ReadToLists({TBetFileFamily::PickNumber, filterIndex, 0, 0, singleLimit}, fileName,
                     multiples, singles, control);
}

bool TResultFormat::ReadFamilyFile(TBetFileFamily family, const std::string& fileName,
                                   TBetList& multiples, int filterIndex, TBetList& singles,
                                   int lotteryType, int positions, std::size_t singleLimit,
                                   const TImportControl& control) {
  // All values are passed on, but the family decides which count: type and positions for Digit,
  // the limit for PickNumber, neither for the rest.
  return ReadToLists({family, filterIndex, lotteryType, positions, singleLimit}, fileName,
                     multiples, singles, control);
}

}  // namespace betfiles
