// The HTTP client every exchange with the service goes through: fixed request
// headers, time-outs, redirects and the system proxy, on one libcurl handle that
// keeps its connection open between requests. One thread at a time per client.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "protocol/Codec.h"

namespace protocol {

// Every request the transport starts is reported with its calling thread (tests, diagnostics).
using TransportCallObserver = std::function<void(std::thread::id)>;
void SetTransportCallObserver(TransportCallObserver observer);  // empty = none

// The transport's settings: its time-outs and the bounds on what a reply may
// bring in. Tests set them small.
struct HttpTimeouts {
  std::chrono::milliseconds read{60000};  // silence allowed while waiting for bytes
  std::chrono::milliseconds connect{30000};
  // The whole request, redirects included: a server that keeps trickling
  // bytes never trips the silence time-out, so this ends it.
  std::chrono::milliseconds deadline{120000};
  // A reply body longer than this is not read on; the request fails.
  size_t maxReplyBytes = size_t{64} << 20;
  // An answer payload that inflates to more than this is refused while
  // inflating (the routes pass it to DecodePayload).
  size_t maxInflatedBytes = kDefaultMaxInflated;
};

// Redirects followed by one request; a longer chain fails it.
inline constexpr long kMaxRedirects = 5;

// What the proxy values of the system browser settings ask for.
struct ProxyDecision {
  enum class Kind { Clear, Keep, Set } kind = Kind::Keep;
  std::string host;
  int port = 0;
};

// The browser-settings rule: disabled clears the proxy; a server text of six
// characters or fewer keeps the previous one; otherwise the "http=" entry of a
// per-protocol list (or the whole text) is read as host ":" port, lower case.
// Throws ProtocolError when the entry has no ":" or the port is not a number.
ProxyDecision ParseSystemProxy(bool proxyEnable, std::string_view proxyServer);

// A cookie store shared by several clients (the pooled connections).
class CookieShare {
 public:
  CookieShare();
  ~CookieShare();
  CookieShare(const CookieShare&) = delete;
  CookieShare& operator=(const CookieShare&) = delete;
  void* Handle() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class TZcHttp {
 public:
  explicit TZcHttp(HttpTimeouts timeouts = {});
  ~TZcHttp();
  TZcHttp(const TZcHttp&) = delete;
  TZcHttp& operator=(const TZcHttp&) = delete;

  // Re-reads the proxy. On Linux the proxy comes from the usual environment
  // variables (http_proxy, no_proxy …), which libcurl reads at each request.
  void LoadSystemProxy();
  // Applies a decision of ParseSystemProxy.
  void ApplyProxy(const ProxyDecision& decision);
  std::string ProxyHost() const { return proxyHost_; }
  int ProxyPort() const { return proxyPort_; }

  // Posts the lines as an HTML form joined by "&". Returns true when the
  // exchange completed with a success status; on any failure the connection is
  // closed and false returned, with whatever body had arrived in response.
  bool PostForm(const std::string& url, const std::vector<std::string>& lines,
                std::string& response);
  // Switches the client's own escaping of form values on or off. Users of the
  // service address switch it off: they escape values themselves.
  void SetEncodeParams(bool on) { encodeParams_ = on; }
  bool EncodeParams() const { return encodeParams_; }
  // The requests that follow open a connection of their own instead of the
  // kept one. libcurl sends a request again, by itself, when a kept
  // connection dies before any byte of the answer: for a purchase whose
  // connection died after the service took it, that buys twice. A fresh
  // connection is never sent on again.
  void SetFreshConnection(bool on) { freshConnection_ = on; }

  // GET into body; throws ProtocolError on failure.
  void Get(const std::string& url, std::string& body);
  // Closes the connection; the next request opens a new one.
  void Disconnect();

  void SetTimeouts(HttpTimeouts timeouts) { timeouts_ = timeouts; }
  const HttpTimeouts& Timeouts() const { return timeouts_; }
  // Why the last failed request failed ("" after a success): a time-out, the
  // deadline, a reply over its cap, too many redirects, the library's text.
  const std::string& LastError() const { return lastError_; }
  void AttachCookies(const CookieShare& share);

 private:
  bool Perform(const std::string& url, const std::string* postBody, std::string& body,
               std::string& error);

  void* curl_ = nullptr;
  const CookieShare* share_ = nullptr;
  HttpTimeouts timeouts_;
  std::string lastError_;
  bool encodeParams_ = true;
  bool freshConnection_ = false;
  std::string proxyHost_;
  int proxyPort_ = 0;
};

// GET with a throw-away client; "" on any error.
std::string HttpGetText(const std::string& url);
// The same, returning false on error and leaving text untouched.
bool HttpTryGetText(const std::string& url, std::string& text);

}  // namespace protocol
