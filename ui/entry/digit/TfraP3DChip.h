// The entry frame of the slow 3-digit lotteries (33, 52): the standard page
// (direct and group plays over three positions), the sum page and the group
// package page, with the omission of each digit per position and as a group.
#pragma once

#include "ui/entry/TfraChipBase.h"

class QLabel;
class QTabWidget;

namespace ui::digitparts {
class TPlayChoice;
class TPositionRows;
class TSumPanel;
struct TThreePages;
}  // namespace ui::digitparts

namespace ui {

class TfraP3DChip : public TfraChipBase {
  Q_OBJECT
 public:
  explicit TfraP3DChip(QWidget* parent = nullptr);

  void Init(const QString& text) override;
  // Kept as the quick frames keep it: the selection is the customer's.
  int SetBetText(const QString& text) override;
  QString GetBetText() override;
  QString GetImportPrefix() override;
  void MarkNumbers(const QString& text, bool flag) override;
  void SelectAll() override;
  void ClearAll() override;
  void RandomSelect() override {}
  QString RandomBets(int64_t seed) override;
  // The direct plays' hint: the fixed prize of one direct bet of the lottery.
  void SetLotInfo(const TLotInfoSet& info) override;
  void SetDrawHistory(int lotteryType, const QStringList& lines) override;

 private:
  digitparts::TThreePages Pages() const;
  QTabWidget* pageChip_ = nullptr;
  digitparts::TPlayChoice* stdPlay_ = nullptr;
  digitparts::TPositionRows* stdRows_ = nullptr;
  digitparts::TPlayChoice* sumPlay_ = nullptr;
  digitparts::TSumPanel* sums_ = nullptr;
  digitparts::TPlayChoice* pkgPlay_ = nullptr;
  digitparts::TPositionRows* pkgRow_ = nullptr;
  QLabel* lblHint_ = nullptr;
};

}  // namespace ui
