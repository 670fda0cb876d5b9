#include "betfiles/TResultFormat.h"

#include <string>
#include <string_view>

#include "betfiles/GbkText.h"
#include "betfiles/LineSource.h"
#include "betfiles/Readers.h"
#include "common/GbkCodec.h"

namespace betfiles {

namespace {

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

void PushUtf8(TBetList& list, std::string_view gbkText) {
  if (IsAscii(gbkText))
    list.push_back(gbkText);
  else
    list.push_back(gbk::ToUtf8(gbkText));
}

std::vector<TFileFilter> Filters(std::initializer_list<std::pair<const char*, const char*>> rows) {
  std::vector<TFileFilter> out;
  for (const auto& [title, pattern] : rows) out.push_back({title, pattern});
  return out;
}

// The part of a list line after its "[…]" label.
std::string_view AfterLabel(std::string_view line) {
  const std::size_t p = line.find(']');
  return p == std::string_view::npos ? line : line.substr(p + 1);
}

// Runs one reader over the file. Both lists are cleared first; a cancelled
// read leaves them empty.
bool RunReader(TReader reader, const std::string& fileName, TBetList& multiples, TBetList& singles,
               const TImportControl& control) {
  multiples.clear();
  singles.clear();
  TLineSource source(fileName, control);
  if (!source.IsOpen()) return false;
  TReadContext ctx(source, multiples, singles);
  reader(ctx);
  if (source.Cancelled() || control.Cancelled()) {
    multiples.Release();
    singles.Release();
  }
  return true;
}

TReader Pick(const std::vector<TReader>& readers, int filterIndex, TReader standard) {
  if (filterIndex < 1 || static_cast<std::size_t>(filterIndex) > readers.size()) return standard;
  return readers[static_cast<std::size_t>(filterIndex) - 1];
}

}  // namespace

void TReadContext::Multiple(std::string_view gbkText) { PushUtf8(multiples_, gbkText); }
void TReadContext::Single(std::string_view gbkText) { PushUtf8(singles_, gbkText); }

void TReadContext::ByGroup(std::string_view gbkText) {
  if (gbktext::Contains(gbkText, "("))
    Multiple(gbkText);
  else
    Single(gbkText);
}

void TReadContext::ByGroupIfLonger(std::string_view gbkText, std::size_t n) {
  if (gbkText.size() > n) ByGroup(gbkText);
}

void TReadContext::ByFourteen(std::string_view gbkText) {
  if (gbkText.size() == 14)
    Single(gbkText);
  else if (gbkText.size() > 14)
    Multiple(gbkText);
}

TBetFileFamily BetFileFamily(int lotteryType, int kind) {
  switch (lotteryType) {
    case 11:
    case 16:
    case 19:
      return TBetFileFamily::Pools14;
    case 12:
    case 18:
      return TBetFileFamily::Goals;
    case 41:
    case 42:
      return TBetFileFamily::Odds;
    default:
      return kind == 1 ? TBetFileFamily::PickNumber : TBetFileFamily::Digit;
  }
}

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

bool TResultFormat::ReadPoolFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                                 TBetList& singles, const TImportControl& control) {
  return RunReader(Pick(PoolReaders(), filterIndex, ReadPoolStandard), fileName, multiples, singles,
                   control);
}

bool TResultFormat::ReadGoalsFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                                  TBetList& singles, const TImportControl& control) {
  return RunReader(Pick(GoalsReaders(), filterIndex, ReadGoalsStandard), fileName, multiples,
                   singles, control);
}

bool TResultFormat::ReadOddsFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                                 TBetList& singles, const TImportControl& control) {
  (void)filterIndex;  // the list has its standard reader only
  return RunReader(ReadOddsStandard, fileName, multiples, singles, control);
}

bool TResultFormat::ReadDigitFile(const std::string& fileName, TBetList& multiples, int filterIndex,
                                  TBetList& singles, int lotteryType, int positions,
                                  const TImportControl& control) {
  TBetList readMultiples;
  TBetList readSingles;
  const bool exists = RunReader(Pick(DigitReaders(), filterIndex, ReadNumberStandard), fileName,
                                readMultiples, readSingles, control);
  multiples.clear();
  singles.clear();
  // Whatever list the layout put a line in, the lottery's positions decide:
  // a line longer than one bet that does not carry a one- or two-character
  // PlayCode stands for several bets.
  const bool commaDigits = lotteryType == 33 || lotteryType == 52;
  const std::size_t singleLength = static_cast<std::size_t>(positions > 0 ? positions : 0) + 2;
  std::string line;
  auto sort = [&](const TBetList& from) {
    for (std::string_view read : from) {
      const std::size_t labelEnd =
          (!read.empty() && read[0] == '[' && read.find(']') != std::string_view::npos)
              ? read.find(']') + 1
              : 0;
      line.assign(read.substr(0, labelEnd));
      for (char c : TrimView(read.substr(labelEnd))) {
        if (c != ' ')
          line += c;
        else if (commaDigits)
          line += ',';
      }
      const std::size_t bar = line.find('|');
      const bool several = AfterLabel(line).size() > singleLength &&
                           (bar == std::string::npos || bar == 0 || bar >= 3);
      (several ? multiples : singles).push_back(line);
    }
  };
  sort(readMultiples);
  readMultiples.Release();
  sort(readSingles);
  return exists;
}

bool TResultFormat::ReadNumberFile(const std::string& fileName, TBetList& multiples,
                                   int filterIndex, TBetList& singles, std::size_t singleLimit,
                                   const TImportControl& control) {
  const bool exists = RunReader(Pick(NumberReaders(), filterIndex, ReadNumberStandard), fileName,
                                multiples, singles, control);
  // Singles holding more numbers than one bet join the multiples.
  bool moves = false;
  for (std::string_view line : singles) moves = moves || AfterLabel(line).size() > singleLimit;
  if (moves) {
    TBetList kept;
    for (std::string_view line : singles) {
      if (AfterLabel(line).size() > singleLimit)
        multiples.push_back(line);
      else
        kept.push_back(line);
    }
    singles.Release();
    singles = std::move(kept);
  }
  return exists;
}

bool TResultFormat::ReadFamilyFile(TBetFileFamily family, const std::string& fileName,
                                   TBetList& multiples, int filterIndex, TBetList& singles,
                                   int lotteryType, int positions, std::size_t singleLimit,
                                   const TImportControl& control) {
  switch (family) {
    case TBetFileFamily::Pools14:
      return ReadPoolFile(fileName, multiples, filterIndex, singles, control);
    case TBetFileFamily::Goals:
      return ReadGoalsFile(fileName, multiples, filterIndex, singles, control);
    case TBetFileFamily::Digit:
      return ReadDigitFile(fileName, multiples, filterIndex, singles, lotteryType, positions,
                           control);
    case TBetFileFamily::PickNumber:
      return ReadNumberFile(fileName, multiples, filterIndex, singles, singleLimit, control);
    case TBetFileFamily::Odds:
      break;
  }
  return ReadOddsFile(fileName, multiples, filterIndex, singles, control);
}

}  // namespace betfiles
