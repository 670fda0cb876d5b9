/*
 * Turns the service's issue answers into issue numbers and display texts for a chase. Functions
 * that take an answer go to its root through protocol::AnswerRoot before reading it, and
 * TLotBuyBase converts between issue text and number. The numbers from IssueOnSale and
 * LastIssueOfYear are the two bounds YearCandidates counts between.
 */
#include "purchase/ChaseIssues.h"

#include "app/TDmLot.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "protocol/Answers.h"

namespace purchase {

namespace {

QStringList Split(const std::string& joined) {
  return QString::fromStdString(joined).split(';', Qt::SkipEmptyParts);
}

}  // namespace

int32_t IssueOnSale(int lottery, pugi::xml_node answer, const QDateTime& serviceNow) {
  answer = protocol::AnswerRoot(answer);
  if (!answer) return kNoIssueOnSale;
  if (TLotBuyBase::IsQuickLottery(lottery)) {
    for (const TBaseIssueRec& is : protocol::ParseQuickIssues(answer)) {
      // A close exactly at serviceNow counts as closed. The first issue still open decides the
      // result, even when its number is not positive.
      if (app::FromTimePoint(is.endTime) <= serviceNow) continue;
      return is.issue > 0 ? is.issue : kNoIssueOnSale;
    }
    return kNoIssueOnSale;
  }
  for (const protocol::TSlowIssueRec& is :
       protocol::ParseIssueList(answer, HasLotFlag(lottery, kLotMatchIssues))) {
    const int32_t n = TLotBuyBase::IssueNumberOf(lottery, is.issueNo);
    if (n > 0) return n;
  }
  return kNoIssueOnSale;
}

QStringList ListedCandidates(int lottery, pugi::xml_node answer) {
  QStringList out;
  for (const QString& text : Split(protocol::IssueListText(protocol::AnswerRoot(answer)))) {
    const int32_t n = TLotBuyBase::IssueNumberOf(lottery, text.toStdString());
    if (n > 0) out << QString::fromStdString(TLotBuyBase::IssueDisplayText(lottery, n));
  }
  return out;
}

int32_t LastIssueOfYear(int lottery, pugi::xml_node answer) {
  const QStringList issues = Split(protocol::IssueListText(protocol::AnswerRoot(answer)));
  // SkipEmptyParts drops empty pieces but keeps blank ones, so "101;102; " is walked backwards
  // past the blank to 102.
  for (auto it = issues.rbegin(); it != issues.rend(); ++it) {
    if (it->trimmed().isEmpty()) continue;
    return TLotBuyBase::IssueNumberOf(lottery, it->toStdString());
  }
  return 0;
}

QStringList YearCandidates(int lottery, int32_t onSale, int32_t lastOfYear) {
  QStringList out;
  if (onSale <= 0 || onSale == kNoIssueOnSale) return out;
  // The counter is 64-bit so that ++n cannot overflow at the largest int32. On sale 100 with last
  // 103 gives four issues, with last 0 only 100.
  const int64_t last = lastOfYear > onSale ? lastOfYear : onSale;
  for (int64_t n = onSale; n <= last && out.size() < 50; ++n)
    out << QString::fromStdString(TLotBuyBase::IssueDisplayText(lottery, int32_t(n)));
  return out;
}

QStringList ScheduleOf(pugi::xml_node answer) {
  return Split(protocol::IssueListText(protocol::AnswerRoot(answer)));
}

}  // namespace purchase
