// The data module: the service's clock offsets, the two synchronous command
// routes with their per-command reduction, the lottery-number table and the
// slow issue list. The answers are read by protocol's readers
// (protocol/Answers.h); this module parses each answer once and hands the
// parsed answer on, and converts texts to Qt's where the windows need them.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <mutex>

#include "app/Records.h"
#include "engine/TLotInfoSet.h"
#include "protocol/Answers.h"

namespace app {

class ICommandChannel;

// A malformed answer document.
using TXmlError = protocol::AnswerError;

// Times of answers ("yyyy-MM-dd hh:mm:ss", local) and the issue records' clock.
TBaseIssueRec::TimePoint ToTimePoint(const QDateTime& t);
QDateTime FromTimePoint(TBaseIssueRec::TimePoint t);
// A missing or bad time reads as 1900-01-01 00:00:00.
QDateTime ReadAnswerTime(const QString& text);

// A plain-route exchange: the reduced result and the answer it was read from.
struct TCommandReply {
  QString text;              // the reduction, or the caller's result when the post failed
  protocol::TAnswerDoc doc;  // the parsed answer; null when the post failed
  pugi::xml_node Answer() const { return protocol::AnswerRoot(doc); }
};

class TDmLot {
 public:
  explicit TDmLot(ICommandChannel* channel);

  // Fetches the service time so that the offsets are set before a window uses them.
  void Start();

  // Plain route, then offsets and ReduceReply, with the answer parsed once;
  // callerResult is what the caller's result held before (it comes back when
  // the post fails). A malformed answer raises TXmlError.
  TCommandReply Exchange(const QString& code, const QString& body,
                         const QString& callerResult = QString());
  QString SendCommand(const QString& code, const QString& body,
                      const QString& callerResult = QString()) {
    return Exchange(code, body, callerResult).text;
  }
  // Verified route; one exchange at a time. The decoded answer becomes the last answer.
  bool SendVerified(const QString& code, const QString& body, QString* answer = nullptr);
  QString LastAnswer() const;
  // Reduced answer of the last 8247.
  QString LastServerTime() const;

  // protocol::ReduceReply; an 8247 answer also becomes the last server time.
  QString ReduceReply(const QString& code, const QString& answerText, pugi::xml_node answer);
  QString ReduceReply(const QString& code, const QString& answerText);
  // Applies the "timestamp" and "longtime" offsets of an answer.
  void ApplyOffsets(pugi::xml_node answer);

  // The service time as the reduced answer of a fresh 8247; invalid when the
  // service did not answer or answered nonsense.
  QDateTime FetchServiceTime();

  // Text set by the main window before the draw records of service number 5 are read.
  void SetSharedDrawName(const QString& name) { sharedDrawName_ = name; }
  const QString& SharedDrawName() const { return sharedDrawName_; }

  // Lottery number of the service; other LotteryTypes leave *out unchanged.
  static void ServiceLotteryNo(int lotteryType, QString* out);
  static QString ServiceLotteryNo(int lotteryType);
  static QString DefaultPlayType(int lotteryType);
  // The row of lottypeinfo.dat in the data folder; false when missing.
  static bool LoadLotteryInfo(int lotteryType, TLotInfoSet* info);

  // The slow issue list (8201), replaced by each answer; no answer leaves it.
  void ParseIssueList(pugi::xml_node answer, bool matchForm);
  const TArrSlowIssue& IssueList() const { return issueList_; }
  // The list as lines "IssueNo=EndTime=...;DsDg=...;..." for the windows that
  // hand the deadlines around as text.
  QStringList IssueListLines() const;

  // Column sets of the tables the record windows fill from protocol's table readers.
  static QStringList OrderColumns();
  static QStringList AccountColumns();
  static QStringList ChaseColumns();
  static QStringList BuyerColumns();
  static QStringList BonusColumns();

 private:
  ICommandChannel* channel_;
  mutable std::mutex verifiedMu_;
  mutable std::mutex mu_;
  QString lastAnswer_;
  QString lastServerTime_;
  QString sharedDrawName_;
  TArrSlowIssue issueList_;
};

}  // namespace app
