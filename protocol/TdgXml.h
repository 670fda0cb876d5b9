// The envelope documents: a request (Req root, "sid" and "memo"), an answer
// (Resp root) and the outer reply that carries a signed answer payload.
// Documents hold UTF-8 text; GetEncodedXml and SetEncodedXml convert to and
// from the GBK bytes that travel, so conversion happens once, at the wire.
// Objects are shared through std::shared_ptr of their interface.
#pragma once

#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "protocol/SigningKey.h"

namespace protocol {

class IdgXml {
 public:
  virtual ~IdgXml() = default;
  virtual std::string GetErrCode() const = 0;
  virtual std::string GetErrDesc() const = 0;
  virtual std::string GetMemo() const = 0;
  virtual std::string GetSid() const = 0;
  virtual bool GetSuccess() const = 0;
  virtual int32_t GetTag() const = 0;
  // Base64(zlib(GBK bytes of GetXml())).
  virtual std::string GetEncodedXml() const = 0;
  // The whole document as written by the XML library (UTF-8).
  virtual std::string GetXml() const = 0;
  virtual void SetErrCode(std::string_view value) = 0;
  virtual void SetMemo(std::string_view value) = 0;
  virtual void SetSid(std::string_view value) = 0;
  virtual void SetTag(int32_t tag) = 0;
  // Decodes a payload (GBK inside) and loads it; an empty payload loads empty
  // text. A damaged payload throws ProtocolError.
  virtual void SetEncodedXml(std::string_view payload) = 0;
  // Parses UTF-8 text into the document; success := root errcode is "0000".
  // Never throws: text that does not parse leaves success false.
  virtual void LoadXml(std::string_view text) = 0;
  // The document's root element (empty node when there is none).
  virtual pugi::xml_node Root() const = 0;
};

class IdgMsgXml : public virtual IdgXml {
 public:
  virtual std::string GetCheckor() const = 0;
  virtual std::string GetRootText() const = 0;
  virtual void SetCheckor(std::string_view value) = 0;
  // True when "checkor" is the digest of the root text and the signing key,
  // whatever the errcode: only then may the payload be decoded at all.
  virtual bool SignatureMatches() const = 0;
};

class IdgReqXml : public virtual IdgXml {
 public:
  virtual std::string GetQueryName() const = 0;
  virtual std::string GetQueryAttr(std::string_view name) const = 0;
  virtual void SetQueryName(std::string_view name) = 0;
  virtual void SetQueryAttr(std::string_view name, std::string_view value) = 0;
};

class TdgXml : public virtual IdgXml {
 public:
  // Empty document (declaration only).
  TdgXml();
  // Declaration and an empty root of the given name.
  explicit TdgXml(std::string_view rootName);
  // Root "Req" with sid := code and memo := memo.
  TdgXml(std::string_view code, std::string_view memo);
  TdgXml(const TdgXml&) = delete;
  TdgXml& operator=(const TdgXml&) = delete;

  std::string GetErrCode() const override;
  std::string GetErrDesc() const override;
  std::string GetMemo() const override;
  std::string GetSid() const override;
  bool GetSuccess() const override { return success_; }
  int32_t GetTag() const override { return tag_; }
  std::string GetEncodedXml() const override;
  std::string GetXml() const override;
  void SetErrCode(std::string_view value) override;
  void SetMemo(std::string_view value) override;
  void SetSid(std::string_view value) override;
  void SetTag(int32_t tag) override { tag_ = tag; }
  void SetEncodedXml(std::string_view payload) override;
  void LoadXml(std::string_view text) override;
  pugi::xml_node Root() const override;
  // True when the last LoadXml parsed its text into the document.
  bool Loaded() const { return loaded_; }

 protected:
  std::string RootAttr(const char* name) const;
  void SetRootAttr(const char* name, std::string_view value);
  // Parses and sets success from the root errcode; returns false when the text
  // did not parse.
  bool ParseInto(std::string_view text);

  pugi::xml_document doc_;
  bool success_ = false;
  bool loaded_ = false;
  // Length of the text last loaded: the written document comes out about as
  // long, so its buffer is sized once instead of growing step by step.
  size_t loadedSize_ = 0;
  int32_t tag_ = 0;
};

class TdgReqXml : public TdgXml, public IdgReqXml {
 public:
  TdgReqXml(std::string_view code, std::string_view memo, std::string_view queryName);

  std::string GetQueryName() const override;
  std::string GetQueryAttr(std::string_view name) const override;
  void SetQueryName(std::string_view name) override;
  void SetQueryAttr(std::string_view name, std::string_view value) override;

 private:
  // The query element is the root's first child element (also after LoadXml).
  pugi::xml_node Query() const;
};

class TdgRespXml : public TdgXml {
 public:
  TdgRespXml();
};

// The outer reply. Its "errdesc" is UTF-8 on the wire while the rest is ASCII,
// so the reply body is loaded as is; success also requires the "checkor"
// digest over the root text and the signing key to match.
class TdgMsgXml : public TdgXml, public IdgMsgXml {
 public:
  explicit TdgMsgXml(SigningKey key);

  std::string GetCheckor() const override;
  std::string GetRootText() const override;
  void SetCheckor(std::string_view value) override;
  bool SignatureMatches() const override;
  void LoadXml(std::string_view text) override;

 private:
  SigningKey key_;
};

using IdgXmlPtr = std::shared_ptr<IdgXml>;
using IdgReqXmlPtr = std::shared_ptr<IdgReqXml>;
using IdgMsgXmlPtr = std::shared_ptr<IdgMsgXml>;

}  // namespace protocol
