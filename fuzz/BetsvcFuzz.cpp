// Fuzz target of betsvc's command address: a request built from the input is
// encoded and signed as the client sends it and answered through the path the
// HTTP server takes for a posted form (verify, decode, the command's own code,
// the signed reply), on a database in a temporary folder created once per
// process (and removed once the database is open) and put back after every
// input that changed it.
//
// Input: the first byte picks the command (or a raw request document, or a raw
// form); the rest, split at NUL bytes, fills the command's fields in order.
// Tokens in a value stand for what the fuzzer cannot guess: $U/$P the buyer
// and password, $V/$Q the other user and password, $C the verification code,
// $L<byte> a lottery the service sells, $I/$J the issues of that lottery on
// sale, $T the service time, $D a day three days before it.
//
// Checked besides crashes: the reply is signed and reads on every route of the
// client; no command fails inside (errcode 9002); money moves only on a
// purchase answered 0000 and then by exactly the amount the request named;
// every balance equals its ledger and every frozen sum its open chases; one
// user never reads another's plan.
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/LotteryTable.h"
#include "fuzz/ProtocolFuzz.h"
#include "protocol/Codec.h"
#include "protocol/Envelope.h"
#include "protocol/WireText.h"
#include "service/BetCount.h"
#include "service/Catalog.h"
#include "service/Password.h"
#include "service/Server.h"
#include "service/Service.h"

namespace {

using fuzzsupport::Check;
using fuzzsupport::Fail;

constexpr char kBuyer[] = "fz";
constexpr char kBuyerPassword[] = "fz-pass1";
constexpr char kOther[] = "fy";
constexpr char kOtherPassword[] = "fy-pass1";
// Only the other user's plan carries this title: an answer to anyone else
// that shows it has leaked a private plan.
constexpr char kPrivateTitle[] = "fy-private-plan";
// A Tuesday morning in the service's zone, when slow and quick lotteries sell.
constexpr int64_t kServiceNowMs = 1773109800LL * 1000;
constexpr char kSession[] = "0123456789abcdef0123456789abcdef";

struct Command {
  const char* sid;
  const char* element;
  std::vector<const char*> fields;
};

const std::vector<Command>& Commands() {
  static const std::vector<Command> kCommands = {
      {"8019", "user", {"username", "password", "rand"}},
      {"8002",
       "user",
       {"username", "password", "action", "newpassword", "address", "post", "telphone", "email",
        "qq"}},
      {"8101",
       "trade",
       {"username", "password", "lottype", "playtype", "expect", "zhushu", "beishu", "allmoney",
        "fileorcode", "iszh", "isadd", "beishuArray", "cancelMoney", "title", "content"}},
      {"8108",
       "trade",
       {"username", "password", "fileorcode", "zhushu", "beishu", "allPay", "expect", "title",
        "content"}},
      {"8201", "query", {"lottype", "gettype"}},
      {"8204", "user", {"username", "password", "projectid"}},
      {"8205", "query", {"projectid", "pageno"}},
      {"8206", "user", {"username", "password", "projectid"}},
      {"8209", "query", {"lottype", "expect"}},
      {"8213", "user", {"username", "password", "viewdate", "pageno"}},
      {"8214", "user", {"username", "password", "lottype", "viewdate", "pageno"}},
      {"8215", "user", {"username", "password", "lottype", "time", "pageno"}},
      {"8216", "user", {"username", "password", "id"}},
      {"8219", "user", {"username", "password", "pageno"}},
      {"8224", "user", {"username", "password"}},
      {"8226", "user", {"username", "password"}},
      {"8229", "query", {}},
      {"8230", "user", {"username", "password", "date"}},
      {"8231", "query", {"lottype", "startdate", "enddate", "type", "flag"}},
      {"8235", "query", {"lottype", "expect", "playtype"}},
      {"8236", "query", {"lottype", "startexpect", "endexpect"}},
      {"8247", "query", {}},
      {"9009", "user", {"username", "password"}},
      {"8999", "query", {"lottype"}},
  };
  return kCommands;
}

// The service, its database and the pristine copy the database goes back to.
struct World {
  std::filesystem::path dir;
  std::unique_ptr<betsvc::Service> service;
  sqlite3* pristine = nullptr;
  int64_t changesAtRestore = 0;
  int64_t buyerId = 0;
};


std::string Login(betsvc::Service& s, const char* user, const char* password) {
  const std::string code = s.NewCaptcha(kSession);
  return s.Handle(protocol::BuildRequestText("8019", "<user username=\"" + std::string(user) +
                                                         "\" password=\"" + password +
                                                         "\" rand=\"" + code + "\" />"),
                  kSession);
}

sqlite3* DbHandle(World& w) { return w.service->Conn().Handle(); }

void CopyDatabase(sqlite3* from, sqlite3* to) {
  sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
  if (!b) Fail("backup of the fuzz database", sqlite3_errmsg(to));
  const int rc = sqlite3_backup_step(b, -1);
  sqlite3_backup_finish(b);
  if (rc != SQLITE_DONE) Fail("backup of the fuzz database", sqlite3_errstr(rc));
}

struct Built {
  std::string document;
  std::string sid;
};
Built BuildCommand(const Command& c, std::string_view rest, const std::string& captcha);

// A purchase and a chase of the buyer, so the record commands have rows.
void BuyForRecords(betsvc::Service& s) {
  const betsvc::LotteryDef& lot = *betsvc::FindLotteryByType(kLotSsq);
  const std::string no = std::to_string(lot.serviceNo);
  const std::string bets = "01 02 03 04 05 06+07";
  auto fields = [](std::initializer_list<std::string> values) {
    std::string joined;
    for (const std::string& v : values) joined += v + '\0';
    return joined;
  };
  // A single purchase of multiple 2, and a chase of two issues at multiples 1 and 2.
  for (const std::string& values :
       {fields({"$U", "$P", no, "1", "$I", "1", "2", "4", bets, "0", "0", "", "0", "t", "c"}),
        fields({"$U", "$P", no, "1", "$I", "1", "1", "6", bets, "1", "0", "1,2", "0", "t", "c"})}) {
    const std::string answer = s.Handle(BuildCommand(Commands()[2], values, "").document, "");
    Check(answer.find("errcode=\"0000\"") != std::string::npos, "the record purchases", answer);
  }
}

World& TheWorld() {
  static World* world = [] {
    auto* w = new World;
    // In TMPDIR when it is set, so the runs of scripts/fuzz keep it inside the build.
    std::string templ = (std::filesystem::temp_directory_path() / "betsvc-fuzz-XXXXXX").string();
    if (!mkdtemp(templ.data())) Fail("cannot create the fuzz database folder", templ);
    w->dir = templ;
    betsvc::Settings s;
    s.dbPath = (w->dir / "svc.db").string();
    s.signingKey = fuzzsupport::TestKey();
    s.logRequests = false;
    w->service = std::make_unique<betsvc::Service>(
        s, betsvc::EngineBetCounter(BETDESK_SOURCE_DIR "/data/lottypeinfo.dat"));
    w->service->SetClock(kServiceNowMs, 0.0);  // the clock stands still
    betsvc::Db& db = w->service->Conn();
    // Nothing here needs to survive a power cut. With the journal in memory
    // the open database needs no file by its name any more, so the folder is
    // removed once set up: libFuzzer ends without running exit handlers.
    db.Exec("PRAGMA journal_mode=MEMORY");
    db.Exec("PRAGMA synchronous=OFF");
    // One hash iteration: a fuzzed password for a known name is checked on
    // every input, and the slow hash would dominate the run.
    betsvc::AddUser(db, kBuyer, kBuyerPassword, 1000000LL * 10000, 1);
    betsvc::AddUser(db, kOther, kOtherPassword, 1000LL * 10000, 1);
    w->buyerId = 1;
    const betsvc::LotteryDef& lot = betsvc::Lotteries().front();
    db.Prepare(
          "INSERT INTO plans(user_id, service_no, playtype, expect, bets, zhushu, beishu, "
          "allmoney, addtime, state, wtype, title, content) "
          "VALUES(2,?,1,'1','1',1,1,2,?,12,1,?,?)")
        .Bind(1, lot.serviceNo)
        .Bind(2, kServiceNowMs / 1000 - 3600)
        .Bind(3, kPrivateTitle)
        .Bind(4, kPrivateTitle)
        .Run();
    db.Exec("INSERT INTO notices(content, addtime) VALUES('notice', 0)");
    BuyForRecords(*w->service);
    // The session of a logged-in buyer, for the commands that look at it.
    const std::string login = Login(*w->service, kBuyer, kBuyerPassword);
    Check(login.find("errcode=\"0000\"") != std::string::npos, "the fuzz user logs in", login);
    if (sqlite3_open(":memory:", &w->pristine) != SQLITE_OK) Fail("cannot open the copy");
    CopyDatabase(DbHandle(*w), w->pristine);
    w->changesAtRestore = sqlite3_total_changes64(DbHandle(*w));
    std::error_code ec;
    std::filesystem::remove_all(w->dir, ec);
    return w;
  }();
  return *world;
}

// Puts the database back as it was set up when the last input changed it.
void RestoreIfChanged(World& w) {
  if (sqlite3_total_changes64(DbHandle(w)) == w.changesAtRestore) return;
  CopyDatabase(w.pristine, DbHandle(w));
  w.changesAtRestore = sqlite3_total_changes64(DbHandle(w));
}

struct Money {
  int64_t balance = 0, frozen = 0, plans = 0, chases = 0;
  bool operator==(const Money&) const = default;
};

Money MoneyOf(World& w, int64_t user) {
  betsvc::Db& db = w.service->Conn();
  Money m;
  auto st = db.Prepare(
      "SELECT balance, frozen, (SELECT COUNT(*) FROM plans WHERE user_id=?1), "
      "(SELECT COUNT(*) FROM chases WHERE user_id=?1) FROM users WHERE id=?1");
  st.Bind(1, user);
  if (st.Step()) m = {st.Int(0), st.Int(1), st.Int(2), st.Int(3)};
  return m;
}

// Every balance is what its ledger says, and every frozen sum is what the
// user's chases still hold.
void CheckBooks(World& w) {
  betsvc::Db& db = w.service->Conn();
  auto st = db.Prepare(
      "SELECT u.username, u.balance, "
      "(SELECT COALESCE(SUM(CASE l.inout WHEN 2 THEN l.amount ELSE -l.amount END), 0) "
      " FROM ledger l WHERE l.user_id=u.id), u.frozen, "
      "(SELECT COALESCE(SUM(c.freezemoney - c.costmoney - c.refunded), 0) "
      " FROM chases c WHERE c.user_id=u.id) FROM users u");
  while (st.Step()) {
    Check(st.Int(1) == st.Int(2), "the balance equals the ledger", st.Text(0));
    Check(st.Int(3) == st.Int(4), "the frozen sum equals the open chases", st.Text(0));
  }
}

std::optional<int64_t> WholeNumber(std::string_view text) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Replaces the tokens of a value; `lottery` is the lottery the request names so far.
std::string Expand(std::string_view value, const std::string& captcha,
                   const betsvc::LotteryDef*& lottery) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '$' || i + 1 >= value.size()) {
      out += value[i];
      continue;
    }
    const char t = value[++i];
    switch (t) {
      case 'U':
        out += kBuyer;
        break;
      case 'P':
        out += kBuyerPassword;
        break;
      case 'V':
        out += kOther;
        break;
      case 'Q':
        out += kOtherPassword;
        break;
      case 'C':
        out += captcha;
        break;
      case 'T':
        out += betsvc::ServiceTimeText(kServiceNowMs / 1000);
        break;
      case 'D':
        out += betsvc::ServiceTimeText(kServiceNowMs / 1000 - 3 * 86400);
        break;
      case 'L': {
        const auto& all = betsvc::Lotteries();
        const uint8_t b = i + 1 < value.size() ? static_cast<uint8_t>(value[++i]) : 0;
        lottery = &all[b % all.size()];
        out += std::to_string(lottery->serviceNo);
        break;
      }
      case 'I':
      case 'J': {
        const betsvc::LotteryDef* lot = lottery ? lottery : betsvc::FindLotteryByType(kLotBd);
        const auto open = betsvc::OpenIssues(*lot, kServiceNowMs / 1000, 2);
        const size_t k = t == 'I' ? 0 : 1;
        if (k < open.size()) out += open[k].expect;
        break;
      }
      default:
        out += '$';
        out += t;
    }
  }
  return out;
}

std::vector<std::string_view> SplitAtNul(std::string_view rest) {
  std::vector<std::string_view> parts;
  while (!rest.empty()) {
    const size_t nul = rest.find('\0');
    parts.push_back(rest.substr(0, nul));
    if (nul == std::string_view::npos) break;
    rest.remove_prefix(nul + 1);
  }
  return parts;
}

Built BuildCommand(const Command& c, std::string_view rest, const std::string& captcha) {
  Built b;
  b.sid = c.sid;
  const betsvc::LotteryDef* lottery = nullptr;
  std::string body = "<" + std::string(c.element);
  const std::vector<std::string_view> values = SplitAtNul(rest);
  for (size_t k = 0; k < c.fields.size() && k < values.size(); ++k) {
    const std::string v = Expand(values[k], captcha, lottery);
    // A lottery named by its number counts for the issue tokens that follow.
    if (std::string_view(c.fields[k]) == "lottype") {
      if (auto no = WholeNumber(v); no && *no >= 0 && *no < 1000)
        if (const auto* named = betsvc::FindLottery(static_cast<int>(*no))) lottery = named;
    }
    body += " " + std::string(c.fields[k]) + "=\"" + protocol::XmlEscapeAttr(v) + "\"";
  }
  body += " />";
  b.document = protocol::BuildRequestText(c.sid, body);
  return b;
}

std::string AnswerOf(const fuzzsupport::ReplyReadings& r) { return r.plain.value_or(""); }

// Who asks and what a purchase says it pays, read from the request as the
// service reads it (after the trip through GBK).
struct Asked {
  std::string username;
  std::optional<int64_t> paid;  // yuan
};

Asked AskedIn(const std::string& document) {
  Asked a;
  betsvc::Request req;
  if (!betsvc::ParseRequest(protocol::WireToUtf8(protocol::Utf8ToWire(document)), req)) return a;
  a.username = req.Attr("username");
  a.paid = WholeNumber(req.Attr(req.sid == "8108" ? "allPay" : "allmoney"));
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  World& w = TheWorld();
  RestoreIfChanged(w);
  const uint8_t pick = bytes[0];
  const std::string_view rest(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  const auto& commands = Commands();
  const bool withSession = pick & 0x80;
  std::string captcha;
  Built built;
  std::string form;
  const uint8_t which = pick & 0x7F;
  if (which < 0x70) {
    const Command& c = commands[which % commands.size()];
    if (std::string_view(c.sid) == "8019") captcha = w.service->NewCaptcha(kSession);
    built = BuildCommand(c, rest, captcha);
  } else if (which < 0x78) {
    // A request document of the fuzzer's own, tokens expanded.
    captcha = w.service->NewCaptcha(kSession);
    const betsvc::LotteryDef* lottery = nullptr;
    built.document = Expand(rest, captcha, lottery);
    built.sid = "document";
  } else {
    form = std::string(rest);  // a form as it comes, unsigned
  }
  if (form.empty() && built.sid != "") {
    const std::string payload = protocol::EncodePayload(protocol::Utf8ToWire(built.document));
    form = protocol::SignedFormBody(
        payload, fuzzsupport::TestKey(),
        pick & 0x40 ? protocol::DigestCase::Upper : protocol::DigestCase::Lower);
  }

  const Asked asked = AskedIn(built.document);
  const Money buyerBefore = MoneyOf(w, w.buyerId);
  const Money otherBefore = MoneyOf(w, 2);
  const betsvc::CommandReply r =
      betsvc::AnswerCommandForm(*w.service, form, withSession ? kSession : "");
  const fuzzsupport::ReplyReadings read = fuzzsupport::ReadReplyEveryWay(r.reply);
  Check(read.signatureMatches && read.plain && !read.verifiedDamaged,
        "every reply is signed and reads on every route");
  const std::string answer = AnswerOf(read);
  // For looking after the seeds: what each input got.
  static const bool show = std::getenv("BETSVC_FUZZ_SHOW") != nullptr;
  if (show)
    std::fprintf(stderr, "%s -> %s %s\n", r.sid.c_str(), read.pooled.errCode.c_str(),
                 read.pooled.errDesc.c_str());
  Check(read.pooled.errCode == (r.verified ? r.answerErrCode : "1001"),
        "the client reads the service's errcode", answer);
  Check(read.pooled.errCode != "9002", "a command failed inside the service", answer);

  const Money buyerAfter = MoneyOf(w, w.buyerId);
  const Money otherAfter = MoneyOf(w, 2);
  const bool bought = read.pooled.errCode == "0000" && (r.sid == "8101" || r.sid == "8108");
  if (!bought) {
    Check(buyerAfter == buyerBefore && otherAfter == otherBefore,
          "money moves only on a purchase answered 0000", answer);
  } else {
    Check(asked.paid.has_value(), "a purchase names its amount", answer);
    const bool byBuyer = asked.username == kBuyer;
    const Money& before = byBuyer ? buyerBefore : otherBefore;
    const Money& after = byBuyer ? buyerAfter : otherAfter;
    Check(before.balance - after.balance == *asked.paid * 10000,
          "a purchase takes exactly the amount it names", answer);
    Check(after.plans + after.chases > before.plans + before.chases,
          "a purchase answered 0000 is recorded", answer);
  }
  if (sqlite3_total_changes64(DbHandle(w)) != w.changesAtRestore) CheckBooks(w);
  if (asked.username != kOther)
    Check(answer.find(kPrivateTitle) == std::string::npos, "another user's plan was shown", answer);
  if (r.sid == "8019" && read.pooled.errCode == "0000") {
    // Whoever logged in, the session goes back to the buyer.
    (void)Login(*w.service, kBuyer, kBuyerPassword);
  }
  return 0;
}
