// The entry frame of the quick 3-digit lottery (its page in the lottery table): the standard page
// (direct, group and front/back plays over the hundreds, tens and units), the
// sum page with the numbers the chosen sums stand for, and the package page
// (one row of digits played as a whole).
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

class TfraChipSsl : public TfraChipBase {
  Q_OBJECT
 public:
  explicit TfraChipSsl(QWidget* parent = nullptr);

  void Changed() override;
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
  void SetDrawHistory(int lotteryType, const QStringList& lines) override;

 private:
  digitparts::TThreePages Pages() const;
  void StandardPlayChanged();
  void PackagePlayChanged();

  QTabWidget* pageChip_ = nullptr;
  digitparts::TPlayChoice* stdPlay_ = nullptr;
  digitparts::TPositionRows* stdRows_ = nullptr;
  digitparts::TPlayChoice* sumPlay_ = nullptr;
  digitparts::TSumPanel* sums_ = nullptr;
  digitparts::TPlayChoice* pkgPlay_ = nullptr;
  digitparts::TPositionRows* pkgRow_ = nullptr;
  QLabel* lblPackHint_ = nullptr;
};

}  // namespace ui
