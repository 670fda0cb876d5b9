#include <gtest/gtest.h>

#include <deque>
#include <future>

#include "FakeService.h"
#include "protocol/Codec.h"
#include "protocol/TdgPool.h"

namespace protocol {
namespace {

using testing::FakeService;
using testing::SeenRequest;
using testing::TestKey;
using namespace std::chrono_literals;

// The user-interface thread of the tests: the test's own thread runs queued
// work whenever it calls RunFor / RunUntil.
class LoopDispatcher : public IUiDispatcher {
 public:
  void RunOnUiThreadAndWait(std::function<void()> fn) override {
    auto done = std::make_shared<std::promise<void>>();
    auto f = done->get_future();
    {
      std::lock_guard lock(mutex_);
      queue_.push_back([fn = std::move(fn), done] {
        fn();
        done->set_value();
      });
    }
    cv_.notify_all();
    f.wait();
  }
  void ProcessEvents() override { RunPending(); }
  void ShowError(const std::string& text) override { errors.push_back(text); }

  // Runs queued work until pred holds or the limit passes.
  bool RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = 5000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::unique_lock lock(mutex_);
      cv_.wait_for(lock, 5ms, [&] { return !queue_.empty(); });
      lock.unlock();
      RunPending();
    }
    return true;
  }

  std::vector<std::string> errors;

 private:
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

TEST_F(PoolTest, TransportFailureAndDamagedAnswerStillReachTheHandler) {
  PoolSettings s = Settings();
  s.timeouts.read = 300ms;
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

TEST_F(PoolTest, EleventhRequestFailsWhenTenAreTaken) {
  svc.SetDelay(300ms);
  TdgPooler pool(Settings(200ms));
  for (int i = 0; i < 10; ++i)
    ASSERT_TRUE(pool.PostAsync(BuildRequestText("8201", ""), i, Collect()));
  try {
    pool.PostAsync(BuildRequestText("8201", ""), 10, Collect());
    ADD_FAILURE() << "the eleventh request was started";
  } catch (const ProtocolError& e) {
    EXPECT_STREQ(e.what(), "服务器太忙！请稍候再试!");
  }
  ASSERT_TRUE(ui.RunUntil([&] { return results.size() == 10; }));
  for (const auto& r : results) EXPECT_TRUE(r.success);
  EXPECT_EQ(pool.Manager().EntryCount(), 10u);
  ASSERT_TRUE(ui.RunUntil([&] { return pool.Manager().TakenCount() == 0; }));
  // Once connections are back, a request goes through again.
  pool.PostAsync(BuildRequestText("8201", ""), 11, Collect());
  ASSERT_TRUE(ui.RunUntil([&] { return results.size() == 11; }));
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

TEST_F(PoolTest, ShutdownWaitsForRunningWorkers) {
  svc.SetDelay(200ms);
  auto pool = std::make_unique<TdgPooler>(Settings());
  pool->PostAsync(BuildRequestText("8201", ""), 7, Collect());
  pool.reset();  // pumps the dispatcher until the worker has delivered
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].tag, 7);
}

}  // namespace
}  // namespace protocol
