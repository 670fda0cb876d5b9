// The data module: the service's clock offsets, the two synchronous command
// routes with their per-command reduction, the lottery-number table and the
// readers that turn answer documents into the client's lists, records and tables.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "app/Records.h"
#include "engine/FootballRules.h"
#include "engine/TLotInfoSet.h"

namespace app {

class ICommandChannel;
class TRecordTable;

// A malformed answer document.
class TXmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The draw record of one issue as the draw panels show it.
struct TDrawInfoRec {
  int lottery = 0;
  QString issue;
  QDateTime drawTime;
  QString code;
  QString code2;
  qint64 sales = 0;
  qint64 pool = 0;
  QString prizeNames;
  QString prizeMoney;
  QString prizeCounts;
};

// Times of answers ("yyyy-MM-dd hh:mm:ss", local) and the issue records' clock.
TBaseIssueRec::TimePoint ToTimePoint(const QDateTime& t);
QDateTime FromTimePoint(TBaseIssueRec::TimePoint t);
// A missing or bad time reads as 1900-01-01 00:00:00.
QDateTime ReadAnswerTime(const QString& text);

class TDmLot {
 public:
  explicit TDmLot(ICommandChannel* channel);
  ~TDmLot();

  // Asks for the service time off the user-interface thread and returns at
  // once; the answer sets the offsets on the user-interface thread (and is
  // dropped when the module is gone by then). Call on the user-interface thread.
  void Start();
  // True from Start until its answer (or its failure) has been taken.
  bool StartPending() const { return startPending_; }

  // Plain route, then offsets and ReduceReply; callerResult is what the caller's
  // result held before (it comes back when the post fails).
  QString SendCommand(const QString& code, const QString& body,
                      const QString& callerResult = QString());
  // Verified route; one exchange at a time. The decoded answer becomes the last answer.
  bool SendVerified(const QString& code, const QString& body, QString* answer = nullptr);
  QString LastAnswer() const;
  // Reduced answer of the last 8247.
  QString LastServerTime() const;

  QString ReduceReply(const QString& code, const QString& answer);
  // Applies the "timestamp" and "longtime" offsets of an answer.
  void ApplyOffsets(const QString& answer);

  // The service time as the reduced answer of a fresh 8247; invalid when the
  // service did not answer. On the user-interface thread it does not wait: it
  // gives the service clock of the last answer (TClock::ServiceNow) and asks
  // for a fresh one as Start does.
  QDateTime FetchServiceTime();

  // Text set by the main window before ParseIssueRecords for service number 5.
  void SetSharedDrawName(const QString& name) { sharedDrawName_ = name; }

  // Lottery number of the service; other LotteryTypes leave *out unchanged.
  static void ServiceLotteryNo(int lotteryType, QString* out);
  static QString ServiceLotteryNo(int lotteryType);
  static QString DefaultPlayType(int lotteryType);
  // The row of lottypeinfo.dat in the data folder; false when missing.
  static bool LoadLotteryInfo(int lotteryType, TLotInfoSet* info);

  // The value of the attribute on the last element of that name among the root,
  // its children and theirs, in document order; "" when absent.
  static QString ReadXmlAttr(const QString& answer, const QString& element,
                             const QString& attribute);

  // An attribute of the first child element of the answer root; "" when absent.
  static QString FirstChildAttr(const QString& answer, const QString& attribute);

  // Readers. They do nothing on an answer of "" or "0".
  void ParseIssueList(const QString& answer, bool matchForm);
  const QStringList& IssueList() const { return issueList_; }
  QStringList& IssueList() { return issueList_; }
  static QString IssueListText(const QString& answer);
  static QString IssueListTextOf(const QString& serviceNo, const QString& answer);
  static void NoticeText(const QString& answer, QString* text);
  // One record per child of the root of the quick issue answer (8201).
  static bool ParseQuickIssues(const QString& answer, TArrBaseIssue* issues);
  void ParseIssueRecords(const QString& serviceNo, TArrBaseIssue* issues, const QString& answer);
  static bool ParseDrawCodes(const QString& answer, const QString& serviceNo,
                             TArrBaseIssue* issues);
  static void ParseDrawInfo(const QString& answer, int lottery, int prizeForm, TDrawInfoRec* rec,
                            const QString& issue);
  // Football odds (8235) of one play ("spf", "jqs", "sxp", "cbf", "bqc"); "spf"
  // starts the array afresh, the other plays fill the rows it made.
  static void ParseOddsList(int issue, const QString& play, TArrOddSp* odds, const QString& answer,
                            const QString& elementName);
  static void FillOrderRecords(const QString& answer, TRecordTable* table, int kind);
  static void FillAccountRecords(const QString& answer, TRecordTable* table);
  static void FillChaseRecords(const QString& answer, TRecordTable* table, int kind);
  static void FillProjectBuyers(const QString& answer, TRecordTable* table);
  static void FillProjectBonus(const QString& answer, TRecordTable* table);
  // Matches of an issue (8209): elements of the given name ("match" or "vs")
  // among the root's grandchildren; the array is emptied first.
  static void ParseMatchList(int issue, const QString& elementName, TArrLotTeamVS* matches,
                             const QString& answer);
  // The plan-detail answer (8204) into a plan record that is not cleared first;
  // a time that does not parse raises TXmlError.
  static void ParseProject(const QString& answer, TChipProjInfo* plan, int planNo,
                           const QString& serviceNo);
  // The chase-detail answer (8216); lottery is the client LotteryType of the window.
  static void ParseChaseDetail(const QString& answer, int lottery, TTraceProjInfo* chase);

  // Column sets of the tables the readers fill.
  static QStringList OrderColumns();
  static QStringList AccountColumns();
  static QStringList ChaseColumns();
  static QStringList BuyerColumns();
  static QStringList BonusColumns();

 private:
  // The second half of SendCommand, on the answer of the plain route.
  QString TakePlainAnswer(const QString& code, const std::optional<QString>& answer,
                          const QString& callerResult);

  ICommandChannel* channel_;
  // Receives the answers of background calls; freed with the module, so a
  // late answer finds nobody and is dropped.
  std::unique_ptr<QObject> receiver_;
  bool startPending_ = false;
  mutable std::mutex verifiedMu_;
  mutable std::mutex mu_;
  QString lastAnswer_;
  QString lastServerTime_;
  QString sharedDrawName_;
  QStringList issueList_;
};

}  // namespace app
