#include "protocol/TdgPool.h"

#include <algorithm>

#include "protocol/Codec.h"

namespace protocol {

// The worker of one pooled connection: a long-lived thread that carries the
// connection's asynchronous requests, one at a time, until the pool is freed.
class TdgThread {
 public:
  // Starts the thread; throws whatever the pool's thread starter throws.
  TdgThread(Tdg& dg, TdgPoolManager& manager) : dg_(dg), manager_(manager) {
    thread_ = manager_.StartThread([this] { Run(); });
  }
  // A request assigned but not begun is dropped; one in progress is finished.
  ~TdgThread() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
      cv_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
  }
  TdgThread(const TdgThread&) = delete;
  TdgThread& operator=(const TdgThread&) = delete;

  // The connection is taken for this job; the previous job has handed its
  // answer over, so the worker is idle.
  void Assign(TdgAsyncJob job) {
    std::lock_guard lock(mutex_);
    job_ = std::move(job);
    cv_.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      TdgAsyncJob job;
      {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return stop_ || job_.has_value(); });
        if (stop_) break;
        job = std::move(*job_);
        job_.reset();
      }
      manager_.RunJob(dg_, job);
    }
    if (manager_.settings_.onThreadExit) manager_.settings_.onThreadExit();
  }

  Tdg& dg_;
  TdgPoolManager& manager_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::optional<TdgAsyncJob> job_;
  bool stop_ = false;
  std::thread thread_;
};

// One pooled connection.
class Tdg : public IdgPool, public std::enable_shared_from_this<Tdg> {
 public:
  explicit Tdg(TdgPoolManager& manager) : manager_(manager) {}

  void SendTextAsync(std::string_view xmlText) override {
    auto request = std::make_shared<TdgXml>("Req");
    request->LoadXml(xmlText);
    SendXmlAsync(request);
  }

  void SendXmlAsync(IdgXmlPtr request) override {
    TdgAnswerEvent handler;
    if (TdgResultEvent onResult = GetOnResult()) {
      handler = [onResult](const TdgAnswer& a) {
        onResult(a.success, a.outerErrCode, a.errCode, a.errDesc, a.Answer(), a.tag);
      };
    }
    TdgAsyncJob job{std::move(request), std::move(handler), {}};
    if (!StartJob(job)) throw ProtocolError(kPoolBusyText);
  }

  IdgMsgXmlPtr Exchange(const IdgXml& request) override {
    const auto& s = manager_.Settings();
    return ExchangeEnvelope(GetHttp(), s.serviceUrl, s.key, request);
  }

  TRDg* GetPoolEntry() const override { return entry_; }

  TZcHttp& GetHttp() override {
    if (!http_) {
      owned_ = std::make_unique<TZcHttp>(manager_.Settings().timeouts);
      owned_->SetEncodeParams(false);
      owned_->AttachCookies(manager_.Cookies());
      http_ = owned_.get();
    }
    return *http_;
  }

  TdgResultEvent GetOnResult() const override {
    std::lock_guard lock(mutex_);
    return onResult_;
  }
  bool GetBusy() const override { return busy_; }
  void SetPoolEntry(TRDg* entry) override { entry_ = entry; }
  void SetHttp(TZcHttp* client) override {
    owned_.reset();
    http_ = client;
  }
  void SetOnResult(TdgResultEvent handler) override {
    std::lock_guard lock(mutex_);
    onResult_ = std::move(handler);
  }
  void SetBusy(bool busy) override { busy_ = busy; }

  // Hands the job to this connection's worker, starting the worker on first
  // use. False, with the job untouched, when the worker cannot be started:
  // the connection then stays with whoever took it, who releases it once.
  bool StartJob(TdgAsyncJob& job) {
    std::lock_guard lock(workerMutex_);
    if (!worker_) {
      try {
        worker_ = std::make_unique<TdgThread>(*this, manager_);
      } catch (...) {
        return false;
      }
    }
    SetBusy(true);
    worker_->Assign(std::move(job));
    return true;
  }

  // Stops and joins the worker; called by the pool as it is freed.
  void StopWorker() {
    std::unique_ptr<TdgThread> worker;
    {
      std::lock_guard lock(workerMutex_);
      worker = std::move(worker_);
    }
    worker.reset();
  }

 private:
  TdgPoolManager& manager_;
  TRDg* entry_ = nullptr;
  std::unique_ptr<TZcHttp> owned_;
  TZcHttp* http_ = nullptr;
  mutable std::mutex mutex_;
  TdgResultEvent onResult_;
  std::atomic<bool> busy_{false};
  std::mutex workerMutex_;
  std::unique_ptr<TdgThread> worker_;
};

namespace {

// Gives a connection back however the scope is left.
class Taken {
 public:
  explicit Taken(TdgPoolManager& m) : manager_(m), dg_(m.Acquire()) {}
  ~Taken() { manager_.Release(dg_); }
  IdgPool& operator*() const { return *dg_; }
  IdgPool* operator->() const { return dg_.get(); }

 private:
  TdgPoolManager& manager_;
  IdgPoolPtr dg_;
};

// An answer envelope whose document can be shared beyond the envelope's own
// reference (the aliasing form of shared_ptr keeps the envelope alive).
class SharedAnswer : public TdgRespXml {
 public:
  const pugi::xml_document& Document() const { return doc_; }
};

// The outer reply's answer, decoded and parsed once.
TdgAnswer ReadAnswer(const IdgMsgXml& outer, int32_t tag, size_t maxInflated) {
  TdgAnswer a;
  a.tag = tag;
  // A reply the service's key did not sign is as good as none: its outer
  // errcode is not reported either, or a forged refusal of a purchase or
  // chase that the service took would read as "not taken" and invite a
  // second one.
  if (!outer.SignatureMatches()) return a;
  a.outerErrCode = outer.GetErrCode();
  auto answer = std::make_shared<SharedAnswer>();
  try {
    DecodeAnswerInto(outer, *answer, maxInflated);
  } catch (const std::exception& e) {
    // A damaged answer still reaches the caller as a failure, so a window
    // waiting for it is never left waiting.
    a.errDesc = e.what();
    return a;
  }
  a.success = outer.GetSuccess() && answer->GetSuccess();
  a.errCode = answer->GetErrCode();
  a.errDesc = answer->GetErrDesc();
  if (answer->Loaded())
    a.doc = std::shared_ptr<const pugi::xml_document>(answer, &answer->Document());
  return a;
}

TdgAnswer BusyAnswer(int32_t tag) {
  TdgAnswer a;
  a.tag = tag;
  a.errDesc = kPoolBusyText;
  return a;
}

Tdg& AsTdg(IdgPool* dg) { return static_cast<Tdg&>(*dg); }

}  // namespace

TdgPoolManager::TdgPoolManager(PoolSettings settings) : settings_(std::move(settings)) {}

TdgPoolManager::~TdgPoolManager() {
  // Answers already on their way to the user-interface thread are dropped
  // there; the windows that asked may be gone with the pool.
  alive_->store(false);
  std::deque<TdgAsyncJob> dropped;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    dropped.swap(pending_);
    freed_.notify_all();
    queued_.notify_all();
  }
  {
    std::lock_guard start(waiterStartMutex_);
    if (waiter_.joinable()) waiter_.join();
  }
  for (auto& e : entries_) AsTdg(e.dg.get()).StopWorker();
  // A connection somebody still holds must not keep a client attached to the
  // cookie store that goes with the pool.
  for (auto& e : entries_) e.dg->SetHttp(nullptr);
}

std::thread TdgPoolManager::StartThread(std::function<void()> body) {
  if (settings_.startThread) return settings_.startThread(std::move(body));
  return std::thread(std::move(body));
}

IdgPoolPtr TdgPoolManager::TakeFreeLocked() {
  for (auto& e : entries_) {
    if (!e.taken) {
      e.taken = true;
      return e.dg;
    }
  }
  if (entries_.size() < settings_.maxConnections) {
    auto dg = std::make_shared<Tdg>(*this);
    entries_.push_back(TRDg{dg, true, entries_.size()});
    dg->SetPoolEntry(&entries_.back());
    return dg;
  }
  return nullptr;
}

IdgPoolPtr TdgPoolManager::Acquire() {
  std::unique_lock lock(mutex_);
  const auto deadline = std::chrono::steady_clock::now() + settings_.acquireWait;
  for (;;) {
    if (closing_) throw ProtocolError(kPoolBusyText);
    if (IdgPoolPtr dg = TakeFreeLocked()) return dg;
    if (freed_.wait_until(lock, deadline) == std::cv_status::timeout) {
      if (IdgPoolPtr dg = closing_ ? nullptr : TakeFreeLocked()) return dg;
      throw ProtocolError(kPoolBusyText);
    }
  }
}

IdgPoolPtr TdgPoolManager::TryAcquire() {
  std::lock_guard lock(mutex_);
  return closing_ ? nullptr : TakeFreeLocked();
}

void TdgPoolManager::Release(const IdgPoolPtr& dg) { ReleaseConnection(dg.get()); }

void TdgPoolManager::ReleaseConnection(IdgPool* dg) {
  for (;;) {
    TdgAsyncJob job;
    {
      std::lock_guard lock(mutex_);
      auto it = std::find_if(entries_.begin(), entries_.end(),
                             [&](const TRDg& e) { return e.dg.get() == dg; });
      if (it == entries_.end() || !it->taken) return;
      if (closing_ || pending_.empty()) {
        it->taken = false;
        freed_.notify_one();
        return;
      }
      // The oldest queued request takes the connection over; it stays taken.
      job = std::move(pending_.front());
      pending_.pop_front();
      queued_.notify_one();
    }
    if (AsTdg(dg).StartJob(job)) return;
    FailBusy(job);
    // The connection was handed over for a job that could not start: it comes
    // back once, and the next queued request may have it.
  }
}

bool TdgPoolManager::PostAsync(IdgXmlPtr request, TdgAnswerEvent handler) {
  TdgAsyncJob job{std::move(request), std::move(handler), {}};
  IdgPoolPtr dg;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (closing_) return false;
      dg = TakeFreeLocked();
      if (!dg && waiterStarted_) {
        job.deadline = std::chrono::steady_clock::now() + settings_.acquireWait;
        pending_.push_back(std::move(job));
        queued_.notify_one();
        return true;
      }
    }
    if (dg) break;
    // Nothing free and nobody yet to time queued requests out: start the
    // waiter (outside the lock) and look again.
    if (!StartWaiter()) {
      FailBusy(job);
      return true;
    }
  }
  if (AsTdg(dg.get()).StartJob(job)) return true;
  FailBusy(job);
  ReleaseConnection(dg.get());
  return true;
}

bool TdgPoolManager::TryPostAsync(IdgXmlPtr request, TdgAnswerEvent handler) {
  IdgPoolPtr dg = TryAcquire();
  if (!dg) return false;
  TdgAsyncJob job{std::move(request), std::move(handler), {}};
  if (AsTdg(dg.get()).StartJob(job)) return true;
  ReleaseConnection(dg.get());
  return false;
}

bool TdgPoolManager::StartWaiter() {
  std::lock_guard start(waiterStartMutex_);
  {
    std::lock_guard lock(mutex_);
    if (closing_) return false;
    if (waiterStarted_) return true;
  }
  try {
    waiter_ = StartThread([this] { WaitForConnections(); });
  } catch (...) {
    return false;
  }
  std::lock_guard lock(mutex_);
  waiterStarted_ = true;
  return true;
}

void TdgPoolManager::WaitForConnections() {
  std::unique_lock lock(mutex_);
  while (!closing_) {
    if (pending_.empty()) {
      queued_.wait(lock);
    } else {
      queued_.wait_until(lock, pending_.front().deadline);
    }
    if (closing_) break;
    // Requests whose wait is over hear the busy text; deadlines come in the
    // order of the queue, as the wait is the same for all.
    std::vector<TdgAsyncJob> expired;
    const auto now = std::chrono::steady_clock::now();
    while (!pending_.empty() && pending_.front().deadline <= now) {
      expired.push_back(std::move(pending_.front()));
      pending_.pop_front();
    }
    if (expired.empty()) continue;
    lock.unlock();
    for (auto& job : expired) FailBusy(job);
    lock.lock();
  }
  lock.unlock();
  if (settings_.onThreadExit) settings_.onThreadExit();
}

void TdgPoolManager::RunJob(Tdg& dg, TdgAsyncJob& job) {
  IdgMsgXmlPtr reply;
  try {
    reply = dg.Exchange(*job.request);
  } catch (...) {
    // Out of memory or the like: the handler still hears of the failure.
    reply = std::make_shared<TdgMsgXml>(settings_.key);
  }
  Deliver(std::move(job.handler),
          ReadAnswer(*reply, job.request->GetTag(), settings_.timeouts.maxInflatedBytes), &dg);
}

void TdgPoolManager::FailBusy(TdgAsyncJob& job) {
  Deliver(std::move(job.handler), BusyAnswer(job.request ? job.request->GetTag() : 0), nullptr);
}

void TdgPoolManager::Deliver(TdgAnswerEvent handler, TdgAnswer answer, IdgPool* dg) {
  std::function<void()> step = [alive = alive_, self = this, handler = std::move(handler),
                                answer = std::move(answer), dg] {
    if (!alive->load()) return;  // the pool is gone: nobody to answer, nothing to release
    self->CallHandler(handler, answer);
    if (dg && alive->load()) {  // a handler may have freed the pool (shutdown)
      dg->SetBusy(false);
      self->ReleaseConnection(dg);
    }
  };
  IUiDispatcher* ui = settings_.dispatcher;
  if (!ui) {
    step();
    return;
  }
  try {
    ui->Post(std::move(step));
  } catch (...) {
    // The answer cannot reach the user-interface thread; the connection must
    // not be lost with it.
    if (dg) {
      dg->SetBusy(false);
      ReleaseConnection(dg);
    }
  }
}

void TdgPoolManager::CallHandler(const TdgAnswerEvent& handler, const TdgAnswer& answer) {
  if (!handler) return;
  try {
    handler(answer);
  } catch (const std::exception& e) {
    if (auto* ui = settings_.dispatcher) ui->ShowError(e.what());
  } catch (...) {
    if (auto* ui = settings_.dispatcher) ui->ShowError("unknown error");
  }
}

size_t TdgPoolManager::EntryCount() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

size_t TdgPoolManager::TakenCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const TRDg& e) { return e.taken; }));
}

size_t TdgPoolManager::QueuedCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

TdgPooler::TdgPooler(PoolSettings settings) : manager_(std::move(settings)) {}

namespace {

IdgXmlPtr RequestOf(std::string_view requestText, int32_t tag) {
  auto request = std::make_shared<TdgReqXml>("", "", "");
  request->LoadXml(requestText);
  request->SetTag(tag);
  return request;
}

TdgAnswerEvent FromResultEvent(TdgResultEvent handler) {
  if (!handler) return nullptr;
  return [handler = std::move(handler)](const TdgAnswer& a) {
    handler(a.success, a.outerErrCode, a.errCode, a.errDesc, a.Answer(), a.tag);
  };
}

}  // namespace

bool TdgPooler::PostAsync(std::string_view requestText, int32_t tag, TdgResultEvent handler) {
  return PostAsync(requestText, tag, FromResultEvent(std::move(handler)));
}

bool TdgPooler::PostAsync(std::string_view requestText, int32_t tag, TdgAnswerEvent handler) {
  return manager_.PostAsync(RequestOf(requestText, tag), std::move(handler));
}

bool TdgPooler::TryPostAsync(std::string_view requestText, int32_t tag, TdgResultEvent handler) {
  return TryPostAsync(requestText, tag, FromResultEvent(std::move(handler)));
}

bool TdgPooler::TryPostAsync(std::string_view requestText, int32_t tag, TdgAnswerEvent handler) {
  return manager_.TryPostAsync(RequestOf(requestText, tag), std::move(handler));
}

bool TdgPooler::ExchangeXml(const IdgXml& request, std::string& answerText,
                            std::string& answerErrText) {
  IdgMsgXmlPtr outer;
  {
    Taken dg(manager_);
    outer = dg->Exchange(request);
  }
  if (!outer->GetSuccess()) return false;
  TdgRespXml answer;
  DecodeAnswerInto(*outer, answer, manager_.Settings().timeouts.maxInflatedBytes);
  answerText = answer.GetXml();
  answerErrText = answer.GetErrDesc();
  return answer.GetSuccess();
}

bool TdgPooler::ExchangeText(std::string_view code, std::string_view body, std::string& answerText,
                             std::string& answerErrText) {
  TdgReqXml request("", "", "");
  request.LoadXml(BuildRequestText(code, body));
  return ExchangeXml(request, answerText, answerErrText);
}

bool TdgPooler::QueryIssueList(int serviceLotteryNo, const std::string& start,
                               const std::string& end, int type, int flag,
                               std::vector<std::string>& list) {
  TdgReqXml request("8231", "", "Query");
  request.SetQueryAttr("lottype", std::to_string(serviceLotteryNo & 0xFF));
  request.SetQueryAttr("startdate", start);
  request.SetQueryAttr("enddate", end);
  request.SetQueryAttr("type", std::to_string(type));
  request.SetQueryAttr("flag", std::to_string(flag));
  std::string answerText;
  std::string errText;
  if (!ExchangeXml(request, answerText, errText)) return false;
  list.clear();
  pugi::xml_document doc;
  doc.load_string(answerText.c_str());
  pugi::xml_node xml = doc.document_element().find_node([](pugi::xml_node n) {
    return n.type() == pugi::node_element && std::string_view(n.name()) == "xml";
  });
  for (pugi::xml_node c : xml.children())
    if (c.type() == pugi::node_element) list.emplace_back(c.attribute("lotissue").value());
  return true;
}

void TdgPooler::FetchVerifyImage(std::string& image) {
  Taken dg(manager_);
  image.clear();
  dg->GetHttp().Get(manager_.Settings().verifyImageUrl, image);
}

std::optional<std::string> TdgPooler::SendPlain(std::string_view code, std::string_view body,
                                                std::string* rawReply) {
  Taken dg(manager_);
  const auto& s = manager_.Settings();
  return PlainExchange(dg->GetHttp(), s.serviceUrl, s.key, code, body, rawReply);
}

ServerReply TdgPooler::SendPooled(std::string_view code, std::string_view body) {
  TdgReqXml request("", "", "");
  request.LoadXml(BuildRequestText(code, body));
  IdgMsgXmlPtr outer;
  {
    Taken dg(manager_);
    outer = dg->Exchange(request);
  }
  return ToServerReply(*outer, manager_.Settings().timeouts.maxInflatedBytes);
}

namespace {
std::mutex gPoolerMutex;
std::unique_ptr<TdgPooler> gPooler;
}  // namespace

void CreatePooler(PoolSettings settings) {
  std::lock_guard lock(gPoolerMutex);
  gPooler = std::make_unique<TdgPooler>(std::move(settings));
}

TdgPooler& Pooler() {
  std::lock_guard lock(gPoolerMutex);
  if (!gPooler) throw ProtocolError("the request pool has not been created");
  return *gPooler;
}

void FreePooler() {
  std::unique_ptr<TdgPooler> p;
  {
    std::lock_guard lock(gPoolerMutex);
    p = std::move(gPooler);
  }
  p.reset();
}

}  // namespace protocol
