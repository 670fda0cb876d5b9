#include "app/TDmLot.h"

#include <QFile>
#include <QStringDecoder>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "app/CommandChannel.h"
#include "app/RecordTable.h"
#include "app/TUserBaseInfo.h"
#include "engine/LotInfoFile.h"
#include "engine/LotteryTable.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"

namespace app {

namespace {

using Node = pugi::xml_node;

struct Doc {
  pugi::xml_document doc;
  Node root;
};

// Answers are handed over as text; the declaration may still name GBK, but the
// text is already decoded, so it is parsed as UTF-8.
void Parse(const QString& answer, Doc* d) {
  const QByteArray utf8 = answer.toUtf8();
  const pugi::xml_parse_result r =
      d->doc.load_buffer(utf8.constData(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!r) throw TXmlError(std::string("malformed answer: ") + r.description());
  d->root = d->doc.document_element();
}

QString Attr(Node n, const char* name) { return QString::fromUtf8(n.attribute(name).value()); }

bool NameIs(Node n, const char* name) { return std::strcmp(n.name(), name) == 0; }

// Root, its children and theirs, in document order.
template <typename F>
void WalkTwoLevels(Node root, F&& f) {
  f(root);
  for (Node c = root.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    f(c);
    for (Node g = c.first_child(); g; g = g.next_sibling())
      if (g.type() == pugi::node_element) f(g);
  }
}

template <typename F>
void ForEachRow(Node root, F&& f) {
  WalkTwoLevels(root, [&](Node n) {
    if (NameIs(n, "row")) f(n);
  });
}

int ToInt(const QString& s) {
  bool ok = false;
  const int v = s.trimmed().toInt(&ok);
  return ok ? v : 0;
}

qint64 ToInt64(const QString& s) {
  bool ok = false;
  const qint64 v = s.trimmed().toLongLong(&ok);
  return ok ? v : 0;
}

double ToMoney(const QString& s) {
  bool ok = false;
  const double v = s.trimmed().toDouble(&ok);
  return ok ? v : 0.0;
}

bool Skipped(const QString& answer) { return answer.isEmpty() || answer == "0"; }

// Server time from a Unix-seconds attribute: Beijing time (UTC+8) written as a
// local date-time; invalid when the attribute gives nothing.
QDateTime ServerTimeOf(const QString& attr) {
  const qint64 secs = ToInt64(attr.left(10));
  if (secs == 0) return QDateTime();
  const QDateTime beijing = QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).addSecs(8 * 3600);
  return QDateTime(beijing.date(), beijing.time());
}

}  // namespace

TBaseIssueRec::TimePoint ToTimePoint(const QDateTime& t) {
  return TBaseIssueRec::TimePoint(std::chrono::milliseconds(t.toMSecsSinceEpoch()));
}

QDateTime FromTimePoint(TBaseIssueRec::TimePoint t) {
  return QDateTime::fromMSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count());
}

QDateTime ReadAnswerTime(const QString& text) {
  const QString t = text.trimmed();
  for (const char* fmt : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd HH:mm",
                          "yyyy/MM/dd HH:mm:ss", "yyyy-MM-dd"}) {
    const QDateTime d = QDateTime::fromString(t, fmt);
    if (d.isValid()) return d;
  }
  return QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0));
}

TDmLot::TDmLot(ICommandChannel* channel) : channel_(channel) {}

void TDmLot::Start() { SendCommand("8247", "<Req sid=\"8247\" memo=\" \"> </Req>"); }

QString TDmLot::SendCommand(const QString& code, const QString& body, const QString& callerResult) {
  if (!channel_) return callerResult;
  const std::optional<QString> answer = channel_->SendPlain(code, body);
  if (!answer) return callerResult;
  QString result;
  if (answer->contains("errcode=\"0000")) {
    result = "0000";
    ApplyOffsets(*answer);
  } else {
    result = *answer;
  }
  const QString r = ReduceReply(code, *answer);
  return r.isEmpty() ? result : r;
}

bool TDmLot::SendVerified(const QString& code, const QString& body, QString* answer) {
  std::lock_guard exchange(verifiedMu_);
  if (!channel_) return false;
  QString text;
  const bool ok = channel_->SendVerified(code, body, &text);
  {
    std::lock_guard lock(mu_);
    lastAnswer_ = text;
  }
  if (answer) *answer = text;
  return ok && text.contains("errcode=\"0000\"");
}

QString TDmLot::LastAnswer() const {
  std::lock_guard lock(mu_);
  return lastAnswer_;
}

QString TDmLot::LastServerTime() const {
  std::lock_guard lock(mu_);
  return lastServerTime_;
}

void TDmLot::ApplyOffsets(const QString& answer) {
  platform::TClock& clock = platform::TClock::Instance();
  const QDateTime stamp = ServerTimeOf(ReadXmlAttr(answer, "Resp", "timestamp"));
  if (stamp.isValid()) clock.SetTimestampOffsetMs(clock.Now().msecsTo(stamp));
  const QDateTime longtime = ServerTimeOf(ReadXmlAttr(answer, "time", "longtime"));
  if (longtime.isValid()) clock.SetClockOffsetMs(clock.Now().msecsTo(longtime));
}

QDateTime TDmLot::FetchServiceTime() {
  const QString t = SendCommand("8247", "");
  const QDateTime d = QDateTime::fromString(t, "yyyy-MM-dd HH:mm:ss");
  return d;
}

namespace {

// The money amount of a balance answer: the value of the "money" attribute
// after its currency marker; the dollar marker wins over the yuan marker.
QString MoneyAmount(const QString& answer) {
  QString amount;
  for (const QString& marker : {QString::fromUtf8("money=\"￥"), QString("money=\"$")}) {
    const int at = answer.indexOf(marker);
    if (at < 0) continue;
    const int start = at + marker.size();
    const int end = answer.indexOf('"', start);
    amount = answer.mid(start, end < 0 ? -1 : end - start);
  }
  return amount;
}

}  // namespace

QString TDmLot::ReduceReply(const QString& code, const QString& answer) {
  const int c = code.toInt();
  switch (c) {
    case 8224:
    case 8230:
      return MoneyAmount(answer);
    case 8002:
      return answer.contains(QString::fromUtf8("修改成功"))
                 ? QString("0")
                 : ReadXmlAttr(answer, "Resp", "errdesc");
    case 8001:
    case 8003:
    case 8225:
      return answer.contains("0000") ? QString("0000") : QString();
    case 8213:
    case 8214:
    case 8215:
      return answer.contains(QString::fromUtf8("查询无数据")) ? QString("0") : answer;
    case 8101: {
      const int err = ToInt(ReadXmlAttr(answer, "Resp", "errcode"));
      if (err != 0) return ReadXmlAttr(answer, "Resp", "errdesc");
      return "P" + ReadXmlAttr(answer, "project", "id");
    }
    case 8009:
      return ReadXmlAttr(answer, "Resp", "errcode");
    case 8247: {
      const QString t = ReadXmlAttr(answer, "time", "time");
      std::lock_guard lock(mu_);
      lastServerTime_ = t;
      return t;
    }
    default:
      return answer;
  }
}

void TDmLot::ServiceLotteryNo(int lotteryType, QString* out) {
  if (const int32_t no = ServiceNoOf(lotteryType)) *out = QString::number(no);
}

QString TDmLot::ServiceLotteryNo(int lotteryType) {
  QString out;
  ServiceLotteryNo(lotteryType, &out);
  return out;
}

QString TDmLot::DefaultPlayType(int lotteryType) {
  return QString::fromStdString(DefaultPlayTypeOf(lotteryType));
}

bool TDmLot::LoadLotteryInfo(int lotteryType, TLotInfoSet* info) {
  return LoadLotInfoFile(platform::DataFile("lottypeinfo.dat").toStdString(), lotteryType, *info);
}

QString TDmLot::ReadXmlAttr(const QString& answer, const QString& element,
                            const QString& attribute) {
  if (answer.isEmpty()) return QString();
  Doc d;
  Parse(answer, &d);
  const QByteArray name = element.toUtf8();
  const QByteArray attr = attribute.toUtf8();
  QString value;
  WalkTwoLevels(d.root, [&](Node n) {
    if (name == n.name()) value = QString::fromUtf8(n.attribute(attr.constData()).value());
  });
  return value;
}

QString TDmLot::FirstChildAttr(const QString& answer, const QString& attribute) {
  if (answer.isEmpty()) return QString();
  Doc d;
  Parse(answer, &d);
  const Node first = d.root.first_child();
  if (first.type() != pugi::node_element) return QString();
  return QString::fromUtf8(first.attribute(attribute.toUtf8().constData()).value());
}

void TDmLot::ParseIssueList(const QString& answer, bool matchForm) {
  if (Skipped(answer)) return;
  Doc d;
  Parse(answer, &d);
  issueList_.clear();
  static const char* kKeys[] = {"EndTime", "DsDg",   "FsDg",  "DsWanDg", "DsHmFq", "FsHmFq",
                                "DsHmCy",  "FsHmCy", "WanFq", "WanCy",   "DsUp",   "DsWanUp"};
  ForEachRow(d.root, [&](Node row) {
    QString issue, buyEnd, upEnd;
    if (matchForm) {
      issue = Attr(row, "lotissue");
      buyEnd = upEnd = Attr(row, "endtime");
    } else {
      if (Attr(row, "allowbuy") != "1") return;
      issue = Attr(row, "expect");
      buyEnd = Attr(row, "buyendtime");
      upEnd = Attr(row, "upfileendtime");
    }
    QStringList parts;
    for (int k = 0; k < 12; ++k)
      parts << QString::fromLatin1(kKeys[k]) + "=" + (k < 10 ? buyEnd : upEnd);
    issueList_ << issue + "=" + parts.join(';');
  });
}

namespace {

// The issues of an issue-list answer joined by ";": each "expect" child gives
// its own, and each "row" gives its rowAttr value (none when rowAttr is null).
QString JoinIssues(const QString& answer, const char* rowAttr) {
  if (Skipped(answer)) return QString();
  Doc d;
  Parse(answer, &d);
  QStringList values;
  for (Node c = d.root.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (NameIs(c, "expect")) {
      values << Attr(c, "expect");
      continue;
    }
    if (rowAttr == nullptr) continue;
    for (Node g = c.first_child(); g; g = g.next_sibling())
      if (NameIs(g, "row")) values << Attr(g, rowAttr);
  }
  return values.join(';');
}

}  // namespace

QString TDmLot::IssueListText(const QString& answer) { return JoinIssues(answer, "lotissue"); }

QString TDmLot::IssueListTextOf(const QString& serviceNo, const QString& answer) {
  const int32_t no = serviceNo.toInt();
  if (ServiceNoHasFlag(no, kLotMatchIssues)) return JoinIssues(answer, "lotissue");
  // The row-form lotteries list their issues as elements of their own.
  return JoinIssues(answer, ServiceNoHasFlag(no, kLotRowForm) ? nullptr : "expect");
}

void TDmLot::NoticeText(const QString& answer, QString* text) {
  if (Skipped(answer)) return;
  Doc d;
  Parse(answer, &d);
  QStringList lines;
  ForEachRow(d.root, [&](Node row) { lines << Attr(row, "adcontent"); });
  *text = lines.join("\r\n");
}

bool TDmLot::ParseQuickIssues(const QString& answer, TArrBaseIssue* issues) {
  if (Skipped(answer)) return false;
  Doc d;
  Parse(answer, &d);
  TArrBaseIssue out;
  for (Node c = d.root.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    TBaseIssueRec r;
    r.lottery = ToInt(Attr(c, "lotid"));
    r.issue = ToInt(Attr(c, "expect"));
    r.endTime = ToTimePoint(ReadAnswerTime(Attr(c, "endtime")));
    r.officialEndTime = ToTimePoint(ReadAnswerTime(Attr(c, "guanfangendtime")));
    r.saleFlag = c.attribute("issale").value();
    out.push_back(r);
  }
  *issues = std::move(out);
  return true;
}

void TDmLot::ParseIssueRecords(const QString& serviceNo, TArrBaseIssue* issues,
                               const QString& answer) {
  if (Skipped(answer)) return;
  Doc d;
  Parse(answer, &d);
  issues->clear();
  const QString shared = sharedDrawName_;
  const bool sharedDraw = ServiceNoHasFlag(serviceNo.toInt(), kLotSharedDraw);
  WalkTwoLevels(d.root, [&](Node n) {
    if (!NameIs(n, "info") || Attr(n, "isopen") != "1") return;
    const QString code = Attr(n, "code");
    if (sharedDraw) {
      const bool three = shared == QString::fromUtf8("排列三") && code.size() == 3;
      const bool five = shared == QString::fromUtf8("排列五") && code.size() == 5;
      if (!three && !five) return;
    }
    TBaseIssueRec r;
    r.lottery = serviceNo.toInt();
    r.issue = ToInt(Attr(n, "expect"));
    r.endTime = ToTimePoint(ReadAnswerTime(Attr(n, "endtime")));
    r.code = r.code2 = code.toStdString();
    issues->push_back(r);
  });
}

bool TDmLot::ParseDrawCodes(const QString& answer, const QString& serviceNo,
                            TArrBaseIssue* issues) {
  issues->clear();
  if (answer.isEmpty()) return false;
  Doc d;
  Parse(answer, &d);
  const bool ballFirst = ServiceNoHasFlag(serviceNo.toInt(), kLotBallCodeFirst);
  for (Node c = d.root.last_child(); c; c = c.previous_sibling()) {
    for (Node g = c.last_child(); g; g = g.previous_sibling()) {
      if (!NameIs(g, "info") || Attr(g, "isopen") != "1") continue;
      TBaseIssueRec r;
      r.lottery = serviceNo.toInt();
      r.issue = ToInt(Attr(g, "expect"));
      r.endTime = ToTimePoint(ReadAnswerTime(Attr(g, "endtime")));
      const std::string ball = g.attribute("ballcode").value();
      const std::string code = g.attribute("code").value();
      r.code = ballFirst ? ball : code;
      r.code2 = ballFirst ? code : ball;
      issues->push_back(r);
    }
  }
  return !issues->empty();
}

void TDmLot::ParseDrawInfo(const QString& answer, int lottery, int prizeForm, TDrawInfoRec* rec,
                           const QString& issue) {
  if (Skipped(answer)) return;
  Doc d;
  Parse(answer, &d);
  int k = 0;
  QStringList names, money, counts;
  auto appendTo = [](QString& list, const QStringList& add) {
    for (const QString& v : add) list += (list.isEmpty() ? QString() : QString(",")) + v;
  };
  for (Node c = d.root.first_child(); c; c = c.next_sibling()) {
    for (Node info = c.first_child(); info; info = info.next_sibling()) {
      if (!NameIs(info, "info")) continue;
      const int form = prizeForm + k;
      if (form == 4) {
        ++k;
        continue;
      }
      if (Attr(info, "isopen") == "0") {
        appendTo(rec->prizeNames, names);
        appendTo(rec->prizeMoney, money);
        appendTo(rec->prizeCounts, counts);
        return;
      }
      rec->lottery = lottery;
      rec->issue = issue;
      rec->drawTime = ReadAnswerTime(Attr(info, "endtime"));
      const QString code = Attr(info, "code");
      const int bar = code.indexOf('|');
      rec->code = bar < 0 ? code : code.left(bar);
      rec->code2 = bar < 0 ? QString() : code.mid(bar + 1);
      rec->sales = ToInt64(Attr(info, "sale"));
      rec->pool = ToInt64(Attr(info, "balance"));
      int n = 0;
      for (Node p = info.first_child(); p; p = p.next_sibling()) {
        if (p.type() != pugi::node_element) continue;
        ++n;
        const bool wanted = form == 1 ? (n == 1 || n == 2) : form == 2 ? n == 3 : n <= 6;
        if (!wanted || !NameIs(p, "prize")) continue;
        names << Attr(p, "name");
        money << Attr(p, "money");
        counts << Attr(p, "count");
      }
      ++k;
    }
  }
  appendTo(rec->prizeNames, names);
  appendTo(rec->prizeMoney, money);
  appendTo(rec->prizeCounts, counts);
}

namespace {

// Odds as fixed point with four decimals, rounded to nearest, halves to even.
int64_t OddsValue(Node n, const char* attr) {
  bool ok = false;
  const double v = Attr(n, attr).trimmed().toDouble(&ok);
  return ok ? static_cast<int64_t>(std::nearbyint(v * 10000.0)) : 0;
}

// The score options in the order of the odds row: home and away goals, with
// "90", "09" and "99" for the other wins, losses and draws.
const char* const kCbfKeys[31] = {"10", "20", "21", "30", "31", "32", "40", "41", "42", "50", "51",
                                  "52", "90", "01", "02", "12", "03", "13", "23", "04", "14", "24",
                                  "05", "15", "25", "09", "00", "11", "22", "33", "99"};

}  // namespace

void TDmLot::ParseOddsList(int issue, const QString& play, TArrOddSp* odds, const QString& answer,
                           const QString& elementName) {
  if (Skipped(answer)) return;
  Doc d;
  Parse(answer, &d);
  const QByteArray name = elementName.toUtf8();
  if (play == "spf") odds->clear();
  int k = -1;
  for (Node c = d.root.first_child(); c; c = c.next_sibling()) {
    for (Node e = c.first_child(); e; e = e.next_sibling()) {
      if (e.type() != pugi::node_element) continue;
      ++k;
      if (name != e.name()) continue;
      if (play == "spf") {
        odds->resize(k + 1);
        TOddSpRec& r = (*odds)[k];
        r.issue = issue;
        r.itemid = ToInt(Attr(e, "itemid"));
        r.spf[0] = OddsValue(e, "sp3");
        r.spf[1] = OddsValue(e, "sp1");
        r.spf[2] = OddsValue(e, "sp0");
        continue;
      }
      if (k >= static_cast<int>(odds->size())) continue;
      TOddSpRec& r = (*odds)[k];
      if (play == "jqs") {
        for (int g = 0; g < 8; ++g) r.jqs[g] = OddsValue(e, ("jqs" + std::to_string(g)).c_str());
      } else if (play == "sxp") {
        const char* names[] = {"sxp3", "sxp2", "sxp1", "sxp0"};
        for (int i = 0; i < 4; ++i) r.sxp[i] = OddsValue(e, names[i]);
      } else if (play == "cbf") {
        // The scores with five goals of one side have no attribute and keep their slot.
        for (int i = 0; i < 31; ++i) {
          const std::string key = kCbfKeys[i];
          if (key.find('5') != std::string::npos) continue;
          r.cbf[i] = OddsValue(e, ("spcbf" + key).c_str());
        }
      } else if (play == "bqc") {
        const char* names[] = {"spbqc33", "spbqc31", "spbqc30", "spbqc13", "spbqc11",
                               "spbqc10", "spbqc03", "spbqc01", "spbqc00"};
        for (int i = 0; i < 9; ++i) r.bqc[i] = OddsValue(e, names[i]);
      }
    }
  }
}

QStringList TDmLot::OrderColumns() {
  return {"OptID", "LotID", "LotIssue", "OptDate", "ChipMoney", "Bonus", "State", "PlayID"};
}
QStringList TDmLot::AccountColumns() {
  return {"RecID", "ExcDate", "InMoney", "OutMoney", "UserBalance", "TypeName", "ExcMemo"};
}
QStringList TDmLot::ChaseColumns() {
  return {"OptID",       "OptDate",     "LotID",     "State",     "TraceCount",
          "FinishCount", "FreezeMoney", "CostMoney", "ChipMoney", "StartIssue",
          "CurIssue",    "BeiShu",      "Bonus",     "PlayID"};
}
QStringList TDmLot::BuyerColumns() { return {"ID", "UserName", "BuyCount", "BuyMoney", "BuyDate"}; }
QStringList TDmLot::BonusColumns() {
  return {"ID", "sid", "UserName", "BuyCount", "BuyMoney", "Bonus", "BuyDate"};
}

namespace {

// Which "wtype" values a record kind keeps and the play number it gets.
bool KindKeeps(int kind, const QString& wtype, int* playId) {
  *playId = 0;
  switch (kind) {
    case 0:
      return true;
    case 1:
      return wtype == "1" || wtype == "3";
    case 2:
      return wtype == "5" || wtype == "6" || wtype == "12";
    case 3:
      *playId = 3;
      return wtype == "1";
    case 5:
      *playId = 7;
      return wtype == "7";
    default:
      return false;
  }
}

}  // namespace

void TDmLot::FillOrderRecords(const QString& answer, TRecordTable* table, int kind) {
  table->Clear();
  if (Skipped(answer)) return;
  Doc d;
  Parse(answer, &d);
  ForEachRow(d.root, [&](Node row) {
    int playId = 0;
    if (!KindKeeps(kind, Attr(row, "wtype"), &playId)) return;
    table->AppendRow({{"OptID", Attr(row, "project_id")},
                      {"LotID", ToInt(Attr(row, "lottype"))},
                      {"LotIssue", Attr(row, "expect")},
                      {"OptDate", Attr(row, "addtime")},
                      {"ChipMoney", ToMoney(Attr(row, "allmoney"))},
                      {"Bonus", ToMoney(Attr(row, "getmoney"))},
                      {"State", Attr(row, "state")},
                      {"PlayID", playId}});
  });
}

void TDmLot::FillAccountRecords(const QString& answer, TRecordTable* table) {
  if (Skipped(answer)) return;
  Doc d;
  Parse(answer, &d);
  ForEachRow(d.root, [&](Node row) {
    const QString inout = Attr(row, "up_inout");
    bool isNumber = false;
    const int v = inout.trimmed().toInt(&isNumber);
    const bool incoming = isNumber && v != 1;
    const double amount = ToMoney(Attr(row, "up_paymoney"));
    QVariantHash h{{"RecID", Attr(row, "up_paycode")},
                   {"ExcDate", Attr(row, "up_addtime")},
                   {"UserBalance", ToMoney(Attr(row, "up_haspay"))},
                   {"TypeName", Attr(row, "uo_note")},
                   {"ExcMemo", Attr(row, "up_content")}};
    h.insert(incoming ? "InMoney" : "OutMoney", amount);
    table->AppendRow(h);
  });
}

void TDmLot::FillChaseRecords(const QString& answer, TRecordTable* table, int kind) {
  table->Clear();
  if (Skipped(answer)) return;
  Doc d;
  Parse(answer, &d);
  ForEachRow(d.root, [&](Node row) {
    int playId = 0;
    if (!KindKeeps(kind, Attr(row, "tl_wtype"), &playId)) return;
    const QString freeze = Attr(row, "tl_freezemoney");
    const QString cost = Attr(row, "tl_costmoney");
    const double chip =
        (!freeze.isEmpty() && !cost.isEmpty()) ? ToMoney(freeze) - ToMoney(cost) : 0.0;
    QVariantHash h{{"OptID", Attr(row, "tl_id")},
                   {"OptDate", Attr(row, "tl_addtime")},
                   {"LotID", ToInt(Attr(row, "tl_lottype"))},
                   {"State", Attr(row, "tl_state")},
                   {"TraceCount", ToInt(Attr(row, "tl_tracecount"))},
                   {"FinishCount", ToInt(Attr(row, "tl_finishcount"))},
                   {"FreezeMoney", ToMoney(freeze)},
                   {"CostMoney", ToMoney(cost)},
                   {"ChipMoney", chip},
                   {"StartIssue", Attr(row, "tl_startexpect")},
                   {"CurIssue", Attr(row, "tl_activeexpect")},
                   {"Bonus", ToMoney(Attr(row, "tl_getmoney"))},
                   {"PlayID", playId}};
    const QString beishu = Attr(row, "tl_beishustr");
    if (!beishu.isEmpty()) h.insert("BeiShu", beishu + QString::fromUtf8("倍"));
    table->AppendRow(h);
  });
}

namespace {

// Calls f(child, user name, running number) for each element child of a
// project that names a user; children without one are not counted.
template <typename F>
void ForEachProjectUser(const QString& answer, F&& f) {
  if (Skipped(answer)) return;
  Doc d;
  Parse(answer, &d);
  int id = 0;
  WalkTwoLevels(d.root, [&](Node n) {
    if (!NameIs(n, "project")) return;
    for (Node c = n.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      const QString user = Attr(c, "username");
      if (!user.isEmpty()) f(c, user, ++id);
    }
  });
}

}  // namespace

void TDmLot::FillProjectBuyers(const QString& answer, TRecordTable* table) {
  ForEachProjectUser(answer, [&](Node c, const QString& user, int id) {
    table->AppendRow({{"ID", id},
                      {"UserName", user},
                      {"BuyCount", ToInt(Attr(c, "num"))},
                      {"BuyMoney", ToMoney(Attr(c, "paymoney"))},
                      {"BuyDate", Attr(c, "addtime")}});
  });
}

void TDmLot::FillProjectBonus(const QString& answer, TRecordTable* table) {
  ForEachProjectUser(answer, [&](Node c, const QString& user, int id) {
    table->AppendRow({{"ID", id},
                      {"sid", Attr(c, "sid")},
                      {"UserName", user},
                      {"BuyCount", ToInt(Attr(c, "num"))},
                      {"BuyMoney", ToMoney(Attr(c, "paymoney"))},
                      {"Bonus", ToMoney(Attr(c, "getmoney"))},
                      {"BuyDate", Attr(c, "addtime")}});
  });
}

namespace {

std::string Text(Node n, const char* name) { return n.attribute(name).value(); }

// Money and prices in ten-thousandths; non-numbers read as 0.
int64_t Fixed(const QString& s) { return std::llround(ToMoney(s) * 10000.0); }

// Times the plan and chase records need: a text that is not a time is a malformed
// answer rather than a silent 1900 date.
TRecTime StrictTime(Node n, const char* name) {
  const QString t = Attr(n, name).trimmed();
  for (const char* fmt : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd HH:mm",
                          "yyyy/MM/dd HH:mm:ss", "yyyy-MM-dd"}) {
    const QDateTime d = QDateTime::fromString(t, fmt);
    if (d.isValid()) return ToTimePoint(d);
  }
  throw TXmlError(std::string("malformed answer: ") + name + " is not a time: " + t.toStdString());
}

// The chase's stop time is empty while the chase runs.
TRecTime OptionalTime(Node n, const char* name, TRecTime keep) {
  return Attr(n, name).trimmed().isEmpty() ? keep : StrictTime(n, name);
}

}  // namespace

void TDmLot::ParseMatchList(int issue, const QString& elementName, TArrLotTeamVS* matches,
                            const QString& answer) {
  if (Skipped(answer)) return;
  Doc d;
  Parse(answer, &d);
  const QByteArray name = elementName.toUtf8();
  const bool matchForm = elementName == "match";
  matches->clear();
  int k = -1;
  for (Node c = d.root.first_child(); c; c = c.next_sibling()) {
    for (Node e = c.first_child(); e; e = e.next_sibling()) {
      if (e.type() != pugi::node_element) continue;
      ++k;
      if (name != e.name()) continue;
      matches->resize(k + 1);
      TLotTeamVS& m = (*matches)[k];
      m.issue = issue;
      m.itemid = ToInt(Attr(e, "itemid"));
      m.home = Text(e, "hostteam");
      m.away = Text(e, "visitteam");
      m.matchTime = ToTimePoint(ReadAnswerTime(Attr(e, matchForm ? "matchtime" : "matchdate")));
      m.odds3 = OddsValue(e, "bet3");
      m.odds1 = OddsValue(e, "bet1");
      m.odds0 = OddsValue(e, "bet0");
      if (matchForm) {
        m.league = Text(e, "matchname");
        m.saleEnd = ToTimePoint(ReadAnswerTime(Attr(e, "lotendtime")));
        m.handicap = ToInt(Attr(e, "lotlose"));
      }
    }
  }
}

void TDmLot::ParseProject(const QString& answer, TChipProjInfo* plan, int planNo,
                          const QString& serviceNo) {
  if (Skipped(answer)) return;
  Doc d;
  Parse(answer, &d);
  // The quick lotteries answer their single purchases as plain rows.
  if (ServiceNoHasFlag(serviceNo.toInt(), kLotRowForm)) {
    for (Node c = d.root.first_child(); c; c = c.next_sibling()) {
      for (Node row = c.first_child(); row; row = row.next_sibling()) {
        if (!NameIs(row, "row")) continue;
        TChipProjInfo& p = *plan;
        p.planNo = planNo;
        p.lottery = ToInt(serviceNo);
        p.play = 1;
        p.issue = ToInt(Attr(row, "expect"));
        p.initiator = UserBaseInfo().userName.toStdString();
        p.betText = Text(row, "filecode");
        p.multiple = ToInt(Attr(row, "beishu"));
        p.time = StrictTime(row, "addtime");
        p.shares = 1;
        p.shareMoney = 20000;
        p.guaranteedShares = 0;
        p.soldShares = 1;
        p.ticketMemo.clear();
        p.description = Text(row, "content");
        p.ticketFetchTime = TRecTime{};
        p.uploadFlag = p.secrecyFlag = 0;
        p.cancelled = ToInt(Attr(row, "isreturn"));
        p.settled = 0;
        p.syndicate = 0;
        p.money = static_cast<int32_t>(ToMoney(Attr(row, "allmoney")));
        p.bonus = p.bonusAfterTax = 0;
        p.betCount = 1;
      }
    }
    return;
  }
  for (Node top = d.root.first_child(); top; top = top.next_sibling()) {
    if (top.type() != pugi::node_element) continue;
    if (NameIs(top, "project")) plan->planNo = ToInt(Attr(top, "id"));
    for (Node c = top.first_child(); c; c = c.next_sibling()) {
      if (c.type() != pugi::node_element) continue;
      TChipProjInfo& p = *plan;
      if (NameIs(c, "state")) {
        p.state = ToInt(Attr(c, "state"));
      } else if (NameIs(c, "info")) {
        p.lottery = ToInt(Attr(c, "lottype"));
        const bool singleMatch = ServiceNoHasFlag(p.lottery, kLotMatchIssues);
        p.play = singleMatch ? 0 : ToInt(Attr(c, "playtype"));
        p.issue = ToInt(Attr(c, "expect"));
        p.initiator = Text(c, "username");
        p.betText = Text(c, "fileorcode");
        p.multiple = ToInt(Attr(c, "beishu"));
        p.time = StrictTime(c, "addtime");
        p.shares = ToInt(Attr(c, "anumber"));
        p.shareMoney = Fixed(Attr(c, "onemoney"));
        p.guaranteedShares = ToInt(Attr(c, "baodimoney")) / 2;
        p.soldShares = ToInt(Attr(c, "hnumber"));
        p.ticketMemo.clear();
        p.description = Text(c, "content");
        p.ticketFetchTime = TRecTime{};
        p.uploadFlag = p.secrecyFlag = 0;
        p.cancelled = ToInt(Attr(c, "isreturn"));
        p.settled = ToInt(Attr(c, singleMatch ? "isprize" : "allowprize"));
        p.syndicate = ToInt(Attr(c, "ishm"));
        p.money = static_cast<int32_t>(ToMoney(Attr(c, "allmoney")));
      } else if (NameIs(c, "open")) {
        const QString gmoney = Attr(c, "gmoney");
        if (!gmoney.isEmpty()) {
          const double g = ToMoney(gmoney);
          p.bonus = Fixed(gmoney);
          // Prizes above 1000 yuan are paid out after the 20 % tax.
          p.bonusAfterTax = g > 1000.0 ? std::llround(g * 0.8 * 10000.0) : p.bonus;
        } else {
          p.bonus = p.bonusAfterTax = 0;
        }
      } else if (NameIs(c, "buy")) {
        const char* count = ServiceNoHasFlag(p.lottery, kLotMatchIssues) ? "getnum" : "bnum";
        for (Node has = c.first_child(); has; has = has.next_sibling()) {
          if (!NameIs(has, "has")) continue;
          const int n = ToInt(Attr(has, count));
          p.betCount += n;
          p.ownShares += n;
        }
      }
    }
  }
}

void TDmLot::ParseChaseDetail(const QString& answer, int lottery, TTraceProjInfo* chase) {
  if (Skipped(answer)) return;
  Doc d;
  Parse(answer, &d);
  ForEachRow(d.root, [&](Node row) {
    TTraceProjInfo& t = *chase;
    t.chaseNo = ToInt(Attr(row, "tl_id"));
    t.initiator = Text(row, "tl_username");
    t.lottery = lottery;
    t.time = OptionalTime(row, "tl_addtime", t.time);
    t.betText = Text(row, "tl_fileorcode");
    t.betCount = ToInt(Attr(row, "tl_zhushu"));
    t.money = static_cast<int32_t>(std::lround(ToMoney(Attr(row, "tl_allmoney"))));
    t.allMoney = Fixed(Attr(row, "tl_allmoney"));
    t.startIssue = ToInt(Attr(row, "tl_startexpect"));
    t.currentIssue = ToInt(Attr(row, "tl_activeexpect"));
    t.issueCount = ToInt(Attr(row, "tl_tracecount"));
    t.finishedCount = ToInt(Attr(row, "tl_finishcount"));
    const QString autoCancel = Attr(row, "tl_autocancel").trimmed();
    t.stopAfterPrize = autoCancel.isEmpty() || ToInt(autoCancel) != 0;
    const QString beishu = Attr(row, "tl_beishustr");
    t.multiples =
        beishu.isEmpty() ? std::string() : (beishu + QString::fromUtf8("倍")).toStdString();
    t.frozenMoney = Fixed(Attr(row, "tl_freezemoney"));
    t.spentMoney = Fixed(Attr(row, "tl_costmoney"));
    t.prize = Fixed(Attr(row, "tl_getmoney"));
    t.prizeAfterTax = std::llround(ToMoney(Attr(row, "tl_getmoney")) * 0.8 * 10000.0);
    t.state = ToInt(Attr(row, "tl_state"));
    t.stopTime = OptionalTime(row, "tl_canceldate", t.stopTime);
  });
}

}  // namespace app
