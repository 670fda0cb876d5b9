// The entry frame of LotteryType 21407 (23 numbers): any-k and 围 plays over the grid, the 顺 plays
// by position.
#pragma once

#include "ui/entry/pick/TfraPickPlayChip.h"

namespace ui {

class TfraChipHero : public TfraPickPlayChip {
  Q_OBJECT
 public:
  explicit TfraChipHero(QWidget* parent = nullptr);
};

}  // namespace ui
