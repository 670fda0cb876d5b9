// The generic pick-number frame: one button per number of the lottery's zone
// (up to 80), a click limit, typed two-digit entry and "录入". It serves every
// pick-number lottery without a frame of its own; a two-zone lottery gets a
// pair of them (fraLtcChipBase and fraLtcChipSpec), whose texts the host joins
// by "+".
#pragma once

#include "ui/entry/TfraChipBase.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

class TNumGrid;

class TfraLtcChip : public TfraChipBase {
  Q_OBJECT
 public:
  explicit TfraLtcChip(QWidget* parent = nullptr);

  void Init(const QString& text) override;
  int SetBetText(const QString& text) override;
  // The chosen captions in button order, joined by spaces.
  QString GetBetText() override;
  void MarkNumbers(const QString& text, bool flag) override;
  void SelectAll() override;
  void ClearAll() override;
  void RandomSelect() override;
  QString RandomBets(int64_t seed) override;
  void SetLotInfo(const TLotInfoSet& info) override;
  void SetNumberColour(const QColor& colour) override;

  TNumGrid* Grid() const { return grid_; }

 private:
  // Chooses the button showing this number (a pool may start at 00).
  void PutDownNumber(int number);
  // "录入": one zone, or both zones of a pair split at "+".
  void CodeInput();
  // The frame of the same page with this name (the other half of a pair).
  TfraLtcChip* Sibling(const char* name) const;

  QLabel* lblCodeTitle_ = nullptr;
  TNumGrid* grid_ = nullptr;
  QLineEdit* edtBallInput_ = nullptr;
};

}  // namespace ui
