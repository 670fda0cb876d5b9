// How a caller follows and stops a long import. The client imports off the
// user-interface thread: it shows `progress` in a progress bar and sets
// `cancel` from its cancel button.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace betfiles {

struct TImportControl {
  // Called after every line with the bytes read so far and the file's size;
  // may be empty.
  std::function<void(std::uint64_t done, std::uint64_t total)> progress;
  // When it turns true the import stops and yields nothing.
  const std::atomic<bool>* cancel = nullptr;
  // Longer lines are skipped whole, so that a file without line breaks cannot
  // make the reader hold it in memory. The longest lines of the known layouts
  // (a whole file of bets on one line) stay far below this.
  std::size_t maxLineLength = std::size_t{4} << 20;

  bool Cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
};

}  // namespace betfiles
