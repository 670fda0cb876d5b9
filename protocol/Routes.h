// The wire handling of the three routes a command can travel:
//  - pooled: request parsed and written back by the XML library, lower-case
//    digest, outer reply checked (errcode "0000" and "checkor"), answer decoded;
//  - plain: the concatenated request text encoded as is, upper-case digest,
//    the answer cut out of the reply by position, its "checkor" checked, decoded;
//  - verified: like pooled on the way out; the reply's "checkor" must match,
//    the outer errcode is not consulted, and the answer must carry errcode="0000".
// All texts in and out are UTF-8.
#pragma once

#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "protocol/Codec.h"
#include "protocol/SigningKey.h"
#include "protocol/TZcHttp.h"
#include "protocol/TdgXml.h"

namespace protocol {

// What every command returns to its caller.
struct ServerReply {
  bool delivered = false;    // an outer reply document arrived
  bool success = false;      // outer accepted and answer errcode "0000"
  std::string outerErrCode;  // "" when the post failed
  std::string errCode;       // the answer's errcode
  std::string errDesc;       // the answer's errdesc
  std::string answerXml;     // the decoded answer document ("" when none)
};

// Commands that spend the customer's money (a purchase, a chase, a
// single-match purchase): each travels on a connection of its own, so a
// connection that dies under it is never sent on again by the transport.
bool SpendsMoney(std::string_view code);

// The pooled route's post on one client: returns the outer reply, as created
// (errcode "", success false) when the post failed. Never throws.
IdgMsgXmlPtr ExchangeEnvelope(TZcHttp& http, const std::string& url, const SigningKey& key,
                              const IdgXml& request);

// Decodes the answer carried by an outer reply into `answer`, but only when
// the reply's "checkor" matches: an unsigned payload is never Base64-decoded
// or inflated, and the answer stays unloaded (success false). Throws
// ProtocolError on a damaged payload or one inflating beyond maxInflated.
void DecodeAnswerInto(const IdgMsgXml& outer, TdgRespXml& answer,
                      size_t maxInflated = kDefaultMaxInflated);
std::shared_ptr<TdgRespXml> DecodeAnswer(const IdgMsgXml& outer,
                                         size_t maxInflated = kDefaultMaxInflated);

// Outer reply plus decoded answer as a ServerReply; a damaged payload gives
// success false with the decoding error as errDesc.
ServerReply ToServerReply(const IdgMsgXml& outer, size_t maxInflated = kDefaultMaxInflated);

// The plain route's cut: only for a reply beginning with "<?xml", the text
// after the first '">' up to the last six characters is Base64-decoded and,
// when not empty, inflated (at most maxInflated bytes). Returns the answer's
// GBK bytes, nullopt when the reply is not XML. Throws ProtocolError on a
// damaged payload.
std::optional<std::string> CutPlainReply(std::string_view trimmedReply,
                                         size_t maxInflated = kDefaultMaxInflated);

// True when the reply's root "checkor" (read from the start tag) matches the
// digest of the payload PlainReplyPayload cuts, ignoring letter case.
bool PlainReplySigned(std::string_view trimmedReply, const SigningKey& key);

// The plain route's reading of a trimmed reply: nullopt when the reply is not
// XML or its signature does not match; otherwise the decoded answer (UTF-8).
// Damaged payloads throw ProtocolError.
std::optional<std::string> ReadPlainReply(std::string_view trimmedReply, const SigningKey& key,
                                          size_t maxInflated = kDefaultMaxInflated);

// The verified route's reading of a trimmed reply: true only when the reply's
// digest matches and the answer contains errcode="0000"; answer receives the
// decoded answer whenever the digest matched. Damaged payloads throw ProtocolError.
bool ReadVerifiedReply(std::string_view trimmedReply, const SigningKey& key, size_t maxInflated,
                       std::string& answer);

// The plain route's payload: the concatenated request text, converted to GBK
// and encoded as it is (no round trip through the XML library).
std::string PlainRequestPayload(std::string_view code, std::string_view body);

// Plain route. nullopt when the post failed, the reply is not XML or its
// signature does not match; otherwise
// the decoded answer (UTF-8). rawReply receives the trimmed reply when given.
// Damaged payloads throw ProtocolError.
std::optional<std::string> PlainExchange(TZcHttp& http, const std::string& url,
                                         const SigningKey& key, std::string_view code,
                                         std::string_view body, std::string* rawReply = nullptr);

// Verified route on one client. True only when the reply's digest matches and
// the answer contains errcode="0000"; answer receives the decoded answer
// whenever the digest matched. Damaged payloads throw ProtocolError.
bool VerifiedExchange(TZcHttp& http, const std::string& url, const SigningKey& key,
                      std::string_view code, std::string_view body, std::string& answer,
                      std::string* rawReply = nullptr);

// The verified route with its own client: exchanges are serialised, one at a
// time, and the last answer stays readable until the next exchange. Given a
// cookie store (the pool's), the client joins it and must not outlive it: the
// service binds the verification picture, fetched through the pool, to the
// cookie session, so this route has to speak in the same session.
class TVerifiedRoute {
 public:
  TVerifiedRoute(std::string url, SigningKey key, HttpTimeouts timeouts = {},
                 const CookieShare* cookies = nullptr);
  bool Send(std::string_view code, std::string_view body, std::string* answer = nullptr);
  std::string LastAnswer() const;

 private:
  mutable std::mutex mutex_;
  std::string url_;
  SigningKey key_;
  TZcHttp http_;
  std::string lastAnswer_;
};

}  // namespace protocol
