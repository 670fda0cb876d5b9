// The byte-level pieces of the signed envelope as the service side needs them:
// payload coding, digest, form parsing and the signed outer reply.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace betsvc::wire {

// zlib (default level) then standard Base64 without line breaks.
std::string EncodePayload(std::string_view bytes);
// Base64 then inflate; throws std::runtime_error on a damaged payload.
std::string DecodePayload(std::string_view text);
std::string Md5Hex(std::string_view bytes);
// Letters and digits pass, a space becomes "+", every other byte "%XX".
std::string UrlEscape(std::string_view bytes);
// Reverses form escaping ("+" is a space); nullopt on a broken "%" sequence.
std::optional<std::string> UrlUnescape(std::string_view text);

// The value of one field of an application/x-www-form-urlencoded body.
std::optional<std::string> FormField(std::string_view body, std::string_view name);

struct VerifiedRequest {
  bool ok = false;
  std::string document;  // the decoded request document (GBK bytes)
  std::string error;     // why it was refused (never contains the key)
};

// Checks "checkor" against MD5(message + key) in either letter case and
// decodes the payload; nothing about the request is trusted before that.
VerifiedRequest VerifyForm(std::string_view body, std::string_view key);

// The outer reply document: errcode, UTF-8 errdesc, checkor over the payload.
std::string SignedReply(std::string_view answerDocument, std::string_view key);
std::string RefusalReply(std::string_view errcode, std::string_view utf8Desc, std::string_view key);

}  // namespace betsvc::wire
