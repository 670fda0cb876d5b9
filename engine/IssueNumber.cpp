// The issue number behind a shown issue text (the chase dialog's start issue).
#include <limits>
#include <string>

#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotFuncBase.h"

int32_t TLotBuyBase::IssueNumberOf(int32_t lotteryType, std::string_view text) {
  std::string digits;
  for (char ch : TStrFunc::Trim(text))
    if (ch != '-') digits += ch;
  if (digits.empty()) return 0;
  // The two 5-digit quick lotteries show the century ("20091213-023"); their
  // issue numbers do not carry it.
  if ((lotteryType == kLotSsc || lotteryType == kLotJxSsc) && digits.size() > 10 &&
      digits.compare(0, 2, "20") == 0)
    digits.erase(0, 2);
  int64_t value = 0;
  if (!TStrFunc::ParseInt(digits, value)) return 0;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return 0;
  return static_cast<int32_t>(value);
}
