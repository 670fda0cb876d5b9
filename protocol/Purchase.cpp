/*
 * Turns a bet ticket into the texts that buy it and reads what comes back. PurchaseBody and
 * BdPurchaseBody work out the values that depend on form and lottery, then leave filling, checking
 * and escaping to FillBody; LaunchForm joins its name=value fields itself. ParseLaunchReply and
 * PurchaseOutcomeOf turn reply texts into result structures. Texts reach FillBody as views, so the
 * locals behind them must live until it returns.
 */
#include "protocol/Purchase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/BetList.h"
#include "engine/LotteryTable.h"
#include "engine/TLotFuncBase.h"
#include "protocol/Commands.h"

namespace protocol {

namespace {

using V = BodyValue;
using sv = std::string_view;

// The values are matched by position with the list at the end of PurchaseBody, 31 in all. FillBody
// notices a wrong count or kind, but not two values of the same kind in the wrong order.
constexpr char kPurchaseTemplate[] =
    R"(<trade username="%s" password="%s" lottype="%s" playtype="%s" expect="%s" ishm="%d" touzhufs="%d" source="%s" zhushu="%d" beishu="%s" allmoney="%d" basemoney="%d" pubtime="%d" onlyjoin="%d" isbaodi="%d" baodiNumber="%d" buyNumber="%d" allNumber="%d" title="%s" content="%s" isupload="%d" fileorcode="%s" bonuspush="%d" royaltyrate="%s" minzhushu="%d" qjzhushu="%d" isadd="%d" iszh="%d" beishuArray="%s" autoCancel="%s" cancelMoney="%s" />)";

// Matched by position with the 22 values in BdPurchaseBody; actiontype is fixed here and takes
// none.
constexpr char kBdTemplate[] =
    R"(<trade username="%s" password="%s" actiontype="1" expect="%s" lottype="%s" playtype="%s" fileorcode="%s" fileorcodebak="%s" bd_changshu="%s" zhushu="%d" singlePrice="%d" beishu="%s" allPay="%d" allnum="%d" buynum="%d" title="%s" content="%s" baodi="%s" baodinum="%s" showid="%s" royaltyid="%s" scalenum="%s" minzhushu="%d" />)";

constexpr char kTitle[] = "客户端合买代购";

// A service number of 0 becomes an empty text, so the attribute is sent empty and not as "0".
std::string ServiceNoText(int32_t lotteryType) {
  const int32_t no = ServiceNoOf(lotteryType);
  return no ? std::to_string(no) : std::string();
}

// The search resumes behind the inserted text, so a replacement is not itself replaced. `from`
// must not be empty, as an empty text is found everywhere and the loop would not end.
void ReplaceAll(std::string& text, sv from, sv to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void EraseAll(std::string& text, char ch) { std::erase(text, ch); }

// The amounts of a chase are summed in 64 bits; the element carries 32-bit
// numbers, and a sum that does not fit is refused rather than sent wrapped.
int64_t Fit32(int64_t value) {
  // Negative amounts are refused as well: 2147483647 passes, 2147483648 and -1 throw.
  if (value < 0 || value > std::numeric_limits<int32_t>::max())
    throw ProtocolError(chiptext::kAmountTooLarge);
  return value;
}

// `out` is written only on success, so a caller's default survives a text that is no number or is
// out of range.
bool ParseInt32(sv text, int32_t& out) {
  int64_t v = 0;
  if (!TStrFunc::ParseInt(text, v) || v < std::numeric_limits<int32_t>::min() ||
      v > std::numeric_limits<int32_t>::max())
    return false;
  out = static_cast<int32_t>(v);
  return true;
}

}  // namespace

std::string PurchaseBody(TPurchaseForm form, const TLotBuyInfo& buy, sv username, sv password,
                         bool append, const TChaseValues& chase) {
  const int32_t lt = buy.lottery;
  // 追加投注 exists for one lottery only; a flag passed for any other would
  // price the bets at 3 yuan that the service sells at 2.
  const bool add = append && HasLotFlag(lt, kLotAppend);
  const std::string lottype = ServiceNoText(lt);
  // From here to `cancelMoney` the locals hold the values of a Standard purchase; the switch
  // overwrites only what differs in the given form.
  std::string playtype = DefaultPlayTypeOf(lt);
  std::string expect = buy.issue;
  std::string beishu = std::to_string(buy.multiple);
  int64_t allmoney = buy.totalMoney;
  int64_t basemoney = 0;
  int64_t number = buy.betCount;  // buyNumber and allNumber
  int64_t minzhushu = 1;
  int64_t iszh = 0;
  std::string beishuArray;
  std::string cancelMoney = "0";
  switch (form) {
    case TPurchaseForm::Standard:
      // The nine-of-fourteen pool sells banker bets as a play of their own.
      if (lt == kLotR9 && buy.betText.find('$') != std::string::npos) playtype = "12";
      break;
    case TPurchaseForm::QuickIssue:
      basemoney = add ? 3 : 2;
      // For this lottery buyNumber and allNumber are 1, while zhushu still carries the real bet
      // count.
      if (lt == kLotJxSsc) number = 1;
      break;
    case TPurchaseForm::Chase: {
      playtype = lt == kLotP5 ? "7" : "1";
      expect = chase.expect;
      int64_t sum = 0;
      // Multiples 1, 2 and 3 give beishuArray "1,2,3" and sum 6; beishu is then "6" with the
      // append flag and "1" without. Checking after each addition keeps the 64-bit sum from
      // overflowing and refuses a negative partial sum.
      for (int32_t m : chase.multiples) {
        if (!beishuArray.empty()) beishuArray += ',';
        beishuArray += std::to_string(m);
        sum = Fit32(sum + m);
      }
      beishu = add ? std::to_string(sum) : "1";
      // The ticket's own total is replaced by that of the whole chase, which must fit 32 bits too.
      allmoney = Fit32(chase.total);
      basemoney = add ? 3 : 0;
      minzhushu = 0;
      iszh = 1;
      cancelMoney = chase.cancelMoney;
      break;
    }
  }
  // `number` fills both buyNumber and allNumber, and `minzhushu` fills minzhushu and qjzhushu. A
  // bet text or issue that cannot travel makes this call throw FieldValueError.
  return FillBody(kPurchaseTemplate, {sv(username),    sv(password),    sv(lottype),
                                      sv(playtype),    sv(expect),      V(int64_t{0}),
                                      V(int64_t{0}),   sv("1"),         V(int64_t{buy.betCount}),
                                      sv(beishu),      V(allmoney),     V(basemoney),
                                      V(int64_t{0}),   V(int64_t{0}),   V(int64_t{0}),
                                      V(int64_t{0}),   V(number),       V(number),
                                      sv(kTitle),      sv(kTitle),      V(int64_t{1}),
                                      sv(buy.betText), V(int64_t{0}),   sv("0"),
                                      V(minzhushu),    V(minzhushu),    V(int64_t{add ? 1 : 0}),
                                      V(iszh),         sv(beishuArray), sv("0"),
                                      sv(cancelMoney)});
}

// Rewrites the words of a bet text as the codes the body carries, so "上单" becomes "3" and "下双"
// becomes "0".
std::string BdBetText(sv betText) {
  std::string text(betText);
  ReplaceAll(text, "单关", "1*1");
  ReplaceAll(text, "胜其它", "9:0");
  ReplaceAll(text, "平其它", "9:9");
  ReplaceAll(text, "负其它", "0:9");
  ReplaceAll(text, "上单", "3");
  ReplaceAll(text, "上双", "2");
  ReplaceAll(text, "下单", "1");
  ReplaceAll(text, "下双", "0");
  // Must follow the replacements, which bring in colons of their own: in a CBF text "胜其它" first
  // becomes "9:0" and then "90", just as "2:1" becomes "21".
  if (text.find("CBF") != std::string::npos) EraseAll(text, ':');
  // In a BQC text the hyphen between two results goes, so "3-1" becomes "31".
  if (text.find("BQC") != std::string::npos) EraseAll(text, '-');
  return text;
}

std::string BdPurchaseBody(const TLotBuyInfo& buy, sv username, sv password) {
  const std::string text = BdBetText(buy.betText);
  // The pass count: the character just before the first "*" ("3*1" → "3").
  std::string passes;
  // Searched in the converted text, where "单关" has already become "1*1" and so gives "1". Without
  // a star the count stays empty.
  const size_t star = text.find('*');
  // The 0x80 test keeps out the last byte of a multi-byte character: alone it is not valid UTF-8,
  // and FillBody would refuse the whole body.
  if (star != std::string::npos && star > 0 && static_cast<unsigned char>(text[star - 1]) < 0x80)
    passes.assign(1, text[star - 1]);
  const std::string lottype = ServiceNoText(kLotBd);
  const std::string beishu = std::to_string(buy.multiple);
  // The converted text is sent twice, as fileorcode and fileorcodebak, and the bet count four
  // times: zhushu, allnum, buynum and minzhushu.
  return FillBody(kBdTemplate, {sv(username),
                                sv(password),
                                sv(buy.issue),
                                sv(lottype),
                                sv("1"),
                                sv(text),
                                sv(text),
                                sv(passes),
                                V(int64_t{buy.betCount}),
                                V(int64_t{2}),
                                sv(beishu),
                                V(int64_t{buy.totalMoney}),
                                V(int64_t{buy.betCount}),
                                V(int64_t{buy.betCount}),
                                sv("北单单式代购"),
                                sv("北单客户端单式代购"),
                                sv("0"),
                                sv("0"),
                                sv("0"),
                                sv("0"),
                                sv("0"),
                                V(int64_t{buy.betCount})});
}

// "&" separates the fields of the launch form, so one inside a memo would start a new field; it
// becomes a blank and cannot be restored. With multiLine, "a&b\r\nc" gives "a b@_@c"; a lone LF
// stays.
std::string EscapeMemo(sv text, bool multiLine) {
  std::string out(text);
  std::replace(out.begin(), out.end(), '&', ' ');
  if (multiLine) ReplaceAll(out, "\r\n", "@_@");
  return out;
}

std::string LaunchForm(const TLotBuyInfo& buy, const TLaunchValues& launch) {
  std::string out = "act=hm&issue=" + buy.issue;
  out += "&chipmul=" + std::to_string(buy.multiple);
  out += "&chipmoney=" + std::to_string(buy.totalMoney);
  out += "&share=" + std::to_string(launch.shares);
  out += "&ower=" + std::to_string(launch.own);
  out += "&lock=" + std::to_string(launch.guaranteed);
  out += "&secrecy=" + std::string(launch.secret ? "1" : "0");
  // The field is left out, not sent as "0", unless the launch is quick.
  if (launch.quick) out += "&failaction=" + std::string(launch.cancelWhenClosed ? "1" : "0");
  out += "&userchip=" + buy.betText;
  out += "&pmemo=" + EscapeMemo(launch.memo, true);
  return out;
}

// Reads "name=value" pieces separated by ";", such as "result=0;projid=12;money=12.5". Unknown
// names are skipped, a repeated name overwrites the earlier value, and whatever is absent keeps
// the default of TBuyResultInfo.
TBuyResultInfo ParseLaunchReply(sv text) {
  TBuyResultInfo info;
  if (text.empty()) return info;
  for (sv line : TStrFunc::Split(text, ';')) {
    const size_t eq = line.find('=');
    if (eq == sv::npos) continue;
    const sv key = TStrFunc::Trim(line.substr(0, eq));
    // Split at the first "=" only, so a message may contain further ones. The value is not trimmed
    // here, and errmsg keeps its blanks.
    const sv value = line.substr(eq + 1);
    // A value that is not a number counts as missing.
    if (key == "result") {
      ParseInt32(value, info.ResultType);
    } else if (key == "projid") {
      ParseInt32(value, info.OptID);
    } else if (key == "money") {
      // Trimmed because from_chars does not skip leading blanks.
      const sv v = TStrFunc::Trim(value);
      double amount = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), amount);
      // The end test refuses trailing text as in "12.5x", and isfinite is needed because
      // from_chars accepts "inf" and "nan". Below 1e14 the product stays under 1e18 and fits 64
      // bits. RealMoney counts ten-thousandths: 12.5 is stored as 125000, rounded because binary
      // fractions are seldom exact.
      if (ec == std::errc() && end == v.data() + v.size() && std::isfinite(amount) &&
          std::fabs(amount) < 1e14)
        info.RealMoney = static_cast<int64_t>(std::nearbyint(amount * 10000.0));
    } else if (key == "errmsg") {
      info.ResultMsg = std::string(value);
    }
  }
  return info;
}

// Sorts an answer into three outcomes: "P123" is Bought with scheme "123", a bare "P" is Unknown,
// and anything else is Refused with the text as message.
TPurchaseOutcome PurchaseOutcomeOf(sv purchaseText, bool chase) {
  std::string text(purchaseText);
  // Only the first quotation mark is removed, and before the "P" test, so that a chase answer
  // starting `"P123` is still recognised.
  if (chase) {
    const size_t quote = text.find('"');
    if (quote != std::string::npos) text.erase(quote, 1);
  }
  TPurchaseOutcome outcome;
  if (!text.empty() && text[0] == 'P') {
    const std::string_view scheme = std::string_view(text).substr(1);
    if (TStrFunc::IsDigits(scheme)) {
      outcome.kind = TPurchaseOutcome::Bought;
      outcome.schemeNo = std::string(scheme);
      return outcome;
    }
    // "P" with no scheme number is an answer without error and without a
    // plan: whether the money was taken cannot be told from it.
    if (scheme.empty()) {
      outcome.kind = TPurchaseOutcome::Unknown;
      outcome.message = kUnknownOutcome;
      return outcome;
    }
  }
  // Also reached by an empty answer, which gives an empty message, and by "P" followed by
  // something other than digits, where the message keeps the "P".
  outcome.kind = TPurchaseOutcome::Refused;
  outcome.message = std::move(text);
  return outcome;
}

}  // namespace protocol
