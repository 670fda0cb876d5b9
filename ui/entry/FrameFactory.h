// The entry frame that stands on each page of the entry window. A page whose
// lottery frame is not built gets the plain typed-text frame.
#pragma once

#include "engine/LotteryTable.h"
#include "ui/entry/TfraChipBase.h"

namespace ui {

// The frame of pages 1 … 14, named as the window's controls are.
TfraChipBase* MakePageFrame(TChipPage page, QWidget* parent);
// One of the three generic pick-number frames of page 0 (fraLtcChip1, and the
// pair fraLtcChipBase / fraLtcChipSpec of the two-zone lotteries).
TfraChipBase* MakeLtcFrame(const char* name, QWidget* parent);

// Tests that type BetTexts into the entry window: entry windows made while
// one of these lives get the plain typed-text frame on every page.
class TTypedFramesScope {
 public:
  TTypedFramesScope();
  ~TTypedFramesScope();
  TTypedFramesScope(const TTypedFramesScope&) = delete;
  TTypedFramesScope& operator=(const TTypedFramesScope&) = delete;
};

}  // namespace ui
