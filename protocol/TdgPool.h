// The pool of reusable server connections and the workers that carry
// asynchronous requests. At most ten connections, each with one long-lived
// worker thread that it keeps for the life of the pool (no thread per request).
// A request that finds every connection taken waits in the pool's queue, off
// the caller's thread, for up to the acquire wait (10 s), then its handler hears
// the busy text. Answers are decoded once on the worker and handed to the
// user-interface thread through IUiDispatcher::Post, which never waits; the
// connection is given back there, after its handler has returned.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "protocol/Routes.h"
#include "protocol/SigningKey.h"
#include "protocol/TZcHttp.h"
#include "protocol/TdgXml.h"

namespace protocol {

inline constexpr char kPoolBusyText[] = "服务器太忙！请稍候再试!";

// The user-interface side of the pool: the Qt application implements it with
// queued invocation, tests with a plain loop.
class IUiDispatcher {
 public:
  virtual ~IUiDispatcher() = default;
  // Queues fn to run on the user-interface thread and returns at once; it
  // never waits for fn, so a worker can never be held up by a busy window.
  virtual void Post(std::function<void()> fn) = 0;
  // Runs pending user-interface work (for callers on that thread that must
  // let queued work through).
  virtual void ProcessEvents() {}
  // The application's error display for an error raised in a result handler.
  virtual void ShowError(const std::string& text) { (void)text; }
};

// Result handler: success, outer error code, answer error code, answer error
// text, the answer's root element (valid only during the call), the request's tag.
using TdgResultEvent =
    std::function<void(bool success, const std::string& outerErrCode, const std::string& errCode,
                       const std::string& errDesc, pugi::xml_node answer, int32_t tag)>;

// An answer as the pool hands it over: decoded and parsed once, on the worker;
// whoever wants to keep the document keeps the shared pointer.
struct TdgAnswer {
  bool success = false;      // outer accepted and answer errcode "0000"
  std::string outerErrCode;  // "" unless a reply signed by the service came
  std::string errCode;       // the answer's errcode
  std::string errDesc;       // the answer's errdesc, the decoding error, or the busy text
  std::shared_ptr<const pugi::xml_document> doc;  // null when no answer was decoded
  int32_t tag = 0;

  // The decoded answer's root element; null when there is none.
  pugi::xml_node Answer() const { return doc ? doc->document_element() : pugi::xml_node(); }
};
using TdgAnswerEvent = std::function<void(const TdgAnswer&)>;

// Starts a thread that runs body. The pool starts its threads through this, so
// a test can make a start fail the way an exhausted system does.
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

struct PoolSettings {
  std::string serviceUrl;
  std::string verifyImageUrl;
  SigningKey key;
  // Where result handlers run; without one they run on the worker thread
  // (command-line tools). With one, the pool must be freed on the thread that
  // runs the dispatcher's work, and the dispatcher must outlive the pool.
  IUiDispatcher* dispatcher = nullptr;
  // How long a request waits for a connection when all are taken.
  // Synchronous callers wait in Acquire; asynchronous ones wait in the pool's
  // queue, never on the thread that sent them.
  std::chrono::milliseconds acquireWait{10000};
  size_t maxConnections = 10;
  HttpTimeouts timeouts;
  // How pool threads are started; empty: std::thread.
  ThreadStarter startThread;
  // Called on every pool thread as the very last thing it does; a test hook
  // for what a thread may still touch while the pool is being freed.
  std::function<void()> onThreadExit;
};

class IdgPool;
using IdgPoolPtr = std::shared_ptr<IdgPool>;

// One entry of the pool's list.
struct TRDg {
  IdgPoolPtr dg;
  bool taken = false;
  size_t index = 0;  // position in the list, for callers that want to know
};

class IdgPool {
 public:
  virtual ~IdgPool() = default;
  // Wraps the text in a Req envelope and sends it as SendXmlAsync does.
  virtual void SendTextAsync(std::string_view xmlText) = 0;
  // Hands the request to this connection's worker, which answers through
  // GetOnResult and then gives the connection back. The caller must hold the
  // connection; when the worker cannot be started it throws ProtocolError and
  // the connection stays with the caller, to release once.
  virtual void SendXmlAsync(IdgXmlPtr request) = 0;
  // Synchronous post in the calling thread; never throws.
  virtual IdgMsgXmlPtr Exchange(const IdgXml& request) = 0;
  virtual TRDg* GetPoolEntry() const = 0;
  virtual TZcHttp& GetHttp() = 0;
  virtual TdgResultEvent GetOnResult() const = 0;
  virtual bool GetBusy() const = 0;
  virtual void SetPoolEntry(TRDg* entry) = 0;
  // Replaces the client; the old one is freed if owned, the new one is not owned.
  virtual void SetHttp(TZcHttp* client) = 0;
  virtual void SetOnResult(TdgResultEvent handler) = 0;
  virtual void SetBusy(bool busy) = 0;
};

class Tdg;

// One asynchronous request on its way: the envelope, who hears the answer,
// and until when it may wait for a connection.
struct TdgAsyncJob {
  IdgXmlPtr request;
  TdgAnswerEvent handler;
  std::chrono::steady_clock::time_point deadline;
};

class TdgPoolManager {
 public:
  explicit TdgPoolManager(PoolSettings settings);
  // Queued requests and answers not yet handed over are dropped (their
  // handlers never run); each worker finishes the exchange it is in (bounded
  // by the HTTP time-outs) and every pool thread is joined.
  ~TdgPoolManager();
  TdgPoolManager(const TdgPoolManager&) = delete;
  TdgPoolManager& operator=(const TdgPoolManager&) = delete;

  // The earliest free entry, else a new one while fewer than the maximum
  // exist; waits up to the acquire wait. Throws ProtocolError with the busy text.
  IdgPoolPtr Acquire();
  // The same without waiting: null when no connection is free now.
  IdgPoolPtr TryAcquire();
  // Gives a connection back; a connection that is not taken is left alone.
  // A request waiting in the queue gets it first.
  void Release(const IdgPoolPtr& dg);

  // Sends the request on a pooled connection and returns at once. With no
  // connection free it waits in the queue; when none comes within the acquire
  // wait, the handler hears success false and the busy text. False only while
  // the pool is being freed (the handler is then never called).
  bool PostAsync(IdgXmlPtr request, TdgAnswerEvent handler);
  // For periodic work: false, with nothing sent and the handler never called,
  // when no connection is free now.
  bool TryPostAsync(IdgXmlPtr request, TdgAnswerEvent handler);

  size_t EntryCount() const;
  size_t TakenCount() const;
  size_t QueuedCount() const;
  const PoolSettings& Settings() const { return settings_; }
  const CookieShare& Cookies() const { return cookies_; }

 private:
  friend class Tdg;
  friend class TdgThread;

  IdgPoolPtr TakeFreeLocked();
  void ReleaseConnection(IdgPool* dg);
  bool StartWaiter();
  void WaitForConnections();
  std::thread StartThread(std::function<void()> body);
  void RunJob(Tdg& dg, TdgAsyncJob& job);
  // Hands an answer to the user-interface thread; dg, when given, is released
  // there after the handler has returned.
  void Deliver(TdgAnswerEvent handler, TdgAnswer answer, IdgPool* dg);
  void CallHandler(const TdgAnswerEvent& handler, const TdgAnswer& answer);
  void FailBusy(TdgAsyncJob& job);

  PoolSettings settings_;
  CookieShare cookies_;
  // Cleared first when the pool is freed: deliveries still queued on the
  // user-interface thread see it and drop their answer.
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
  mutable std::mutex mutex_;         // entries, taken flags, queue, closing
  std::condition_variable freed_;    // a connection came back (synchronous waiters)
  std::condition_variable queued_;   // the queue changed (the waiter thread)
  std::deque<TRDg> entries_;         // creation order, never shrinks; addresses stay valid
  std::deque<TdgAsyncJob> pending_;  // waiting for a connection, oldest first
  bool closing_ = false;
  bool waiterStarted_ = false;
  std::mutex waiterStartMutex_;
  std::thread waiter_;
};

// The process-wide pool front.
class TdgPooler {
 public:
  explicit TdgPooler(PoolSettings settings);

  IdgPoolPtr Acquire() { return manager_.Acquire(); }
  void Release(const IdgPoolPtr& dg) { manager_.Release(dg); }

  // Loads the text into a request envelope with the tag and sends it as
  // TdgPoolManager::PostAsync does; never waits, never throws for a busy pool.
  bool PostAsync(std::string_view requestText, int32_t tag, TdgResultEvent handler);
  bool PostAsync(std::string_view requestText, int32_t tag, TdgAnswerEvent handler);
  // The same, but only when a connection is free now (see TryPostAsync of the manager).
  bool TryPostAsync(std::string_view requestText, int32_t tag, TdgResultEvent handler);
  bool TryPostAsync(std::string_view requestText, int32_t tag, TdgAnswerEvent handler);
  // Synchronous exchange; false (outputs untouched) when the outer reply is
  // not accepted; else the answer's document and errdesc and its success.
  bool ExchangeXml(const IdgXml& request, std::string& answerText, std::string& answerErrText);
  bool ExchangeText(std::string_view code, std::string_view body, std::string& answerText,
                    std::string& answerErrText);
  // Command 8231: issue numbers of a service lottery between two times
  // ("yyyy-mm-dd hh:mm:ss"); list is replaced only on success.
  bool QueryIssueList(int serviceLotteryNo, const std::string& start, const std::string& end,
                      int type, int flag, std::vector<std::string>& list);
  // GET of the verification image into bytes; errors throw.
  void FetchVerifyImage(std::string& image);

  // The plain route on a pooled connection (see PlainExchange).
  std::optional<std::string> SendPlain(std::string_view code, std::string_view body,
                                       std::string* rawReply = nullptr);
  // The pooled route, synchronously, with the whole reply.
  ServerReply SendPooled(std::string_view code, std::string_view body);

  TdgPoolManager& Manager() { return manager_; }

 private:
  TdgPoolManager manager_;
};

// The one pool of the process: created at start-up after the signing key is
// read, freed at shutdown.
void CreatePooler(PoolSettings settings);
TdgPooler& Pooler();  // throws ProtocolError before CreatePooler
void FreePooler();

}  // namespace protocol
