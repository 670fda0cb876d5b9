// The entry frame of LotteryType 20406 (30 numbers): any-k plays over the grid with a quick-pick
// box per ten, the pair-sum play.
#pragma once

#include "ui/entry/pick/TfraPickPlayChip.h"

namespace ui {

class TfraChipKl123 : public TfraPickPlayChip {
  Q_OBJECT
 public:
  explicit TfraChipKl123(QWidget* parent = nullptr);
  // Quick-pick item (0 "全选" … 5 "全小") of the box with Tag 1 … 3; no click
  // limit is checked.
  void QuickPick(int tag, int item);
};

}  // namespace ui
