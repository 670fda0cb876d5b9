// The service on a database it cannot write: opened read-only, or full (its
// page limit reached). A purchase is refused with an answer a customer can
// read, nothing already committed is lost, and queries go on being answered.
#include <sqlite3.h>

#include <functional>
#include <optional>

#include "engine/LotteryTable.h"
#include "protocol/Commands.h"
#include "tests/service/Fixture.h"

namespace betsvc::testing {
namespace {

// A slow lottery's service number: its issues stay on sale for days.
const int kSsq = ServiceNoOf(kLotSsq);
const std::string kSsqText = std::to_string(kSsq);

class StorageFaultsTest : public ServiceFixture {
 protected:
  // The service started again on the same database, opened as options say.
  void Reopen(const DbOptions& options) {
    client_.reset();
    server_->Stop();
    server_.reset();
    service_.reset();
    Settings s;
    s.dbPath = (dir_ / "svc.db").string();
    s.signingKey = protocol::SigningKey(kKey);
    s.logRequests = false;
    s.db = options;
    service_ = std::make_unique<Service>(s, LineCounter);
    server_ = std::make_unique<Server>(*service_);
    port_ = server_->Start();
    ASSERT_GT(port_, 0);
    client_ = std::make_unique<Client>(port_, kKey);
  }

  // What the database holds, read beside the service.
  int64_t Count(const char* table) {
    Db db((dir_ / "svc.db").string(), DbOptions{true, 0});
    auto st = db.Prepare(std::string("SELECT COUNT(*) FROM ") + table);
    return st.Step() ? st.Int(0) : -1;
  }
  int64_t PageCount() {
    Db db((dir_ / "svc.db").string(), DbOptions{true, 0});
    auto st = db.Prepare("PRAGMA page_count");
    return st.Step() ? st.Int(0) : -1;
  }

  Reply BuyOne(const std::string& bets = "a;b", int64_t zhushu = 2) {
    return client_->Send("8101", Trade(kSsqText, OpenIssue(kSsq), zhushu, 1, zhushu * 2, bets));
  }
  Reply Chase() {
    return client_->Send(
        "8101", Trade(kSsqText, OpenIssue(kSsq), 1, 1, 4, "a", "iszh=\"1\" beishuArray=\"1,1\""));
  }
  // The orders and chases the customer sees listed (8214, 8215).
  std::string Orders() {
    return client_->Send("8214", protocol::commands::OrderRecords("alice", "secret1", kSsq, 30, 1))
        .ErrCode();
  }
  std::string Chases() {
    return client_->Send("8215", protocol::commands::ChaseRecords("alice", "secret1", kSsq, 30, 1))
        .ErrCode();
  }
};

// The refusal a customer reads: an error code, a Chinese text and an English one.
void ExpectStorageRefusal(const Reply& r, const char* code, const char* what) {
  EXPECT_EQ(r.outerErrcode, "0000") << what;
  EXPECT_EQ(r.ErrCode(), code) << what << ": " << r.ErrDesc();
  EXPECT_NE(r.ErrDesc().find("未成交"), std::string::npos) << what << ": " << r.ErrDesc();
  EXPECT_NE(r.ErrDesc().find("nothing was bought"), std::string::npos) << what;
  EXPECT_TRUE(r.Attr("project", "id").empty()) << what;
}

TEST_F(StorageFaultsTest, ReadOnlyDatabaseRefusesEveryMoneyMovementAndKeepsAnswering) {
  ASSERT_EQ(BuyOne().ErrCode(), "0000");
  ASSERT_EQ(Chase().ErrCode(), "0000");
  const std::string balance = Balance();
  const int64_t plans = Count("plans"), chases = Count("chases"), ledger = Count("ledger");

  Reopen(DbOptions{true, 0});
  struct Case {
    const char* what;
    std::function<Reply()> send;
  };
  const Case cases[] = {
      {"a purchase", [&] { return BuyOne(); }},
      {"a chase (money frozen)", [&] { return Chase(); }},
      {"a change of password",
       [&] {
         return client_->Send("8002",
                              "<user action=\"1\" " + Cred() + " newpassword=\"n3wpass\" />");
       }},
  };
  for (const Case& c : cases) ExpectStorageRefusal(c.send(), "9003", c.what);

  // Nothing committed before is lost, and the queries are answered from it,
  // even once the chase's next issue is due and a query would move it on.
  service_->SetClockOffset(4 * 86400);
  EXPECT_EQ(Balance(), balance);
  EXPECT_EQ(Count("plans"), plans);
  EXPECT_EQ(Count("chases"), chases);
  EXPECT_EQ(Count("ledger"), ledger);
  EXPECT_EQ(Orders(), "0000");
  EXPECT_EQ(Chases(), "0000");
  EXPECT_EQ(client_->Send("8247", protocol::commands::ServerTime()).ErrCode(), "0000");
}

TEST_F(StorageFaultsTest, FullDatabaseRefusesThePurchaseThatDoesNotFitAndLosesNothing) {
  AddUser(service_->Conn(), "rich", "secret1", 100000000LL * 10000);
  ASSERT_EQ(Chase().ErrCode(), "0000");  // an open chase: queries try to move it on
  // Each purchase carries a long bet text, so each needs pages of its own.
  std::string bets = "x";
  for (int i = 1; i < 2000; ++i) bets += ";x";
  auto buy = [&] {
    return client_->Send("8101", Trade(kSsqText, OpenIssue(kSsq), 2000, 1, 4000, bets,
                                       "iszh=\"0\" beishuArray=\"\"", "rich"));
  };
  auto richBalance = [&] { return Balance("rich", "secret1"); };
  ASSERT_EQ(buy().ErrCode(), "0000");

  // The database may grow by a few pages only.
  Reopen(DbOptions{false, PageCount() + 4});
  int bought = 0;
  std::optional<Reply> refused;
  for (int i = 0; i < 50; ++i) {
    const std::string before = richBalance();
    const int64_t plansBefore = Count("plans"), ledgerBefore = Count("ledger");
    Reply r = buy();
    if (r.ErrCode() == "0000") {
      ++bought;
      continue;
    }
    refused.emplace(std::move(r));
    // The purchase that did not fit left no trace: its one transaction was
    // rolled back whole.
    EXPECT_EQ(richBalance(), before);
    EXPECT_EQ(Count("plans"), plansBefore);
    EXPECT_EQ(Count("ledger"), ledgerBefore);
    break;
  }
  ASSERT_TRUE(refused) << "50 purchases fitted in a few pages";
  ExpectStorageRefusal(*refused, "9004", "the purchase that does not fit");
  // Every purchase that was answered bought is there, paid once.
  const int64_t paid = int64_t(1 + bought) * 4000;
  EXPECT_EQ(richBalance(), std::to_string(100000000 - paid) + ".00");
  EXPECT_EQ(Orders(), "0000");
  EXPECT_EQ(Chases(), "0000");
  EXPECT_EQ(Balance(), "996.00");  // alice's chase froze 4 yuan
}

// A COMMIT that fails leaves no transaction open and nothing of it stored.
TEST(TransactionTest, FailedCommitRollsBack) {
  const auto path =
      std::filesystem::path(::testing::TempDir()) / ("tx-" + std::to_string(::getpid()) + ".db");
  std::filesystem::remove(path);
  {
    Db db(path.string());
    db.Exec(
        "CREATE TABLE p(id INTEGER PRIMARY KEY);"
        "CREATE TABLE c(pid INTEGER REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED);");
    {
      Transaction tx(db);
      // A deferred foreign key is checked at COMMIT: the commit fails.
      db.Exec("INSERT INTO c(pid) VALUES(5)");
      EXPECT_THROW(tx.Commit(), DbError);
    }
    EXPECT_EQ(sqlite3_get_autocommit(db.Handle()), 1) << "a transaction stayed open";
    auto st = db.Prepare("SELECT COUNT(*) FROM c");
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.Int(0), 0);
    // The next money movement can begin.
    Transaction next(db);
    next.Commit();
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace betsvc::testing
