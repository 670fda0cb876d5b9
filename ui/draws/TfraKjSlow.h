// The slow lotteries' draw panel: the lottery's draw notice with issue, date,
// sales, pool, the drawn balls (or one line for long draws) and the prizes.
#pragma once

#include <array>
#include <vector>

#include "ui/draws/TfraKjBase.h"

class QLabel;
class QTreeWidget;

namespace ui {

// One row of the prize list.
struct TPrizeLevel {
  QString name;
  QString winners;
  QString prize;
};

// The prize levels of a record: the three comma-separated lists paired by
// position, without the levels named with "星期天". Names of 3 characters or
// fewer give none. A list shorter than the names leaves its column empty for
// the levels it lacks rather than shifting another level's figure there.
std::vector<TPrizeLevel> PrizeLevelsOf(const DrawRecord& record);

class TfraKjSlow : public TfraKjBase {
  Q_OBJECT
 public:
  explicit TfraKjSlow(QWidget* parent = nullptr);

  void ShowDrawRecord(const DrawRecord& record) override;

 private:
  void ShowBalls(const QString& mainCode, const QString& extraCode);

  std::array<QLabel*, 8> lblCode_{};
  std::array<QLabel*, 8> imgCode_{};
  QLabel* lblTitle_ = nullptr;
  QLabel* lblIssue_ = nullptr;
  QLabel* lblEndTime_ = nullptr;
  QLabel* lblSale_ = nullptr;
  QLabel* lblBalance_ = nullptr;
  QLabel* pnlLongKj_ = nullptr;
  QTreeWidget* lvwBonus_ = nullptr;
};

}  // namespace ui
