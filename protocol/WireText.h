// UTF-8 <-> GBK for the wire, exactly as gbk::FromUtf8 / gbk::ToUtf8 convert, but with
// ASCII copied straight through: service traffic is mostly ASCII with a few
// Chinese words, and only those go through the converter (in one call).
#pragma once

#include <string>
#include <string_view>

namespace protocol {

std::string Utf8ToWire(std::string_view utf8Text);
std::string WireToUtf8(std::string_view gbkText);

}  // namespace protocol
