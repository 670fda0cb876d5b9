#include "betfiles/LineSource.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "engine/TLotFuncBase.h"

namespace betfiles {
namespace {

constexpr std::size_t kChunk = std::size_t{1} << 20;

}  // namespace

std::string_view TrimView(std::string_view s) { return TStrFunc::Trim(s); }

bool IsGbkText(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = p[i];
    if (c == 0) return false;
    if (c < 0x80) continue;
    if (c == 0x80 || c == 0xFF || i + 1 == n) return false;
    const unsigned char t = p[++i];
    if (t < 0x40 || t == 0x7F || t == 0xFF) return false;
  }
  return true;
}

TLineSource::TLineSource(const std::string& fileName, const TImportControl& control)
    : control_(control) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(fileName, ec)) return;
  fileSize_ = std::filesystem::file_size(fileName, ec);
  if (ec) fileSize_ = 0;
  file_ = std::fopen(fileName.c_str(), "rb");
  // The buffer starts at one chunk, or at the file's size when that is less
  // (a bet file of a few lines needs no megabyte cleared for every read), and
  // grows only for lines that need it.
  const std::uint64_t start = std::clamp<std::uint64_t>(fileSize_ + 1, 4096, kChunk);
  if (file_) buf_.resize(static_cast<std::size_t>(start));
}

TLineSource::~TLineSource() {
  if (file_) std::fclose(file_);
}

void TLineSource::Rewind() {
  if (!file_) return;
  std::rewind(file_);
  begin_ = end_ = 0;
  consumed_ = 0;
  eof_ = false;
}

// Moves the unread bytes to the front and reads more behind them.
bool TLineSource::Fill() {
  if (eof_) return false;
  if (begin_ > 0) {
    std::memmove(buf_.data(), buf_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (end_ == buf_.size()) {
    const std::size_t most = std::max(control_.maxLineLength, kChunk) + kChunk;
    if (buf_.size() >= most) return false;
    buf_.resize(std::min(most, buf_.size() * 2));
  }
  const std::size_t got = std::fread(buf_.data() + end_, 1, buf_.size() - end_, file_);
  if (got == 0) {
    eof_ = true;
    return false;
  }
  end_ += got;
  return true;
}

bool TLineSource::NextRaw(std::string_view& raw) {
  bool skipping = false;  // inside a line longer than the cap
  std::size_t scanFrom = begin_;
  for (;;) {
    const char* base = buf_.data();
    const char* p = base + scanFrom;
    const char* stop = base + end_;
    while (p < stop && *p != '\n' && *p != '\r') ++p;
    if (p < stop) {
      const std::size_t eol = static_cast<std::size_t>(p - base);
      std::size_t next = eol + 1;
      if (*p == '\r' && next < end_ && base[next] == '\n') ++next;
      consumed_ += next - begin_;
      const std::size_t start = begin_;
      begin_ = next;
      if (skipping) {
        skipping = false;
        scanFrom = begin_;
        continue;
      }
      raw = std::string_view(base + start, eol - start);
      return true;
    }
    // No line break in the buffer.
    if (skipping || end_ - begin_ > control_.maxLineLength) {
      // Drop what is buffered of an overlong line and keep looking for its end.
      consumed_ += end_ - begin_;
      begin_ = end_ = 0;
      skipping = true;
    }
    scanFrom = end_ - begin_;
    if (!Fill()) {
      if (skipping || begin_ == end_) return false;
      // The last line has no line break.
      raw = std::string_view(buf_.data() + begin_, end_ - begin_);
      consumed_ += end_ - begin_;
      begin_ = end_;
      return true;
    }
  }
}

bool TLineSource::Next(TLine& line) {
  if (!file_ || cancelled_) return false;
  std::string_view raw;
  while (NextRaw(raw)) {
    if (control_.progress) control_.progress(consumed_, fileSize_);
    if (control_.Cancelled()) {
      cancelled_ = true;
      return false;
    }
    std::string_view text = TrimView(raw);
    if (text.empty() || text.size() > control_.maxLineLength || !IsGbkText(raw)) continue;
    line.raw = raw;
    line.text = text;
    return true;
  }
  if (control_.Cancelled()) cancelled_ = true;
  return false;
}

}  // namespace betfiles
