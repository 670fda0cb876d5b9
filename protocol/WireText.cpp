#include "protocol/WireText.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace protocol {
namespace {

// One converter per thread and direction, opened once: opening a converter
// costs more than converting a short request.
class Converter {
 public:
  Converter(const char* to, const char* from, std::string_view onBad) : onBad_(onBad) {
    cd_ = iconv_open(to, from);
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Like the common codec: an invalid or incomplete sequence becomes onBad and
  // one input byte is passed over.
  std::string Convert(std::string_view in) {
    std::string out;
    out.reserve(in.size() * 3 / 2 + 8);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // initial state
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[4096];
    while (srcLeft > 0) {
      char* dst = buf;
      size_t dstLeft = sizeof buf;
      size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, static_cast<size_t>(dst - buf));
      if (rc == static_cast<size_t>(-1)) {
        if (errno == E2BIG) continue;
        out.append(onBad_);
        ++src;
        --srcLeft;
      }
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    return out;
  }

 private:
  iconv_t cd_;
  std::string_view onBad_;
};

std::string ToGbk(std::string_view utf8) {
  thread_local Converter c("GBK//TRANSLIT", "UTF-8", "?");
  return c.Convert(utf8);
}

std::string FromGbk(std::string_view gbk) {
  thread_local Converter c("UTF-8", "GBK", "\xEF\xBF\xBD");
  return c.Convert(gbk);
}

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
  return Stitch(text, runs, &ToGbk);
}

std::string WireToUtf8(std::string_view text) {
  std::vector<Run> runs;
  for (size_t i = NextNonAscii(text, 0); i < text.size(); i = NextNonAscii(text, i)) {
    size_t start = i;
    // Lead byte plus trail byte; a trail below 0x40 cannot belong to the lead.
    while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80) {
      i += (i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x40) ? 2 : 1;
    }
    runs.push_back({start, i - start});
  }
  return Stitch(text, runs, &FromGbk);
}

}  // namespace protocol
