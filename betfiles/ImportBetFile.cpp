#include "betfiles/ImportBetFile.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string_view>

#include "betfiles/LineSource.h"
#include "betfiles/LoadBetFile.h"
#include "betfiles/TResultFormat.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotFuncBase.h"

namespace betfiles {

namespace {

bool HasBar(std::string_view line) { return line.find('|') != std::string_view::npos; }

// The numbers after the first "|" (the whole line without one).
std::string_view NumberPart(std::string_view line) {
  const size_t bar = line.find('|');
  return bar == std::string_view::npos ? line : line.substr(bar + 1);
}

// A three-digit line without PlayCode is a 3-star bet of the two 5-digit
// quick lotteries: the first two positions are not played.
bool BareThreeDigits(std::string_view numbers) {
  return numbers.size() == 3 && TStrFunc::IsDigits(numbers);
}

class TImportRewriter {
 public:
  TImportRewriter(const TLotInfoSet& info, const std::string& prefix)
      : info_(info), prefix_(prefix) {
    // The entry frame's prefix is a PlayCode with or without its "|"; an empty
    // prefix stays empty (a bare line then reads as the plain direct play).
    if (!prefix_.empty() && prefix_.back() != '|') prefix_ += '|';
  }

  // The line as a BetText of the lottery; false when it is dropped.
  bool Rewrite(std::string& line) const {
    const int32_t lt = info_.id;
    if (lt == kLotP3 || lt == kLot3D) {
      if (!HasBar(line)) line.insert(0, prefix_);
      // A group-six sum or pack needs more than three characters of numbers.
      if ((prefix_ == "S6|" || prefix_ == "F6|") && NumberPart(line).size() < 4) return false;
      return true;
    }
    if (lt == kLotJlc) {
      if (!HasBar(line)) line.insert(0, prefix_);
      return true;
    }
    if (IsOddsLottery(lt)) {
      for (size_t at = line.find("→"); at != std::string::npos; at = line.find("→", at + 1))
        line.replace(at, std::string_view("→").size(), "=");
      return true;
    }
    if (info_.kind == 0) return RewriteDigit(line);
    return true;  // pick-number lines are taken as they are and counted
  }

 private:
  bool RewriteDigit(std::string& line) const {
    TPlayView parts = TLotFuncBase::SplitPlayView(line, "");
    while (HasBar(parts.numbers)) parts = TLotFuncBase::SplitPlayView(parts.numbers, "");
    std::string code;
    std::string numbers(parts.numbers);
    const int32_t lt = info_.id;
    if (parts.code.empty() && (lt == kLotSsc || lt == kLotJxSsc) && BareThreeDigits(numbers)) {
      code = "3D";
      numbers = std::string("-,-,") + numbers[0] + ',' + numbers[1] + ',' + numbers[2];
    } else if (!parts.code.empty()) {
      code = TLotBuyBase::PlayCodeOfName(TStrFunc::UpperAscii(parts.code));
    }
    if (code.empty() || IsCommaFormCode(code)) {
      numbers = TLotFuncBase::ToCommaForm(numbers);
      if (!CommasFit(numbers)) return false;
    }
    if (!code.empty()) {
      line = code + "|" + numbers;
    } else if (prefix_ == "6|" && numbers.size() == 5 && numbers[0] == numbers[2] &&
               numbers[2] == numbers[4]) {
      line = "1|" + numbers;  // a triple has no group form: it is a direct bet
    } else {
      line = prefix_ + numbers;
    }
    return true;
  }

  // One comma between every two positions of the lottery; the banker form of
  // the nine-of-fourteen pool holds two lines of positions.
  bool CommasFit(std::string_view numbers) const {
    if (info_.picks <= 0) return true;  // a description without positions
    const auto commas = std::count(numbers.begin(), numbers.end(), ',');
    if (commas == info_.picks - 1) return true;
    return OwnRulesOf(info_.id) == TLotRules::kNineOfFourteen && commas == 2 * info_.picks - 2;
  }

  const TLotInfoSet& info_;
  std::string prefix_;
};

}  // namespace

TArrChip ImportBetFile(const TLotInfoSet& info, const std::string& fileName, int filterIndex,
                       const std::string& prefix, const TImportControl& control) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return {};
  // Reading and rewriting each take half of the progress bar.
  TImportControl reading = control;
  if (control.progress) {
    reading.progress = [&control](std::uint64_t done, std::uint64_t total) {
      control.progress(done / 2, total);
    };
  }
  const TBetFileFamily family = BetFileFamily(info.id, info.kind);
  const bool pickNumber = family == TBetFileFamily::PickNumber;
  // A pick-number single of more characters than one bet of both zones and
  // its separators holds several bets.
  const size_t width =
      pickNumber ? static_cast<size_t>(std::max(0, (info.picks + info.picks2) * 3 + 1)) : 0;
  TBetList multiples, singles;
  if (!TResultFormat::ReadFamilyFile(family, fileName, multiples, filterIndex, singles, info.id,
                                     info.picks, width, reading))
    return {};
  if (control.Cancelled()) return {};

  // Two-zone multi-bets written without "+": the number after the first
  // zone's last one begins the second zone.
  bool markSecondZone = false;
  if (pickNumber && info.picks2 >= 1 && info.picks > 0 && !multiples.empty()) {
    const std::string_view first = WithoutLabel(multiples[0]);
    markSecondZone = first.find('+', 1) == std::string_view::npos;
  }

  const TImportRewriter rewriter(info, prefix);
  const bool hashIsBlank = HasLotFlag(info.id, kLotHashIsBlank);
  const bool nineOfFourteen = OwnRulesOf(info.id) == TLotRules::kNineOfFourteen;
  const std::uint64_t lineCount = singles.size() + multiples.size();
  std::uint64_t done = 0;
  TArrChip out;
  std::string line;
  auto take = [&](std::string_view read, bool multiple) {
    line.assign(WithoutLabel(read));
    if (hashIsBlank) std::replace(line.begin(), line.end(), '#', ' ');
    if (multiple && markSecondZone) {
      const size_t at = 3 * static_cast<size_t>(info.picks) - 1;
      if (at < line.size()) line[at] = '+';
    }
    line.assign(TStrFunc::Trim(line));
    if (line.empty() || !rewriter.Rewrite(line)) return;
    const int64_t bets = TLotBuyBase::CountBets(line, info);
    // An entry keeps its bets and price in 32 bits: a line beyond them is
    // dropped rather than priced wrongly.
    if (bets <= 0 || bets > std::numeric_limits<int32_t>::max() / 2) return;
    TChipRec rec;
    rec.betText = line;
    rec.betCount = static_cast<int32_t>(bets);
    rec.money = static_cast<int32_t>(bets * 2);
    rec.noBanker = nineOfFourteen && line.find('$') == std::string::npos;
    out.push_back(std::move(rec));
  };
  auto step = [&]() -> bool {
    if (control.Cancelled()) return false;
    ++done;
    if (control.progress && (done % 4096 == 0 || done == lineCount))
      control.progress((lineCount + done) / 2, lineCount);
    return true;
  };
  // Single bets first, then the multi-bets.
  for (std::string_view read : singles) {
    if (!step()) return {};
    take(read, false);
  }
  for (std::string_view read : multiples) {
    if (!step()) return {};
    take(read, true);
  }
  return out;
}

}  // namespace betfiles
