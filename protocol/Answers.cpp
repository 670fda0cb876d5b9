/*
 * Turns the XML answers of a lottery service into the client's records, table rows and short
 * texts. ParseAnswer loads a text into a shared document, AnswerRoot picks the element to start
 * from, and the parsers read attributes from the levels below it. Most values pass through small
 * readers that turn an unreadable number into 0, while the times of plans and chases throw
 * AnswerError instead. Nodes are only handles into the document, so the document must stay alive
 * while they are used. Nothing is remembered between calls, but some parsers fill a record the
 * caller passes in and leave fields the answer does not mention as they were.
 */
#include "protocol/Answers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

#include "engine/LotteryTable.h"

namespace protocol {

namespace {

using Node = pugi::xml_node;

// A null or text node has an empty name in pugixml, so the comparison is defined for them and
// simply fails. Loops that test a name can therefore leave out the IsElement check.
bool NameIs(Node n, const char* name) { return std::strcmp(n.name(), name) == 0; }
bool IsElement(Node n) { return n.type() == pugi::node_element; }
// A missing attribute reads as an empty string, so callers cannot tell it from one that is present
// but empty.
std::string Text(Node n, const char* name) { return n.attribute(name).value(); }

// Root, its children and theirs, in document order.
template <typename F>
void WalkTwoLevels(Node root, F&& f) {
  // With no root the callback is not called at all, so callbacks can rely on getting a real
  // element.
  if (!root) return;
  f(root);
  for (Node c = root.first_child(); c; c = c.next_sibling()) {
    if (!IsElement(c)) continue;
    f(c);
    for (Node g = c.first_child(); g; g = g.next_sibling())
      if (IsElement(g)) f(g);
  }
}

// The same two-level walk decides where a row may stand: it can be the root itself, a child or a
// grandchild. A row nested deeper is not found.
template <typename F>
void ForEachRow(Node root, F&& f) {
  WalkTwoLevels(root, [&](Node n) {
    if (NameIs(n, "row")) f(n);
  });
}

// A whole number written alone (blanks around it allowed, a leading "+" or "-").
std::optional<int64_t> WholeNumber(std::string_view text) {
  text = TrimSpace(text);
  // std::from_chars accepts a leading "-" but not a "+", so the plus has to be taken off first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int64_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so "12a" gives 12 without an error;
  // comparing the end pointer is what rejects it. A number too large for 64 bits is reported
  // through ec.
  if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

// Anything that is not a whole number reads as 0.
int64_t Int64Or0(std::string_view text) { return WholeNumber(text).value_or(0); }

int32_t IntOr0(std::string_view text) {
  const int64_t v = Int64Or0(text);
  // A value that fits 64 bits but not 32 gives 0 instead of a cut-off number: "3000000000" reads
  // as 0.
  return (v >= INT32_MIN && v <= INT32_MAX) ? static_cast<int32_t>(v) : 0;
}

int32_t IntAttr(Node n, const char* name) { return IntOr0(n.attribute(name).value()); }

// Whether the lottery an answer names by this service number text has the
// flag in the lottery table; only the number's own decimal text names it.
bool ServiceTextHas(std::string_view serviceNo, uint32_t flag) {
  const int32_t no = IntOr0(serviceNo);
  // Converting the number back to text rejects other spellings: "007" and " 7" both read as 7, but
  // "7" equals neither. A text such as "abc" reads as 0 and fails in the same way, so it cannot
  // pick up the flags of number 0.
  return std::to_string(no) == serviceNo && ServiceNoHasFlag(no, flag);
}

// A decimal number written alone; anything else (also inf and nan) reads as 0.
std::optional<double> Decimal(std::string_view text) {
  text = TrimSpace(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars reads "inf" and "nan" as valid doubles, which is why isfinite is needed besides the
  // end check. Exponent forms such as "1e3" are accepted.
  if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A whole-valued number as T, or 0 when it lies outside T's range: an amount
// no record can hold reads like one that is not a number, rather than as the
// undefined or wrapped value a plain conversion would give.
template <typename T>
T WholeOr0(double whole) {
  // Both bounds are powers of two, so the comparisons are exact.
  constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
  // The upper bound is -kLow and not max(), because the largest int64_t has no exact double. For
  // int32_t the range is -2147483648 up to but not including 2147483648. A NaN fails both
  // comparisons and gives 0.
  return whole >= kLow && whole < -kLow ? static_cast<T>(whole) : 0;
}

double MoneyAttr(Node n, const char* name) {
  return Decimal(n.attribute(name).value()).value_or(0);
}

// Money and prices in ten-thousandths; non-numbers read as 0.
int64_t Fixed(std::string_view text) {
  // Scaling comes before rounding, so "12.34" becomes 123400 and digits after the fourth decimal
  // only decide the rounding.
  return WholeOr0<int64_t>(std::round(Decimal(text).value_or(0) * 10000.0));
}

// Ten-thousandths of an amount given in yuan, rounded half away from zero.
int64_t FixedOf(double yuan) { return WholeOr0<int64_t>(std::round(yuan * 10000.0)); }

// Whole yuan of an amount attribute, the fraction dropped.
int32_t WholeYuanAttr(Node n, const char* name) {
  // trunc cuts toward zero on both sides: "12.99" gives 12 and "-12.99" gives -12.
  return WholeOr0<int32_t>(std::trunc(MoneyAttr(n, name)));
}

// Odds as fixed point with four decimals, rounded to nearest, halves to even.
int64_t OddsValue(Node n, const char* attr) {
  const auto v = Decimal(n.attribute(attr).value());
  // nearbyint follows the current floating-point rounding mode, so halves go to even only while
  // the default mode is in force. Odds of "2.15" become 21500.
  return v ? WholeOr0<int64_t>(std::nearbyint(*v * 10000.0)) : 0;
}

// Times the plan and chase records need: a text that is not a time is a malformed
// answer rather than a silent 1900 date.
TRecTime StrictTime(Node n, const char* name) {
  // The text is copied so that the message below can quote the value that could not be read along
  // with the attribute name.
  const std::string t = Text(n, name);
  if (auto v = ParseAnswerTime(t)) return *v;
  throw AnswerError(std::string("malformed answer: ") + name + " is not a time: " + t);
}

// The chase's stop time is empty while the chase runs.
TRecTime OptionalTime(Node n, const char* name, TRecTime keep) {
  // Blank or missing returns the caller's value, but a text that is there and is not a time still
  // throws. ParseChaseDetail uses this for the time a chase was added as well as for its stop
  // time.
  return TrimSpace(n.attribute(name).value()).empty() ? keep : StrictTime(n, name);
}

// Reads exactly count digits and writes to out only on success. The callers ask for at most four
// digits, so the sum cannot overflow an int.
bool ReadDigits(std::string_view text, size_t at, size_t count, int* out) {
  if (at + count > text.size()) return false;
  int v = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  *out = v;
  return true;
}

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month indexes the table directly, so the caller must already have checked that it lies in
  // 1 to 12.
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::optional<TRecTime> LocalTime(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  // A negative value lets mktime work out from the local zone's rules whether summer time applies
  // on that date.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1) && (tm.tm_year != y - 1900 || tm.tm_mday != d))
    return std::nullopt;
  // The clock counts nanoseconds in 64 bits (about the years 1678 to 2261); a
  // time outside is not one the client can hold, rather than a wrapped one.
  constexpr std::time_t kClockSeconds =
      std::chrono::duration_cast<std::chrono::seconds>(TRecTime::duration::max()).count();
  // from_time_t multiplies up to the clock's finer unit, so the range has to be tested before the
  // conversion, not after it.
  if (t >= kClockSeconds || t <= -kClockSeconds) return std::nullopt;
  return std::chrono::system_clock::from_time_t(t);
}

}  // namespace

TAnswerDoc ParseAnswer(std::string_view text) {
  auto doc = std::make_shared<pugi::xml_document>();
  // An empty answer and the bare text "0" yield an empty document instead of an error. AnswerRoot
  // then finds no element and the parsers return their empty result. Without this test the XML
  // parser would reject both as having no document element.
  if (text.empty() || text == "0") return doc;
  // The text is already decoded, whatever encoding its declaration names.
  const pugi::xml_parse_result r =
      doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  // Only text that is not well-formed XML throws here. Whether the expected elements are present
  // is left to each parser.
  if (!r) throw AnswerError(std::string("malformed answer: ") + r.description());
  return doc;
}

// Accepts a whole document or an element already picked from it, and returns a given element
// unchanged. The overloads that take text depend on this, since they pass a root to functions that
// call AnswerRoot again.
pugi::xml_node AnswerRoot(pugi::xml_node answer) {
  if (answer.type() == pugi::node_document) {
    for (Node c = answer.first_child(); c; c = c.next_sibling())
      if (IsElement(c)) return c;
    return pugi::xml_node();
  }
  // Null nodes and nodes that are not elements become a null node, which the parsers treat as an
  // empty answer.
  return IsElement(answer) ? answer : pugi::xml_node();
}

std::string ReadXmlAttr(pugi::xml_node answer, std::string_view element,
                        std::string_view attribute) {
  // pugixml takes names as null-terminated strings, which a string_view does not promise, so both
  // names are copied.
  const std::string name(element);
  const std::string attr(attribute);
  std::string value;
  WalkTwoLevels(AnswerRoot(answer), [&](Node n) {
    // The last matching element wins, because each match overwrites the value. If that last one
    // lacks the attribute, the result is empty even when an earlier element had it.
    if (name == n.name()) value = n.attribute(attr.c_str()).value();
  });
  return value;
}

// Reads "2024-05-06", optionally followed by one blank and "7:08", "07:08" or "07:08:09", in local
// time. Parts left out count as 0, so a bare date means midnight. Any other form gives nullopt,
// and callers choose between a default and an exception.
std::optional<TRecTime> ParseAnswerTime(std::string_view text) {
  text = TrimSpace(text);
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  // Ten characters are a full date, which makes the direct reads at positions 4 and 7 valid.
  if (text.size() < 10) return std::nullopt;
  const char sep = text[4];
  // Dashes and slashes are both accepted, but not mixed: "2024-05/06" is refused.
  if ((sep != '-' && sep != '/') || text[7] != sep) return std::nullopt;
  if (!ReadDigits(text, 0, 4, &y) || !ReadDigits(text, 5, 2, &mo) || !ReadDigits(text, 8, 2, &d))
    return std::nullopt;
  size_t pos = 10;
  if (pos < text.size()) {
    if (text[pos] != ' ') return std::nullopt;
    ++pos;
    // The hour may have one digit ("H:mm:ss"), minutes and seconds have two.
    const size_t hourDigits = pos + 1 < text.size() && text[pos + 1] != ':' ? 2 : 1;
    // For "7:08" the character after the 7 is a colon, so one digit is read; for "07:08" two are.
    // The colon is then expected right behind the hour in either case.
    if (!ReadDigits(text, pos, hourDigits, &h)) return std::nullopt;
    pos += hourDigits;
    if (pos >= text.size() || text[pos] != ':' || !ReadDigits(text, pos + 1, 2, &mi))
      return std::nullopt;
    pos += 3;
    if (pos < text.size()) {
      if (text[pos] != ':' || !ReadDigits(text, pos + 1, 2, &s)) return std::nullopt;
      pos += 3;
    }
    // Anything left over, such as fractions of a second or a zone suffix, makes the whole text
    // invalid instead of being ignored.
    if (pos != text.size()) return std::nullopt;
  }
  // The month must be tested before DaysIn, which uses it as an index; the short circuit of ||
  // guarantees that. Lower limits for hour, minute and second are not needed, as ReadDigits
  // accepts no sign.
  if (mo < 1 || mo > 12 || d < 1 || d > DaysIn(y, mo) || h > 23 || mi > 59 || s > 59)
    return std::nullopt;
  return LocalTime(y, mo, d, h, mi, s);
}

// Used where a bad time should not cost the whole record: the field gets the start of 1900 as a
// recognisable filler.
TRecTime AnswerTimeOr1900(std::string_view text) {
  if (auto t = ParseAnswerTime(text)) return *t;
  // The result can be dereferenced unchecked because 1900 lies inside the range LocalTime accepts.
  return *LocalTime(1900, 1, 1, 0, 0, 0);
}

// Writes the local time in a form ParseAnswerTime reads back. The clock's range keeps the year at
// four digits, so the text is 19 characters and fits the buffer.
std::string FormatAnswerTime(TRecTime t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// --- money and purchase answers -------------------------------------------

std::string MoneyAmountText(pugi::xml_node answer) {
  // The sign takes several bytes in UTF-8, so prefix tests and cuts use its size() and not 1.
  // "￥12.50" yields "12.50".
  static constexpr std::string_view kYuan = "￥";
  static constexpr std::string_view kDollar = "$";
  std::optional<std::string> yuan, dollar;
  const Node root = AnswerRoot(answer);
  if (!root) return {};
  auto visit = [&](Node n) {
    const std::string_view v = n.attribute("money").value();
    // Only the first amount in each currency is kept; later ones are skipped because the optional
    // is already set. A money value without either sign is ignored.
    if (!yuan && v.substr(0, kYuan.size()) == kYuan) yuan = std::string(v.substr(kYuan.size()));
    if (!dollar && v.substr(0, kDollar.size()) == kDollar)
      dollar = std::string(v.substr(kDollar.size()));
  };
  // Document order over the whole answer, root first.
  for (Node n = root; n;) {
    if (IsElement(n)) visit(n);
    // A depth-first walk without recursion: go down if there is a child, otherwise climb until
    // some ancestor has a next sibling. The climb stops at the root, so siblings of the starting
    // element are not visited. Unlike WalkTwoLevels it reaches every depth.
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != root && !n.next_sibling()) n = n.parent();
    if (!n || n == root) break;
    n = n.next_sibling();
  }
  // A dollar amount wins over a yuan amount wherever the two stand in the answer. With neither,
  // the result is empty.
  if (dollar) return *dollar;
  return yuan.value_or(std::string());
}

std::string MoneyAmountText(std::string_view answerText) {
  // The document has to be a named local, since the node passed on points into it. The returned
  // string is a copy and outlives it.
  const TAnswerDoc doc = ParseAnswer(answerText);
  return MoneyAmountText(AnswerRoot(doc));
}

int64_t ParseMoneyAmount(std::string_view amountText) {
  std::string s;
  bool quoteRemoved = false;
  for (char c : amountText) {
    // Thousands separators are dropped before the number is read: "1,234.5" becomes "1234.5" and
    // then 12345000 ten-thousandths.
    if (c == ',') continue;
    if (c == '"' && !quoteRemoved) {
      quoteRemoved = true;
      continue;
    }
    s.push_back(c);
  }
  const auto v = Decimal(s);
  return v ? FixedOf(*v) : 0;
}

std::string PurchaseAnswerText(pugi::xml_node answer) {
  // Numeric comparison makes "0" and "0000" both mean success. A missing or non-numeric errcode
  // also reads as 0 and takes the success path.
  if (Int64Or0(ReadXmlAttr(answer, "Resp", "errcode")) != 0)
    return ReadXmlAttr(answer, "Resp", "errdesc");
  // The letter in front lets the caller tell a plan number from an error description: project id
  // 123 gives "P123". Without a project element only the "P" remains.
  return "P" + ReadXmlAttr(answer, "project", "id");
}

std::string PurchaseAnswerText(std::string_view answerText) {
  const TAnswerDoc doc = ParseAnswer(answerText);
  return PurchaseAnswerText(AnswerRoot(doc));
}

// Shortens an answer to what the caller of that service code needs. The raw text and the parsed
// node are expected to be the same answer, since some codes search the text and others read
// attributes.
std::string ReduceReply(std::string_view code, std::string_view answerText, pugi::xml_node answer) {
  auto contains = [&](std::string_view what) {
    // A plain search over the raw text, markup included, so the phrase counts wherever it appears.
    return answerText.find(what) != std::string_view::npos;
  };
  switch (IntOr0(code)) {
    case 8224:
    case 8230:
      return MoneyAmountText(answer);
    case 8002:
      return contains("修改成功") ? std::string("0") : ReadXmlAttr(answer, "Resp", "errdesc");
    case 8001:
    case 8003:
    case 8225:
      return contains("0000") ? std::string("0000") : std::string();
    case 8213:
    case 8214:
    case 8215:
      // The reply "0" fits ParseAnswer, which takes that text as an empty answer, so a reduced
      // reply can be parsed later and gives no records. Otherwise the full XML is passed on.
      return contains("查询无数据") ? std::string("0") : std::string(answerText);
    case 8101:
      return PurchaseAnswerText(answer);
    case 8009:
      return ReadXmlAttr(answer, "Resp", "errcode");
    case 8247:
      return ReadXmlAttr(answer, "time", "time");
    default:
      // Unlisted codes pass the answer through unchanged. So does a code that is not a number,
      // because it reads as 0.
      return std::string(answerText);
  }
}

std::optional<TRecTime> ServerTimeOfSeconds(std::string_view attr) {
  // Only the first ten characters count, which cuts a stamp in milliseconds down to seconds:
  // "1700000000123" becomes 1700000000. A shorter text is used whole.
  const int64_t secs = Int64Or0(attr.substr(0, 10));
  // A stamp of 0 and a text that is not a number look the same here, and both mean that no time
  // was given.
  if (secs == 0) return std::nullopt;
  // Beijing time (UTC+8) written as a local date-time.
  const std::time_t beijing = static_cast<std::time_t>(secs + 8 * 3600);
  std::tm tm{};
  gmtime_r(&beijing, &tm);
  // The shifted UTC fields are fed in as if they were local, so FormatAnswerTime prints Beijing's
  // clock on a machine in another zone. For 1700000000, which is 22:13:20 UTC on 2023-11-14, the
  // result shows 06:13:20 on 2023-11-15. The value is therefore a wall-clock reading and not the
  // true instant.
  return LocalTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// --- issues -----------------------------------------------------------------

namespace {

// Entry k here names the member at entry k of kDeadlineMembers, so both lists must keep the same
// order. The first ten entries take the buying deadline and the last two the upload deadline,
// which SaleDeadlinesText expresses as k < 10.
const char* const kDeadlineKeys[12] = {"EndTime", "DsDg",   "FsDg",   "DsWanDg",
                                       "DsHmFq",  "FsHmFq", "DsHmCy", "FsHmCy",
                                       "WanFq",   "WanCy",  "DsUp",   "DsWanUp"};

// Pointers to members let one loop assign any of the twelve fields by index.
std::optional<TRecTime> SaleDeadlines::*const kDeadlineMembers[12] = {
    &SaleDeadlines::EndTime, &SaleDeadlines::DsDg,   &SaleDeadlines::FsDg,
    &SaleDeadlines::DsWanDg, &SaleDeadlines::DsHmFq, &SaleDeadlines::FsHmFq,
    &SaleDeadlines::DsHmCy,  &SaleDeadlines::FsHmCy, &SaleDeadlines::WanFq,
    &SaleDeadlines::WanCy,   &SaleDeadlines::DsUp,   &SaleDeadlines::DsWanUp};

}  // namespace

// Builds the "key=time;key=time" text that ParseSaleDeadlines reads back, without a trailing
// semicolon. The times are copied as given and not checked here.
std::string SaleDeadlinesText(std::string_view buyEnd, std::string_view uploadEnd) {
  std::string out;
  for (int k = 0; k < 12; ++k) {
    if (k > 0) out += ';';
    out.append(kDeadlineKeys[k]).append("=").append(k < 10 ? buyEnd : uploadEnd);
  }
  return out;
}

TArrSlowIssue ParseIssueList(pugi::xml_node answer, bool matchForm) {
  TArrSlowIssue out;
  ForEachRow(AnswerRoot(answer), [&](Node row) {
    // In the match form every row is listed and its single end time serves for both buying and
    // uploading. The other form has separate times and lists only rows open for buying.
    if (matchForm) {
      const std::string end = Text(row, "endtime");
      out.push_back({Text(row, "lotissue"), SaleDeadlinesText(end, end)});
      return;
    }
    if (Text(row, "allowbuy") != "1") return;
    out.push_back({Text(row, "expect"),
                   SaleDeadlinesText(Text(row, "buyendtime"), Text(row, "upfileendtime"))});
  });
  return out;
}

// Splits at semicolons and then at the first "=" of each piece. Unknown keys and pieces without
// "=" are skipped, and keys that do not appear leave their field unset. A repeated key overwrites
// the earlier one, even when its time cannot be read and so clears the field.
SaleDeadlines ParseSaleDeadlines(std::string_view text) {
  SaleDeadlines d;
  while (!text.empty()) {
    const size_t semi = text.find(';');
    const std::string_view pair = text.substr(0, semi);
    // After the last piece the rest becomes empty, which ends the loop; substr must not be reached
    // with npos + 1, as that would wrap to 0 and start over.
    text = semi == std::string_view::npos ? std::string_view() : text.substr(semi + 1);
    const size_t eq = pair.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = TrimSpace(pair.substr(0, eq));
    for (int k = 0; k < 12; ++k)
      if (key == kDeadlineKeys[k]) d.*kDeadlineMembers[k] = ParseAnswerTime(pair.substr(eq + 1));
  }
  return d;
}

namespace {

// The issues of an issue-list answer joined by ";": each "expect" child gives
// its own, and each "row" gives its rowAttr value (none when rowAttr is null).
std::string JoinIssues(Node root, const char* rowAttr) {
  std::string out;
  // A flag is used instead of testing whether out is empty, so that an empty issue at the front
  // still gets its separator and keeps its place in the list.
  bool first = true;
  auto add = [&](std::string_view v) {
    if (!first) out += ';';
    out += v;
    first = false;
  };
  if (!root) return out;
  for (Node c = root.first_child(); c; c = c.next_sibling()) {
    if (!IsElement(c)) continue;
    if (NameIs(c, "expect")) {
      add(c.attribute("expect").value());
      // An "expect" element gives only its own value; rows inside it are not looked at.
      continue;
    }
    if (rowAttr == nullptr) continue;
    for (Node g = c.first_child(); g; g = g.next_sibling())
      if (NameIs(g, "row")) add(g.attribute(rowAttr).value());
  }
  return out;
}

}  // namespace

std::string IssueListText(pugi::xml_node answer) {
  return JoinIssues(AnswerRoot(answer), "lotissue");
}

std::string IssueListTextOf(std::string_view serviceNo, pugi::xml_node answer) {
  // The kind of lottery decides the attribute: "lotissue" for those with match issues and "expect"
  // for the rest. The row-form ones pass null, which limits the list to the "expect" elements.
  if (ServiceTextHas(serviceNo, kLotMatchIssues)) return JoinIssues(AnswerRoot(answer), "lotissue");
  // The row-form lotteries list their issues as elements of their own.
  const bool none = ServiceTextHas(serviceNo, kLotRowForm);
  return JoinIssues(AnswerRoot(answer), none ? nullptr : "expect");
}

TArrBaseIssue ParseQuickIssues(pugi::xml_node answer) {
  TArrBaseIssue out;
  const Node root = AnswerRoot(answer);
  if (!root) return out;
  for (Node c = root.first_child(); c; c = c.next_sibling()) {
    // Each child element of the root becomes a record whatever its name. Unreadable numbers turn
    // into 0 and unreadable times into 1900, so a damaged entry does not shorten the list.
    if (!IsElement(c)) continue;
    TBaseIssueRec r;
    r.lottery = IntAttr(c, "lotid");
    r.issue = IntAttr(c, "expect");
    r.endTime = AnswerTimeOr1900(c.attribute("endtime").value());
    r.officialEndTime = AnswerTimeOr1900(c.attribute("guanfangendtime").value());
    r.saleFlag = Text(c, "issale");
    out.push_back(r);
  }
  return out;
}

// --- draws ------------------------------------------------------------------

namespace {

// Characters of a UTF-8 text (draw codes are compared by their length).
size_t CodePoints(std::string_view s) {
  size_t n = 0;
  // In UTF-8 the bytes after the first of a character have the form 10xxxxxx; leaving them out
  // counts characters. "排列三" has nine bytes and counts as 3.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

TArrBaseIssue ParseIssueRecords(std::string_view serviceNo, std::string_view sharedDrawName,
                                pugi::xml_node answer) {
  TArrBaseIssue issues;
  const bool sharedDraw = ServiceTextHas(serviceNo, kLotSharedDraw);
  WalkTwoLevels(AnswerRoot(answer), [&](Node n) {
    if (!NameIs(n, "info") || Text(n, "isopen") != "1") return;
    const std::string code = Text(n, "code");
    if (sharedDraw) {
      // Lotteries with a shared draw are told apart by the name and the length of the code: three
      // characters for 排列三, five for 排列五. With any other name, no entry is kept.
      const bool three = sharedDrawName == "排列三" && CodePoints(code) == 3;
      const bool five = sharedDrawName == "排列五" && CodePoints(code) == 5;
      if (!three && !five) return;
    }
    TBaseIssueRec r;
    r.lottery = IntOr0(serviceNo);
    r.issue = IntAttr(n, "expect");
    r.endTime = AnswerTimeOr1900(n.attribute("endtime").value());
    // This answer is read for a single code, so both fields get it and users of either one find a
    // value.
    r.code = r.code2 = code;
    issues.push_back(r);
  });
  return issues;
}

// Fills the list in reverse document order, looking only at grandchildren of the root. The list is
// cleared first, so old records do not survive an empty answer, and false means that no open draw
// was found.
bool ParseDrawCodes(pugi::xml_node answer, std::string_view serviceNo, TArrBaseIssue* issues) {
  issues->clear();
  const Node root = AnswerRoot(answer);
  if (!root) return false;
  const bool ballFirst = ServiceTextHas(serviceNo, kLotBallCodeFirst);
  for (Node c = root.last_child(); c; c = c.previous_sibling()) {
    for (Node g = c.last_child(); g; g = g.previous_sibling()) {
      if (!NameIs(g, "info") || Text(g, "isopen") != "1") continue;
      TBaseIssueRec r;
      r.lottery = IntOr0(serviceNo);
      r.issue = IntAttr(g, "expect");
      r.endTime = AnswerTimeOr1900(g.attribute("endtime").value());
      const std::string ball = Text(g, "ballcode");
      const std::string code = Text(g, "code");
      // Both codes are kept in either case; the lottery's flag only decides which is the main one
      // and which the second.
      r.code = ballFirst ? ball : code;
      r.code2 = ballFirst ? code : ball;
      issues->push_back(r);
    }
  }
  return !issues->empty();
}

void ParseDrawInfo(pugi::xml_node answer, int lottery, int prizeForm, TDrawInfoRec* rec,
                   std::string_view issue) {
  const Node root = AnswerRoot(answer);
  if (!root) return;
  auto append = [](std::string& list, const char* value) {
    if (!list.empty()) list += ',';
    list += value;
  };
  // Counts the info elements across all children of the root, and prizeForm + k selects which
  // prizes each one contributes. Starting from form 1, the first info gives prizes 1 and 2, the
  // second gives prize 3 and the third its first six.
  int k = 0;
  for (Node c = root.first_child(); c; c = c.next_sibling()) {
    for (Node info = c.first_child(); info; info = info.next_sibling()) {
      if (!NameIs(info, "info")) continue;
      const int form = prizeForm + k;
      // Form 4 is passed over but still counted, so the info after it gets form 5.
      if (form == 4) {
        ++k;
        continue;
      }
      // A draw that is not open ends the whole parse and not just this entry. What earlier infos
      // wrote into rec stays.
      if (Text(info, "isopen") == "0") return;
      // Each info overwrites the plain fields, so they end up with the values of the last one,
      // while the prize lists below grow from one info to the next.
      rec->lottery = lottery;
      rec->issue = std::string(issue);
      rec->drawTime = ParseAnswerTime(info.attribute("endtime").value());
      const std::string code = Text(info, "code");
      const size_t bar = code.find('|');
      // A bar separates the main code from the second: "1,2,3|4" is stored as "1,2,3" and "4".
      // Without a bar the second code is empty.
      rec->code = bar == std::string::npos ? code : code.substr(0, bar);
      rec->code2 = bar == std::string::npos ? std::string() : code.substr(bar + 1);
      rec->sales = Int64Or0(info.attribute("sale").value());
      rec->pool = Int64Or0(info.attribute("balance").value());
      int n = 0;
      for (Node p = info.first_child(); p; p = p.next_sibling()) {
        if (!IsElement(p)) continue;
        // Counted before the name is tested, so the position refers to all child elements and not
        // only to those called "prize".
        ++n;
        const bool wanted = form == 1 ? (n == 1 || n == 2) : form == 2 ? n == 3 : n <= 6;
        if (!wanted || !NameIs(p, "prize")) continue;
        append(rec->prizeNames, p.attribute("name").value());
        append(rec->prizeMoney, p.attribute("money").value());
        append(rec->prizeCounts, p.attribute("count").value());
      }
      ++k;
    }
  }
}

namespace {

// The "xml" element among the answer's root and its children.
Node DrawListOf(pugi::xml_node answer) {
  const Node root = AnswerRoot(answer);
  if (!root) return Node();
  if (NameIs(root, "xml")) return root;
  // If there is no such child the node is null, and taking its first or last child is again null,
  // so the callers' loops do not run.
  return root.child("xml");
}

// Missing and unreadable times are treated alike: the caller's fallback stands in for both.
TRecTime TimeOr(Node n, const char* name, TRecTime fallback) {
  return ParseAnswerTime(n.attribute(name).value()).value_or(fallback);
}

bool NoResult(std::string_view v) { return v.empty() || v == "-1"; }

std::string Trimmed(std::string_view v) {
  const size_t a = v.find_first_not_of(" \t\r\n");
  if (a == std::string_view::npos) return {};
  // The search above has found a character that is not blank, so this one cannot come back as
  // npos.
  const size_t b = v.find_last_not_of(" \t\r\n");
  return std::string(v.substr(a, b - a + 1));
}

}  // namespace

// Reads draws in document order until maxRows records are kept; nodes that are not elements do not
// use up the limit. The caller's clock value now fills in any time that is missing.
TArrBaseIssue ParseQuickDraws(pugi::xml_node answer, int32_t serviceNo, size_t maxRows,
                              bool ballCodeFirst, TRecTime now) {
  TArrBaseIssue out;
  for (Node c = DrawListOf(answer).first_child(); c && out.size() < maxRows; c = c.next_sibling()) {
    if (!IsElement(c)) continue;
    TBaseIssueRec r;
    r.lottery = serviceNo;
    r.issue = IntAttr(c, "lotissue");
    r.updateTime = TimeOr(c, "updatetime", now);
    r.startTime = TimeOr(c, "starttime", now);
    r.endTime = TimeOr(c, "endtime", now);
    r.code = Text(c, ballCodeFirst ? "ballcode" : "basecode");
    r.code2 = Text(c, "ballcode");
    // Without a ball code the second field repeats the first, so it is empty only when both are.
    if (r.code2.empty()) r.code2 = r.code;
    out.push_back(std::move(r));
  }
  return out;
}

std::string NewestDrawCloseText(pugi::xml_node answer) {
  for (Node c = DrawListOf(answer).first_child(); c; c = c.next_sibling()) {
    const std::string end = Text(c, "endtime");
    if (end.empty()) continue;
    // Takes hours and minutes from the end of the text: in "2024-05-06 07:08:09" the last eight
    // characters are "07:08:09", of which the first five are kept. A text shorter than that is
    // returned whole.
    return end.size() >= 8 ? end.substr(end.size() - 8, 5) : end;
  }
  return {};
}

// Joins the results of one match into a text such as "胜,进3球,上+单,2:1,胜-胜". Values outside the known
// ones add nothing, and a match without results gives an empty text, which ParseMatchResults uses
// to skip it.
std::string MatchResultText(pugi::xml_node info) {
  const std::string spf = Trimmed(Text(info, "rzspf")), jqs = Trimmed(Text(info, "rzjqs")),
                    sxp = Trimmed(Text(info, "rzsxp")), cbf = Trimmed(Text(info, "rzcbf")),
                    bqc = Trimmed(Text(info, "rzbqc"));
  const bool allEmpty = spf.empty() && jqs.empty() && sxp.empty() && cbf.empty() && bqc.empty();
  const bool allUnplayed = spf == "-1" && jqs == "-1" && sxp == "-1" && cbf == "-1" && bqc == "-1";
  if (allEmpty || allUnplayed) return {};
  std::string t;
  if (spf == "3") t += "胜,";
  if (spf == "1") t += "平,";
  if (spf == "0") t += "负,";
  if (!NoResult(jqs)) t += "进" + jqs + "球,";
  if (sxp == "3") t += "上+单,";
  if (sxp == "2") t += "上+双,";
  if (sxp == "1") t += "下+单,";
  if (sxp == "0") t += "下+双,";
  if (!NoResult(cbf)) {
    if (cbf == "0") {
      t += "0:0,";
    } else if (cbf == "1") {
      t += "1:1,";
    } else if (cbf == "3") {
      t += "0:3,";
    } else {
      // A score written as its two goal digits, home first.
      t += cbf.substr(0, 1) + ":" + (cbf.size() > 1 ? cbf.substr(1, 1) : std::string()) + ",";
    }
  }
  // The half-time result stands first and the full-time one second. A single "0" is accepted as
  // another spelling of "00".
  static const std::pair<const char*, const char*> kHalfFull[] = {
      {"33", "胜-胜"}, {"31", "胜-平"}, {"30", "胜-负"}, {"13", "平-胜"}, {"11", "平-平"},
      {"10", "平-负"}, {"03", "负-胜"}, {"01", "负-平"}, {"00", "负-负"}, {"0", "负-负"}};
  for (const auto& [value, text] : kHalfFull)
    if (bqc == value) t += text;
  // Every part but the last kind ends with a comma, so one is left over when the half and
  // full-time result is missing.
  if (!t.empty() && t.back() == ',') t.pop_back();
  return t;
}

TArrBaseIssue ParseMatchResults(pugi::xml_node answer, int32_t serviceNo, size_t maxRecords) {
  TArrBaseIssue out;
  // Goes backwards from the last match, so when the limit cuts the list it is the entries at the
  // front of the answer that are left out. Matches without a result do not count toward the limit.
  for (Node c = DrawListOf(answer).last_child(); c && out.size() < maxRecords;
       c = c.previous_sibling()) {
    if (!IsElement(c)) continue;
    const std::string text = MatchResultText(c);
    if (text.empty()) continue;
    TBaseIssueRec r;
    r.lottery = serviceNo;
    // The two texts are joined before conversion, so issue "24001" and item "12" give 2400112. A
    // joined number beyond 32 bits reads as 0.
    r.issue = IntOr0(Text(c, "issue") + Text(c, "itemid"));
    r.endTime = AnswerTimeOr1900(c.attribute("lotendtime").value());
    r.code = text;
    out.push_back(std::move(r));
  }
  return out;
}

// --- football ---------------------------------------------------------------

namespace {

// The score options in the order of the odds row: home and away goals, with
// "90", "09" and "99" for the other wins, losses and draws.
const char* const kCbfKeys[31] = {"10", "20", "21", "30", "31", "32", "40", "41", "42", "50", "51",
                                  "52", "90", "01", "02", "12", "03", "13", "23", "04", "14", "24",
                                  "05", "15", "25", "09", "00", "11", "22", "33", "99"};

}  // namespace

// Called once per kind of play on the same list. The "spf" call creates the records and the other
// plays only fill in theirs, so "spf" has to come first.
void ParseOddsList(int issue, std::string_view play, TArrOddSp* odds, pugi::xml_node answer,
                   std::string_view elementName) {
  const Node root = AnswerRoot(answer);
  if (!root) return;
  // Placed after the root check, so an empty answer leaves the previous odds in place.
  if (play == "spf") odds->clear();
  int k = -1;
  for (Node c = root.first_child(); c; c = c.next_sibling()) {
    for (Node e = c.first_child(); e; e = e.next_sibling()) {
      if (!IsElement(e)) continue;
      // Counts every element at this level, also those with another name, so that a match has the
      // same index in each play's answer as long as the answers list the same elements.
      ++k;
      if (elementName != e.name()) continue;
      if (play == "spf") {
        // Elements skipped by name leave default records in the gaps, which keeps the index equal
        // to the position in the answer.
        odds->resize(k + 1);
        TOddSpRec& r = (*odds)[k];
        r.issue = issue;
        r.itemid = IntAttr(e, "itemid");
        // The slots hold win, draw and loss in that order, which is why the suffixes run 3, 1, 0.
        r.spf[0] = OddsValue(e, "sp3");
        r.spf[1] = OddsValue(e, "sp1");
        r.spf[2] = OddsValue(e, "sp0");
        continue;
      }
      // Entries beyond the list built by the "spf" call have no record to go into and are dropped.
      if (k >= static_cast<int>(odds->size())) continue;
      TOddSpRec& r = (*odds)[k];
      if (play == "jqs") {
        for (int g = 0; g < 8; ++g) r.jqs[g] = OddsValue(e, ("jqs" + std::to_string(g)).c_str());
      } else if (play == "sxp") {
        const char* names[] = {"sxp3", "sxp2", "sxp1", "sxp0"};
        for (int i = 0; i < 4; ++i) r.sxp[i] = OddsValue(e, names[i]);
      } else if (play == "cbf") {
        // The scores with five goals of one side have no attribute and keep their slot.
        for (int i = 0; i < 31; ++i) {
          // The slot number comes from the key's place in kCbfKeys, so entry 2, "21", reads the
          // attribute "spcbf21" into cbf[2].
          const std::string key = kCbfKeys[i];
          if (key.find('5') != std::string::npos) continue;
          r.cbf[i] = OddsValue(e, ("spcbf" + key).c_str());
        }
      } else if (play == "bqc") {
        const char* names[] = {"spbqc33", "spbqc31", "spbqc30", "spbqc13", "spbqc11",
                               "spbqc10", "spbqc03", "spbqc01", "spbqc00"};
        for (int i = 0; i < 9; ++i) r.bqc[i] = OddsValue(e, names[i]);
      }
    }
  }
}

TArrLotTeamVS ParseMatchList(int issue, std::string_view elementName, pugi::xml_node answer) {
  TArrLotTeamVS matches;
  const Node root = AnswerRoot(answer);
  if (!root) return matches;
  const bool matchForm = elementName == "match";
  int k = -1;
  for (Node c = root.first_child(); c; c = c.next_sibling()) {
    for (Node e = c.first_child(); e; e = e.next_sibling()) {
      if (!IsElement(e)) continue;
      // The same counting as in ParseOddsList: both lists are indexed by element position, so
      // matches[k] and odds[k] belong together when the two answers list the same elements.
      ++k;
      if (elementName != e.name()) continue;
      matches.resize(k + 1);
      TLotTeamVS& m = matches[k];
      m.issue = issue;
      m.itemid = IntAttr(e, "itemid");
      m.home = Text(e, "hostteam");
      m.away = Text(e, "visitteam");
      m.matchTime = AnswerTimeOr1900(e.attribute(matchForm ? "matchtime" : "matchdate").value());
      m.odds3 = OddsValue(e, "bet3");
      m.odds1 = OddsValue(e, "bet1");
      m.odds0 = OddsValue(e, "bet0");
      // Only the match form carries these three; in the other form the fields keep their defaults.
      if (matchForm) {
        m.league = Text(e, "matchname");
        m.saleEnd = AnswerTimeOr1900(e.attribute("lotendtime").value());
        m.handicap = IntAttr(e, "lotlose");
      }
    }
  }
  return matches;
}

// --- plans and chases -------------------------------------------------------

void ParseProject(pugi::xml_node answer, TChipProjInfo* plan, int planNo,
                  std::string_view serviceNo, std::string_view initiator) {
  const Node root = AnswerRoot(answer);
  if (!root) return;
  // The quick lotteries answer their single purchases as plain rows.
  const bool rowForm = ServiceTextHas(serviceNo, kLotRowForm);
  // Everything is written straight into the caller's plan, so an AnswerError thrown midway leaves
  // it partly filled.
  TChipProjInfo& p = *plan;
  if (rowForm) {
    for (Node c = root.first_child(); c; c = c.next_sibling()) {
      for (Node row = c.first_child(); row; row = row.next_sibling()) {
        // Each row overwrites the same plan, so with several rows the last one remains.
        if (!NameIs(row, "row")) continue;
        p.planNo = planNo;
        p.lottery = IntOr0(serviceNo);
        p.play = 1;
        p.issue = IntAttr(row, "expect");
        p.initiator = std::string(initiator);
        p.betText = Text(row, "filecode");
        p.multiple = IntAttr(row, "beishu");
        p.time = StrictTime(row, "addtime");
        p.shares = 1;
        // In ten-thousandths of a yuan, the unit Fixed produces for the other form, this is 2 yuan
        // for the single share.
        p.shareMoney = 20000;
        p.guaranteedShares = 0;
        p.soldShares = 1;
        p.ticketMemo.clear();
        p.description = Text(row, "content");
        p.ticketFetchTime = TRecTime{};
        p.uploadFlag = p.secrecyFlag = 0;
        p.cancelled = IntAttr(row, "isreturn");
        p.settled = 0;
        p.syndicate = 0;
        p.money = WholeYuanAttr(row, "allmoney");
        p.bonus = p.bonusAfterTax = 0;
        p.betCount = 1;
      }
    }
    return;
  }
  for (Node top = root.first_child(); top; top = top.next_sibling()) {
    if (!IsElement(top)) continue;
    // Here the plan number comes from the answer; the planNo argument is used only by the row
    // form.
    if (NameIs(top, "project")) p.planNo = IntAttr(top, "id");
    for (Node c = top.first_child(); c; c = c.next_sibling()) {
      if (!IsElement(c)) continue;
      if (NameIs(c, "state")) {
        p.state = IntAttr(c, "state");
      } else if (NameIs(c, "info")) {
        // The "buy" branch below asks for this lottery's flag, so an "info" element has to come
        // before "buy" in the answer unless the plan already holds the right number.
        p.lottery = IntAttr(c, "lottype");
        const bool singleMatch = ServiceNoHasFlag(p.lottery, kLotMatchIssues);
        p.play = singleMatch ? 0 : IntAttr(c, "playtype");
        p.issue = IntAttr(c, "expect");
        p.initiator = Text(c, "username");
        p.betText = Text(c, "fileorcode");
        p.multiple = IntAttr(c, "beishu");
        p.time = StrictTime(c, "addtime");
        p.shares = IntAttr(c, "anumber");
        p.shareMoney = Fixed(c.attribute("onemoney").value());
        // Whole-number division, so an odd amount loses its half: 7 gives 3.
        p.guaranteedShares = IntAttr(c, "baodimoney") / 2;
        p.soldShares = IntAttr(c, "hnumber");
        p.ticketMemo.clear();
        p.description = Text(c, "content");
        p.ticketFetchTime = TRecTime{};
        p.uploadFlag = p.secrecyFlag = 0;
        p.cancelled = IntAttr(c, "isreturn");
        p.settled = IntAttr(c, singleMatch ? "isprize" : "allowprize");
        p.syndicate = IntAttr(c, "ishm");
        p.money = WholeYuanAttr(c, "allmoney");
      } else if (NameIs(c, "open")) {
        const std::string gmoney = Text(c, "gmoney");
        if (!gmoney.empty()) {
          const double g = Decimal(gmoney).value_or(0);
          // For 1500 yuan the bonus is 15000000 and the amount after tax 12000000. Exactly 1000 is
          // not above the limit and stays untaxed.
          p.bonus = Fixed(gmoney);
          // Prizes above 1000 yuan are paid out after the 20 % tax.
          p.bonusAfterTax = g > 1000.0 ? FixedOf(g * 0.8) : p.bonus;
        } else {
          p.bonus = p.bonusAfterTax = 0;
        }
      } else if (NameIs(c, "buy")) {
        const char* count = ServiceNoHasFlag(p.lottery, kLotMatchIssues) ? "getnum" : "bnum";
        for (Node has = c.first_child(); has; has = has.next_sibling()) {
          if (!NameIs(has, "has")) continue;
          // The counts are added to what the plan already holds and are not reset here, so reading
          // the same answer into the same plan twice would double them.
          const int n = IntAttr(has, count);
          // Counts beyond 32 bits are no plan the service sold.
          if (__builtin_add_overflow(p.betCount, n, &p.betCount) ||
              __builtin_add_overflow(p.ownShares, n, &p.ownShares))
            throw AnswerError("malformed answer: the bet count of the plan is too large");
        }
      }
    }
  }
}

void ParseChaseDetail(pugi::xml_node answer, int lottery, TTraceProjInfo* chase) {
  // As with a plan, the caller's record is overwritten row by row, and the last row determines the
  // result.
  ForEachRow(AnswerRoot(answer), [&](Node row) {
    TTraceProjInfo& t = *chase;
    t.chaseNo = IntAttr(row, "tl_id");
    t.initiator = Text(row, "tl_username");
    t.lottery = lottery;
    // A missing time keeps the value the record already had, so details can be read over a record
    // filled earlier without losing it.
    t.time = OptionalTime(row, "tl_addtime", t.time);
    t.betText = Text(row, "tl_fileorcode");
    t.betCount = IntAttr(row, "tl_zhushu");
    // Rounded to whole yuan here, so "99.5" gives 100, while allMoney keeps the same amount with
    // its four decimals.
    t.money = WholeOr0<int32_t>(std::round(MoneyAttr(row, "tl_allmoney")));
    t.allMoney = Fixed(row.attribute("tl_allmoney").value());
    t.startIssue = IntAttr(row, "tl_startexpect");
    t.currentIssue = IntAttr(row, "tl_activeexpect");
    t.issueCount = IntAttr(row, "tl_tracecount");
    t.finishedCount = IntAttr(row, "tl_finishcount");
    const std::string_view autoCancel = TrimSpace(row.attribute("tl_autocancel").value());
    // Missing or blank means yes, and so does any number but 0. A text that is not a whole number
    // reads as 0 and means no.
    t.stopAfterPrize = autoCancel.empty() || IntOr0(autoCancel) != 0;
    const std::string beishu = Text(row, "tl_beishustr");
    t.multiples = beishu.empty() ? std::string() : beishu + "倍";
    t.frozenMoney = Fixed(row.attribute("tl_freezemoney").value());
    t.spentMoney = Fixed(row.attribute("tl_costmoney").value());
    t.prize = Fixed(row.attribute("tl_getmoney").value());
    t.prizeAfterTax = FixedOf(MoneyAttr(row, "tl_getmoney") * 0.8);
    t.state = IntAttr(row, "tl_state");
    t.stopTime = OptionalTime(row, "tl_canceldate", t.stopTime);
  });
}

// --- record tables ------------------------------------------------------------

namespace {

// Which "wtype" values a record kind keeps and the play number it gets.
bool KindKeeps(int kind, std::string_view wtype, int64_t* playId) {
  *playId = 0;
  // The values are compared as text, so "01" does not match "1". Kinds 1 and 3 both accept "1",
  // but only kind 3 gives it a play number. Kinds not listed keep no rows.
  switch (kind) {
    case 0:
      return true;
    case 1:
      return wtype == "1" || wtype == "3";
    case 2:
      return wtype == "5" || wtype == "6" || wtype == "12";
    case 3:
      *playId = 3;
      return wtype == "1";
    case 5:
      *playId = 7;
      return wtype == "7";
    default:
      return false;
  }
}

TCell TextCell(Node n, const char* name) { return Text(n, name); }
// Widened so that these cells have the same integer type as the play numbers and running numbers
// stored directly.
TCell IntCell(Node n, const char* name) { return int64_t{IntAttr(n, name)}; }
TCell MoneyCell(Node n, const char* name) { return MoneyAttr(n, name); }

// Calls f(child, running number) for each element child of a project that
// names a user; children without one are not counted.
template <typename F>
void ForEachProjectUser(Node root, F&& f) {
  // Declared outside the walk, so numbering starts at 1 and runs on when the answer holds more
  // than one project.
  int64_t id = 0;
  WalkTwoLevels(root, [&](Node n) {
    if (!NameIs(n, "project")) return;
    for (Node c = n.first_child(); c; c = c.next_sibling()) {
      if (!IsElement(c)) continue;
      if (!Text(c, "username").empty()) f(c, ++id);
    }
  });
}

}  // namespace

TTableRows OrderRecords(pugi::xml_node answer, int kind) {
  TTableRows rows;
  ForEachRow(AnswerRoot(answer), [&](Node row) {
    int64_t playId = 0;
    if (!KindKeeps(kind, row.attribute("wtype").value(), &playId)) return;
    // Dates and states are carried over as text without being read, so an odd date in a list does
    // not throw as it would in ParseProject.
    rows.push_back({{{"OptID", TextCell(row, "project_id")},
                     {"LotID", IntCell(row, "lottype")},
                     {"LotIssue", TextCell(row, "expect")},
                     {"OptDate", TextCell(row, "addtime")},
                     {"ChipMoney", MoneyCell(row, "allmoney")},
                     {"Bonus", MoneyCell(row, "getmoney")},
                     {"State", TextCell(row, "state")},
                     {"PlayID", playId}}});
  });
  return rows;
}

TTableRows AccountRecords(pugi::xml_node answer) {
  TTableRows rows;
  ForEachRow(AnswerRoot(answer), [&](Node row) {
    // Only a number other than 1 marks money coming in; missing or unreadable is out.
    const std::optional<int64_t> inout = WholeNumber(row.attribute("up_inout").value());
    const bool incoming = inout && *inout != 1;
    // Each row has one of the two money cells and never both: an up_inout of "0" gives "InMoney",
    // while "1" or an empty value gives "OutMoney".
    rows.push_back({{{"RecID", TextCell(row, "up_paycode")},
                     {"ExcDate", TextCell(row, "up_addtime")},
                     {incoming ? "InMoney" : "OutMoney", MoneyCell(row, "up_paymoney")},
                     {"UserBalance", MoneyCell(row, "up_haspay")},
                     {"TypeName", TextCell(row, "uo_note")},
                     {"ExcMemo", TextCell(row, "up_content")}}});
  });
  return rows;
}

TTableRows ChaseRecords(pugi::xml_node answer, int kind) {
  TTableRows rows;
  ForEachRow(AnswerRoot(answer), [&](Node row) {
    int64_t playId = 0;
    if (!KindKeeps(kind, row.attribute("tl_wtype").value(), &playId)) return;
    const std::string freeze = Text(row, "tl_freezemoney");
    const std::string cost = Text(row, "tl_costmoney");
    // The money still frozen: 100 frozen and 30 spent leave 70. If either attribute is missing or
    // empty the result is 0, because one amount alone says nothing about the rest.
    const double chip = (!freeze.empty() && !cost.empty())
                            ? Decimal(freeze).value_or(0) - Decimal(cost).value_or(0)
                            : 0.0;
    TTableRow r{{{"OptID", TextCell(row, "tl_id")},
                 {"OptDate", TextCell(row, "tl_addtime")},
                 {"LotID", IntCell(row, "tl_lottype")},
                 {"State", TextCell(row, "tl_state")},
                 {"TraceCount", IntCell(row, "tl_tracecount")},
                 {"FinishCount", IntCell(row, "tl_finishcount")},
                 {"FreezeMoney", MoneyCell(row, "tl_freezemoney")},
                 {"CostMoney", MoneyCell(row, "tl_costmoney")},
                 {"ChipMoney", chip},
                 {"StartIssue", TextCell(row, "tl_startexpect")},
                 {"CurIssue", TextCell(row, "tl_activeexpect")},
                 {"Bonus", MoneyCell(row, "tl_getmoney")},
                 {"PlayID", playId}}};
    const std::string beishu = Text(row, "tl_beishustr");
    // Added only when the answer gives multiples, so rows can differ in length. Being last, it
    // does not move the other cells.
    if (!beishu.empty()) r.cells.push_back({"BeiShu", beishu + "倍"});
    rows.push_back(std::move(r));
  });
  return rows;
}

TTableRows ProjectBuyers(pugi::xml_node answer) {
  TTableRows rows;
  ForEachProjectUser(AnswerRoot(answer), [&](Node c, int64_t id) {
    // The ID is the running number from ForEachProjectUser and not something the service sent.
    rows.push_back({{{"ID", id},
                     {"UserName", TextCell(c, "username")},
                     {"BuyCount", IntCell(c, "num")},
                     {"BuyMoney", MoneyCell(c, "paymoney")},
                     {"BuyDate", TextCell(c, "addtime")}}});
  });
  return rows;
}

TTableRows ProjectBonus(pugi::xml_node answer) {
  TTableRows rows;
  ForEachProjectUser(AnswerRoot(answer), [&](Node c, int64_t id) {
    // Numbered in the same way as in ProjectBuyers; the service's own key is kept apart in "sid".
    rows.push_back({{{"ID", id},
                     {"sid", TextCell(c, "sid")},
                     {"UserName", TextCell(c, "username")},
                     {"BuyCount", IntCell(c, "num")},
                     {"BuyMoney", MoneyCell(c, "paymoney")},
                     {"Bonus", MoneyCell(c, "getmoney")},
                     {"BuyDate", TextCell(c, "addtime")}}});
  });
  return rows;
}

// --- notices ------------------------------------------------------------------

std::string NoticeText(pugi::xml_node answer) {
  std::string out;
  // As in JoinIssues, a flag marks the first entry, so a notice with empty content still takes up
  // a line of its own.
  bool first = true;
  ForEachRow(AnswerRoot(answer), [&](Node row) {
    if (!first) out += "\r\n";
    out += row.attribute("adcontent").value();
    first = false;
  });
  return out;
}

}  // namespace protocol
