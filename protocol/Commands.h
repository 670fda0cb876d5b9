// The bodies of the numbered commands (their answers are read in
// protocol/Answers.h). A body is one element whose attributes are the
// parameters, in a fixed order; every value is inserted as text with the XML
// attribute escaping, so a value typed by a customer can never add or change
// an attribute or element. Texts are UTF-8; the routes convert to GBK.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "protocol/Codec.h"

namespace protocol {

// A value that cannot travel unchanged in a body: a control character other
// than tab, CR and LF, or a character the wire's GBK cannot carry (or bytes
// that are not UTF-8). Raised before anything is sent; the message is for the
// customer and names the attribute.
class FieldValueError : public ProtocolError {
 public:
  explicit FieldValueError(std::string field);
  const std::string& Field() const { return field_; }

 private:
  std::string field_;
};

// Throws FieldValueError naming `field` unless the value travels unchanged.
void CheckFieldValue(std::string_view field, std::string_view value);
// Checks the value, then appends it escaped for an attribute in double quotes.
// Every text value of a body goes through here (FillBody and the builders).
void AppendAttributeValue(std::string& out, std::string_view field, std::string_view value);

// One value of a body template: text for "%s", a number for "%d".
using BodyValue = std::variant<std::string_view, int64_t>;

// Fills "%s" and "%d" placeholders in order. Text values are checked and
// XML-escaped as attribute text (AppendAttributeValue, the attribute named
// before the placeholder) and never read for placeholders. The kinds and the
// count of values must match the template (std::logic_error otherwise: a
// coding fault). Throws FieldValueError for a value that cannot be sent.
std::string FillBody(std::string_view tmpl, std::initializer_list<BodyValue> values);

// The product number sent as "softid"/"softID".
inline constexpr char kSoftId[] = "721";

namespace commands {

// 8019 login; rand is the verification code the user typed.
std::string Login(std::string_view username, std::string_view password, std::string_view rand);
// 8002 change of password.
std::string ChangePassword(std::string_view username, std::string_view password,
                           std::string_view newPassword);
// 8002 change of contact data: "post" always, "telphone", "email", "qq" only when filled.
std::string ChangeContactData(std::string_view username, std::string_view password,
                              std::string_view address, std::string_view post,
                              std::string_view telephone, std::string_view email,
                              std::string_view qq);

// 8201 open issues, the four forms.
std::string OpenIssues(std::string_view lottype, int playtype, std::string_view expect,
                       int gettype);
std::string AllOpenIssues(int lottype);
std::string OpenIssuesByType(std::string_view lottype, int gettype);
std::string OpenIssuesOfPlay(std::string_view lottype, std::string_view playtype,
                             std::string_view expect, int gettype);
// The play type the main window sends with 8201 (the lottery table's column).
int MainWindowIssuePlayType(int lotteryType);

// 8204 a scheme's details.
std::string ProjectDetails(std::string_view username, std::string_view password, int projectId,
                           std::string_view lottype);
// 8204 (service numbers of row-form lotteries, ServiceNoHasFlag) or 8206 (others): a
// scheme's bets.
std::string ProjectBets(int projectId, int lottype, int playtype, std::string_view username,
                        std::string_view password);
// 8205 buyers and prizes (page 0) or refunds (page 1) of one scheme.
std::string ProjectList(std::string_view projectId, int lottype, bool refunds);
// 8209 football matches of an issue.
std::string Matches(std::string_view lottype, int expect, std::string_view newplay);
// 8213 account movements.
std::string AccountRecords(std::string_view username, std::string_view password, int viewdate,
                           int pageno);
// 8214 purchase records.
std::string OrderRecords(std::string_view username, std::string_view password, int lottype,
                         int viewdate, int pageno);
// 8215 chase records.
std::string ChaseRecords(std::string_view username, std::string_view password, int lottype,
                         int time, int pageno);
// 8216 one chase's details.
std::string ChaseDetails(std::string_view username, std::string_view password,
                         std::string_view lottype, int id);
// 8219 followed schemes.
std::string FollowedSchemes(std::string_view username, std::string_view password);
// 8224 balance (main window) and with a date; 8226 contact data uses the first form.
std::string Balance(std::string_view username, std::string_view password);
std::string BalanceWithDate(std::string_view username, std::string_view password,
                            std::string_view date);
std::string ContactData(std::string_view username, std::string_view password);
// 8229 notices: softID "721" from the main window, empty from syndicate windows.
std::string Notices(bool mainWindow);
// 8230 balance of a day ("yyyy-mm-dd").
std::string DayBalance(std::string_view username, std::string_view password, std::string_view date);
// 8231 issue numbers between two times ("yyyy-mm-dd hh:mm:ss"), and of a whole year.
std::string IssuesInWindow(int lottype, std::string_view startdate, std::string_view enddate);
std::string IssuesOfYear(int lottype, int year);
// 8235 football odds; playtype one of "spf", "jqs", "sxp", "cbf", "bqc".
std::string Odds(int expect, std::string_view playtype);
// 8236 draw results of an issue range.
std::string DrawResults(int lottype, std::string_view startexpect, std::string_view endexpect);
// 8247 server time: the start-up body and the empty body used elsewhere.
std::string ServerTimeAtStartup();
std::string ServerTime();
// 9009 account data refresh before a purchase or chase.
std::string AccountRefresh(std::string_view username, std::string_view password);

}  // namespace commands

}  // namespace protocol
