#include "betfiles/ImportBetFile.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string_view>

#include "betfiles/FamilyReading.h"
#include "betfiles/LineSource.h"
#include "betfiles/LoadBetFile.h"
#include "betfiles/TBetList.h"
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
    // A line without code is read by the play of the prefix it will get: the
    // big/small play's characters are no positions, and comma form would
    // drop every such line.
    if (code.empty() && !prefix_.empty() && !IsCommaFormCode(PrefixCode())) {
      line = prefix_ + numbers;
      return true;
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

  // The PlayCode of the prefix, without its "|".
  std::string_view PrefixCode() const {
    return std::string_view(prefix_).substr(0, prefix_.size() - 1);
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

// Takes every line as the reader hands it over and keeps the entries in the
// order of the final lists: the singles (parts 0 and 1), then the multi-bets
// (parts 0 and 1).
class TImportSink : public TPartSink {
 public:
  TImportSink(const TLotInfoSet& info, const std::string& prefix)
      : info_(info),
        rewriter_(info, prefix),
        hashIsBlank_(HasLotFlag(info.id, kLotHashIsBlank)),
        nineOfFourteen_(OwnRulesOf(info.id) == TLotRules::kNineOfFourteen),
        // Two-zone multi-bets are marked by the first of them, which may come
        // after others: they wait as text until the file is read.
        deferMultiples_(BetFileFamily(info.id, info.kind) == TBetFileFamily::PickNumber &&
                        info.picks2 >= 1 && info.picks > 0) {}

  void Put(bool multiple, int part, std::string_view read) override {
    if (multiple && deferMultiples_) {
      rawMultiples_[part].push_back(read);
      return;
    }
    Take(read, false, entries_[(multiple ? 2 : 0) + part]);
  }

  TArrChip Finish() {
    if (deferMultiples_) {
      // Two-zone multi-bets written without "+": the number after the first
      // zone's last one begins the second zone.
      const TBetList& first = rawMultiples_[0].empty() ? rawMultiples_[1] : rawMultiples_[0];
      const bool mark =
          !first.empty() && WithoutLabel(first[0]).find('+', 1) == std::string_view::npos;
      for (int part = 0; part < 2; ++part) {
        for (std::string_view read : rawMultiples_[part]) Take(read, mark, entries_[2 + part]);
        rawMultiples_[part].Release();
      }
    }
    // Most files fill one part: it becomes the list as it is. Otherwise the
    // parts join in order, each released once copied.
    size_t total = 0, textBytes = 0;
    for (const TArrChip& part : entries_) {
      total += part.size();
      textBytes += part.TextBytes();
    }
    for (TArrChip& part : entries_)
      if (part.size() == total) return std::move(part);
    TArrChip out;
    out.reserve(total, textBytes);
    for (TArrChip& part : entries_) {
      out.Append(part);
      part = TArrChip();
    }
    return out;
  }

 private:
  void Take(std::string_view read, bool markSecondZone, TArrChip& to) {
    line_.assign(WithoutLabel(read));
    if (hashIsBlank_) std::replace(line_.begin(), line_.end(), '#', ' ');
    if (markSecondZone) {
      const size_t at = 3 * static_cast<size_t>(info_.picks) - 1;
      if (at < line_.size()) line_[at] = '+';
    }
    line_.assign(TStrFunc::Trim(line_));
    if (line_.empty() || !rewriter_.Rewrite(line_)) return;
    const int64_t bets = TLotBuyBase::CountBets(line_, info_);
    // An entry keeps its bets and price in 32 bits: a line beyond them is
    // dropped rather than priced wrongly.
    if (bets <= 0 || bets > std::numeric_limits<int32_t>::max() / 2) return;
    to.Append(line_, static_cast<int32_t>(bets), static_cast<int32_t>(bets * 2),
              nineOfFourteen_ && line_.find('$') == std::string::npos);
  }

  const TLotInfoSet& info_;
  const TImportRewriter rewriter_;
  const bool hashIsBlank_, nineOfFourteen_, deferMultiples_;
  TBetList rawMultiples_[2];
  TArrChip entries_[4];  // singles 0 and 1, multi-bets 0 and 1
  std::string line_;
};

}  // namespace

TArrChip ImportBetFile(const TLotInfoSet& info, const std::string& fileName, int filterIndex,
                       const std::string& prefix, const TImportControl& control) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return {};
  TFamilyFile what;
  what.family = BetFileFamily(info.id, info.kind);
  what.filterIndex = filterIndex;
  what.lotteryType = info.id;
  what.positions = info.picks;
  // A pick-number single of more characters than one bet of both zones and
  // its separators holds several bets.
  if (what.family == TBetFileFamily::PickNumber)
    what.singleLimit = static_cast<size_t>(std::max(0, (info.picks + info.picks2) * 3 + 1));
  TImportSink sink(info, prefix);
  if (!ReadFamily(what, fileName, sink, control)) return {};
  if (control.Cancelled()) return {};  // a cancelled import adds nothing
  return sink.Finish();
}

}  // namespace betfiles
