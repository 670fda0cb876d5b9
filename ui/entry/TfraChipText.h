// The plain entry frame: the customer types BetTexts, one a line. It serves
// every lottery until the lottery's own frame takes its page.
#pragma once

#include "ui/entry/TfraChipBase.h"

class QLabel;
class QPlainTextEdit;

namespace ui {

class TfraChipText : public TfraChipBase {
  Q_OBJECT
 public:
  explicit TfraChipText(QWidget* parent = nullptr);

  void Init(const QString& text) override;
  int SetBetText(const QString& text) override;
  // The typed lines, each trimmed, empty lines left out, joined by line breaks.
  QString GetBetText() override;
  // Digit lotteries: "1", the code of a BetText written without one; the
  // pick-number lotteries' plays have no such default.
  QString GetImportPrefix() override;
  void MarkNumbers(const QString& text, bool flag) override;
  void SelectAll() override;
  void ClearAll() override;
  void RandomSelect() override {}
  void SetLotInfo(const TLotInfoSet& info) override;

 private:
  QLabel* lblTitle_ = nullptr;
  QPlainTextEdit* edtBets_ = nullptr;
};

}  // namespace ui
