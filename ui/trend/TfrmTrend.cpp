/*
 * Charts one lottery's draws and tops them up from the service when the held ones fall short. The
 * constructor shows the held records before any Fetch, which posts either one request for a time
 * window or two in a row, an issue range and then its draws. Answers come back through Handler,
 * and a fetch ends in Fetched or FetchFailed. Both clear pending_, hide the busy bar and redraw
 * from draws_.
 */
#include "ui/trend/TfrmTrend.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

#include "app/CommandChannel.h"
#include "app/TDmLot.h"
#include "engine/LotInfoFile.h"
#include "engine/LotteryTable.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"
#include "ui/trend/TrendCharts.h"
#include "ui/trend/TrendGrid.h"

namespace ui {

namespace {

// The draw list of a time window reaches back this many days: enough for a
// hundred draws of the quick lotteries that list their draws that way.
constexpr int kWindowDays = 3;

// Open searches by this name and the constructor sets it, so both must build it here; type 5 gives
// "frmTrend5".
QString ObjectNameOf(int lotteryType) { return QString("frmTrend%1").arg(lotteryType); }

}  // namespace

// Without a parent there is nothing to search, so each such call builds a new window. When an open
// window is found, held is ignored.
TfrmTrend* TfrmTrend::Open(int lotteryType, const TArrBaseIssue& held, QWidget* parent) {
  if (parent)
    if (auto* open =
            parent->findChild<TfrmTrend*>(ObjectNameOf(lotteryType), Qt::FindDirectChildrenOnly)) {
      open->showNormal();
      open->raise();
      open->activateWindow();
      return open;
    }
  TLotInfoSet info;
  LotteryInfo(lotteryType, platform::DataFile("lottypeinfo.dat").toStdString(), info);
  auto* w = new TfrmTrend(lotteryType, info, held, parent);
  w->show();
  return w;
}

TfrmTrend::TfrmTrend(int lotteryType, const TLotInfoSet& info, const TArrBaseIssue& held,
                     QWidget* parent)
    : QWidget(parent, Qt::Window), info_(info), draws_(lotteryType, info) {
  setObjectName(ObjectNameOf(lotteryType));
  setAttribute(Qt::WA_DeleteOnClose);
  const QString name = QString::fromStdString(info.name);
  setWindowTitle("走势图 - " + (name.isEmpty() ? QString::number(lotteryType) : name));
  resize(1180, 720);

  auto* v = new QVBoxLayout(this);
  auto* head = new QHBoxLayout;
  caption_ = new QLabel(this);
  caption_->setObjectName("lblTrendCaption");
  caption_->setStyleSheet("font-size:18px;font-weight:bold;color:#7e1212;");
  status_ = new QLabel(this);
  status_->setObjectName("lblTrendStatus");
  status_->setStyleSheet("color:#5a3a10;");
  busy_ = new QProgressBar(this);
  busy_->setObjectName("pbrTrendFetch");
  busy_->setRange(0, 0);  // a busy bar: how long the service takes is unknown
  busy_->setMaximumWidth(140);
  busy_->setTextVisible(false);
  busy_->hide();
  head->addWidget(caption_);
  head->addSpacing(16);
  head->addWidget(status_, 1);
  head->addWidget(busy_);
  v->addLayout(head);

  pages_ = new QTabWidget(this);
  pages_->setObjectName("pgcTrend");
  grid_ = new TTrendGrid(pages_);
  omission_ = new TOmissionPage(pages_);
  omission_->setObjectName("tabOmission");
  sumSpan_ = new TSumSpanPage(pages_);
  sumSpan_->setObjectName("tabSumSpan");
  pages_->addTab(grid_, "号码分布");
  pages_->addTab(omission_, "遗漏");
  pages_->addTab(sumSpan_, "和值/跨度");
  v->addWidget(pages_, 1);
  // The id selector keeps the background on this window instead of passing it to child widgets,
  // and it needs the object name set above.
  setStyleSheet("#" + objectName() + "{background:#f4efe6;}");

  ShowDraws(held);
  if (!draws_.Charted()) {
    status_->setText("该彩种的开奖号码不能绘制走势图。");
    return;
  }
  // 99 usable draws start a fetch, 100 do not; unreadable and repeated records are already out of
  // the count.
  if (static_cast<int>(draws_.Draws().size()) < kTrendDraws) Fetch();
}

void TfrmTrend::ShowDraws(const TArrBaseIssue& records) {
  draws_.SetRecords(records);
  Redraw();
}

// Rewrites the status line from draws_, so text meant to stay there must be added after this call.
void TfrmTrend::Redraw() {
  const int n = static_cast<int>(draws_.Draws().size());
  caption_->setText(QString("%1 走势图").arg(QString::fromStdString(info_.name)));
  QString text = n ? QString("最近 %1 期").arg(n) : QString("暂无开奖数据");
  if (draws_.Skipped() > 0)
    text += QString("（%1 条记录的号码无法识别，未计入）").arg(draws_.Skipped());
  status_->setText(text);
  // The omission page keeps a pointer to what it is given, so this must be the member and not a
  // temporary.
  grid_->Show(draws_);
  omission_->Show(draws_);
  sumSpan_->Show(draws_);
  emit drawsShown();
}

// An empty text clears the tool tip but leaves the status line as it was.
void TfrmTrend::SetBusy(bool busy, const QString& text) {
  busy_->setVisible(busy);
  busy_->setToolTip(text);
  if (!text.isEmpty()) status_->setText(text);
}

void TfrmTrend::Fetch() {
  const int serviceNo = ServiceNoOf(Lottery());
  if (serviceNo == 0) return;  // the service lists no draws of this lottery
  // The two-step path counts as one fetch: raised once here and zeroed at the end, so Fetching()
  // stays true between the issue range and its draws.
  ++pending_;
  SetBusy(true, "正在读取最近开奖数据……");
  try {
    if (HasLotFlag(Lottery(), kLotRowForm)) {
      const QDateTime now = platform::TClock::Instance().ServiceNow();
      // On the 10th at 14:30:00 the window runs from the 7th at 00:00:01 to that moment.
      const QString from = now.addDays(-kWindowDays).toString("yyyy-MM-dd") + " 00:00:01";
      const std::string body = protocol::commands::IssuesInWindow(
          serviceNo, from.toStdString(), now.toString("yyyy-MM-dd hh:mm:ss").toStdString());
      app::Channel()->PostAsync("8231", QString::fromStdString(body), Lottery(),
                                Handler(&TfrmTrend::OnWindowDraws), this);
    } else {
      app::Channel()->PostAsync(
          "8201", QString::fromStdString(protocol::commands::AllOpenIssues(serviceNo)), Lottery(),
          Handler(&TfrmTrend::OnIssueRange), this);
    }
  } catch (const std::exception& e) {
    FetchFailed(QString::fromUtf8(e.what()));
  }
}

// Turns an exception thrown while reading an answer into FetchFailed; otherwise the busy bar would
// keep running. The lambda holds a bare this, so callers also pass the window to PostAsync.
std::function<void(const app::TServerReply&)> TfrmTrend::Handler(
    void (TfrmTrend::*read)(const app::TServerReply&)) {
  return [this, read](const app::TServerReply& reply) {
    try {
      (this->*read)(reply);
    } catch (const std::exception& e) {
      FetchFailed(QString::fromUtf8(e.what()));
    }
  };
}

void TfrmTrend::OnWindowDraws(const app::TServerReply& reply) {
  if (!reply.success) return FetchFailed(reply.errDesc);
  const QDateTime now = platform::TClock::Instance().ServiceNow();
  Fetched(protocol::ParseQuickDraws(reply.Answer(), ServiceNoOf(Lottery()), kTrendDraws,
                                    HasLotFlag(Lottery(), kLotBallCodeFirst),
                                    app::ToTimePoint(now)));
}

void TfrmTrend::OnIssueRange(const app::TServerReply& reply) {
  if (!reply.success) return FetchFailed(reply.errDesc);
  const std::string serviceNo = std::to_string(ServiceNoOf(Lottery()));
  const QStringList range =
      QString::fromStdString(protocol::IssueListTextOf(serviceNo, reply.Answer()))
          .split(';', Qt::SkipEmptyParts);
  if (range.isEmpty()) return FetchFailed("服务没有列出最近的期号");
  // Only the two ends of the list are used, and it may run either way: "103;102;101" gives lo 103
  // and hi 101, which are swapped to ask for 101 to 103.
  QString lo = range.first().trimmed(), hi = range.last().trimmed();
  if (lo.toLongLong() > hi.toLongLong()) std::swap(lo, hi);
  try {
    app::Channel()->PostAsync("8236",
                              QString::fromStdString(protocol::commands::DrawResults(
                                  ServiceNoOf(Lottery()), lo.toStdString(), hi.toStdString())),
                              Lottery(), Handler(&TfrmTrend::OnRangeDraws), this);
  } catch (const std::exception& e) {
    FetchFailed(QString::fromUtf8(e.what()));
  }
}

void TfrmTrend::OnRangeDraws(const app::TServerReply& reply) {
  if (!reply.success) return FetchFailed(reply.errDesc);
  // One draw of a shared service number serves two lotteries: the lottery's
  // own name picks its draws among them.
  const std::string shared = HasLotFlag(Lottery(), kLotSharedDraw) ? info_.name : std::string();
  Fetched(
      protocol::ParseIssueRecords(std::to_string(ServiceNoOf(Lottery())), shared, reply.Answer()));
}

void TfrmTrend::Fetched(const TArrBaseIssue& records) {
  pending_ = 0;
  SetBusy(false, QString());
  // Sizes are compared after cleaning, with the fetched draws cut to 100: if 30 are held, 30
  // fetched ones change nothing and 31 replace them all.
  TTrendDraws fetched(Lottery(), info_);
  fetched.SetRecords(records, kTrendDraws);
  // The held draws stay when the service gave no more of them.
  if (fetched.Draws().size() > draws_.Draws().size()) draws_ = std::move(fetched);
  // Needed even when draws_ is unchanged: SetBusy with an empty text leaves the reading message in
  // the status line, and this replaces it.
  Redraw();
}

void TfrmTrend::FetchFailed(const QString& why) {
  pending_ = 0;
  SetBusy(false, QString());
  Redraw();
  // Added after Redraw, which would otherwise wipe out the reason; the held draws stay charted.
  status_->setText(status_->text() + "；读取更多开奖数据失败" +
                   (why.isEmpty() ? QString() : "：" + why));
}

}  // namespace ui
