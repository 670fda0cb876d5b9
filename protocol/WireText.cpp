#include "protocol/WireText.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/GbkCodec.h"

namespace protocol {
namespace {

// Position of the first byte at or after `from` that is not ASCII (or the
// end), eight bytes at a time while they are all ASCII.
size_t NextNonAscii(std::string_view text, size_t from) {
  const char* p = text.data();
  size_t n = text.size();
  size_t i = from;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    if (word & 0x8080808080808080ull) break;
  }
  while (i < n && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

struct Run {
  size_t start;
  size_t length;
};

// Joins the runs with line feeds, converts them in one call and splits the
// result again. A line feed survives both conversions unchanged and never
// occurs inside a converted run: UTF-8 multi-byte characters and GBK trail
// bytes (0x40 and above) hold no byte below 0x40, and neither converter's
// replacement text contains one.
std::string Stitch(std::string_view text, const std::vector<Run>& runs,
                   std::string (*convert)(std::string_view)) {
  if (runs.empty()) return std::string(text);
  std::string joined;
  for (const auto& r : runs) {
    joined.append(text.substr(r.start, r.length));
    joined.push_back('\n');
  }
  std::string converted = convert(joined);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  size_t at = 0;    // position in text
  size_t from = 0;  // position in converted
  for (const auto& r : runs) {
    out.append(text.substr(at, r.start - at));
    size_t nl = converted.find('\n', from);
    if (nl == std::string::npos) nl = converted.size();
    out.append(converted, from, nl - from);
    from = nl + 1;
    at = r.start + r.length;
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

std::string Utf8ToWire(std::string_view text) {
  std::vector<Run> runs;
  for (size_t i = NextNonAscii(text, 0); i < text.size(); i = NextNonAscii(text, i)) {
    size_t start = i;
    while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80) ++i;
    runs.push_back({start, i - start});
  }
  return Stitch(text, runs, &gbk::FromUtf8);
}

std::string WireToUtf8(std::string_view text) {
  std::vector<Run> runs;
  for (size_t i = NextNonAscii(text, 0); i < text.size(); i = NextNonAscii(text, i)) {
    size_t start = i;
    // A run may end only where every reading of the bytes before it has a
    // character begin. A byte from 0x40 up can be the trail of the byte before
    // it, and after a bad pair the converter starts again one byte on, so
    // bytes that looked like a lead and its trail may pair up differently:
    // the run takes every byte from 0x80 up and every byte from 0x40 up that
    // follows one of them. It ends before a byte below 0x40, which no reading
    // pairs with a lead, or before an ASCII byte that follows an ASCII byte.
    auto byteAt = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < text.size() && (byteAt(i) >= 0x80 || (byteAt(i) >= 0x40 && byteAt(i - 1) >= 0x80)))
      ++i;
    runs.push_back({start, i - start});
  }
  return Stitch(text, runs, &gbk::ToUtf8);
}

}  // namespace protocol
