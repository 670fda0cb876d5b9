/*
 * Tests the built betsvc program as a separate process on a database file in a temporary
 * directory. The fixture prepares the file and the key, Process starts the program and learns its
 * port, and Client talks to it as usual. Once the work is done, or the process has been killed,
 * the tests open the same file with Db and compare its tables with what the clients were told.
 * These runs use the real clock and the program's own bet counting.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "service/BetCount.h"
#include "tests/service/Fixture.h"

namespace betsvc::testing {
namespace {

const std::string kLotInfo = std::string(BETDESK_SOURCE_DIR) + "/data/lottypeinfo.dat";

// A betsvc process of the build, serving a given database on a free port.
class Process {
 public:
  // Starts the program with its standard output on a pipe and waits for the first line, whose
  // number after the last colon is the port. On failure the port stays 0, so tests check Port()
  // before connecting.
  Process(const std::string& db, const std::string& keyFile) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 2);
      std::string exe = std::string(BETDESK_BINARY_DIR) + "/service/betsvc";
      // Port 0 lets the system pick a free port, so runs side by side do not collide.
      execl(exe.c_str(), exe.c_str(), "serve", "--listen", "127.0.0.1:0", "--db", db.c_str(),
            "--key-file", keyFile.c_str(), "--lotinfo", kLotInfo.c_str(), "--quiet",
            static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit leaves without running the exit handlers or flushing
      // the buffers copied from the test process.
      _exit(127);
    }
    // The parent must give up its copy of the write end, or a child that dies early would never
    // bring end of file and the read below would wait forever.
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    size_t colon = line.rfind(':');
    if (colon != std::string::npos) port_ = std::atoi(line.c_str() + colon + 1);
  }
  ~Process() { Kill(); }
  int Port() const { return port_; }
  // SIGKILL cannot be caught, so the program gets no chance to tidy up. Waiting for the child
  // ensures it is gone before the database is opened again, and resetting pid_ makes the
  // destructor's second call harmless.
  void Kill() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

class ReliabilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart.
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("betsvc-rel-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    db_ = (dir_ / "svc.db").string();
    key_ = (dir_ / "key").string();
    std::ofstream(key_) << kKey << "\n";
    // betsvc refuses a key file that other users can read.
    std::filesystem::permissions(
        key_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // This handle closes when SetUp returns, before any test starts the program on the file.
    Db db(db_);
    InitSchema(db);
    AddUser(db, "alice", "secret1", 100000LL * 10000);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  std::string db_, key_;
};

TEST_F(ReliabilityTest, PurchasesAreCheckedByTheRulesEngine) {
  Process svc(db_, key_);
  ASSERT_GT(svc.Port(), 0);
  Client c(svc.Port(), kKey);
  std::string issue = OpenIssues(*FindLottery(3), time(nullptr), 1).at(0).expect;
  // The amount always follows the claimed count, so a refusal must come from the count or the bet
  // text. A missing reply becomes an empty string, which never passes for "P".
  auto buy = [&](int64_t zhushu, const std::string& bets) {
    return protocol::PurchaseAnswerText(
        c.Plain("8101", ServiceFixture::Trade("3", issue, zhushu, 1, 2 * zhushu, bets))
            .value_or(""));
  };
  // Seven red numbers and two blue ones make 7 x 2 = 14 single bets.
  EXPECT_EQ(buy(14, "01 02 03 04 05 06 07+01 02").substr(0, 1), "P");
  EXPECT_NE(buy(13, "01 02 03 04 05 06 07+01 02").substr(0, 1), "P");
  EXPECT_NE(buy(1, "01 02 03 04 05+01").substr(0, 1), "P") << "too few red numbers";
  EXPECT_EQ(buy(2, "01 02 03 04 05 06+01;01 02 03 04 05 06+02").substr(0, 1), "P");
  EXPECT_NE(buy(2, "01 02 03 04 05 06+01;;").substr(0, 1), "P");
}

// Four buyers keep purchasing until at least 20 plans are confirmed, then the server is killed
// under them. Each plan number a client received must be in the database afterwards.
TEST_F(ReliabilityTest, NoCommittedPurchaseIsLostWhenTheServerIsKilled) {
  Process svc(db_, key_);
  ASSERT_GT(svc.Port(), 0);
  std::string issue = OpenIssues(*FindLottery(3), time(nullptr), 1).at(0).expect;
  std::mutex mutex;
  std::set<int64_t> confirmed;
  std::atomic<bool> stop{false};
  std::vector<std::thread> buyers;
  for (int t = 0; t < 4; ++t) {
    buyers.emplace_back([&] {
      Client c(svc.Port(), kKey);
      while (!stop) {
        std::string a;
        try {
          a = protocol::PurchaseAnswerText(
              c.Plain("8101", ServiceFixture::Trade("3", issue, 1, 1, 2, "01 02 03 04 05 06+07"))
                  .value_or(""));
        } catch (...) {
          // A reply cut off by the kill is not a confirmation.
        }
        if (a.size() > 1 && a[0] == 'P') {
          std::lock_guard<std::mutex> lock(mutex);
          confirmed.insert(std::stoll(a.substr(1)));
        }
      }
    });
  }
  // Sleeps before taking the lock, so the buyers can record their confirmations between looks.
  while (true) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::lock_guard<std::mutex> lock(mutex);
    if (confirmed.size() >= 20) break;
  }
  svc.Kill();
  // Set only after the kill, so the buyers are still sending when the server dies.
  stop = true;
  // After the joins, confirmed can be read without the mutex.
  for (auto& b : buyers) b.join();

  Db db(db_);
  auto check = db.Prepare("PRAGMA integrity_check");
  ASSERT_TRUE(check.Step());
  EXPECT_EQ(check.Text(0), "ok");
  // Checked in one direction only: a plan may be stored although its answer was lost in the kill.
  for (int64_t id : confirmed) {
    auto st = db.Prepare("SELECT allmoney FROM plans WHERE id=?");
    st.Bind(1, id);
    ASSERT_TRUE(st.Step()) << "confirmed plan " << id << " was lost";
  }
  auto sums = db.Prepare(
      "SELECT balance, (SELECT COALESCE(SUM(allmoney),0) FROM plans), (SELECT "
      "COALESCE(SUM(CASE inout WHEN 2 THEN amount ELSE -amount END),0) FROM ledger) FROM users");
  ASSERT_TRUE(sums.Step());
  // Plans hold yuan and balances 1/10000 yuan. With 25 plans of 2 yuan, 999500000 + 50 x 10000
  // gives the opening 1000000000. No filter is needed, as alice is the only user.
  EXPECT_EQ(sums.Int(0) + sums.Int(1) * 10000, 100000LL * 10000) << "money kept plus money spent";
  EXPECT_EQ(sums.Int(2), sums.Int(0)) << "the ledger adds up to the balance";
}

TEST_F(ReliabilityTest, DemonstrationDataLogsInAndAddsUp) {
  std::string db = (dir_ / "demo.db").string();
  std::string password = SeedDemo(db, time(nullptr));
  EXPECT_GE(password.size(), 8u);
  // The failed second seeding must also leave the first intact, since the rest of the test logs in
  // with the first password.
  EXPECT_THROW(SeedDemo(db, time(nullptr)), DbError) << "seeding twice would add a second demo";
  Process svc(db, key_);
  ASSERT_GT(svc.Port(), 0);
  Client c(svc.Port(), kKey);
  Reply records = c.Send("8214", protocol::commands::OrderRecords("demo", password, 0, 7, 1));
  EXPECT_EQ(records.Rows().size(), 2u) << records.answer;
  std::string amount = protocol::MoneyAmountText(
      c.Plain("8224", protocol::commands::Balance("demo", password)).value_or(""));
  Db check(db);
  auto st = check.Prepare(
      "SELECT balance, (SELECT SUM(CASE inout WHEN 2 THEN amount ELSE -amount END) FROM ledger) "
      "FROM users WHERE username='demo'");
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.Int(1), st.Int(0));
  // The balance the service reports must match the stored one, once that is formatted as yuan.
  EXPECT_EQ(amount, FixedPoint(st.Int(0)));
  EXPECT_NE(c.Send("8229", protocol::commands::Notices(true)).Rows().size(), 0u);
}

}  // namespace
}  // namespace betsvc::testing
