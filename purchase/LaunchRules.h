// The arithmetic and the checks of a syndicate launch in the purchase
// dialogs: the share price, what the launcher pays, and the first rule a
// launch breaks, with the field it concerns. Kept apart from the widgets so
// both purchase dialogs read the same rules.
#pragma once

#include <QString>
#include <cstdint>

namespace purchase {

struct TLaunchInput {
  int64_t amount = 0;  // the purchase's amount, whole yuan (all issues)
  int64_t issues = 1;  // issues bought (the quick dialog may buy several)
  int64_t shares = 0;
  int64_t own = 0;
  int64_t lock = 0;  // guaranteed shares as typed
  bool baoDi = false;
  bool quick = false;
};

// Amounts in 1/10000 yuan, each rounded to the nearest.
struct TLaunchMoney {
  int64_t perShare = 0;  // one share of one issue
  int64_t own = 0;       // own shares × per share
  int64_t lock = 0;      // guaranteed shares × per share
};

// The shown amounts; a share count of 0 or less is taken as 1 here.
TLaunchMoney LaunchMoney(const TLaunchInput& in);

enum class TLaunchField { None, ShareCount, OwnerChipCount, LockCount };

struct TLaunchCheck {
  QString message;  // "" when the launch may go on
  TLaunchField focus = TLaunchField::None;
  int64_t offer = 0;  // a share count that divides the amount, offered to the customer
  bool Ok() const { return message.isEmpty(); }
};

// The first rule the launch breaks: shares, the 1-yuan share, shares that do
// not divide the amount of one issue to the fen (with the smallest count above
// that does), the launcher's own part, the guarantee, own plus guarantee.
TLaunchCheck CheckLaunch(const TLaunchInput& in);

// Guaranteed shares that count: none while the guarantee is off.
inline int64_t LockCountOf(const TLaunchInput& in) { return in.baoDi ? in.lock : 0; }

}  // namespace purchase
