#include "purchase/LaunchRules.h"

#include <algorithm>

namespace purchase {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// n / d rounded to the nearest, halves away from zero (n, d > 0).
int64_t RoundDiv(int64_t n, int64_t d) { return (2 * n + d) / (2 * d); }

// ceil(n / d) for n >= 0, d > 0: the "trunc(x + 0.999)" of a count times a
// tenth or a fifth, without the floating point.
int64_t CeilDiv(int64_t n, int64_t d) { return (n + d - 1) / d; }

// The smallest divisor of total that is at least from (total > 0).
int64_t SmallestDivisorFrom(int64_t total, int64_t from) {
  int64_t best = total;
  for (int64_t i = 1; i * i <= total; ++i) {
    if (total % i != 0) continue;
    if (i >= from) best = std::min(best, i);
    if (total / i >= from) best = std::min(best, total / i);
  }
  return best;
}

TLaunchCheck Refuse(const QString& text, TLaunchField focus) {
  TLaunchCheck c;
  c.message = text;
  c.focus = focus;
  return c;
}

}  // namespace

TLaunchMoney LaunchMoney(const TLaunchInput& in) {
  const int64_t shares = in.shares <= 0 ? 1 : in.shares;
  const int64_t issues = in.issues <= 0 ? 1 : in.issues;
  TLaunchMoney m;
  m.perShare = RoundDiv(in.amount * 10000, shares * issues);
  m.own = m.perShare * in.own;
  m.lock = m.perShare * in.lock;
  return m;
}

TLaunchCheck CheckLaunch(const TLaunchInput& in) {
  if (in.shares <= 0)
    return Refuse(U("对不起，您的合买方案分成份数必须大于等于1！"), TLaunchField::ShareCount);
  if (LaunchMoney(in).perShare < 10000)
    return Refuse(U("对不起，每份金额不能小于1元！"), TLaunchField::ShareCount);
  // The shares divide one issue's amount: several issues bought at once are
  // each split the same way, so a count that divides only their sum still
  // leaves a share price that is not a whole fen.
  const int64_t issues = in.issues <= 0 ? 1 : in.issues;
  const int64_t fen = in.amount * 100 / issues;
  if (fen % in.shares != 0) {
    const int64_t n = SmallestDivisorFrom(fen, in.shares);
    TLaunchCheck c =
        Refuse(U("您输入的份数除不尽方案总金额，可能会造成误差！\r\n系统建议您分成") +
                   QString::number(n) + U("份，要分成") + QString::number(n) + U("份吗？"),
               TLaunchField::ShareCount);
    c.offer = n;
    return c;
  }
  if (!in.quick && in.own <= 0)
    return Refuse(U("对不起，合买发起人至少要购买1份！"), TLaunchField::OwnerChipCount);
  if (in.quick && in.own * 10 < in.shares)
    return Refuse(U("对不起，合买发起人至少要购买合买方案总额的10%，即：") +
                      QString::number(CeilDiv(in.shares, 10)) + U("份！"),
                  TLaunchField::OwnerChipCount);
  if (in.baoDi) {
    if (in.lock * 5 < in.shares)
      return Refuse(U("对不起，您保底的份数至少为该方案的20%，即：") +
                        QString::number(CeilDiv(in.shares, 5)) + U("份！"),
                    TLaunchField::LockCount);
    if (in.lock > in.shares)
      return Refuse(U("对不起，您保底的份数应该小于等于总份数！"), TLaunchField::LockCount);
  }
  if (in.own + LockCountOf(in) > in.shares)
    return Refuse(U("对不起，您认购的份数加保底的份数应该小于等于总份数！"),
                  TLaunchField::OwnerChipCount);
  return {};
}

}  // namespace purchase
