// The chart pages of the trend window: the omission bars of one position or
// zone at a time (current and maximum omission of each value), and the sum and
// the span of each draw over the draws shown (oldest on the left).
#pragma once

#include <QWidget>
#include <vector>

class QComboBox;
class QChartView;
class QLineSeries;

namespace ui {

class TStatChart;
class TTrendDraws;

class TOmissionPage : public QWidget {
  Q_OBJECT
 public:
  explicit TOmissionPage(QWidget* parent = nullptr);
  void Show(const TTrendDraws& draws);
  // Shows the bars of a position or zone (the box's choice).
  void ShowZone(int zone);

 private:
  const TTrendDraws* draws_ = nullptr;
  QComboBox* zones_ = nullptr;
  TStatChart* current_ = nullptr;
  TStatChart* maximum_ = nullptr;
};

class TSumSpanPage : public QWidget {
  Q_OBJECT
 public:
  explicit TSumSpanPage(QWidget* parent = nullptr);
  void Show(const TTrendDraws& draws);

 private:
  QChartView* sum_ = nullptr;
  QChartView* span_ = nullptr;
};

// The y values of a line chart's one series, left to right.
std::vector<int> LineValues(const QChartView* view);

}  // namespace ui
