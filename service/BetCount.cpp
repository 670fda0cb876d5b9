#include "service/BetCount.h"

namespace betsvc {

// Until the rules engine is linked in, no text counts as a bet, so every
// purchase is refused rather than charged on an unchecked count.
BetCounter EngineBetCounter() {
  return [](int, const std::string&) -> int64_t { return 0; };
}

}  // namespace betsvc
