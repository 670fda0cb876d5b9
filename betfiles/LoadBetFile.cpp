#include "betfiles/LoadBetFile.h"

#include <algorithm>
#include <string_view>

#include "betfiles/LineSource.h"
#include "betfiles/TResultFormat.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotFuncBase.h"

namespace betfiles {

namespace {

// A "[…]" label of the tool that wrote the file. It is no part of the bet:
// left in front, its characters would be read as numbers or a PlayCode.
std::size_t LabelLength(std::string_view line) {
  if (line.empty() || line[0] != '[') return 0;
  const std::size_t close = line.find(']');
  return close == std::string_view::npos ? 0 : close + 1;
}

std::string_view WithoutLabel(std::string_view line) {
  return TrimView(TrimView(line).substr(LabelLength(TrimView(line))));
}

bool IsCommaFormCode(std::string_view code) {
  static constexpr std::string_view kCodes[] = {"1", "6", "1D", "2D", "3D", "5D", "2F", "3F", "5F"};
  return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

// The numbers of a pick-number line well formed: zones of two-digit numbers
// (the line's own PlayCode, if any, decides how many it needs).
bool PickNumberLineOk(std::string& line, const TLotInfoSet& info) {
  const int secondZone = 100 * info.picks2;
  const std::size_t bar = line.find('|');
  if (bar == std::string::npos) {
    if (line.size() > 2 && line[2] == ',') {
      std::replace(line.begin(), line.end(), ',', ' ');
      line = std::string(TrimView(line));
    }
    return TLotFuncBase::CheckBet(line, info.picks, 0, 0, secondZone, info.picks2) == 0;
  }
  // A line with PlayCode: positional plays separate their positions by ",".
  const std::string_view numbers = std::string_view(line).substr(bar + 1);
  if (TrimView(numbers).empty()) return false;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = numbers.find(',', start);
    const std::string_view position = numbers.substr(start, comma - start);
    if (TLotFuncBase::CheckBet(position, 0, 0, 0, secondZone, info.picks2) != 0) return false;
    if (comma == std::string_view::npos) return true;
    start = comma + 1;
  }
}

// A digit-lottery line rewritten as PlayCode "|" numbers; false when it is
// dropped.
bool DigitLine(std::string& line, const TLotInfoSet& info, const std::string& defaultPrefix) {
  TPlayParts parts = TLotFuncBase::SplitPlay(line, "");
  while (parts.numbers.find('|') != std::string::npos)
    parts = TLotFuncBase::SplitPlay(parts.numbers, "");
  std::string code =
      parts.playCode.empty() ? std::string() : TLotBuyBase::PlayCodeOfName(parts.playCode);
  std::string numbers = std::move(parts.numbers);
  if (code.empty() || IsCommaFormCode(code)) {
    numbers = TLotFuncBase::ToCommaForm(numbers);
    if (info.id == 19) {
      const auto commas = std::count(numbers.begin(), numbers.end(), ',');
      if (commas != info.picks - 1 && commas != 2 * info.picks - 2) return false;
    }
  }
  if (!code.empty()) {
    line = code + "|" + numbers;
  } else if (defaultPrefix == "6|" && numbers.size() == 5 && numbers[1] == ',' &&
             numbers[3] == ',' && numbers[0] == numbers[2] && numbers[2] == numbers[4]) {
    line = "1|" + numbers;  // a triple has no group form: it is a direct bet
  } else {
    line = defaultPrefix + numbers;
  }
  return true;
}

}  // namespace

bool ReadLotteryFile(const TLotInfoSet& info, const std::string& fileName, int filterIndex,
                     TBetList& multiples, TBetList& singles, const TImportControl& control) {
  const std::size_t limit =
      static_cast<std::size_t>(std::max(0, 3 * (info.picks + info.picks2) - 1));
  return TResultFormat::ReadFamilyFile(BetFileFamily(info.id, info.kind), fileName, multiples,
                                       filterIndex, singles, info.id, info.picks, limit, control);
}

std::string LoadBetFile(const TLotInfoSet& info, const std::string& fileName,
                        const std::string& defaultPrefix, int filterIndex,
                        const TImportControl& control) {
  TBetList multiples;
  TBetList singles;
  if (!ReadLotteryFile(info, fileName, filterIndex, multiples, singles, control)) return {};
  if (control.Cancelled()) return {};

  if (info.id == 16) {
    for (TBetList* list : {&multiples, &singles})
      for (std::size_t i = 0; i < list->size(); ++i)
        std::replace(list->MutableData(i), list->MutableData(i) + (*list)[i].size(), '#', ' ');
  }
  // Two-zone singles written without "+": the number after the first zone's
  // last one is the first of the second zone.
  if (info.kind == 1 && info.picks2 > 0 && !singles.empty()) {
    const std::size_t firstLabel = LabelLength(singles[0]);
    if (singles[0].substr(firstLabel).find('+', 1) == std::string_view::npos) {
      for (std::size_t i = 0; i < singles.size(); ++i) {
        const std::size_t at =
            LabelLength(singles[i]) + 3 * static_cast<std::size_t>(info.picks) - 1;
        if (info.picks > 0 && at < singles[i].size()) singles.MutableData(i)[at] = '+';
      }
    }
  }

  const bool odds = info.id == 41 || info.id == 42;
  const std::uint64_t total = multiples.size() + singles.size();
  std::uint64_t done = 0;
  std::string result;
  result.reserve(multiples.bytes() + singles.bytes() + total);
  std::string line;
  for (TBetList* list : {&multiples, &singles}) {
    for (std::string_view read : *list) {
      if (control.progress) control.progress(TImportStage::Checking, ++done, total);
      if (control.Cancelled()) return {};
      line.assign(WithoutLabel(read));
      if (line.empty()) continue;
      if (odds) {
        // Odds bets carry three "|"-separated fields and are checked as they stand.
      } else if (info.kind == 1 && info.id != 22402) {
        if (!PickNumberLineOk(line, info)) continue;
      } else if (info.id == 22402) {
        if (line[0] != 'X' && line[0] != 'Y') continue;
      } else if (!DigitLine(line, info, defaultPrefix)) {
        continue;
      }
      if (TLotBuyBase::CountBets(line, info) <= 0) continue;
      if (!result.empty()) result += ';';
      result += line;
    }
    list->Release();
  }
  return result;
}

}  // namespace betfiles
