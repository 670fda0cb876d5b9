// The entry frame of LotteryType 23009 (11 numbers): any-k and group plays over the grid, the
// front-two and front-three direct plays by position.
#pragma once

#include "ui/entry/pick/TfraPickPlayChip.h"

namespace ui {

class TfraChipDlc : public TfraPickPlayChip {
  Q_OBJECT
 public:
  explicit TfraChipDlc(QWidget* parent = nullptr);
};

}  // namespace ui
