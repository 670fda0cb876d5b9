/*
 * Turns the client's form post into a plain document and a plain document into a signed XML reply.
 * On the way in, a field is cut from the body, unescaped, checked against its digest, and only
 * then Base64-decoded and inflated; on the way out, the document is compressed, Base64-encoded and
 * signed. Both directions take the digest over the Base64 text followed by the key, not over the
 * document itself. The functions share no mutable state and get the key from the caller. The codec
 * helpers report bad data by throwing; request verification turns that into an error text.
 */
#include "service/Wire.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cctype>
#include <stdexcept>

namespace betsvc::wire {

namespace {
const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int B64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string Base64(std::string_view in) {
  std::string out;
  out.reserve((in.size() + 2) / 3 * 4);
  size_t i = 0;
  // Written as i + 2 < size rather than i < size - 2, because the unsigned subtraction would wrap
  // for inputs shorter than two bytes.
  for (; i + 2 < in.size(); i += 3) {
    unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                 (static_cast<unsigned char>(in[i + 1]) << 8) |
                 static_cast<unsigned char>(in[i + 2]);
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += kB64[v & 63];
  }
  // One byte left over gives two characters and two pads: "M" is 77, shifted to 5046272, whose top
  // six bits are 19 (T) and next six 16 (Q), so "TQ==".
  if (i + 1 == in.size()) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    unsigned v =
        (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8);
    out += kB64[v >> 18];
    out += kB64[(v >> 12) & 63];
    out += kB64[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::string Unbase64(std::string_view in) {
  if (in.size() % 4 != 0) throw std::runtime_error("Base64: Incorrect string format");
  std::string out;
  out.reserve(in.size() / 4 * 3);
  for (size_t i = 0; i < in.size(); i += 4) {
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      unsigned char c = static_cast<unsigned char>(in[i + k]);
      // Padding counts only in the last two places of the final group. Once one pad is seen, a
      // later ordinary character throws, so "TQ=A" is refused.
      if (c == '=' && i + 4 == in.size() && k >= 2) {
        v[k] = 0;
        ++pad;
      } else {
        if (pad) throw std::runtime_error("Base64: Incorrect string format");
        v[k] = B64Value(c);
        if (v[k] < 0) throw std::runtime_error("Base64: Incorrect string format");
      }
    }
    unsigned n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    // The group holds 24 bits, so the shift leaves one byte. "TQ==" has pad 2 and yields just that
    // byte, 77.
    out += static_cast<char>(n >> 16);
    if (pad < 2) out += static_cast<char>((n >> 8) & 255);
    if (pad < 1) out += static_cast<char>(n & 255);
  }
  return out;
}
}  // namespace

std::string EncodePayload(std::string_view bytes) {
  // The bound is the worst-case size; compress2 then overwrites cap with the real length, to which
  // the buffer is cut.
  uLongf cap = compressBound(static_cast<uLong>(bytes.size()));
  std::string z(cap, '\0');
  if (compress2(reinterpret_cast<Bytef*>(z.data()), &cap,
                reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib: compress failed");
  }
  z.resize(cap);
  return Base64(z);
}

std::string DecodePayload(std::string_view text) {
  std::string z = Unbase64(text);
  // An empty text decodes to an empty document; inflate would report an error when given no input.
  if (z.empty()) return {};
  z_stream s{};
  if (inflateInit(&s) != Z_OK) throw std::runtime_error("zlib: init failed");
  s.next_in = reinterpret_cast<Bytef*>(z.data());
  s.avail_in = static_cast<uInt>(z.size());
  std::string out;
  char buf[16384];
  int rc;
  // Goes on while input remains or the last round filled the buffer, since more output may then be
  // pending. Input that runs out before the end marker leaves the loop and is reported as
  // truncated.
  do {
    s.next_out = reinterpret_cast<Bytef*>(buf);
    s.avail_out = sizeof buf;
    rc = inflate(&s, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      inflateEnd(&s);
      throw std::runtime_error("zlib: damaged stream");
    }
    out.append(buf, sizeof buf - s.avail_out);
    // A bomb of a payload is refused rather than inflated without end.
    if (out.size() > (64u << 20)) {
      inflateEnd(&s);
      throw std::runtime_error("zlib: payload too large");
    }
  } while (rc != Z_STREAM_END && (s.avail_in > 0 || s.avail_out == 0));
  inflateEnd(&s);
  if (rc != Z_STREAM_END) throw std::runtime_error("zlib: truncated stream");
  return out;
}

std::string Md5Hex(std::string_view bytes) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(bytes.data(), bytes.size(), md, &n, EVP_md5(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  // MD5 gives 16 bytes, hence 32 lowercase digits; VerifyForm lowercases the received digest to
  // match.
  for (unsigned i = 0; i < n; ++i) {
    out += kHex[md[i] >> 4];
    out += kHex[md[i] & 15];
  }
  return out;
}

std::string UrlEscape(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The unsigned type keeps bytes above 127 from going negative, which isalnum and the shift used
  // as an index both rely on.
  for (unsigned char c : bytes) {
    if (std::isalnum(c) && c < 128) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> UrlUnescape(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      // Two digits must follow the percent sign: "%4" is refused, while "%41" gives 4 * 16 + 1 =
      // 65, "A".
      if (i + 2 >= text.size()) return std::nullopt;
      auto hex = [](char h) -> int {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        return -1;
      };
      int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> FormField(std::string_view body, std::string_view name) {
  size_t pos = 0;
  // The first matching name wins, and a part without "=" is skipped. For "a=1&b=2" pos goes 0, 4,
  // 8, and 8 exceeds the size 7, which ends the search. A value with a broken escape comes back as
  // nullopt, just like a missing field.
  while (pos <= body.size()) {
    size_t amp = body.find('&', pos);
    if (amp == std::string_view::npos) amp = body.size();
    std::string_view pair = body.substr(pos, amp - pos);
    size_t eq = pair.find('=');
    if (eq != std::string_view::npos && pair.substr(0, eq) == name) {
      return UrlUnescape(pair.substr(eq + 1));
    }
    pos = amp + 1;
  }
  return std::nullopt;
}

VerifiedRequest VerifyForm(std::string_view body, std::string_view key) {
  VerifiedRequest r;
  auto message = FormField(body, "message");
  auto checkor = FormField(body, "checkor");
  if (!message || !checkor) {
    r.error = "missing message or checkor";
    return r;
  }
  // The digest covers the unescaped text, so a Base64 "+" must arrive as "%2B"; a bare "+" would
  // become a space and change the digest.
  std::string want = Md5Hex(*message + std::string(key));
  std::string got = *checkor;
  for (auto& c : got) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Constant-time comparison: the digest must not leak through timing.
  unsigned diff = got.size() == want.size() ? 0u : 1u;
  // Differences are gathered without an early exit. Unequal lengths start diff at 1, so a digest
  // that is merely a correct prefix still fails.
  for (size_t i = 0; i < want.size() && i < got.size(); ++i) diff |= got[i] ^ want[i];
  if (diff != 0) {
    r.error = "signature mismatch";
    return r;
  }
  try {
    r.document = DecodePayload(*message);
  } catch (const std::exception& e) {
    r.error = e.what();
    return r;
  }
  r.ok = true;
  return r;
}

std::string SignedReply(std::string_view answerDocument, std::string_view key) {
  std::string payload = EncodePayload(answerDocument);
  // Payload first, then key, the same order VerifyForm uses for requests.
  std::string sig = Md5Hex(payload + std::string(key));
  return "<?xml version=\"1.0\" encoding=\"gbk\"?><Msg errcode=\"0000\" errdesc=\"\" checkor=\"" +
         sig + "\">" + payload + "</Msg>";
}

std::string RefusalReply(std::string_view errcode, std::string_view utf8Desc,
                         std::string_view key) {
  // With no payload to cover, the signing formula is left with the key alone.
  std::string sig = Md5Hex(std::string(key));
  return "<?xml version=\"1.0\" encoding=\"gbk\"?><Msg errcode=\"" + std::string(errcode) +
         "\" errdesc=\"" + std::string(utf8Desc) + "\" checkor=\"" + sig + "\"></Msg>";
}

}  // namespace betsvc::wire
