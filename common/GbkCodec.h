// GBK <-> UTF-8 conversion for the layers without Qt. GBK exists only at the
// edges (the wire, settings files, bet files); convert once there.
#pragma once

#include <string>
#include <string_view>

namespace gbk {

// GBK (code page 936) bytes to UTF-8. Bytes that are not valid GBK become
// U+FFFD, so any input converts and nothing is lost silently in the middle.
std::string ToUtf8(std::string_view gbkText);

// UTF-8 to GBK. Characters GBK cannot hold become "?".
std::string FromUtf8(std::string_view utf8Text);

// True when the bytes are valid GBK throughout (ASCII included).
bool IsValid(std::string_view gbkText);

}  // namespace gbk
