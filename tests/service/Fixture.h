// A running service on a free loopback port with a fresh database.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "service/Catalog.h"
#include "service/Server.h"
#include "service/Service.h"
#include "tests/service/TestClient.h"

namespace betsvc::testing {

inline const std::string kKey = "k3Y-for-tests_23bytes!!";  // 23 bytes, like the real key

// Counts one bet per ";"-separated line, and nothing when a line is empty;
// the real rules are the engine's business, the service's is the arithmetic.
inline int64_t LineCounter(int, const std::string& text) {
  int64_t n = 1;
  if (text.empty() || text.front() == ';' || text.back() == ';') return 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ';') {
      if (text[i + 1] == ';') return 0;
      ++n;
    }
  }
  return n;
}

class ServiceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("betsvc-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    Settings s;
    s.dbPath = (dir_ / "svc.db").string();
    s.signingKey = protocol::SigningKey(kKey);
    s.webKey = "0123456789abcdef";
    s.logRequests = logRequests_;
    service_ = std::make_unique<Service>(s, LineCounter);
    AddUser(service_->Conn(), "alice", "secret1", 1000LL * 10000);
    server_ = std::make_unique<Server>(*service_);
    port_ = server_->Start();
    ASSERT_GT(port_, 0);
    client_ = std::make_unique<Client>(port_, kKey);
  }
  void TearDown() override {
    client_.reset();  // closes the kept-alive connection so the server stops at once
    server_->Stop();
    server_.reset();
    service_.reset();
    std::filesystem::remove_all(dir_);
  }

 public:
  static std::string Cred(const std::string& user = "alice", const std::string& pw = "secret1") {
    return "username=\"" + protocol::XmlEscapeAttr(user) + "\" password=\"" +
           protocol::XmlEscapeAttr(pw) + "\"";
  }

  // The purchase element in the client's attribute order.
  static std::string Trade(const std::string& lottype, const std::string& expect, int64_t zhushu,
                           int64_t beishu, int64_t allmoney, const std::string& bets,
                           const std::string& extra = "iszh=\"0\" beishuArray=\"\"",
                           const std::string& user = "alice") {
    return "<trade " + Cred(user, "secret1") + " lottype=\"" + lottype +
           "\" playtype=\"1\" expect=\"" + expect +
           "\" ishm=\"0\" touzhufs=\"0\" source=\"1\" zhushu=\"" + std::to_string(zhushu) +
           "\" beishu=\"" + std::to_string(beishu) + "\" allmoney=\"" + std::to_string(allmoney) +
           "\" basemoney=\"0\" title=\"客户端合买代购\" content=\"客户端合买代购\" fileorcode=\"" +
           protocol::XmlEscapeAttr(bets) + "\" " + extra + " autoCancel=\"0\" cancelMoney=\"0\" />";
  }

 protected:
  // The issue of a lottery on sale now.
  std::string OpenIssue(int serviceNo) {
    return OpenIssues(*FindLottery(serviceNo), service_->Now(), 1).at(0).expect;
  }

  // Balance as the client's plain route reads it: the money attribute after
  // its yuan marker.
  std::string Balance(const std::string& user = "alice", const std::string& pw = "secret1") {
    auto answer = client_->Plain("8224", protocol::commands::Balance(user, pw));
    return answer ? protocol::MoneyAmountText(*answer) : "";
  }

  bool logRequests_ = false;  // set before SetUp by a test of the request log
  std::filesystem::path dir_;
  std::unique_ptr<Service> service_;
  std::unique_ptr<Server> server_;
  std::unique_ptr<Client> client_;
  int port_ = 0;
};

}  // namespace betsvc::testing
