// The factor by which the tests' real-time limits grow in a slow run: the
// sanitizer builds run several times slower, and a limit meant to be hit only
// by a silent server must not be hit by a slow but answering one. scripts/test
// sets BETDESK_TIME_FACTOR for those runs; elsewhere it is 1.
#pragma once

#include <chrono>
#include <cstdlib>

namespace betdesk::testing {

inline int TimeFactor() {
  static const int factor = [] {
    const char* v = std::getenv("BETDESK_TIME_FACTOR");
    int f = v ? std::atoi(v) : 1;
    return f >= 1 ? f : 1;
  }();
  return factor;
}

// A real-time limit of a test, grown by the factor.
template <class Rep, class Period>
std::chrono::milliseconds Scaled(std::chrono::duration<Rep, Period> d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d) * TimeFactor();
}

}  // namespace betdesk::testing
