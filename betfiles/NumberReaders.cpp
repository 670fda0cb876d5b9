// Readers of the pick-number (kind 1) and digit-position (kind 0) files.
#include <string>
#include <string_view>
#include <vector>

#include "betfiles/GbkText.h"
#include "betfiles/ReaderSupport.h"
#include "betfiles/Readers.h"

namespace betfiles {

using namespace gbktext;

namespace {

// Every item of a line that carries a label ("n:", "n单:") and then a bet.
template <typename Take>
void ForLabelled(std::string_view text, std::string_view separator, std::string_view label,
                 Take take) {
  for (std::string_view item : Split(text, separator)) {
    const std::size_t p = Find(item, label);
    if (p != npos) take(TrimView(item.substr(p + label.size())));
  }
}

// Numbers written with or without their leading zero, one bet.
std::string PaddedNumbers(const std::vector<std::string_view>& numbers) {
  std::string bet;
  for (std::string_view raw : numbers) {
    const std::string_view n = TrimView(raw);
    if (n.empty()) continue;
    if (!bet.empty()) bet += ' ';
    AppendTwoDigits(bet, n);
  }
  return bet;
}

void SingleIfAny(TReadContext& ctx, std::string_view bet) {
  if (!bet.empty()) ctx.Single(bet);
}

// "nn单: …" items `separator` apart from the line with the first bet's number
// `gbkMark`; a bet counts when longer than `longer` characters.
void ReadNumberedSingles(TReadContext& ctx, const std::string& gbkMark, std::string_view separator,
                         std::size_t longer) {
  TStartMark start(gbkMark, TStartAt::WithMark);
  TLine line;
  while (ctx.Next(line)) {
    if (!start.Reached(line) || !Contains(line.text, ": ")) continue;
    ForLabelled(line.text, separator, ": ", [&](std::string_view bet) {
      if (bet.size() > longer) ctx.Single(bet);
    });
  }
}

// Lines "n<marker>" followed by numbers `separator` apart, which are written
// with or without their leading zero.
void ReadPaddedAfter(TReadContext& ctx, std::string_view marker, std::string_view separator) {
  TLine line;
  while (ctx.Next(line))
    if (Contains(line.text, marker))
      SingleIfAny(ctx, PaddedNumbers(Split(After(line.text, marker), separator)));
}

// Bazhu layouts: under the dashed header, "n:" items three spaces apart, each
// bet put in its family's form by `normalise`.
template <typename Normalise>
void ReadBazhuItems(TReadContext& ctx, Normalise normalise) {
  TStartMark start("--------------", TStartAt::AfterMark);
  TLine line;
  while (ctx.Next(line)) {
    if (!start.Reached(line)) continue;
    ForLabelled(line.text, "   ", ":",
                [&](std::string_view bet) { SingleIfAny(ctx, normalise(bet)); });
  }
}

// The product's own result files: bets are numbered "n:" from the line that
// holds " 1:", several to a line two spaces apart.
void ReadQelvoColon(TReadContext& ctx, bool dropDashes) {
  TLine line;
  if (!FirstLineNames(ctx, "Qelvo", ReadBoao, line)) return;
  TStartMark start(" 1:", TStartAt::WithMark);
  while (ctx.Next(line)) {
    if (!start.Reached(line)) continue;
    ForQelvoColonBets(line.text, [&](std::string_view bet) {
      if (dropDashes)
        SingleIfAny(ctx, RemoveChars(bet, "-"));
      else
        SingleIfAny(ctx, bet);
    });
  }
}

void NumberQelvo(TReadContext& ctx) { ReadQelvoColon(ctx, false); }
void NumberJinyinQelvo(TReadContext& ctx) { ReadQelvoColon(ctx, true); }

// 3DQelvo: the bet list between "投注清单" and "<END>", four spaces apart.
void Digit3DQelvo(TReadContext& ctx) {
  static const std::string kMark = Gbk("投注清单");
  TLine line;
  if (!FirstLineNames(ctx, "Qelvo", ReadBoao, line)) return;
  TStartMark start(kMark, TStartAt::AfterMark);
  while (ctx.Next(line)) {
    if (!start.Reached(line)) continue;
    if (Contains(line.text, "<END>")) break;
    for (std::string_view item : Split(line.text, "    ")) {
      const std::string_view bet = TrimView(item);
      if (bet.size() == 3) ctx.Single(bet);
    }
  }
}

// 旋转矩阵(WheelStar): lines of two-digit numbers up to the "#" summary.
void NumberWheelStar(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line)) {
    if (Contains(line.text, "#")) break;
    bool numbers = true;
    for (std::string_view item : Split(line.text, " ")) {
      if (item.empty()) continue;
      numbers = numbers && item.size() == 2 && IsDigit(item[0]) && IsDigit(item[1]);
    }
    if (numbers) ctx.Single(line.text);
  }
}

// 双色球玩玩: after "n: " the six red numbers stand in columns 5 to 22 and the
// blue number in columns 27 and 28.
void NumberSsqWanwan(TReadContext& ctx) {
  ForWanwanBets(ctx, [&](std::string_view t) {
    if (t.size() >= 28) ctx.Single(std::string(t.substr(4, 18)) + std::string(t.substr(26, 2)));
  });
}

// 博彩神: "nn单: …" items three spaces apart.
void NumberBocaishen(TReadContext& ctx) {
  static const std::string kMark = Gbk("01单");
  ReadNumberedSingles(ctx, kMark, "   ", 5);
}

// 旋转矩阵(特殊): "n> numbers".
void NumberWheelSpecial(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line))
    if (Contains(line.text, "> ")) SingleIfAny(ctx, TrimView(After(line.text, "> ")));
}

// 乐透玩玩: "n: numbers" up to the total line.
void NumberLottoWanwan(TReadContext& ctx) {
  ForWanwanBets(ctx, [&](std::string_view t) { SingleIfAny(ctx, TrimView(t)); });
}

// 雨雪彩票软件: "n:  numbers" with numbers two spaces apart.
void NumberYuxue(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line))
    if (Contains(line.text, ":  "))
      SingleIfAny(ctx, TrimView(ReplaceAll(After(line.text, ":  "), "  ", " ")));
}

// 天机彩票组合: the bets under the issue line, six spaces apart, up to the
// list of candidate numbers.
void NumberTianji(TReadContext& ctx) {
  static const std::string kMark = Gbk("期");
  static const std::string kEnd = Gbk("候选球");
  TStartMark start(kMark, TStartAt::AfterMark);
  TLine line;
  while (ctx.Next(line)) {
    if (!start.Reached(line)) continue;
    if (Contains(line.text, kEnd)) break;
    if (line.text.size() < 9) continue;
    for (std::string_view item : Split(line.text, "      "))
      SingleIfAny(ctx, TrimView(ReplaceAll(item, "  ", " ")));
  }
}

// 易博彩票分析软件: "n - 1,2,3,…".
void NumberYibo(TReadContext& ctx) { ReadPaddedAfter(ctx, " - ", ","); }

// 超级红球: the numbers begin in column 12; 33-character lines are rulers.
void NumberChaojiHongqiu(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line)) {
    if (line.text.size() == 33 || line.text.size() < 12) continue;
    SingleIfAny(ctx, TrimView(ReplaceAll(line.text.substr(11), "  ", " ")));
  }
}

// 阳光精彩双色球: "nnn:1 2 3 4 5 6 7;…" with ";" after every bet.
void NumberYangguang(TReadContext& ctx) {
  TStartMark start("001:", TStartAt::WithMark);
  TLine line;
  std::string bet;
  std::string number;
  auto endNumber = [&]() {
    if (number.empty()) return;
    if (!bet.empty()) bet += ' ';
    AppendTwoDigits(bet, number);
    number.clear();
  };
  auto endBet = [&]() {
    endNumber();
    SingleIfAny(ctx, bet);
    bet.clear();
  };
  while (ctx.Next(line)) {
    if (!start.Reached(line)) continue;
    const std::size_t p = Find(line.text, ":");
    if (p == npos) continue;
    for (char c : line.text.substr(p + 1)) {
      if (IsDigit(c))
        number += c;
      else if (c == ' ')
        endNumber();
      else if (c == ';')
        endBet();
    }
    endBet();
  }
}

// 北京人工缩水: "n: 1 2 3 …".
void NumberBeijing(TReadContext& ctx) { ReadPaddedAfter(ctx, ": ", " "); }

// 火红博彩: "nnnn单: …" items two spaces apart.
void NumberHuohong(TReadContext& ctx) {
  static const std::string kMark = Gbk("0001单");
  ReadNumberedSingles(ctx, kMark, "  ", 7);
}

// 撒网优选法 and 福彩之星: numbered rows, the bet after the number's separator.
void ReadNumberedRows(TReadContext& ctx, std::string_view firstRow, std::string_view separator) {
  TLine line;
  bool started = false;
  while (ctx.Next(line)) {
    if (!started) {
      started = line.text.substr(0, firstRow.size()) == firstRow;
      if (!started) continue;
    }
    if (Contains(line.text, separator)) SingleIfAny(ctx, TrimView(After(line.text, separator)));
  }
}
void NumberSawang(TReadContext& ctx) { ReadNumberedRows(ctx, "1  ", " "); }
void NumberFucaiStar(TReadContext& ctx) { ReadNumberedRows(ctx, "1\t", "\t"); }

// 金字塔彩票软件: "n) numbers" items two spaces apart.
void NumberJinzita(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line))
    if (Contains(line.text, ") "))
      ForLabelled(line.text, "  ", ") ", [&](std::string_view bet) { SingleIfAny(ctx, bet); });
}

// 财神到: all bets in the first line, one after the other, each of the same
// length: 21 characters for two-zone bets, otherwise as many numbers as rise.
void NumberCaishendao(TReadContext& ctx) {
  TLine line;
  if (!ctx.Next(line)) return;
  const std::string_view t = line.text;
  std::size_t width = 0;
  if (Contains(t, "+")) {
    width = 21;
  } else {
    int previous = -1;
    for (std::size_t i = 0; i < 60 && 3 * i + 2 <= t.size(); ++i) {
      const char a = t[3 * i];
      const char b = t[3 * i + 1];
      if (!IsDigit(a) || !IsDigit(b)) break;
      const int n = (a - '0') * 10 + (b - '0');
      if (n <= previous) {
        width = 3 * i;
        break;
      }
      previous = n;
    }
  }
  if (width == 0) return;
  for (std::size_t i = 0; i < t.size(); i += width) SingleIfAny(ctx, TrimView(t.substr(i, width)));
}

// 双色球缩水王: lines whose "+ " stands in column 12 or later.
void NumberSsqSuoshui(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line))
    if (Find(line.text, "+ ", 11) != npos)
      SingleIfAny(ctx, TrimView(ReplaceAll(line.text, "  ", " ")));
}

// 双色球霸主: under the dashed header, "n:" items three spaces apart.
void NumberSsqBazhu(TReadContext& ctx) {
  ReadBazhuItems(ctx, [](std::string_view bet) { return ReplaceAll(bet, "+", " + "); });
}

// 彩尊圣手: under the underline, lines of numbers with "+" before the blue one.
void NumberCaizun(TReadContext& ctx) {
  TStartMark start("_______________", TStartAt::AfterMark);
  TLine line;
  while (ctx.Next(line)) {
    if (!start.Reached(line)) continue;
    const std::string_view t = line.text;
    bool numberLine = IsDigit(t[0]);
    for (char c : t) numberLine = numberLine && (IsDigit(c) || c == ' ' || c == '+');
    if (!numberLine) continue;
    std::string bet;
    std::size_t i = 0;
    while (i < t.size()) {
      if (IsDigit(t[i])) {
        std::size_t j = i;
        while (j < t.size() && IsDigit(t[j])) ++j;
        if (!bet.empty()) bet += ' ';
        AppendTwoDigits(bet, t.substr(i, j - i));
        i = j;
      } else {
        if (t[i] == '+') bet += bet.empty() ? "+" : " +";
        ++i;
      }
    }
    ctx.Single(bet);
  }
}

// 分号/逗号分隔: bets separated by ";" or ",".
void NumberSeparated(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line)) {
    for (std::string_view item : SplitAny(line.text, ";,")) {
      const std::string_view bet = TrimView(item);
      if (bet.size() >= 5 && IsDigit(bet[0]) && IsDigit(bet[1]) && bet[2] == ' ') ctx.Single(bet);
    }
  }
}

// 七星彩玩玩: "n: digits" up to the total line; seven digits are one bet.
void DigitQxcWanwan(TReadContext& ctx) {
  ForWanwanBets(ctx, [&](std::string_view t) {
    const std::string bet = RemoveChars(t, " ");
    if (bet.size() == 7)
      ctx.Single(bet);
    else if (bet.size() > 7)
      ctx.Multiple(bet);
  });
}

// 斯文3D/4+1: numbers separated by spaces.
void DigitSiwen(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line)) {
    if (line.text.size() < 3) continue;
    for (std::string_view item : Split(line.text, " "))
      if (item.size() > 1) ctx.Single(item);
  }
}

// 3D/排列3霸主: under the dashed header, "n:" items three spaces apart.
void Digit3DBazhu(TReadContext& ctx) {
  ReadBazhuItems(ctx, [](std::string_view bet) { return RemoveChars(bet, " "); });
}

// 3D单选王: bets separated by ";" or ",".
void Digit3DDanxuan(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line)) {
    for (std::string_view item : SplitAny(line.text, ";,")) {
      const std::string bet = RemoveChars(item, " ");
      if (bet.size() >= 3 && IsDigit(bet[0]) && IsDigit(bet[1])) ctx.Single(bet);
    }
  }
}

}  // namespace

// Standard one-bet-a-line files of the pick-number and digit lotteries.
void ReadNumberStandard(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line)) {
    const std::string_view t = line.text;
    if (Contains(t, "(")) {
      ctx.Multiple(t);
      continue;
    }
    const std::size_t bar = Find(t, "|");
    if (bar != 1 && bar != 2) {
      ctx.Single(t);
      continue;
    }
    // A one- or two-character PlayCode: a single bet has one character per
    // position between its commas.
    const std::size_t commas = Count(t, ',');
    if (2 * commas + 1 < t.size() - bar - 1)
      ctx.Multiple(t);
    else
      ctx.Single(t);
  }
}

// 博奥彩票分析 and 彩票王软件: a bet a line up to a 4-character summary line.
void ReadBoao(TReadContext& ctx) {
  TLine line;
  while (ctx.Next(line)) {
    if (line.text.size() == 4) break;
    if (line.text.size() == 1) continue;
    ctx.Single(ReplaceAll(line.text, "  ", " "));
  }
}

const std::vector<TReader>& NumberReaders() {
  static const std::vector<TReader> readers = {
      ReadNumberStandard, NumberQelvo,        NumberQelvo,         NumberJinyinQelvo,
      ReadBoao,           NumberWheelStar,    NumberSsqWanwan,     ReadNumberStandard,
      NumberBocaishen,    NumberWheelSpecial, NumberLottoWanwan,   NumberYuxue,
      NumberTianji,       NumberYibo,         NumberChaojiHongqiu, NumberYangguang,
      NumberBeijing,      NumberHuohong,      NumberSawang,        NumberFucaiStar,
      NumberJinzita,      ReadBoao,           NumberCaishendao,    NumberSsqSuoshui,
      NumberSsqBazhu,     NumberCaizun,       NumberSeparated,
  };
  return readers;
}

const std::vector<TReader>& DigitReaders() {
  static const std::vector<TReader> readers = {
      ReadNumberStandard, NumberJinyinQelvo,  Digit3DQelvo, NumberQelvo,  DigitQxcWanwan, ReadBoao,
      NumberBocaishen,    ReadNumberStandard, DigitSiwen,   Digit3DBazhu, Digit3DDanxuan,
  };
  return readers;
}

}  // namespace betfiles
