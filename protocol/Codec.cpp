#include "protocol/Codec.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace protocol {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kBase64Error[] = "Base64: Incorrect string format";

constexpr std::array<int8_t, 256> MakeDecodeTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
  return t;
}
constexpr auto kDecode = MakeDecodeTable();

constexpr bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Output length of each byte under form escaping: 1 for letters, digits and
// the space, 3 for a "%XX" sequence.
constexpr std::array<uint8_t, 256> MakeEscapedLength() {
  std::array<uint8_t, 256> t{};
  for (int c = 0; c < 256; ++c)
    t[c] = IsAsciiAlnum(static_cast<unsigned char>(c)) || c == ' ' ? 1 : 3;
  return t;
}
constexpr auto kEscapedLength = MakeEscapedLength();

constexpr std::array<int8_t, 256> MakeHexTable() {
  std::array<int8_t, 256> t{};
  for (auto& v : t) v = -1;
  for (int i = 0; i < 10; ++i) t['0' + i] = static_cast<int8_t>(i);
  for (int i = 0; i < 6; ++i) {
    t['A' + i] = static_cast<int8_t>(10 + i);
    t['a' + i] = static_cast<int8_t>(10 + i);
  }
  return t;
}
constexpr auto kHex = MakeHexTable();

int HexValue(char c) { return kHex[static_cast<unsigned char>(c)]; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string Base64Encode(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t n = bytes.size();
  std::string out((n + 2) / 3 * 4, '\0');
  char* o = out.data();
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8) | p[i + 2];
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = kAlphabet[v & 63];
    o += 4;
  }
  if (n - i == 1) {
    uint32_t v = uint32_t{p[i]} << 16;
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = '=';
    o[3] = '=';
  } else if (n - i == 2) {
    uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8);
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = '=';
  }
  return out;
}

namespace {

// Decoded length of a Base64 text; refuses a length that is not a multiple of 4.
size_t DecodedLength(std::string_view text) {
  if (text.size() % 4 != 0) throw ProtocolError(kBase64Error);
  if (text.empty()) return 0;
  // Trailing "=" shorten the output; whether they stand where they may is
  // checked with the last group when decoding.
  size_t n = text.size();
  size_t trailing = text[n - 1] != '=' ? 0 : text[n - 2] != '=' ? 1 : 2;
  return n / 4 * 3 - trailing;
}

// Decodes a non-empty text whose length DecodedLength accepted into exactly
// DecodedLength(text) bytes at o.
void DecodeBase64To(std::string_view text, unsigned char* o) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t n = text.size();
  // Every group but the last holds four alphabet characters: "=" decodes to
  // -1 like any other stranger, so one sign test per group refuses both.
  size_t i = 0;
  for (; i + 4 < n; i += 4) {
    int32_t a = kDecode[p[i]], b = kDecode[p[i + 1]], c = kDecode[p[i + 2]], d = kDecode[p[i + 3]];
    if ((a | b | c | d) < 0) throw ProtocolError(kBase64Error);
    uint32_t v = (static_cast<uint32_t>(a) << 18) | (static_cast<uint32_t>(b) << 12) |
                 (static_cast<uint32_t>(c) << 6) | static_cast<uint32_t>(d);
    o[0] = static_cast<unsigned char>(v >> 16);
    o[1] = static_cast<unsigned char>(v >> 8);
    o[2] = static_cast<unsigned char>(v);
    o += 3;
  }
  // The last group may end in one or two "=".
  int pad = 0;
  uint32_t v = 0;
  for (size_t j = 0; j < 4; ++j) {
    unsigned char c = p[i + j];
    if (c == '=' && j >= 2) {
      ++pad;
      v <<= 6;
      continue;
    }
    int8_t d = kDecode[c];
    // A data character after padding, or padding anywhere but the end, is damage.
    if (d < 0 || pad > 0) throw ProtocolError(kBase64Error);
    v = (v << 6) | static_cast<uint32_t>(d);
  }
  o[0] = static_cast<unsigned char>(v >> 16);
  if (pad < 2) o[1] = static_cast<unsigned char>(v >> 8);
  if (pad < 1) o[2] = static_cast<unsigned char>(v);
}

// A per-thread work buffer for the intermediate bytes of one message (the
// compressed form), so a message does not allocate and clear it again. Its
// size only grows; a buffer grown by an unusually large message is let go.
class Scratch {
 public:
  char* Room(size_t size) {
    if (bytes_.size() < size) bytes_.resize(size);
    return bytes_.data();
  }
  void Done() {
    if (bytes_.size() > kKeep) std::string().swap(bytes_);
  }

 private:
  static constexpr size_t kKeep = size_t{4} << 20;
  std::string bytes_;
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// Ends one message's use of the scratch buffer, also when the message fails.
struct ScratchUse {
  ScratchUse() = default;
  ScratchUse(const ScratchUse&) = delete;
  ScratchUse& operator=(const ScratchUse&) = delete;
  ~ScratchUse() { ThreadScratch().Done(); }
};

}  // namespace

std::string Base64Decode(std::string_view text) {
  std::string out(DecodedLength(text), '\0');
  if (!out.empty()) DecodeBase64To(text, reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

namespace {

// One compressor and one decompressor per thread, reset between messages:
// setting up a stream (its allocations and tables) costs more than packing a
// short request. A reset stream produces the same bytes as a fresh one.
class DeflateStream {
 public:
  DeflateStream() { ready_ = deflateInit(&zs_, Z_DEFAULT_COMPRESSION) == Z_OK; }
  ~DeflateStream() {
    if (ready_) deflateEnd(&zs_);
  }
  DeflateStream(const DeflateStream&) = delete;
  DeflateStream& operator=(const DeflateStream&) = delete;
  z_stream* Reset() { return ready_ && deflateReset(&zs_) == Z_OK ? &zs_ : nullptr; }

 private:
  z_stream zs_{};
  bool ready_ = false;
};

class InflateStream {
 public:
  InflateStream() { ready_ = inflateInit(&zs_) == Z_OK; }
  ~InflateStream() {
    if (ready_) inflateEnd(&zs_);
  }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;
  z_stream* Reset() { return ready_ && inflateReset(&zs_) == Z_OK ? &zs_ : nullptr; }

 private:
  z_stream zs_{};
  bool ready_ = false;
};

// zlib counts in uInt; longer buffers are fed in pieces.
constexpr size_t kMaxPiece = static_cast<uInt>(-1);

}  // namespace

namespace {

// Compresses into the thread's scratch buffer; the result stays valid until
// the next use of that buffer.
std::string_view DeflateToScratch(std::string_view bytes) {
  thread_local DeflateStream stream;
  z_stream* zs = stream.Reset();
  if (!zs) throw ProtocolError("zlib: compression failed");
  size_t bound = deflateBound(zs, static_cast<uLong>(bytes.size()));
  char* out = ThreadScratch().Room(bound);
  zs->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  zs->next_out = reinterpret_cast<Bytef*>(out);
  size_t inLeft = bytes.size();
  size_t outLeft = bound;
  int rc = Z_OK;
  do {
    if (zs->avail_out == 0) {
      zs->avail_out = static_cast<uInt>(std::min(outLeft, kMaxPiece));
      outLeft -= zs->avail_out;
    }
    if (zs->avail_in == 0) {
      zs->avail_in = static_cast<uInt>(std::min(inLeft, kMaxPiece));
      inLeft -= zs->avail_in;
    }
    rc = deflate(zs, inLeft > 0 ? Z_NO_FLUSH : Z_FINISH);
  } while (rc == Z_OK);
  if (rc != Z_STREAM_END) throw ProtocolError("zlib: compression failed");
  return {out, static_cast<size_t>(reinterpret_cast<char*>(zs->next_out) - out)};
}

}  // namespace

std::string Deflate(std::string_view bytes) {
  ScratchUse use;
  return std::string(DeflateToScratch(bytes));
}

namespace {

// Grows out to `size` bytes without ever holding room for more than `limit`:
// a plain resize may double the allocation, which near the cap would be
// twice the cap.
void GrowWithin(std::string& out, size_t size, size_t limit) {
  if (size > out.capacity()) {
    size_t room = std::min(std::max(size, out.capacity() * 2), limit);
    std::string bigger;
    bigger.reserve(room);
    bigger.assign(out);
    out.swap(bigger);
  }
  out.resize(size);
}

}  // namespace

std::string Inflate(std::string_view zlibStream, size_t maxOutput) {
  thread_local InflateStream stream;
  z_stream* zs = stream.Reset();
  if (!zs) throw ProtocolError("zlib: cannot start inflation");
  zs->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zlibStream.data()));
  size_t inLeft = zlibStream.size();
  zs->avail_in = 0;
  std::string out;
  // One byte beyond the cap is room enough to learn that the stream goes on.
  const size_t limit = maxOutput == static_cast<size_t>(-1) ? maxOutput : maxOutput + 1;
  // Documents shrink to a quarter or less; the room doubles when they do not.
  size_t chunk = std::max<size_t>(zlibStream.size() * 4, 1024);
  int rc = Z_OK;
  while (rc == Z_OK) {
    if (zs->avail_in == 0) {
      zs->avail_in = static_cast<uInt>(std::min(inLeft, kMaxPiece));
      inLeft -= zs->avail_in;
    }
    size_t have = out.size();
    if (have >= limit) break;
    size_t room = std::min({chunk, kMaxPiece, limit - have});
    GrowWithin(out, have + room, limit);
    zs->next_out = reinterpret_cast<Bytef*>(out.data() + have);
    zs->avail_out = static_cast<uInt>(room);
    rc = inflate(zs, Z_NO_FLUSH);
    out.resize(have + room - zs->avail_out);
    // Only short of output room, or a piece of input used up: go on.
    if (rc == Z_BUF_ERROR && (zs->avail_in > 0 || inLeft > 0)) rc = Z_OK;
    chunk = std::max(chunk, out.size());
  }
  if (out.size() > maxOutput)
    throw ProtocolError("zlib: the data inflates to more than " + std::to_string(maxOutput) +
                        " bytes");
  bool complete = rc == Z_STREAM_END && zs->avail_in == 0 && inLeft == 0;
  if (!complete) throw ProtocolError("zlib: damaged compressed data");
  return out;
}

// Both directions keep the compressed form in the thread's scratch buffer
// rather than in a string of its own.
std::string EncodePayload(std::string_view documentBytes) {
  ScratchUse use;
  return Base64Encode(DeflateToScratch(documentBytes));
}

std::string DecodePayload(std::string_view payload, size_t maxOutput) {
  size_t length = DecodedLength(payload);
  if (length == 0) return {};
  ScratchUse use;
  char* raw = ThreadScratch().Room(length);
  DecodeBase64To(payload, reinterpret_cast<unsigned char*>(raw));
  return Inflate({raw, length}, maxOutput);
}

std::string Md5Hex(std::string_view bytes) { return Md5Hex(bytes, {}); }

std::string Md5Hex(std::string_view first, std::string_view second) {
  // Fetched once: an implicit fetch on every digest costs more than hashing a
  // short request.
  static EVP_MD* const md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  struct CtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
  };
  thread_local std::unique_ptr<EVP_MD_CTX, CtxFree> ctx(EVP_MD_CTX_new());
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (!md5 || !ctx || EVP_DigestInit_ex2(ctx.get(), md5, nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), first.data(), first.size()) != 1 ||
      EVP_DigestUpdate(ctx.get(), second.data(), second.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &len) != 1)
    throw ProtocolError("MD5 failed");
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(2 * len, '0');
  for (unsigned int i = 0; i < len; ++i) {
    out[2 * i] = kDigits[digest[i] >> 4];
    out[2 * i + 1] = kDigits[digest[i] & 15];
  }
  return out;
}

std::string UpperHex(std::string_view digest) {
  std::string out(digest);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool SameDigest(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

namespace {

#if defined(__SSE2__)
// Bit i set when byte i of the 16 at p is an ASCII letter or digit. Bytes from
// 0x80 up are negative as signed bytes and fall outside both ranges.
unsigned AlnumMask(const char* p) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)),
                                _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
  __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
  __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                 _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(digit, letter)));
}

// Bit i set when byte i of the 16 at p is "+" or "%".
unsigned FormSpecialMask(const char* p) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return static_cast<unsigned>(_mm_movemask_epi8(
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('+')), _mm_cmpeq_epi8(v, _mm_set1_epi8('%')))));
}
#endif

}  // namespace

// Payloads are Base64, so nearly every byte passes as it is: runs of letters
// and digits are found sixteen bytes at a time and copied whole; the loop
// after them handles the rest one byte at a time.
void AppendUrlEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const char* p = bytes.data();
  size_t n = bytes.size();
  size_t length = 0;
  size_t i = 0;
#if defined(__SSE2__)
  // Every byte but letters, digits and the space grows by two.
  for (; i + 16 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    unsigned space =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
    length +=
        16 + 2 * static_cast<size_t>(__builtin_popcount(~(AlnumMask(p + i) | space) & 0xFFFF));
  }
#endif
  for (; i < n; ++i) length += kEscapedLength[static_cast<unsigned char>(p[i])];
  size_t at = out.size();
  out.resize(at + length);
  char* o = out.data() + at;
  i = 0;
#if defined(__SSE2__)
  // Each input byte yields at least one output byte, so while sixteen input
  // bytes remain there is room for a sixteen-byte store.
  while (i + 16 <= n) {
    unsigned plain = AlnumMask(p + i);
    std::memcpy(o, p + i, 16);
    if (plain == 0xFFFF) {
      i += 16;
      o += 16;
      continue;
    }
    auto run = static_cast<size_t>(__builtin_ctz(~plain));
    i += run;
    o += run;
    auto c = static_cast<unsigned char>(p[i++]);
    if (c == ' ') {
      *o++ = '+';
    } else {
      o[0] = '%';
      o[1] = kDigits[c >> 4];
      o[2] = kDigits[c & 15];
      o += 3;
    }
  }
#endif
  for (; i < n; ++i) {
    auto c = static_cast<unsigned char>(p[i]);
    if (kEscapedLength[c] == 1) {
      *o++ = c == ' ' ? '+' : p[i];
    } else {
      o[0] = '%';
      o[1] = kDigits[c >> 4];
      o[2] = kDigits[c & 15];
      o += 3;
    }
  }
}

std::string UrlEscape(std::string_view bytes) {
  std::string out;
  AppendUrlEscaped(out, bytes);
  return out;
}

std::string UrlUnescape(std::string_view text) {
  std::string out(text.size(), '\0');
  char* o = out.data();
  const char* p = text.data();
  size_t n = text.size();
  size_t i = 0;
  // Output never runs ahead of input, so a sixteen-byte store fits while
  // sixteen input bytes remain. Runs without "+" and "%" are copied whole.
  auto unescapeOne = [&] {
    char c = p[i];
    int hi = 0;
    int lo = 0;
    if (c == '+') {
      *o++ = ' ';
    } else if (c == '%' && i + 2 < n && (hi = HexValue(p[i + 1])) >= 0 &&
               (lo = HexValue(p[i + 2])) >= 0) {
      *o++ = static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      *o++ = c;
    }
    ++i;
  };
#if defined(__SSE2__)
  while (i + 16 <= n) {
    unsigned special = FormSpecialMask(p + i);
    std::memcpy(o, p + i, 16);
    if (special == 0) {
      i += 16;
      o += 16;
      continue;
    }
    auto run = static_cast<size_t>(__builtin_ctz(special));
    i += run;
    o += run;
    unescapeOne();
  }
#endif
  while (i < n) unescapeOne();
  out.resize(static_cast<size_t>(o - out.data()));
  return out;
}

std::string BuildRequestText(std::string_view code, std::string_view body) {
  std::string out;
  out.reserve(70 + body.size());
  out.append("<?xml version=\"1.0\" encoding=\"gbk\"?><Req sid=\"");
  out.append(code);
  out.append("\" memo=\"\">");
  out.append(body);
  out.append("</Req>");
  return out;
}

void AppendXmlEscapedAttr(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '&':
        out.append("&amp;");
        break;
      case '<':
        out.append("&lt;");
        break;
      case '>':
        out.append("&gt;");
        break;
      case '"':
        out.append("&quot;");
        break;
      case '\t':
        out.append("&#9;");
        break;
      case '\n':
        out.append("&#10;");
        break;
      case '\r':
        out.append("&#13;");
        break;
      default:
        out.push_back(c);
    }
  }
}

std::string XmlEscapeAttr(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendXmlEscapedAttr(out, text);
  return out;
}

std::string_view TrimSpace(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace protocol
