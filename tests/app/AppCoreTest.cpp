/*
 * Checks the client's core logic without a network or a window: settings files, text scrambling,
 * answer parsing, record tables, the issue countdown and the signed login address. Most tests feed
 * a short XML answer through Answer into a protocol reader and compare the fields; those that send
 * commands queue answers in a FakeChannel. Client settings, user data and the clock are
 * process-wide objects, so initTestCase must run first, and tests that pin the clock put it back
 * at their end. Functions ending in _data supply the rows for the test of the same name.
 */
#include <QCryptographicHash>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include "FakeChannel.h"
#include "app/AppSettings.h"
#include "app/ClientSettings.h"
#include "app/Countdown.h"
#include "app/RecordTable.h"
#include "app/Scramble.h"
#include "app/TDmLot.h"
#include "app/TUserBaseInfo.h"
#include "app/WebLogin.h"
#include "platform/Clock.h"
#include "protocol/Commands.h"

using namespace app;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The file is flushed and closed when f goes out of scope, so a settings object created after the
// call sees the whole text.
void WriteGbk(const QString& path, const QString& text) {
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QStringEncoder gbk("GBK");
  f.write(gbk(text));
}

// The tests share one fixed day, so expected times do not depend on when they run.
QDateTime At(int h, int m, int s) { return QDateTime(QDate(2026, 12, 14), QTime(h, m, s)); }

// An answer text parsed once, as the routes hand it to the readers.
struct Answer {
  // The node handed out by the conversion points into doc. An Answer written inline as an argument
  // lives until the full expression ends, which is long enough for the reader; a node must not be
  // kept beyond that.
  explicit Answer(const QString& text) : doc(protocol::ParseAnswer(text.toStdString())) {}
  operator pugi::xml_node() const { return protocol::AnswerRoot(doc); }
  protocol::TAnswerDoc doc;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

class AppCoreTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once before the first test. The trade host reappears in the WebRoot check,
  // and the merchant id and signing key go into the expected login signature, so changing a value
  // here breaks those comparisons.
  void initTestCase() {
    ClientSettings().scrambleKey = "k3Y!x9Q";
    ClientSettings().tradeHost = "http://trade.test/";
    ClientSettings().webSignKey = "0123456789abcdef";
    ClientSettings().merchantId = "1001";
  }

  void scrambleRoundTrip_data() {
    QTest::addColumn<QByteArray>("plain");
    QByteArray all;
    for (int b = 1; b < 255; ++b) all += char(b);
    QTest::newRow("ascii") << QByteArray("secret-pass 123");
    // The literal is in two parts because a, b and c are hex digits and would otherwise be taken
    // into the escape before them.
    QTest::newRow("gbk password") << QByteArray(
        "\xC3\xDC\xC2\xEB"
        "abc");  // 密码abc
    QTest::newRow("bytes 1-254") << all;
    QTest::newRow("empty") << QByteArray();
  }
  void scrambleRoundTrip() {
    QFETCH(QByteArray, plain);
    // The seeds cover both ends of a byte and its middle, where wrap-around in the byte arithmetic
    // would show.
    for (int seed : {0, 1, 128, 254, 255}) {
      const QByteArray hex = ScrambleBytes(plain, "k3Y!x9Q", seed);
      // Two hex digits carry the seed and two more each byte of text: the 15 bytes of "secret-pass
      // 123" give 32 digits, and empty text still gives 2.
      QCOMPARE(hex.size(), 2 + 2 * plain.size());
      QByteArray back;
      QVERIFY(UnscrambleBytes(hex, "k3Y!x9Q", &back));
      QCOMPARE(back, plain);
    }
  }

  void scrambleOfSameTextDiffersBySeed() {
    // The seed leads the output as two hex digits, so 7 appears as "07"; that is why
    // UnscrambleBytes needs no seed argument.
    QCOMPARE(ScrambleBytes("abc", "k3Y!x9Q", 7).left(2), QByteArray("07"));
    QVERIFY(ScrambleBytes("abc", "k3Y!x9Q", 7) != ScrambleBytes("abc", "k3Y!x9Q", 8));
    QCOMPARE(Unscramble(Scramble(U("张三的密码"))), U("张三的密码"));
  }

  // The first row has an odd length, the second an even length but letters outside the hex range,
  // so each reaches a different reason for refusing the text.
  void unscrambleGivesInputBackWhenNotAScramble_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("odd digits") << "abc";
    QTest::newRow("not hex") << "zz11";
    QTest::newRow("plain password") << "hello!";
  }
  void unscrambleGivesInputBackWhenNotAScramble() {
    QFETCH(QString, text);
    QCOMPARE(Unscramble(text), text);
    // Empty input holds not even a seed, and it too comes back empty.
    QCOMPARE(Unscramble(""), QString());
  }

  void settingsFilesAreReadInGbk() {
    QTemporaryDir dir;
    WriteGbk(dir.filePath("user_http.dat"),
             U("[System]\r\nagentid=12\r\ncorpinfo=客服热线：400-800-1234 \r\nagentinfo=代理\r\n"
               "[ulot]\r\n51=双色球\r\n10401= 重庆时时彩 \r\n"));
    WriteGbk(dir.filePath("lot.dat"), U("[lottery]\r\n52=福彩3D\r\n"));
    WriteGbk(dir.filePath("instping.ini"),
             U("[System]\r\nurl_webroot=abc\r\nurl_datroot=http://data.example/\r\n"
               "[lottery]\r\nPreEnd_10401=26\r\nPreEnd_23009=25\r\nPreEnd_21406=30\r\n"
               "PreEnd_13001=3\r\n"));
    TAppSettings s(dir.path());
    QVERIFY(s.LoadAppSettings());
    // Only the [ulot] entries of user_http.dat make up the list, with the blanks around a name
    // trimmed; the lottery in lot.dat is not among them.
    QCOMPARE(s.LotteryListLines(), QStringList({U("51=双色球"), U("10401=重庆时时彩")}));
    QCOMPARE(s.AgentId(), 12);
    QCOMPARE(s.AppName(), U("购彩客户端"));
    // Number 52 is named in lot.dat alone, so the name lookup reaches beyond the user's own list;
    // a number found nowhere gets a fixed placeholder name.
    QCOMPARE(s.LotteryName(52), U("福彩3D"));
    QCOMPARE(s.LotteryName(99), U("未知彩票"));
    // A stored 25 or 3 is kept, while 26 and 30 read as 2, the same value that 20406 gets with no
    // entry at all.
    QCOMPARE(s.PreEndMinutes(10401), 2);
    QCOMPARE(s.PreEndMinutes(23009), 25);
    QCOMPARE(s.PreEndMinutes(21406), 2);
    QCOMPARE(s.PreEndMinutes(13001), 3);
    QCOMPARE(s.PreEndMinutes(20406), 2);
    // The stored url_webroot is "abc", which is no web address, so the trade host set in
    // initTestCase is returned instead; url_datroot is a full address and is used as it stands.
    QCOMPARE(s.WebRoot(), QString("http://trade.test/"));
    QCOMPARE(s.DataRoot(), QString("http://data.example/"));
    // The label up to the full-width colon and the trailing blank are both removed, leaving the
    // bare number.
    QCOMPARE(s.CorpInfo(), QString("400-800-1234"));
    QCOMPARE(s.AgentInfo(), U("代理"));
  }

  void lotteryListIsWrittenBackInGbk() {
    QTemporaryDir dir;
    WriteGbk(dir.filePath("user_http.dat"), U("[System]\r\nagentid=1\r\n[ulot]\r\n51=双色球\r\n"));
    TAppSettings s(dir.path());
    s.LoadAppSettings();
    // LotteryList hands out the list itself, so the added entry is what SaveLotteryList writes.
    s.LotteryList().push_back({23009, U("11选5")});
    QVERIFY(s.SaveLotteryList());
    QFile f(dir.filePath("user_http.dat"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The raw bytes are compared because reading through TAppSettings could not show which
    // encoding was written. The literal is split so that the digit 5 does not extend the hex
    // escape.
    QVERIFY(
        bytes.contains("23009=11\xD1\xA1"
                       "5"));
    // Saving the list must leave the other sections of the same file in place.
    QVERIFY(bytes.contains("agentid=1"));
    // A second object has to read the file again, so this proves the round trip through the disk
    // and the order of the entries.
    TAppSettings again(dir.path());
    again.LoadAppSettings();
    QCOMPARE(again.LotteryListLines(), QStringList({U("51=双色球"), U("23009=11选5")}));
  }

  void formerHotlineIsReplacedAndWrittenBack() {
    QTemporaryDir dir;
    WriteGbk(dir.filePath("user_http.dat"), U("[System]\r\ncorpinfo=热线 400-111\r\n"));
    ClientSettings().hotlineOld = "400-111";
    ClientSettings().hotlineNew = "400-222";
    TAppSettings s(dir.path());
    // This call must come before the next check: reading the hotline is what swaps the old number
    // for the new one and stores it. The label in front of the number is gone too.
    QCOMPARE(s.CorpInfo(), QString("400-222"));
    QCOMPARE(TAppSettings(dir.path()).UserHttp().ReadString("System", "corpinfo", ""),
             QString("400-222"));
    // With the old number left set, the replacement would stay active for later tests, as the
    // settings object is shared.
    ClientSettings().hotlineOld.clear();
  }

  void applicationNameRules_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QString() << U("购彩客户端");
    // The phrase occurs twice in the stored name and only its first occurrence is widened, so the
    // second must come out unchanged.
    QTest::newRow("widened once") << U("Qelvo彩票代购客户端彩票代购客户端")
                                  << U("Qelvo彩票合买代购客户端彩票代购客户端");
    QTest::newRow("not a scramble, used as is") << U("我的客户端") << U("我的客户端");
  }
  void applicationNameRules() {
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QString value = stored;
    // This row has to reach ApplicationName scrambled, as a stored name would be. The other rows
    // go in as they are, which exercises the default name and the plain-text path.
    if (stored.startsWith("Qelvo")) value = Scramble(stored);
    QCOMPARE(ApplicationName(value), expected);
  }

  void optionsRoundTrip() {
    QTemporaryDir dir;
    TAppSettings s(dir.path());
    TAppSettings::TOptions o = s.ReadOptions();
    // The directory is empty, so these are the defaults: automatic update off, the other three
    // flags on.
    QVERIFY(!o.autoUpdate && o.autoKj && o.buyFail && o.useSysProxy);
    o.autoUpdate = true;
    o.buyFail = false;
    o.proxyIp = "10.0.0.1";
    o.pageConfig = 1;
    QVERIFY(s.WriteOptions(o));
    const TAppSettings::TOptions r = TAppSettings(dir.path()).ReadOptions();
    // One flag goes from off to on and another from on to off, so a reader that fell back to the
    // defaults would fail on both.
    QVERIFY(r.autoUpdate && !r.buyFail);
    QCOMPARE(r.proxyIp, QString("10.0.0.1"));
    QCOMPARE(r.pageConfig, 1);
  }

  void readXmlAttrTakesTheLastMatch() {
    // The last row has no v attribute. The last matching element decides even then, so the result
    // is empty and not the earlier "2".
    const QString a =
        "<Resp errcode=\"0000\"><rows><row v=\"1\"/><row v=\"2\"/><row/></rows></Resp>";
    QCOMPARE(Q(protocol::ReadXmlAttr(Answer(a), "row", "v")), QString());  // the last has none
    const QString b = "<Resp errcode=\"0000\"><rows><row v=\"1\"/><row v=\"2\"/></rows></Resp>";
    QCOMPARE(Q(protocol::ReadXmlAttr(Answer(b), "row", "v")), QString("2"));
    QCOMPARE(Q(protocol::ReadXmlAttr(Answer(b), "Resp", "errcode")), QString("0000"));
    QCOMPARE(Q(protocol::ReadXmlAttr(Answer(b), "rows", "v")), QString());
    // Mismatched tags make the Answer constructor itself throw, before any reader runs.
    QVERIFY_THROWS_EXCEPTION(TXmlError, Answer("<Resp><a></Resp>"));
  }

  void serviceLotteryNumbers() {
    // The start value "keep" shows whether the function wrote to its output: 41 is mapped to "25",
    // while the unknown 999 must leave the text alone.
    QString out = "keep";
    TDmLot::ServiceLotteryNo(41, &out);
    QCOMPARE(out, QString("25"));
    out = "keep";
    TDmLot::ServiceLotteryNo(999, &out);
    QCOMPARE(out, QString("keep"));
    QCOMPARE(TDmLot::ServiceLotteryNo(23009), QString("23"));
    QCOMPARE(TDmLot::ServiceLotteryNo(35), QString("5"));
    QCOMPARE(TDmLot::DefaultPlayType(19), QString("5"));
    QCOMPARE(TDmLot::DefaultPlayType(35), QString("7"));
    QCOMPARE(TDmLot::DefaultPlayType(51), QString("1"));
  }

  // Each command code has its own way of boiling an answer down to the short text the caller
  // wants.
  void reduceReply_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");
    QTest::newRow("balance yuan")
        << "8224" << U("<Resp errcode=\"0000\"><user><row money=\"￥1,234.50\"/></user></Resp>")
        << "1,234.50";
    QTest::newRow("dollar wins")
        << "8224"
        << U("<Resp errcode=\"0000\"><a><row money=\"$7.00\"/><row money=\"￥9.00\"/></a></Resp>")
        << "7.00";
    QTest::newRow("no marker") << "8230"
                               << "<Resp errcode=\"0000\"/>"
                               << "";
    // On errcode 0 a purchase yields the project id with a "P" in front; on another number it
    // yields errdesc, as the next row shows.
    QTest::newRow("buy ok") << "8101"
                            << "<Resp errcode=\"0000\"><project id=\"8812\"/></Resp>"
                            << "P8812";
    QTest::newRow("buy refused") << "8101" << U("<Resp errcode=\"1002\" errdesc=\"余额不足\"/>")
                                 << U("余额不足");
    // "x" is no number and counts as 0, so the answer is handled as a successful purchase.
    QTest::newRow("buy non-number code reads 0") << "8101"
                                                 << "<Resp errcode=\"x\"><project id=\"5\"/></Resp>"
                                                 << "P5";
    QTest::newRow("no records") << "8214" << U("<Resp errcode=\"0000\" errdesc=\"查询无数据\"/>")
                                << "0";
    QTest::newRow("password changed")
        << "8002" << U("<Resp errcode=\"0000\" errdesc=\"修改成功\"/>") << "0";
    QTest::newRow("password refused")
        << "8002" << U("<Resp errcode=\"9\" errdesc=\"原密码错误\"/>") << U("原密码错误");
    // The errcode is passed on as text, so its leading zeros survive; a conversion to a number
    // would turn "0012" into "12".
    QTest::newRow("8001") << "8001"
                          << "<Resp errcode=\"0000\"/>"
                          << "0000";
    QTest::newRow("8009") << "8009"
                          << "<Resp errcode=\"0012\"/>"
                          << "0012";
    // A code without a rule of its own returns the whole answer text.
    QTest::newRow("other unchanged") << "8201"
                                     << "<Resp/>"
                                     << "<Resp/>";
  }
  void reduceReply() {
    QFETCH(QString, code);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    // Reducing an answer sends nothing, so no channel is needed.
    TDmLot dm(nullptr);
    QCOMPARE(dm.ReduceReply(code, answer), expected);
  }

  void sendCommandAppliesOffsetsAndKeepsCallerResultOnFailure() {
    FakeChannel ch;
    TDmLot dm(&ch);
    platform::TClock& clock = platform::TClock::Instance();
    // 2026-12-14 10:00:00 Beijing time is 02:00:00 UTC.
    const qint64 secs = QDateTime(QDate(2026, 12, 14), QTime(2, 0, 0), Qt::UTC).toSecsSinceEpoch();
    // The local clock is pinned one minute behind the 10:00:00 in the queued answer, which is
    // where the expected offset of 60000 ms comes from.
    clock.SetNow(At(9, 59, 0));
    clock.SetClockOffsetMs(0);
    // An odd starting value of 5 makes it visible if a timestamp of 0 or "abc" were to overwrite
    // the offset.
    clock.SetTimestampOffsetMs(5);
    ch.QueuePlain("8247", QString("<Resp errcode=\"0000\" timestamp=\"0\"><time time=\"2026-12-14 "
                                  "10:00:00\" longtime=\"%1123\"/></Resp>")
                              .arg(secs));
    QCOMPARE(dm.SendCommand("8247", ""), QString("2026-12-14 10:00:00"));
    QCOMPARE(dm.LastServerTime(), QString("2026-12-14 10:00:00"));
    QCOMPARE(clock.ClockOffsetMs(), qint64(60000));
    QCOMPARE(clock.TimestampOffsetMs(), qint64(5));  // a timestamp of 0 changes nothing
    ch.QueuePlain("9009", "<Resp errcode=\"0000\" timestamp=\"abc\"/>");
    QCOMPARE(dm.SendCommand("9009", ""), QString("<Resp errcode=\"0000\" timestamp=\"abc\"/>"));
    QCOMPARE(clock.TimestampOffsetMs(), qint64(5));
    // A dead post leaves the caller's result.
    QCOMPARE(dm.SendCommand("8224", "", "before"), QString("before"));
    // The clock is a single shared instance, so pinned time and offsets would otherwise carry over
    // into the following tests.
    clock.SetClockOffsetMs(0);
    clock.SetTimestampOffsetMs(0);
    clock.UseSystemTime();
  }

  // The time request is the command builder's body, byte for byte, and a
  // garbled time answer leaves the clock alone instead of escaping the caller.
  void serverTimeBodiesAndGarbledAnswers() {
    FakeChannel ch;
    TDmLot dm(&ch);
    // The answer breaks off inside the time element, so it cannot be parsed; Start must swallow
    // that and return normally.
    ch.QueuePlain("8247", "<Resp errcode=\"0000\"><time time=\"2026-12-14 10:00:00\"");
    dm.Start();
    QVERIFY(!dm.FetchServiceTime().isValid());  // no answer queued: the post failed
    ch.QueuePlain("8247", "<Resp errcode=\"0000\"><time time=\"2026-12-14 10:00:00\"/></Resp>");
    QCOMPARE(dm.FetchServiceTime(), At(10, 0, 0));
    // The channel also records the post that got no answer, so three requests are listed: the one
    // from Start with its own body, then one for each of the first two FetchServiceTime calls.
    const auto sent = ch.SentOf("8247");
    QCOMPARE(sent.size(), 3);
    QCOMPARE(sent[0].body.toStdString(), protocol::commands::ServerTimeAtStartup());
    QCOMPARE(sent[1].body.toStdString(), protocol::commands::ServerTime());
    QCOMPARE(sent[2].body.toStdString(), protocol::commands::ServerTime());
    // The same damage is repeated here for FetchServiceTime, which reports it as an invalid time.
    ch.QueuePlain("8247", "<Resp errcode=\"0000\"><time");
    QVERIFY(!dm.FetchServiceTime().isValid());
  }

  void issueListDropsClosedRowsAndKeepsMatchForm() {
    TDmLot dm(nullptr);
    dm.ParseIssueList(
        Answer("<Resp errcode=\"0000\"><list>"
               "<row expect=\"2026144\" allowbuy=\"1\" buyendtime=\"2026-12-15 19:30:00\" "
               "upfileendtime=\"2026-12-15 18:00:00\"/>"
               "<row expect=\"2026145\" allowbuy=\"0\" buyendtime=\"x\" upfileendtime=\"y\"/>"
               "</list></Resp>"),
        false);
    // The second row has allowbuy 0 and is dropped, so its unreadable times do no harm.
    QCOMPARE(dm.IssueList().size(), size_t(1));
    const QString line = dm.IssueListLines()[0];
    // A line is the issue number followed by named times. EndTime and DsDg take buyendtime, while
    // the two upload entries at the end take the earlier upfileendtime.
    QVERIFY(line.startsWith("2026144=EndTime=2026-12-15 19:30:00;DsDg=2026-12-15 19:30:00;"));
    QVERIFY(
        line.endsWith(";WanCy=2026-12-15 19:30:00;DsUp=2026-12-15 18:00:00;"
                      "DsWanUp=2026-12-15 18:00:00"));
    dm.ParseIssueList(Answer("0"), false);  // left untouched
    QCOMPARE(dm.IssueList().size(), size_t(1));
    // With true as the second argument the rows are read by lotissue and endtime, and no allowbuy
    // is needed. The former list is replaced, so the size stays 1.
    dm.ParseIssueList(
        Answer("<Resp><l><row lotissue=\"261214\" endtime=\"2026-12-14 20:00:00\"/></l></Resp>"),
        true);
    QCOMPARE(dm.IssueList().size(), size_t(1));
    QVERIFY(dm.IssueListLines()[0].startsWith("261214=EndTime=2026-12-14 20:00:00;"));
    // The row has a single endtime, and it fills every one of the twelve times in the line.
    QCOMPARE(dm.IssueListLines()[0].count("2026-12-14 20:00:00"), 12);
  }

  void issueListTexts() {
    const QString a =
        "<Resp><expect expect=\"1\"/><g><row lotissue=\"2\" expect=\"3\"/></g></Resp>";
    // The row carries both attributes, and lotissue wins over expect here, giving 2 and not 3.
    QCOMPARE(Q(protocol::IssueListText(Answer(a))), QString("1;2"));
    QCOMPARE(Q(protocol::IssueListTextOf("25", Answer(a))), QString("1;2"));
    // For "23" the row adds nothing and only the expect element counts; for "3" the expect
    // attribute is read from both, giving 1 and 3.
    QCOMPARE(Q(protocol::IssueListTextOf("23", Answer(a))), QString("1"));
    QCOMPARE(Q(protocol::IssueListTextOf("3", Answer(a))), QString("1;3"));
  }

  void quickIssuesReadBadTimesAs1900() {
    // The second entry has a lottery id and a time that cannot be read. It is kept with the
    // fallback values 0 and 1900-01-01, so callers must be ready to meet them.
    const TArrBaseIssue issues = protocol::ParseQuickIssues(
        Answer("<Resp errcode=\"0000\"><i lotid=\"23009\" expect=\"26121401\" "
               "endtime=\"2026-12-14 09:08:00\" guanfangendtime=\"2026-12-14 09:10:00\" "
               "issale=\"0\"/><i lotid=\"x\" expect=\"26121402\" endtime=\"bad\"/></Resp>"));
    QCOMPARE(int(issues.size()), 2);
    QCOMPARE(issues[0].issue, 26121401);
    QCOMPARE(FromTimePoint(issues[0].officialEndTime), At(9, 10, 0));
    QCOMPARE(issues[1].lottery, 0);
    QCOMPARE(FromTimePoint(issues[1].endTime), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
  }

  void noticeLines() {
    QCOMPARE(Q(protocol::NoticeText(Answer(""))), QString());
    // The line break stands between notices only, with none after the last.
    QCOMPARE(Q(protocol::NoticeText(Answer(
                 U("<Resp><ad><row adcontent=\"一\"/><row adcontent=\"二\"/></ad></Resp>")))),
             U("一\r\n二"));
  }

  void drawRecordsAndSharedDrawName() {
    const QString a =
        "<Resp><list><info isopen=\"1\" expect=\"2026100\" endtime=\"2026-12-13 20:30:00\" "
        "code=\"123\"/><info isopen=\"1\" expect=\"2026100\" code=\"12345\"/>"
        "<info isopen=\"0\" expect=\"2026101\" code=\"\"/></list></Resp>";
    // For lottery "5" the three-digit row drops out although it has the same issue number as the
    // five-digit one. Lottery "3" keeps both, and the row with isopen 0 is left out in either
    // case.
    TArrBaseIssue issues = protocol::ParseIssueRecords("5", "排列五", Answer(a));
    QCOMPARE(int(issues.size()), 1);
    QCOMPARE(issues[0].code, std::string("12345"));
    issues = protocol::ParseIssueRecords("3", "", Answer(a));
    QCOMPARE(int(issues.size()), 2);
    QCOMPARE(issues[0].lottery, 3);

    const QString b =
        "<Resp><l><info isopen=\"1\" expect=\"1\" code=\"c1\" ballcode=\"b1\"/>"
        "<info isopen=\"1\" expect=\"2\" code=\"c2\" ballcode=\"b2\"/></l></Resp>";
    // The list still holds the records from above. Finding issue 2 at index 0 shows that the call
    // replaces them and does not append.
    QVERIFY(protocol::ParseDrawCodes(Answer(b), "23", &issues));
    QCOMPARE(issues[0].issue, 2);  // last to first
    QCOMPARE(issues[0].code, std::string("b2"));
    // The lottery number picks the attribute: "23" reads ballcode and "16" reads code.
    QVERIFY(protocol::ParseDrawCodes(Answer(b), "16", &issues));
    QCOMPARE(issues[0].code, std::string("c2"));
    QVERIFY(!protocol::ParseDrawCodes(Answer("<Resp/>"), "16", &issues));
  }

  void drawInfoPrizeForms_data() {
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("names");
    // Every read info overwrites the single values; the prize lists grow.
    QTest::newRow("form 1 reads children 1 and 2, then 3") << 1 << "9"
                                                           << "a,b";
    // The third child of the first info is the note element, which yields no name; z then comes
    // from the second info.
    QTest::newRow("form 2: child 3 is no prize, then all") << 2 << "9"
                                                           << "z";
    // The code "01 02|07" is split at the bar, so only the part before it is expected here.
    QTest::newRow("form 3 reads the first info") << 3 << "01 02"
                                                 << "a,b,c";
    QTest::newRow("form 4 reads the second info") << 4 << "9"
                                                  << "z";
  }
  void drawInfoPrizeForms() {
    QFETCH(int, form);
    QFETCH(QString, code);
    QFETCH(QString, names);
    const QString a =
        "<Resp><l><info isopen=\"1\" endtime=\"2026-12-13 20:30:00\" code=\"01 02|07\" "
        "sale=\"100\" balance=\"x\"><prize name=\"a\" money=\"1\" count=\"1\"/>"
        "<prize name=\"b\" money=\"2\" count=\"2\"/><note/><prize name=\"c\" money=\"3\" "
        "count=\"3\"/></info><info isopen=\"1\" code=\"9\"><prize name=\"z\" money=\"9\" "
        "count=\"9\"/></info></l></Resp>";
    TDrawInfoRec rec;
    // The info elements carry no issue number, so the one in the record is the last argument.
    protocol::ParseDrawInfo(Answer(a), 33, form, &rec, "2026100");
    QCOMPARE(Q(rec.code), code);
    QCOMPARE(Q(rec.prizeNames), names);
    QCOMPARE(Q(rec.issue), QString("2026100"));
    if (form == 3) {
      QCOMPARE(Q(rec.code2), QString("07"));
      QCOMPARE(rec.sales, qint64(100));
      // The balance is "x", which reads as 0, while the readable sale of 100 is kept beside it.
      QCOMPARE(rec.pool, qint64(0));
    }
  }

  // Positions count every grandchild; later plays fill the rows "spf" made.
  void oddsListsFillRowsByPosition() {
    // The five rows at the start are cut to three, because the "spf" call sizes the array by the
    // elements it finds: note, match 7 and match 8.
    TArrOddSp odds(5);
    protocol::ParseOddsList(
        26121, "spf", &odds,
        Answer("<Resp><l><note/><match itemid=\"7\" sp3=\"1.85\" sp1=\"3.2\" sp0=\"x\"/></l>"
               "<l><match itemid=\"8\" sp3=\"2.5\"/></l></Resp>"),
        "match");
    QCOMPARE(int(odds.size()), 3);
    QCOMPARE(odds[0].itemid, 0);
    QCOMPARE(odds[1].itemid, 7);
    QCOMPARE(odds[1].issue, 26121);
    // Odds are stored as whole numbers in ten-thousandths, so 1.85 becomes 18500. The slots follow
    // the order win 3, draw 1, loss 0, and the unreadable sp0 gives 0.
    QCOMPARE(odds[1].spf[0], int64_t(18500));
    QCOMPARE(odds[1].spf[1], int64_t(32000));
    QCOMPARE(odds[1].spf[2], int64_t(0));
    QCOMPARE(odds[2].itemid, 8);

    odds[1].cbf[9] = 123;  // 5:0 has no attribute: its slot stays
    // Counting runs on across both groups: note is 0, the full match 1, the empty match 2 and the
    // last match 3. Only rows 0 to 2 exist, so the last one is ignored.
    protocol::ParseOddsList(
        26121, "cbf", &odds,
        Answer("<Resp><l><note/><match spcbf10=\"6.5\" spcbf90=\"40\" spcbf09=\"80\" "
               "spcbf99=\"300\" spcbf42=\"55\"/></l><l><match/><match spcbf10=\"1\"/></l></Resp>"),
        "match");
    QCOMPARE(odds[1].cbf[0], int64_t(65000));
    QCOMPARE(odds[1].cbf[8], int64_t(550000));
    // The scores 90, 09 and 99 fill slots 12, 25 and 30, which lie apart from those of exact
    // scores such as 1:0 in slot 0 and 4:2 in slot 8.
    QCOMPARE(odds[1].cbf[12], int64_t(400000));
    QCOMPARE(odds[1].cbf[25], int64_t(800000));
    QCOMPARE(odds[1].cbf[30], int64_t(3000000));
    QCOMPARE(odds[1].cbf[9], int64_t(123));
    QCOMPARE(int(odds.size()), 3);  // the element at position 3 had no row

    protocol::ParseOddsList(26121, "bqc", &odds,
                            Answer("<Resp><l><match spbqc33=\"4\" spbqc00=\"5\"/></l></Resp>"),
                            "match");
    // The single match stands at position 0 and therefore fills row 0, although that row came from
    // the note and has itemid 0. Rows are matched by place and not by id.
    QCOMPARE(odds[0].bqc[0], int64_t(40000));
    QCOMPARE(odds[0].bqc[8], int64_t(50000));
  }

  void accountRecordsSplitInAndOut() {
    TRecordTable t(TDmLot::AccountColumns());
    AppendRows(&t, protocol::AccountRecords(
                       Answer("<Resp><l><row up_paycode=\"a\" up_inout=\"1\" up_paymoney=\"10\"/>"
                              "<row up_paycode=\"b\" up_paymoney=\"11\"/>"
                              "<row up_paycode=\"c\" up_inout=\"2\" up_paymoney=\"12\"/>"
                              "<row up_paycode=\"d\" up_inout=\"in\" up_paymoney=\"13\"/>"
                              "</l></Resp>")));
    QCOMPARE(t.RowCount(), 4);
    // Only up_inout "2" counts as money in. A missing value and the unreadable "in" are both
    // booked as money out, like "1".
    const double out[] = {10, 11, 0, 13};
    const double in[] = {0, 0, 12, 0};
    for (int r = 0; r < 4; ++r) {
      QCOMPARE(t.Value(r, "OutMoney").toDouble(), out[r]);
      QCOMPARE(t.Value(r, "InMoney").toDouble(), in[r]);
    }
  }

  void orderAndChaseRecordsFilterByKind_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<int>("playId");
    // Kinds 0 to 2 select groups of wtype values and leave PlayID at 0. Kinds 3 and 5 each pick a
    // single wtype, 1 and 7, and set PlayID to 3 and 7.
    QTest::newRow("all") << 0 << QStringList({"1", "3", "5", "7"}) << 0;
    QTest::newRow("own purchases") << 1 << QStringList({"1", "3"}) << 0;
    QTest::newRow("syndicates") << 2 << QStringList({"5"}) << 0;
    QTest::newRow("kind 3") << 3 << QStringList({"1"}) << 3;
    QTest::newRow("kind 5") << 5 << QStringList({"7"}) << 7;
  }
  void orderAndChaseRecordsFilterByKind() {
    QFETCH(int, kind);
    QFETCH(QStringList, ids);
    QFETCH(int, playId);
    QString orders = "<Resp><l>", chases = "<Resp><l>";
    // The id equals the wtype in each generated row, so the ids that remain name the types that
    // passed the filter.
    for (const char* w : {"1", "3", "5", "7"}) {
      orders +=
          QString("<row project_id=\"%1\" wtype=\"%1\" lottype=\"51\" allmoney=\"4\"/>").arg(w);
      chases += QString(
                    "<row tl_id=\"%1\" tl_wtype=\"%1\" tl_freezemoney=\"10\" "
                    "tl_costmoney=\"4\" tl_beishustr=\"2\"/>")
                    .arg(w);
    }
    orders += "</l></Resp>";
    chases += "</l></Resp>";
    TRecordTable o(TDmLot::OrderColumns());
    // This leftover row must vanish: ReplaceRows empties the table first, whereas AppendRows, used
    // in other tests, adds to it.
    o.AppendRow({{"OptID", "stale"}});
    ReplaceRows(&o, protocol::OrderRecords(Answer(orders), kind));
    TRecordTable c(TDmLot::ChaseColumns());
    ReplaceRows(&c, protocol::ChaseRecords(Answer(chases), kind));
    QCOMPARE(o.RowCount(), ids.size());
    QCOMPARE(c.RowCount(), ids.size());
    for (int r = 0; r < ids.size(); ++r) {
      QCOMPARE(o.Value(r, "OptID").toString(), ids[r]);
      QCOMPARE(o.Value(r, "PlayID").toInt(), playId);
      // The chip money is what is still frozen less what has been spent: 10 - 4 = 6.
      QCOMPARE(c.Value(r, "ChipMoney").toDouble(), 6.0);
      QCOMPARE(c.Value(r, "BeiShu").toString(), U("2倍"));
    }
    ReplaceRows(&o, protocol::OrderRecords(Answer("0"), kind));  // emptied even without records
    QCOMPARE(o.RowCount(), 0);
  }

  void projectBuyersSkipRowsWithoutUser() {
    TRecordTable t(TDmLot::BuyerColumns());
    AppendRows(&t, protocol::ProjectBuyers(Answer(
                       "<Resp><project><b username=\"u1\" num=\"2\" paymoney=\"4\"/><b num=\"1\"/>"
                       "<b username=\"u2\" num=\"x\"/></project></Resp>")));
    QCOMPARE(t.RowCount(), 2);
    // The buyer without a name uses up no number, so u2, the third element, gets ID 2.
    QCOMPARE(t.Value(1, "ID").toInt(), 2);
    QCOMPARE(t.Value(1, "BuyCount").toInt(), 0);
  }

  void countdown_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("pre");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("led");
    QTest::addColumn<bool>("afterClose");
    QTest::addColumn<bool>("refetch");
    // The issue closes at 10:00:00, officially at 10:02:00.
    QTest::newRow("well before") << At(9, 50, 0) << 2 << "0"
                                 << "00:08:00" << false << false;
    // With a margin of three minutes the display reaches zero at 9:57:00, so half a minute later
    // it stays at zero and does not go negative.
    QTest::newRow("inside the pre-close minutes") << At(9, 57, 30) << 3 << "0"
                                                  << "00:00:00" << false << false;
    QTest::newRow("at the close") << At(10, 0, 0) << 2 << "0"
                                  << "00:00:00" << false << false;
    // After the close the display changes to plain seconds up to the official close: 120 - 1 =
    // 119.
    QTest::newRow("after the close") << At(10, 0, 1) << 2 << "0"
                                     << "119" << true << false;
    QTest::newRow("at the official close") << At(10, 2, 0) << 2 << "0"
                                           << "0" << true << true;
    // A timer can miss the exact second, so refetch has to hold for later times as well and not
    // just at 10:02:00.
    QTest::newRow("a skipped tick past it") << At(10, 2, 3) << 2 << "0"
                                            << "0" << true << true;
    // An hour is still left, but flag "1" overrides it and the display shows zeros.
    QTest::newRow("sale stopped") << At(9, 0, 0) << 2 << "1"
                                  << "00:00:00" << false << false;
    QTest::newRow("hours") << At(7, 0, 0) << 0 << "0"
                           << "03:00:00" << false << false;
  }
  void countdown() {
    QFETCH(QDateTime, now);
    QFETCH(int, pre);
    QFETCH(QString, flag);
    QFETCH(QString, led);
    QFETCH(bool, afterClose);
    QFETCH(bool, refetch);
    const TCountdownView v = CountdownAt(At(10, 0, 0), At(10, 2, 0), now, pre, flag);
    QCOMPARE(v.led, led);
    QCOMPARE(v.afterClose, afterClose);
    QCOMPARE(v.refetch, refetch);
    QCOMPARE(v.stopped, flag == "1");
    // The plain seconds need a narrower display than the hh:mm:ss form.
    QCOMPARE(v.ledWidth, afterClose ? 60 : 144);
  }

  void signedWebLoginUrl() {
    UserBaseInfo().userName = U("张 三");
    // The password contains "&" and "=", which would break the address apart if left unescaped;
    // the user name brings a space and non-ASCII letters.
    UserBaseInfo().password = "p&w=1";
    platform::TClock::Instance().SetNow(At(10, 0, 0));
    // Adding 61000 ms to the pinned 10:00:00 gives the 10:01:01 expected as createtime.
    platform::TClock::Instance().SetTimestampOffsetMs(61000);
    // These two actions have no login address and yield an empty string.
    QCOMPARE(SignedWebLoginUrl("autobuy", 51, "http://root/"), QString());
    QCOMPARE(SignedWebLoginUrl("autobuyone", 51, "http://root/"), QString());
    // This page needs no signature: its address is built on the root passed in, and the trade host
    // plays no part.
    QCOMPARE(SignedWebLoginUrl("kjgg", 51, "http://root/"),
             QString("http://root/SoftInterFace/UserAction/CltAct.asp?uid=0&LotID=51&act=kjgg"));
    const QString url = SignedWebLoginUrl("addmoney", 51, "http://root/");
    const QString u = UrlEscapeBytes(U("张 三").toUtf8());
    QCOMPARE(u, QString("%E5%BC%A0+%E4%B8%89"));
    // The signed text holds the user name escaped but the password raw, whereas the address
    // carries the password escaped. The key ends the signed text and never appears in the address.
    const QByteArray signText = "signtype=1&merchantacctid=1001&username=" + u.toLatin1() +
                                "&password=p&w=1&createtime=2026-12-14 10:01:01"
                                "&key=0123456789abcdef";
    // The digest is compared in upper-case hex, so the letter case is part of what is checked.
    const QString sign =
        QCryptographicHash::hash(signText, QCryptographicHash::Md5).toHex().toUpper();
    QCOMPARE(url,
             "http://trade.test/user/login.go?input_charset=UTF-8&signtype=1&merchantacctid="
             "1001&username=" +
                 u +
                 "&password=p%26w%3D1&createtime=2026-12-14 10:01:01"
                 "&signmsg=" +
                 sign + "&backurl=/trade/index.html?path=/user/manage/addmoney.html");
    platform::TClock::Instance().SetTimestampOffsetMs(0);
    platform::TClock::Instance().UseSystemTime();
  }
};

// QTEST_MAIN supplies main and runs the private slots. The test class is declared in a .cpp file,
// so its moc output has to be included below for the meta-object code to be built.
QTEST_MAIN(AppCoreTest)
#include "AppCoreTest.moc"
