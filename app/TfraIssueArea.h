// The issue area of the main window: the lottery name, the caption with the
// issue in its blanks, the LED countdown (quick lotteries) or the close of sale
// (slow ones), the quick issue list with its ticks and colours, the slow issue
// choice and the draw pages. It shows; the main window fetches and decides.
#pragma once

#include <QDateTime>
#include <QFrame>

#include "engine/TLotInfoSet.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTabWidget;
class QTreeWidget;

namespace app {

class TfraChartLinks;
class TfraKjBase;

// Issue number as the windows show it.
QString IssueDisplayText(int lotteryType, int issue);

// What one countdown step did.
struct TCountdownStep {
  bool shown = false;         // there was a quick issue to count down
  bool issueChanged = false;  // another issue became the selected one
  int previous = -1;          // the issue selected before, when it changed
  int previousIssue = 0;      // its number (0: none); the list may have been replaced
  bool stopped = false;       // the selected issue's sale is stopped
  bool refetch = false;       // its official close is reached
};

class TfraIssueArea : public QFrame {
  Q_OBJECT
 public:
  explicit TfraIssueArea(QWidget* parent = nullptr);

  void SetLotteryName(const QString& name);
  // Quick: LED and issue list; slow: close of sale and issue choice.
  void LayOut(int lotteryType, bool quick);
  void SetPreCloseMinutes(int minutes) { preClose_ = minutes; }
  int PreCloseMinutes() const { return preClose_; }
  void ShowDrawPage(int page);
  int DrawPage() const;
  // The draw panels of the three pages (digit draw, odds, slow draw), made by
  // the layer above; they replace the pages' placeholders.
  void SetDrawPanels(TfraKjBase* digit, TfraKjBase* odds, TfraKjBase* slow);
  // The panel of a page; nullptr while none was given.
  TfraKjBase* DrawPanel(int page) const;
  // The recent-draws list: rows of issue, code and time; the code column
  // takes what the issue and time columns leave.
  void ShowRecentDraws(const QList<QStringList>& rows, int issueWidth, int timeWidth);
  QTreeWidget* RecentDrawList() const { return lvwLastKj_; }
  TfraChartLinks* ChartLinks() const { return chartLinks_; }
  // A slow lottery has no LED: no seconds and no stop-of-sale panel.
  void HideQuickState();
  void SetIssueText(const QString& text);
  void SetIssueCount(int count);

  // The quick issues of a lottery replace the list as a whole; ticks of issues
  // that are listed again stay.
  void SetQuickIssues(int lotteryType, TArrBaseIssue issues);
  void ClearQuickIssues();
  const TArrBaseIssue& QuickIssues() const { return quickIssues_; }
  int SelectedQuickIssue() const { return selected_; }

  // Index of the first quick issue whose close is later than now, else the last.
  int CurrentIssueIndex(const QDateTime& serviceNow) const;
  int FirstOpenIssue(const QDateTime& serviceNow) const;
  int FirstUnclosedIssue(const QDateTime& serviceNow) const;
  // Unticks the issues that can no longer be bought, counts the others and
  // colours the rows; returns the number of ticked issues.
  int RecomputeTicks(const QDateTime& serviceNow);
  // One step of the countdown of the selected quick issue.
  TCountdownStep CountdownStep(bool direct, const QDateTime& serviceNow);

  QComboBox* IssueCombo() const { return cbxIssue_; }
  QLabel* SlowEndTimeLabel() const { return lblSlowEndTime_; }
  QCheckBox* AppendBox() const { return chkZhuiJia_; }

  // What the bet list and the purchase read.
  // The number of chosen issues as shown (quick: ticked and open; slow: 1).
  int IssueCount() const { return issueCount_; }
  // The ticked quick issues whose stop time (close less the pre-close minutes)
  // is later than now, their numbers joined by ";".
  QString TickedOpenIssues(const QDateTime& serviceNow, int* count) const;
  // The issue shown in the caption.
  QString IssueText() const;
  // The selected quick issue is closed and its draw awaited (the LED counts
  // the seconds to the official close).
  bool AwaitingDraw() const { return awaitingDraw_; }
  // The sale of the selected quick issue is stopped.
  bool SaleStopped() const { return saleStopped_; }

 signals:
  // The customer ticked or unticked a quick issue.
  void tickClicked();
  // The slow issue choice changed.
  void slowIssueChanged();
  // The number of chosen issues changed.
  void issueCountChanged(int count);

 private:
  void FitIssueLabel();
  void ShowIssueCount(int count);
  void ColourQuickRows(const QDateTime& serviceNow);
  void ScrollQuickList(const QDateTime& serviceNow);
  QDateTime StopTime(const TBaseIssueRec& rec) const;

  int lottery_ = 0;
  bool quick_ = false;
  int preClose_ = 1;
  TArrBaseIssue quickIssues_;
  int selected_ = -1;
  int selectedIssue_ = 0;
  bool fillingList_ = false;
  int issueCount_ = 0;
  bool awaitingDraw_ = false;
  bool saleStopped_ = false;

  QLabel* lblLotName_ = nullptr;
  QLabel* lblIssueCaption_ = nullptr;
  QLabel* lblIssue_ = nullptr;
  QLabel* ledQuickEndTime_ = nullptr;
  QLabel* lblSeconds_ = nullptr;
  QLabel* pnlStopSale_ = nullptr;
  QLabel* lblSlowEndTime_ = nullptr;
  QFrame* pnlSlowIssue_ = nullptr;
  QComboBox* cbxIssue_ = nullptr;
  QCheckBox* chkZhuiJia_ = nullptr;
  QTreeWidget* lvwIssueQuick_ = nullptr;
  QWidget* pnlSlowFill_ = nullptr;
  QLabel* lblIssueCount_ = nullptr;
  QTabWidget* tabKj_ = nullptr;
  TfraKjBase* panels_[3] = {};
  QTreeWidget* lvwLastKj_ = nullptr;
  TfraChartLinks* chartLinks_ = nullptr;
};

}  // namespace app
