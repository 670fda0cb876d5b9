/*
 * Fills a database with a demonstration user, notices, messages, ads, update settings and up to
 * two purchases, and returns the user's generated password. The user is added first, because the
 * later rows need its id; the rest is written in one transaction. A database that already holds
 * the user is refused.
 */
#include <chrono>

#include "engine/LotteryTable.h"
#include "service/Catalog.h"
#include "service/Password.h"
#include "service/Service.h"

namespace betsvc {

std::string SeedDemo(const std::string& dbPath, int64_t now) {
  Db db(dbPath);
  InitSchema(db);
  {
    auto st = db.Prepare("SELECT 1 FROM users WHERE username='demo'");
    if (st.Step()) throw DbError("the database already holds the demonstration user");
  }
  // A readable password without look-alike characters, printed once.
  static const char kAlphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
  std::string bytes = RandomBytes(10), password;
  // sizeof counts the closing zero byte, hence the minus one: 31 characters remain, and a byte of
  // 40 picks index 9, 'k'.
  for (unsigned char b : bytes) password += kAlphabet[b % (sizeof kAlphabet - 1)];
  int64_t id = AddUser(db, "demo", password, 10000LL * 10000);
  // From here to Commit the rows appear together or, if a statement throws, not at all.
  Transaction tx(db);
  db.Prepare("UPDATE users SET address=?, post=?, phone=?, email=?, qq=? WHERE id=?")
      .Bind(1, "北京市海淀区演示路1号")
      .Bind(2, "100080")
      .Bind(3, "010-12345678")
      .Bind(4, "demo@example.com")
      .Bind(5, "10001")
      .Bind(6, id)
      .Run();
  for (const char* n :
       {"欢迎使用彩票代购演示服务，祝您早中大奖！", "演示账户的资金仅用于体验，不能提现。",
        "高频彩票每隔数分钟开奖一次，请留意截止时间。"}) {
    db.Prepare("INSERT INTO notices(content, addtime) VALUES(?,?)").Bind(1, n).Bind(2, now).Run();
  }
  struct Msg {
    const char* title;
    const char* text;
  };
  for (const Msg& m : {Msg{"系统消息", "欢迎体验演示服务。$_$祝您好运！"},
                       Msg{"开奖提醒", "今晚开奖的彩票请在截止前投注。"}}) {
    db.Prepare("INSERT INTO messages(title, text, url, addtime) VALUES(?,?,?,?)")
        .Bind(1, m.title)
        .Bind(2, m.text)
        .Bind(3, "")
        .Bind(4, now)
        .Run();
  }
  // The relative paths pic/ad1.jpg and pic/ad2.jpg fit the picture route in Server.cpp, which the
  // ad list there completes with the host.
  for (int i = 1; i <= 2; ++i) {
    db.Prepare("INSERT INTO ads(image, text, url, staytime) VALUES(?,?,?,?)")
        .Bind(1, "pic/ad" + std::to_string(i) + ".jpg")
        .Bind(2, i == 1 ? "彩票代购演示" : "高频彩票天天开奖")
        .Bind(3, "/")
        .Bind(4, 5)
        .Run();
  }
  for (auto [k, v] :
       {std::pair{"update.version", "8.40"}, {"update.url", ""}, {"update.must", "0"}}) {
    db.Prepare("INSERT OR REPLACE INTO settings(key, value) VALUES(?,?)")
        .Bind(1, k)
        .Bind(2, v)
        .Run();
  }
  // Two purchases, so that the record windows have something to show.
  struct Demo {
    int lotteryType;
    const char* bets;
    int64_t bets_count, multiple;
  };
  // Has to equal the amount given to AddUser, since the loop writes this running balance back as
  // an absolute value.
  int64_t balance = 10000LL * 10000;
  for (const Demo& d :
       {Demo{kLotSsq, "01 02 03 04 05 06+07", 1, 2}, Demo{kLotDlc, "R5|01 02 03 04 05", 1, 1}}) {
    const LotteryDef* lot = FindLotteryByType(d.lotteryType);
    auto open = OpenIssues(*lot, now, 1);
    if (open.empty()) continue;
    // Two per bet and multiple, in whole units, while balance and ledger hold ten-thousandths. The
    // first purchase costs 2 * 1 * 2 = 4 and takes the balance from 100000000 to 99960000; the
    // second costs 2 and leaves 99940000.
    int64_t money = 2 * d.bets_count * d.multiple;
    db.Prepare(
          "INSERT INTO plans(user_id, service_no, playtype, expect, bets, zhushu, beishu, "
          "allmoney, addtime, state, wtype, title, content) VALUES(?,?,1,?,?,?,?,?,?,12,1,?,?)")
        .Bind(1, id)
        .Bind(2, lot->serviceNo)
        .Bind(3, open[0].expect)
        .Bind(4, d.bets)
        .Bind(5, d.bets_count)
        .Bind(6, d.multiple)
        .Bind(7, money)
        .Bind(8, now)
        .Bind(9, "客户端合买代购")
        .Bind(10, "客户端合买代购")
        .Run();
    // Read before the ledger insert, which would replace the last row id with its own.
    int64_t plan = db.LastInsertId();
    balance -= money * 10000;
    db.Prepare("UPDATE users SET balance=? WHERE id=?").Bind(1, balance).Bind(2, id).Run();
    db.Prepare(
          "INSERT INTO ledger(user_id, addtime, inout, amount, balance_after, kind, memo, plan_id) "
          "VALUES(?,?,1,?,?,?,?,?)")
        .Bind(1, id)
        .Bind(2, now)
        .Bind(3, money * 10000)
        .Bind(4, balance)
        .Bind(5, "彩票投注")
        .Bind(6, std::string("投注 ") + lot->name + " 第 " + open[0].expect + " 期")
        .Bind(7, plan)
        .Run();
  }
  tx.Commit();
  return password;
}

}  // namespace betsvc
