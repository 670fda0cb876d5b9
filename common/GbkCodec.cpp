#include "common/GbkCodec.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace gbk {
namespace {

// One converter per thread and direction, opened once: opening a converter
// costs more than converting a short text.
class Converter {
 public:
  Converter(const char* to, const char* from) {
    cd_ = iconv_open(to, from);
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // On an invalid or incomplete sequence `onBad` is appended, `valid` cleared
  // and one input byte passed over, so any input converts.
  std::string Convert(std::string_view in, std::string_view onBad, bool* valid) {
    if (valid) *valid = true;
    std::string out;
    if (in.empty()) return out;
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
        if (valid) *valid = false;
        out.append(onBad);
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
};

Converter& FromGbk() {
  thread_local Converter c("UTF-8", "GBK");
  return c;
}

Converter& ToGbk() {
  thread_local Converter c("GBK//TRANSLIT", "UTF-8");
  return c;
}

bool IsAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::string ToUtf8(std::string_view gbkText) {
  if (IsAscii(gbkText)) return std::string(gbkText);
  return FromGbk().Convert(gbkText, "\xEF\xBF\xBD", nullptr);
}

std::string FromUtf8(std::string_view utf8Text) {
  if (IsAscii(utf8Text)) return std::string(utf8Text);
  return ToGbk().Convert(utf8Text, "?", nullptr);
}

bool IsValid(std::string_view gbkText) {
  if (IsAscii(gbkText)) return true;
  bool valid = true;
  FromGbk().Convert(gbkText, "", &valid);
  return valid;
}

}  // namespace gbk
