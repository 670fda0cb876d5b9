/*
 * Writes answer documents as plain strings and reads request documents through pugixml. On the way
 * out RespDocument wraps ready-made child markup, whose tags come from Open, Element and Close
 * with values escaped in Open. On the way in ParseRequest fills a Request, whose Attr and Has then
 * look at the first element under the root.
 */
#include "service/Xml.h"

#include "protocol/Codec.h"

namespace betsvc {

std::string XmlEscape(std::string_view text) {
  // The protocol's attribute escaping (metacharacters, tab, CR, LF); the
  // apostrophe is added for values a page may put in single quotes.
  std::string out;
  out.reserve(text.size());
  size_t done = 0;
  for (size_t i = text.find('\''); i != std::string_view::npos; i = text.find('\'', done)) {
    protocol::AppendXmlEscapedAttr(out, text.substr(done, i - done));
    out += "&apos;";
    done = i + 1;
  }
  protocol::AppendXmlEscapedAttr(out, text.substr(done));
  return out;
}

std::string Open(std::string_view name, const Attrs& attrs) {
  std::string out = "<";
  out += name;
  for (const auto& [k, v] : attrs) {
    out += ' ';
    out += k;
    out += "=\"";
    out += XmlEscape(v);
    out += '"';
  }
  out += '>';
  return out;
}

std::string Element(std::string_view name, const Attrs& attrs) {
  std::string out = Open(name, attrs);
  // Open ends in ">", so the insertion lands just before it: <a x="1"> becomes <a x="1" />.
  out.insert(out.size() - 1, " /");
  return out;
}

std::string Close(std::string_view name) { return "</" + std::string(name) + ">"; }

std::string RespDocument(std::string_view errcode, std::string_view errdesc,
                         std::string_view children, int64_t nowMillis) {
  return "<?xml version=\"1.0\" encoding=\"gbk\"?>" +
         Open("Resp", {{"errcode", std::string(errcode)},
                       {"errdesc", std::string(errdesc)},
                       {"timestamp", std::to_string(nowMillis)}}) +
         std::string(children) + "</Resp>";
}

// A missing attribute reads as an empty string here; Has tells it from one that is present but
// empty.
std::string Request::Attr(const char* name) const { return body.attribute(name).as_string(); }
bool Request::Has(const char* name) const { return !body.attribute(name).empty(); }

bool ParseRequest(std::string_view document, Request& out) {
  std::string utf8(document);
  auto doc = std::make_shared<pugi::xml_document>();
  // The encoding is given outright, so an encoding named in the XML declaration does not change
  // how the bytes are read.
  auto res = doc->load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!res) return false;
  pugi::xml_node root = doc->document_element();
  if (std::string_view(root.name()) != "Req") return false;
  out.sid = root.attribute("sid").as_string();
  // body is only a handle into this document, so the Request must own it for body to stay usable.
  out.doc = doc;
  out.body = root.first_child();
  while (out.body && out.body.type() != pugi::node_element) out.body = out.body.next_sibling();
  return true;
}

}  // namespace betsvc
