// The issues a chase can start from and run over, from the service's issue
// answers (read by protocol's readers): the issue on sale, the candidates of
// a chase, the year's last issue. The chase dialog asks; this file decides.
#pragma once

#include <QDateTime>
#include <QStringList>
#include <cstdint>
#include <pugixml.hpp>

namespace purchase {

// What the issue reader gives when the service reports no issue on sale.
inline constexpr int32_t kNoIssueOnSale = 2147483647;

// The number of the issue on sale from an 8201 gettype-1 answer: for a quick
// lottery the first issue whose close lies after serviceNow, otherwise the
// first issue the service allows buying; kNoIssueOnSale when there is none.
int32_t IssueOnSale(int lottery, pugi::xml_node answer, const QDateTime& serviceNow);

// The chase candidates of an 8201 gettype-3 answer: every listed issue, as
// shown (IssueDisplayText); texts that are no issue number are left out.
QStringList ListedCandidates(int lottery, pugi::xml_node answer);

// The last issue of a year's 8231 list (the last non-empty one), 0 when none.
int32_t LastIssueOfYear(int lottery, pugi::xml_node answer);

// The candidates from the issue on sale n to the year's last m: n, n + 1, …
// up to m, at most 50 issues; only n when m is missing or not above n.
QStringList YearCandidates(int lottery, int32_t onSale, int32_t lastOfYear);

// The issue texts of an 8231 schedule answer, in the service's order.
QStringList ScheduleOf(pugi::xml_node answer);

}  // namespace purchase
