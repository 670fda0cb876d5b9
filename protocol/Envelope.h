// Signing of the two-field form and of the outer reply, for both ends of the
// exchange: the client builds forms and checks replies, the service checks
// forms and builds replies. Texts are UTF-8; the GBK conversion of the
// documents happens here, at the wire.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "protocol/SigningKey.h"

namespace protocol {

enum class DigestCase { Lower, Upper };

// The two form lines of a payload: "message=" + UrlEscape(payload) and
// "checkor=" + MD5(payload + key) in the given case.
std::vector<std::string> SignedFormLines(std::string_view payload, const SigningKey& key,
                                         DigestCase digestCase);
// The lines joined by "&", as the HTTP body carries them.
std::string SignedFormBody(std::string_view payload, const SigningKey& key, DigestCase digestCase);

// --- service side ------------------------------------------------------------

struct SignedRequest {
  bool ok = false;
  std::string error;       // why the form was refused (never quotes the key)
  std::string requestXml;  // the decoded request document, UTF-8
  std::string sid;         // the Req root's "sid" when the document parses
};

// Checks a posted form: both fields present, "checkor" equal (either letter
// case) to MD5(message + key), then decodes the payload.
SignedRequest VerifySignedRequest(std::string_view formBody, const SigningKey& key);

// The outer reply document carrying an answer document (UTF-8, converted to
// GBK for the payload): declaration, a root with a three-letter name and the
// attributes errcode, errdesc, checkor (last, so the start tag ends in a quoted
// value), the payload as its text.
std::string BuildSignedReply(std::string_view answerXml, const SigningKey& key,
                             std::string_view errcode = "0000", std::string_view errdesc = "",
                             DigestCase digestCase = DigestCase::Lower);

// An answer document: Resp root with errcode and errdesc, then the given inner
// markup (already well-formed XML, UTF-8).
std::string BuildAnswerText(std::string_view errcode, std::string_view errdesc,
                            std::string_view innerXml = {});

}  // namespace protocol
