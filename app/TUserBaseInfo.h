// The logged-in user, one record for the whole process; every request that
// needs "username" and "password" takes them from here.
#pragma once

#include <QString>
#include <cstdint>

namespace app {

struct TUserBaseInfo {
  int32_t userId = 0;
  QString userName;
  QString password;
  int64_t balance = 0;  // fixed point, 4 decimals
  int32_t topAgent = 0;
  QString localAddress;
  QString serviceUrl;
  bool loggedIn = false;
  int32_t agent = 0;
  int64_t dayAmount = 0;  // fixed point, 4 decimals
  QString machineAddress;
};

TUserBaseInfo& UserBaseInfo();
inline bool IsLoggedIn() { return UserBaseInfo().loggedIn; }

}  // namespace app
