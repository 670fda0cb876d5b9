// The two addresses of this machine that the service hears of: the local IP
// address and the hardware address of the first network adapter.
#pragma once

#include <QString>

namespace app {

struct TUserBaseInfo;

class TMachineAddressProbe {
 public:
  // The last IPv4 address of the host's address list, dotted; "" when none.
  static QString LocalAddress();
  // The hardware address of the first adapter that has a real one, as 12
  // upper-case hexadecimal digits; "" when none.
  static QString MachineAddress();
  // Both into the logged-in user's record.
  static void TakeInto(TUserBaseInfo& user);
};

}  // namespace app
