// The engine's operation counter: one thread-local tally of the steps taken by
// the loops whose length depends on a bet text (character scans, the k-subset
// walk, the choice odometer, split and expansion loops, the pass counting).
// The fuzz targets and the unit tests reset it, run one operation and compare
// the tally with the bytes read and written, so work that grows faster than
// the text is caught as a fault instead of a slow window.
#pragma once

#include <cstdint>

namespace engine_ops {

// Constant-initialised, so every access is a plain thread-local add: no guard,
// no switch, nothing a normal build would notice in the count paths.
constinit inline thread_local uint64_t tally = 0;

// Records n steps (one add).
inline void Count(uint64_t n = 1) { tally += n; }
inline void Reset() { tally = 0; }
inline uint64_t Read() { return tally; }

}  // namespace engine_ops
