#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <system_error>
#include <thread>

#include "FakeService.h"
#include "../support/TimeScale.h"
#include "protocol/Codec.h"
#include "protocol/TdgPool.h"

namespace protocol {
namespace {

using testing::FakeService;
using testing::SeenRequest;
using testing::TestKey;
using namespace std::chrono_literals;

// The user-interface thread of the tests: work posted from any thread runs on
// the test's own thread whenever it calls RunPending / RunUntil.
class LoopDispatcher : public IUiDispatcher {
 public:
  void Post(std::function<void()> fn) override {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(fn));
    }
    cv_.notify_all();
  }
  void ProcessEvents() override { RunPending(); }
  void ShowError(const std::string& text) override { errors.push_back(text); }

  // Runs queued work until pred holds or the limit passes.
  bool RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = 5000ms) {
    auto end = std::chrono::steady_clock::now() + betdesk::testing::Scaled(limit);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::unique_lock lock(mutex_);
      cv_.wait_for(lock, 5ms, [&] { return !queue_.empty(); });
      lock.unlock();
      RunPending();
    }
    return true;
  }
  void RunPending() {
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task();
    }
  }
  // Waits, without running anything, until n pieces of work are queued.
  bool WaitQueued(size_t n, std::chrono::milliseconds limit = 5000ms) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, betdesk::testing::Scaled(limit), [&] { return queue_.size() >= n; });
  }

  std::vector<std::string> errors;

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
};

struct Result {
  bool success = false;
  std::string outerErr, errCode, errDesc, echoSid;
  int32_t tag = 0;
};

class PoolTest : public ::testing::Test {
 protected:
  PoolSettings Settings(std::chrono::milliseconds wait = 10000ms) {
    PoolSettings s;
    s.serviceUrl = svc.Url();
    s.verifyImageUrl = svc.Url("/client/yzm.yzm");
    s.key = TestKey();
    s.dispatcher = &ui;
    s.acquireWait = wait;
    return s;
  }
  TdgResultEvent Collect() {
    return [this](bool ok, const std::string& outer, const std::string& code,
                  const std::string& desc, pugi::xml_node answer, int32_t tag) {
      results.push_back(
          {ok, outer, code, desc, answer.child("echo").attribute("sid").value(), tag});
    };
  }

  FakeService svc;  // declared first: outlives the pools of the tests
  LoopDispatcher ui;
  std::vector<Result> results;
};

TEST_F(PoolTest, AsyncAnswerReachesHandlerOnUiThreadWithTag) {
  TdgPooler pool(Settings());
  auto uiThread = std::this_thread::get_id();
  std::thread::id handlerThread;
  ASSERT_TRUE(pool.PostAsync(BuildRequestText("8229", R"(<Query softID="721"/>)"), 42,
                             [&](bool ok, const std::string& outer, const std::string&,
                                 const std::string& desc, pugi::xml_node answer, int32_t tag) {
                               handlerThread = std::this_thread::get_id();
                               results.push_back({ok, outer, "", desc,
                                                  answer.child("echo").attribute("sid").value(),
                                                  tag});
                             }));
  ASSERT_TRUE(ui.RunUntil([&] { return results.size() == 1; }));
  EXPECT_EQ(handlerThread, uiThread);
  EXPECT_TRUE(results[0].success);
  EXPECT_EQ(results[0].echoSid, "8229");
  EXPECT_EQ(results[0].errDesc, "成功");
  EXPECT_EQ(results[0].tag, 42);
  ASSERT_TRUE(ui.RunUntil([&] { return pool.Manager().TakenCount() == 0; }));
}

// What the handler hears of an outer reply: only the service's own signature
// makes its errcode count.
TEST_F(PoolTest, OuterErrcodeCountsOnlyWhenTheServiceSignedIt) {
  const std::string answer = BuildAnswerText("0000", "");
  const SigningKey other("another-key-of-23-bytes");
  struct Case {
    const char* what;
    std::string reply;
    bool success;
    std::string outerErr;
  };
  const Case cases[] = {
      {"signed answer", BuildSignedReply(answer, TestKey()), true, "0000"},
      {"signed refusal of the message", BuildSignedReply(answer, TestKey(), "1001"), false, "1001"},
      // A forged refusal of a purchase the service took would invite a second one.
      {"refusal signed with another key", BuildSignedReply(answer, other, "1001"), false, ""},
      {"answer signed with another key", BuildSignedReply(answer, other), false, ""},
  };
  TdgPooler pool(Settings());
  for (const Case& c : cases) {
    results.clear();
    svc.SetReply([reply = c.reply](const SeenRequest&, httplib::Response& res) {
      res.set_content(reply, "text/xml");
    });
    pool.PostAsync(BuildRequestText("8101", "<trade/>"), 1, Collect());
    ASSERT_TRUE(ui.RunUntil([&] { return results.size() == 1; })) << c.what;
    EXPECT_EQ(results[0].success, c.success) << c.what;
    EXPECT_EQ(results[0].outerErr, c.outerErr) << c.what;
  }
}

TEST_F(PoolTest, TransportFailureAndDamagedAnswerStillReachTheHandler) {
  PoolSettings s = Settings();
  s.timeouts.read = betdesk::testing::Scaled(300ms);
  TdgPooler pool(s);
  std::string bad = "<?xml version=\"1.0\"?><Msg errcode=\"0000\" checkor=\"" +
                    Md5Hex(std::string("abc") + TestKey().Bytes()) + "\">abc</Msg>";
  svc.SetReply(
      [bad](const SeenRequest&, httplib::Response& res) { res.set_content(bad, "text/xml"); });
  pool.PostAsync(BuildRequestText("8101", "<trade/>"), 1, Collect());
  ASSERT_TRUE(ui.RunUntil([&] { return results.size() == 1; }));
  EXPECT_FALSE(results[0].success);
  EXPECT_EQ(results[0].outerErr, "0000");
  EXPECT_EQ(results[0].errDesc, "Base64: Incorrect string format");

  svc.StallReplies();
  pool.PostAsync(BuildRequestText("8101", "<trade/>"), 2, Collect());
  ASSERT_TRUE(ui.RunUntil([&] { return results.size() == 2; }));
  EXPECT_FALSE(results[1].success);
  EXPECT_EQ(results[1].outerErr, "");
  ASSERT_TRUE(ui.RunUntil([&] { return pool.Manager().TakenCount() == 0; }));
}

// Ten requests run at once; the eleventh waits in the pool, not in the caller,
// and runs on the first connection that comes back.
TEST_F(PoolTest, EleventhRequestWaitsForAConnectionOffTheCallingThread) {
  svc.StallReplies();
  TdgPooler pool(Settings());  // the usual wait of 10 s
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(pool.PostAsync(BuildRequestText("8201", ""), i, Collect()));
  // Returns at once, although no connection is free.
  ASSERT_TRUE(pool.PostAsync(BuildRequestText("8224", ""), 10, Collect()));
  EXPECT_EQ(pool.Manager().QueuedCount(), 1u);
  EXPECT_EQ(pool.Manager().EntryCount(), 10u);
  svc.SetReply(nullptr);  // what comes after the stalled ten is answered at once
  svc.ReleaseStalled();
  ASSERT_TRUE(ui.RunUntil([&] { return results.size() == 11; }));
  // Its answer may come before those of the stalled ten that are still on their way.
  auto eleventh =
      std::find_if(results.begin(), results.end(), [](const Result& r) { return r.tag == 10; });
  ASSERT_NE(eleventh, results.end());
  EXPECT_TRUE(eleventh->success);
  EXPECT_EQ(eleventh->echoSid, "8224");
  EXPECT_EQ(pool.Manager().EntryCount(), 10u);
  ASSERT_TRUE(ui.RunUntil([&] { return pool.Manager().TakenCount() == 0; }));
}

TEST_F(PoolTest, QueuedRequestHearsTheBusyTextWhenNoConnectionComes) {
  TdgPooler pool(Settings(50ms));
  std::vector<IdgPoolPtr> held;
  for (int i = 0; i < 10; ++i) held.push_back(pool.Acquire());
  ASSERT_TRUE(pool.PostAsync(BuildRequestText("8201", ""), 5, Collect()));
  ASSERT_TRUE(ui.RunUntil([&] { return results.size() == 1; }));
  EXPECT_FALSE(results[0].success);
  EXPECT_EQ(results[0].outerErr, "");
  EXPECT_EQ(results[0].errDesc, "服务器太忙！请稍候再试!");
  EXPECT_EQ(results[0].tag, 5);
  EXPECT_TRUE(svc.Seen().empty());
  EXPECT_EQ(pool.Manager().QueuedCount(), 0u);
  // A connection coming back later is not taken by the request that gave up.
  pool.Release(held[0]);
  EXPECT_EQ(pool.Manager().TakenCount(), 9u);
  // A synchronous caller gives up the same way.
  held.push_back(pool.Acquire());
  try {
    pool.Acquire();
    ADD_FAILURE() << "an eleventh connection was handed out";
  } catch (const ProtocolError& e) {
    EXPECT_STREQ(e.what(), "服务器太忙！请稍候再试!");
  }
}

TEST_F(PoolTest, TryPostAsyncSendsOnlyWhenAConnectionIsFreeNow) {
  PoolSettings s = Settings();
  s.maxConnections = 2;
  TdgPooler pool(s);
  auto a = pool.Acquire();
  auto b = pool.Acquire();
  EXPECT_FALSE(pool.TryPostAsync(BuildRequestText("8224", ""), 1, Collect()));
  EXPECT_EQ(pool.Manager().QueuedCount(), 0u);
  pool.Release(b);
  EXPECT_TRUE(pool.TryPostAsync(BuildRequestText("8224", ""), 2, Collect()));
  ASSERT_TRUE(ui.RunUntil([&] { return pool.Manager().TakenCount() == 1; }));
  ASSERT_EQ(results.size(), 1u);  // the skipped request is never answered
  EXPECT_EQ(results[0].tag, 2);
  EXPECT_TRUE(results[0].success);
  EXPECT_EQ(svc.Seen().size(), 1u);
}

// The answer is decoded and parsed once, on the worker; a handler may keep the
// document after it returns.
TEST_F(PoolTest, AnswerDocumentIsSharedWithTheHandler) {
  PoolSettings s = Settings();
  s.timeouts.read = betdesk::testing::Scaled(300ms);
  TdgPooler pool(s);
  std::vector<TdgAnswer> answers;
  TdgAnswerEvent keep = [&](const TdgAnswer& a) { answers.push_back(a); };
  pool.PostAsync(BuildRequestText("8229", R"(<Query softID="721"/>)"), 1, keep);
  ASSERT_TRUE(ui.RunUntil([&] { return pool.Manager().TakenCount() == 0; }));
  svc.StallReplies();
  pool.PostAsync(BuildRequestText("8229", R"(<Query softID="721"/>)"), 2, keep);
  ASSERT_TRUE(ui.RunUntil([&] { return pool.Manager().TakenCount() == 0; }));

  ASSERT_EQ(answers.size(), 2u);  // once each
  ASSERT_TRUE(answers[0].doc);
  EXPECT_STREQ(answers[0].Answer().name(), "Resp");
  EXPECT_STREQ(answers[0].Answer().child("echo").attribute("sid").value(), "8229");
  EXPECT_EQ(answers[0].Answer(), answers[0].doc->document_element());
  // A post that failed has no answer document at all.
  EXPECT_FALSE(answers[1].success);
  EXPECT_FALSE(answers[1].doc);
  EXPECT_FALSE(answers[1].Answer());
}

// While the worker of the only connection fails to start, another request
// arrives and waits for that connection. The failed start must give the
// connection back once: the waiting request takes it over, and a second
// release would free it under that request.
TEST_F(PoolTest, WorkerThatCannotStartGivesItsConnectionBackOnce) {
  PoolSettings s = Settings();
  s.maxConnections = 1;
  TdgPooler* pool = nullptr;
  bool failNext = true;
  s.startThread = [&](std::function<void()> body) {
    if (failNext) {
      failNext = false;
      pool->PostAsync(BuildRequestText("8224", ""), 2, Collect());
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    return std::thread(std::move(body));
  };
  TdgPooler p(s);
  pool = &p;
  ASSERT_TRUE(p.PostAsync(BuildRequestText("8201", ""), 1, Collect()));
  EXPECT_EQ(p.Manager().QueuedCount(), 0u);
  EXPECT_EQ(p.Manager().TakenCount(), 1u);  // held by the request that took it over
  EXPECT_EQ(p.Manager().TryAcquire(), nullptr);

  ASSERT_TRUE(ui.RunUntil([&] { return results.size() == 2; }));
  EXPECT_EQ(results[0].tag, 1);
  EXPECT_FALSE(results[0].success);
  EXPECT_EQ(results[0].errDesc, "服务器太忙！请稍候再试!");
  EXPECT_EQ(results[1].tag, 2);
  EXPECT_TRUE(results[1].success);
  ASSERT_TRUE(ui.RunUntil([&] { return p.Manager().TakenCount() == 0; }));
  EXPECT_EQ(svc.Seen().size(), 1u);

  // A timer tick whose worker cannot start skips, and keeps nothing taken.
  PoolSettings t = Settings();
  t.startThread = [](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  TdgPooler q(t);
  EXPECT_FALSE(q.TryPostAsync(BuildRequestText("8224", ""), 3, Collect()));
  EXPECT_EQ(q.Manager().TakenCount(), 0u);
  EXPECT_EQ(q.Manager().EntryCount(), 1u);
}

TEST_F(PoolTest, WaitingCallerGetsAConnectionReleasedByAnotherThread) {
  TdgPooler pool(Settings(5000ms));
  std::vector<IdgPoolPtr> taken;
  for (int i = 0; i < 10; ++i) taken.push_back(pool.Acquire());
  std::thread releaser([&] {
    std::this_thread::sleep_for(100ms);
    pool.Release(taken[3]);
  });
  EXPECT_EQ(pool.Acquire(), taken[3]);
  releaser.join();
}

TEST_F(PoolTest, EarliestFreeEntryIsReused) {
  TdgPooler pool(Settings());
  auto a = pool.Acquire();
  auto b = pool.Acquire();
  auto c = pool.Acquire();
  EXPECT_EQ(c->GetPoolEntry()->index, 2u);
  pool.Release(b);
  pool.Release(a);  // released last, but earlier in the list
  EXPECT_EQ(pool.Acquire(), a);
  EXPECT_EQ(pool.Acquire(), b);
  EXPECT_EQ(pool.Manager().EntryCount(), 3u);

  // The completion routine of a worker gives its entry back the same way.
  pool.Release(a);
  pool.PostAsync(BuildRequestText("8201", ""), 0, Collect());
  ASSERT_TRUE(ui.RunUntil([&] { return pool.Manager().TakenCount() == 2; }));
  EXPECT_EQ(pool.Acquire(), a);
}

TEST_F(PoolTest, HandlerSendingFromInsideItselfGetsAnotherConnection) {
  TdgPooler pool(Settings());
  size_t takenInsideHandler = 0;
  pool.PostAsync(BuildRequestText("8019", ""), 1,
                 [&](bool, const std::string&, const std::string&, const std::string&,
                     pugi::xml_node, int32_t) {
                   takenInsideHandler = pool.Manager().TakenCount();
                   pool.PostAsync(BuildRequestText("8224", ""), 2, Collect());
                 });
  ASSERT_TRUE(ui.RunUntil([&] { return results.size() == 1; }));
  EXPECT_EQ(takenInsideHandler, 1u);  // its own connection is still taken
  EXPECT_EQ(pool.Manager().EntryCount(), 2u);
  EXPECT_EQ(results[0].echoSid, "8224");
  EXPECT_EQ(svc.Connections(), 2u);
}

TEST_F(PoolTest, ConnectionsAreReusedAcrossRequests) {
  TdgPooler pool(Settings());
  for (int i = 0; i < 4; ++i) {
    std::string text, err;
    EXPECT_TRUE(pool.ExchangeText("8247", "", text, err));
    pool.PostAsync(BuildRequestText("8201", ""), i, Collect());
    ASSERT_TRUE(ui.RunUntil([&] { return pool.Manager().TakenCount() == 0; }));
  }
  std::string image;
  pool.FetchVerifyImage(image);
  EXPECT_EQ(image.substr(0, 2), "\xFF\xD8");
  EXPECT_EQ(pool.Manager().EntryCount(), 1u);
  EXPECT_EQ(svc.Connections(), 1u);
}

TEST_F(PoolTest, HandlerErrorGoesToErrorDisplayAndConnectionIsReleased) {
  TdgPooler pool(Settings());
  pool.PostAsync(BuildRequestText("8019", ""), 1,
                 [](bool, const std::string&, const std::string&, const std::string&,
                    pugi::xml_node, int32_t) { throw std::runtime_error("handler broke"); });
  ASSERT_TRUE(ui.RunUntil([&] { return !ui.errors.empty(); }));
  EXPECT_EQ(ui.errors[0], "handler broke");
  ASSERT_TRUE(ui.RunUntil([&] { return pool.Manager().TakenCount() == 0; }));
}

TEST_F(PoolTest, ExchangeXmlOutputs) {
  TdgPooler pool(Settings());
  std::string text = "old", err = "old";
  EXPECT_TRUE(pool.ExchangeText("8226", "<user/>", text, err));
  EXPECT_NE(text.find(R"(<echo sid="8226"/>)"), std::string::npos);
  EXPECT_EQ(err, "成功");

  svc.SetReply([](const SeenRequest&, httplib::Response& res) {
    res.set_content(BuildSignedReply(BuildAnswerText("3001", "用户不存在"), TestKey()), "text/xml");
  });
  EXPECT_FALSE(pool.ExchangeText("8226", "<user/>", text, err));
  EXPECT_EQ(err, "用户不存在");

  svc.SetReply([](const SeenRequest&, httplib::Response& res) {
    res.set_content(BuildSignedReply(BuildAnswerText("0000", ""), TestKey(), "1001"), "text/xml");
  });
  text = err = "untouched";
  EXPECT_FALSE(pool.ExchangeText("8226", "<user/>", text, err));
  EXPECT_EQ(text, "untouched");
  EXPECT_EQ(err, "untouched");
}

TEST_F(PoolTest, QueryIssueList) {
  TdgPooler pool(Settings());
  svc.SetReply([](const SeenRequest& s, httplib::Response& res) {
    bool refuse = s.decoded.requestXml.find(R"(lottype="23")") == std::string::npos;
    std::string answer =
        refuse ? BuildAnswerText("1", "无数据")
               : BuildAnswerText("0000", "",
                                 R"(<xml><i lotissue="2010001"/><i lotissue="2010002"/></xml>)");
    res.set_content(BuildSignedReply(answer, TestKey()), "text/xml");
  });
  std::vector<std::string> list = {"keep"};
  EXPECT_FALSE(pool.QueryIssueList(9, "2010-01-01 00:00:01", "2010-12-31 23:59:59", 0, 0, list));
  EXPECT_EQ(list, std::vector<std::string>{"keep"});
  EXPECT_TRUE(
      pool.QueryIssueList(23 + 256, "2010-01-01 00:00:01", "2010-12-31 23:59:59", 0, 0, list));
  EXPECT_EQ(list, (std::vector<std::string>{"2010001", "2010002"}));
  auto seen = svc.Seen();
  EXPECT_NE(
      seen.back().decoded.requestXml.find(
          R"(<Query lottype="23" startdate="2010-01-01 00:00:01" enddate="2010-12-31 23:59:59" type="0" flag="0"/>)"),
      std::string::npos);
  EXPECT_EQ(seen.back().decoded.sid, "8231");
}

// Freeing the pool neither waits for the user-interface thread nor leaves
// anything behind that could run against it: answers on their way, requests in
// flight and requests waiting for a connection are all dropped unheard.
TEST_F(PoolTest, FreeingThePoolDropsWhatIsNotYetAnswered) {
  {  // the answer is queued for the user-interface thread, not yet run
    auto pool = std::make_unique<TdgPooler>(Settings());
    pool->PostAsync(BuildRequestText("8201", ""), 1, Collect());
    ASSERT_TRUE(ui.WaitQueued(1));
    pool.reset();
    ui.RunPending();
  }
  {  // the worker is still waiting for the service
    svc.StallReplies();
    PoolSettings s = Settings();
    s.timeouts.read = betdesk::testing::Scaled(200ms);
    auto pool = std::make_unique<TdgPooler>(s);
    pool->PostAsync(BuildRequestText("8201", ""), 2, Collect());
    ASSERT_TRUE(ui.RunUntil([&] { return svc.Seen().size() == 2; }));
    pool.reset();
    ui.RunPending();
  }
  {  // the request is waiting for a connection
    PoolSettings s = Settings();
    s.maxConnections = 1;
    auto pool = std::make_unique<TdgPooler>(s);
    IdgPoolPtr held = pool->Acquire();
    pool->PostAsync(BuildRequestText("8201", ""), 3, Collect());
    EXPECT_EQ(pool->Manager().QueuedCount(), 1u);
    pool.reset();
    held.reset();
    ui.RunPending();
  }
  EXPECT_TRUE(results.empty());
}

// Whatever a pool thread does last happens before the pool's memory goes: the
// hook holds each thread's last step back long enough for a pool that stopped
// waiting for its threads too early to have been freed meanwhile.
TEST_F(PoolTest, PoolThreadsAreDoneBeforeThePoolIsFreed) {
  std::atomic<bool> freed{false};
  std::atomic<int> sawFreed{0};
  std::atomic<int> exits{0};
  PoolSettings s = Settings(50ms);
  s.onThreadExit = [&] {
    for (int i = 0; i < 20 && !freed; ++i) std::this_thread::sleep_for(5ms);
    if (freed) ++sawFreed;
    ++exits;
  };
  auto pool = std::make_unique<TdgPooler>(s);
  pool->PostAsync(BuildRequestText("8201", ""), 1, Collect());
  ASSERT_TRUE(ui.RunUntil([&] { return results.size() == 1; }));
  ASSERT_TRUE(ui.RunUntil([&] { return pool->Manager().TakenCount() == 0; }));
  // Nine more connections and a queued request bring the waiter thread up too.
  std::vector<IdgPoolPtr> taken;
  for (int i = 0; i < 10; ++i) taken.push_back(pool->Acquire());
  pool->PostAsync(BuildRequestText("8201", ""), 2, Collect());
  ASSERT_TRUE(ui.RunUntil([&] { return results.size() == 2; }));  // gave up: busy
  taken.clear();
  pool.reset();
  freed = true;
  EXPECT_EQ(exits.load(), 2);  // the worker and the waiter
  EXPECT_EQ(sawFreed.load(), 0);
}

}  // namespace
}  // namespace protocol
