// Line-by-line reading of a GBK text file with bounded memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "betfiles/ImportControl.h"

namespace betfiles {

struct TLine {
  std::string_view raw;   // the line without its line break, GBK bytes
  std::string_view text;  // the same, trimmed of spaces and control characters
};

// Hands out the readable lines of a file one by one: CR, LF and CR LF end a
// line, a last line without line break counts, empty lines (after trimming)
// are passed over, and lines that are not text (NUL bytes, bytes that are not
// GBK, longer than the control's cap) are skipped.
class TLineSource {
 public:
  TLineSource(const std::string& fileName, const TImportControl& control);
  ~TLineSource();
  TLineSource(const TLineSource&) = delete;
  TLineSource& operator=(const TLineSource&) = delete;

  // False when the file does not exist or cannot be read as a file.
  bool IsOpen() const { return file_ != nullptr; }

  // The next readable line; false at the end of the file or once cancelled.
  // The views stay valid until the next call.
  bool Next(TLine& line);

  // Starts over from the first line (for layouts that look ahead).
  void Rewind();

  bool Cancelled() const { return cancelled_; }

 private:
  bool NextRaw(std::string_view& raw);
  bool Fill();

  std::FILE* file_ = nullptr;
  const TImportControl& control_;
  std::uint64_t fileSize_ = 0;
  std::uint64_t consumed_ = 0;
  std::vector<char> buf_;
  std::size_t begin_ = 0;  // first unread byte in buf_
  std::size_t end_ = 0;    // end of the bytes read into buf_
  bool eof_ = false;
  bool cancelled_ = false;
};

// The engine's trim (TStrFunc::Trim): spaces and control characters at both
// ends.
std::string_view TrimView(std::string_view s);

// True when the bytes are GBK text: no NUL and only valid GBK sequences.
bool IsGbkText(std::string_view s);

}  // namespace betfiles
