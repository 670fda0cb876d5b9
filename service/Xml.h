// Answer documents are written as UTF-8 text and turned into GBK once, at the
// wire; request documents are read back the same way.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace betsvc {

// Escapes attribute text as the client's bodies are escaped (the XML
// metacharacters and the line-break and tab characters, which attribute-value
// normalisation would otherwise turn into blanks), plus the apostrophe, so
// that every stored value comes back exactly as it was sent.
std::string XmlEscape(std::string_view text);

using Attrs = std::vector<std::pair<std::string, std::string>>;
std::string Element(std::string_view name, const Attrs& attrs);  // <name a="v" />
std::string Open(std::string_view name, const Attrs& attrs);     // <name a="v">
std::string Close(std::string_view name);                        // </name>

// The `Resp` document in UTF-8 (the caller converts it to GBK).
std::string RespDocument(std::string_view errcode, std::string_view errdesc,
                         std::string_view children, int64_t nowMillis);

struct Request {
  std::string sid;
  std::shared_ptr<pugi::xml_document> doc;
  pugi::xml_node body;  // first element inside Req (may be empty)
  std::string Attr(const char* name) const;
  bool Has(const char* name) const;
};

// Parses a request document (UTF-8); false when it is not a well-formed `Req`.
bool ParseRequest(std::string_view document, Request& out);

}  // namespace betsvc
