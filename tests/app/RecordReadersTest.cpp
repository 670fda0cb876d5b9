// The match-list, plan-detail and chase-detail readers: on answers of a running
// betsvc, and on small answers whose attribute values are malformed.
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "LocalService.h"
#include "app/CommandChannel.h"
#include "app/ProtocolChannel.h"
#include "app/RecordTable.h"
#include "app/Records.h"
#include "app/TDmLot.h"
#include "app/TUserBaseInfo.h"
#include "platform/Clock.h"
#include "protocol/SigningKey.h"

using namespace app;

namespace {

// Checks the record readers in two ways. The first group builds small XML texts, parses them
// through Answer and compares single fields, so it runs with no service at all. The second group
// starts betsvc once in initTestCase, sends commands through a TDmLot on the shared channel, and
// feeds the replies to the same readers. A missing service only sets serviceMissing_, which makes
// the second group skip while the first still runs. The service tests share the demo user's
// records, so the order in which they run matters.
QString U(const char* s) { return QString::fromUtf8(s); }

// An answer text parsed once, as the routes hand it to the readers.
struct Answer {
  // Parsing happens in the initialiser, so text that is not well-formed XML throws TXmlError from
  // this constructor, before any reader is entered.
  explicit Answer(const QString& text) : doc(protocol::ParseAnswer(text.toStdString())) {}
  // The node is a handle into doc and does not own it. A temporary Answer in a call argument is
  // enough, since it lives until the whole call expression ends; storing the node from a temporary
  // would not be.
  operator pugi::xml_node() const { return protocol::AnswerRoot(doc); }
  protocol::TAnswerDoc doc;
};

// Turns a record time into a plain number, so times can share the qint64 column of the value table
// with amounts and counts.
qint64 Secs(TRecTime t) { return FromTimePoint(t).toSecsSinceEpoch(); }

// The text carries no zone, so Qt takes it as local time. The expected seconds therefore shift
// with the machine's zone, and a row matches only when the reader takes times as local too.
qint64 LocalSecs(const char* text) {
  return QDateTime::fromString(text, "yyyy-MM-dd HH:mm:ss").toSecsSinceEpoch();
}

// The addtime is valid here because a bad one refuses the whole answer, which would hide what a
// row tests about another attribute. Rows about the time itself replace this exact text, so
// changing it means changing them too.
QString PlanAnswer(const QString& info, const QString& open = "gmoney=\"\"") {
  return "<Resp errcode=\"0000\"><project id=\"77\"><state state=\"3\"/><info lottype=\"3\" "
         "playtype=\"1\" expect=\"2026100\" addtime=\"2026-12-14 09:05:00\" " +
         info + "/><open " + open + "/></project></Resp>";
}

// tl_addtime is fixed to a valid time, leaving attrs to decide the outcome of a row.
QString ChaseAnswer(const QString& attrs) {
  return "<Resp errcode=\"0000\"><rows><row tl_id=\"5\" tl_addtime=\"2026-12-14 09:05:00\" " +
         attrs + "/></rows></Resp>";
}

// The matches wrapper is needed: the reader looks at grandchildren of the root, so a match placed
// directly under Resp would sit one level too high.
QString MatchAnswer(const QString& attrs) {
  return "<Resp errcode=\"0000\"><matches><match itemid=\"1\" matchtime=\"2026-12-14 20:00:00\" " +
         attrs + "/></matches></Resp>";
}

using Field =
    std::function<qint64(const TChipProjInfo&, const TTraceProjInfo&, const TArrLotTeamVS&)>;

}  // namespace

// Lets QVariant carry the std::function, which addColumn and QFETCH need. The macro specialises a
// Qt template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Field)

class RecordReadersTest : public QObject {
  Q_OBJECT

 private slots:
  // Non-numbers read as 0, amounts keep four decimals, and a time that does not
  // parse refuses the answer instead of inventing a date.
  void malformedValues_data() {
    // Every row below streams its values in the order of these columns. Qt Test also checks their
    // types, which is why plain numbers are wrapped in qint64 instead of being passed as int.
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<Field>("field");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<bool>("raises");
    // Each selector takes all three records and reads one, so a single test body serves every
    // reader. The std::function return type widens int fields to qint64.
    auto shares = Field([](auto& p, auto&, auto&) { return p.shares; });
    auto shareMoney = Field([](auto& p, auto&, auto&) { return p.shareMoney; });
    auto money = Field([](auto& p, auto&, auto&) { return p.money; });
    auto guaranteed = Field([](auto& p, auto&, auto&) { return p.guaranteedShares; });
    auto bonus = Field([](auto& p, auto&, auto&) { return p.bonus; });
    auto afterTax = Field([](auto& p, auto&, auto&) { return p.bonusAfterTax; });
    auto planTime = Field([](auto& p, auto&, auto&) { return Secs(p.time); });
    auto chaseMoney = Field([](auto&, auto& t, auto&) { return t.money; });
    auto chaseStart = Field([](auto&, auto& t, auto&) { return t.startIssue; });
    auto chaseAfterTax = Field([](auto&, auto& t, auto&) { return t.prizeAfterTax; });
    auto chaseStop = Field([](auto&, auto& t, auto&) { return Secs(t.stopTime); });
    auto stopAfterPrize = Field([](auto&, auto& t, auto&) { return t.stopAfterPrize; });
    // at(0) rather than [0]: should the reader return an empty list, this throws instead of
    // reading past the end.
    auto odds3 = Field([](auto&, auto&, auto& m) { return m.at(0).odds3; });
    auto handicap = Field([](auto&, auto&, auto& m) { return m.at(0).handicap; });
    auto saleEnd = Field([](auto&, auto&, auto& m) { return Secs(m.at(0).saleEnd); });

    QTest::newRow("shares not a number")
        << "plan" << PlanAnswer("anumber=\"x\"") << shares << qint64(0) << false;
    // Amounts are held as integers scaled by 10000, so 2.5 becomes 25000.
    QTest::newRow("share money with decimals")
        << "plan" << PlanAnswer("onemoney=\"2.5\"") << shareMoney << qint64(25000) << false;
    QTest::newRow("share money not a number")
        << "plan" << PlanAnswer("onemoney=\"abc\"") << shareMoney << qint64(0) << false;
    // A plan's money drops the fraction, 12.9 giving 12, while a chase's money further down is
    // rounded.
    QTest::newRow("money truncated")
        << "plan" << PlanAnswer("allmoney=\"12.9\"") << money << qint64(12) << false;
    // The attribute is divided by two in whole numbers: 7 / 2 gives 3.
    QTest::newRow("guaranteed shares halved down")
        << "plan" << PlanAnswer("baodimoney=\"7\"") << guaranteed << qint64(3) << false;
    // A fifth is taken off: 2000 x 0.8 = 1600, stored as 16000000.
    QTest::newRow("prize above 1000 taxed")
        << "plan" << PlanAnswer("", "gmoney=\"2000\"") << afterTax << qint64(16000000) << false;
    // The limit itself is still untaxed, so the comparison in the reader has to be strictly
    // greater than 1000.
    QTest::newRow("prize of 1000 untaxed")
        << "plan" << PlanAnswer("", "gmoney=\"1000\"") << afterTax << qint64(10000000) << false;
    QTest::newRow("prize not a number")
        << "plan" << PlanAnswer("", "gmoney=\"n/a\"") << bonus << qint64(0) << false;
    QTest::newRow("prize absent") << "plan" << PlanAnswer("", "") << bonus << qint64(0) << false;
    QTest::newRow("plan time parses")
        << "plan" << PlanAnswer("") << planTime << LocalSecs("2026-12-14 09:05:00") << false;
    // The expected 0 is a filler: with raises set, the body never compares the field.
    QTest::newRow("plan time garbage")
        << "plan" << PlanAnswer("").replace("2026-12-14 09:05:00", "yesterday") << planTime
        << qint64(0) << true;
    // An empty plan time is refused like garbage, unlike an empty stop time of a chase.
    QTest::newRow("plan time empty") << "plan" << PlanAnswer("").replace("2026-12-14 09:05:00", "")
                                     << planTime << qint64(0) << true;
    // 12.6 goes up to 13; truncation as for plans would give 12.
    QTest::newRow("chase money rounded")
        << "chase" << ChaseAnswer("tl_allmoney=\"12.6\"") << chaseMoney << qint64(13) << false;
    // Leading digits are not salvaged: 2026x reads as 0, not as 2026.
    QTest::newRow("chase issue not a number")
        << "chase" << ChaseAnswer("tl_startexpect=\"2026x\"") << chaseStart << qint64(0) << false;
    // A chase prize loses a fifth even at this small size: 10.00 becomes 8.00, stored as 80000.
    // The limit of 1000 that spares small plan prizes does not apply here.
    QTest::newRow("chase prize after tax") << "chase" << ChaseAnswer("tl_getmoney=\"10.00\"")
                                           << chaseAfterTax << qint64(80000) << false;
    // Empty is a normal state here, not an error, and leaves the default time in the record.
    QTest::newRow("chase running has no stop time")
        << "chase" << ChaseAnswer("tl_canceldate=\"\"") << chaseStop << Secs(TRecTime{}) << false;
    QTest::newRow("chase stop time parses")
        << "chase" << ChaseAnswer("tl_canceldate=\"2026-12-15 10:00:00\"") << chaseStop
        << LocalSecs("2026-12-15 10:00:00") << false;
    // Only an empty stop time is accepted as missing; text in another date format still refuses
    // the answer.
    QTest::newRow("chase stop time garbage")
        << "chase" << ChaseAnswer("tl_canceldate=\"15/12\"") << chaseStop << qint64(0) << true;
    // An absent tl_autocancel counts as on, so only an explicit value such as 0 in the next row
    // turns it off.
    QTest::newRow("stop after prize by default")
        << "chase" << ChaseAnswer("") << stopAfterPrize << qint64(1) << false;
    QTest::newRow("stop after prize off")
        << "chase" << ChaseAnswer("tl_autocancel=\"0\"") << stopAfterPrize << qint64(0) << false;
    // 1.23456 x 10000 = 12345.6, rounded to 12346.
    QTest::newRow("odds rounded") << "match" << MatchAnswer("bet3=\"1.23456\"") << odds3
                                  << qint64(12346) << false;
    QTest::newRow("odds not a number")
        << "match" << MatchAnswer("bet3=\"-\"") << odds3 << qint64(0) << false;
    // The sign must survive, since 0 is also what an unreadable handicap gives.
    QTest::newRow("negative handicap")
        << "match" << MatchAnswer("lotlose=\"-1\"") << handicap << qint64(-1) << false;
    QTest::newRow("handicap not a number")
        << "match" << MatchAnswer("lotlose=\"x\"") << handicap << qint64(0) << false;
    QTest::newRow("sale end parses") << "match" << MatchAnswer("lotendtime=\"2026-12-14 19:50:00\"")
                                     << saleEnd << LocalSecs("2026-12-14 19:50:00") << false;
  }

  // Runs once per row, with fresh records each time. Just one of the three is filled, and the
  // row's selector is expected to read that one.
  void malformedValues() {
    QFETCH(QString, reader);
    QFETCH(QString, answer);
    QFETCH(Field, field);
    QFETCH(qint64, expected);
    QFETCH(bool, raises);
    TChipProjInfo plan;
    TTraceProjInfo chase;
    TArrLotTeamVS matches;
    bool raised = false;
    try {
      if (reader == "plan") protocol::ParseProject(Answer(answer), &plan, 1, "3", "demo");
      if (reader == "chase") protocol::ParseChaseDetail(Answer(answer), 23009, &chase);
      if (reader == "match") matches = protocol::ParseMatchList(7, "match", Answer(answer));
    } catch (const TXmlError&) {
      // Only the readers' own refusal is caught. Any other exception escapes to Qt Test and fails
      // the row instead of passing as an expected refusal.
      raised = true;
    }
    QCOMPARE(raised, raises);
    // After a refusal the records hold nothing worth comparing, and the match list is still empty,
    // so a match selector would throw on at(0).
    if (!raises) QCOMPARE(field(plan, chase, matches), expected);
  }

  // The plan record is not cleared, the shareholder counts add up, and the
  // football lottery reads its own play, prize flag and count attributes.
  void planRecordAccumulates() {
    // The x element in the middle must be skipped: adding its 9 would overshoot the expected
    // totals of 6 and 5.
    const QString buy =
        "<buy><has bnum=\"2\" getnum=\"5\"/><x bnum=\"9\"/><has bnum=\"3\" getnum=\"1\"/></buy>";
    TChipProjInfo p;
    // The answer has no title, so this value can only survive if the reader leaves fields alone
    // that it does not find.
    p.title = "kept";
    p.betCount = 1;
    protocol::ParseProject(
        Answer("<Resp><project id=\"9\"><info lottype=\"6\" playtype=\"2\" addtime=\"2026-12-14 "
               "09:05:00\" allowprize=\"1\" isprize=\"0\"/>" +
               buy + "</project></Resp>"),
        &p, 1, "6", "demo");
    QCOMPARE(p.planNo, 9);
    QCOMPARE(p.title, std::string("kept"));
    QCOMPARE(p.play, 2);
    // Follows allowprize, which is 1, and not isprize, which is 0.
    QCOMPARE(p.settled, 1);
    QCOMPARE(p.betCount, 6);
    QCOMPARE(p.ownShares, 5);

    TChipProjInfo f;
    protocol::ParseProject(
        Answer("<Resp><project id=\"4\"><info lottype=\"25\" playtype=\"2\" addtime=\"2026-12-14 "
               "09:05:00\" allowprize=\"1\" isprize=\"0\"/>" +
               buy + "</project></Resp>"),
        &f, 1, "25", "demo");
    // The same attributes as above under lottery 25: playtype 2 no longer reaches play, and
    // settled comes out 0 although allowprize is 1.
    QCOMPARE(f.play, 0);
    QCOMPARE(f.settled, 0);
    QCOMPARE(f.betCount, 6);

    // Answers of "0" or "" leave the record as it was.
    protocol::ParseProject(Answer("0"), &f, 3, "23", "demo");
    // Never filled, so the -1 checked below is the record's own default for a chase that was not
    // read.
    TTraceProjInfo t;
    protocol::ParseChaseDetail(Answer(""), 23009, &t);
    // Still the id from the answer before; the 3 passed in the last call was not stored either.
    QCOMPARE(f.planNo, 4);
    QCOMPARE(t.chaseNo, -1);
    // The unclosed tags are rejected while the text is parsed, so no reader is needed to see the
    // exception.
    QVERIFY_THROWS_EXCEPTION(TXmlError, Answer("<Resp><project>"));
  }

  // Positions count every grandchild, so a "vs" between two matches leaves a gap
  // record; the array is emptied first.
  void matchPositionsCountEveryElement() {
    // The index runs on across parents: the match in a is 0, the vs is 1 and the match in b is 2.
    // Restarting the count at b would overwrite the first record.
    TArrLotTeamVS m = protocol::ParseMatchList(
        12, "match",
        Answer("<Resp><a><match itemid=\"1\" matchname=\"L\"/><vs itemid=\"2\"/></a>"
               "<b><match itemid=\"3\" matchname=\"M\"/></b></Resp>"));
    QCOMPARE(m.size(), size_t(3));
    QCOMPARE(m[0].itemid, 1);
    // The gap record keeps its default: the vs has itemid 2, but it is not the element asked for.
    QCOMPARE(m[1].itemid, 0);
    QCOMPARE(m[2].itemid, 3);
    QCOMPARE(m[2].league, std::string("M"));
    QCOMPARE(m[2].issue, 12);

    // With vs as the element name the time comes from matchdate instead of matchtime, and
    // matchname is not read.
    m = protocol::ParseMatchList(12, "vs",
                                 Answer("<Resp><a><vs itemid=\"2\" matchdate=\"2026-12-14 "
                                        "20:00:00\" matchname=\"ignored\"/></a></Resp>"));
    QCOMPARE(m.size(), size_t(1));
    QCOMPARE(Secs(m[0].matchTime), LocalSecs("2026-12-14 20:00:00"));
    QVERIFY(m[0].league.empty());
  }

  // Sets a flag instead of calling QSKIP, because a skip in initTestCase would skip the whole
  // class, including the tests that need no service. BETDESK_BETSVC overrides the path built in at
  // compile time.
  void initTestCase() {
    const QString betsvc = qEnvironmentVariable("BETDESK_BETSVC", BETSVC_PATH);
    if (betsvc.isEmpty() || !QFile::exists(betsvc)) {
      serviceMissing_ = true;
      return;
    }
    // Start reports trouble as text, so an empty string means success.
    const QString failure = svc_.Start(betsvc);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    qputenv("BETDESK_CONFIG_DIR", svc_.dir.filePath("config").toUtf8());

    const protocol::PoolSettings pool = svc_.Pool(&dispatcher_);
    protocol::CreatePooler(pool);
    // Uses the same address and key as the pool, so both routes reach the one service.
    channel_ = std::make_unique<TProtocolChannel>(pool.serviceUrl, pool.key);
    platform::TClock::Instance().UseSystemTime();
    // The service speaks Beijing time: its clock offset makes the plan times comparable.
    TDmLot(channel_.get()).Start();
    UserBaseInfo().userName = "demo";
    UserBaseInfo().password = svc_.password;
  }

  // The channel and the pool go before the service they talk to. If the service was not started
  // there is no pool to free, hence the check of the process state.
  void cleanupTestCase() {
    if (svc_.server.state() != QProcess::NotRunning) {
      channel_.reset();
      protocol::FreePooler();
      svc_.Stop();
    }
  }

  // Both forms of the plan-detail answer: the slow lottery's project and the
  // quick lottery's single-purchase row.
  void plansOfTheService_data() {
    QTest::addColumn<QString>("serviceNo");
    QTest::addColumn<int>("multiple");
    QTest::addColumn<int>("money");
    QTest::addColumn<QString>("bets");
    // The sums follow from 2 yuan a bet: one bet at multiple 2 costs 4, and at multiple 1 in the
    // next row it costs 2.
    QTest::newRow("project form") << "3" << 2 << 4 << "01 02 03 04 05 06+07";
    QTest::newRow("row form") << "23" << 1 << 2 << "R5|01 02 03 04 05";
  }

  void plansOfTheService() {
    if (serviceMissing_) QSKIP("betsvc is not built");
    QFETCH(QString, serviceNo);
    QFETCH(int, multiple);
    QFETCH(int, money);
    QFETCH(QString, bets);
    TDmLot dm(channel_.get());
    TRecordTable orders(TDmLot::OrderColumns());
    ReplaceRows(&orders,
                protocol::OrderRecords(
                    dm.Exchange("8214", Cred() + " lottype=\"" + serviceNo +
                                            "\" viewdate=\"7\" pageno=\"1\" state=\"0\" />")
                        .Answer(),
                    0));
    // Relies on the demonstration data holding exactly one order for this lottery. Qt Test runs
    // the slots in declaration order, so the purchase in chaseOfTheService comes later and cannot
    // add to this list.
    QCOMPARE(orders.RowCount(), 1);
    // The list supplies the id for the detail request, so the test does not depend on a fixed
    // number.
    const int id = orders.Value(0, "OptID").toInt();
    const TCommandReply answer = dm.Exchange(
        "8204",
        Cred("<trade") + QString(" projectid=\"%1\" lottype=\"%2\" />").arg(id).arg(serviceNo));
    TChipProjInfo p;
    protocol::ParseProject(answer.Answer(), &p, id, serviceNo.toStdString(),
                           UserBaseInfo().userName.toStdString());
    QCOMPARE(p.planNo, id);
    QCOMPARE(p.lottery, serviceNo.toInt());
    QCOMPARE(QString::fromStdString(p.initiator), QString("demo"));
    QCOMPARE(QString::fromStdString(p.betText), bets);
    QCOMPARE(p.multiple, multiple);
    QCOMPARE(p.money, money);
    QCOMPARE(p.betCount, 1);
    QCOMPARE(p.shares, 1);
    QVERIFY(p.shareMoney > 0);
    QCOMPARE(p.cancelled, 0);
    // An hour leaves room for the age of the order, yet would still expose a time shifted by
    // several zones. The comparison needs the clock offset that initTestCase fetched.
    QVERIFY(qAbs(FromTimePoint(p.time).secsTo(platform::TClock::Instance().ServiceNow())) < 3600);
  }

  void chaseOfTheService() {
    if (serviceMissing_) QSKIP("betsvc is not built");
    TDmLot dm(channel_.get());
    // The issue list is text with fields separated by semicolons, and the first field is the issue
    // number. The purchase below needs a current issue, so it is asked for instead of being
    // written into the test.
    const QString issue =
        QString::fromStdString(
            protocol::IssueListTextOf(
                "3", dm.Exchange("8201",
                                 "<trade lottype=\"3\" playtype=\"3\" expect=\"\" gettype=\"1\" />")
                         .Answer()))
            .section(';', 0, 0);
    QVERIFY(!issue.isEmpty());
    // One bet, multiples 1 and 2 over two issues: 2 x 3 = 6 yuan.
    const QString bought = dm.SendCommand(
        "8101", Cred("<trade") + " lottype=\"3\" playtype=\"1\" expect=\"" + issue +
                    "\" ishm=\"0\" touzhufs=\"0\" source=\"1\" zhushu=\"1\" beishu=\"1\" "
                    "allmoney=\"6\" basemoney=\"0\" title=\"t\" content=\"c\" "
                    "fileorcode=\"01 02 03 04 05 06+07\" iszh=\"1\" beishuArray=\"1,2\" "
                    "autoCancel=\"0\" cancelMoney=\"0\" />");
    // A successful purchase answers with P followed by the number, so mid(1) is the chase id; any
    // other reply is shown as the failure text.
    QVERIFY2(bought.startsWith('P'), qPrintable(bought));
    const int id = bought.mid(1).toInt();
    const TCommandReply answer =
        dm.Exchange("8216", Cred("<user") + QString(" lottype=\"3\" id=\"%1\" />").arg(id));
    TTraceProjInfo t;
    // The 51 is the caller's own lottery number and is stored as given, although the service was
    // asked for lottype 3.
    protocol::ParseChaseDetail(answer.Answer(), 51, &t);
    QCOMPARE(t.chaseNo, id);
    QCOMPARE(t.lottery, 51);
    QCOMPARE(QString::fromStdString(t.initiator), QString("demo"));
    QCOMPARE(QString::fromStdString(t.betText), QString("01 02 03 04 05 06+07"));
    QCOMPARE(t.issueCount, 2);
    QCOMPARE(t.startIssue, issue.toInt());
    QCOMPARE(t.money, 6);
    // The same 6 yuan as money, but scaled by 10000. All of it is still frozen at this point.
    QCOMPARE(t.allMoney, qint64(60000));
    QCOMPARE(t.frozenMoney, qint64(60000));
    QCOMPARE(QString::fromStdString(t.multiples), U("1,2倍"));
    QCOMPARE(t.stopTime, TRecTime{});
    QVERIFY(qAbs(FromTimePoint(t.time).secsTo(platform::TClock::Instance().ServiceNow())) < 3600);
  }

  void matchesOfTheService() {
    if (serviceMissing_) QSKIP("betsvc is not built");
    TDmLot dm(channel_.get());
    const QString issue =
        QString::fromStdString(
            protocol::IssueListTextOf(
                "25",
                dm.Exchange("8201",
                            "<trade lottype=\"25\" playtype=\"3\" expect=\"\" gettype=\"1\" />")
                    .Answer()))
            .section(';', 0, 0);
    QVERIFY(!issue.isEmpty());
    const TCommandReply answer =
        dm.Exchange("8209", "<trade lottype=\"25\" expect=\"" + issue + "\" newplay=\"\" />");
    const TArrLotTeamVS m = protocol::ParseMatchList(issue.toInt(), "match", answer.Answer());
    // On an empty list the start of the raw answer is printed, since it may hold the service's
    // error.
    QVERIFY2(!m.empty(), qPrintable(answer.text.left(300)));
    for (const TLotTeamVS& v : m) {
      QCOMPARE(v.issue, issue.toInt());
      QVERIFY(v.itemid > 0);
      QVERIFY(!v.home.empty() && !v.away.empty() && !v.league.empty());
      // Odds are scaled by 10000, so this asks for more than 1.0000.
      QVERIFY(v.odds3 > 10000 && v.odds1 > 10000 && v.odds0 > 10000);
      QVERIFY(v.saleEnd <= v.matchTime);
      // A saleEnd left at its default could also pass the check above, so this makes sure one was
      // really read.
      QVERIFY(Secs(v.saleEnd) > Secs(TRecTime{}));
    }
  }

 private:
  // Returns a tag that is still open; the caller adds its attributes and the closing slash. The
  // password is filled in before callers append their own %1 texts, so their arg calls cannot
  // touch it.
  QString Cred(const QString& open = "<user") const {
    return open + QString(" username=\"demo\" password=\"%1\"").arg(XmlAttr(svc_.password));
  }

  bool serviceMissing_ = false;
  LocalService svc_;
  TQtUiDispatcher dispatcher_;
  // Declared last and so destroyed first, ahead of the dispatcher and the service.
  std::unique_ptr<TProtocolChannel> channel_;
};

// The class with Q_OBJECT lives in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(RecordReadersTest)
#include "RecordReadersTest.moc"
