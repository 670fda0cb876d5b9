// The trend chart window (走势图) of a digit or pick-number lottery: the number
// distribution grid, the omission bars and the sum and span lines over the
// lottery's recent draws. It starts from the draws the client holds; when
// those are fewer than it charts, it asks the service for more through the
// pool (the window stays usable meanwhile, and an answer that arrives after
// the window has closed is dropped).
#pragma once

#include <QWidget>
#include <functional>

#include "engine/TLotInfoSet.h"
#include "ui/trend/TrendDraws.h"

class QLabel;
class QProgressBar;
class QTabWidget;

namespace app {
struct TServerReply;
}

namespace ui {

class TTrendGrid;
class TOmissionPage;
class TSumSpanPage;

class TfrmTrend : public QWidget {
  Q_OBJECT
 public:
  // The draws the window charts at most, and asks for when it holds fewer.
  static constexpr int kTrendDraws = 100;

  // Opens the window of a lottery over the draws the client holds, or raises
  // the one already open for it (which keeps its draws). Closing deletes it.
  static TfrmTrend* Open(int lotteryType, const TArrBaseIssue& held, QWidget* parent);

  TfrmTrend(int lotteryType, const TLotInfoSet& info, const TArrBaseIssue& held,
            QWidget* parent = nullptr);

  int Lottery() const { return draws_.Lottery(); }
  const TTrendDraws& Draws() const { return draws_; }
  bool Fetching() const { return pending_ > 0; }

 signals:
  // The charts were redrawn from new draws (held or fetched).
  void drawsShown();

 private:
  void ShowDraws(const TArrBaseIssue& records);
  void Redraw();
  // Asks the service for the recent draws: the time window's draw list for
  // the lotteries whose draws are listed that way, otherwise the recent issue
  // range and then the draws of that range.
  void Fetch();
  // A result handler of the pool that reaches this window only while it
  // exists and lets no exception out (a malformed answer ends the fetch).
  std::function<void(const app::TServerReply&)> Handler(
      void (TfrmTrend::*read)(const app::TServerReply&));
  void OnWindowDraws(const app::TServerReply& reply);
  void OnIssueRange(const app::TServerReply& reply);
  void OnRangeDraws(const app::TServerReply& reply);
  // The fetch ended: the fetched draws replace the held ones when they are more.
  void Fetched(const TArrBaseIssue& records);
  void FetchFailed(const QString& why);
  void SetBusy(bool busy, const QString& text);

  TLotInfoSet info_;
  TTrendDraws draws_;
  int pending_ = 0;
  QLabel* caption_ = nullptr;
  QLabel* status_ = nullptr;
  QProgressBar* busy_ = nullptr;
  QTabWidget* pages_ = nullptr;
  TTrendGrid* grid_ = nullptr;
  TOmissionPage* omission_ = nullptr;
  TSumSpanPage* sumSpan_ = nullptr;
};

}  // namespace ui
