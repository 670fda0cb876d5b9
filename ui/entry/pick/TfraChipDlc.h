// The entry frame of the 11-number lottery (its page in the lottery table): any-k and group plays over the grid, the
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
