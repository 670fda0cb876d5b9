// The frame of the 35+12 lottery (its page in the lottery table): the standard page with the front
// zone (35 numbers) and the back zone (12 numbers), each with its own select
// and clear buttons, and the 12-number 生肖乐 page with the hit and omission
// charts of the back zone's recent draws. Its bets carry no PlayCode.
#pragma once

#include "ui/entry/TfraChipBase.h"

class QLineEdit;
class QTabWidget;

namespace ui {

class TNumGrid;
class TStatTabs;

class TfraChipSlt : public TfraChipBase {
  Q_OBJECT
 public:
  explicit TfraChipSlt(QWidget* parent = nullptr);

  void Init(const QString& text) override;
  int SetBetText(const QString& text) override;
  // Standard page: front + "+" + back; 生肖乐 page: the chosen numbers.
  QString GetBetText() override;
  void MarkNumbers(const QString& text, bool flag) override;
  void SelectAll() override;
  void ClearAll() override;
  void RandomSelect() override;
  QString RandomBets(int64_t seed) override;
  void SetDrawHistory(int lotteryType, const QStringList& lines) override;

  bool OnSxlPage() const;
  void ShowPage(int page);  // 0 standard, 1 生肖乐

 private:
  void CodeInput();

  QTabWidget* pgcSlt_ = nullptr;
  TNumGrid* front_ = nullptr;
  TNumGrid* back_ = nullptr;
  TNumGrid* sxl_ = nullptr;
  TStatTabs* stats_ = nullptr;
};

}  // namespace ui
