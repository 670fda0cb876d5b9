// betcli buy: the bets of a file bought as the purchase and chase dialogs buy
// them, with no questions asked: the bet list's adding rules, the checks
// before a purchase opens, the element of the dialog's column, one send.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "Commands.h"
#include "common/PrivateFile.h"
#include "engine/BetList.h"
#include "engine/ChasePlan.h"
#include "engine/LotInfoFile.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotFuncBase.h"
#include "protocol/Answers.h"
#include "protocol/Codec.h"
#include "protocol/Commands.h"
#include "protocol/Purchase.h"
#include "protocol/SigningKey.h"
#include "protocol/TdgPool.h"

namespace {

// RunBuy returns these as its status. BuildPurchase borrows kBought to mean "nothing refused so
// far", so it is no proof of a purchase there. kRefused is used only before the send. After it the
// status is kBought, kRefusedByService for an answer that refuses, or kUnknown when the money may
// or may not have been taken.
constexpr int kBought = 0, kRefusedByService = 1, kRefused = 2, kUnknown = 3;

// The texts the dialogs show for the same refusals.
constexpr char kNoIssue[] = "对不起，当前没有可以投注的彩票期号！";
constexpr char kChaseTooShort[] = "对不起，追号期数不能少于 2 期！";
constexpr char kChaseTooLong[] = "对不起，追号期数不能超过 300 期！";
// Takes the password's place in a dry run, so the element can be built and printed without a
// password file being read.
constexpr char kPasswordShown[] = "******";

// Prints a dialog's text bare, as the customer would read it. Returning the status lets a check
// end in one statement.
int Refuse(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return kRefused;
}

// For mistakes in how the command was called or what it was given, hence the command's name in
// front. The status is the same as Refuse's, since nothing has been sent in either case.
int Fail(const std::string& message) {
  std::fprintf(stderr, "betcli buy: %s\n", message.c_str());
  return kRefused;
}

// False means only that the file could not be opened. An empty file is read as an empty text and
// left to the checks on the list.
bool ReadInput(const std::string& file, std::string& text) {
  if (file == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The chase multiples "1,2,4": false when one is not a whole number.
bool ParseMultiples(const std::string& text, std::vector<int64_t>& out) {
  // "1,2,4" appends 1, 2 and 4. On a bad item the values before it stay in out, so the caller must
  // drop the list on false. Ranges are not checked here: BuildPurchase refuses multiples below 1
  // or too large, and lists that are too short or too long.
  for (std::string_view item : TStrFunc::Split(text, ',')) {
    int64_t v = 0;
    if (!TStrFunc::ParseInt(item, v)) return false;
    out.push_back(v);
  }
  return true;
}

// The password: the file's first line, which only its owner may read.
bool ReadPassword(const std::string& file, std::string& password, std::string& error) {
  std::string bytes;
  if (!common::ReadPrivateFile(file, bytes, error)) return false;
  // Without a newline find gives npos and the whole file is taken. "abc\r\n" becomes "abc", as a
  // carriage return left by the line ending is removed below; other blanks stay part of the
  // password.
  password = bytes.substr(0, bytes.find('\n'));
  if (!password.empty() && password.back() == '\r') password.pop_back();
  return true;
}

// Filled by BuildPurchase and complete only when that returns kBought. The chase flag travels
// along because RunBuy needs it again to read the answer.
struct TBuild {
  std::string code;  // the command
  std::string body;  // with the password given
  bool chase = false;
};

// Everything up to the element: the list, the checks, the dialog's column.
// Returns an exit status other than kBought when the purchase is refused.
int BuildPurchase(const BuyOptions& o, const std::string& password, TBuild& out) {
  const std::string lotInfo = o.lotInfo.empty() ? DefaultLotInfoPath() : o.lotInfo;
  TLotInfoSet info;
  if (!LotteryInfo(o.lottery, lotInfo, info))
    return Fail("unknown lottery " + std::to_string(o.lottery) + " (lottery file " + lotInfo + ")");
  const int32_t lt = info.id;
  const bool chase = !o.chaseMultiples.empty();
  if (chase && HasLotFlag(lt, kLotNoChase))
    return Fail("lottery " + std::to_string(lt) + " offers no chase");
  std::string text;
  if (!ReadInput(o.file, text)) return Fail("cannot read " + o.file);

  // The bet list, line by line as the customer adds them.
  TArrChip list;
  for (std::string_view line : TStrFunc::Split(text, '\n')) {
    // Blank lines between or after the bets are no bets and must not reach the adding rules, which
    // could refuse them.
    if (TStrFunc::Trim(line).empty()) continue;
    // Each line is added to the list built so far, so a bet can be refused because of earlier
    // ones. The first refusal ends the whole purchase; no part of the file is bought.
    const TChipAddResult added = AddBetText(list, info, line);
    if (!added.message.empty()) return Refuse(added.message);
    // The window empties the list here; a file's bets are never dropped
    // unasked.
    if (added.cleared) return Fail("banker bets and plain bets cannot be bought together");
  }

  if (o.append && !HasLotFlag(lt, kLotAppend))
    return Fail("lottery " + std::to_string(lt) + " has no 追加投注");
  if (o.append && AppendNotAllowed(list)) return Refuse(chiptext::kAppendNeedsPlus);
  if (std::string why = CheckPurchaseOpening(lt, list, o.multiple); !why.empty())
    return Refuse(why);

  // The pieces are views into o.issue and serve only to find blank issues and to count them. The
  // count goes into the total price, so two issues joined by ";" are priced as two.
  std::vector<std::string_view> issues = TStrFunc::Split(o.issue, ';');
  for (std::string_view& issue : issues) {
    issue = TStrFunc::Trim(issue);
    if (issue.empty()) return Refuse(kNoIssue);
  }
  const bool quick = TLotBuyBase::IsQuickLottery(lt);
  // A chase names only its first issue and derives the rest from the number of multiples, so a
  // list of issues is refused with it even for a quick lottery.
  if (issues.size() > 1 && (!quick || chase))
    return Fail("several issues are bought at once for quick lotteries only");

  protocol::TLotBuyInfo buy;
  buy.lottery = lt;
  buy.betText = JoinBetTexts(list);
  buy.issue = o.issue;
  buy.issueCount = static_cast<int32_t>(issues.size());
  const TChipTotals totals =
      ChipTotals(list, o.multiple, static_cast<int64_t>(issues.size()), o.append);
  // Has to come before the casts below: the totals are narrowed to 32 bits there, and a larger
  // amount would be cut to a wrong one without notice.
  if (std::string why = CheckTotalsFit(totals, o.multiple); !why.empty()) return Refuse(why);
  buy.betCount = static_cast<int32_t>(totals.bets);
  buy.multiple = static_cast<int32_t>(o.multiple);
  buy.totalMoney = static_cast<int32_t>(totals.money);

  out.chase = chase;
  // Chases, quick issues and standard purchases share this command; only the odds branch below
  // replaces it.
  out.code = "8101";
  try {
    if (chase) {
      std::vector<int64_t> multiples;
      if (!ParseMultiples(o.chaseMultiples, multiples))
        return Fail("--chase-multiples: whole numbers joined by \",\"");
      if (multiples.size() < 2) return Refuse(kChaseTooShort);
      if (multiples.size() > 300) return Refuse(kChaseTooLong);
      // The chase needs the issue as a number; zero or less means that the text gave none to start
      // from.
      const int32_t start = TLotBuyBase::IssueNumberOf(lt, o.issue);
      if (start <= 0) return Refuse(kNoIssue);
      // The rows of the chase dialog: the list's price at multiple 1, each
      // issue with its multiple.
      buy.prizeCap = TLotBuyBase::MaxPrizeOfBets(lt, buy.betText);
      TArrTrace rows;
      for (int64_t m : multiples) {
        if (m < 1) return Refuse(chiptext::kMultipleBelow1);
        // The chase dialog's doubling stops above this multiple.
        if (m > 2147483647 / 2000) return Refuse(kDoublingTooLarge);
        TTraceRec row;
        // Only a running number, 1 for the first row. The element takes the first issue from
        // values.expect and the multiples in row order, not these labels.
        row.issue = std::to_string(rows.size() + 1);
        row.multiple = static_cast<int32_t>(m);
        rows.push_back(row);
      }
      // Priced at multiple 1 for one issue because each row brings its own multiple.
      // buy.totalMoney would not do, as it was worked out with o.multiple.
      const int64_t base = ChipTotals(list, 1, 1, o.append).money;
      RecomputeTrace(rows, buy.betCount, base, buy.prizeCap);
      protocol::TChaseValues values;
      values.expect = TLotBuyBase::IssueDisplayText(lt, start);
      for (const TTraceRec& row : rows) values.multiples.push_back(row.multiple);
      values.total = TraceTotal(rows);
      // The chase dialog's stop-on-prize amount starts at 0 where prizes are
      // fixed and small, else at 1000 yuan.
      values.cancelMoney = !o.stopPrize.empty()                    ? o.stopPrize
                           : quick || lt == kLotP3 || lt == kLot3D ? "0"
                                                                   : "1000";
      out.body = protocol::PurchaseBody(protocol::TPurchaseForm::Chase, buy, o.user, password,
                                        o.append, values);
    } else if (OwnRulesOf(lt) == TLotRules::kOdds) {
      out.code = "8108";
      out.body = protocol::BdPurchaseBody(buy, o.user, password);
    } else {
      // Several issues of a lottery that is not quick were refused above, so the standard form
      // carries exactly one.
      const auto form =
          quick ? protocol::TPurchaseForm::QuickIssue : protocol::TPurchaseForm::Standard;
      out.body = protocol::PurchaseBody(form, buy, o.user, password, o.append);
    }
  } catch (const protocol::FieldValueError& e) {
    return Fail(e.what());
  } catch (const protocol::ProtocolError& e) {
    return Refuse(e.what());  // an amount the element cannot carry
  }
  return kBought;
}

}  // namespace

// CLI11 keeps references to the fields of o and writes them while parsing, so o must outlive the
// parse. Rules that span several options are left to RunBuy.
void AddBuyOptions(CLI::App& app, BuyOptions& o) {
  CLI::App* sub = app.add_subcommand(
      "buy", "buy the bets of a file (one BetText a line) as the purchase and chase dialogs do");
  sub->set_help_flag("--help", "print this command's help and exit");
  sub->add_option("--lottery", o.lottery, "the LotteryType")->required()->type_name("L");
  sub->add_option("--issue", o.issue,
                  "the issue; quick lotteries: several joined by \";\"; a chase: its first issue")
      ->required()
      ->type_name("I");
  sub->add_option("--multiple", o.multiple, "the multiple (default 1)")->type_name("N");
  sub->add_flag("--append", o.append, "追加投注 (3 yuan a bet, where the lottery has it)");
  sub->add_option("--chase-multiples", o.chaseMultiples,
                  "chase 2 to 300 consecutive issues, one multiple each, joined by \",\"")
      ->type_name("A,B,...");
  sub->add_option("--stop-prize", o.stopPrize,
                  "a chase ends once a prize above this many yuan is won (default 0 for quick "
                  "lotteries, 33 and 52, else 1000)")
      ->check(CLI::Validator(
          [](std::string& text) {
            // CLI11 takes an empty string as accepted and anything else as the error text, so
            // "1000" passes while "-5" and "1.5" are refused.
            return TStrFunc::IsDigits(text) ? std::string() : "digits only, not \"" + text + "\"";
          },
          ""))
      ->type_name("X");
  sub->add_flag("--dry-run", o.dryRun,
                "print the element as it would be sent (password hidden) and send nothing");
  sub->add_option("--user", o.user, "the customer's user name")->required()->type_name("U");
  // Not marked required, like the address and the key file, because a dry run works without them;
  // RunBuy asks for all three otherwise.
  sub->add_option("--password-file", o.passwordFile,
                  "a file readable by its owner only whose first line is the password")
      ->type_name("F");
  sub->add_option("--url", o.url, "the service's form-post address")->type_name("URL");
  sub->add_option("--key-file", o.keyFile, "the signing key file (readable by its owner only)")
      ->type_name("K");
  sub->add_option("--deadline", o.deadlineSeconds,
                  "seconds the answer may take (default 120); none in time: the outcome is "
                  "unknown and nothing is sent again")
      ->check(CLI::PositiveNumber.description(""))
      ->type_name("SECONDS");
  sub->add_option("--lotinfo", o.lotInfo,
                  "the lottery file (default: lottypeinfo.dat beside the program, else the "
                  "repository's)")
      ->type_name("FILE");
  sub->add_option("FILE", o.file, "the bets, UTF-8, one BetText a line; - for standard input")
      ->required();
}

int RunBuy(const BuyOptions& o) {
  if (o.chaseMultiples.empty() && !o.stopPrize.empty())
    return Fail("--stop-prize is for a chase (--chase-multiples)");
  // Runs the same checks as a real purchase and comes before the test for password, address and
  // key. Status 0 here means that the element could be built, not that anything was bought.
  if (o.dryRun) {
    TBuild build;
    if (int status = BuildPurchase(o, kPasswordShown, build); status != kBought) return status;
    std::cout << build.body << '\n';
    return kBought;
  }
  if (o.passwordFile.empty() || o.url.empty() || o.keyFile.empty())
    return Fail("--password-file, --url and --key-file are needed unless --dry-run");
  std::string password, error;
  if (!ReadPassword(o.passwordFile, password, error)) return Fail(error);
  TBuild build;
  if (int status = BuildPurchase(o, password, build); status != kBought) return status;

  protocol::PoolSettings settings;
  settings.serviceUrl = o.url;
  try {
    settings.key = protocol::LoadSigningKeyFile(o.keyFile);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // Seconds may have a fraction and are rounded to the nearest millisecond: 1.2346 gives 1235.
  // Zero or less leaves the deadline of the settings as it is.
  if (o.deadlineSeconds > 0)
    settings.timeouts.deadline =
        std::chrono::milliseconds(static_cast<int64_t>(o.deadlineSeconds * 1000 + 0.5));
  protocol::ServerReply reply;
  try {
    protocol::TdgPooler pool(settings);
    // One send: whatever becomes of it, the purchase is never sent again.
    reply = pool.SendPooled(build.code, build.body);
  } catch (const std::exception&) {
    // An exception may come after the request has left, so it cannot be reported as a refusal: the
    // customer might then buy the same bets twice.
    std::fprintf(stderr, "%s\n", protocol::kUnknownOutcome);
    return kUnknown;
  }
  // Without a signed answer the service may or may not have taken the money.
  if (!reply.delivered || reply.answerXml.empty()) {
    std::fprintf(stderr, "%s\n", protocol::kUnknownOutcome);
    return kUnknown;
  }
  const protocol::TPurchaseOutcome outcome = protocol::PurchaseOutcomeOf(
      protocol::PurchaseAnswerText(std::string_view(reply.answerXml)), build.chase);
  switch (outcome.kind) {
    case protocol::TPurchaseOutcome::Bought:
      // The scheme number alone goes to standard output and every failure text to standard error,
      // so a script can read the number directly.
      std::cout << outcome.schemeNo << '\n';
      return kBought;
    case protocol::TPurchaseOutcome::Refused:
      std::fprintf(stderr, "%s\n", outcome.message.c_str());
      return kRefusedByService;
    // Leaves the switch for the shared ending below, which reports the outcome as unknown rather
    // than as refused.
    case protocol::TPurchaseOutcome::Unknown:
      break;
  }
  std::fprintf(stderr, "%s\n", protocol::kUnknownOutcome);
  return kUnknown;
}
