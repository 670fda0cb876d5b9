// The links under the draw panel: the eight chart links of the lottery (the
// service's chart pages), the local trend window, the game rules, the draw
// refresh and the draw notices. It shows the captions; the main window acts.
#pragma once

#include <QFrame>
#include <array>

class QLabel;

namespace app {

class TfraChartLinks : public QFrame {
  Q_OBJECT
 public:
  explicit TfraChartLinks(QWidget* parent = nullptr);

  // Captions of the lottery; a link without a caption is hidden.
  void SetLottery(int lotteryType);

 signals:
  // A link with a page key ("tubiao&chartid=N", "wfgz") was clicked.
  void pageClicked(const QString& pageKey);
  void localTrendClicked();
  void refreshClicked();
  void moreClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* MakeLink(const char* name, const QString& caption, const QString& pageKey);

  std::array<QLabel*, 8> lblChart_{};
  QLabel* lblLocalTrend_ = nullptr;
  QLabel* lblRules_ = nullptr;
  QLabel* lblKjRefresh_ = nullptr;
  QLabel* lblKjMore_ = nullptr;
};

}  // namespace app
