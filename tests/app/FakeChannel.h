// A scripted service for the client's windows: answers queued per command code,
// and a record of what was sent. Asynchronous answers arrive on the event loop,
// as the pool delivers them; a "busy" channel behaves like a pool whose
// connections are all taken and stay taken past the acquire wait.
#pragma once

#include <QHash>
#include <QList>
#include <QTimer>
#include <deque>
#include <pugixml.hpp>

#include "app/CommandChannel.h"

class FakeChannel : public app::ICommandChannel {
 public:
  struct Sent {
    QString code;
    QString body;
    int tag;
  };

  // Plain route answers; a code without answers fails like a dead post.
  void QueuePlain(const QString& code, const QString& answer) { plain_[code].push_back(answer); }
  // Asynchronous replies; a code without replies gets a transport failure.
  void QueueAsync(const QString& code, const app::TServerReply& reply) {
    async_[code].push_back(reply);
  }
  // Holds asynchronous replies back until Release() (late answers).
  void SetHold(bool hold) { hold_ = hold; }
  void Release() {
    auto pending = std::move(held_);
    held_.clear();
    for (auto& f : pending) f();
  }

  std::optional<QString> SendPlain(const QString& code, const QString& body) override {
    sent_.push_back({code, body, 0});
    auto& q = plain_[code];
    if (q.empty()) return std::nullopt;
    const QString a = q.front();
    if (q.size() > 1 || !sticky_.contains(code)) q.pop_front();
    return a;
  }
  bool SendVerified(const QString& code, const QString& body, QString* answer) override {
    const auto a = SendPlain(code, body);
    if (answer) *answer = a.value_or(QString());
    return a.has_value();
  }
  // Busy: PostAsync sends nothing and its handler hears the busy text;
  // TryPostAsync sends nothing and returns false.
  void SetBusy(bool busy) { busy_ = busy; }
  int BusyRefusals() const { return busyRefusals_; }

  void PostAsync(const QString& code, const QString& body, int tag, app::TResultHandler handler,
                 const QObject* owner = nullptr) override {
    handler = app::GuardedHandler(std::move(handler), owner);
    if (busy_) {
      ++busyRefusals_;
      Deliver([handler, r = app::BusyReply(tag)] { handler(r); });
      return;
    }
    sent_.push_back({code, body, tag});
    app::TServerReply r;
    auto& q = async_[code];
    if (!q.empty()) {
      r = q.front();
      if (q.size() > 1 || !sticky_.contains(code)) q.pop_front();
    }
    r.tag = tag;
    Deliver([handler, r] { handler(r); });
  }
  bool TryPostAsync(const QString& code, const QString& body, int tag, app::TResultHandler handler,
                    const QObject* owner = nullptr) override {
    if (busy_) {
      ++busyRefusals_;
      return false;
    }
    PostAsync(code, body, tag, std::move(handler), owner);
    return true;
  }
  QByteArray FetchVerifyImage() override {
    ++images_;
    return QByteArray();
  }

  // The last answer of a code is given again and again.
  void MakeSticky(const QString& code) { sticky_ << code; }
  QList<Sent> SentOf(const QString& code) const {
    QList<Sent> out;
    for (const Sent& s : sent_)
      if (s.code == code) out << s;
    return out;
  }
  void ClearSent() { sent_.clear(); }
  int Images() const { return images_; }

  // An accepted answer, as text and as the parsed document the pool shares.
  static app::TServerReply Ok(const QString& answer) {
    app::TServerReply r;
    r.success = true;
    r.outerErrCode = "0000";
    r.answerErrCode = "0000";
    r.answerXml = answer;
    r.doc = Parsed(answer);
    return r;
  }
  static app::TServerReply Refused(const QString& desc) {
    app::TServerReply r;
    r.outerErrCode = "0000";
    r.answerErrCode = "1001";
    r.errDesc = desc;
    return r;
  }
  static std::shared_ptr<const pugi::xml_document> Parsed(const QString& answer) {
    auto doc = std::make_shared<pugi::xml_document>();
    const QByteArray utf8 = answer.toUtf8();
    if (!doc->load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default,
                          pugi::encoding_utf8) ||
        !doc->document_element())
      return nullptr;
    return doc;
  }

 private:
  void Deliver(std::function<void()> deliver) {
    if (hold_)
      held_.push_back(std::move(deliver));
    else
      QTimer::singleShot(0, std::move(deliver));
  }

  QHash<QString, std::deque<QString>> plain_;
  QHash<QString, std::deque<app::TServerReply>> async_;
  QList<Sent> sent_;
  QStringList sticky_;
  bool hold_ = false;
  bool busy_ = false;
  int busyRefusals_ = 0;
  std::vector<std::function<void()>> held_;
  int images_ = 0;
};
