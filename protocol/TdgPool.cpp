#include "protocol/TdgPool.h"

#include <atomic>
#include <thread>

#include "protocol/Codec.h"

namespace protocol {
namespace {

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
    SetBusy(true);
    TdgThread::Start(std::make_unique<TdgThread>(shared_from_this(), std::move(request),
                                                 GetOnResult(), manager_));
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

 private:
  TdgPoolManager& manager_;
  TRDg* entry_ = nullptr;
  std::unique_ptr<TZcHttp> owned_;
  TZcHttp* http_ = nullptr;
  mutable std::mutex mutex_;
  TdgResultEvent onResult_;
  std::atomic<bool> busy_{false};
};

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

}  // namespace

bool BoundedSemaphore::TryAcquireFor(std::chrono::milliseconds wait) {
  std::unique_lock lock(mutex_);
  if (!cv_.wait_for(lock, wait, [&] { return count_ > 0; })) return false;
  --count_;
  return true;
}

void BoundedSemaphore::Release() {
  {
    std::lock_guard lock(mutex_);
    if (count_ < max_) ++count_;
  }
  cv_.notify_one();
}

TdgPoolManager::TdgPoolManager(PoolSettings settings)
    : settings_(std::move(settings)),
      semaphore_(settings_.maxConnections, settings_.maxConnections) {}

TdgPoolManager::~TdgPoolManager() {
  // Workers deliver on the user-interface thread, which is normally the one
  // shutting down: keep its queue moving until every worker has finished.
  for (;;) {
    {
      std::unique_lock lock(workerMutex_);
      if (workerCv_.wait_for(lock, std::chrono::milliseconds(5), [&] { return workers_ == 0; }))
        break;
    }
    if (settings_.dispatcher) settings_.dispatcher->ProcessEvents();
  }
}

IdgPoolPtr TdgPoolManager::Acquire() {
  // Whether the wait was satisfied or timed out, a free entry is looked for.
  semaphore_.TryAcquireFor(settings_.acquireWait);
  std::lock_guard lock(mutex_);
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
  throw ProtocolError(kPoolBusyText);
}

void TdgPoolManager::Release(const IdgPoolPtr& dg) {
  {
    std::lock_guard lock(mutex_);
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const TRDg& e) { return e.dg == dg; });
    if (it == entries_.end() || !it->taken) return;
    it->taken = false;
  }
  semaphore_.Release();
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

void TdgPoolManager::WorkerStarted() {
  std::lock_guard lock(workerMutex_);
  ++workers_;
}

void TdgPoolManager::WorkerFinished() {
  {
    std::lock_guard lock(workerMutex_);
    --workers_;
  }
  workerCv_.notify_all();
}

TdgThread::TdgThread(IdgPoolPtr dg, IdgXmlPtr request, TdgResultEvent handler,
                     TdgPoolManager& manager)
    : dg_(std::move(dg)),
      request_(std::move(request)),
      handler_(std::move(handler)),
      manager_(manager) {}

void TdgThread::Start(std::unique_ptr<TdgThread> thread) {
  TdgPoolManager& manager = thread->manager_;
  IdgPoolPtr dg = thread->dg_;
  manager.WorkerStarted();
  try {
    std::thread([t = std::move(thread)]() mutable {
      TdgPoolManager& m = t->manager_;
      t->Execute();
      t.reset();  // every reference into the pool is dropped before the pool may go
      m.WorkerFinished();
    }).detach();
  } catch (...) {
    dg->SetBusy(false);
    manager.Release(dg);
    manager.WorkerFinished();
    throw;
  }
}

void TdgThread::Execute() {
  try {
    reply_ = dg_->Exchange(*request_);
  } catch (...) {
    // Out of memory or the like: the handler still hears of the failure.
    reply_ = std::make_shared<TdgMsgXml>(manager_.Settings().key);
  }
  try {
    if (auto* ui = manager_.Settings().dispatcher)
      ui->RunOnUiThreadAndWait([this] { Deliver(); });
    else
      Deliver();
  } catch (...) {
    // A dispatcher that cannot run the delivery must not keep the connection.
  }
  dg_->SetBusy(false);
  manager_.Release(dg_);
}

void TdgThread::Deliver() {
  if (!handler_) return;
  TdgRespXml answer;
  bool decoded = true;
  std::string decodeError;
  try {
    DecodeAnswerInto(*reply_, answer, manager_.Settings().timeouts.maxInflatedBytes);
  } catch (const ProtocolError& e) {
    decoded = false;
    decodeError = e.what();
  }
  try {
    if (decoded) {
      handler_(reply_->GetSuccess() && answer.GetSuccess(), reply_->GetErrCode(),
               answer.GetErrCode(), answer.GetErrDesc(), answer.Root(), request_->GetTag());
    } else {
      // A damaged answer still reaches the caller as a failure, so a window
      // waiting for it is never left waiting.
      handler_(false, reply_->GetErrCode(), "", decodeError, pugi::xml_node(), request_->GetTag());
    }
  } catch (const std::exception& e) {
    if (auto* ui = manager_.Settings().dispatcher) ui->ShowError(e.what());
  } catch (...) {
    if (auto* ui = manager_.Settings().dispatcher) ui->ShowError("unknown error");
  }
}

TdgPooler::TdgPooler(PoolSettings settings) : manager_(std::move(settings)) {}

bool TdgPooler::PostAsync(std::string_view requestText, int32_t tag, TdgResultEvent handler) {
  IdgPoolPtr dg = manager_.Acquire();
  try {
    dg->SetOnResult(std::move(handler));
    auto request = std::make_shared<TdgReqXml>("", "", "");
    request->LoadXml(requestText);
    request->SetTag(tag);
    dg->SendXmlAsync(request);
  } catch (...) {
    manager_.Release(dg);
    throw;
  }
  return true;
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
