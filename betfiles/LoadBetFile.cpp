#include "betfiles/LoadBetFile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <string_view>

#include "betfiles/FamilyReading.h"
#include "betfiles/LineSource.h"
#include "betfiles/TResultFormat.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotFuncBase.h"

namespace betfiles {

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

namespace {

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
bool DigitLine(std::string& line, const TLotInfoSet& info, const std::string& defaultPrefix,
               std::string& out) {
  TPlayView parts = TLotFuncBase::SplitPlayView(line, "");
  while (parts.numbers.find('|') != std::string_view::npos)
    parts = TLotFuncBase::SplitPlayView(parts.numbers, "");
  const std::string code = parts.code.empty()
                               ? std::string()
                               : TLotBuyBase::PlayCodeOfName(TStrFunc::UpperAscii(parts.code));
  std::string commaForm;
  std::string_view numbers = parts.numbers;
  if (code.empty() || IsCommaFormCode(code)) {
    commaForm = TLotFuncBase::ToCommaForm(numbers);
    numbers = commaForm;
    if (OwnRulesOf(info.id) == TLotRules::kNineOfFourteen) {
      const auto commas = std::count(numbers.begin(), numbers.end(), ',');
      if (commas != info.picks - 1 && commas != 2 * info.picks - 2) return false;
    }
  }
  if (!code.empty()) {
    out.assign(code);
    out += '|';
  } else if (defaultPrefix == "6|" && numbers.size() == 5 && numbers[1] == ',' &&
             numbers[3] == ',' && numbers[0] == numbers[2] && numbers[2] == numbers[4]) {
    out.assign("1|");  // a triple has no group form: it is a direct bet
  } else {
    out.assign(defaultPrefix);
  }
  out += numbers;
  line.swap(out);
  return true;
}

}  // namespace

namespace {

// Checks every line as the reader hands it over and keeps the valid ones in
// the order of the reader's final lists.
class TChecker : public TPartSink {
 public:
  TChecker(const TLotInfoSet& info, const std::string& defaultPrefix, std::uint64_t fileSize)
      : info_(info), defaultPrefix_(defaultPrefix), odds_(IsOddsLottery(info.id)) {
    // Room for every kept line without moving it again. Pages that are never
    // written are never taken from the system, so this costs no memory.
    const std::uint64_t room = std::min<std::uint64_t>(fileSize * 2 + 64, std::uint64_t{1} << 29);
    try {
      for (std::string& part : parts_) part.reserve(static_cast<std::size_t>(room));
    } catch (const std::bad_alloc&) {
      // Only an optimisation: the parts grow as they need.
    }
  }

  void Put(bool multiple, int part, std::string_view read) override {
    line_.assign(read);
    if (HasLotFlag(info_.id, kLotHashIsBlank)) std::replace(line_.begin(), line_.end(), '#', ' ');
    if (!multiple && part == 0 && !firstSingleSeen_) {
      firstSingleSeen_ = true;
      // Two-zone singles written without "+": the number after the first
      // zone's last one is the first of the second zone.
      const std::size_t label = LabelLength(line_);
      markSecondZone_ = info_.kind == 1 && info_.picks2 > 0 && info_.picks > 0 &&
                        std::string_view(line_).substr(label).find('+', 1) == std::string::npos;
    }
    if (!multiple && markSecondZone_) {
      const std::size_t at = LabelLength(line_) + 3 * static_cast<std::size_t>(info_.picks) - 1;
      if (at < line_.size()) line_[at] = '+';
    }
    line_.assign(WithoutLabel(line_));
    if (line_.empty() || !Rewrite()) return;
    // ";" joins the bets of the result and of the purchase: a line holding
    // one would be read back as other bets than the one counted here.
    if (line_.find(';') != std::string::npos) return;
    if (TLotBuyBase::CountBets(line_, info_) <= 0) return;
    std::string& out = parts_[(multiple ? 0 : 2) + part];
    if (!out.empty()) out += ';';
    out += line_;
  }

  // The parts joined in order, built inside the largest part so that no part
  // is copied twice.
  std::string Result() {
    std::size_t largest = 0;
    for (std::size_t i = 1; i < 4; ++i)
      if (parts_[i].size() > parts_[largest].size()) largest = i;
    std::string result = std::move(parts_[largest]);
    if (result.empty()) return result;  // every part is empty
    std::size_t before = 0;
    for (std::size_t i = 0; i < largest; ++i)
      if (!parts_[i].empty()) before += parts_[i].size() + 1;
    result.insert(0, before, ';');
    std::size_t at = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      if (i == largest || parts_[i].empty()) continue;
      if (i < largest) {
        result.replace(at, parts_[i].size(), parts_[i]);
        at += parts_[i].size() + 1;
      } else {
        result += ';';
        result += parts_[i];
      }
      std::string().swap(parts_[i]);
    }
    return result;
  }

 private:
  // The line as the lottery's rules read it; false when it is dropped.
  bool Rewrite() {
    if (odds_) return true;  // odds bets carry three "|" fields and stand as they are
    // The one-number lottery takes only its X and Y plays from a file.
    const bool k2 = OwnRulesOf(info_.id) == TLotRules::kK2;
    if (info_.kind == 1 && !k2) return PickNumberLineOk(line_, info_);
    if (k2) return line_[0] == 'X' || line_[0] == 'Y';
    return DigitLine(line_, info_, defaultPrefix_, scratch_);
  }

  const TLotInfoSet& info_;
  const std::string& defaultPrefix_;
  const bool odds_;
  bool firstSingleSeen_ = false;
  bool markSecondZone_ = false;
  std::string parts_[4];  // multiples 0 and 1, singles 0 and 1
  std::string line_;
  std::string scratch_;
};

TFamilyFile FamilyFileOf(const TLotInfoSet& info, int filterIndex) {
  TFamilyFile what;
  what.family = BetFileFamily(info.id, info.kind);
  what.filterIndex = filterIndex;
  what.lotteryType = info.id;
  what.positions = info.picks;
  what.singleLimit = static_cast<std::size_t>(std::max(0, 3 * (info.picks + info.picks2) - 1));
  return what;
}

}  // namespace

bool ReadLotteryFile(const TLotInfoSet& info, const std::string& fileName, int filterIndex,
                     TBetList& multiples, TBetList& singles, const TImportControl& control) {
  const TFamilyFile what = FamilyFileOf(info, filterIndex);
  return TResultFormat::ReadFamilyFile(what.family, fileName, multiples, filterIndex, singles,
                                       what.lotteryType, what.positions, what.singleLimit, control);
}

std::string LoadBetFile(const TLotInfoSet& info, const std::string& fileName,
                        const std::string& defaultPrefix, int filterIndex,
                        const TImportControl& control) {
  std::error_code ec;
  const std::uint64_t size = std::filesystem::file_size(fileName, ec);
  TChecker checker(info, defaultPrefix, ec ? 0 : size);
  if (!ReadFamily(FamilyFileOf(info, filterIndex), fileName, checker, control)) return {};
  if (control.Cancelled()) return {};
  return checker.Result();
}

}  // namespace betfiles
