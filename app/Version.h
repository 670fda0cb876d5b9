// The client's version: in the window title and in "betdesk --version".
#pragma once

namespace app {

inline constexpr char kClientVersion[] = "8.40";

}  // namespace app
