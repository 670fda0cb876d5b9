// Fuzz target of the signed envelope, both ends: the client reading an outer
// reply on its three routes (signature, Base64, inflation, GBK) and the service
// verifying a posted form. The first byte chooses how the rest is used: as it
// is, or wrapped in a correctly signed envelope so the input gets past the
// signature into the decoding. Round trips that must hold are checked, and a
// damaged signature must never be accepted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/GbkCodec.h"
#include "fuzz/ProtocolFuzz.h"
#include "protocol/Codec.h"
#include "protocol/Envelope.h"
#include "protocol/Routes.h"
#include "protocol/TdgXml.h"
#include "protocol/WireText.h"

namespace {

using fuzzsupport::Check;
using fuzzsupport::ReadReplyEveryWay;
using fuzzsupport::TestKey;

// The text the client should read back from an answer the service wrote:
// the same as long as GBK can hold it.
std::optional<std::string> ExpectedAfterWire(std::string_view utf8) {
  std::string back = gbk::ToUtf8(gbk::FromUtf8(utf8));
  if (back != utf8) return std::nullopt;
  return back;
}

// The outer reply with its digest changed in one hexadecimal digit (to a
// digit that differs also when letter case is ignored).
std::string WithDamagedDigest(const std::string& reply, uint8_t which) {
  const size_t at = reply.find("checkor=\"");
  Check(at != std::string::npos, "a built reply has a checkor");
  const size_t digit = at + 9 + which % 32;
  std::string damaged = reply;
  damaged[digit] = damaged[digit] == '0' ? '1' : '0';
  return damaged;
}

// Every route refuses a reply whose signature does not match.
void CheckRefused(const std::string& reply, const char* what) {
  auto r = ReadReplyEveryWay(reply);
  Check(!r.signatureMatches, what, "pooled route accepted the signature");
  Check(!r.pooled.success && r.pooled.answerXml.empty(), what, "pooled route read an answer");
  Check(!r.plain && !r.plainDamaged, what, "plain route read the payload");
  Check(!r.verifiedOk && r.verifiedAnswer.empty() && !r.verifiedDamaged, what,
        "verified route read the payload");
}

// A reply as the service builds it around an answer text: every route reads
// the same answer back, and the reply with a damaged digest is refused.
void SignedAnswer(std::string_view answer, uint8_t damageAt) {
  const std::string reply = protocol::BuildSignedReply(answer, TestKey());
  auto r = ReadReplyEveryWay(reply);
  Check(r.signatureMatches, "a built reply verifies");
  Check(r.pooled.delivered, "a built reply is delivered");
  const auto expected = ExpectedAfterWire(answer);
  Check(!r.plainDamaged && r.plain.has_value(), "the plain route reads a built reply");
  Check(!r.verifiedDamaged, "the verified route decodes a built reply");
  if (expected) {
    Check(*r.plain == *expected, "plain route gives back the answer", *r.plain);
    Check(r.verifiedAnswer == *expected, "verified route gives back the answer", r.verifiedAnswer);
  }
  // The pooled route loads the answer exactly when it is a document.
  protocol::TdgRespXml direct;
  direct.LoadXml(*r.plain);
  Check(r.pooled.answerXml.empty() != direct.Loaded(), "pooled route loads the answer",
        r.pooled.errDesc);
  Check(r.pooled.success == (direct.Loaded() && direct.GetErrCode() == "0000"),
        "pooled success is the answer's errcode");
  CheckRefused(WithDamagedDigest(reply, damageAt), "a damaged digest is refused");
}

// The outer errdesc is written as escaped attribute text and read back as it was.
void SignedErrDesc(std::string_view errdesc) {
  const std::string reply =
      protocol::BuildSignedReply(protocol::BuildAnswerText("0000", ""), TestKey(), "1003", errdesc);
  protocol::TdgMsgXml outer(TestKey());
  outer.LoadXml(reply);
  // A NUL byte ends an XML text, and no description the service writes holds one.
  if (errdesc.find('\0') != std::string_view::npos) return;
  Check(outer.SignatureMatches(), "a reply with any errdesc verifies");
  Check(outer.GetErrDesc() == errdesc, "errdesc comes back as written", outer.GetErrDesc());
}

// A root text of the fuzzer's choosing, correctly signed as the plain and
// verified routes digest it: the decoding must fail cleanly or give text.
std::string SignedRootText(std::string_view rootText) {
  std::string reply =
      "<?xml version=\"1.0\" encoding=\"gbk\"?><Msg errcode=\"0000\" errdesc=\"\" checkor=\"";
  reply += protocol::Md5Hex(rootText, TestKey().Bytes());
  reply += "\">";
  reply += rootText;
  reply += "</Msg>";
  return reply;
}

// A zlib stream of the fuzzer's choosing as a signed payload: the routes
// read it exactly when it inflates by itself.
void SignedZlibStream(std::string_view stream) {
  auto r = ReadReplyEveryWay(SignedRootText(protocol::Base64Encode(stream)));
  Check(r.signatureMatches, "a signed Base64 payload verifies");
  std::optional<std::string> inflated;
  if (!stream.empty()) {
    try {
      inflated = protocol::Inflate(stream, fuzzsupport::kFuzzInflateCap);
    } catch (const protocol::ProtocolError&) {
    }
  } else {
    inflated = std::string();
  }
  Check(r.plainDamaged == !inflated, "plain route refuses exactly the damaged streams");
  if (inflated) {
    Check(r.plain && *r.plain == protocol::WireToUtf8(*inflated), "plain route inflates");
  }
}

// The service's side: a form signed correctly around a payload of the
// fuzzer's choosing (raw, or as an encoded request document).
void SignedForm(std::string_view payload, bool upper, std::string_view document) {
  const auto digestCase = upper ? protocol::DigestCase::Upper : protocol::DigestCase::Lower;
  const std::string body = protocol::SignedFormBody(payload, TestKey(), digestCase);
  auto v = protocol::VerifySignedRequest(body, TestKey());
  // The escaping must give the payload back byte for byte, or the digest fails.
  Check(v.ok || v.error != "checkor does not match the message",
        "form escaping gives the payload back", v.error);
  if (v.ok && !document.empty())
    Check(v.requestXml == protocol::WireToUtf8(document), "the request document comes back");
  // One digit of the digest changed: refused before anything is decoded.
  std::string damaged = body;
  const size_t at = damaged.rfind("checkor=") + 8;
  damaged[at] = damaged[at] == '0' ? '1' : '0';
  auto d = protocol::VerifySignedRequest(damaged, TestKey());
  Check(!d.ok && d.requestXml.empty(), "a form with a damaged digest is refused");
}

// The byte-level pieces: round trips and the fast GBK path against the converter.
void CodecPieces(std::string_view data) {
  Check(protocol::Base64Decode(protocol::Base64Encode(data)) == data, "Base64 round trip");
  Check(protocol::UrlUnescape(protocol::UrlEscape(data)) == data, "form escaping round trip");
  Check(protocol::Inflate(protocol::Deflate(data), data.size()) == data, "zlib round trip");
  const size_t half = data.size() / 2;
  const std::string joined = protocol::Md5Hex(std::string(data));
  Check(protocol::Md5Hex(data.substr(0, half), data.substr(half)) == joined, "split digest");
  Check(protocol::SameDigest(protocol::UpperHex(joined), joined), "digest case");
  Check(protocol::WireToUtf8(data) == gbk::ToUtf8(data), "GBK fast path reads as the converter");
  Check(protocol::Utf8ToWire(data) == gbk::FromUtf8(data), "GBK fast path writes as the converter");
  try {
    (void)protocol::Base64Decode(data);
  } catch (const protocol::ProtocolError&) {
  }
  try {
    (void)protocol::Inflate(data, 4096);
  } catch (const protocol::ProtocolError&) {
  }
  (void)protocol::UrlUnescape(data);
}

// The client's envelope documents loaded from a payload or from text, and
// written back out.
void EnvelopeDocuments(std::string_view data) {
  protocol::TdgXml fromPayload;
  try {
    fromPayload.SetEncodedXml(data);
  } catch (const protocol::ProtocolError&) {
  }
  protocol::TdgReqXml req("8247", "", "query");
  req.LoadXml(data);
  if (!req.Loaded()) return;
  (void)req.GetQueryName();
  (void)req.GetSid();
  // The pooled route sends what the XML library writes back: the other end
  // must be able to read it, as long as GBK can hold its text (the names of
  // the client's documents are ASCII; a name that GBK cannot hold comes out
  // of the conversion as "?").
  if (!ExpectedAfterWire(req.GetXml())) return;
  protocol::TdgXml again;
  again.SetEncodedXml(req.GetEncodedXml());
  Check(again.Loaded(), "a written document loads again", req.GetXml());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = bytes[0];
  const std::string_view data(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  const uint8_t last = data.empty() ? 0 : static_cast<uint8_t>(data.back());
  switch (mode % 10) {
    case 0:  // a reply as it comes
      (void)ReadReplyEveryWay(data);
      break;
    case 1:  // an answer text inside a reply the service built
      SignedAnswer(data, last);
      break;
    case 2:
      SignedErrDesc(data);
      break;
    case 3:  // any root text, signed
      (void)ReadReplyEveryWay(SignedRootText(data));
      break;
    case 4:
      SignedZlibStream(data);
      break;
    case 5:  // a posted form as it comes
      (void)protocol::VerifySignedRequest(data, TestKey());
      break;
    case 6: {  // a request document, encoded and signed as the client sends it
      const std::string payload = protocol::EncodePayload(data);
      SignedForm(payload, last & 1, data);
      break;
    }
    case 7:  // any payload bytes, signed
      SignedForm(data, last & 1, {});
      break;
    case 8:
      CodecPieces(data);
      break;
    case 9:
      EnvelopeDocuments(data);
      break;
  }
  return 0;
}
