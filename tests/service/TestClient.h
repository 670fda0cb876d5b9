// The client side of the tests: the client's own protocol layer (request
// pool, pooled and plain routes) talking to the service, plus a raw HTTP
// client for forms the protocol layer would never send.
#pragma once

#include <httplib.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "common/GbkCodec.h"
#include "protocol/Answers.h"
#include "protocol/Codec.h"
#include "protocol/Commands.h"
#include "protocol/TdgPool.h"

namespace betsvc::testing {

struct Reply {
  protocol::ServerReply server;
  std::string outerErrcode;
  std::string answer;  // decoded answer document, UTF-8
  pugi::xml_document doc;
  std::string ErrCode() const { return doc.document_element().attribute("errcode").as_string(); }
  std::string ErrDesc() const { return doc.document_element().attribute("errdesc").as_string(); }
  pugi::xml_node Root() const { return doc.document_element(); }
  // The attribute of the last element of that name among the root, its
  // children and grandchildren, the way the client's readers look it up.
  std::string Attr(const char* element, const char* attr) const {
    std::string v;
    pugi::xml_node root = Root();
    auto look = [&](pugi::xml_node n) {
      if (std::string_view(n.name()) == element) v = n.attribute(attr).as_string();
    };
    look(root);
    for (auto c : root.children()) {
      look(c);
      for (auto g : c.children()) look(g);
    }
    return v;
  }
  std::vector<pugi::xml_node> Rows(const char* name = "row") const {
    std::vector<pugi::xml_node> out;
    for (auto c : Root().children()) {
      if (std::string_view(c.name()) == name) out.push_back(c);
      for (auto g : c.children()) {
        if (std::string_view(g.name()) == name) out.push_back(g);
      }
    }
    return out;
  }
  void Load() {
    doc.load_buffer(answer.data(), answer.size(), pugi::parse_default, pugi::encoding_utf8);
  }
};

inline protocol::PoolSettings PoolFor(int port, const std::string& key) {
  protocol::PoolSettings s;
  std::string base = "http://127.0.0.1:" + std::to_string(port);
  s.serviceUrl = base + "/client/rbc.svc";
  s.verifyImageUrl = base + "/client/yzm.yzm";
  s.key = protocol::SigningKey(key);
  s.timeouts.read = std::chrono::milliseconds(20000);
  return s;
}

class Client {
 public:
  Client(int port, std::string key)
      : pooler_(PoolFor(port, key)), raw_("127.0.0.1", port), key_(std::move(key)) {
    raw_.set_tcp_nodelay(true);
  }

  // The verification picture, through the pool (its cookie joins the pool's store).
  std::string FetchImage() {
    std::string image;
    pooler_.FetchVerifyImage(image);
    return image;
  }

  // The pooled route: request parsed and signed, reply verified, answer decoded.
  Reply Send(const std::string& sid, const std::string& body) {
    Reply r;
    r.server = pooler_.SendPooled(sid, body);
    r.outerErrcode = r.server.outerErrCode;
    r.answer = r.server.answerXml;
    r.Load();
    return r;
  }

  // The plain route: the answer cut out of the reply; nullopt when none came.
  std::optional<std::string> Plain(const std::string& sid, const std::string& body) {
    return pooler_.SendPlain(sid, body);
  }

  // A raw form post, for forms the protocol layer would never build.
  Reply Post(const std::string& form, std::string* body = nullptr) {
    Reply r;
    auto res = raw_.Post("/client/rbc.svc", form, "application/x-www-form-urlencoded");
    if (!res) return r;
    if (body) *body = res->body;
    pugi::xml_document outer;
    if (!outer.load_string(res->body.c_str())) return r;
    auto root = outer.document_element();
    r.outerErrcode = root.attribute("errcode").as_string();
    std::string text = root.text().as_string();
    if (r.outerErrcode != "0000" || !protocol::SameDigest(protocol::Md5Hex(text + key_),
                                                          root.attribute("checkor").as_string())) {
      return r;
    }
    r.answer = gbk::ToUtf8(protocol::DecodePayload(text));
    r.Load();
    return r;
  }

  httplib::Client& Http() { return raw_; }
  protocol::TdgPooler& Pooler() { return pooler_; }

 private:
  protocol::TdgPooler pooler_;
  httplib::Client raw_;
  std::string key_;
};

}  // namespace betsvc::testing
