// The agency-purchase service: accounts, purchases, chases, records, draws and
// notices kept in SQLite, answering the numbered commands of the client.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/SigningKey.h"
#include "service/Db.h"
#include "service/Password.h"
#include "service/Xml.h"

namespace betsvc {

// Counts the single bets of a bet text for a client LotteryType; 0 = not a bet.
using BetCounter = std::function<int64_t(int lotteryType, const std::string& betText)>;

struct Settings {
  std::string dbPath;
  protocol::SigningKey signingKey;  // never logged
  std::string webKey;               // key of the signed web login address; empty = refuse
  std::string merchantId = "1001";
  int pageSize = 20;
  bool logRequests = true;
  // How the database is opened: read-only, or with a page limit (tests of a
  // full disk). Purchases then fail cleanly; queries go on being answered.
  DbOptions db;
};

struct Answer {
  std::string errcode = "0000";
  std::string errdesc;
  std::string children;  // UTF-8 XML text inside `Resp`
};

// Creates the tables when they are missing; safe to run on every start.
void InitSchema(Db& db);
// Seeds demonstration data into a fresh database and returns the generated
// password of the demonstration user "demo" (shown once, stored only hashed).
std::string SeedDemo(const std::string& dbPath, int64_t nowSeconds);
// Adds a user with a balance in yuan x 10000; returns its id. Fewer hash
// iterations only where a password is checked many times over (fuzzing).
int64_t AddUser(Db& db, const std::string& name, const std::string& password, int64_t balance,
                int hashIterations = kPasswordIterations);

class Service {
 public:
  Service(Settings settings, BetCounter counter);

  // Answers one verified request document and returns the answer document
  // (both UTF-8). `session` is the caller's cookie session ("" when none).
  std::string Handle(const std::string& document, const std::string& session);
  Answer Dispatch(const Request& req, const std::string& session);

  // The verification code of a session: a new one for every picture.
  std::string NewCaptcha(const std::string& session);
  std::optional<std::string> CaptchaOf(const std::string& session);  // for tests
  std::vector<std::string> CaptchaSessions();                        // for tests

  // Moves chases forward: buys issues whose sale has started and refunds the
  // money of issues that closed unbought. Runs inside its own transaction.
  void AdvanceChases();

  int64_t Now() const;  // Unix seconds, with the test clock
  int64_t NowMillis() const;
  void SetClockOffset(int64_t seconds) { offset_ = seconds; }
  // The test clock: from now on the service time is startMs + speed x the
  // real time passed since this call (plus the offset). Safe while serving:
  // tests move the clock of a running service.
  void SetClock(int64_t startMs, double speed);
  Db& Conn();
  const Settings& settings() const { return settings_; }

  struct User {
    int64_t id = 0;
    std::string name;
  };
  std::optional<User> Authenticate(const std::string& name, const std::string& password);

 private:
  Answer Login(const Request& r, const std::string& session);
  Answer ChangeAccount(const Request& r);
  Answer Buy(const Request& r);
  Answer BuySingleMatch(const Request& r);
  Answer IssueList(const Request& r);
  Answer PlanDetail(const Request& r);
  Answer PlanBuyers(const Request& r, const std::string& session);
  Answer PlanBets(const Request& r);
  Answer Matches(const Request& r);
  Answer AccountRecords(const Request& r);
  Answer OrderRecords(const Request& r);
  Answer ChaseRecords(const Request& r);
  Answer ChaseDetail(const Request& r);
  Answer Followed(const Request& r);
  Answer Balance(const Request& r, bool dayAmount);
  Answer Contact(const Request& r);
  Answer Notices(const Request& r);
  Answer IssueWindow(const Request& r);
  Answer Odds(const Request& r);
  Answer Draws(const Request& r);
  Answer ServerTime(const Request& r);
  Answer AccountRefresh(const Request& r);

  std::optional<User> AuthOf(const Request& r);
  // AdvanceChases before a record query: a database that cannot be written
  // (read-only, full) leaves the chases where they are and the query is still
  // answered from what is stored.
  void AdvanceChasesForQuery();
  void AdvanceChasesLocked(Db& db, int64_t now);
  std::string PagedAllPage(int64_t total) const;
  // One page of a record list, newest first by `key`, with the count of all
  // its records: `from` is the FROM and WHERE text, `params` fill its "?".
  Answer RecordPage(const Request& r, std::string_view columns, std::string_view from,
                    std::string_view key, std::initializer_list<int64_t> params,
                    const std::function<std::string(Stmt&)>& row);

  Settings settings_;
  BetCounter counter_;
  // Writers queue here in arrival order instead of polling SQLite's write
  // lock, whose back-off sleeps make the slowest purchase wait for seconds.
  std::mutex writeMutex_;
  std::atomic<int64_t> offset_{0};
  // The test clock; the defaults give the real time. Request threads and the
  // chase ticker read the three together while a test may set them.
  mutable std::mutex clockMutex_;
  int64_t clockRealBaseMs_ = 0;
  int64_t clockStartMs_ = 0;
  double clockSpeed_ = 1.0;

  struct SessionState {
    std::string captcha;
    std::string user;
    int64_t touched = 0;
  };
  std::mutex sessionMutex_;
  std::map<std::string, SessionState> sessions_;

  // Verified credentials, keyed by a digest of name and password, so that a
  // busy client does not pay for the slow password hash on every command.
  std::mutex authMutex_;
  std::map<std::string, User> authCache_;
};

}  // namespace betsvc
