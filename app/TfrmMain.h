// The client's main window: the current lottery, its issues with the live
// countdown, the user's balance, the notice line, and the places of the
// bet-entry window, the bet list and the draw panels.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "app/Countdown.h"
#include "app/TDmLot.h"
#include "app/TDrawRefresh.h"
#include "app/TfraIssueArea.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace app {

class TAppSettings;
class TImportListener;
struct TServerReply;

// The draw page of a lottery: 0 quick digit draws, 1 football odds, 2 slow draws.
int DrawPageOf(int lotteryType);

struct TPendingImport {
  int lotteryType = 0;
  QString issue;
  QString fileName;
  bool Empty() const { return fileName.isEmpty(); }
};

class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  TfrmMain(TAppSettings* settings, TDmLot* dm, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The command line without the program name (LotteryType, IssueNo, bet file).
  void SetCommandLine(const QStringList& args) { commandLine_ = args; }
  // Listens for bet files handed over by a sibling tool.
  bool ListenForImports(const QString& serverName);

  bool SelectLottery(int lotteryType, bool showMessage, bool force);
  bool SelectLotteryAtStart(int lotteryType);
  bool DoLogin(const QString& user = QString(), const QString& password = QString());
  void RefreshUserInfo(bool announce = false);
  void RequestNotices();
  // Program start. The start-up report and the update check it would start
  // come with the update part of the client; until then it starts nothing.
  void StartTimerOnce() {}

  // Tests replace the login dialog: the function returns ShowLogin's code.
  static void SetLoginRunner(std::function<int(const QString&, const QString&)> runner);

  int CurrentLottery() const { return current_; }
  bool IsQuick() const { return quick_; }
  // The description of the current lottery.
  const TLotInfoSet& LotInfo() const { return lotInfo_; }
  TDmLot* Dm() const { return dm_; }
  TAppSettings* Settings() const { return settings_; }
  TfraIssueArea* IssueArea() const { return issueArea_; }
  // The places of the bet-entry window and of the bet list.
  QFrame* ChipHost() const { return pnlChipHost_; }
  QFrame* ChipListPlace() const { return pnlChipList_; }
  // Shows and keeps a balance read elsewhere (1/10000 yuan).
  void ShowBalance(qint64 balance);
  int PreCloseMinutes() const { return issueArea_->PreCloseMinutes(); }
  const TArrBaseIssue& QuickIssues() const { return issueArea_->QuickIssues(); }
  int SelectedQuickIssue() const { return issueArea_->SelectedQuickIssue(); }
  // The draw cache's records of a lottery, newest first (empty when none).
  const TArrBaseIssue& HeldDraws(int lotteryType) const { return draws_->HeldDraws(lotteryType); }
  TDrawRefresh* Draws() const { return draws_; }
  int CurrentIssueIndex() const;
  int FirstOpenIssue();
  int FirstUnclosedIssue();
  bool ShowIssueDeadlines(const QString& issue);
  // The sale deadlines of the selected slow issue, kept by ShowIssueDeadlines
  // for the purchase checks.
  const SaleDeadlines& IssueSaleDeadlines() const { return saleDeadlines_; }
  const TPendingImport& PendingImport() const { return pending_; }
  const QStringList& NoticeLines() const { return notices_; }
  QString AppName() const;

  // One countdown step; direct when called after a new issue list.
  void CountdownTick(bool direct = false);
  void RecomputeTicks();
  void RefreshQuickIssues();
  // One asynchronous 8247; its answer refreshes the clock offsets.
  void RefreshServiceTime();
  void RequestSlowIssues();
  void HandleImportMessage(const QString& text);

 signals:
  // A bet file to be read into the bet list (the bet list handles it).
  void importBetFile(int lotteryType, const QString& fileName);
  // Another lottery became the current one; its description is loaded and its
  // issue area laid out.
  void lotteryChanged(int lotteryType);
  // The current draws were shown in the draw panel and the recent-draws list.
  void drawsShown(int lotteryType, const TArrBaseIssue& records);
  // The draw notice board of a quick lottery ("开奖公告", the link "更多").
  void drawBoardRequested(int lotteryType);
  // The local trend chart window of the lottery (the link "本地走势").
  void localTrendRequested(int lotteryType);

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildUi();
  QWidget* BuildHeader();
  QWidget* BuildLotteryBar();
  QWidget* BuildCenter();
  void FirstShow();
  void HandleCommandLineImport();
  void LayoutIssueArea();
  // Takes lot as the chosen lottery: combo, name, kind and rule set.
  void LoadLottery(int lot);
  // Shows the draw page and issue area of the chosen lottery and asks for its issues.
  void ShowIssueArea(int lot);
  void UpdateLotteryButtons();
  void IssueChanged();
  void RefreshDraw();
  QDateTime ServiceTimeNow();
  void OnSlowIssues(const TServerReply& r);
  void OnQuickIssues(const TServerReply& r);
  void OnServiceTime(const TServerReply& r);
  void OnBalance(const TServerReply& r);
  void OnDayAmount(const TServerReply& r);
  void OnNotices(const TServerReply& r);
  void tmr1Timer();

  TAppSettings* settings_;
  TDmLot* dm_;
  QStringList commandLine_;
  bool firstShown_ = false;

  int current_ = 0;
  int comboLottery_ = 0;
  bool quick_ = false;
  TLotInfoSet lotInfo_;
  int tickCount_ = 0;
  int randomDrawCheck_ = 20;
  int ticketSeed_ = 0;
  bool quickPending_ = false;
  TRefetchPolicy refetch_;
  QStringList notices_;
  SaleDeadlines saleDeadlines_;
  TPendingImport pending_;
  TImportListener* importListener_ = nullptr;
  TDrawRefresh* draws_ = nullptr;

  QLabel* lblAppTitle_ = nullptr;
  QLabel* lblCurTime_ = nullptr;
  QLabel* lblUserName_ = nullptr;
  QLabel* lblUserBalance_ = nullptr;
  QLabel* lblBonus_ = nullptr;
  QPushButton* btnUserLogin_ = nullptr;
  QPushButton* btnLotSsc_ = nullptr;
  QPushButton* btnLotSsq_ = nullptr;
  QPushButton* btnLotDlc_ = nullptr;
  QPushButton* btnLotJxSsc_ = nullptr;
  QPushButton* btnLotKl123_ = nullptr;
  QPushButton* btnLotOther_ = nullptr;
  QComboBox* cbxLotType_ = nullptr;
  QComboBox* cbxLotType2_ = nullptr;
  TfraIssueArea* issueArea_ = nullptr;
  // Widgets of the issue area that the main window fills.
  QLabel* lblSlowEndTime_ = nullptr;
  QComboBox* cbxIssue_ = nullptr;
  QLabel* msAd_ = nullptr;
  QFrame* pnlChipHost_ = nullptr;
  QFrame* pnlChipList_ = nullptr;
  QLabel* lblCorpInfo_ = nullptr;
  QLabel* lblAgentInfo_ = nullptr;

  QTimer TimerChip_;
  QTimer tmr1_;
  QTimer tmrServiceTime_;
};

}  // namespace app
