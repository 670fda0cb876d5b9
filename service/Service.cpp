/*
 * Answers the betting client's numbered commands out of an SQLite database. Handle parses a
 * request document, Dispatch picks the method for its command code, and the resulting Answer is
 * wrapped into the reply document even when the work fails. Most commands carry a name and
 * password, checked through a cache in front of the costly password hash. A purchase takes
 * writeMutex_, opens a transaction, reads the balance and then writes balance, plan or chase, and
 * ledger together. A chase freezes its whole cost at once, and AdvanceChasesLocked later turns
 * each issue's share into a plan or a refund; several queries run that step first. Times come from
 * the service's own adjustable clock.
 */
#include "service/Service.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "common/GbkCodec.h"
#include "engine/LotteryTable.h"
#include "engine/TLotBuyBase.h"
#include "service/BetCount.h"
#include "service/Captcha.h"
#include "service/Catalog.h"
#include "service/Password.h"

namespace betsvc {

namespace {

// A number below 1000 in three digits ("007").
std::string ThreeDigits(int n) {
  // The width pads but does not cut, so 7 gives "007" and 1234 would come out with four digits; 16
  // bytes hold any int.
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

// Sent with errcode "0000": an empty result counts as a successful command whose errdesc says that
// nothing was found.
const char* kNoData = "查询无数据";

// Leaves the children unset, so the reply carries only a code and a text. It also serves the
// "0000" no-data answers, so a call to it does not always mean an error.
Answer Fail(const char* code, std::string desc) {
  Answer a;
  a.errcode = code;
  a.errdesc = std::move(desc);
  return a;
}

// Accepts an optional minus sign and digits, nothing else: "007" gives 7, while "+5", " 5", "5x"
// and "-" give nullopt. The limit of 18 characters keeps the value inside int64, so stoll below
// cannot throw for range.
std::optional<int64_t> ToInt(const std::string& s) {
  if (s.empty() || s.size() > 18) return std::nullopt;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return std::nullopt;
  for (size_t k = i; k < s.size(); ++k) {
    if (s[k] < '0' || s[k] > '9') return std::nullopt;
  }
  return std::stoll(s);
}

// Missing and malformed text both end in the fallback, so a caller that must tell a bad number
// from an absent one has to use ToInt.
int64_t IntOr(const std::string& s, int64_t fallback) { return ToInt(s).value_or(fallback); }

// Decimal yuan text ("12", "12.5") to yuan x 10000; nullopt when it is not one.
std::optional<int64_t> ParseMoney(const std::string& s) {
  // Splits at the first dot and scales both halves as integers, so no floating point touches
  // money. "12.5" becomes 12 and "5000", hence 125000; ".5" gives 5000; a second dot stays in the
  // fraction and makes ToInt refuse it.
  if (s.empty()) return std::nullopt;
  size_t dot = s.find('.');
  std::string whole = s.substr(0, dot), frac = dot == std::string::npos ? "" : s.substr(dot + 1);
  // More than four decimals cannot be held in this unit and are refused, not rounded.
  if (frac.size() > 4) return std::nullopt;
  auto w = ToInt(whole.empty() ? "0" : whole);
  // The cap of 100000000000 yuan keeps the product with 10000 at 10^15, far inside int64.
  if (!w || *w < 0 || *w > 100000000000LL) return std::nullopt;
  while (frac.size() < 4) frac += '0';
  // Padded to four digits, the fraction now reads directly as ten-thousandths: "5" became "5000",
  // "05" became "0500".
  auto f = ToInt(frac);
  if (!f || *f < 0) return std::nullopt;
  return *w * 10000 + *f;
}

// Quick lotteries whose plans are single purchases answer them as plain rows.
bool IsRowFormLottery(int serviceNo) { return ServiceNoHasFlag(serviceNo, kLotRowForm); }

// Multiplies non-negative amounts, refusing anything that would overflow.
std::optional<int64_t> Mul(std::initializer_list<int64_t> factors) {
  // Starts from 1, the neutral factor, and checks each step before going on, so a wrapped product
  // is never returned. A negative factor is refused as well, which lets callers treat the result
  // as a plain amount.
  int64_t r = 1;
  for (int64_t f : factors) {
    if (f < 0 || __builtin_mul_overflow(r, f, &r)) return std::nullopt;
  }
  return r;
}

// Takes yuan x 10000, the unit of balances, frozen money and the ledger. The allmoney of plans and
// chases is in whole yuan and must not be passed here.
std::string Money(int64_t fixed) { return FixedPoint(fixed, 2); }

// Keeps empty fields: "1,,2" gives three parts, "1," gives two and "" gives one empty part. A
// stray separator in a list of multiples therefore reaches ToInt and is refused instead of being
// skipped.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (true) {
    size_t n = s.find(sep, pos);
    out.push_back(s.substr(pos, n == std::string::npos ? std::string::npos : n - pos));
    if (n == std::string::npos) break;
    pos = n + 1;
  }
  return out;
}

// Writes one account line; inout is 1 for money leaving the balance and 2 for money coming in, and
// amounts are in yuan x 10000. It does not touch the balance, so callers run it in the same
// transaction as their update and pass the balance that results. A plan or chase of 0 means that
// none belongs to the line.
void Ledger(Db& db, int64_t user, int64_t now, int inout, int64_t amount, int64_t balanceAfter,
            const std::string& kind, const std::string& memo, int64_t plan, int64_t chase) {
  db.Prepare(
        "INSERT INTO ledger(user_id, addtime, inout, amount, balance_after, kind, memo, plan_id, "
        "chase_id) VALUES(?,?,?,?,?,?,?,?,?)")
      .Bind(1, user)
      .Bind(2, now)
      .Bind(3, inout)
      .Bind(4, amount)
      .Bind(5, balanceAfter)
      .Bind(6, kind)
      .Bind(7, memo)
      .Bind(8, plan)
      .Bind(9, chase)
      .Run();
}

// Reads only the spendable part; money frozen for chases is not in it. An unknown user reads as 0.
// Called inside a transaction, it sees the updates made there so far.
int64_t BalanceOf(Db& db, int64_t user) {
  auto st = db.Prepare("SELECT balance FROM users WHERE id=?");
  st.Bind(1, user);
  return st.Step() ? st.Int(0) : 0;
}

// The answer to a command whose database work failed and was rolled back: a
// database that cannot be written says so, in words a customer can act on.
Answer StorageFailure(int sqliteCode) {
  // Read-only and full storage get their own texts because trying again does not help the customer
  // there; other database errors fall through to the "busy, try later" answer.
  if (sqliteCode == SQLITE_READONLY)
    return Fail("9003",
                "对不起，系统暂停交易（数据只读），本次操作未成交，资金未变动！"
                "(Trading is suspended: the service's records are read-only; nothing was "
                "bought or charged.)");
  if (sqliteCode == SQLITE_FULL)
    return Fail("9004",
                "对不起，系统存储空间已满，本次操作未成交，资金未变动！"
                "(The service's storage is full; nothing was bought or charged.)");
  return Fail("9002", "服务器忙，请稍后重试");
}

// Neither argument is escaped, so rows must already be finished markup and name a valid element
// name.
std::string Group(const std::string& name, const std::string& rows) {
  return "<" + name + ">" + rows + "</" + name + ">";
}

}  // namespace

// Runs at each construction of a Service, which IF NOT EXISTS makes harmless on a filled database.
// For the same reason a column added here does not reach a table that already exists; that needs a
// separate ALTER TABLE.
void InitSchema(Db& db) {
  // The CHECKs on balance and frozen are the last guard on money: an update that would take either
  // below zero fails as a statement. Units differ by column: balance, frozen, ledger amounts,
  // freezemoney, costmoney and refunded are yuan x 10000, while allmoney, price and
  // chase_issues.money are whole yuan. In chase_issues, done is 0 while waiting, 1 when bought and
  // 2 when refunded.
  db.Exec(R"SQL(
CREATE TABLE IF NOT EXISTS users(
  id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE, salt BLOB NOT NULL, pwhash BLOB NOT NULL,
  iterations INTEGER NOT NULL, balance INTEGER NOT NULL DEFAULT 0 CHECK(balance >= 0),
  frozen INTEGER NOT NULL DEFAULT 0 CHECK(frozen >= 0), address TEXT NOT NULL DEFAULT '',
  post TEXT NOT NULL DEFAULT '', phone TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '',
  qq TEXT NOT NULL DEFAULT '', zone TEXT NOT NULL DEFAULT '', created INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS ledger(
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id), addtime INTEGER NOT NULL,
  inout INTEGER NOT NULL, amount INTEGER NOT NULL, balance_after INTEGER NOT NULL,
  kind TEXT NOT NULL, memo TEXT NOT NULL, plan_id INTEGER NOT NULL DEFAULT 0,
  chase_id INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS ledger_user ON ledger(user_id, addtime);
CREATE TABLE IF NOT EXISTS plans(
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id), service_no INTEGER NOT NULL,
  playtype INTEGER NOT NULL, expect TEXT NOT NULL, bets TEXT NOT NULL, zhushu INTEGER NOT NULL,
  beishu INTEGER NOT NULL, allmoney INTEGER NOT NULL, addtime INTEGER NOT NULL,
  state INTEGER NOT NULL, wtype INTEGER NOT NULL, title TEXT NOT NULL, content TEXT NOT NULL,
  chase_id INTEGER NOT NULL DEFAULT 0, isreturn INTEGER NOT NULL DEFAULT 0,
  getmoney INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS plans_user ON plans(user_id, addtime);
CREATE TABLE IF NOT EXISTS chases(
  id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id), service_no INTEGER NOT NULL,
  playtype INTEGER NOT NULL, bets TEXT NOT NULL, zhushu INTEGER NOT NULL, price INTEGER NOT NULL,
  beishustr TEXT NOT NULL, startexpect TEXT NOT NULL, activeexpect TEXT NOT NULL,
  tracecount INTEGER NOT NULL, finishcount INTEGER NOT NULL DEFAULT 0,
  cancelmoney TEXT NOT NULL, freezemoney INTEGER NOT NULL, costmoney INTEGER NOT NULL DEFAULT 0,
  refunded INTEGER NOT NULL DEFAULT 0, allmoney INTEGER NOT NULL, getmoney INTEGER NOT NULL DEFAULT 0,
  state INTEGER NOT NULL DEFAULT 0, addtime INTEGER NOT NULL, canceldate INTEGER NOT NULL DEFAULT 0,
  title TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS chases_user ON chases(user_id, addtime);
CREATE TABLE IF NOT EXISTS chase_issues(
  chase_id INTEGER NOT NULL REFERENCES chases(id), seq INTEGER NOT NULL, expect TEXT NOT NULL,
  beishu INTEGER NOT NULL, money INTEGER NOT NULL, done INTEGER NOT NULL DEFAULT 0,
  plan_id INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(chase_id, seq));
CREATE TABLE IF NOT EXISTS notices(id INTEGER PRIMARY KEY, content TEXT NOT NULL, addtime INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS messages(id INTEGER PRIMARY KEY, title TEXT NOT NULL, text TEXT NOT NULL,
  url TEXT NOT NULL, addtime INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS ads(id INTEGER PRIMARY KEY, image TEXT NOT NULL, text TEXT NOT NULL,
  url TEXT NOT NULL, staytime INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS reports(id INTEGER PRIMARY KEY, kind TEXT NOT NULL, query TEXT NOT NULL,
  addtime INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tradefiles(name TEXT PRIMARY KEY, content TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS follows(user_id INTEGER NOT NULL, plan_id INTEGER NOT NULL,
  PRIMARY KEY(user_id, plan_id));
)SQL");
}

// Takes the opening balance in yuan x 10000 and returns the new user's id. The UNIQUE username
// makes a second insert of the same name fail, and then neither the user nor the ledger line is
// kept.
int64_t AddUser(Db& db, const std::string& name, const std::string& password, int64_t balance,
                int hashIterations) {
  // The slow hash is computed before the transaction opens, so the database is not held up while
  // it runs.
  PasswordHash h = HashPassword(password, hashIterations);
  // Uses the system clock directly, since there is no Service here whose adjusted clock could be
  // asked.
  int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
  Transaction tx(db);
  db.Prepare(
        "INSERT INTO users(username, salt, pwhash, iterations, balance, created) "
        "VALUES(?,?,?,?,?,?)")
      .Bind(1, name)
      .BindBlob(2, h.salt)
      .BindBlob(3, h.hash)
      .Bind(4, h.iterations)
      .Bind(5, balance)
      .Bind(6, now)
      .Run();
  // Must be read before the ledger insert, which would replace the last insert id with its own.
  int64_t id = db.LastInsertId();
  // An account opened with money gets a matching deposit line, so its ledger explains the balance
  // from the start; one opened at zero gets none.
  if (balance > 0) Ledger(db, id, now, 2, balance, balance, "帐户充值", "开户充值", 0, 0);
  tx.Commit();
  return id;
}

// settings_ has to be filled before the body runs, because Conn() looks up the database by
// settings_.dbPath. The tables therefore exist before the first command is handled.
Service::Service(Settings settings, BetCounter counter)
    : settings_(std::move(settings)), counter_(std::move(counter)) {
  InitSchema(Conn());
}

// The reference belongs to the calling thread and must not be handed to another one. Services with
// different paths get separate connections on the same thread; two with the same path share the
// one opened first, with the options of that first call.
Db& Service::Conn() {
  // One connection per thread and database: SQLite connections are not
  // shared between threads, and WAL lets the readers run beside one writer.
  thread_local std::map<std::string, std::unique_ptr<Db>> conns;
  // The lookup creates an empty slot on first use. If opening the database throws, the slot stays
  // empty and the next call tries again.
  auto& c = conns[settings_.dbPath];
  if (!c) c = std::make_unique<Db>(settings_.dbPath, settings_.db);
  return *c;
}

namespace {
int64_t RealMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
}  // namespace

// Makes the service clock read startMs at this moment and run at speed from then on; with speed
// 60, one real second moves it by a minute. All three values change under one lock, so NowMillis
// cannot mix an old base with a new start.
void Service::SetClock(int64_t startMs, double speed) {
  std::lock_guard lock(clockMutex_);
  clockRealBaseMs_ = RealMillis();
  clockStartMs_ = startMs;
  clockSpeed_ = speed;
}

// Adds the scaled real time since SetClock to the start value, then the offset, which is kept in
// seconds. With a start of 1000000, speed 2, 1500 ms passed and an offset of 3, the result is
// 1000000 + 3000 + 3000 = 1006000.
int64_t Service::NowMillis() const {
  std::lock_guard lock(clockMutex_);
  const int64_t passed = RealMillis() - clockRealBaseMs_;
  // At normal speed the count stays in integers and skips the trip through double.
  const int64_t scaled =
      clockSpeed_ == 1.0 ? passed : static_cast<int64_t>(std::llround(clockSpeed_ * passed));
  return clockStartMs_ + scaled + offset_.load() * 1000;
}

// Whole seconds, the unit of the addtime columns and of the issue times they are compared with.
int64_t Service::Now() const { return NowMillis() / 1000; }

// Gives the session a fresh code, replacing one still open, and leaves a logged-in user name in
// the entry as it is.
std::string Service::NewCaptcha(const std::string& session) {
  std::string code = RandomCode(4);
  std::lock_guard<std::mutex> lock(sessionMutex_);
  // clear() empties the whole map, including logged-in names, once it has passed 20000 entries;
  // the entry for this session is then created anew below.
  if (sessions_.size() > 20000) sessions_.clear();  // bounded: stale sessions go first
  auto& s = sessions_[session];
  s.captcha = code;
  // Now() takes clockMutex_ while sessionMutex_ is held. The clock methods never take
  // sessionMutex_, and that order must stay so, or two threads could block each other.
  s.touched = Now();
  return code;
}

// Looks at the code without using it up; only Login does that. A session without an open code
// gives nullopt, whether it never had one or has already spent it.
std::optional<std::string> Service::CaptchaOf(const std::string& session) {
  std::lock_guard<std::mutex> lock(sessionMutex_);
  auto it = sessions_.find(session);
  if (it == sessions_.end() || it->second.captcha.empty()) return std::nullopt;
  return it->second.captcha;
}

// The ids are copied under the lock, so a listed session may have spent its code by the time the
// caller asks CaptchaOf, which then gives nullopt.
std::vector<std::string> Service::CaptchaSessions() {
  std::lock_guard<std::mutex> lock(sessionMutex_);
  std::vector<std::string> out;
  for (const auto& [id, state] : sessions_) {
    if (!state.captcha.empty()) out.push_back(id);
  }
  return out;
}

// Checks the cache first and the stored hash only on a miss. Only successes are cached, so a wrong
// password pays the full hashing cost each time. The lock is not held while hashing; two threads
// missing together do the work twice and store the same entry.
std::optional<Service::User> Service::Authenticate(const std::string& name,
                                                   const std::string& password) {
  if (name.empty() || password.empty()) return std::nullopt;
  // The zero byte keeps the two parts apart: without it, name "ab" with password "c" would share a
  // key with "a" and "bc". The cache key is a digest, so the map does not hold the password
  // itself.
  std::string key = Sha256(name + '\0' + password);
  {
    std::lock_guard<std::mutex> lock(authMutex_);
    auto it = authCache_.find(key);
    if (it != authCache_.end()) return it->second;
  }
  Db& db = Conn();
  auto st = db.Prepare("SELECT id, salt, pwhash, iterations FROM users WHERE username=?");
  st.Bind(1, name);
  if (!st.Step()) return std::nullopt;
  // The iteration count is stored per user, so a row hashed with another count can still be
  // checked with its own.
  PasswordHash h{st.Text(1), st.Text(2), static_cast<int>(st.Int(3))};
  if (!CheckPassword(password, h)) return std::nullopt;
  User u{st.Int(0), name};
  std::lock_guard<std::mutex> lock(authMutex_);
  // Bounds the cache by emptying it; the only cost is that the next request of each user goes
  // through the hash again.
  if (authCache_.size() > 10000) authCache_.clear();
  authCache_[key] = u;
  return u;
}

// Credentials travel with each request, so commands that call this work without an earlier Login
// and do not look at the cookie session.
std::optional<Service::User> Service::AuthOf(const Request& r) {
  return Authenticate(r.Attr("username"), r.Attr("password"));
}

// Lets a query show chases in their current state, but a failed step must not cost the customer
// the answer: a DbError is logged and the query goes on with what is stored. Other exceptions
// still reach Handle.
void Service::AdvanceChasesForQuery() {
  try {
    AdvanceChases();
  } catch (const DbError& e) {
    std::cerr << "betsvc: chase step before a query failed: " << e.what() << "\n";
  }
}

// The single way in for a request document. Parse errors, refusals and exceptions derived from
// std::exception all end as an Answer, so the caller gets a reply document in each of these cases.
std::string Service::Handle(const std::string& document, const std::string& session) {
  Request req;
  Answer a;
  if (!ParseRequest(document, req)) {
    a = Fail("9001", "请求格式错误");
  } else {
    try {
      a = Dispatch(req, session);
    } catch (const DbError& e) {
      // The transaction of the command was rolled back: nothing it did stays.
      std::cerr << "betsvc: command " << req.sid << " failed: " << e.what() << "\n";
      // The SQLite code picks the wording, which is why DbError has a handler apart from the
      // general one.
      a = StorageFailure(e.Code());
    } catch (const std::exception& e) {
      std::cerr << "betsvc: command " << req.sid << " failed: " << e.what() << "\n";
      a = Fail("9002", "服务器忙，请稍后重试");
    }
  }
  // The reply is stamped with the service clock, not the system clock, so it agrees with the issue
  // times sent to the client.
  return RespDocument(a.errcode, a.errdesc, a.children, NowMillis());
}

// Compares the command code as exact text. Only Login and PlanBuyers receive the session; 8224 and
// 8230 share one method and differ in the flag alone.
Answer Service::Dispatch(const Request& r, const std::string& session) {
  const std::string& sid = r.sid;
  if (sid == "8019") return Login(r, session);
  if (sid == "8002") return ChangeAccount(r);
  if (sid == "8101") return Buy(r);
  if (sid == "8108") return BuySingleMatch(r);
  if (sid == "8201") return IssueList(r);
  if (sid == "8204") return PlanDetail(r);
  if (sid == "8205") return PlanBuyers(r, session);
  if (sid == "8206") return PlanBets(r);
  if (sid == "8209") return Matches(r);
  if (sid == "8213") return AccountRecords(r);
  if (sid == "8214") return OrderRecords(r);
  if (sid == "8215") return ChaseRecords(r);
  if (sid == "8216") return ChaseDetail(r);
  if (sid == "8219") return Followed(r);
  if (sid == "8224") return Balance(r, false);
  if (sid == "8226") return Contact(r);
  if (sid == "8229") return Notices(r);
  if (sid == "8230") return Balance(r, true);
  if (sid == "8231") return IssueWindow(r);
  if (sid == "8235") return Odds(r);
  if (sid == "8236") return Draws(r);
  if (sid == "8247") return ServerTime(r);
  if (sid == "9009") return AccountRefresh(r);
  return Fail("9003", "不支持的命令");
}

// Checks the picture code first and the password second. The code is taken out of the session
// before either comparison, so a wrong password also uses it up and the client needs a new picture
// for the next try.
Answer Service::Login(const Request& r, const std::string& session) {
  std::string expected;
  {
    std::lock_guard<std::mutex> lock(sessionMutex_);
    auto it = sessions_.find(session);
    // Requests without a cookie all have the session "", so that id is not accepted as the owner
    // of a code.
    if (!session.empty() && it != sessions_.end()) {
      expected = it->second.captcha;
      it->second.captcha.clear();  // a code is good for one attempt only
    }
  }
  // The empty test matters: without it, a request with an empty "rand" would match a session that
  // has no open code.
  if (expected.empty() || r.Attr("rand") != expected) return Fail("1002", "验证码错误");
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "用户名或密码错误");
  {
    // The lock was released for the slow password check, so the entry may have been cleared in
    // between; operator[] recreates it if needed. The name stored here is what PlanBuyers compares
    // the buyer with.
    std::lock_guard<std::mutex> lock(sessionMutex_);
    sessions_[session].user = u->name;
  }
  return Answer{"0000", "登录成功", Element("user", {{"username", u->name}})};
}

// Action "1" replaces the password and "0" the contact data; both need the current password. Each
// is a single UPDATE, which SQLite applies wholly or not at all, so no explicit transaction is
// opened.
Answer Service::ChangeAccount(const Request& r) {
  std::string action = r.Attr("action");
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "密码错误");
  Db& db = Conn();
  if (action == "1") {
    std::string np = r.Attr("newpassword");
    if (np.size() < 6) return Fail("1003", "新密码不能少于6个字符");
    // Hashes with the default iteration count, which can differ from the one in the row; salt,
    // hash and count are therefore written together, as a mix of old and new would match no
    // password.
    PasswordHash h = HashPassword(np);
    db.Prepare("UPDATE users SET salt=?, pwhash=?, iterations=? WHERE id=?")
        .BindBlob(1, h.salt)
        .BindBlob(2, h.hash)
        .Bind(3, h.iterations)
        .Bind(4, u->id)
        .Run();
    // The whole cache goes, not one entry: its keys are digests, so the old password's entry
    // cannot be looked up by user name. Other users merely go through the hash once more.
    std::lock_guard<std::mutex> lock(authMutex_);
    authCache_.clear();  // the old password must stop working at once
  } else if (action == "0") {
    if (!r.Has("address") || !r.Has("post")) return Fail("1004", "地址和邮编不能为空");
    // The request spells the phone field "telphone" while the column is phone. The zone column is
    // not changed by this command.
    db.Prepare("UPDATE users SET address=?, post=?, phone=?, email=?, qq=? WHERE id=?")
        .Bind(1, r.Attr("address"))
        .Bind(2, r.Attr("post"))
        .Bind(3, r.Attr("telphone"))
        .Bind(4, r.Attr("email"))
        .Bind(5, r.Attr("qq"))
        .Bind(6, u->id)
        .Run();
  } else {
    return Fail("1005", "不支持的操作");
  }
  return Answer{"0000", "修改成功", ""};
}

// Sells one bet text for one or several issues, or as a chase over coming issues. All checks on
// the request come first and need no lock; only then are the lock and the transaction taken, and
// the balance is checked and charged inside them. The client's own bet count and total must match
// what is worked out here.
Answer Service::Buy(const Request& r) {
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "用户名或密码错误");
  auto svc = ToInt(r.Attr("lottype"));
  const LotteryDef* lot = svc ? FindLottery(static_cast<int>(*svc)) : nullptr;
  if (!lot) return Fail("2001", "对不起，系统当前不支持该彩票玩法！");
  int play = static_cast<int>(IntOr(r.Attr("playtype"), 1));
  // The type for the counter depends on both the service number and the play, so one lottery can
  // have its bets counted by different rules.
  int lotteryType = TLotBuyBase::LotteryTypeOfServiceNo(lot->serviceNo, play);
  std::string bets = r.Attr("fileorcode");
  auto zhushu = ToInt(r.Attr("zhushu"));
  auto allmoney = ToInt(r.Attr("allmoney"));
  bool chase = r.Attr("iszh") == "1";
  // The extra-stake option counts only for lotteries that have the flag. For others it is ignored,
  // the price stays at 2 yuan, and a total worked out with 3 then fails the comparison further
  // down.
  bool add = r.Attr("isadd") == "1" && HasLotFlag(lot->lotteryType, kLotAppend);
  // Limits the length before the text is given to the counter, which bounds the work one request
  // can cause.
  if (bets.empty() || bets.size() > 200000) return Fail("2002", "对不起，投注内容为空或过长！");
  if (!zhushu || *zhushu <= 0 || *zhushu > 100000000 || !allmoney || *allmoney <= 0) {
    return Fail("2003", "对不起，投注注数或金额错误！");
  }
  // Without a counter the count is 0 and the purchase is refused, so a bet text nobody has counted
  // is not sold.
  int64_t counted = counter_ ? counter_(lotteryType, bets) : 0;
  if (counted <= 0) return Fail("2004", "对不起，投注内容格式错误！");
  // The price is built from the client's number of bets, so it must equal the count taken from the
  // text itself.
  if (counted != *zhushu) return Fail("2005", "对不起，投注注数与方案注数不符！");
  int64_t price = add ? 3 : 2;
  // Read once, so each issue is judged and each row is stamped by the same moment, even if an
  // issue closes while the request is handled.
  int64_t now = Now();

  // The two lists run in parallel: multiples[i] belongs to issues[i], and perIssue below follows
  // the same index.
  std::vector<Issue> issues;
  std::vector<int64_t> multiples;
  if (chase) {
    // A chase may start with an issue whose sale has not begun; it only must not have closed. A
    // plain purchase below asks for issues that can be sold now.
    auto start = FindIssue(*lot, r.Attr("expect"));
    if (!start || now >= start->end) return Fail("2006", "对不起，起始期号不在销售期内！");
    for (const std::string& m : Split(r.Attr("beishuArray"), ',')) {
      auto v = ToInt(m);
      if (!v || *v < 1 || *v > 99999) return Fail("2007", "对不起，追号倍数错误！");
      multiples.push_back(*v);
    }
    if (multiples.size() < 2 || multiples.size() > 300) {
      return Fail("2008", "对不起，追号期数应为 2～300 期！");
    }
    // Asks for as many issues as there are multiples, starting at the first issue's end: "1,2,4"
    // needs three. The check below refuses a short list and one that does not begin with the
    // requested issue, since multiples would then land on the wrong issues.
    issues = IssuesBetween(*lot, start->end, start->end + 400LL * 86400, multiples.size());
    if (issues.size() != multiples.size() || issues.front().expect != start->expect) {
      return Fail("2009", "对不起，可追号的期数不足！");
    }
  } else {
    auto beishu = ToInt(r.Attr("beishu"));
    if (!beishu || *beishu < 1 || *beishu > 99999) return Fail("2007", "对不起，投注倍数错误！");
    // Several issues can be named with ';' between them. All get the same multiple, and one that
    // cannot be sold refuses the whole request.
    for (const std::string& e : Split(r.Attr("expect"), ';')) {
      auto is = FindIssue(*lot, e);
      if (!is || !SoldNow(*is, now)) return Fail("2006", "对不起，期号 " + e + " 不在销售期内！");
      issues.push_back(*is);
      multiples.push_back(*beishu);
    }
    if (issues.size() > 300) return Fail("2008", "对不起，期数过多！");
  }
  // Money per issue in yuan, and the total the request must say it pays.
  std::vector<int64_t> perIssue;
  // With 5 bets at 2 yuan and multiples 1, 2 and 4, the issues cost 10, 20 and 40 yuan, so total
  // is 70 and totalFixed 700000.
  int64_t total = 0;
  for (int64_t m : multiples) {
    auto v = Mul({*zhushu, price, m});
    // The cap on the total also keeps the later factor of 10000 within int64, for the sum and for
    // each issue's share, as no share is larger than the sum.
    if (!v || __builtin_add_overflow(total, *v, &total) || total > 100000000000LL) {
      return Fail("2010", "对不起，投注金额过大！");
    }
    perIssue.push_back(*v);
  }
  if (total != *allmoney) return Fail("2011", "对不起，投注金额与方案金额不符！");
  int64_t totalFixed = total * 10000;

  Db& db = Conn();
  // Lock first, then transaction, then the balance: two purchases cannot both see the same money
  // and spend it twice. On leaving, the transaction ends before the lock is released, because
  // locals are destroyed in reverse order.
  std::lock_guard<std::mutex> writer(writeMutex_);
  Transaction tx(db);
  int64_t balance = BalanceOf(db, u->id);
  // This return comes before the first write, so a refused purchase leaves no trace in the
  // database.
  if (balance < totalFixed) {
    return Fail("2012", "对不起，您的帐户余额不足，本次投注需要 " + std::to_string(total) +
                            " 元，可用余额 " + Money(balance) + " 元！");
  }
  std::string title = r.Attr("title"), content = r.Attr("content");
  int64_t answerId = 0;
  if (chase) {
    std::string beishustr;
    for (int64_t m : multiples) beishustr += (beishustr.empty() ? "" : ",") + std::to_string(m);
    // Freezing moves the money from one column to the other, so the user's sum of both is
    // unchanged until issues are bought.
    db.Prepare("UPDATE users SET balance=balance-?, frozen=frozen+? WHERE id=?")
        .Bind(1, totalFixed)
        .Bind(2, totalFixed)
        .Bind(3, u->id)
        .Run();
    // activeexpect starts out equal to startexpect and moves on with each issue bought.
    // freezemoney is in yuan x 10000 while allmoney beside it is in whole yuan.
    db.Prepare(
          "INSERT INTO chases(user_id, service_no, playtype, bets, zhushu, price, beishustr, "
          "startexpect, activeexpect, tracecount, cancelmoney, freezemoney, allmoney, addtime, "
          "title) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
        .Bind(1, u->id)
        .Bind(2, lot->serviceNo)
        .Bind(3, play)
        .Bind(4, bets)
        .Bind(5, *zhushu)
        .Bind(6, price)
        .Bind(7, beishustr)
        .Bind(8, issues.front().expect)
        .Bind(9, issues.front().expect)
        .Bind(10, static_cast<int64_t>(issues.size()))
        .Bind(11, r.Attr("cancelMoney"))
        .Bind(12, totalFixed)
        .Bind(13, total)
        .Bind(14, now)
        .Bind(15, title)
        .Run();
    // Read before the issue rows are inserted, since each of them carries this id.
    answerId = db.LastInsertId();
    // seq counts from 0 in sale order, and AdvanceChasesLocked works through the issues in that
    // order. money is whole yuan, and done keeps its default of 0, waiting.
    for (size_t i = 0; i < issues.size(); ++i) {
      db.Prepare("INSERT INTO chase_issues(chase_id, seq, expect, beishu, money) VALUES(?,?,?,?,?)")
          .Bind(1, answerId)
          .Bind(2, static_cast<int64_t>(i))
          .Bind(3, issues[i].expect)
          .Bind(4, multiples[i])
          .Bind(5, perIssue[i])
          .Run();
    }
    // The one line that records the chase's spending, for the full amount. Issues bought later
    // from the frozen money write no ledger line; only refunds do.
    Ledger(db, u->id, now, 1, totalFixed, balance - totalFixed, "追号冻结",
           "追号冻结 " + std::string(lot->name) + " " + issues.front().expect + " 起 " +
               std::to_string(issues.size()) + " 期",
           0, answerId);
    // Buys the first issue at once if it is already on sale, in the same transaction as the chase
    // itself. It has to be the Locked form: writeMutex_ is held here, and AdvanceChases would try
    // to take it again.
    AdvanceChasesLocked(db, now);
  } else {
    // Follows the balance from issue to issue so each ledger line shows its own result: from 100
    // yuan, two issues at 10 yuan leave 90 and then 80.
    int64_t left = balance;
    for (size_t i = 0; i < issues.size(); ++i) {
      int64_t cost = perIssue[i] * 10000;
      left -= cost;
      db.Prepare("UPDATE users SET balance=balance-? WHERE id=?")
          .Bind(1, cost)
          .Bind(2, u->id)
          .Run();
      // state and wtype are literals in the statement, so the bind numbers count only the question
      // marks. chase_id keeps its default of 0, which marks a plan that no chase bought.
      db.Prepare(
            "INSERT INTO plans(user_id, service_no, playtype, expect, bets, zhushu, beishu, "
            "allmoney, addtime, state, wtype, title, content) VALUES(?,?,?,?,?,?,?,?,?,12,1,?,?)")
          .Bind(1, u->id)
          .Bind(2, lot->serviceNo)
          .Bind(3, play)
          .Bind(4, issues[i].expect)
          .Bind(5, bets)
          .Bind(6, *zhushu)
          .Bind(7, multiples[i])
          .Bind(8, perIssue[i])
          .Bind(9, now)
          .Bind(10, title)
          .Bind(11, content)
          .Run();
      int64_t plan = db.LastInsertId();
      // With several issues the reply names only the first plan. For a chase, the id in the same
      // place is the chase's, not a plan's.
      if (!answerId) answerId = plan;
      Ledger(db, u->id, now, 1, cost, left, "彩票投注",
             "投注 " + std::string(lot->name) + " 第 " + issues[i].expect + " 期", plan, 0);
    }
  }
  tx.Commit();
  return Answer{"0000", "投注成功", Element("project", {{"id", std::to_string(answerId)}})};
}

// Sells one issue of one fixed lottery; the request's lottype is not read. It goes through the
// same order as Buy, with checks first and then lock, transaction, balance and writes, but knows
// neither chases nor the extra stake.
Answer Service::BuySingleMatch(const Request& r) {
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "用户名或密码错误");
  const LotteryDef* lot = FindLotteryByType(kLotBd);
  std::string bets = r.Attr("fileorcode");
  auto zhushu = ToInt(r.Attr("zhushu"));
  auto beishu = ToInt(r.Attr("beishu"));
  auto allPay = ToInt(r.Attr("allPay"));
  // allPay needs only to be a number here; the later comparison with the computed total, which is
  // above zero, rules out zero and negative values.
  if (bets.empty() || bets.size() > 200000 || !zhushu || *zhushu <= 0 || *zhushu > 100000000 ||
      !beishu || *beishu < 1 || *beishu > 99999 || !allPay) {
    return Fail("2003", "对不起，投注内容、注数或金额错误！");
  }
  // The single-ticket text has its Chinese words rewritten by the client, so
  // the count is checked on the text as the client counted it where possible.
  int64_t counted = counter_ ? counter_(41, SingleMatchTextForCount(bets)) : 0;
  if (counted <= 0) return Fail("2004", "对不起，投注内容格式错误！");
  if (counted != *zhushu) return Fail("2005", "对不起，投注注数与方案注数不符！");
  auto is = FindIssue(*lot, r.Attr("expect"));
  int64_t now = Now();
  if (!is || !is->OnSale(now)) return Fail("2006", "对不起，该期不在销售期内！");
  // For example, 3 bets at 2 yuan with multiple 5 cost 30 yuan. The limits checked above keep the
  // product below 2 x 10^13, so the factor of 10000 on the next step still fits.
  auto total = Mul({*zhushu, 2, *beishu});
  if (!total || *total != *allPay) return Fail("2011", "对不起，投注金额与方案金额不符！");
  int64_t fixed = *total * 10000;
  Db& db = Conn();
  std::lock_guard<std::mutex> writer(writeMutex_);
  Transaction tx(db);
  int64_t balance = BalanceOf(db, u->id);
  if (balance < fixed) return Fail("2012", "对不起，您的帐户余额不足！");
  db.Prepare("UPDATE users SET balance=balance-? WHERE id=?").Bind(1, fixed).Bind(2, u->id).Run();
  // The bet text is stored as the client sent it; the rewritten form served only for counting.
  db.Prepare(
        "INSERT INTO plans(user_id, service_no, playtype, expect, bets, zhushu, beishu, allmoney, "
        "addtime, state, wtype, title, content) VALUES(?,25,1,?,?,?,?,?,?,12,1,?,?)")
      .Bind(1, u->id)
      .Bind(2, is->expect)
      .Bind(3, bets)
      .Bind(4, *zhushu)
      .Bind(5, *beishu)
      .Bind(6, *total)
      .Bind(7, now)
      .Bind(8, r.Attr("title"))
      .Bind(9, r.Attr("content"))
      .Run();
  int64_t plan = db.LastInsertId();
  Ledger(db, u->id, now, 1, fixed, balance - fixed, "彩票投注",
         "投注 北京单场 第 " + is->expect + " 期", plan, 0);
  tx.Commit();
  return Answer{"0000", "投注成功", Element("project", {{"id", std::to_string(plan)}})};
}

// The form for callers that do not hold writeMutex_. It takes the lock and a transaction of its
// own, so an error part way leaves no chase half moved.
void Service::AdvanceChases() {
  // Nothing can move in a database opened read-only.
  if (settings_.db.readOnly) return;
  Db& db = Conn();
  {
    // A cheap look without the lock, so the frequent calls cost little when no chase is open. The
    // inner block ends this statement before the transaction begins. A chase created just after
    // the look is picked up by the next call.
    auto st = db.Prepare("SELECT 1 FROM chases WHERE state=0 LIMIT 1");
    if (!st.Step()) return;
  }
  std::lock_guard<std::mutex> writer(writeMutex_);
  Transaction tx(db);
  AdvanceChasesLocked(db, Now());
  tx.Commit();
}

// The caller must hold writeMutex_ and an open transaction, and must commit it. For each waiting
// issue there are three outcomes: not yet on sale, it stays; on sale, it becomes a plan; closed,
// its money is returned. Together costmoney, refunded and the issues still waiting make up
// freezemoney.
void Service::AdvanceChasesLocked(Db& db, int64_t now) {
  struct Pending {
    // The order of the fields matters: the rows below are filled by position, numbers first and
    // texts last, which is why column 2, the issue name, comes after column 8.
    int64_t chase, seq, beishu, money, user, svc, play, zhushu;
    std::string expect, bets, title;
  };
  // All rows are read before anything is changed, as the loop below updates the same tables the
  // query runs over.
  std::vector<Pending> todo;
  {
    auto st = db.Prepare(
        "SELECT ci.chase_id, ci.seq, ci.expect, ci.beishu, ci.money, c.user_id, c.service_no, "
        "c.playtype, c.zhushu, c.bets, c.title FROM chase_issues ci JOIN chases c ON "
        "c.id=ci.chase_id WHERE c.state=0 AND ci.done=0 ORDER BY ci.chase_id, ci.seq");
    while (st.Step()) {
      todo.push_back({st.Int(0), st.Int(1), st.Int(3), st.Int(4), st.Int(5), st.Int(6), st.Int(7),
                      st.Int(8), st.Text(2), st.Text(9), st.Text(10)});
    }
  }
  std::vector<int64_t> touched;
  for (const Pending& p : todo) {
    const LotteryDef* lot = FindLottery(static_cast<int>(p.svc));
    auto is = lot ? FindIssue(*lot, p.expect) : std::nullopt;
    // Also skips a lottery or issue that cannot be found; its row stays waiting and its money
    // stays frozen. The start itself counts as on sale and the end as closed.
    if (!is || now < is->start) continue;
    int64_t fixed = p.money * 10000;
    if (now < is->end) {
      // The issue is on sale: buy it with money already frozen for it.
      db.Prepare(
            "INSERT INTO plans(user_id, service_no, playtype, expect, bets, zhushu, beishu, "
            "allmoney, addtime, state, wtype, title, content, chase_id) "
            "VALUES(?,?,?,?,?,?,?,?,?,12,1,?,'',?)")
          .Bind(1, p.user)
          .Bind(2, p.svc)
          .Bind(3, p.play)
          .Bind(4, p.expect)
          .Bind(5, p.bets)
          .Bind(6, p.zhushu)
          .Bind(7, p.beishu)
          .Bind(8, p.money)
          .Bind(9, now)
          .Bind(10, p.title)
          .Bind(11, p.chase)
          .Run();
      int64_t plan = db.LastInsertId();
      // Marked in the same transaction as the new plan, so an issue cannot be bought again by a
      // later pass, nor marked without its plan.
      db.Prepare("UPDATE chase_issues SET done=1, plan_id=? WHERE chase_id=? AND seq=?")
          .Bind(1, plan)
          .Bind(2, p.chase)
          .Bind(3, p.seq)
          .Run();
      // With issues of 10, 20 and 40 yuan, buying the first two brings costmoney to 300000 and
      // finishcount to 2; if the third is missed, refunded becomes 400000, and the two add up to
      // the 700000 frozen.
      db.Prepare(
            "UPDATE chases SET costmoney=costmoney+?, finishcount=finishcount+1, activeexpect=? "
            "WHERE id=?")
          .Bind(1, fixed)
          .Bind(2, p.expect)
          .Bind(3, p.chase)
          .Run();
      // Only frozen goes down. The balance was already reduced when the chase was made, so
      // touching it here would charge the customer twice.
      db.Prepare("UPDATE users SET frozen=frozen-? WHERE id=?")
          .Bind(1, fixed)
          .Bind(2, p.user)
          .Run();
    } else {
      // The issue closed before it could be bought: its money goes back.
      db.Prepare("UPDATE chase_issues SET done=2 WHERE chase_id=? AND seq=?")
          .Bind(1, p.chase)
          .Bind(2, p.seq)
          .Run();
      // A missed issue raises refunded but not finishcount, which counts only the issues that were
      // bought.
      db.Prepare("UPDATE chases SET refunded=refunded+? WHERE id=?")
          .Bind(1, fixed)
          .Bind(2, p.chase)
          .Run();
      db.Prepare("UPDATE users SET frozen=frozen-?, balance=balance+? WHERE id=?")
          .Bind(1, fixed)
          .Bind(2, fixed)
          .Bind(3, p.user)
          .Run();
      // The balance is read after the update above, so the line shows the amount with the refund
      // included.
      Ledger(db, p.user, now, 2, fixed, BalanceOf(db, p.user), "追号退款",
             "追号 " + std::to_string(p.chase) + " 第 " + p.expect + " 期未能投注，退款", 0,
             p.chase);
    }
    // A chase with several issues handled in one pass appears several times. That does no harm:
    // the update below asks for state=0, so the second time it matches no row.
    touched.push_back(p.chase);
  }
  // Closes a chase once none of its issues is waiting, whether they were bought or refunded.
  // canceldate is set in both cases, so it is the closing time and not a sign of cancellation.
  for (int64_t c : touched) {
    db.Prepare(
          "UPDATE chases SET state=90, canceldate=? WHERE id=? AND state=0 AND NOT EXISTS "
          "(SELECT 1 FROM chase_issues WHERE chase_id=? AND done=0)")
        .Bind(1, now)
        .Bind(2, c)
        .Bind(3, c)
        .Run();
  }
}

// One command with several reply shapes, chosen by gettype and then by the kind of lottery: "0"
// lists drawn issues, "3" the bare names of open ones, and other values the sale list with its
// times.
Answer Service::IssueList(const Request& r) {
  auto svc = ToInt(r.Attr("lottype"));
  const LotteryDef* lot = svc ? FindLottery(static_cast<int>(*svc)) : nullptr;
  if (!lot) return Fail("2001", "对不起，系统当前不支持该彩票玩法！");
  std::string gettype = r.Attr("gettype");
  int64_t now = Now();
  std::string out;
  if (gettype == "0") {
    // Recently drawn issues: the range that the draw queries ask for.
    std::string rows;
    for (const Issue& is : RecentDraws(*lot, now, lot->quick ? 20 : 10)) {
      // The issue name is sent under both attribute names.
      rows += Element("row", {{"expect", is.expect}, {"lotissue", is.expect}});
    }
    return Answer{"0000", "", Group("issues", rows)};
  }
  if (gettype == "3") {
    // Here the elements stand directly in the answer, without the "issues" group used by the other
    // non-quick forms.
    for (const Issue& is : OpenIssues(*lot, now, 100)) {
      out += Element("expect", {{"expect", is.expect}});
    }
    return Answer{"0000", "", out};
  }
  if (lot->quick) {
    // The last few closed issues first, so the list shows where the day stands.
    auto past = IssuesBetween(*lot, now - 3LL * lot->periodMinutes * 60, now, 10);
    auto next = OpenIssues(*lot, now, kQuickIssuesOffered);
    // Closed issues stay in front of the open ones, so the combined list runs on from the past
    // into what can still be bought.
    past.insert(past.end(), next.begin(), next.end());
    for (const Issue& is : past) {
      out += Element("row", {{"lotid", std::to_string(lot->serviceNo)},
                             {"expect", is.expect},
                             {"starttime", ServiceTimeText(is.start)},
                             {"endtime", ServiceTimeText(is.end)},
                             {"guanfangendtime", ServiceTimeText(is.official)},
                             {"issale", "0"}});
    }
    return Answer{"0000", "", out};
  }
  std::string rows;
  for (const Issue& is : OpenIssues(*lot, now, 3)) {
    // Lotteries played on match issues get a shorter row, without the buying flag and the upload
    // deadline.
    if (HasLotFlag(lot->lotteryType, kLotMatchIssues)) {
      rows += Element(
          "row",
          {{"lotissue", is.expect}, {"endtime", ServiceTimeText(is.end)}, {"expect", is.expect}});
    } else {
      rows += Element("row", {{"expect", is.expect},
                              {"allowbuy", is.OnSale(now) ? "1" : "0"},
                              {"buyendtime", ServiceTimeText(is.end)},
                              {"upfileendtime", ServiceTimeText(is.upload)}});
    }
  }
  return Answer{"0000", "", Group("issues", rows)};
}

namespace {
// One plan joined with its buyer's name, as ReadPlan fills it. allmoney is in whole yuan, getmoney
// in yuan x 10000, so the two are printed by different means.
struct PlanRow {
  int64_t id = 0, user = 0, svc = 0, play = 0, zhushu = 0, beishu = 0, allmoney = 0, addtime = 0,
          state = 0, wtype = 0, chase = 0, isreturn = 0, getmoney = 0;
  std::string expect, bets, title, content, username;
};

// Tied to ReadPlan by position: numbers in 0 to 12, texts in 13 to 17. A column added or moved
// here must change there too. The query has to name the tables p and u.
const char* kPlanColumns =
    "p.id, p.user_id, p.service_no, p.playtype, p.zhushu, p.beishu, p.allmoney, p.addtime, "
    "p.state, p.wtype, p.chase_id, p.isreturn, p.getmoney, p.expect, p.bets, p.title, "
    "p.content, u.username";

// Reads the current row only; the caller must have had a successful Step() first. The indices
// follow kPlanColumns.
PlanRow ReadPlan(Stmt& st) {
  PlanRow p;
  p.id = st.Int(0);
  p.user = st.Int(1);
  p.svc = st.Int(2);
  p.play = st.Int(3);
  p.zhushu = st.Int(4);
  p.beishu = st.Int(5);
  p.allmoney = st.Int(6);
  p.addtime = st.Int(7);
  p.state = st.Int(8);
  p.wtype = st.Int(9);
  p.chase = st.Int(10);
  p.isreturn = st.Int(11);
  p.getmoney = st.Int(12);
  p.expect = st.Text(13);
  p.bets = st.Text(14);
  p.title = st.Text(15);
  p.content = st.Text(16);
  p.username = st.Text(17);
  return p;
}

// Finds a plan of any user. It does not check who asks, so callers compare p->user with the
// requester or hide what is private.
std::optional<PlanRow> FindPlan(Db& db, int64_t id) {
  auto st = db.Prepare(std::string("SELECT ") + kPlanColumns +
                       " FROM plans p JOIN users u ON u.id=p.user_id WHERE p.id=?");
  st.Bind(1, id);
  if (!st.Step()) return std::nullopt;
  return ReadPlan(st);
}

// Describes a plan as a project with a single share held by its buyer: anumber and hnumber are 1,
// and the price of the share is the whole amount. allmoney is whole yuan, so ".00" is simply
// appended. The winning amount stays empty until getmoney is above zero.
std::string ProjectElement(const PlanRow& p) {
  std::string gm = p.getmoney > 0 ? Money(p.getmoney) : "";
  return Open("project", {{"id", std::to_string(p.id)}}) +
         Element("state", {{"state", std::to_string(p.state)}}) +
         Element("info", {{"lottype", std::to_string(p.svc)},
                          {"playtype", std::to_string(p.play)},
                          {"expect", p.expect},
                          {"username", p.username},
                          {"fileorcode", p.bets},
                          {"zhushu", std::to_string(p.zhushu)},
                          {"beishu", std::to_string(p.beishu)},
                          {"addtime", ServiceTimeText(p.addtime)},
                          {"anumber", "1"},
                          {"onemoney", std::to_string(p.allmoney) + ".00"},
                          {"baodimoney", "0"},
                          {"hnumber", "1"},
                          {"title", p.title},
                          {"content", p.content},
                          {"isreturn", std::to_string(p.isreturn)},
                          {"allowprize", p.getmoney > 0 ? "1" : "0"},
                          {"isprize", p.getmoney > 0 ? "1" : "0"},
                          {"ishm", "0"},
                          {"allmoney", std::to_string(p.allmoney)}}) +
         Element("open", {{"gmoney", gm}}) + Open("buy", {}) +
         Element("has",
                 {{"bnum", std::to_string(p.zhushu)}, {"getnum", std::to_string(p.zhushu)}}) +
         Close("buy") + Close("project");
}
}  // namespace

// Shows one plan to its buyer, in one of two shapes: a plain row for lotteries with the row-form
// flag, the full project element for the others.
Answer Service::PlanDetail(const Request& r) {
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "用户名或密码错误");
  auto id = ToInt(r.Attr("projectid"));
  auto p = id ? FindPlan(Conn(), *id) : std::nullopt;
  // Plans are private to their buyer: another user's number reads as absent.
  if (!p || p->user != u->id) return Fail("0000", kNoData);
  if (IsRowFormLottery(static_cast<int>(p->svc))) {
    return Answer{"0000", "",
                  Group("rows", Element("row", {{"expect", p->expect},
                                                {"filecode", p->bets},
                                                {"beishu", std::to_string(p->beishu)},
                                                {"addtime", ServiceTimeText(p->addtime)},
                                                {"content", p->content},
                                                {"isreturn", std::to_string(p->isreturn)},
                                                {"allmoney", std::to_string(p->allmoney)}}))};
  }
  return Answer{"0000", "", ProjectElement(*p)};
}

// Same ownership rule as PlanDetail, but the project element is sent for each lottery, the
// row-form ones included.
Answer Service::PlanBets(const Request& r) {
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "用户名或密码错误");
  auto id = ToInt(r.Attr("projectid"));
  auto p = id ? FindPlan(Conn(), *id) : std::nullopt;
  if (!p || p->user != u->id) return Fail("0000", kNoData);
  return Answer{"0000", "", ProjectElement(*p)};
}

// The only plan query that does without a password. It knows the viewer solely by the name Login
// left in the session; without a login, viewer stays empty.
Answer Service::PlanBuyers(const Request& r, const std::string& session) {
  auto id = ToInt(r.Attr("projectid"));
  auto p = id ? FindPlan(Conn(), *id) : std::nullopt;
  if (!p) return Fail("0000", kNoData);
  std::string viewer;
  {
    std::lock_guard<std::mutex> lock(sessionMutex_);
    auto it = sessions_.find(session);
    if (!session.empty() && it != sessions_.end()) viewer = it->second.user;
  }
  // This query carries no credentials, so a buyer's name is shown in full
  // only to the buyer's own logged-in session.
  std::string name = p->username;
  // Keeps at most the first two bytes: "alice" is shown as "al***" and "a" as "a***".
  if (viewer != name) name = name.substr(0, std::min<size_t>(2, name.size())) + "***";
  if (r.Attr("pageno") == "1") {
    // Page "1" gives rows only for a plan with isreturn set; other page values get the project
    // form below, whatever isreturn says.
    if (!p->isreturn) return Fail("0000", kNoData);
    return Answer{"0000", "",
                  Group("project", Element("row", {{"sid", std::to_string(p->id)},
                                                   {"username", name},
                                                   {"paymoney", std::to_string(p->allmoney)},
                                                   {"addtime", ServiceTimeText(p->addtime)}}))};
  }
  return Answer{"0000", "",
                Open("project", {{"id", std::to_string(p->id)}}) +
                    Element("row", {{"sid", std::to_string(p->id)},
                                    {"username", name},
                                    {"num", "1"},
                                    {"paymoney", std::to_string(p->allmoney)},
                                    {"getmoney", Money(p->getmoney)},
                                    {"addtime", ServiceTimeText(p->addtime)}}) +
                    Close("project")};
}

// Lists the matches of one issue. Odds lotteries and the other match lotteries get the same data
// under different element and attribute names, and the first kind some extra fields.
Answer Service::Matches(const Request& r) {
  auto svc = ToInt(r.Attr("lottype"));
  const LotteryDef* lot = svc ? FindLottery(static_cast<int>(*svc)) : nullptr;
  if (!lot || lot->code != CodeForm::kMatches) return Fail("0000", kNoData);
  auto is = FindIssue(*lot, r.Attr("expect"));
  if (!is) return Fail("0000", kNoData);
  bool matchForm = IsOddsLottery(lot->lotteryType);
  std::string rows;
  for (const Match& m : MatchesOf(*is)) {
    Attrs a = {{"itemid", std::to_string(m.itemid)},
               {"hostteam", m.home},
               {"visitteam", m.away},
               {matchForm ? "matchtime" : "matchdate", ServiceTimeText(m.kickoff)},
               {"bet3", FixedPoint(m.odds3, 2)},
               {"bet1", FixedPoint(m.odds1, 2)},
               {"bet0", FixedPoint(m.odds0, 2)}};
    // League, end of sale and handicap are added for the odds lotteries only.
    if (matchForm) {
      a.push_back({"matchname", m.league});
      a.push_back({"lotendtime", ServiceTimeText(m.saleEnd)});
      a.push_back({"lotlose", std::to_string(m.handicap)});
    }
    rows += Element(matchForm ? "match" : "vs", a);
  }
  return Answer{"0000", "", Group("matches", rows)};
}

Answer Service::Odds(const Request& r) {
  const LotteryDef* lot =
      FindLottery(static_cast<int>(IntOr(r.Attr("lottype"), ServiceNoOf(kLotBd))));
  // The default above applies when lottype is missing or not a number; a number that names no
  // match lottery ends here with the no-data answer.
  if (!lot || lot->code != CodeForm::kMatches) return Fail("0000", kNoData);
  auto is = FindIssue(*lot, r.Attr("expect"));
  std::string play = r.Attr("playtype");
  // Only these five plays are passed on to OddsOf; any other text is answered as no data.
  if (!is || (play != "spf" && play != "jqs" && play != "sxp" && play != "cbf" && play != "bqc")) {
    return Fail("0000", kNoData);
  }
  std::string rows;
  for (const Match& m : MatchesOf(*is)) {
    Attrs a = {{"itemid", std::to_string(m.itemid)}};
    // The attribute names come from OddsOf, so their number and meaning vary with the play asked
    // for.
    for (const auto& [name, v] : OddsOf(*is, m, play)) a.push_back({name, FixedPoint(v, 2)});
    rows += Element("match", a);
  }
  return Answer{"0000", "", Group("odds", rows)};
}

std::string Service::PagedAllPage(int64_t total) const {
  // Rounds up: with 20 rows a page, 40 rows make 2 pages and 41 make 3. The page size must be
  // above zero, as it is the divisor.
  int64_t pages = (total + settings_.pageSize - 1) / settings_.pageSize;
  return std::to_string(std::max<int64_t>(pages, 1));
}

namespace {
// Page numbers start at 1; the client's first query sends -1 or 0 for "the first page".
int64_t PageOffset(const std::string& pageno, int pageSize) {
  // Page 3 with 20 rows a page skips 40 rows. Text that is not a number counts as page 1, and the
  // upper limit keeps the product small whatever the client sends.
  int64_t page = std::max<int64_t>(IntOr(pageno, 1), 1);
  if (page > 1000000) page = 1000000;
  return (page - 1) * pageSize;
}

int64_t SinceDays(const std::string& days, int64_t now) {
  // Without a usable number the window is 7 days. Zero, negative and very large values mean the
  // longest window of 3650 days, so "0" asks for more than "7" does.
  int64_t d = IntOr(days, 7);
  if (d <= 0 || d > 3650) d = 3650;
  return now - d * 86400;
}
}  // namespace

// The shared body of the record lists: counts the matches, then reads one page, newest key first,
// and lets row turn each into markup. columns, from and key become part of the SQL text, so they
// must be fixed strings from the code; values from a request go in through params.
Answer Service::RecordPage(const Request& r, std::string_view columns, std::string_view from,
                           std::string_view key, std::initializer_list<int64_t> params,
                           const std::function<std::string(Stmt&)>& row) {
  Db& db = Conn();
  auto cnt = db.Prepare("SELECT COUNT(*)" + std::string(from));
  int i = 1;
  // The same from text and the same params serve both statements, so the count and the rows
  // describe one selection. Bind positions start at 1.
  for (int64_t p : params) cnt.Bind(i++, p);
  cnt.Step();
  int64_t total = cnt.Int(0);
  // Only an empty selection is answered as no data. A page past the end still gets the totals,
  // with no rows in the group.
  if (total == 0) return Fail("0000", kNoData);
  auto st = db.Prepare("SELECT " + std::string(columns) + std::string(from) + " ORDER BY " +
                       std::string(key) + " DESC LIMIT ? OFFSET ?");
  i = 1;
  for (int64_t p : params) st.Bind(i++, p);
  // After the loop, i is the first free position, so the page size and the offset take the two
  // marks that follow the caller's own.
  st.Bind(i, settings_.pageSize).Bind(i + 1, PageOffset(r.Attr("pageno"), settings_.pageSize));
  std::string rows;
  while (st.Step()) rows += row(st);
  return Answer{
      "0000", "",
      Element("result", {{"allpage", PagedAllPage(total)}, {"allcount", std::to_string(total)}}) +
          Group("rows", rows)};
}

// Moves the chases forward first, so a refund that is due already appears among the lines
// returned.
Answer Service::AccountRecords(const Request& r) {
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "用户名或密码错误");
  AdvanceChasesForQuery();
  int64_t since = SinceDays(r.Attr("viewdate"), Now());
  return RecordPage(
      r, "id, addtime, inout, amount, balance_after, kind, memo",
      " FROM ledger WHERE user_id=? AND addtime>=?", "id", {u->id, since}, [](Stmt& st) {
        char code[32];
        // Ledger id 42 becomes "T0000000042". Longer ids widen the text, and 32 bytes hold any
        // 64-bit value.
        std::snprintf(code, sizeof code, "T%010lld", static_cast<long long>(st.Int(0)));
        return Element("row", {{"up_paycode", code},
                               {"up_addtime", ServiceTimeText(st.Int(1))},
                               {"up_inout", std::to_string(st.Int(2))},
                               {"up_paymoney", Money(st.Int(3))},
                               {"up_haspay", Money(st.Int(4))},
                               {"uo_note", st.Text(5)},
                               {"up_content", st.Text(6)}});
      });
}

// Lists the user's plans, including those bought by chases, which is why due chase issues are
// bought before the query.
Answer Service::OrderRecords(const Request& r) {
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "用户名或密码错误");
  AdvanceChasesForQuery();
  int64_t since = SinceDays(r.Attr("viewdate"), Now());
  int64_t svc = IntOr(r.Attr("lottype"), 0);
  // svc is bound twice: as 0 it makes the first half of the condition true and switches the
  // lottery filter off, otherwise the second half compares it.
  return RecordPage(r, kPlanColumns,
                    " FROM plans p JOIN users u ON u.id=p.user_id WHERE p.user_id=? AND "
                    "p.addtime>=? AND (?=0 OR p.service_no=?)",
                    "p.id", {u->id, since, svc, svc}, [](Stmt& st) {
                      PlanRow p = ReadPlan(st);
                      return Element("row", {{"project_id", std::to_string(p.id)},
                                             {"lottype", std::to_string(p.svc)},
                                             {"playtype", std::to_string(p.play)},
                                             {"expect", p.expect},
                                             {"addtime", ServiceTimeText(p.addtime)},
                                             {"allmoney", std::to_string(p.allmoney)},
                                             {"zhushu", std::to_string(p.zhushu)},
                                             {"beishu", std::to_string(p.beishu)},
                                             {"getmoney", Money(p.getmoney)},
                                             {"state", std::to_string(p.state)},
                                             {"isreturn", std::to_string(p.isreturn)},
                                             {"wtype", std::to_string(p.wtype)}});
                    });
}

namespace {
// Read by position in ChaseElement, where the order of the attributes differs from this one. A new
// column belongs at the end, or the indices there shift.
const char* kChaseColumns =
    "c.id, u.username, c.addtime, c.bets, c.startexpect, c.activeexpect, c.tracecount, "
    "c.finishcount, c.cancelmoney, c.beishustr, c.freezemoney, c.costmoney, c.getmoney, "
    "c.allmoney, c.state, c.canceldate, c.zhushu, c.service_no, c.refunded";

// Uses the statement's current row, so the caller must have stepped onto one. The frozen, spent,
// refunded and won sums go through Money; allmoney is whole yuan and is printed as it is.
std::string ChaseElement(Stmt& st) {
  // A stored 0 means that the chase is still open; it is sent as an empty text and not as a date
  // in 1970.
  int64_t canceled = st.Int(15);
  return Element("row", {{"tl_id", std::to_string(st.Int(0))},
                         {"tl_username", st.Text(1)},
                         {"tl_addtime", ServiceTimeText(st.Int(2))},
                         {"tl_fileorcode", st.Text(3)},
                         {"tl_lottype", std::to_string(st.Int(17))},
                         {"tl_startexpect", st.Text(4)},
                         {"tl_activeexpect", st.Text(5)},
                         {"tl_tracecount", std::to_string(st.Int(6))},
                         {"tl_finishcount", std::to_string(st.Int(7))},
                         {"tl_autocancel", ParseMoney(st.Text(8)).value_or(0) > 0 ? "1" : "0"},
                         {"tl_beishustr", st.Text(9)},
                         {"tl_freezemoney", Money(st.Int(10))},
                         {"tl_costmoney", Money(st.Int(11))},
                         {"tl_refundmoney", Money(st.Int(18))},
                         {"tl_getmoney", Money(st.Int(12))},
                         {"tl_allmoney", std::to_string(st.Int(13))},
                         {"tl_state", std::to_string(st.Int(14))},
                         {"tl_canceldate", canceled ? ServiceTimeText(canceled) : ""},
                         {"tl_zhushu", std::to_string(st.Int(16))},
                         {"tl_wtype", "1"}});
}
}  // namespace

// Works like OrderRecords but takes its number of days from "time", not "viewdate".
Answer Service::ChaseRecords(const Request& r) {
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "用户名或密码错误");
  AdvanceChasesForQuery();
  int64_t since = SinceDays(r.Attr("time"), Now());
  int64_t svc = IntOr(r.Attr("lottype"), 0);
  return RecordPage(r, kChaseColumns,
                    " FROM chases c JOIN users u ON u.id=c.user_id WHERE c.user_id=? AND "
                    "c.addtime>=? AND (?=0 OR c.service_no=?)",
                    "c.id", {u->id, since, svc, svc}, ChaseElement);
}

Answer Service::ChaseDetail(const Request& r) {
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "用户名或密码错误");
  AdvanceChasesForQuery();
  Db& db = Conn();
  // The owner is part of the condition, so another user's chase gives the same no-data answer as
  // one that does not exist. A missing id becomes -1, which matches no assigned id.
  auto st =
      db.Prepare(std::string("SELECT ") + kChaseColumns +
                 " FROM chases c JOIN users u ON u.id=c.user_id WHERE c.id=? AND c.user_id=?");
  st.Bind(1, IntOr(r.Attr("id"), -1)).Bind(2, u->id);
  if (!st.Step()) return Fail("0000", kNoData);
  return Answer{"0000", "", Group("rows", ChaseElement(st))};
}

// Here u in the query is the buyer of the followed plan, while the asking user is matched through
// follows. No totals are sent, so the client learns of the end by an empty page, answered as no
// data.
Answer Service::Followed(const Request& r) {
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "用户名或密码错误");
  Db& db = Conn();
  auto st = db.Prepare(std::string("SELECT ") + kPlanColumns +
                       " FROM follows f JOIN plans p ON p.id=f.plan_id JOIN users u ON "
                       "u.id=p.user_id WHERE f.user_id=? ORDER BY p.id DESC LIMIT ? OFFSET ?");
  st.Bind(1, u->id)
      .Bind(2, settings_.pageSize)
      .Bind(3, PageOffset(r.Attr("pageno"), settings_.pageSize));
  std::string rows;
  while (st.Step()) {
    PlanRow p = ReadPlan(st);
    rows += Element("row", {{"project_id", std::to_string(p.id)},
                            {"lottype", std::to_string(p.svc)},
                            {"expect", p.expect},
                            {"username", p.username},
                            {"allmoney", std::to_string(p.allmoney)},
                            {"addtime", ServiceTimeText(p.addtime)}});
  }
  if (rows.empty()) return Fail("0000", kNoData);
  return Answer{"0000", "", Group("rows", rows)};
}

// Answers two commands in one format: the spendable balance, or with dayAmount the sum that left
// the account in one day.
Answer Service::Balance(const Request& r, bool dayAmount) {
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "用户名或密码错误");
  AdvanceChasesForQuery();
  Db& db = Conn();
  int64_t amount;
  if (dayAmount) {
    // The day amount is what the account spent on the day asked for.
    auto day = ParseServiceTime(r.Attr("date"));
    // Without a date the window starts at the service zone's last midnight. With a zone of 28800
    // and a time of 100000, the remainder is 128800 % 86400 = 42400, so it starts at 57600. A date
    // given is taken as the start, and 24 hours are counted from there.
    int64_t from = day.value_or(Now() - (Now() + kServiceZone) % 86400);
    // Only outgoing lines are summed. A chase therefore counts in full on the day it was made, and
    // its refunds, being incoming, are not taken off.
    auto st = db.Prepare(
        "SELECT COALESCE(SUM(amount),0) FROM ledger WHERE user_id=? AND inout=1 AND addtime>=? "
        "AND addtime<?");
    st.Bind(1, u->id).Bind(2, from).Bind(3, from + 86400);
    st.Step();
    amount = st.Int(0);
  } else {
    amount = BalanceOf(db, u->id);
  }
  // The plain route reads the amount from the yuan sign up to 12 characters
  // before the end of the answer, so exactly 12 characters follow the amount.
  std::string attr = "￥" + Money(amount);
  // Written by hand because the spacing counts: the quote, the two spaces and "/>" are five of
  // those twelve characters, and the end of the reply document has to supply the rest.
  return Answer{"0000", "", "<row money=\"" + XmlEscape(attr) + "\"  />"};
}

Answer Service::Contact(const Request& r) {
  auto u = AuthOf(r);
  if (!u) return Fail("1001", "用户名或密码错误");
  // The columns are read by position below, so their order has to match the attributes they fill.
  auto st = Conn().Prepare("SELECT qq, phone, post, email, address, zone FROM users WHERE id=?");
  st.Bind(1, u->id);
  st.Step();
  return Answer{"0000", "",
                Group("rows", Element("row", {{"ui_oicq", st.Text(0)},
                                              {"ui_phone", st.Text(1)},
                                              {"ui_zipcode", st.Text(2)},
                                              {"ui_email", st.Text(3)},
                                              {"ui_address", st.Text(4)},
                                              {"ui_carofzone", st.Text(5)}}))};
}

// Needs no login. Sends at most the 50 newest notices, newest first.
Answer Service::Notices(const Request&) {
  auto st = Conn().Prepare("SELECT content FROM notices ORDER BY id DESC LIMIT 50");
  std::string rows;
  while (st.Step()) rows += Element("row", {{"adcontent", st.Text(0)}});
  if (rows.empty()) return Fail("0000", kNoData);
  return Answer{"0000", "", Group("rows", rows)};
}

// Lists a lottery's issues between two times, either as past draws or as a schedule. Both times
// must parse, and the end may not lie before the start.
Answer Service::IssueWindow(const Request& r) {
  const LotteryDef* lot = FindLottery(static_cast<int>(IntOr(r.Attr("lottype"), -1)));
  if (!lot) return Fail("2001", "对不起，系统当前不支持该彩票玩法！");
  auto from = ParseServiceTime(r.Attr("startdate"));
  auto to = ParseServiceTime(r.Attr("enddate"));
  if (!from || !to || *to < *from) return Fail("2013", "对不起，查询时间错误！");
  // A window that is too long is shortened from its end, not refused, so the client gets the first
  // 400 days.
  if (*to - *from > 400LL * 86400) *to = *from + 400LL * 86400;
  int64_t now = Now();
  // type 1 / flag 1 asks for the draws of a past window (newest first); a
  // window that starts now or later can only mean the schedule to come, which
  // is what every other type and flag give (in time order).
  bool drawnOnly = r.Attr("type") == "1" && r.Attr("flag") == "1" && *from < now - 600;
  std::vector<Issue> list = IssuesBetween(*lot, *from, *to, 5000);
  std::string rows;
  auto add = [&](const Issue& is) {
    // DrawOf is called for undrawn issues as well, so the Drawn test must guard both code fields,
    // or numbers would go out before the official draw.
    Draw d = DrawOf(is);
    bool drawn = is.Drawn(now);
    rows += Element("row", {{"lotissue", is.expect},
                            {"starttime", ServiceTimeText(is.start)},
                            {"endtime", ServiceTimeText(is.end)},
                            {"updatetime", ServiceTimeText(is.official)},
                            {"basecode", drawn ? d.code : ""},
                            {"ballcode", drawn ? d.ballCode : ""}});
  };
  if (drawnOnly) {
    // Draws, newest first, as the draw lists show them.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
      // Issues in the window that are not yet drawn are left out of this form altogether; the
      // schedule form below sends them with empty codes.
      if (it->Drawn(now)) add(*it);
    }
  } else {
    for (const Issue& is : list) add(is);
  }
  return Answer{"0000", "", Group("xml", rows)};
}

// Sends the draws between two named issues, newest first. Match lotteries give one element per
// match, other lotteries one per issue, or two where a draw serves two games.
Answer Service::Draws(const Request& r) {
  const LotteryDef* lot = FindLottery(static_cast<int>(IntOr(r.Attr("lottype"), -1)));
  if (!lot) return Fail("2001", "对不起，系统当前不支持该彩票玩法！");
  auto lo = FindIssue(*lot, r.Attr("startexpect"));
  auto hi = FindIssue(*lot, r.Attr("endexpect"));
  if (!lo || !hi) return Fail("0000", kNoData);
  // The two issues may come in either order; the one that ends earlier becomes the lower bound.
  if (hi->end < lo->end) std::swap(lo, hi);
  int64_t now = Now();
  std::vector<Issue> list = IssuesBetween(*lot, lo->end, hi->end, 2000);
  std::string rows;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const Issue& is = *it;
    if (IsOddsLottery(lot->lotteryType)) {
      for (const Match& m : MatchesOf(is)) {
        // The current time is passed along, and a result of "-1" is sent as not yet open, so the
        // matches of one issue can open one after another.
        MatchResult res = ResultOf(is, m, now);
        // The client reads a match's draw as "issue" followed by the three
        // digits of "itemid" (a nine-digit number).
        rows += Element("info", {{"expect", is.expect},
                                 {"issue", is.expect},
                                 {"itemid", ThreeDigits(m.itemid)},
                                 {"isopen", res.spf == "-1" ? "0" : "1"},
                                 {"lotendtime", ServiceTimeText(m.saleEnd)},
                                 {"endtime", ServiceTimeText(m.kickoff)},
                                 {"rzspf", res.spf},
                                 {"rzjqs", res.jqs},
                                 {"rzsxp", res.sxp},
                                 {"rzcbf", res.cbf},
                                 {"rzbqc", res.bqc}});
      }
      continue;
    }
    // An issue still to be drawn is listed with its official time but no code, and DrawOf is not
    // asked for it.
    if (!is.Drawn(now)) {
      rows += Element(
          "info",
          {{"expect", is.expect}, {"isopen", "0"}, {"endtime", ServiceTimeText(is.official)}});
      continue;
    }
    Draw d = DrawOf(is);
    // The draw record's code is the main numbers, "|" and the extra numbers.
    std::string barCode = d.code;
    // Works on a copy, as d.code is still needed in its own form for the shared draws below.
    std::replace(barCode.begin(), barCode.end(), '+', '|');
    // Appends one drawn issue with its first prizes classes. The name table has six entries, so
    // prizes must not exceed 6; 0 gives an element without prize rows.
    auto info = [&](const std::string& code, int prizes) {
      std::string children;
      static const char* kNames[] = {"一等奖", "二等奖", "三等奖", "四等奖", "五等奖", "六等奖"};
      for (int i = 0; i < prizes; ++i) {
        // The money is divided by four from class to class: 5000000, 1250000, down to 4882 for the
        // sixth. The counts rise as 6, 18, 36 and so on up to 126.
        children += Element("prize", {{"name", kNames[i]},
                                      {"money", std::to_string(5000000 >> (2 * i))},
                                      {"count", std::to_string((i + 1) * (i + 2) * 3)}});
      }
      rows += Open("info", {{"expect", is.expect},
                            {"isopen", "1"},
                            {"endtime", ServiceTimeText(is.official)},
                            {"code", code},
                            {"ballcode", d.ballCode},
                            {"sale", std::to_string(d.sales)},
                            {"balance", std::to_string(d.pool)}}) +
              children + Close("info");
    };
    if (HasLotFlag(lot->lotteryType, kLotSharedDraw)) {
      // One draw serves two games: the first three digits and all five.
      info(d.code.substr(0, 3), 3);
      info(d.code, 1);
    } else {
      // Quick lotteries are sent without prize classes, the others with all six.
      info(barCode, lot->quick ? 0 : 6);
    }
  }
  if (rows.empty()) return Fail("0000", kNoData);
  return Answer{"0000", "", Group("xml", rows)};
}

Answer Service::ServerTime(const Request&) {
  // Read once, so the text and the millisecond value describe the same moment; two readings could
  // fall on either side of a second.
  int64_t ms = NowMillis();
  return Answer{
      "0000", "",
      Element("time", {{"time", ServiceTimeText(ms / 1000)}, {"longtime", std::to_string(ms)}})};
}

// Checks the password and brings the chases up to date, but sends no figures; the client has to
// ask for balance and records with their own commands.
Answer Service::AccountRefresh(const Request& r) {
  if (!AuthOf(r)) return Fail("1001", "用户名或密码错误");
  AdvanceChasesForQuery();
  return Answer{"0000", "", ""};
}

}  // namespace betsvc
