#include "common/GbkCodec.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace gbk {
namespace {

// One conversion; on an invalid or incomplete sequence `onBad` is appended and
// `skip` input bytes are passed over.
std::string Convert(std::string_view in, const char* to, const char* from, std::string_view onBad,
                    bool* valid) {
  if (valid) *valid = true;
  std::string out;
  if (in.empty()) return out;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  out.reserve(in.size() * 3 / 2 + 8);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buf[4096];
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (rc == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: replace one byte and go on.
      if (valid) *valid = false;
      out.append(onBad);
      ++src;
      --srcLeft;
    }
  }
  char* dst = buf;
  size_t dstLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buf, static_cast<size_t>(dst - buf));
  iconv_close(cd);
  return out;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::string ToUtf8(std::string_view gbkText) {
  if (IsAscii(gbkText)) return std::string(gbkText);
  return Convert(gbkText, "UTF-8", "GBK", "\xEF\xBF\xBD", nullptr);
}

std::string FromUtf8(std::string_view utf8Text) {
  if (IsAscii(utf8Text)) return std::string(utf8Text);
  return Convert(utf8Text, "GBK//TRANSLIT", "UTF-8", "?", nullptr);
}

bool IsValid(std::string_view gbkText) {
  if (IsAscii(gbkText)) return true;
  bool valid = true;
  Convert(gbkText, "UTF-8", "GBK", "", &valid);
  return valid;
}

}  // namespace gbk
