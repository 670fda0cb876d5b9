/*
 * Serves the betting client over HTTP: signed commands by POST, and GET pages for the captcha,
 * updates, ads, messages, usage reports, trade files and web login. A command's body is read up to
 * a size cap, verified, handed to Service::Handle with the session from the cookie, and answered
 * with a signed reply. The captcha page issues that cookie. Bind has to come before Run, which
 * starts the chase thread and then blocks in the listener; Start does both on a thread of its own,
 * and Stop ends the listener and joins the threads.
 */
#include "service/Server.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <regex>
#include <vector>

#include "common/GbkCodec.h"
#include "common/Log.h"
#include "protocol/Codec.h"
#include "protocol/Envelope.h"
#include "service/Captcha.h"
#include "service/Catalog.h"
#include "service/Password.h"

namespace betsvc {

namespace {

const char* kCookie = "BDSESSION";

std::string SessionOf(const httplib::Request& req) {
  std::string cookies = req.get_header_value("Cookie");
  std::string key = std::string(kCookie) + "=";
  size_t pos = 0;
  while ((pos = cookies.find(key, pos)) != std::string::npos) {
    // The name must start the header or follow a space or semicolon, so a cookie whose name merely
    // ends in BDSESSION is passed over.
    if (pos == 0 || cookies[pos - 1] == ' ' || cookies[pos - 1] == ';') {
      size_t end = cookies.find(';', pos);
      // In "a=1; BDSESSION=" plus 32 digits and "; b=2", pos is 5 and end is 47, so the value has
      // 47 - 5 - 10 = 32 characters.
      std::string v = cookies.substr(
          pos + key.size(), end == std::string::npos ? std::string::npos : end - pos - key.size());
      // Only our own session format is accepted as a session.
      if (v.size() == 32 && v.find_first_not_of("0123456789abcdef") == std::string::npos) return v;
      return {};
    }
    pos += key.size();
  }
  return {};
}

void Gbk(httplib::Response& res, const std::string& utf8) {
  res.set_content(gbk::FromUtf8(utf8), "text/plain; charset=gbk");
}

// The title is escaped here but the body goes in as markup, so callers must escape outside text
// they put into it.
std::string Html(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + XmlEscape(title) +
         "</title></head><body><h1>" + XmlEscape(title) + "</h1>" + body + "</body></html>";
}

std::string Setting(Service& s, const std::string& key, const std::string& fallback) {
  auto st = s.Conn().Prepare("SELECT value FROM settings WHERE key=?");
  st.Bind(1, key);
  // The fallback stands in only for a missing row; a stored empty value is returned as it is.
  return st.Step() ? st.Text(0) : fallback;
}

void Report(Service& s, const std::string& kind, const httplib::Request& req) {
  std::string q;
  for (const auto& [k, v] : req.params) q += (q.empty() ? "" : "&") + k + "=" + v;
  s.Conn()
      .Prepare("INSERT INTO reports(kind, query, addtime) VALUES(?,?,?)")
      .Bind(1, kind)
      .Bind(2, q.substr(0, 4000))
      .Bind(3, s.Now())
      .Run();
}

// "8.40" < "8.41" < "9.0": dotted numbers compared part by part.
bool VersionLess(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  // A part that one side lacks counts as 0, so "8.4" equals "8.4.0". Parts are numbers, not
  // decimals: "8.5" is less than "8.40" because 5 < 40. A character other than a digit reads as a
  // 0 digit.
  while (i < a.size() || j < b.size()) {
    long x = 0, y = 0;
    while (i < a.size() && a[i] != '.') x = x * 10 + (isdigit(a[i]) ? a[i] - '0' : 0), ++i;
    while (j < b.size() && b[j] != '.') y = y * 10 + (isdigit(b[j]) ? b[j] - '0' : 0), ++j;
    if (x != y) return x < y;
    ++i, ++j;
  }
  return false;
}

}  // namespace

// Takes the first errcode attribute of the answer for the log; "-" stands for one that is absent
// or has no closing quote.
std::string AnswerErrCode(std::string_view answer) {
  const std::string_view attr = "errcode=\"";
  const size_t at = answer.find(attr);
  if (at == std::string_view::npos) return "-";
  const size_t from = at + attr.size();
  const size_t to = answer.find('"', from);
  if (to == std::string_view::npos) return "-";
  return common::LogSafe(answer.substr(from, to - from), 16);
}

std::string RequestLogLine(std::string_view remote, std::string_view sid, std::string_view outcome,
                           std::chrono::microseconds took) {
  char ms[32];
  // Microseconds become milliseconds with three decimals: 12345 prints as 12.345.
  std::snprintf(ms, sizeof ms, "%.3f", static_cast<double>(took.count()) / 1000.0);
  return "request " + (sid.empty() ? std::string("-") : common::LogSafe(sid, 16)) + " from " +
         common::LogSafe(remote, 64) + ": " + common::LogSafe(outcome, 16) + " in " + ms + " ms";
}

CommandReply AnswerCommandForm(Service& service, std::string_view formBody,
                               const std::string& session) {
  const protocol::SigningKey& key = service.settings().signingKey;
  CommandReply r;
  auto v = protocol::VerifySignedRequest(formBody, key);
  if (!v.ok) {
    // Refused as a whole: nothing in an unverified message is acted on.
    r.reply = protocol::BuildSignedReply(protocol::BuildAnswerText("1001", "message refused"), key,
                                         "1001", "message refused");
    // The exact reason stays in the reply object for the server's log; the client is told only
    // that the message was refused.
    r.refusal = std::move(v.error);
    return r;
  }
  const std::string answer = service.Handle(v.requestXml, session);
  r.verified = true;
  r.sid = std::move(v.sid);
  r.answerErrCode = AnswerErrCode(answer);
  r.reply = protocol::BuildSignedReply(answer, key);
  return r;
}

Server::Server(Service& service, ServerSettings settings)
    : service_(service), settings_(settings), http_(std::make_unique<httplib::Server>()) {
  // Each kept-alive client connection holds a worker, and the client runs up
  // to ten connections at once; leave room for several clients.
  http_->new_task_queue = [] { return new httplib::ThreadPool(48); };
  // Answers are small; waiting for delayed acknowledgements would cost 40 ms each.
  http_->set_tcp_nodelay(true);
  Routes();
}

Server::~Server() { Stop(); }

// Port 0 lets the system choose and returns the chosen port; a failure gives a value that is not
// positive. No request is served until Run listens.
int Server::Bind(const std::string& host, int port) {
  if (port == 0) return http_->bind_to_any_port(host.c_str());
  return http_->bind_to_port(host.c_str(), port) ? port : -1;
}

void Server::Run() {
  // Set before the thread starts, or its loop could see false and end at once.
  running_ = true;
  ticker_ = std::thread([this] {
    while (running_) {
      // Fifty naps of 100 ms make the five seconds between chase steps, while Stop is noticed
      // within about one nap.
      for (int i = 0; i < 50 && running_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      // An exception leaving the thread function would end the whole process, so a failed step is
      // logged and tried again next round.
      try {
        service_.AdvanceChases();
      } catch (const std::exception& e) {
        common::Log(common::LogLevel::Error, "betsvc.chase",
                    std::string("chase step failed: ") + common::LogSafe(e.what(), 200));
      }
    }
  });
  http_->listen_after_bind();
}

int Server::Start(const std::string& host) {
  int port = Bind(host, 0);
  if (port <= 0) return port;
  thread_ = std::thread([this] { Run(); });
  while (!http_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port;
}

void Server::Stop() {
  running_ = false;
  if (http_) http_->stop();
  // This join comes first because Run, on that thread, assigns ticker_; once it has ended, ticker_
  // can be tested and joined. The joinable tests let Stop run again from the destructor.
  if (thread_.joinable()) thread_.join();
  if (ticker_.joinable()) ticker_.join();
}

void Server::Routes() {
  auto& s = service_;
  const size_t maxRequest = settings_.maxRequestBytes;
  // The body is read here rather than by the library, so that one over the
  // cap is dropped as it arrives and still gets a signed answer: the client
  // reads the refusal like any other and shows its errdesc. It is read to its
  // end (and thrown away) so the client finishes sending and sees the reply.
  http_->Post("/client/rbc.svc", [&s, maxRequest](const httplib::Request& req,
                                                  httplib::Response& res,
                                                  const httplib::ContentReader& read) {
    auto t0 = std::chrono::steady_clock::now();
    const protocol::SigningKey& key = s.settings().signingKey;
    std::string body;
    bool tooLong = false;
    read([&](const char* data, size_t length) {
      if (tooLong) return true;
      // body never exceeds the cap, so the subtraction cannot wrap, whereas adding the lengths
      // could. With a cap of 100 and 80 bytes held, a chunk of 30 is over because 30 > 20.
      if (length > maxRequest - body.size()) {
        tooLong = true;
        // Swapping with an empty string gives the memory back at once; clear() may keep it.
        std::string().swap(body);
      } else {
        body.append(data, length);
      }
      return true;
    });
    if (tooLong) {
      std::string desc = "请求超过了服务接受的最大长度（" + std::to_string(maxRequest) + " 字节）";
      res.set_content(
          protocol::BuildSignedReply(protocol::BuildAnswerText("1003", desc), key, "1003", desc),
          "text/xml; charset=gbk");
      common::Log(common::LogLevel::Warning, "betsvc.request",
                  "refused a request over " + std::to_string(maxRequest) + " bytes from " +
                      common::LogSafe(req.remote_addr));
      return;
    }
    CommandReply r = AnswerCommandForm(s, body, SessionOf(req));
    // Refusals are logged whatever the settings say; logRequests governs only verified messages.
    // Their time counts from before the body was read.
    if (!r.verified) {
      common::Log(common::LogLevel::Warning, "betsvc.request",
                  "refused a message from " + common::LogSafe(req.remote_addr) + ": " +
                      common::LogSafe(r.refusal, 200));
    } else if (s.settings().logRequests) {
      common::Log(common::LogLevel::Info, "betsvc.request",
                  RequestLogLine(req.remote_addr, r.sid, r.answerErrCode,
                                 std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - t0)));
    }
    res.set_content(r.reply, "text/xml; charset=gbk");
  });

  http_->Get("/client/yzm.yzm", [&s](const httplib::Request& req, httplib::Response& res) {
    std::string session = SessionOf(req);
    // A valid cookie is kept, so a reloaded picture belongs to the same session that the command
    // route passes to Handle.
    if (session.empty()) {
      session = HexOf(RandomBytes(16));
      res.set_header("Set-Cookie", std::string(kCookie) + "=" + session + "; Path=/; HttpOnly");
    }
    std::string code = s.NewCaptcha(session);
    // A cached picture would show an old code after NewCaptcha has made another.
    res.set_header("Cache-Control", "no-store");
    res.set_content(CaptchaJpeg(code), "image/jpeg");
  });

  http_->Get("/down/dgRovoZirivo.asp", [&s](const httplib::Request& req, httplib::Response& res) {
    std::string latest = Setting(s, "update.version", "8.40");
    std::string url = Setting(s, "update.url", "");
    // The upgrade is offered only when a download address is set and the client's version is
    // lower. A request without ver compares as version 0 and so counts as old.
    if (url.empty() || !VersionLess(req.get_param_value("ver"), latest)) {
      Gbk(res, "[您使用的已经是最新版本，无需升级！]");
    } else {
      Gbk(res, "version=" + latest + ";url=" + url + ";must=" + Setting(s, "update.must", "0"));
    }
  });

  http_->Get("/data/ad/softad.asp", [&s](const httplib::Request& req, httplib::Response& res) {
    std::string host = req.get_header_value("Host");
    auto st = s.Conn().Prepare("SELECT image, text, url, staytime FROM ads ORDER BY id");
    std::string out;
    int k = 0;
    while (st.Step()) {
      // Ads are numbered by their place in the list, not by row id, so the numbers run from 1
      // without gaps even after rows were deleted.
      ++k;
      std::string image = st.Text(0);
      if (image.rfind("http://", 0) != 0) image = "http://" + host + "/data/ad/" + image;
      std::string url = st.Text(2);
      if (url.rfind("/", 0) == 0) url = "http://" + host + url;
      std::string ad = "ad" + std::to_string(k) + ".";
      out += ad + "image=" + image + "\r\n" + ad + "text=" + st.Text(1) + "\r\n" + ad +
             "url=" + url + "\r\n" + ad + "staytime=" + std::to_string(st.Int(3)) + "\r\n";
    }
    Gbk(res, out);
  });

  http_->Get(R"(/data/ad/pic/ad(\d{1,3})\.jpg)",
             [](const httplib::Request& req, httplib::Response& res) {
               // The captcha renderer draws the picture, so no image file is needed: ad1.jpg shows
               // the text 1888.
               res.set_content(CaptchaJpeg(std::string(req.matches[1]) + "888"), "image/jpeg");
             });

  http_->Get("/data/Soft/SoftPopMessage.asp", [&s](const httplib::Request& req,
                                                   httplib::Response& res) {
    // Messages newer than the last one the client showed.
    int64_t since = ParseServiceTime(req.get_param_value("udata")).value_or(0);
    // A missing or unreadable udata has become 0 and selects messages from the whole table. The
    // strict comparison leaves out one added in the very second the client names.
    auto st = s.Conn().Prepare("SELECT title, text, url FROM messages WHERE addtime>? ORDER BY id");
    st.Bind(1, since);
    std::string out;
    std::string host = req.get_header_value("Host");
    while (st.Step()) {
      std::string url = st.Text(2).empty() ? "http://" + host + "/" : st.Text(2);
      // Fields are split by "|" and messages by "@_@", with no separator before the first.
      out += (out.empty() ? "" : "@_@") + st.Text(0) + "|" + st.Text(1) + "|" + url;
    }
    Gbk(res, out);
  });

  http_->Get("/data/soft/SoftOpen.asp", [&s](const httplib::Request& req, httplib::Response& res) {
    Report(s, "open", req);
    Gbk(res, "ok");
  });

  http_->Get("/data/updateins.asp", [&s](const httplib::Request& req, httplib::Response& res) {
    Report(s, "install", req);
    Gbk(res, "ok");
  });

  http_->Get(R"(/staticdata/tradeFile/userfile/([A-Za-z0-9_.-]{1,128}))",
             [&s](const httplib::Request& req, httplib::Response& res) {
               // The name is a key into the tradefiles table, not a path on disk; the route's
               // pattern admits no slash.
               auto st = s.Conn().Prepare("SELECT content FROM tradefiles WHERE name=?");
               st.Bind(1, std::string(req.matches[1]));
               if (!st.Step()) {
                 res.status = 404;
                 return;
               }
               Gbk(res, st.Text(0));
             });

  http_->Get("/user/login.go", [&s](const httplib::Request& req, httplib::Response& res) {
    const auto& set = s.settings();
    // The signature covers the user name as the client escaped it, so the
    // values are taken from the raw query rather than from decoded fields.
    std::map<std::string, std::string> raw;
    size_t q = req.target.find('?');
    std::string query = q == std::string::npos ? "" : req.target.substr(q + 1);
    for (const std::string& pair : [&] {
           std::vector<std::string> v;
           size_t pos = 0;
           // Running while pos equals the size also yields the last, possibly empty, piece; after
           // it pos is size + 1 and the loop ends.
           while (pos <= query.size()) {
             size_t amp = query.find('&', pos);
             if (amp == std::string::npos) amp = query.size();
             v.push_back(query.substr(pos, amp - pos));
             pos = amp + 1;
           }
           return v;
         }()) {
      size_t eq = pair.find('=');
      // The first value of a repeated name wins, and a piece without "=" is dropped. Only the
      // first "=" splits, so later ones stay in the value.
      if (eq != std::string::npos && !raw.count(pair.substr(0, eq))) {
        raw[pair.substr(0, eq)] = pair.substr(eq + 1);
      }
    }
    std::string u = raw["username"];
    std::string user = protocol::UrlUnescape(u);
    std::string password = protocol::UrlUnescape(raw["password"]);
    std::string created = protocol::UrlUnescape(raw["createtime"]);
    // The order and the mix of forms are part of the signature: username goes in still escaped,
    // password and createtime unescaped, and the key comes last. Changing any of these makes the
    // digest differ from the client's.
    std::string text = "signtype=1&merchantacctid=" + set.merchantId + "&username=" + u +
                       "&password=" + password + "&createtime=" + created + "&key=" + set.webKey;
    std::string want = protocol::Md5Hex(text);
    std::string got = raw["signmsg"];
    // Accepts the client's hex digest in upper or lower case.
    for (auto& c : got) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // An empty webKey refuses every login here. Authenticate stands last, so the password is
    // looked at only after the merchant number and signature match.
    bool ok = !set.webKey.empty() && raw["merchantacctid"] == set.merchantId && got == want &&
              s.Authenticate(user, password).has_value();
    if (!ok) {
      res.status = 403;
      res.set_content(Html("登录失败", "<p>签名或用户信息错误。</p>"), "text/html; charset=utf-8");
      return;
    }
    // The return address is only shown as escaped text; the page does not redirect to it.
    std::string back = protocol::UrlUnescape(raw["backurl"]);
    res.set_content(Html("登录成功", "<p>用户 " + XmlEscape(user) + " 已登录。</p><p>页面：" +
                                         XmlEscape(back) + "</p>"),
                    "text/html; charset=utf-8");
  });

  // Patterns are tried in the order they were registered, so this catch-all must stay last or it
  // would hide GET routes added after it.
  http_->Get(R"(/.*)", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(Html("彩票代购演示服务", "<p>" + XmlEscape(req.path) + "</p>"),
                    "text/html; charset=utf-8");
  });
}

}  // namespace betsvc
