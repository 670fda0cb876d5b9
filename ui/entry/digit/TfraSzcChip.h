// The generic digit frame: every digit lottery without a frame of its own.
// Its positions, their titles and their digit characters come from the
// lottery's description; a description with a group choice offers 直选 and
// 组选. Random picks, select all, clear all and typed input ("录入").
#pragma once

#include "ui/entry/TfraChipBase.h"

namespace ui::digitparts {
class TPlayChoice;
class TPositionRows;
}  // namespace ui::digitparts

namespace ui {

class TfraSzcChip : public TfraChipBase {
  Q_OBJECT
 public:
  explicit TfraSzcChip(QWidget* parent = nullptr);

  void Init(const QString& text) override;
  // Chooses the digits of a BetText; code "1" chooses 直选, any other 组选.
  int SetBetText(const QString& text) override;
  QString GetBetText() override;
  QString GetImportPrefix() override;
  void MarkNumbers(const QString& text, bool flag) override;
  void SelectAll() override;
  void ClearAll() override;
  void RandomSelect() override;
  QString RandomBets(int64_t seed) override;
  void SetLotInfo(const TLotInfoSet& info) override;

 private:
  bool ChoiceShown() const { return lotInfo_.combChipType > 0; }
  void CodeInput();

  digitparts::TPlayChoice* play_ = nullptr;
  digitparts::TPositionRows* rows_ = nullptr;
  QStringList digits_;  // the digit characters of each position
};

}  // namespace ui
