// One pass over a bet file: the family's layout reader and the family's
// after-reading rules, line by line, so that a caller can check and keep each
// bet as it comes without holding the reader's lists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "betfiles/ImportControl.h"
#include "betfiles/TResultFormat.h"

namespace betfiles {

// The final multiples list is part 0 then part 1 of the multiples, and the
// singles list part 0 then part 1 of the singles: the after-reading rules move
// lines between the lists, and a moved line goes behind the ones that stayed.
class TPartSink {
 public:
  virtual ~TPartSink() = default;
  virtual void Put(bool multiple, int part, std::string_view line) = 0;
};

struct TFamilyFile {
  TBetFileFamily family = TBetFileFamily::PickNumber;
  int filterIndex = 1;
  int lotteryType = 0;
  int positions = 0;            // digit lotteries: dscodenum
  std::size_t singleLimit = 0;  // pick-number lotteries
};

// False when the file does not exist. After a cancel some lines may have been
// put; the caller drops them.
bool ReadFamily(const TFamilyFile& what, const std::string& fileName, TPartSink& sink,
                const TImportControl& control);

}  // namespace betfiles
