/*
 * Fetches a lottery's draws from the service, caches them per lottery and shows the newest.
 * Refresh picks a route by the lottery's flags: one quick-draw query, or an issue range followed
 * by either its draw records or a worker thread that asks issue by issue. Each route ends by
 * replacing the cache entry and current_ and calling ShowDraw, which fills the panel and the
 * recent list and then emits drawsShown. Replies carry their lottery as a tag and are dropped once
 * another lottery is current; late worker results still reach the cache. The worker meets this
 * object through the atomic currentServiceNo_ and a queued hand-over.
 */
#include "app/TDrawRefresh.h"

#include <QDateTime>
#include <algorithm>

#include "app/CommandChannel.h"
#include "app/Log.h"
#include "app/TDmLot.h"
#include "app/TUserBaseInfo.h"
#include "app/TfraChartLinks.h"
#include "app/TfraIssueArea.h"
#include "app/WebLogin.h"
#include "engine/FootballRules.h"
#include "engine/LotteryTable.h"
#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"

namespace app {

namespace {

std::string Std(const QString& s) { return s.toStdString(); }

QString TimeText(TBaseIssueRec::TimePoint t, const char* form) {
  return FromTimePoint(t).toString(QString::fromLatin1(form));
}

// The recent-draws list's issue column.
QString RecentIssueText(int lot, const TRecentDrawList& list, int issue) {
  switch (list.issue) {
    case TRecentIssue::kSixDashThree: {
      // The digits are cut as text, six and then up to three: 202403015 gives "202403-015".
      const QString s = QString::number(issue);
      return s.left(6) + "-" + s.mid(6, 3);
    }
    case TRecentIssue::kDayDashDraw:
      // Here the number is split by value and zero-padded, so 240315042 gives "240315-042" and
      // 5012 gives "000005-012".
      return QString::asprintf("%06d-%03d", issue / 1000, issue % 1000);
    case TRecentIssue::kDisplay:
      break;
  }
  return IssueDisplayText(lot, issue);
}

// The quick draw list from yesterday's start to now (8231). Close times are
// the service's clock, so the window is too.
QString QuickDrawQuery(int serviceNo) {
  const QDateTime now = platform::TClock::Instance().ServiceNow();
  // At 2024-03-15 10:20:00 the window runs from 2024-03-14 00:00:01 to 2024-03-15 10:20:00.
  const std::string from = Std(now.addDays(-1).toString("yyyy-MM-dd")) + " 00:00:01";
  return QString::fromStdString(protocol::commands::IssuesInWindow(
      serviceNo, from, Std(now.toString("yyyy-MM-dd HH:mm:ss"))));
}

}  // namespace

// ---------------------------------------------------------------- worker

TmyThread::TmyThread(TDmLot* dm, int serviceNo, QStringList issues,
                     const std::atomic<int>* currentServiceNo,
                     std::function<void(TArrBaseIssue)> done)
    : dm_(dm),
      serviceNo_(serviceNo),
      issues_(std::move(issues)),
      currentServiceNo_(currentServiceNo),
      done_(std::move(done)) {
  setObjectName("TmyThread");
}

// Runs on the worker's own thread, so done_ is called there and has to bring the records to the
// receiver's thread itself. An issue that fails to answer or to parse is skipped, and done_ still
// gets what the others gave, possibly an empty list.
void TmyThread::run() {
  TArrBaseIssue records;
  try {
    for (const QString& issue : issues_) {
      // Checked before each exchange, so a stop request takes effect between issues, after the
      // current exchange has returned. Leaving at kMaxRecords also keeps the subtraction below
      // from wrapping: with 5 records held, the next answer may add 2.
      if (isInterruptionRequested() || records.size() >= kMaxRecords) break;
      const std::string expect = Std(issue);
      QString answer;
      if (!dm_->SendVerified(
              "8236",
              QString::fromStdString(protocol::commands::DrawResults(serviceNo_, expect, expect)),
              &answer))
        continue;  // no results of this issue; the next one is still asked
      TArrBaseIssue more;
      try {
        const protocol::TAnswerDoc doc = protocol::ParseAnswer(Std(answer));
        more = protocol::ParseMatchResults(protocol::AnswerRoot(doc), serviceNo_,
                                           kMaxRecords - records.size());
      } catch (const std::exception& e) {
        qCWarning(lcApp) << "a match result answer could not be read:" << e.what();
        continue;
      }
      // The customer left for a lottery without a service number: nobody waits.
      if (!more.empty() && currentServiceNo_->load() == 0) return;
      records.insert(records.end(), more.begin(), more.end());
    }
  } catch (const std::exception& e) {
    qCWarning(lcApp) << "the match results worker stopped:" << e.what();
  }
  // An interrupted worker hands nothing over, as its owner is being destroyed and is waiting for
  // it to end.
  if (!isInterruptionRequested()) done_(std::move(records));
}

// ---------------------------------------------------------------- refresh

TDrawRefresh::TDrawRefresh(TDmLot* dm, TfraIssueArea* area, std::function<int()> currentLottery,
                           QObject* parent)
    : QObject(parent), dm_(dm), area_(area), currentLottery_(std::move(currentLottery)) {
  // A child of the window too, so that tests find it by name.
  TimerKaiJiang_.setParent(parent);
  TimerKaiJiang_.setObjectName("TimerKaiJiang");
  // The tick comes every 20 seconds once SelectedIssueChanged has started the timer; an answer
  // that brings draws in stops it again.
  TimerKaiJiang_.setInterval(20000);
  connect(&TimerKaiJiang_, &QTimer::timeout, this, [this] { Refresh(true); });
}

TDrawRefresh::~TDrawRefresh() {
  TimerKaiJiang_.stop();
  // The timer is a member, so it has to leave the parent's child list before it is destroyed
  // together with this object.
  TimerKaiJiang_.setParent(nullptr);
  // A worker still asking is told to stop and waited for: it uses the data
  // module, and its hand-over is posted to this object.
  for (const QPointer<TmyThread>& w : workers_) {
    // A worker that has finished was removed by deleteLater, which leaves its pointer null here.
    if (!w) continue;
    w->requestInterruption();
    w->wait();
    delete w.data();
  }
}

// Entries live in a std::map and stay there for the life of this object, so a returned pointer
// remains valid while other lotteries are added. With create false an unknown lottery gives null.
TDrawCacheEntry* TDrawRefresh::FindDrawCacheEntry(int lot, bool create) {
  auto it = cache_.find(lot);
  if (it != cache_.end()) return &it->second;
  if (!create) return nullptr;
  return &cache_[lot];
}

// Returns a reference, so a lottery without an entry gets the shared static empty list. Unlike
// FindDrawCacheEntry with create true, asking adds nothing to the cache.
const TArrBaseIssue& TDrawRefresh::HeldDraws(int lot) const {
  static const TArrBaseIssue kNone;
  auto it = cache_.find(lot);
  return it == cache_.end() ? kNone : it->second.records;
}

// The tag is the lottery the request was posted for. If lottery 5 was asked and 8 is current when
// the reply comes, the reply is dropped; a tag of 0 or below is refused as well.
bool TDrawRefresh::Wanted(const TServerReply& r) const {
  return r.success && r.tag == currentLottery_() && r.tag > 0;
}

void TDrawRefresh::Post(const char* code, const QString& body, int tag, bool fromTimer,
                        void (TDrawRefresh::*handler)(const TServerReply&)) {
  ICommandChannel* channel = Channel();
  if (!channel) return;
  // The reply may come after this object is gone; the guarded pointer turns it into a no-op then.
  // Without a channel nothing is sent and the handler is not called.
  QPointer<TDrawRefresh> self(this);
  auto onReply = [self, handler](const TServerReply& r) {
    if (self) (self.data()->*handler)(r);
  };
  if (fromTimer)
    channel->TryPostAsync(code, body, tag, onReply, this);
  else
    channel->PostAsync(code, body, tag, onReply, this);
}

void TDrawRefresh::LotteryChanged(int lot) {
  // A running worker reads this number; 0, for a lottery without a service number, lets it end
  // without a hand-over.
  currentServiceNo_ = ServiceNoOf(lot);
  // The cache keeps the previous lottery's draws, so HeldDraws still finds them and a slow lottery
  // is shown again without a request.
  current_.clear();
  const TRecentDrawList list = RecentDrawListOf(lot);
  area_->ShowRecentDraws({}, list.issueWidth, list.timeWidth);
}

// Starts a refresh and returns before the answer is there; the handlers below do the rest. It does
// nothing while nobody is logged in or no lottery is chosen.
void TDrawRefresh::Refresh(bool fromTimer) {
  if (!IsLoggedIn()) return;
  const int lot = currentLottery_();
  if (lot <= 0) return;
  currentServiceNo_ = ServiceNoOf(lot);
  platform::TBusyCursor busy;
  TDrawCacheEntry* e = FindDrawCacheEntry(lot, true);
  // A slow lottery's draws are asked once per run.
  if (!HasLotFlag(lot, kLotQuick) && !e->records.empty()) {
    // The held draws are shown before the service number is looked at, and no request goes out. An
    // entry with empty records does not count as held, so such a lottery is asked again.
    current_ = e->records;
    ShowDraw();
    return;
  }
  const int s = ServiceNoOf(lot);
  if (s == 0) return;
  // Row-form lotteries get their draws in one answer. The others first learn which issues are
  // meant and need a second step, chosen in OnIssueRange.
  if (HasLotFlag(lot, kLotRowForm)) {
    Post("8231", QuickDrawQuery(s), lot, fromTimer, &TDrawRefresh::OnQuickDraws);
  } else {
    Post("8201", QString::fromStdString(protocol::commands::OpenIssuesByType(std::to_string(s), 0)),
         lot, fromTimer, &TDrawRefresh::OnIssueRange);
  }
}

// The list is parsed into a local first: when parsing throws, the cache, the shown draws and the
// timer stay as they were, and a running timer asks again at its next tick.
void TDrawRefresh::OnQuickDraws(const TServerReply& r) {
  if (!Wanted(r)) return;
  const int lot = r.tag;
  TArrBaseIssue records;
  try {
    records = protocol::ParseQuickDraws(
        r.Answer(), ServiceNoOf(lot), static_cast<size_t>(DrawRowsOf(lot)),
        HasLotFlag(lot, kLotBallCodeFirst), ToTimePoint(platform::TClock::Instance().Now()));
  } catch (const std::exception& e) {
    qCWarning(lcApp) << "a draw list could not be read:" << e.what();
    return;
  }
  TimerKaiJiang_.stop();
  FindDrawCacheEntry(lot, true)->records = records;
  current_ = std::move(records);
  ShowDraw();
}

// Second step of the range route. The bounds come as text split at ";", empty parts dropped, so
// "24031;24033;" gives two entries.
void TDrawRefresh::OnIssueRange(const TServerReply& r) {
  if (!Wanted(r)) return;
  const int lot = r.tag;
  const int s = ServiceNoOf(lot);
  QStringList range;
  try {
    range = QString::fromStdString(protocol::IssueListTextOf(std::to_string(s), r.Answer()))
                .split(';', Qt::SkipEmptyParts);
  } catch (const std::exception& e) {
    qCWarning(lcApp) << "an issue range could not be read:" << e.what();
    return;
  }
  if (range.isEmpty()) return;  // no bounds: nothing to ask
  if (HasLotFlag(lot, kLotMatchIssues)) {
    // The worker's hand-over is posted to this object: it outlives every
    // worker (its destructor waits for them), and a posted call still queued
    // when it goes is dropped with it.
    auto* worker = new TmyThread(dm_, s, range, &currentServiceNo_, [this, lot](TArrBaseIssue rec) {
      QMetaObject::invokeMethod(
          this,
          [this, lot, rec = std::move(rec)]() mutable { OnMatchResults(lot, std::move(rec)); },
          Qt::QueuedConnection);
    });
    // The worker deletes itself once it has finished. That nulls its guarded pointer in workers_,
    // and the next start sweeps such entries out.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    workers_.removeAll(nullptr);
    workers_ << worker;
    worker->start();
    return;
  }
  // The bounds may come in either order: "24033;24031" is asked as 24031 to 24033. A single entry
  // serves as both bounds.
  const qint64 first = range.first().trimmed().toLongLong();
  const qint64 last = range.last().trimmed().toLongLong();
  // Posted with fromTimer false even when a tick began the refresh, so that a range already
  // fetched is not wasted by a skipped second request.
  Post("8236",
       QString::fromStdString(protocol::commands::DrawResults(
           s, std::to_string(std::min(first, last)), std::to_string(std::max(first, last)))),
       lot, false, &TDrawRefresh::OnDrawRecords);
}

void TDrawRefresh::OnDrawRecords(const TServerReply& r) {
  if (!Wanted(r)) return;
  const int lot = r.tag;
  // Of a draw two lotteries share, each takes the codes of its own length.
  const QString shared = QString::fromUtf8(SharedDrawNameOf(lot));
  dm_->SetSharedDrawName(shared);
  TArrBaseIssue records;
  try {
    records =
        protocol::ParseIssueRecords(std::to_string(ServiceNoOf(lot)), Std(shared), r.Answer());
  } catch (const std::exception& e) {
    qCWarning(lcApp) << "draw records could not be read:" << e.what();
    return;
  }
  // As with the quick list, cache and timer change only after the answer has been parsed. The
  // entry's last record is left alone; ShowDrawRecord checks by issue whether it still fits.
  TDrawCacheEntry* e = FindDrawCacheEntry(lot, true);
  e->records = records;
  TimerKaiJiang_.stop();
  current_ = std::move(records);
  ShowDraw();
}

// Runs on this object's thread through the queued call. The worker has no reply tag to check, so
// the lottery travels along as an argument.
void TDrawRefresh::OnMatchResults(int lot, TArrBaseIssue records) {
  TimerKaiJiang_.stop();
  // Stored before the check below, so that results which come after a change of lottery are there
  // when the customer returns.
  FindDrawCacheEntry(lot, true)->records = records;
  // The customer may have left the lottery while the worker asked.
  if (currentLottery_() != lot) return;
  current_ = std::move(records);
  ShowDraw();
}

// ---------------------------------------------------------------- show

void TDrawRefresh::ShowDraw() {
  // With no draws the panel and the list keep what they show, and drawsShown is not emitted. The
  // check also guards front() below.
  if (current_.empty()) return;
  const int lot = currentLottery_();
  const TBaseIssueRec& newest = current_.front();
  const TDrawPage page = ::DrawPageOf(lot);
  if (page == TDrawPage::kDigitDraw) {
    if (TfraKjBase* panel = area_->DrawPanel(int(page))) {
      // Some lotteries take their result from code2; ShowRecentDraws makes the same choice by the
      // same flag, so panel and list agree.
      const std::string& code = HasLotFlag(lot, kLotDrawCode2) ? newest.code2 : newest.code;
      panel->ShowDraw(lot, newest.issue, QString::fromStdString(code));
    }
  } else if (page == TDrawPage::kSlowDraw) {
    // This panel needs the draw's whole record, which the list answers do not fill, so it may take
    // one more request and appear later than the list.
    ShowDrawRecord(lot, newest.issue);
  }
  ShowRecentDraws(lot);
  emit drawsShown(lot, current_);
}

void TDrawRefresh::ShowDrawRecord(int lot, int issue) {
  TDrawCacheEntry* e = FindDrawCacheEntry(lot, true);
  TfraKjBase* panel = area_->DrawPanel(int(TDrawPage::kSlowDraw));
  // The held record serves while its issue is the newest one. When 24034 follows 24033, the texts
  // differ and the new record is asked for.
  if (e->hasLast && e->last.issue == std::to_string(issue)) {
    if (panel) panel->ShowDrawRecord(e->last);
    return;
  }
  const std::string expect = std::to_string(issue);
  QPointer<TDrawRefresh> self(this);
  if (!Channel()) return;
  Channel()->PostAsync(
      "8236",
      QString::fromStdString(protocol::commands::DrawResults(ServiceNoOf(lot), expect, expect)),
      lot,
      [self, issue](const TServerReply& r) {
        if (self) self->OnDrawRecord(issue, r);
      },
      this);
}

void TDrawRefresh::OnDrawRecord(int issue, const TServerReply& r) {
  if (!Wanted(r)) return;
  const int lot = r.tag;
  DrawRecord rec;
  try {
    // Parsed into a local, so an answer that throws or holds no open draw leaves the held record
    // usable.
    protocol::ParseDrawInfo(r.Answer(), lot, PrizeFormOf(lot), &rec, std::to_string(issue));
  } catch (const std::exception& e) {
    qCWarning(lcApp) << "a draw record could not be read:" << e.what();
    return;
  }
  if (rec.lottery == 0) return;  // the answer held no open draw
  TDrawCacheEntry* e = FindDrawCacheEntry(lot, true);
  e->last = rec;
  e->hasLast = true;
  if (TfraKjBase* panel = area_->DrawPanel(int(TDrawPage::kSlowDraw))) panel->ShowDrawRecord(rec);
}

void TDrawRefresh::ShowRecentDraws(int lot) {
  const TRecentDrawList list = RecentDrawListOf(lot);
  const bool quick = HasLotFlag(lot, kLotQuick);
  // The same moment shows as "03-15 10:20", "10:20" or "2024-03-15"; dayAndTime wins over the
  // quick form.
  const char* timeForm = list.dayAndTime ? "MM-dd HH:mm" : quick ? "HH:mm" : "yyyy-MM-dd";
  QList<QStringList> rows;
  // current_ is newest first, so this takes the six newest draws, or fewer when fewer are held.
  for (size_t i = 0; i < current_.size() && i < 6; ++i) {
    const TBaseIssueRec& rec = current_[i];
    QString code;
    if (list.resultText)
      code = QString::fromStdString(TOddZcFunc::ResultText(rec.code));
    else
      code = QString::fromStdString(HasLotFlag(lot, kLotDrawCode2) ? rec.code2 : rec.code);
    rows << QStringList{RecentIssueText(lot, list, rec.issue), code,
                        TimeText(rec.endTime, timeForm)};
  }
  area_->ShowRecentDraws(rows, list.issueWidth, list.timeWidth);
}

// ---------------------------------------------------------------- commands

void TDrawRefresh::AttachCommands(QMenu* menu, TfraChartLinks* links,
                                  std::function<QString()> webRoot) {
  // Kept as a function and called when a page is opened, so the root is the one valid at that
  // moment. An empty function gives an empty root.
  webRoot_ = std::move(webRoot);
  QAction* board = menu->addAction(QString::fromUtf8("开奖公告"));
  connect(board, &QAction::triggered, this, &TDrawRefresh::OpenDrawNotices);
  QAction* actKjCodeRefresh = menu->addAction(QString::fromUtf8("开奖刷新(&R)"));
  actKjCodeRefresh->setObjectName("actKjCodeRefresh");
  // The lambda keeps the checked value of triggered from being passed to Refresh as fromTimer.
  connect(actKjCodeRefresh, &QAction::triggered, this, [this] { Refresh(); });
  connect(links, &TfraChartLinks::refreshClicked, this, [this] { Refresh(); });
  connect(links, &TfraChartLinks::moreClicked, this, &TDrawRefresh::OpenDrawNotices);
  connect(links, &TfraChartLinks::localTrendClicked, this,
          [this] { emit localTrendRequested(currentLottery_()); });
  connect(links, &TfraChartLinks::pageClicked, this, [this](const QString& key) {
    OpenClientPage(key, 1, 0, currentLottery_(), webRoot_ ? webRoot_() : QString());
  });
}

void TDrawRefresh::OpenDrawNotices() {
  const int lot = currentLottery_();
  if (HasLotFlag(lot, kLotQuick))
    emit drawBoardRequested(lot);
  else
    OpenClientPage("kaijiang", 1, 0, lot, webRoot_ ? webRoot_() : QString());
}

// ---------------------------------------------------------------- timers

void TDrawRefresh::SelectedIssueChanged(int closedIssue) {
  const int lot = currentLottery_();
  // With 0 no draw has just closed, so the panel is left alone, but the timer below starts all the
  // same.
  if (closedIssue > 0) {
    if (TfraKjBase* panel = area_->DrawPanel(area_->DrawPage()))
      panel->BeginAwaitDraw(lot, closedIssue);
  }
  // Starting a running timer restarts its interval, so the first tick comes 20 seconds after the
  // latest change of issue.
  TimerKaiJiang_.start();
}

// Uses the answer merely to detect a new draw; Refresh then asks for the list again and does the
// storing and showing. An unreadable answer is ignored without a log line.
void TDrawRefresh::Probe() {
  const int lot = currentLottery_();
  if (!IsLoggedIn() || lot <= 0 || !HasLotFlag(lot, kLotRowForm)) return;
  const int s = ServiceNoOf(lot);
  if (s == 0 || !Channel()) return;
  QPointer<TDrawRefresh> self(this);
  Channel()->TryPostAsync(
      "8231", QuickDrawQuery(s), lot,
      [self](const TServerReply& r) {
        if (!self || !self->Wanted(r)) return;
        QString t1;
        try {
          t1 = QString::fromStdString(protocol::NewestDrawCloseText(r.Answer()));
        } catch (const std::exception&) {
          return;
        }
        // Taken when the reply arrives, so it reflects draws shown since the request. The closes
        // are compared as text: "10:20" shown against "10:30" received starts a refresh. If either
        // is empty nothing happens, so a first load is left to Refresh.
        const QString t2 =
            self->current_.empty() ? QString() : TimeText(self->current_.front().endTime, "HH:mm");
        if (!t1.isEmpty() && !t2.isEmpty() && t1 != t2) self->Refresh(true);
      },
      this);
}

}  // namespace app
