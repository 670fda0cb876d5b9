// What the fuzz targets of the signed protocol and of betsvc share: the fixed
// test key they sign with, a check that stops the run with a message the
// finding's log keeps, and the client's three readings of an outer reply.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/Codec.h"
#include "protocol/Routes.h"
#include "protocol/SigningKey.h"
#include "protocol/TdgXml.h"

namespace fuzzsupport {

// A key of the right length that only the fuzz targets use.
inline const protocol::SigningKey& TestKey() {
  static const protocol::SigningKey key(std::string("fuzz-signing-key-23byte"));
  return key;
}

// A broken property is a finding like a crash: the message says which one.
[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "property broken: %s\n", what);
  if (!detail.empty())
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(std::min<size_t>(detail.size(), 400)),
                 detail.data());
  std::abort();
}

inline void Check(bool ok, const char* what, std::string_view detail = {}) {
  if (!ok) Fail(what, detail);
}

// Small enough that a bomb in the input costs little; large enough for every
// answer the targets build.
inline constexpr size_t kFuzzInflateCap = size_t{1} << 20;

// What the client makes of one outer reply on each route.
struct ReplyReadings {
  bool signatureMatches = false;  // the pooled route's TdgMsgXml
  protocol::ServerReply pooled;
  std::optional<std::string> plain;  // nullopt: refused (or damaged)
  bool plainDamaged = false;
  bool verifiedOk = false;
  std::string verifiedAnswer;
  bool verifiedDamaged = false;
};

inline ReplyReadings ReadReplyEveryWay(std::string_view reply) {
  ReplyReadings r;
  const protocol::SigningKey& key = TestKey();
  protocol::TdgMsgXml outer(key);
  outer.LoadXml(reply);
  r.signatureMatches = outer.SignatureMatches();
  r.pooled = protocol::ToServerReply(outer, kFuzzInflateCap);
  // An answer read off a reply whose signature does not match is a forgery taken for an answer.
  if (!r.signatureMatches) {
    Check(!r.pooled.success && r.pooled.answerXml.empty(), "pooled route read an unsigned answer");
  }
  const std::string_view trimmed = protocol::TrimSpace(reply);
  try {
    r.plain = protocol::ReadPlainReply(trimmed, key, kFuzzInflateCap);
  } catch (const protocol::ProtocolError&) {
    r.plainDamaged = true;
  }
  try {
    r.verifiedOk = protocol::ReadVerifiedReply(trimmed, key, kFuzzInflateCap, r.verifiedAnswer);
  } catch (const protocol::ProtocolError&) {
    r.verifiedDamaged = true;
  }
  return r;
}

}  // namespace fuzzsupport
