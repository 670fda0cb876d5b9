/*
 * Turns the engine's numbers and codes into the texts a customer reads: lottery names, play names,
 * bet texts, issue numbers and state codes, with a few lookups going the other way, from a play
 * name to its code and from service numbers to a LotteryType. The one changeable state here is the
 * installed name list, which is swapped and fetched under a mutex and has to be set before
 * LotteryName can give real names. Bet texts are split at the first "|", and the code before it
 * goes through PlayName. Input that is not recognised mostly comes back as a fallback text or
 * unchanged, not as an error.
 */
#include "engine/Catalogue.h"

#include <chrono>
#include <cstdio>
#include <mutex>

#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "engine/TLotFuncBase.h"

namespace {

// Guards the pointer gNames only. The list behind it is const and is read without the lock.
std::mutex gNamesMutex;
std::shared_ptr<const ILotteryNames> gNames;

std::string Trimmed(std::string_view text) { return std::string(TStrFunc::Trim(text)); }

std::string Format(const char* format, long long value) {
  // 32 bytes hold any 64-bit decimal with its sign. A padding width above 31 would be cut off by
  // snprintf.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// %0.Nd of a possibly negative value, as the issue forms print it.
std::string Padded(long long value, int width) {
  // The width is a minimum and counts a minus sign: 42 at width 3 gives "042", while 1234 at width
  // 3 stays "1234".
  return Format(("%0" + std::to_string(width) + "lld").c_str(), value);
}

}  // namespace

// ---------------------------------------------------------------- names

TLotteryNameList::TLotteryNameList(std::vector<std::string> ulotLines,
                                   std::map<int32_t, std::string> lotDat) {
  for (const std::string& line : ulotLines) {
    // The split is at the first "=", so a name may contain further ones. A line without "=", with
    // an unreadable id or with a blank name is skipped and does not block a later line for the
    // same id.
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    int64_t id = 0;
    if (!TStrFunc::ParseInt(std::string_view(line).substr(0, equals), id)) continue;
    std::string name = Trimmed(std::string_view(line).substr(equals + 1));
    // The first usable line for an id wins; later duplicates are ignored.
    if (!name.empty() && !offered_.count(static_cast<int32_t>(id))) {
      offered_[static_cast<int32_t>(id)] = name;
    }
  }
  for (auto& [id, name] : lotDat) {
    std::string trimmed = Trimmed(name);
    // Blank names are left out, so Name answers empty for them just as for an unknown id.
    if (!trimmed.empty()) lotDat_[id] = trimmed;
  }
}

std::string TLotteryNameList::Name(int32_t id) const {
  // The "ulot" name takes precedence; lot.dat is asked only for ids that those lines did not name.
  if (auto it = offered_.find(id); it != offered_.end()) return it->second;
  if (auto it = lotDat_.find(id); it != lotDat_.end()) return it->second;
  return {};
}

void SetLotteryNames(std::shared_ptr<const ILotteryNames> names) {
  std::lock_guard<std::mutex> lock(gNamesMutex);
  gNames = std::move(names);
}

std::shared_ptr<const ILotteryNames> LotteryNames() {
  std::lock_guard<std::mutex> lock(gNamesMutex);
  // Returns a copy of the pointer, so a caller's list stays alive even if SetLotteryNames replaces
  // it in the meantime.
  return gNames;
}

std::string TLotBuyBase::LotteryName(int32_t lotteryType) {
  // Holding this copy lets Name run outside the lock. No installed list and an unknown id end the
  // same way, in the fallback name, so the result is never empty.
  std::shared_ptr<const ILotteryNames> names = LotteryNames();
  std::string name = names ? names->Name(lotteryType) : std::string();
  return name.empty() ? "未知彩票" : name;
}

std::string TLotBuyBase::LotteryCodeOf(int32_t lotteryType) {
  const TLotteryRow* row = LotteryRow(lotteryType);
  // A row may have no code of its own; the decimal LotteryType then takes its place.
  return row && row->code ? row->code : std::to_string(lotteryType);
}

// ---------------------------------------------------------------- service numbers

int32_t TWbw2Qlv::LotteryTypeOfServiceNo(int32_t serviceNo, int32_t playNo) {
  return LotteryOfRecord(serviceNo, playNo);
}

int32_t TLotBuyBase::LotteryTypeOfServiceNo(int32_t serviceNo, int32_t playNo) {
  return TWbw2Qlv::LotteryTypeOfServiceNo(serviceNo, playNo);
}

// ---------------------------------------------------------------- quick lotteries

bool TLotBuyBase::IsQuickLottery(int32_t lotteryType) { return HasLotFlag(lotteryType, kLotQuick); }

namespace {

// Lists both ends, separated by blanks: 1 to 3 gives "01 02 03". The digit arithmetic needs values
// from 0 to 99; first above last gives an empty text.
std::string CodeList(int first, int last) {
  std::string codes;
  for (int n = first; n <= last; ++n) {
    if (!codes.empty()) codes += ' ';
    codes += static_cast<char>('0' + n / 10);
    codes += static_cast<char>('0' + n % 10);
  }
  return codes;
}

}  // namespace

bool TLotBuyBase::QuickLotteryInfo(int32_t lotteryType, TLotInfoSet& info) {
  const TLotteryRow* row = LotteryRow(lotteryType);
  // On false, info has not been touched, so the caller's earlier values remain.
  if (!row || !row->builtIn) return false;
  const TQuickBuiltIn& builtIn = *row->builtIn;
  info.id = row->id;
  info.name = builtIn.name;
  info.kind = builtIn.kind;
  info.picks = builtIn.picks;
  // A negative picks2 or firstCode means the built-in row has no such value; the field in info
  // then keeps what it held.
  if (builtIn.picks2 >= 0) info.picks2 = builtIn.picks2;
  if (builtIn.firstCode >= 0) info.codes = CodeList(builtIn.firstCode, builtIn.lastCode);
  info.TopPrize = builtIn.topPrize;
  return true;
}

TLotInfoSet TLotBuyBase::QuickLotteryInfo(int32_t lotteryType) {
  // For a lottery without built-in data this returns a default TLotInfoSet. A caller who must tell
  // the difference needs the overload that returns bool.
  TLotInfoSet info;
  QuickLotteryInfo(lotteryType, info);
  return info;
}

// ---------------------------------------------------------------- play names

std::string TLotBuyBase::PlayName(std::string_view code, int32_t lt) {
  struct TFixed {
    const char* code;
    const char* name;
  };
  // Plain names, in the order the rules are tried; lottery forms come first.
  if (code == "Z2" && (lt == kLotSw || lt == kLotDlc)) return "选前二组选";
  // Has to come before the table, whose Q2 and Q3 entries would otherwise answer with the general
  // names.
  if (code == "Q2" && lt == kLotHero) return "顺二";
  if (code == "Q3" && lt == kLotHero) return "顺三";
  static const TFixed kFixed[] = {
      {"1", "直选"},
      {"6", "组选"},
      {"F1", "直选包号"},
      {"F3", "组三包号"},
      {"F6", "组六包号"},
      {"A", "1D"},
      {"B", "2D"},
      {"DD", "大小单双"},
      {"F2", "二星复式"},
      {"Z2", "二星组选"},
      {"Z3", "选前三组选"},
      {"Q1", "顺一"},
      {"Q2", "选前二直选"},
      {"Q3", "选前三直选"},
      {"W1", "围一"},
      {"W2", "围二"},
      {"W3", "围三"},
      {"W4", "围四"},
      {"S2", "二星组选包点"},
      {"H2", "二星直选包点"},
      {"S", "和值直选"},
      {"S1", "和值直选"},
      {"S3", "和值组三"},
      {"S6", "和值组六"},
      {"S9", "和值组选"},
      {"XT", "好运特"},
      {"5T", "5星通选"},
      {"BF", "比分投注"},
      {"BQ", "半全组合"},
      {"SPF", "胜平负"},
      {"JQS", "进球数"},
      {"SXP", "上下盘"},
      {"CBF", "猜比分"},
      {"BQC", "半全场"},
  };
  // Whole codes must be tried before the letter patterns below, which would also catch some of
  // them: "H2" would become "和数选" and "XT" would become "选T型".
  for (const TFixed& fixed : kFixed) {
    if (code == fixed.code) return fixed.name;
  }
  // The part after the first byte, which the patterns below put into the name: "X10" leaves "10".
  std::string rest = code.size() > 1 ? std::string(code.substr(1)) : std::string();
  if (code.size() == 2 && code[0] == 'Y') {
    char c = code[1];
    if (lt == kLotKlsf) return "通选" + rest;
    if (lt == kLotNyfc36) {
      if (c == '1') return "好彩1数字";
      if (c == 'S') return "好彩1生肖";
      if (c == 'J') return "好彩1季节";
      if (c == 'F') return "好彩1方位";
      return "好彩" + rest;
    }
    return "好运" + rest;
  }
  if (!code.empty() && code[0] == 'T') return "通选";
  if (!code.empty() && code[0] == 'H') return "和数选";
  // Tests the second character, so "3F" gives "复选3星". Codes starting with Y (two characters), T or
  // H have already been answered above.
  if (code.size() >= 2 && code[1] == 'F') return "复选" + std::string(1, code[0]) + "星";
  // Must precede the general R rule, which would show the letter itself: "任选A".
  if (code == "RA") return lt == kLotHero ? "任十" : "任选十";
  if (code.size() == 2 && code[0] == 'R') {
    if (lt == kLotHero) {
      static const char* const kNumerals[] = {"零", "一", "二", "三", "四",
                                              "五", "六", "七", "八", "九"};
      char c = code[1];
      // Only a digit may index the numerals, so "R5" gives "任五"; any other character is kept as it
      // is.
      return std::string("任") + (c >= '0' && c <= '9' ? kNumerals[c - '0'] : rest);
    }
    return "任选" + rest;
  }
  if (code.size() >= 2 && code[1] == 'D') {
    if (lt == kLotSsc || lt == kLotJxSsc) return std::string(1, code[0]) + "星";
    return std::string(code);
  }
  // "X3" reads "单选3", "直选3" or "选3型" depending on the lottery; PlayCodeOfName maps all three back
  // to "X3".
  if (code.size() >= 2 && code[0] == 'X') {
    if (lt == kLotK2) return "单选" + rest;
    if (lt == kLotKlsf) return "直选" + rest;
    return "选" + rest + "型";
  }
  return std::string(code);
}

std::string TLotBuyBase::PlayCodeOfName(std::string_view name) {
  struct TAlias {
    const char* name;
    const char* code;
  };
  // Several names may share one code. Going from code to name and back need not return the same
  // code: "S1" is shown as "和值直选", which maps to "S".
  static const TAlias kAliases[] = {
      {"直选", "1"},          {"组选", "6"},
      {"直选包号", "F1"},     {"组三复式", "F3"},
      {"组三包号", "F3"},     {"组六复式", "F6"},
      {"组六包号", "F6"},     {"A", "1D"},
      {"1星", "1D"},          {"B", "2D"},
      {"2星", "2D"},          {"3星", "3D"},
      {"4星", "4D"},          {"5星", "5D"},
      {"大小单双", "DD"},     {"二星复式", "F2"},
      {"二星组选", "Z2"},     {"选前二组选", "Z2"},
      {"选前三组选", "Z3"},   {"顺一", "Q1"},
      {"选前二直选", "Q2"},   {"顺二", "Q2"},
      {"选前三直选", "Q3"},   {"顺三", "Q3"},
      {"围一", "W1"},         {"围二", "W2"},
      {"围三", "W3"},         {"围四", "W4"},
      {"二星包点", "S2"},     {"二星组选包点", "S2"},
      {"二星直选包点", "H2"}, {"和值直选", "S"},
      {"和值组三", "S3"},     {"和值组六", "S6"},
      {"和值组选", "S9"},     {"通选", "TX"},
      {"和数选", "HS"},       {"复选2星", "2F"},
      {"复选3星", "3F"},      {"复选4星", "4F"},
      {"复选5星", "5F"},      {"5星通选", "5T"},
      {"比分投注", "BF"},     {"半全组合", "BQ"},
      {"胜平负", "SPF"},      {"进球数", "JQS"},
      {"上下盘", "SXP"},      {"猜比分", "CBF"},
      {"半全场", "BQC"},      {"任选一", "R1"},
      {"任一", "R1"},         {"任选二", "R2"},
      {"任二", "R2"},         {"任选三", "R3"},
      {"任三", "R3"},         {"任选四", "R4"},
      {"任四", "R4"},         {"任选五", "R5"},
      {"任五", "R5"},         {"任选六", "R6"},
      {"任六", "R6"},         {"任选七", "R7"},
      {"任七", "R7"},         {"任选八", "R8"},
      {"任八", "R8"},         {"任选九", "R9"},
      {"任九", "R9"},         {"任选十", "RA"},
      {"任十", "RA"},         {"好运特", "XT"},
      {"直选好运特", "XT"},   {"选1型", "X1"},
      {"单选1", "X1"},        {"直选1", "X1"},
      {"选2型", "X2"},        {"单选2", "X2"},
      {"直选2", "X2"},        {"选3型", "X3"},
      {"单选3", "X3"},        {"直选3", "X3"},
      {"选4型", "X4"},        {"直选4", "X4"},
      {"选5型", "X5"},        {"直选5", "X5"},
      {"选6型", "X6"},        {"选7型", "X7"},
      {"选8型", "X8"},        {"选9型", "X9"},
      {"选10型", "X10"},      {"好彩1数字", "Y1"},
      {"好彩1生肖", "YS"},    {"好彩1季节", "YJ"},
      {"好彩1方位", "YF"},
  };
  for (const TAlias& alias : kAliases) {
    if (name == alias.name) return alias.code;
  }
  static const char* const kLuckyPrefixes[] = {"好运", "通选", "好彩"};
  for (const char* prefix : kLuckyPrefixes) {
    std::string_view p(prefix);
    // Sizes are in UTF-8 bytes, so exactly one ASCII digit from 1 to 5 may follow the prefix:
    // "好运3" gives "Y3".
    if (name.size() == p.size() + 1 && name.substr(0, p.size()) == p && name.back() >= '1' &&
        name.back() <= '5') {
      return std::string("Y") + name.back();
    }
  }
  // Any other "任选" name takes the character after it; a whole UTF-8
  // character is taken so the code stays valid text.
  std::string_view any = "任选";
  if (name.size() > any.size() && name.substr(0, any.size()) == any) {
    std::string_view after = name.substr(any.size());
    unsigned char lead = static_cast<unsigned char>(after[0]);
    // The lead byte tells how many bytes the character has. "任选5" takes one byte and gives "R5"; a
    // Chinese character usually takes three. A text that ends too early is no problem, as substr
    // stops at its end.
    size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::string code = "R";
    code.append(after.substr(0, length));
    return code;
  }
  // A name no rule knows is returned unchanged, so a code such as "R5" passes through. "A" and "B"
  // do not, since the alias table turns them into "1D" and "2D".
  return std::string(name);
}

std::string TLotBuyBase::PlayNameOfBet(std::string_view betText, int32_t lotteryType) {
  size_t bar = betText.find('|');
  // Without a bar, or with nothing before it, there is no play code and the answer is empty.
  if (bar == std::string_view::npos || bar == 0) return {};
  return PlayName(betText.substr(0, bar), lotteryType);
}

// ---------------------------------------------------------------- display forms

std::string TLotBuyBase::BetDisplayText(std::string_view betText, int32_t lotteryType) {
  if (lotteryType == kLotK2) {
    std::string out;
    for (size_t i = 0; i < betText.size();) {
      // Pairs are taken greedily from the left at whatever position they start: "1003" gives "1●3"
      // and "000" gives "●0". This lottery returns before the "|" handling, so its texts get no
      // bracketed play name.
      if (betText.compare(i, 2, "00") == 0) {
        out += "●";
        i += 2;
      } else {
        out += betText[i++];
      }
    }
    return out;
  }
  size_t bar = betText.find('|');
  if (bar == std::string_view::npos || bar == 0) return std::string(betText);
  std::string_view code = betText.substr(0, bar);
  std::string numbers(betText.substr(bar + 1));
  // Only the digits 1, 2, 4 and 5 become words, and separators stay: "DD|2,5" is shown as
  // "[大小单双]大,单".
  if (code == "DD") {
    std::string words;
    for (char ch : numbers) {
      switch (ch) {
        case '1':
          words += "小";
          break;
        case '2':
          words += "大";
          break;
        case '4':
          words += "双";
          break;
        case '5':
          words += "单";
          break;
        default:
          words += ch;
      }
    }
    numbers = words;
  }
  std::string shown = "[";
  shown.append(PlayName(code, lotteryType)).append("]").append(numbers);
  return shown;
}

std::string TLotBuyBase::MatchWeekday(int32_t yyyymmdd) {
  using namespace std::chrono;
  year_month_day date{year(yyyymmdd / 10000), month(static_cast<unsigned>(yyyymmdd / 100 % 100)),
                      day(static_cast<unsigned>(yyyymmdd % 100))};
  // Rejects zero, negative numbers and impossible dates such as 20240230 before the conversion to
  // a weekday.
  if (yyyymmdd <= 0 || !date.ok()) return {};
  static const char* const kWords[] = {"日", "一", "二", "三", "四", "五", "六"};
  // c_encoding counts from Sunday as 0, which fixes the order of kWords: 20240315, a Friday, is 5
  // and gives "五".
  return kWords[weekday(sys_days(date)).c_encoding()];
}

std::string TLotBuyBase::IssueDisplayText(int32_t lt, int32_t issue) {
  if (issue <= 0) return "-";
  // Two ways to split the number: q and r cut off a three-digit draw, h and s a two-digit one.
  // 90315042 gives q 90315 and r 42, or h 903150 and s 42.
  long long q = issue / 1000, r = issue % 1000, h = issue / 100, s = issue % 100;
  std::string decimal = std::to_string(issue);
  // Padding q to six digits restores the zero an integer loses in the year: 90315042 gives
  // "20090315042".
  std::string longForm = "20" + Padded(q, 6) + Padded(r, 3);
  switch (IssueFormOf(lt)) {
    case TIssueForm::kSixDigits:
      return Padded(issue, 6);
    case TIssueForm::kMatchWeek:
      return "周" + MatchWeekday(issue) + " " + Padded(s, 2);
    case TIssueForm::kDayAndDraw:
      return std::to_string(h) + Padded(s, 2);
    case TIssueForm::kSscForm:
      // A ten-digit issue already carries the century, the others get it from longForm; substr
      // then drops it from both. 2009031542 gives "09031542" and 90315042 gives "090315042".
      return (decimal.size() == 10 ? std::to_string(h) + Padded(s, 2) : longForm).substr(2);
    case TIssueForm::kLongForm:
      return longForm.substr(2);
    case TIssueForm::kEightDigits:
      return Padded(issue, 8);
    case TIssueForm::kDayOrEight:
      // Both branches print every digit; only numbers shorter than eight digits gain zeros, so
      // 9090901 becomes "09090901".
      return issue > 2009090900 ? std::to_string(h) + Padded(s, 2) : Padded(issue, 8);
    case TIssueForm::kHeroForm: {
      std::string hundreds = std::to_string(h);
      // Drops the century and keeps up to six date digits: 2009031542 gives "090315K042". The size
      // test is needed because substr(2) throws on a one-character text, which any issue below
      // 1000 produces.
      return (hundreds.size() > 2 ? hundreds.substr(2, 6) : std::string()) + "K0" + Padded(s, 2);
    }
    case TIssueForm::kDayDashDraw:
      // 90315042 gives "090315-042".
      return Padded(q, 6) + "-" + Padded(r, 3);
    case TIssueForm::kDecimal:
      break;
  }
  return decimal;
}

// ---------------------------------------------------------------- state texts

std::string TLotBuyBase::OrderStateText(int32_t code) {
  switch (code) {
    case 0:
      return "等待处理";
    case 1:
      return "等待出票";
    case 5:
      return "抢购中";
    case 6:
      return "满员";
    case 7:
      return "已取消";
    case 10:
      return "出票中";
    case 11:
      return "提交出票";
    case 12:
      return "已出票";
    case 80:
      return "取消奖金发放";
    case 90:
      return "取消交易";
    case 99:
      return "完成结算";
    default:
      return "未知状态";
  }
}

// Chase codes are a separate set from the order codes, although numbers overlap: 90 is a completed
// chase here but a cancelled transaction in OrderStateText. Passing a code to the wrong function
// gives a plausible but false text.
std::string TLotBuyBase::ChaseStateText(int32_t code) {
  switch (code) {
    case 0:
      return "活动状态";
    case 5:
      return "抢购中";
    case 6:
      return "满员";
    case 7:
      return "用户取消";
    case 70:
      return "强制取消";
    case 72:
      return "中奖撤单";
    case 80:
      return "中奖终止";
    case 90:
      return "完成追号";
    default:
      return "未知状态";
  }
}

std::string TLotBuyBase::SyndicateStateText(int32_t cancelFlag, int32_t finishFlag,
                                            int64_t sharesSold, int64_t totalShares) {
  // The order sets the precedence: a cancelled syndicate reads "取消" even if it is also finished or
  // full. The share counts matter only when neither flag is positive; 50 of 100 sold gives "未满",
  // 100 of 100 gives "满员".
  if (cancelFlag > 0) return "取消";
  if (finishFlag > 0) return "完成";
  if (sharesSold < totalShares) return "未满";
  return "满员";
}
