// The byte-level pieces of the signed envelope: payload coding, digests and the
// form escaping. All of them work on bytes exactly as they travel (GBK text,
// Base64 ASCII); conversion from and to UTF-8 happens in the callers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace protocol {

// Every failure of this layer that a caller may want to show: the message is
// the system's own text where one is defined.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base64 with the standard alphabet, "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Refuses a length that is not a multiple of 4 and characters outside the
// alphabet with "Base64: Incorrect string format".
std::string Base64Decode(std::string_view text);

// What a payload may inflate to unless a caller says otherwise: a few
// hundred bytes of zlib stream can inflate to gigabytes.
inline constexpr size_t kDefaultMaxInflated = size_t{64} << 20;

// zlib stream (RFC 1950) at zlib's default level.
std::string Deflate(std::string_view bytes);
// Refuses anything that is not one complete zlib stream, and a stream that
// inflates to more than maxOutput bytes: inflation stops there, and no more
// than maxOutput + 1 bytes are ever held.
std::string Inflate(std::string_view zlibStream, size_t maxOutput = kDefaultMaxInflated);

// Base64(zlib(document bytes)).
std::string EncodePayload(std::string_view documentBytes);
// Inverse of EncodePayload; an empty text decodes to empty bytes. The
// inflated document is bounded as in Inflate.
std::string DecodePayload(std::string_view payload, size_t maxOutput = kDefaultMaxInflated);

// MD5 of the bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);
// MD5 of the two byte strings one after the other (a payload and the key),
// without joining them first.
std::string Md5Hex(std::string_view first, std::string_view second);
// ASCII upper case of a digest (the plain route sends its digest this way).
std::string UpperHex(std::string_view digest);
// Digests compared without regard to the case of ASCII letters.
bool SameDigest(std::string_view a, std::string_view b);

// Letters and digits pass, a space becomes "+", every other byte "%XX" with
// upper-case hexadecimal digits.
std::string UrlEscape(std::string_view bytes);
void AppendUrlEscaped(std::string& out, std::string_view bytes);
// Reverses form escaping ("+" and "%XX"); a malformed "%" sequence is kept as is.
std::string UrlUnescape(std::string_view text);

// The request document of one command: declaration, Req root with "sid" and an
// empty "memo", the body as given, end tag. Text in, text out (UTF-8 inside the
// program); the declaration names the wire encoding.
std::string BuildRequestText(std::string_view code, std::string_view body);

// Text for an XML attribute value in double quotes: "&", "<", ">" and the
// double quotation mark become character references, so a value can never end
// the attribute or add markup; tab, CR and LF too, as a reader would fold them
// into blanks (attribute-value normalisation) and the value would arrive changed.
std::string XmlEscapeAttr(std::string_view text);
void AppendXmlEscapedAttr(std::string& out, std::string_view text);

// White space trimmed at both ends (space, tab, CR, LF).
std::string_view TrimSpace(std::string_view text);

}  // namespace protocol
