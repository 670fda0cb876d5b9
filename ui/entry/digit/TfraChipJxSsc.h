// Entry frame of the second five-digit quick lottery: the frame of the first
// with the four-star play, the two-star direct sums sent as one line, the
// group package plays and its own prize hints (its variant table).
#pragma once

#include "ui/entry/digit/TfraChipSsc.h"

namespace ui {

class TfraChipJxSsc : public TfraChipSsc {
  Q_OBJECT
 public:
  explicit TfraChipJxSsc(QWidget* parent = nullptr) : TfraChipSsc(JxSscVariant(), parent) {}
};

}  // namespace ui
