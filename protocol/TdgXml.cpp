/*
 * Builds, reads and parses the envelope documents on top of pugixml. Text stays UTF-8 inside the
 * document; the encoded getter and setter convert it and pack or unpack the payload. Loads run
 * through ParseInto, which replaces the document only after a good parse and sets the success flag
 * from the root's errcode. The outer reply then narrows that flag with its digest check.
 */
#include "protocol/TdgXml.h"

#include <sstream>

#include "protocol/Codec.h"
#include "protocol/WireText.h"

namespace protocol {
namespace {

// Prepends, because an XML declaration must come before the root. It names gbk although the tree
// holds UTF-8: the bytes match it only after Utf8ToWire.
void AddDeclaration(pugi::xml_document& doc) {
  auto decl = doc.prepend_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "gbk";
}

struct StringWriter : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override {
    out.append(static_cast<const char*>(data), size);
  }
};

std::string Str(std::string_view v) { return std::string(v); }

}  // namespace

TdgXml::TdgXml() { AddDeclaration(doc_); }

TdgXml::TdgXml(std::string_view rootName) : TdgXml() { doc_.append_child(Str(rootName).c_str()); }

TdgXml::TdgXml(std::string_view code, std::string_view memo) : TdgXml("Req") {
  SetSid(code);
  SetMemo(memo);
}

pugi::xml_node TdgXml::Root() const { return doc_.document_element(); }

// A missing root or attribute reads as "", since pugixml's null handles return empty values.
std::string TdgXml::RootAttr(const char* name) const { return Root().attribute(name).value(); }

// Overwrites an existing attribute, so repeated calls leave no duplicate. Without a root the value
// is dropped silently.
void TdgXml::SetRootAttr(const char* name, std::string_view value) {
  auto root = Root();
  if (!root) return;
  auto attr = root.attribute(name);
  if (!attr) attr = root.append_attribute(name);
  attr.set_value(Str(value).c_str());
}

std::string TdgXml::GetErrCode() const { return RootAttr("errcode"); }
// Documents are held as UTF-8, so the outer reply's UTF-8 description and the
// answer's GBK description (converted when the payload was decoded) read alike.
std::string TdgXml::GetErrDesc() const { return RootAttr("errdesc"); }
std::string TdgXml::GetMemo() const { return RootAttr("memo"); }
std::string TdgXml::GetSid() const { return RootAttr("sid"); }
// Changes the document only; the success flag keeps the result of the last load.
void TdgXml::SetErrCode(std::string_view value) { SetRootAttr("errcode", value); }
void TdgXml::SetMemo(std::string_view value) { SetRootAttr("memo", value); }
void TdgXml::SetSid(std::string_view value) { SetRootAttr("sid", value); }

std::string TdgXml::GetXml() const {
  StringWriter w;
  w.out.reserve(loadedSize_ + 64);
  doc_.save(w, "", pugi::format_raw, pugi::encoding_utf8);
  // The explicit move avoids a copy: a member of a local object is not moved implicitly on return.
  return std::move(w.out);
}

std::string TdgXml::GetEncodedXml() const { return EncodePayload(Utf8ToWire(GetXml())); }

void TdgXml::SetEncodedXml(std::string_view payload) {
  if (payload.empty()) {
    LoadXml("");
    return;
  }
  // LoadXml is virtual, so a derived class's extra checks also apply to decoded payloads.
  LoadXml(WireToUtf8(DecodePayload(payload)));
}

bool TdgXml::ParseInto(std::string_view text) {
  // Cleared before any early return, so after a failed load the old document is still readable but
  // no longer counts as successful.
  success_ = false;
  loaded_ = false;
  if (text.empty()) return false;
  pugi::xml_document parsed;
  auto result = parsed.load_buffer(
      text.data(), text.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
  if (!result || !parsed.document_element()) return false;
  // Node handles taken from the old document are invalid from here on.
  doc_ = std::move(parsed);  // a failed parse keeps the old document
  // The written document always declares the wire encoding.
  if (doc_.first_child().type() != pugi::node_declaration) AddDeclaration(doc_);
  // An exact text match: "0" or a missing errcode is not success.
  success_ = RootAttr("errcode") == "0000";
  loaded_ = true;
  loadedSize_ = text.size();
  return true;
}

void TdgXml::LoadXml(std::string_view text) { ParseInto(text); }

TdgReqXml::TdgReqXml(std::string_view code, std::string_view memo, std::string_view queryName)
    : TdgXml(code, memo) {
  Root().append_child(Str(queryName).c_str());
}

pugi::xml_node TdgReqXml::Query() const {
  return Root().find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
}

std::string TdgReqXml::GetQueryName() const { return Query().name(); }

std::string TdgReqXml::GetQueryAttr(std::string_view name) const {
  return Query().attribute(Str(name).c_str()).value();
}

void TdgReqXml::SetQueryName(std::string_view name) {
  auto q = Query();
  // Without a root, q stays null and set_name does nothing.
  if (!q && Root()) q = Root().append_child(pugi::node_element);
  q.set_name(Str(name).c_str());
}

void TdgReqXml::SetQueryAttr(std::string_view name, std::string_view value) {
  auto q = Query();
  if (!q) return;
  std::string n = Str(name);
  auto attr = q.attribute(n.c_str());
  if (!attr) attr = q.append_attribute(n.c_str());
  attr.set_value(Str(value).c_str());
}

TdgRespXml::TdgRespXml() : TdgXml("Resp") {}

TdgMsgXml::TdgMsgXml(SigningKey key) : key_(std::move(key)) {}

std::string TdgMsgXml::GetCheckor() const { return RootAttr("checkor"); }
std::string TdgMsgXml::GetRootText() const { return Root().child_value(); }
void TdgMsgXml::SetCheckor(std::string_view value) { SetRootAttr("checkor", value); }

// The digest covers the root's first text child as parsed, with entities already resolved.
bool TdgMsgXml::SignatureMatches() const {
  return Root() && SameDigest(Root().attribute("checkor").value(),
                              Md5Hex(Root().child_value(), key_.Bytes()));
}

void TdgMsgXml::LoadXml(std::string_view text) {
  TdgXml::LoadXml(text);
  // The digest can only withdraw success: errcode "0000" with a wrong checkor ends false, while
  // Loaded() stays true.
  if (!success_) return;
  success_ = SignatureMatches();
}

}  // namespace protocol
