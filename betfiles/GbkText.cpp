/*
 * Searches, filters, replaces and splits GBK lines by stepping from one character start to the
 * next with CharLen, so a second byte equal to "|" is passed over. After, Split and BracketPrefix
 * rest on Find; RemoveChars and KeepChars share FilterChars. Returned views point into the
 * caller's text, which must outlive them.
 */
#include "betfiles/GbkText.h"

#include "common/GbkCodec.h"

namespace betfiles::gbktext {

std::size_t Find(std::string_view s, std::string_view needle, std::size_t from) {
  if (needle.empty()) return from <= s.size() ? from : npos;
  const std::size_t n = s.size();
  // A `from` inside a two-byte character would put every later step out of phase.
  for (std::size_t i = from; i < n; i += CharLen(s, i)) {
    if (s[i] == needle[0] && n - i >= needle.size() && s.compare(i, needle.size(), needle) == 0)
      return i;
  }
  return npos;
}

std::size_t Count(std::string_view s, char c) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += CharLen(s, i))
    if (s[i] == c) ++count;
  return count;
}

std::string_view After(std::string_view s, std::string_view needle) {
  const std::size_t p = Find(s, needle);
  // A needle at the very end also gives an empty view, so callers can't tell that from no match.
  return p == npos ? std::string_view() : s.substr(p + needle.size());
}

std::string ReplaceAll(std::string_view s, std::string_view needle, std::string_view with) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (!needle.empty() && s.compare(i, needle.size(), needle) == 0) {
      // The inserted text is not searched again: "a" replaced by "aa" turns "aba" into "aabaa".
      out.append(with);
      i += needle.size();
    } else {
      const std::size_t len = CharLen(s, i);
      out.append(s.substr(i, len));
      i += len;
    }
  }
  return out;
}

namespace {

// The characters of s that are (keep) or are not (!keep) among the one-byte
// chars; a two-byte character is never among them.
std::string FilterChars(std::string_view s, std::string_view chars, bool keep) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = CharLen(s, i);
    const bool listed = len == 1 && chars.find(s[i]) != npos;
    // Two-byte characters are never listed, so RemoveChars keeps them and KeepChars drops them.
    if (listed == keep) out.append(s.substr(i, len));
    i += len;
  }
  return out;
}

}  // namespace

std::string RemoveChars(std::string_view s, std::string_view chars) {
  return FilterChars(s, chars, false);
}

std::string KeepChars(std::string_view s, std::string_view chars) {
  return FilterChars(s, chars, true);
}

std::vector<std::string_view> Split(std::string_view s, std::string_view separator) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t p = Find(s, separator, start);
    // Find matches an empty separator at `start` itself, so without this test the loop would never
    // advance.
    if (p == npos || separator.empty()) break;
    items.push_back(s.substr(start, p - start));
    start = p + separator.size();
  }
  // Runs even when nothing is left: "a|" gives "a" and "", and an empty line gives one empty item.
  items.push_back(s.substr(start));
  return items;
}

std::vector<std::string_view> SplitAny(std::string_view s, std::string_view separators) {
  std::vector<std::string_view> items;
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = CharLen(s, i);
    if (len == 1 && separators.find(s[i]) != npos) {
      items.push_back(s.substr(start, i - start));
      start = i + 1;
    }
    i += len;
  }
  items.push_back(s.substr(start));
  return items;
}

std::string_view BracketPrefix(std::string_view s) {
  if (s.empty() || s[0] != '[') return {};
  const std::size_t p = Find(s, "]");
  // For "[12]5" p is 3, so the first four bytes, "[12]", are returned.
  return p == npos ? std::string_view() : s.substr(0, p + 1);
}

std::string Gbk(std::string_view utf8) { return gbk::FromUtf8(utf8); }

}  // namespace betfiles::gbktext
