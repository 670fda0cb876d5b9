// Readers of the football pool files: the 14-match pools (11, 16, 19), the
// goals pools (12, 18) and the odds bets (41, 42).
#include <string>
#include <string_view>
#include <vector>

#include "betfiles/GbkText.h"
#include "betfiles/ReaderSupport.h"
#include "betfiles/Readers.h"

namespace betfiles {

using namespace gbktext;

namespace {

bool BeginsLikePool(std::string_view s) {
  return !s.empty() && (s[0] == '#' || s[0] == '(' || IsDigit(s[0]));
}

// One position of a pool bet: "#" for no result, a result as it is, several
// results as a choice "(…)".
void AppendPosition(std::string& bet, std::string_view results) {
  if (results.empty())
    bet += '#';
  else if (results.size() == 1)
    bet += results;
  else
    bet.append("(").append(results).append(")");
}

// Positions whose results are written one after another inside "[" "]"
// groups; only the result characters count, several results form a choice.
std::string GroupsToCompact(std::string_view s, std::string_view results) {
  std::string bet;
  std::size_t i = 0;
  while ((i = Find(s, "[", i)) != npos) {
    const std::size_t close = Find(s, "]", i + 1);
    if (close == npos) break;
    AppendPosition(bet, KeepChars(s.substr(i + 1, close - i - 1), results));
    i = close + 1;
  }
  return bet;
}

// 足彩缩水霸主 and 进球彩霸主: numbered bets ("n:" items) or "[…]" group lines,
// up to the dashed line under the list.
void ReadBazhu(TReadContext& ctx, std::string_view itemSeparator, std::string_view results,
               std::size_t itemLonger, std::size_t groupLonger) {
  static const std::string kEnd = "--------------";
  TLine line;
  while (ctx.Next(line)) {
    if (Contains(line.text, kEnd)) break;
    if (Contains(line.text, ":")) {
      for (std::string_view item : Split(line.text, itemSeparator)) {
        if (!Contains(item, ":")) continue;
        ctx.ByGroupIfLonger(TrimView(After(item, ":")), itemLonger);
      }
    } else if (Contains(line.text, "[")) {
      ctx.ByGroupIfLonger(GroupsToCompact(line.text, results), groupLonger);
    }
  }
}

// 百博足彩 and 百博进球彩: "0001单：…" items four spaces apart.
void ReadBaibo(TReadContext& ctx, std::size_t longer) {
  static const std::string kMark = Gbk("0001单");
  static const std::string kColon = Gbk("：");
  TStartMark start(kMark, TStartAt::WithMark);
  TLine line;
  while (ctx.Next(line)) {
    if (!start.Reached(line) || !Contains(line.text, kColon)) continue;
    for (std::string_view item : Split(line.text, "    ")) {
      const std::size_t p = Find(item, kColon);
      if (p == npos) continue;
      ctx.ByGroupIfLonger(RemoveChars(item.substr(p + kColon.size()), " "), longer);
    }
  }
}

// "玩玩" files: numbered bets "n: …" up to the total line "一共…".
template <typename Normalise>
void ReadWanwan(TReadContext& ctx, Normalise normalise, std::size_t longer) {
  ForWanwanBets(ctx,
                [&](std::string_view t) { ctx.ByGroupIfLonger(normalise(TrimView(t)), longer); });
}

// Pools standard: one bet a line, optionally labelled "[…]", the positions
// compact or separated by "-", "," or " ". The list ends at the first line
// that is not a bet.
void PoolStandard(TReadContext& ctx) {
  TLine line;
  std::string bet;
  while (ctx.Next(line)) {
    const std::string_view prefix = BracketPrefix(line.text);
    const std::string_view rest = TrimView(line.text.substr(prefix.size()));
    const std::size_t dollar = Find(rest, "$");
    if (dollar != npos && dollar >= 1) {  // a banker bet
      ctx.Multiple(std::string(prefix) + std::string(rest));
      continue;
    }
    const std::vector<std::string_view> items = SplitAny(rest, "-, ");
    if (items.size() > 2)
      bet = CompactItems(items);
    else
      bet = rest;
    if (!BeginsLikePool(bet)) break;
    ctx.ByGroup(std::string(prefix) + bet);
  }
}

// 足彩Qelvo: the product's own result file; without its name in the first
// line the file is a plain list.
void PoolQelvo(TReadContext& ctx) {
  static const std::string kMark = Gbk("[投注处理结果]");
  TLine line;
  if (!FirstLineNames(ctx, "Qelvo", ReadPoolPlain, line)) return;
  TStartMark start(kMark, TStartAt::AfterMark);
  while (ctx.Next(line)) {
    if (!start.Reached(line)) continue;
    if (Contains(line.text, "<")) break;
    const std::size_t p = Find(line.text, ": ");
    if (p == npos) continue;
    for (std::string_view item : Split(line.text.substr(p + 2), "  ")) {
      const std::string bet = RemoveChars(TrimView(item), "-");
      if (BeginsLikePool(bet)) ctx.ByGroup(bet);
    }
  }
}

void PoolWanwan(TReadContext& ctx) {
  ReadWanwan(
      ctx, [](std::string_view t) { return ReplaceAll(RemoveChars(t, ","), "X", "#"); }, 0);
}

// 智能投注师: lines of results "3", "1", "0" and "*" for an empty match.
void PoolTouzhushi(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line)) {
    const std::string_view t = line.text;
    if (t.size() <= 13 || (t[0] != '*' && t[0] != '0' && t[0] != '1' && t[0] != '3')) continue;
    const std::string s = ReplaceAll(t, "*", "#");
    std::string bet;
    for (std::string_view item : SplitAny(s, " ,-_")) {
      if (item.empty())
        bet += '#';
      else if (item.size() == 2 || item.size() == 3)
        bet.append("(").append(item).append(")");
      else
        bet += item;
    }
    ctx.ByFourteen(bet);
  }
}

// 智能投注师专家版 and 足彩缩水大师: after the "单:" header, bets four spaces
// apart; only the results and the choice brackets are kept.
void PoolExpert(TReadContext& ctx) {
  static const std::string kMark = Gbk("单:");
  TStartMark start(kMark, TStartAt::AfterMark);
  TLine line;
  while (ctx.Next(line)) {
    if (!start.Reached(line) || line.text.size() <= 13) continue;
    const std::string tabbed = ReplaceAll(line.text, "    ", "\t");
    for (std::string_view item : Split(tabbed, "\t"))
      ctx.ByGroupIfLonger(KeepChars(item, "()013"), 12);
  }
}

void PoolBaibo(TReadContext& ctx) { ReadBaibo(ctx, 11); }

// 火红足彩: after the dashed header, "n:" items two spaces apart.
void PoolHuohong(TReadContext& ctx) {
  TStartMark start("-------", TStartAt::AfterMark);
  TLine line;
  while (ctx.Next(line)) {
    if (!start.Reached(line) || !Contains(line.text, ":")) continue;
    for (std::string_view item : Split(line.text, "  ")) {
      if (!Contains(item, ":")) continue;
      ctx.ByGroupIfLonger(RemoveChars(After(item, ":"), " ,"), 13);
    }
  }
}

// 雨雪足彩: fourteen digits a line, the digits 4, 6, 7 and 8 standing for the
// double and triple choices.
void PoolYuxue(TReadContext& ctx) {
  static const std::string kMark = Gbk("雨雪");
  TStartMark start(kMark, TStartAt::AfterMark);
  TLine line;
  std::string bet;
  while (ctx.Next(line)) {
    if (!start.Reached(line) || line.text.size() != 14) continue;
    bet.clear();
    for (char c : line.text) {
      switch (c) {
        case '4':
          bet += "(10)";
          break;
        case '6':
          bet += "(30)";
          break;
        case '7':
          bet += "(31)";
          break;
        case '8':
          bet += "(310)";
          break;
        default:
          bet += c;
      }
    }
    ctx.ByFourteen(bet);
  }
}

void PoolSuoshuiBazhu(TReadContext& ctx) { ReadBazhu(ctx, "     ", "013", 13, 13); }

// 足彩过滤霸主: every line is one bet.
void PoolGuolvBazhu(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line)) {
    const std::string bet = RemoveChars(line.text, " ");
    if (!bet.empty()) ctx.Single(bet);
  }
}

// 精打细算: files carrying the product's name list bets under a dashed line;
// other files are runs of fourteen results.
void PoolJingda(TReadContext& ctx) {
  static const std::string kName = Gbk("精打细算");
  TLine line;
  bool named = false;
  while (!named && ctx.Next(line)) named = Contains(line.raw, kName);
  ctx.Rewind();
  if (!named) {
    while (ctx.Next(line))
      for (std::size_t i = 0; i + 14 <= line.text.size(); i += 14)
        ctx.Single(line.text.substr(i, 14));
    return;
  }
  TStartMark start("-------", TStartAt::AfterMark);
  while (ctx.Next(line)) {
    if (!start.Reached(line) || line.text.size() < 14) continue;
    // The choice brackets stay: without them a choice would read as extra matches.
    ctx.ByGroupIfLonger(KeepChars(line.text, "()013"), 13);
  }
}

// 足彩668: a table whose rows start with the bet number; the results of the
// fourteen matches stand in columns 11 to 62, "/" between matches.
void Pool668(TReadContext& ctx) {
  static const std::string kTitle = Gbk("小复式");
  static const std::string kTotal = Gbk("合计");
  TLine line;
  if (!FirstLineNames(ctx, kTitle, PoolStandard, line)) return;
  bool started = false;
  while (ctx.Next(line)) {
    if (!started) {
      started = line.text.substr(0, 6) == "1     ";
      if (!started) continue;
    }
    if (Contains(line.text, kTotal)) break;
    if (line.text.size() <= 10) continue;
    const std::string_view field = TrimView(line.text.substr(10, 52));
    ctx.ByFourteen(CompactItems(Split(field, "/")));
  }
}

// 聪明足彩: "…注：" followed by the results, "," or "-" between matches.
void PoolCongming(TReadContext& ctx) {
  static const std::string kMark = Gbk("注：");
  TLine line;
  while (ctx.Next(line)) {
    const std::size_t p = Find(line.text, kMark);
    if (p == npos || p < 1) continue;
    ctx.ByFourteen(CompactItems(SplitAny(TrimView(line.text.substr(p + kMark.size())), ",-")));
  }
}

// The colon reader of the goals pool's Qelvo file.
void GoalsQelvo(TReadContext& ctx) {
  TLine line;
  if (!FirstLineNames(ctx, "Qelvo", ReadPoolPlain, line)) return;
  TStartMark start(" 1:", TStartAt::WithMark);
  do {
    if (!start.Reached(line)) continue;
    ForQelvoColonBets(line.text,
                      [&](std::string_view bet) { ctx.ByGroupIfLonger(RemoveChars(bet, "-"), 7); });
  } while (ctx.Next(line));
}

void GoalsWanwan(TReadContext& ctx) {
  ReadWanwan(
      ctx, [](std::string_view t) { return RemoveChars(t, ","); }, 7);
}

void GoalsBazhu(TReadContext& ctx) { ReadBazhu(ctx, "      ", "0123", 7, 11); }

void GoalsSuoshui(TReadContext& ctx) {
  static const std::string kMark = Gbk("单:");
  TStartMark start(kMark, TStartAt::AfterMark);
  TLine line;
  while (ctx.Next(line)) {
    if (!start.Reached(line) || line.text.size() <= 7) continue;
    ctx.ByGroupIfLonger(KeepChars(line.text, "()0123"), 7);
  }
}

// 欢乐进球彩: a titled file lists its bets under a dashed line; a file whose
// first line is already a bet has no title.
void GoalsHuanle(TReadContext& ctx) {
  TLine line;
  if (!ctx.Next(line)) return;
  bool started = line.text[0] >= '0' && line.text[0] <= '3';
  do {
    if (!started) {
      started = Contains(line.raw, "---------");
      continue;
    }
    if (!Contains(line.text, ":")) continue;
    for (std::string_view item : Split(line.text, "  ")) {
      if (!Contains(item, ":")) continue;
      ctx.ByGroupIfLonger(RemoveChars(TrimView(After(item, ":")), "-"), 7);
    }
  } while (ctx.Next(line));
}

void GoalsBaibo(TReadContext& ctx) { ReadBaibo(ctx, 7); }

}  // namespace

std::string CompactItems(const std::vector<std::string_view>& items) {
  std::string bet;
  for (std::string_view raw : items) AppendPosition(bet, TrimView(raw));
  return bet;
}

void ReadPoolStandard(TReadContext& ctx) { PoolStandard(ctx); }

void ReadPoolPlain(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line)) {
    if (!BeginsLikePool(line.text)) break;
    ctx.ByGroup(line.text);
  }
}

void ReadGoalsStandard(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line))
    if (line.text.size() >= 8) ctx.ByGroup(line.text);
}

void ReadOddsStandard(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line)) {
    const std::string_view t = line.text;
    if (t.size() < 4 || t[3] != '|' || Count(t, '|') != 2) continue;
    if (Contains(t, "/"))
      ctx.Multiple(t);
    else
      ctx.Single(t);
  }
}

const std::vector<TReader>& PoolReaders() {
  static const std::vector<TReader> readers = {
      PoolStandard, PoolQelvo,   PoolWanwan, PoolTouzhushi,    PoolExpert,
      PoolBaibo,    PoolHuohong, PoolYuxue,  PoolSuoshuiBazhu, PoolGuolvBazhu,
      PoolJingda,   PoolExpert,  Pool668,    PoolCongming,
  };
  return readers;
}

const std::vector<TReader>& GoalsReaders() {
  static const std::vector<TReader> readers = {
      GoalsQelvo, GoalsWanwan, GoalsBazhu, GoalsSuoshui, GoalsHuanle, GoalsBaibo,
  };
  return readers;
}

}  // namespace betfiles
