/*
 * Holds the process's one user record, created on first use.
 */
#include "app/TUserBaseInfo.h"

namespace app {

TUserBaseInfo& UserBaseInfo() {
  static TUserBaseInfo info;
  return info;
}

}  // namespace app
