// The quick lotteries' draw panel: caption by lottery, the issue, five (or the
// middle three) balls, and balls rolling while a closed issue's draw is awaited.
#pragma once

#include <QRandomGenerator>
#include <array>

#include "ui/draws/TfraKjBase.h"

class QLabel;
class QTimer;

namespace ui {

class TfraKjSsc : public TfraKjBase {
  Q_OBJECT
 public:
  explicit TfraKjSsc(QWidget* parent = nullptr);

  // Starts the lottery's wait; when it is over the balls roll until the draw.
  void BeginAwaitDraw(int lottery, int issue) override;
  // Stops the wait or the rolling and shows the code. A draw of the same
  // lottery older than the awaited issue (the previous draw, read again while
  // the awaited one is not out yet) leaves the wait or the rolling running.
  void ShowDraw(int lottery, int issue, const QString& code) override;

  int Lottery() const { return lottery_; }
  int AwaitedIssue() const { return awaitedIssue_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetCaption(int lottery);
  void ShowCode(int lottery, const QString& code);
  void Timer1Timer();
  // Ball i (0-based) shows a picture; its "ball" property keeps what it reads.
  void SetBall(int i, const QPixmap& picture, const QString& text);
  bool Rolling() const;

  int lottery_ = 0;
  int awaitedIssue_ = 0;
  std::array<QLabel*, 5> imgCode_{};
  QLabel* lblCaption_ = nullptr;
  QLabel* lblIssue_ = nullptr;
  QWidget* pnlBalls_ = nullptr;
  QLabel* imgSsc_ = nullptr;
  QLabel* imgSsl_ = nullptr;
  QTimer* Timer1_ = nullptr;
  QRandomGenerator random_;
};

}  // namespace ui
