#include "protocol/Routes.h"

#include "common/GbkCodec.h"
#include "protocol/Codec.h"
#include "protocol/Envelope.h"

namespace protocol {
namespace {

std::string WrittenBack(std::string_view code, std::string_view body) {
  TdgXml request;
  request.LoadXml(BuildRequestText(code, body));
  return request.GetEncodedXml();
}

}  // namespace

IdgMsgXmlPtr ExchangeEnvelope(TZcHttp& http, const std::string& url, const SigningKey& key,
                              const IdgXml& request) {
  auto reply = std::make_shared<TdgMsgXml>(key);
  try {
    std::string payload = request.GetEncodedXml();
    std::string body;
    if (http.PostForm(url, SignedFormLines(payload, key, DigestCase::Lower), body))
      reply->LoadXml(body);
  } catch (...) {
    http.Disconnect();
  }
  return reply;
}

std::shared_ptr<TdgRespXml> DecodeAnswer(const IdgMsgXml& outer) {
  auto answer = std::make_shared<TdgRespXml>();
  answer->SetEncodedXml(outer.GetRootText());
  return answer;
}

ServerReply ToServerReply(const IdgMsgXml& outer) {
  ServerReply r;
  r.delivered = outer.Root();
  r.outerErrCode = outer.GetErrCode();
  try {
    auto answer = DecodeAnswer(outer);
    r.success = outer.GetSuccess() && answer->GetSuccess();
    r.errCode = answer->GetErrCode();
    r.errDesc = answer->GetErrDesc();
    if (answer->Loaded()) r.answerXml = answer->GetXml();
  } catch (const ProtocolError& e) {
    r.errDesc = e.what();
  }
  return r;
}

std::optional<std::string> CutPlainReply(std::string_view reply) {
  if (!reply.starts_with("<?xml")) return std::nullopt;
  size_t start = reply.find("\">");
  size_t end = reply.size() >= 6 ? reply.size() - 6 : 0;
  std::string_view inner;
  if (start != std::string_view::npos && start + 2 < end)
    inner = reply.substr(start + 2, end - start - 2);
  std::string bytes = Base64Decode(inner);
  if (!bytes.empty()) bytes = Inflate(bytes);
  return bytes;
}

std::optional<std::string> PlainExchange(TZcHttp& http, const std::string& url,
                                         const SigningKey& key, std::string_view code,
                                         std::string_view body, std::string* rawReply) {
  std::string payload = EncodePayload(gbk::FromUtf8(BuildRequestText(code, body)));
  std::string response;
  bool posted = false;
  try {
    posted = http.PostForm(url, SignedFormLines(payload, key, DigestCase::Upper), response);
  } catch (...) {
    http.Disconnect();
  }
  if (!posted) return std::nullopt;
  std::string_view trimmed = TrimSpace(response);
  if (rawReply) *rawReply = std::string(trimmed);
  auto cut = CutPlainReply(trimmed);
  if (!cut) return std::nullopt;
  return gbk::ToUtf8(*cut);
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
  TdgXml outer;
  outer.LoadXml(trimmed);
  if (!outer.Root()) return false;
  std::string rootText = outer.Root().child_value();
  if (!SameDigest(outer.Root().attribute("checkor").value(), Md5Hex(rootText + key.Bytes())))
    return false;
  if (!trimmed.starts_with("<?xml")) return false;
  answer = gbk::ToUtf8(DecodePayload(rootText));
  return answer.find("errcode=\"0000\"") != std::string::npos;
}

TVerifiedRoute::TVerifiedRoute(std::string url, SigningKey key, HttpTimeouts timeouts)
    : url_(std::move(url)), key_(std::move(key)), http_(timeouts) {
  http_.SetEncodeParams(false);
}

bool TVerifiedRoute::Send(std::string_view code, std::string_view body, std::string* answer) {
  std::lock_guard lock(mutex_);
  std::string decoded;
  bool ok = VerifiedExchange(http_, url_, key_, code, body, decoded);
  lastAnswer_ = decoded;
  if (answer) *answer = std::move(decoded);
  return ok;
}

std::string TVerifiedRoute::LastAnswer() const {
  std::lock_guard lock(mutex_);
  return lastAnswer_;
}

}  // namespace protocol
