/*
 * Posts signed requests to the service and turns its replies into answers, checking a reply's
 * digest before its payload is decoded. The pooled route works in two steps: ExchangeEnvelope
 * returns the outer reply, and DecodeAnswerInto or ToServerReply opens it afterwards.
 * PlainExchange and VerifiedExchange post and read in one call. An exception during a post ends in
 * a disconnect and an ordinary failure result, while a damaged payload surfaces as ProtocolError,
 * except in ToServerReply, which turns it into text.
 */
#include "protocol/Routes.h"

#include "protocol/Codec.h"
#include "protocol/Envelope.h"
#include "protocol/WireText.h"

namespace protocol {
namespace {

// Parses the built request and serialises it again, so the payload signed is the XML library's
// form of the text. PlainRequestPayload skips this round trip.
std::string WrittenBack(std::string_view code, std::string_view body) {
  TdgXml request;
  request.LoadXml(BuildRequestText(code, body));
  return request.GetEncodedXml();
}

}  // namespace

bool SpendsMoney(std::string_view code) { return code == "8101" || code == "8108"; }

IdgMsgXmlPtr ExchangeEnvelope(TZcHttp& http, const std::string& url, const SigningKey& key,
                              const IdgXml& request) {
  // Created before the try, so a failed post still has an outer reply to return.
  auto reply = std::make_shared<TdgMsgXml>(key);
  // Set before each exchange, because the client is reused: an ordinary command has to clear what
  // a purchase set.
  http.SetFreshConnection(SpendsMoney(request.GetSid()));
  try {
    std::string payload = request.GetEncodedXml();
    std::string body;
    if (http.PostForm(url, SignedFormLines(payload, key, DigestCase::Lower), body))
      reply->LoadXml(body);
  } catch (...) {
    // The connection may have stopped halfway through a reply, so it is dropped rather than reused
    // for the next command.
    http.Disconnect();
  }
  return reply;
}

void DecodeAnswerInto(const IdgMsgXml& outer, TdgRespXml& answer, size_t maxInflated) {
  if (!outer.SignatureMatches()) return;
  std::string payload = outer.GetRootText();
  // An empty root text loads an empty document without going through the decoder. Otherwise the
  // bytes are decoded first and converted to UTF-8 last.
  answer.LoadXml(payload.empty() ? std::string() : WireToUtf8(DecodePayload(payload, maxInflated)));
}

std::shared_ptr<TdgRespXml> DecodeAnswer(const IdgMsgXml& outer, size_t maxInflated) {
  auto answer = std::make_shared<TdgRespXml>();
  DecodeAnswerInto(outer, *answer, maxInflated);
  return answer;
}

ServerReply ToServerReply(const IdgMsgXml& outer, size_t maxInflated) {
  ServerReply r;
  // Filled before decoding, so delivery and the outer code are still reported when the payload
  // turns out to be damaged.
  r.delivered = outer.Root();
  r.outerErrCode = outer.GetErrCode();
  try {
    auto answer = DecodeAnswer(outer, maxInflated);
    r.success = outer.GetSuccess() && answer->GetSuccess();
    r.errCode = answer->GetErrCode();
    r.errDesc = answer->GetErrDesc();
    if (answer->Loaded()) r.answerXml = answer->GetXml();
  } catch (const ProtocolError& e) {
    r.errDesc = e.what();
  }
  return r;
}

namespace {

// The root's text as the plain route finds it: after the first '">' (the end
// of the root's start tag), up to the six-character end tag.
std::string_view PlainReplyPayload(std::string_view reply) {
  // An XML declaration ends in '"?>', which this search does not match, so it stops at a start
  // tag. In '<msg a="1">QUJD</msg>' start is 9 and end is 15, which cuts the 4 characters from 11:
  // "QUJD".
  size_t start = reply.find("\">");
  size_t end = reply.size() >= 6 ? reply.size() - 6 : 0;
  // Covers an element without text and a reply too short to hold one; both give an empty payload.
  if (start == std::string_view::npos || start + 2 >= end) return {};
  return reply.substr(start + 2, end - start - 2);
}

}  // namespace

std::optional<std::string> CutPlainReply(std::string_view reply, size_t maxInflated) {
  if (!reply.starts_with("<?xml")) return std::nullopt;
  std::string bytes = Base64Decode(PlainReplyPayload(reply));
  // An empty payload skips inflation and comes back as an empty string, distinct from the nullopt
  // of a reply that is not XML.
  if (!bytes.empty()) bytes = Inflate(bytes, maxInflated);
  return bytes;
}

bool PlainReplySigned(std::string_view reply, const SigningKey& key) {
  size_t startTagEnd = reply.find("\">");
  if (startTagEnd == std::string_view::npos) return false;
  // The closing quote is kept, so the value is still terminated when "checkor" is the last
  // attribute.
  std::string_view head = reply.substr(0, startTagEnd + 1);
  if (size_t decl = head.find("?>"); decl != std::string_view::npos) head = head.substr(decl + 2);
  size_t at = std::string_view::npos;
  for (size_t from = 0; (from = head.find("checkor=\"", from)) != std::string_view::npos; ++from) {
    char before = from > 0 ? head[from - 1] : '<';
    if (before == ' ' || before == '\t' || before == '\r' || before == '\n') {
      at = from;
      break;
    }
  }
  if (at == std::string_view::npos) return false;
  // 9 is the length of 'checkor="'.
  std::string_view value = head.substr(at + 9);
  value = value.substr(0, value.find('"'));
  // The digest covers the payload as it arrived, still in Base64, so nothing needs decoding to
  // check it.
  return SameDigest(value, Md5Hex(PlainReplyPayload(reply), key.Bytes()));
}

std::optional<std::string> ReadPlainReply(std::string_view trimmedReply, const SigningKey& key,
                                          size_t maxInflated) {
  // The reply's signature is checked here too: an unsigned or forged reply is
  // treated like one that is not XML, so it can never pass for an answer.
  if (!trimmedReply.starts_with("<?xml") || !PlainReplySigned(trimmedReply, key))
    return std::nullopt;
  auto cut = CutPlainReply(trimmedReply, maxInflated);
  if (!cut) return std::nullopt;
  return WireToUtf8(*cut);
}

bool ReadVerifiedReply(std::string_view trimmedReply, const SigningKey& key, size_t maxInflated,
                       std::string& answer) {
  TdgXml outer;
  outer.LoadXml(trimmedReply);
  if (!outer.Root()) return false;
  std::string rootText = outer.Root().child_value();
  if (!SameDigest(outer.Root().attribute("checkor").value(), Md5Hex(rootText, key.Bytes())))
    return false;
  if (!trimmedReply.starts_with("<?xml")) return false;
  answer = WireToUtf8(DecodePayload(rootText, maxInflated));
  // The answer is assigned before this test, so on a false result the caller can still read the
  // service's error from it.
  return answer.find("errcode=\"0000\"") != std::string::npos;
}

std::string PlainRequestPayload(std::string_view code, std::string_view body) {
  return EncodePayload(Utf8ToWire(BuildRequestText(code, body)));
}

std::optional<std::string> PlainExchange(TZcHttp& http, const std::string& url,
                                         const SigningKey& key, std::string_view code,
                                         std::string_view body, std::string* rawReply) {
  std::string payload = PlainRequestPayload(code, body);
  std::string response;
  bool posted = false;
  http.SetFreshConnection(SpendsMoney(code));
  try {
    posted = http.PostForm(url, SignedFormLines(payload, key, DigestCase::Upper), response);
  } catch (...) {
    http.Disconnect();
  }
  if (!posted) return std::nullopt;
  std::string_view trimmed = TrimSpace(response);
  // Copied before the reply is read, so the caller has the raw text even when decoding throws.
  if (rawReply) *rawReply = std::string(trimmed);
  return ReadPlainReply(trimmed, key, http.Timeouts().maxInflatedBytes);
}

bool VerifiedExchange(TZcHttp& http, const std::string& url, const SigningKey& key,
                      std::string_view code, std::string_view body, std::string& answer,
                      std::string* rawReply) {
  std::string payload = WrittenBack(code, body);
  std::string response;
  bool posted = false;
  try {
    posted = http.PostForm(url, SignedFormLines(payload, key, DigestCase::Lower), response);
  } catch (...) {
    http.Disconnect();
  }
  if (!posted) return false;
  std::string_view trimmed = TrimSpace(response);
  if (rawReply) *rawReply = std::string(trimmed);
  // Outside the try above, so a ProtocolError from decoding reaches the caller instead of passing
  // for a failed post.
  return ReadVerifiedReply(trimmed, key, http.Timeouts().maxInflatedBytes, answer);
}

TVerifiedRoute::TVerifiedRoute(std::string url, SigningKey key, HttpTimeouts timeouts,
                               const CookieShare* cookies)
    : url_(std::move(url)), key_(std::move(key)), http_(timeouts) {
  http_.SetEncodeParams(false);
  if (cookies) http_.AttachCookies(*cookies);
}

bool TVerifiedRoute::Send(std::string_view code, std::string_view body, std::string* answer) {
  // Held during the whole network exchange, so LastAnswer waits for a running Send.
  std::lock_guard lock(mutex_);
  std::string decoded;
  bool ok = VerifiedExchange(http_, url_, key_, code, body, decoded);
  // Copied before the move below empties decoded. A failed exchange stores an empty text here, but
  // one that throws leaves the previous answer in place.
  lastAnswer_ = decoded;
  if (answer) *answer = std::move(decoded);
  return ok;
}

std::string TVerifiedRoute::LastAnswer() const {
  std::lock_guard lock(mutex_);
  return lastAnswer_;
}

}  // namespace protocol
