/*
 * Builds the XML bodies of the commands from templates and the caller's values. A typical builder
 * passes a literal template and its values to FillBody, which walks the template once and sends
 * each text value through AppendAttributeValue, where the check comes before the escaping. A value
 * that cannot travel therefore throws before a body is returned. Optional attributes are appended
 * by the same checked route, and bodies without parameters are plain literals. No state is kept
 * between calls.
 */
#include "protocol/Commands.h"

#include <stdexcept>

#include "common/GbkCodec.h"
#include "engine/LotteryTable.h"
#include "protocol/Codec.h"

namespace protocol {

// The base class is initialised first, so the message is built from `field` before the member
// initialiser moves it away.
FieldValueError::FieldValueError(std::string field)
    : ProtocolError("“" + field + "”中有不能发送的字符"), field_(std::move(field)) {}

// Pure ASCII text needs only the byte scan, so the GBK round trip is paid for by other text alone.
// An empty value passes.
void CheckFieldValue(std::string_view field, std::string_view value) {
  bool ascii = true;
  for (char ch : value) {
    auto c = static_cast<unsigned char>(ch);
    if (c >= 0x80) {
      // Only noted here: the scan goes on, so a control character behind a Chinese one is still
      // found.
      ascii = false;
    } else if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c == 0x7F) {
      throw FieldValueError(std::string(field));
    }
  }
  // The text travels as GBK: it must come back from GBK as it was. Characters
  // GBK lacks (or a converter would approximate) and bytes that are not UTF-8
  // do not, and would otherwise arrive as "?" or another character.
  if (!ascii && gbk::ToUtf8(gbk::FromUtf8(value)) != value)
    throw FieldValueError(std::string(field));
}

// The check sees the raw value and runs before `out` is touched, so a refused value leaves `out`
// as it was.
void AppendAttributeValue(std::string& out, std::string_view field, std::string_view value) {
  CheckFieldValue(field, value);
  AppendXmlEscapedAttr(out, value);
}

namespace {

// The attribute whose value a placeholder at `at` fills: the name before
// `="` (the templates write every placeholder as name="%s").
std::string_view AttributeBefore(std::string_view tmpl, size_t at) {
  // The size test keeps `at - 2` from wrapping below zero. A placeholder that does not directly
  // follow `="` gives an empty name, which then only makes the error text less specific.
  if (at < 2 || tmpl.substr(at - 2, 2) != "=\"") return {};
  // In `<user username="%s"` the "%" is at 16, so `end` is 14, the "=" sign. The walk back stops
  // at 6, behind the blank, and the name is the 8 characters "username".
  size_t end = at - 2;
  size_t start = end;
  while (start > 0 && tmpl[start - 1] != ' ' && tmpl[start - 1] != '<' && tmpl[start - 1] != '"')
    --start;
  return tmpl.substr(start, end - start);
}

}  // namespace

// One pass over the template, with `next` moving on by one value per placeholder. Inserted text
// goes straight to `out` and is not scanned again, so a value containing "%s" stays literal.
std::string FillBody(std::string_view tmpl, std::initializer_list<BodyValue> values) {
  std::string out;
  out.reserve(tmpl.size() + 64);
  auto next = values.begin();
  for (size_t i = 0; i < tmpl.size(); ++i) {
    char c = tmpl[i];
    // A "%" at the very end or before any letter other than "s" or "d" is ordinary text; the
    // length test must come first, as the next character is read after it.
    if (c != '%' || i + 1 >= tmpl.size() || (tmpl[i + 1] != 's' && tmpl[i + 1] != 'd')) {
      out.push_back(c);
      continue;
    }
    if (next == values.end()) throw std::logic_error("too few values for body template");
    // Steps onto the kind letter, which the loop's own increment then passes. From here on the "%"
    // is at `i - 1`, the position AttributeBefore expects.
    char kind = tmpl[++i];
    if (kind == 's') {
      // The kind is tested rather than converted: a number for "%s" is a mistake in the builder,
      // not in what the customer typed, hence logic_error and not FieldValueError.
      const auto* text = std::get_if<std::string_view>(&*next);
      if (!text) throw std::logic_error("a number given for %s");
      AppendAttributeValue(out, AttributeBefore(tmpl, i - 1), *text);
    } else {
      const auto* number = std::get_if<int64_t>(&*next);
      if (!number) throw std::logic_error("a text given for %d");
      out.append(std::to_string(*number));
    }
    ++next;
  }
  // Can only be known after the walk: a value left over means that the template has lost a
  // placeholder or the list has gained an entry.
  if (next != values.end()) throw std::logic_error("too many values for body template");
  return out;
}

namespace commands {

using V = BodyValue;
using sv = std::string_view;

std::string Login(sv username, sv password, sv rand) {
  return FillBody(R"(<user username="%s" password="%s" softid="%s" rand="%s"/>)",
                  {username, password, sv(kSoftId), rand});
}

std::string ChangePassword(sv username, sv password, sv newPassword) {
  return FillBody(R"(<user action="1" username="%s" password="%s" newpassword="%s" />)",
                  {username, password, newPassword});
}

// Built in steps because the number of attributes varies, which a fixed template cannot express.
// The order of the calls below is the order of the attributes in the body.
std::string ChangeContactData(sv username, sv password, sv address, sv post, sv telephone, sv email,
                              sv qq) {
  // The template leaves the element open and ends in a blank, so the next attribute can be
  // appended directly; "/>" closes it at the end.
  std::string out = FillBody(R"(<user action="0" username="%s" password="%s" address="%s" )",
                             {username, password, address});
  // Adds one attribute and a trailing blank: "post" with "100000" gives `post="100000" `. The name
  // is written without escaping, so it must be a literal of this function; the value is checked
  // and escaped.
  auto attribute = [&](sv name, sv value) {
    out.append(name).append("=\"");
    AppendAttributeValue(out, name, value);
    out.append("\" ");
  };
  // Sent even when empty, as `post=""`, unlike the three after it, which are left out altogether.
  attribute("post", post);
  if (!telephone.empty()) attribute("telphone", telephone);
  if (!email.empty()) attribute("email", email);
  if (!qq.empty()) attribute("qq", qq);
  out.append("/>");
  return out;
}

std::string OpenIssues(sv lottype, int playtype, sv expect, int gettype) {
  return FillBody(R"(<trade lottype="%s" playtype="%d" expect="%s" gettype="%d" />)",
                  {lottype, V(int64_t{playtype}), expect, V(int64_t{gettype})});
}

std::string AllOpenIssues(int lottype) {
  return FillBody(R"(<trade lottype="%d"  gettype="0" />)", {V(int64_t{lottype})});
}

std::string OpenIssuesByType(sv lottype, int gettype) {
  return FillBody(R"(<trade lottype="%s" gettype="%d" />)", {lottype, V(int64_t{gettype})});
}

std::string OpenIssuesOfPlay(sv lottype, sv playtype, sv expect, int gettype) {
  return FillBody(R"(<trade lottype="%s" playtype="%s" expect="%s" gettype="%d" />)",
                  {lottype, playtype, expect, V(int64_t{gettype})});
}

int MainWindowIssuePlayType(int lotteryType) { return IssuePlayTypeOf(lotteryType); }

std::string ProjectDetails(sv username, sv password, int projectId, sv lottype) {
  return FillBody(R"(<trade username="%s" password="%s" projectid="%d" lottype="%s" />)",
                  {username, password, V(int64_t{projectId}), lottype});
}

std::string ProjectBets(int projectId, int lottype, int playtype, sv username, sv password) {
  return FillBody(
      R"(<trade projectid="%d" lottype="%d" playtype="%d" showtype="0" username="%s" password="%s" />)",
      {V(int64_t{projectId}), V(int64_t{lottype}), V(int64_t{playtype}), username, password});
}

// The page number is part of the literal, so the flag picks between two templates. Both have the
// same two placeholders and share one value list; a placeholder added to one must be added to the
// other.
std::string ProjectList(sv projectId, int lottype, bool refunds) {
  return FillBody(refunds ? R"(<trade projectid="%s" lottype="%d" pageno="1" />)"
                          : R"(<trade projectid="%s" lottype="%d" pageno="0" />)",
                  {projectId, V(int64_t{lottype})});
}

std::string Matches(sv lottype, int expect, sv newplay) {
  return FillBody(R"(<trade lottype="%s" expect="%d" newplay="%s" />)",
                  {lottype, V(int64_t{expect}), newplay});
}

std::string AccountRecords(sv username, sv password, int viewdate, int pageno) {
  return FillBody(R"(<user username="%s" password="%s" type="0" viewdate="%d"  pageno="%d"/>)",
                  {username, password, V(int64_t{viewdate}), V(int64_t{pageno})});
}

std::string OrderRecords(sv username, sv password, int lottype, int viewdate, int pageno) {
  return FillBody(
      R"(<user username="%s" password="%s" lottype="%d" viewdate="%d" pageno="%d" state="2" />)",
      {username, password, V(int64_t{lottype}), V(int64_t{viewdate}), V(int64_t{pageno})});
}

std::string ChaseRecords(sv username, sv password, int lottype, int time, int pageno) {
  return FillBody(R"(<user username="%s" password="%s" lottype="%d" time="%d" pageno="%d" />)",
                  {username, password, V(int64_t{lottype}), V(int64_t{time}), V(int64_t{pageno})});
}

std::string ChaseDetails(sv username, sv password, sv lottype, int id) {
  return FillBody(R"(<user username="%s" password="%s" lottype="%s" id="%d" />)",
                  {username, password, lottype, V(int64_t{id})});
}

// The page is fixed in the template, so this body asks for page 1 whatever the number of schemes.
std::string FollowedSchemes(sv username, sv password) {
  return FillBody(R"(<user username="%s" password="%s" pageno="1" />)", {username, password});
}

std::string Balance(sv username, sv password) {
  return FillBody(R"(<user username="%s" password="%s" />)", {username, password});
}

std::string BalanceWithDate(sv username, sv password, sv date) {
  return FillBody(R"(<user username="%s" password="%s" date="%s" />)", {username, password, date});
}

// Shares the balance template, so a change to Balance changes this command's body too.
std::string ContactData(sv username, sv password) { return Balance(username, password); }

// The product number is written out in the literal, so changing kSoftId does not change this body.
std::string Notices(bool mainWindow) {
  return mainWindow ? R"(<Query softID="721"/>)" : R"(<Query softID=""/>)";
}

std::string DayBalance(sv username, sv password, sv date) {
  return FillBody(R"(<Query username="%s" password="%s" date="%s" />)", {username, password, date});
}

// The blank behind "/>" belongs to the template and is copied into the body like the rest of its
// text.
std::string IssuesInWindow(int lottype, sv startdate, sv enddate) {
  return FillBody(R"(<Query lottype="%d" startdate="%s" enddate="%s" type="1" flag="1"/> )",
                  {V(int64_t{lottype}), startdate, enddate});
}

// For 2012 the range runs from "2012-01-01 00:00:01" to "2012-12-31 23:59:59". The year is written
// without padding, so it must have four digits to give a date of the usual form.
std::string IssuesOfYear(int lottype, int year) {
  std::string y = std::to_string(year);
  std::string start = y + "-01-01 00:00:01";
  std::string end = y + "-12-31 23:59:59";
  // BodyValue holds views, not copies: `start` and `end` are named strings so that their text
  // lives until FillBody has read it.
  return FillBody(R"(<Query lottype="%d" startdate="%s" enddate="%s" type="0" flag="0"/> )",
                  {V(int64_t{lottype}), sv(start), sv(end)});
}

std::string Odds(int expect, sv playtype) {
  // Only the single-match pool has odds to ask for.
  return FillBody(R"(<Query lottype="%d" expect="%d" playtype="%s" />)",
                  {V(int64_t{ServiceNoOf(kLotBd)}), V(int64_t{expect}), playtype});
}

std::string DrawResults(int lottype, sv startexpect, sv endexpect) {
  return FillBody(R"(<Query lottype="%d"  startexpect="%s" endexpect="%s" />)",
                  {V(int64_t{lottype}), startexpect, endexpect});
}

// Already a whole Req element with its own sid, not an inner element as the other builders return,
// so it must not be wrapped in a second Req.
std::string ServerTimeAtStartup() { return R"(<Req sid="8247" memo=" "> </Req>)"; }

std::string ServerTime() { return ""; }

std::string AccountRefresh(sv username, sv password) {
  return FillBody(R"(<userinfo username="%s" password="%s" />)", {username, password});
}

}  // namespace commands

}  // namespace protocol
