// The pool of reusable server connections and the worker threads that carry
// asynchronous requests. At most ten connections; a caller that finds them all
// taken waits for one (10 s by default), then fails with the busy text.
// Result handlers run on the user-interface thread through IUiDispatcher, one
// at a time, and a connection stays taken until its handler has returned.
#pragma once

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
  // Runs fn on the user-interface thread and returns once it has run.
  virtual void RunOnUiThreadAndWait(std::function<void()> fn) = 0;
  // Runs pending user-interface work; called on that thread while it waits
  // for workers (shutdown), so their deliveries can complete.
  virtual void ProcessEvents() {}
  // The application's error display for an error raised in a result handler.
  virtual void ShowError(const std::string& text) { (void)text; }
};

// Result handler: success, outer error code, answer error code, answer error
// text, the answer's root element (valid only during the call), the request's tag.
using TdgResultEvent =
    std::function<void(bool success, const std::string& outerErrCode, const std::string& errCode,
                       const std::string& errDesc, pugi::xml_node answer, int32_t tag)>;

struct PoolSettings {
  std::string serviceUrl;
  std::string verifyImageUrl;
  SigningKey key;
  // Where result handlers run; without one they run on the worker thread
  // (command-line tools). The pool must then be freed on the same thread
  // that runs the dispatcher's work.
  IUiDispatcher* dispatcher = nullptr;
  // How long Acquire waits for a connection when all are taken. While the
  // user-interface thread waits here, workers cannot deliver to it, so only
  // connections held by synchronous users on other threads can come back.
  std::chrono::milliseconds acquireWait{10000};
  size_t maxConnections = 10;
  HttpTimeouts timeouts;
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
  // Marks busy and starts a worker for the request.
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

class TdgPoolManager;

// A counting semaphore whose release beyond the maximum has no effect.
class BoundedSemaphore {
 public:
  BoundedSemaphore(size_t count, size_t maximum) : count_(count), max_(maximum) {}
  bool TryAcquireFor(std::chrono::milliseconds wait);
  void Release();

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  size_t count_;
  size_t max_;
};

class TdgPoolManager {
 public:
  explicit TdgPoolManager(PoolSettings settings);
  // Waits for running workers (pumping the dispatcher) before freeing the entries.
  ~TdgPoolManager();
  TdgPoolManager(const TdgPoolManager&) = delete;
  TdgPoolManager& operator=(const TdgPoolManager&) = delete;

  // The earliest free entry, else a new one while fewer than the maximum
  // exist; waits on the semaphore first. Throws ProtocolError with the busy text.
  IdgPoolPtr Acquire();
  void Release(const IdgPoolPtr& dg);

  size_t EntryCount() const;
  size_t TakenCount() const;
  const PoolSettings& Settings() const { return settings_; }
  const CookieShare& Cookies() const { return cookies_; }

  // Worker bookkeeping, so shutdown can wait for them.
  void WorkerStarted();
  void WorkerFinished();

 private:
  PoolSettings settings_;
  CookieShare cookies_;
  mutable std::mutex mutex_;
  std::deque<TRDg> entries_;  // creation order, never shrinks; addresses stay valid
  BoundedSemaphore semaphore_;
  std::mutex workerMutex_;
  std::condition_variable workerCv_;
  size_t workers_ = 0;
};

// One asynchronous request: posts on its connection in its own thread, hands
// the answer to the handler on the user-interface thread, then gives the
// connection back. Frees itself when done.
class TdgThread {
 public:
  TdgThread(IdgPoolPtr dg, IdgXmlPtr request, TdgResultEvent handler, TdgPoolManager& manager);
  // Starts the thread; ownership passes to it.
  static void Start(std::unique_ptr<TdgThread> thread);

 private:
  void Execute();
  void Deliver();

  IdgPoolPtr dg_;
  IdgXmlPtr request_;
  IdgMsgXmlPtr reply_;
  TdgResultEvent handler_;
  TdgPoolManager& manager_;
};

// The process-wide pool front.
class TdgPooler {
 public:
  explicit TdgPooler(PoolSettings settings);

  IdgPoolPtr Acquire() { return manager_.Acquire(); }
  void Release(const IdgPoolPtr& dg) { manager_.Release(dg); }

  // Acquires a connection (throws the busy text when none can be had), loads
  // the text into a request envelope with the tag, starts a worker.
  bool PostAsync(std::string_view requestText, int32_t tag, TdgResultEvent handler);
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
