// The draw notice board (开奖公告) of a quick lottery: every draw of one day
// with its sum, odd:even and big:small ratios, exportable as text. One board
// at a time; it keeps its own lottery while the main window moves on, and
// asks the service through the pool only, so the window never waits.
#pragma once

#include <QDate>
#include <memory>

#include "engine/TLotInfoSet.h"
#include "ui/files/TfrmFileBase.h"

class QDateEdit;
class QLabel;
class QPushButton;

namespace app {
class TYanListView;
struct TServerReply;
}  // namespace app

namespace platform {
class TBusyCursor;
}

namespace ui {

class TfrmBoard : public TfrmFileBase {
  Q_OBJECT

 public:
  // Finds the board (object name "frmBoard") or makes one, sets its lottery,
  // runs the query, shows it (not modal) and brings it to the front. The name
  // is the one the main window shows; "" takes the engine's catalogue name.
  static TfrmBoard* ShowBoard(int lotteryType, const QString& lotteryName = QString());
  ~TfrmBoard() override;

  int Lottery() const { return lottery_; }
  const TArrBaseIssue& Draws() const { return draws_; }
  app::TYanListView* List() const { return lvwIssue_; }

  // "查看": the day's issues (8231), then their draws (8236).
  void Query();
  // "导出": the rows as text.
  void Export();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  explicit TfrmBoard(QWidget* parent = nullptr);
  void SetLottery(int lotteryType, const QString& lotteryName);
  void IssuesArrived(int ticket, const app::TServerReply& reply);
  void DrawsArrived(int ticket, const app::TServerReply& reply);
  // The day could not be shown: the warning, and the cursor back.
  void Failed();
  void ShowRows();
  void ScrollToLast();

  int lottery_ = 0;
  QString lotteryName_;
  // Each query's number: an answer to an earlier query (another day, or the
  // lottery the board showed before) is dropped.
  int ticket_ = 0;
  QDate queriedDay_;
  TArrBaseIssue draws_;
  std::unique_ptr<platform::TBusyCursor> busy_;

  QLabel* lblCaption_ = nullptr;
  QDateEdit* dtpDate_ = nullptr;
  app::TYanListView* lvwIssue_ = nullptr;
  QPushButton* btnView_ = nullptr;
  QPushButton* btnExport_ = nullptr;
  QPushButton* btnClose_ = nullptr;
};

}  // namespace ui
