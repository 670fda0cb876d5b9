// The draws of the main window: the per-lottery draw cache, the refresh of the
// current lottery's draws (the quick draw list; or the issue range and then
// its draw records; or the football results worker), showing the current
// draws in the draw panel and the recent-draws list, the new-draw probe and
// the refresh that runs while a closed issue's draw is awaited.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <map>

#include "app/TfraKjBase.h"
#include "engine/TLotInfoSet.h"

namespace app {

class TDmLot;
class TfraChartLinks;
class TfraIssueArea;
struct TServerReply;

// One lottery's draws, from its first refresh to the end of the run.
struct TDrawCacheEntry {
  TArrBaseIssue records;  // newest first, replaced as a whole by every answer
  DrawRecord last;        // the newest draw's whole record (slow lotteries)
  bool hasLast = false;
};

// The football results worker: asks the results of each issue of a range on
// the verified route, one issue at a time, and makes at most 7 records of the
// matches that have results. It shares nothing with the user-interface thread
// but its copy of the range and a flag that tells whether the current lottery
// still has a service number; its records go back through Done.
class TmyThread : public QThread {
  Q_OBJECT
 public:
  static constexpr size_t kMaxRecords = 7;
  TmyThread(TDmLot* dm, int serviceNo, QStringList issues, const std::atomic<int>* currentServiceNo,
            std::function<void(TArrBaseIssue)> done);

 protected:
  void run() override;

 private:
  TDmLot* dm_;
  int serviceNo_;
  QStringList issues_;
  const std::atomic<int>* currentServiceNo_;
  std::function<void(TArrBaseIssue)> done_;
};

class TDrawRefresh : public QObject {
  Q_OBJECT
 public:
  // currentLottery gives the main window's current LotteryType.
  TDrawRefresh(TDmLot* dm, TfraIssueArea* area, std::function<int()> currentLottery,
               QObject* parent);
  ~TDrawRefresh() override;

  // The draw refresh of the current lottery: the refresh command, the label
  // and a lottery selection (fromTimer false), or TimerKaiJiang's tick, which
  // skips when no connection is free.
  void Refresh(bool fromTimer = false);
  // The 5-second probe: asks the quick draw list and refreshes when its
  // newest close differs from the shown one.
  void Probe();
  // Another quick issue became the selected one; closedIssue (0: none) has
  // just closed and its draw is awaited.
  void SelectedIssueChanged(int closedIssue);
  // A new current lottery: the draws of the previous one leave the list.
  void LotteryChanged(int lotteryType);

  // The draw commands: "开奖公告" and "开奖刷新(&R)" in the menu, and the
  // links under the draw panel; web pages open under webRoot.
  void AttachCommands(QMenu* menu, TfraChartLinks* links, std::function<QString()> webRoot);
  // "开奖公告": the notice board of a quick lottery, the web page of the others.
  void OpenDrawNotices();

  TDrawCacheEntry* FindDrawCacheEntry(int lotteryType, bool create);
  // The cached draws of a lottery; empty when none.
  const TArrBaseIssue& HeldDraws(int lotteryType) const;
  const TArrBaseIssue& CurrentDraws() const { return current_; }
  QTimer* TimerKaiJiang() { return &TimerKaiJiang_; }

 signals:
  // Show draw handed the current draws to the panel and the list.
  void drawsShown(int lotteryType, const TArrBaseIssue& records);
  void drawBoardRequested(int lotteryType);
  void localTrendRequested(int lotteryType);

 private:
  void ShowDraw();
  void ShowRecentDraws(int lot);
  void ShowDrawRecord(int lot, int issue);
  void OnQuickDraws(const TServerReply& r);
  void OnIssueRange(const TServerReply& r);
  void OnDrawRecords(const TServerReply& r);
  void OnDrawRecord(int issue, const TServerReply& r);
  void OnMatchResults(int lot, TArrBaseIssue records);
  // The answer is for the lottery still current and may be read.
  bool Wanted(const TServerReply& r) const;
  // Sends through the pool; a timer's request skips when no connection is free.
  void Post(const char* code, const QString& body, int tag, bool fromTimer,
            void (TDrawRefresh::*handler)(const TServerReply&));

  TDmLot* dm_;
  TfraIssueArea* area_;
  std::function<int()> currentLottery_;
  std::map<int, TDrawCacheEntry> cache_;
  TArrBaseIssue current_;
  std::atomic<int> currentServiceNo_{0};
  QList<QPointer<TmyThread>> workers_;
  QTimer TimerKaiJiang_;
  std::function<QString()> webRoot_;
};

}  // namespace app
