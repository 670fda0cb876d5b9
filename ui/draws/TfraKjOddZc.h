// The football odds lotteries' draw panel: a caption and five links to the
// service's result pages of the lottery.
#pragma once

#include <array>

#include "ui/draws/TfraKjBase.h"

class QLabel;

namespace ui {

class TfraKjOddZc : public TfraKjBase {
  Q_OBJECT
 public:
  explicit TfraKjOddZc(QWidget* parent = nullptr);

  void SetLottery(int lottery);
  int Lottery() const { return lottery_; }
  // The web root the links' addresses are made from (the client settings').
  void SetWebRoot(const QString& webRoot) { webRoot_ = webRoot; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int lottery_ = 0;
  QString webRoot_;
  QLabel* lblCaption_ = nullptr;
  std::array<QLabel*, 5> links_{};
};

}  // namespace ui
