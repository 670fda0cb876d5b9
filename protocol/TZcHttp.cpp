#include "protocol/TZcHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "protocol/Codec.h"

namespace protocol {
namespace {

constexpr char kUserAgent[] =
    "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-US; rv:1.9.2.6pre) Gecko/20100623 "
    "Namoroka/3.6.6pre";

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The observer is process-wide and may be swapped while requests run on pool
// threads: each request takes a copy under the lock and calls it outside.
std::mutex& ObserverMutex() {
  static std::mutex m;
  return m;
}
TransportCallObserver& Observer() {
  static TransportCallObserver o;
  return o;
}

void ReportCall() {
  TransportCallObserver observer;
  {
    std::lock_guard lock(ObserverMutex());
    observer = Observer();
  }
  if (observer) observer(std::this_thread::get_id());
}

// The reply body, read up to its cap: a longer body is not read on, as
// libcurl ends a transfer whose write callback takes less than it was given.
struct BodySink {
  std::string* body;
  size_t max;
  bool over = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  size_t n = size * count;
  if (n > sink->max - std::min(sink->max, sink->body->size())) {
    sink->over = true;
    return 0;
  }
  sink->body->append(data, n);
  return n;
}

// libcurl has no read time-out of its own; the transfer is ended when no byte
// has moved for the allowed silence.
struct Progress {
  std::chrono::milliseconds silence;
  std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
  curl_off_t seen = -1;
};

int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
               curl_off_t ulnow) {
  (void)dltotal;
  (void)ultotal;
  auto* p = static_cast<Progress*>(user);
  auto now = std::chrono::steady_clock::now();
  curl_off_t moved = dlnow + ulnow;
  if (moved != p->seen) {
    p->seen = moved;
    p->last = now;
    return 0;
  }
  return now - p->last > p->silence ? 1 : 0;
}

}  // namespace

void SetTransportCallObserver(TransportCallObserver observer) {
  std::lock_guard lock(ObserverMutex());
  Observer() = std::move(observer);
}

ProxyDecision ParseSystemProxy(bool proxyEnable, std::string_view proxyServer) {
  ProxyDecision d;
  if (!proxyEnable) {
    d.kind = ProxyDecision::Kind::Clear;
    return d;
  }
  if (proxyServer.size() <= 6) return d;  // Keep
  std::string s(proxyServer);
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  size_t http = s.find("http=");
  if (http != std::string::npos) {
    s = s.substr(http + 5, 100);
    size_t semi = s.find(';');
    if (semi != std::string::npos && semi > 0) s = s.substr(0, semi);
  }
  size_t colon = s.find(':');
  if (colon == std::string::npos) throw ProtocolError("proxy setting without a port: " + s);
  std::string portText = s.substr(colon + 1, 10);
  if (portText.empty() || portText.find_first_not_of("0123456789") != std::string::npos)
    throw ProtocolError("'" + portText + "' is not a valid integer value");
  d.kind = ProxyDecision::Kind::Set;
  d.host = s.substr(0, colon);
  d.port = std::stoi(portText);
  return d;
}

struct CookieShare::Impl {
  CURLSH* share = nullptr;
  // One lock per kind of shared data, as libcurl may hold one kind while
  // taking another.
  std::mutex mutexes[CURL_LOCK_DATA_LAST];
};

CookieShare::CookieShare() : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  impl_->share = curl_share_init();
  curl_share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  curl_share_setopt(impl_->share, CURLSHOPT_USERDATA, impl_.get());
  curl_share_setopt(
      impl_->share, CURLSHOPT_LOCKFUNC,
      +[](CURL*, curl_lock_data kind, curl_lock_access, void* user) {
        static_cast<Impl*>(user)->mutexes[kind].lock();
      });
  curl_share_setopt(
      impl_->share, CURLSHOPT_UNLOCKFUNC, +[](CURL*, curl_lock_data kind, void* user) {
        static_cast<Impl*>(user)->mutexes[kind].unlock();
      });
}

CookieShare::~CookieShare() { curl_share_cleanup(impl_->share); }

void* CookieShare::Handle() const { return impl_->share; }

namespace {

curl_slist* Headers() {
  // One list for the life of the process; every client sends the same headers.
  static curl_slist* list = [] {
    curl_slist* l = nullptr;
    l = curl_slist_append(
        l, "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    l = curl_slist_append(l, "Accept-Language: en-us,en;q=0.5");
    l = curl_slist_append(l, "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7");
    l = curl_slist_append(l, "Expect:");  // no 100-continue round trip on large posts
    return l;
  }();
  return list;
}

CURL* NewHandle() {
  CURL* c = curl_easy_init();
  if (!c) throw ProtocolError("cannot create an HTTP client");
  curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, Headers());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, kMaxRedirects);
  // A redirect may lead to another web address, never to a file or another scheme.
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_COOKIEFILE, "");  // cookie engine on, nothing loaded
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
  return c;
}

}  // namespace

TZcHttp::TZcHttp(HttpTimeouts timeouts) : timeouts_(timeouts) {
  GlobalInit();
  curl_ = NewHandle();
  LoadSystemProxy();
}

TZcHttp::~TZcHttp() { curl_easy_cleanup(static_cast<CURL*>(curl_)); }

void TZcHttp::AttachCookies(const CookieShare& share) {
  curl_easy_setopt(static_cast<CURL*>(curl_), CURLOPT_SHARE, share.Handle());
  share_ = &share;
}

void TZcHttp::LoadSystemProxy() {
  // Nothing to read here: libcurl takes http_proxy / no_proxy from the
  // environment for every request unless a proxy was applied explicitly.
}

void TZcHttp::ApplyProxy(const ProxyDecision& decision) {
  auto* c = static_cast<CURL*>(curl_);
  switch (decision.kind) {
    case ProxyDecision::Kind::Keep:
      return;
    case ProxyDecision::Kind::Clear:
      proxyHost_.clear();
      proxyPort_ = 0;
      curl_easy_setopt(c, CURLOPT_PROXY, "");  // explicitly direct
      return;
    case ProxyDecision::Kind::Set:
      proxyHost_ = decision.host;
      proxyPort_ = decision.port;
      curl_easy_setopt(c, CURLOPT_PROXY, proxyHost_.c_str());
      curl_easy_setopt(c, CURLOPT_PROXYPORT, static_cast<long>(proxyPort_));
      return;
  }
}

void TZcHttp::Disconnect() {
  // Only freeing the handle closes its cached connection; the new handle gets
  // the same settings, cookie store and proxy.
  curl_easy_cleanup(static_cast<CURL*>(curl_));
  curl_ = NewHandle();
  if (share_) AttachCookies(*share_);
  if (!proxyHost_.empty()) {
    ProxyDecision d{ProxyDecision::Kind::Set, proxyHost_, proxyPort_};
    ApplyProxy(d);
  }
}

bool TZcHttp::Perform(const std::string& url, const std::string* postBody, std::string& body,
                      std::string& error) {
  ReportCall();
  auto* c = static_cast<CURL*>(curl_);
  Progress progress{timeouts_.read};
  BodySink sink{&body, timeouts_.maxReplyBytes};
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeouts_.connect.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeouts_.deadline.count()));
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &progress);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, freshConnection_ ? 1L : 0L);
  if (postBody) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, postBody->data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }
  CURLcode rc = curl_easy_perform(c);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, nullptr);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, nullptr);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
  if (postBody) curl_easy_setopt(c, CURLOPT_POSTFIELDS, nullptr);
  if (rc == CURLE_OK) {
    lastError_.clear();
    return true;
  }
  // libcurl reports the connect time-out and the deadline alike: once a
  // connection stood (or when the deadline is the shorter), it was the deadline.
  curl_off_t connectedUs = 0;
  curl_easy_getinfo(c, CURLINFO_CONNECT_TIME_T, &connectedUs);
  bool pastDeadline = rc == CURLE_OPERATION_TIMEDOUT &&
                      (connectedUs > 0 || timeouts_.deadline <= timeouts_.connect);
  if (sink.over) {
    error = "the reply is longer than " + std::to_string(timeouts_.maxReplyBytes) + " bytes";
  } else if (pastDeadline) {
    error =
        "the request did not finish within " + std::to_string(timeouts_.deadline.count()) + " ms";
  } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
    error = "read time-out";
  } else {
    error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
  }
  lastError_ = error;
  Disconnect();
  return false;
}

bool TZcHttp::PostForm(const std::string& url, const std::vector<std::string>& lines,
                       std::string& response) {
  LoadSystemProxy();
  std::string form;
  for (const auto& line : lines) {
    if (!form.empty()) form.push_back('&');
    size_t eq = line.find('=');
    if (encodeParams_ && eq != std::string::npos) {
      form.append(line, 0, eq + 1);
      form.append(UrlEscape(std::string_view(line).substr(eq + 1)));
    } else {
      form.append(line);
    }
  }
  std::string error;
  return Perform(url, &form, response, error);
}

void TZcHttp::Get(const std::string& url, std::string& body) {
  std::string error;
  if (!Perform(url, nullptr, body, error)) throw ProtocolError(error);
}

std::string HttpGetText(const std::string& url) {
  std::string text;
  HttpTryGetText(url, text);
  return text;
}

bool HttpTryGetText(const std::string& url, std::string& text) {
  try {
    TZcHttp http;
    std::string body;
    http.Get(url, body);
    text = std::move(body);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace protocol
