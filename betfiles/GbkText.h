// Text operations on GBK lines that never match inside a two-byte character:
// the second byte of a GBK character can be an ASCII byte such as "|" or "[".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/TLotFuncBase.h"

namespace betfiles::gbktext {

constexpr std::size_t npos = std::string_view::npos;

// Length in bytes of the character that starts at i.
inline std::size_t CharLen(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  return (c >= 0x81 && c <= 0xFE && i + 1 < s.size()) ? 2 : 1;
}

// First occurrence of needle at or after `from` (a character boundary).
std::size_t Find(std::string_view s, std::string_view needle, std::size_t from = 0);
inline bool Contains(std::string_view s, std::string_view needle) {
  return Find(s, needle) != npos;
}
std::size_t Count(std::string_view s, char c);

// Text after the first needle; empty when there is none.
std::string_view After(std::string_view s, std::string_view needle);

// Every needle replaced, left to right, in one pass.
std::string ReplaceAll(std::string_view s, std::string_view needle, std::string_view with);
// Single characters dropped or kept.
std::string RemoveChars(std::string_view s, std::string_view chars);
std::string KeepChars(std::string_view s, std::string_view chars);

// Items between separators (empty items kept).
std::vector<std::string_view> Split(std::string_view s, std::string_view separator);
// Items between any of the separator characters (empty items kept).
std::vector<std::string_view> SplitAny(std::string_view s, std::string_view separators);

// The part of the line up to and including "]" when the line starts with "[".
std::string_view BracketPrefix(std::string_view s);

// The system's own text (UTF-8 in the source) in the GBK of the files.
std::string Gbk(std::string_view utf8);

inline bool IsDigit(char c) { return TStrFunc::IsDigit(c); }

}  // namespace betfiles::gbktext
