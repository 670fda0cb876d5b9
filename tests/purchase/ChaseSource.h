// What the chase tests stand the dialogs on: a buy source with a few fields
// over a real data module, and a channel tap in front of the real channel
// that records every request and can cut an answer off or play a busy pool.
#pragma once

#include <QCoreApplication>
#include <QHash>
#include <QStringList>
#include <functional>
#include <mutex>
#include <vector>

#include "app/CommandChannel.h"
#include "app/TDmLot.h"
#include "purchase/BuySource.h"

class ChaseSource : public purchase::IBuySource {
 public:
  explicit ChaseSource(app::TDmLot* dm) : dm_(dm) {}

  QWidget* Window() override { return nullptr; }
  app::TDmLot* Dm() override { return dm_; }
  bool EnsureLogin() override { return true; }
  QString UserName() const override { return user; }
  QString Password() const override { return password; }
  int64_t Balance() const override { return balance; }
  void SetBalance(int64_t b) override { balance = b; }
  const TLotInfoSet& LotInfo() const override { return info; }
  bool IsQuick() const override { return false; }
  QString SelectedIssues(int* issueCount) const override {
    if (issueCount) *issueCount = 0;
    return QString();
  }
  QString ImmediateQuickIssue(QString* refusal) const override {
    if (refusal) refusal->clear();
    return QString();
  }
  const protocol::SaleDeadlines& IssueDeadlines() const override { return deadlines; }
  bool DrawCountdownRunning() const override { return false; }
  bool PlayStopped() const override { return false; }
  const TArrChip& Chips() const override { return chips; }
  void AddCurrentSelection() override {}
  int64_t Multiple() const override { return 1; }
  void FocusMultiple() override {}
  bool AppendChecked() const override { return append; }
  void SetAppendChecked(bool on) override { append = on; }
  int64_t ShownTotal() const override { return 0; }
  void ChipsBought() override { ++bought; }
  void TopUp() override { ++topUps; }

  app::TDmLot* dm_;
  QString user = "demo", password;
  int64_t balance = 0;
  TLotInfoSet info;
  protocol::SaleDeadlines deadlines;
  TArrChip chips;
  bool append = false;
  int bought = 0, topUps = 0;
};

class ChannelTap : public app::ICommandChannel {
 public:
  enum class Mode {
    Pass,      // forwarded, answered
    CutReply,  // forwarded, but the answer is lost on its way back
    Busy,      // no connection free: nothing leaves the client
    Hold,      // forwarded; the answer waits for Release()
  };
  struct Sent {
    QString code, body;
  };

  explicit ChannelTap(app::ICommandChannel* inner) : inner_(inner) {}

  void SetMode(const QString& code, Mode mode) { modes_[code] = mode; }
  QList<Sent> SentOf(const QString& code) const {
    std::lock_guard lock(mu_);
    QList<Sent> out;
    for (const Sent& s : sent_)
      if (s.code == code) out << s;
    return out;
  }
  // Answers held back arrive now; true when there was one.
  bool Release() {
    auto held = std::move(held_);
    held_.clear();
    for (auto& f : held) f();
    return !held.empty();
  }
  bool Holding() const { return !held_.empty(); }
  void Clear() {
    std::lock_guard lock(mu_);
    sent_.clear();
  }

  std::optional<QString> SendPlain(const QString& code, const QString& body) override {
    Record(code, body);
    return inner_->SendPlain(code, body);
  }
  bool SendVerified(const QString& code, const QString& body, QString* answer) override {
    Record(code, body);
    return inner_->SendVerified(code, body, answer);
  }
  void PostAsync(const QString& code, const QString& body, int tag, app::TResultHandler handler,
                 const QObject* owner = nullptr) override {
    const Mode mode = modes_.value(code, Mode::Pass);
    if (mode == Mode::Busy) {
      app::TResultHandler h = app::GuardedHandler(std::move(handler), owner);
      QMetaObject::invokeMethod(
          qApp, [h, tag] { h(app::BusyReply(tag)); }, Qt::QueuedConnection);
      return;
    }
    Record(code, body);
    if (mode == Mode::Hold) {
      inner_->PostAsync(
          code, body, tag,
          [this, handler](const app::TServerReply& r) {
            held_.push_back([handler, r] { handler(r); });
          },
          owner);
      return;
    }
    if (mode == Mode::CutReply) {
      // The service gets the request and acts on it; the client hears of a
      // transport failure, as when the answer is cut off or comes too late.
      inner_->PostAsync(
          code, body, tag,
          [handler](const app::TServerReply& r) {
            app::TServerReply lost;
            lost.tag = r.tag;
            lost.errDesc = "connection reset";
            handler(lost);
          },
          owner);
      return;
    }
    inner_->PostAsync(code, body, tag, std::move(handler), owner);
  }
  bool TryPostAsync(const QString& code, const QString& body, int tag, app::TResultHandler handler,
                    const QObject* owner = nullptr) override {
    Record(code, body);
    return inner_->TryPostAsync(code, body, tag, std::move(handler), owner);
  }
  QByteArray FetchVerifyImage() override { return inner_->FetchVerifyImage(); }

 private:
  void Record(const QString& code, const QString& body) {
    std::lock_guard lock(mu_);
    sent_.push_back({code, body});
  }
  app::ICommandChannel* inner_;
  QHash<QString, Mode> modes_;
  mutable std::mutex mu_;
  QList<Sent> sent_;
  std::vector<std::function<void()>> held_;
};
