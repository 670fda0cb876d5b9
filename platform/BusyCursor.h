// The hourglass cursor for the length of a server call; the destructor puts the
// normal cursor back, also when the call fails or throws.
#pragma once

namespace platform {

class TBusyCursor {
 public:
  TBusyCursor();
  ~TBusyCursor();
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;

  // Puts the normal cursor back early (a handler that goes on to show a box).
  void Restore();
  // How many busy cursors are active (tests).
  static int Depth();

 private:
  bool active_ = true;
};

}  // namespace platform
