// The entry frame of LotteryType 23105 (22 numbers): any-k plays over the grid, the pair-sum play.
#pragma once

#include "ui/entry/pick/TfraPickPlayChip.h"

namespace ui {

class TfraChipJlc : public TfraPickPlayChip {
  Q_OBJECT
 public:
  explicit TfraChipJlc(QWidget* parent = nullptr);
};

}  // namespace ui
