/*
 * Signs payloads into forms and replies, and takes posted forms apart again. The digest covers the
 * Base64 payload followed by the key, before form escaping, so the receiving side unescapes the
 * message first, compares digests next and only then decodes. The sid is read last, from the start
 * tag of the decoded document. Answers go the other way: conversion to the wire encoding, payload
 * coding, digest, then the wrapping element.
 */
#include "protocol/Envelope.h"

#include <optional>
#include <pugixml.hpp>

#include "protocol/Codec.h"
#include "protocol/WireText.h"

namespace protocol {
namespace {

// The "sid" of the Req start tag, nullopt when the text does not start (after
// an optional declaration) with one.
std::optional<std::string> RequestSid(std::string_view xml) {
  xml = TrimSpace(xml);
  // A declaration is skipped, not parsed; one that never ends in "?>" makes the text no request.
  if (xml.starts_with("<?xml")) {
    size_t end = xml.find("?>");
    if (end == std::string_view::npos) return std::nullopt;
    xml = TrimSpace(xml.substr(end + 2));
  }
  // The fifth character must end the name, or "<Request" would pass as "<Req"; the size test keeps
  // that read inside the text.
  if (!xml.starts_with("<Req") || xml.size() < 5 ||
      (xml[4] != ' ' && xml[4] != '>' && xml[4] != '/' && xml[4] != '\t' && xml[4] != '\r' &&
       xml[4] != '\n'))
    return std::nullopt;
  // Without a ">" the whole text comes back and the sizes are equal, which is how the next line
  // recognises an unfinished tag.
  std::string_view tag = xml.substr(0, xml.find('>'));
  if (tag.size() == xml.size()) return std::nullopt;
  std::string closed(tag);
  // Makes the tag a complete document of its own: `<Req sid="8019">` becomes `<Req sid="8019"/>`,
  // and a tag that already ends in "/" only gets its ">" back.
  if (closed.back() != '/') closed += "/";
  closed += ">";
  // Parsed as the request documents are (TdgXml::LoadXml), into a bare document.
  pugi::xml_document doc;
  if (!doc.load_buffer(closed.data(), closed.size(), pugi::parse_default | pugi::parse_declaration,
                       pugi::encoding_utf8) ||
      !doc.document_element())
    return std::nullopt;
  // pugixml gives an empty text for an absent attribute, so a Req without sid yields an empty
  // string, not nullopt.
  return std::string(doc.document_element().attribute("sid").value());
}

}  // namespace

namespace {

// Payload first, key second: both ends must keep this order. The case affects only how the digits
// are written, and SameDigest ignores it.
std::string FormDigest(std::string_view payload, const SigningKey& key, DigestCase digestCase) {
  std::string digest = Md5Hex(payload, key.Bytes());
  if (digestCase == DigestCase::Upper) digest = UpperHex(digest);
  return digest;
}

}  // namespace

// The digest is taken over the unescaped payload: "ab+c" travels as "message=ab%2Bc", but "ab+c"
// is what gets signed.
std::vector<std::string> SignedFormLines(std::string_view payload, const SigningKey& key,
                                         DigestCase digestCase) {
  std::vector<std::string> lines(2);
  lines[0].append("message=");
  AppendUrlEscaped(lines[0], payload);
  lines[1] = "checkor=" + FormDigest(payload, key, digestCase);
  return lines;
}

std::string SignedFormBody(std::string_view payload, const SigningKey& key, DigestCase digestCase) {
  std::string digest = FormDigest(payload, key, digestCase);
  std::string out;
  // Most Base64 characters pass the escaping as they are; "+", "/" and "="
  // take three bytes each.
  out.reserve(payload.size() + payload.size() / 4 + 64);
  out.append("message=");
  AppendUrlEscaped(out, payload);
  // The digest needs no escaping, being hexadecimal digits only. The fixed texts and the digest
  // take 49 bytes, within the 64 reserved above.
  out.append("&checkor=").append(digest);
  return out;
}

SignedRequest VerifySignedRequest(std::string_view formBody, const SigningKey& key) {
  SignedRequest r;
  std::string message;
  std::string checkor;
  bool haveMessage = false;
  bool haveCheckor = false;
  while (!formBody.empty()) {
    size_t amp = formBody.find('&');
    // For the last field `amp` is npos and substr takes the rest; the next line then empties
    // `formBody`, which ends the loop.
    std::string_view field = formBody.substr(0, amp);
    formBody = amp == std::string_view::npos ? std::string_view{} : formBody.substr(amp + 1);
    size_t eq = field.find('=');
    // Pieces without "=" and fields of other names are ignored. If a name is repeated, the last
    // one counts.
    if (eq == std::string_view::npos) continue;
    std::string_view name = field.substr(0, eq);
    if (name == "message") {
      message = UrlUnescape(field.substr(eq + 1));
      haveMessage = true;
    } else if (name == "checkor") {
      checkor = UrlUnescape(field.substr(eq + 1));
      haveCheckor = true;
    }
  }
  // Flags rather than empty strings, as a field that is present but empty is different from one
  // that is absent.
  if (!haveMessage || !haveCheckor) {
    r.error = "the form lacks the message or checkor field";
    return r;
  }
  // Compared before decoding, so a form with a wrong digest costs no Base64 or inflation work.
  if (!SameDigest(checkor, Md5Hex(message, key.Bytes()))) {
    r.error = "checkor does not match the message";
    return r;
  }
  try {
    r.requestXml = WireToUtf8(DecodePayload(message));
  } catch (const ProtocolError& e) {
    r.error = e.what();
    return r;
  }
  // Only the start tag is read here: the caller parses the whole document anyway.
  auto sid = RequestSid(r.requestXml);
  // requestXml is already filled at this point although `ok` stays false, so callers must go by
  // `ok`.
  if (!sid) {
    r.error = "the message is not a request document";
    return r;
  }
  r.sid = *sid;
  r.ok = true;
  return r;
}

std::string BuildSignedReply(std::string_view answerXml, const SigningKey& key,
                             std::string_view errcode, std::string_view errdesc,
                             DigestCase digestCase) {
  std::string payload = EncodePayload(Utf8ToWire(answerXml));
  std::string digest = FormDigest(payload, key, digestCase);
  std::string out;
  out.reserve(payload.size() + 160);
  out.append("<?xml version=\"1.0\" encoding=\"gbk\"?><Msg errcode=\"");
  AppendXmlEscapedAttr(out, errcode);
  out.append("\" errdesc=\"");
  AppendXmlEscapedAttr(out, errdesc);
  out.append("\" checkor=\"").append(digest).append("\">");
  // Needs no escaping: the Base64 alphabet has no character that means anything in XML text.
  out.append(payload);
  out.append("</Msg>");
  return out;
}

// The declaration says gbk while the returned text is still UTF-8; BuildSignedReply converts it
// when it makes the payload. `innerXml` goes in unescaped, as markup.
std::string BuildAnswerText(std::string_view errcode, std::string_view errdesc,
                            std::string_view innerXml) {
  std::string out = "<?xml version=\"1.0\" encoding=\"gbk\"?><Resp errcode=\"";
  AppendXmlEscapedAttr(out, errcode);
  out.append("\" errdesc=\"");
  AppendXmlEscapedAttr(out, errdesc);
  out.append("\">");
  out.append(innerXml);
  out.append("</Resp>");
  return out;
}

}  // namespace protocol
