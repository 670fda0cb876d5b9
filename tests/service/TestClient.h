// A small client of the service for tests and benchmarks: builds the signed
// form the way the desktop client does and decodes and verifies the reply.
#pragma once

#include <httplib.h>

#include <pugixml.hpp>
#include <string>

#include "common/GbkCodec.h"
#include "service/Wire.h"

namespace betsvc::testing {

struct Reply {
  int status = 0;
  std::string outerErrcode;
  bool signatureOk = false;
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
};

class Client {
 public:
  Client(int port, std::string key) : http_("127.0.0.1", port), key_(std::move(key)) {
    http_.set_keep_alive(true);
    http_.set_tcp_nodelay(true);
  }

  // Fetches a verification picture and keeps the session cookie it sets.
  std::string FetchImage() {
    auto res = http_.Get("/client/yzm.yzm", Headers());
    if (!res) return {};
    std::string set = res->get_header_value("Set-Cookie");
    if (!set.empty()) cookie_ = set.substr(0, set.find(';'));
    return res->body;
  }
  std::string Session() const { return cookie_.substr(cookie_.find('=') + 1); }

  // Sends one command; `body` is UTF-8 text placed inside `Req`.
  Reply Send(const std::string& sid, const std::string& body, bool upperDigest = false) {
    std::string doc = "<?xml version=\"1.0\" encoding=\"gbk\"?><Req sid=\"" + sid +
                      "\" memo=\"\">" + body + "</Req>";
    std::string payload = wire::EncodePayload(gbk::FromUtf8(doc));
    std::string digest = wire::Md5Hex(payload + key_);
    if (upperDigest) {
      for (auto& c : digest) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    return Post("message=" + wire::UrlEscape(payload) + "&checkor=" + digest);
  }

  Reply Post(const std::string& form) {
    Reply r;
    auto res = http_.Post("/client/rbc.svc", Headers(), form, "application/x-www-form-urlencoded");
    if (!res) return r;
    r.status = res->status;
    pugi::xml_document outer;
    if (!outer.load_string(res->body.c_str())) return r;
    auto root = outer.document_element();
    r.outerErrcode = root.attribute("errcode").as_string();
    std::string text = root.text().as_string();
    r.signatureOk = wire::Md5Hex(text + key_) == root.attribute("checkor").as_string();
    if (r.outerErrcode != "0000" || !r.signatureOk) return r;
    r.answer = gbk::ToUtf8(wire::DecodePayload(text));
    r.doc.load_buffer(r.answer.data(), r.answer.size(), pugi::parse_default, pugi::encoding_utf8);
    return r;
  }

  httplib::Client& Http() { return http_; }

 private:
  httplib::Headers Headers() const {
    httplib::Headers h;
    if (!cookie_.empty()) h.emplace("Cookie", cookie_);
    return h;
  }
  httplib::Client http_;
  std::string key_;
  std::string cookie_;
};

// Attribute text as the client builds bodies: values escaped as attribute text.
inline std::string Esc(const std::string& v) {
  std::string o;
  for (char c : v) {
    switch (c) {
      case '&':
        o += "&amp;";
        break;
      case '<':
        o += "&lt;";
        break;
      case '>':
        o += "&gt;";
        break;
      case '"':
        o += "&quot;";
        break;
      default:
        o += c;
    }
  }
  return o;
}

}  // namespace betsvc::testing
