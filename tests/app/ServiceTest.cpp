// The client's layers against a running betsvc: a fresh database with the
// demonstration data and a test key, on a free loopback port.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "LocalService.h"
#include "app/AppSettings.h"
#include "app/ProtocolChannel.h"
#include "app/RecordTable.h"
#include "app/TDmLot.h"
#include "app/TUserBaseInfo.h"
#include "app/TfrmLogin.h"
#include "app/TfrmMain.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "protocol/SigningKey.h"

using namespace app;

namespace {
// Drives the data module, the login dialog and the main window against one betsvc that
// initTestCase starts and cleanupTestCase stops. The pool, the global channel and the clock are
// shared by all tests, while init resets the user before each one. Requests go out either
// synchronously through TDmLot or asynchronously through Post and the windows. The asynchronous
// ones finish only while the event loop runs, so those tests wait with a time limit.
QString U(const char* s) { return QString::fromUtf8(s); }
}  // namespace

class ServiceTest : public QObject {
  Q_OBJECT

 private slots:
  // Here a skip is right: it skips every test of the class, and each of them needs the service.
  void initTestCase() {
    const QString betsvc = qEnvironmentVariable("BETDESK_BETSVC", BETSVC_PATH);
    if (betsvc.isEmpty() || !QFile::exists(betsvc)) QSKIP("betsvc is not built");
    const QString failure = svc_.Start(betsvc);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    qputenv("BETDESK_CONFIG_DIR", svc_.dir.filePath("config").toUtf8());

    const protocol::PoolSettings pool = svc_.Pool(&dispatcher_);
    protocol::CreatePooler(pool);
    channel_ = std::make_unique<TProtocolChannel>(pool.serviceUrl, pool.key);
    // The login dialog is built without a channel argument, so the channel is also registered
    // globally. It has to be withdrawn before channel_ is destroyed.
    SetChannel(channel_.get());
    platform::TClock::Instance().UseSystemTime();
  }

  // The global pointer is cleared before its object goes, and the pool is freed while the service
  // still runs. With no service started only the first two steps do anything.
  void cleanupTestCase() {
    SetChannel(nullptr);
    channel_.reset();
    if (svc_.server.state() != QProcess::NotRunning) {
      protocol::FreePooler();
      svc_.Stop();
    }
  }

  // Runs before every test. Without the fresh record, the loggedIn flag set by a main window test
  // would carry over into later ones.
  void init() {
    UserBaseInfo() = TUserBaseInfo();
    UserBaseInfo().userName = "demo";
    UserBaseInfo().password = svc_.password;
  }

  // The time answer sets the clock: the service speaks Beijing time.
  void serviceTimeSetsTheClockOffset() {
    TDmLot dm(channel_.get());
    // Clears any offset left from before, so the match below can only come from this Start.
    platform::TClock::Instance().SetClockOffsetMs(0);
    dm.Start();
    const QDateTime server = QDateTime::fromString(dm.LastServerTime(), "yyyy-MM-dd HH:mm:ss");
    QVERIFY2(server.isValid(), qPrintable(dm.LastServerTime()));
    const QDateTime serviceNow = platform::TClock::Instance().ServiceNow();
    // Two seconds cover the whole-second server text and the time that passes between the two
    // readings.
    QVERIFY2(qAbs(serviceNow.secsTo(server)) <= 2,
             qPrintable(serviceNow.toString() + " / " + server.toString()));
    QCOMPARE(dm.FetchServiceTime().isValid(), true);
  }

  void balanceOnThePlainRoute() {
    TDmLot dm(channel_.get());
    const QString body =
        QString("<user username=\"demo\" password=\"%1\" />").arg(XmlAttr(svc_.password));
    QString amount = dm.SendCommand("8224", body);
    amount.remove(',').remove('"');
    QVERIFY2(amount.toDouble() > 0, qPrintable(amount));
    // A wrong password is refused: no amount, the answer comes back.
    const QString refused = dm.SendCommand("8224", "<user username=\"demo\" password=\"nope\" />");
    QVERIFY(refused.contains("errcode"));
  }

  void issueAnswersFeedTheReaders() {
    TDmLot dm(channel_.get());
    QString quick =
        Post("8201", "<trade lottype=\"23\" playtype=\"3\" expect=\"\" gettype=\"1\" />");
    // The parsed document is a temporary that lives until the end of this statement, long enough
    // for the reader to copy out the issues.
    const TArrBaseIssue issues = protocol::ParseQuickIssues(
        protocol::AnswerRoot(protocol::ParseAnswer(quick.toStdString())));
    QVERIFY(!issues.empty());
    const QDateTime now = platform::TClock::Instance().ServiceNow();
    // The last issue must still be open, or there would be nothing to count down to.
    QVERIFY(FromTimePoint(issues.back().endTime) > now);
    // Sales close no later than the official end; equal times are allowed.
    QVERIFY(FromTimePoint(issues[0].officialEndTime) >= FromTimePoint(issues[0].endTime));

    const QString slow =
        Post("8201", "<trade lottype=\"3\" playtype=\"3\" expect=\"\" gettype=\"1\" />");
    // Fills the issue list inside dm, which the next lines read back both as records and as text
    // lines.
    dm.ParseIssueList(protocol::AnswerRoot(protocol::ParseAnswer(slow.toStdString())), false);
    QVERIFY(!dm.IssueList().empty());
    QVERIFY(dm.IssueListLines()[0].contains(";DsWanUp="));
    QVERIFY(protocol::ParseSaleDeadlines(dm.IssueList()[0].deadlinesText).DsDg.has_value());

    const QString notices = Post("8229", "<Query softID=\"721\"/>");
    const std::string text =
        protocol::NoticeText(protocol::AnswerRoot(protocol::ParseAnswer(notices.toStdString())));
    QVERIFY(!text.empty());
  }

  void accountRecordsOnRealAnswers() {
    TDmLot dm(channel_.get());
    const QString body = QString(
                             "<user username=\"demo\" password=\"%1\" type=\"0\" "
                             "viewdate=\"30\"  pageno=\"1\"/>")
                             .arg(XmlAttr(svc_.password));
    const TCommandReply answer = dm.Exchange("8213", body);
    TRecordTable t(TDmLot::AccountColumns());
    AppendRows(&t, protocol::AccountRecords(answer.Answer()));
    QVERIFY2(t.RowCount() > 0, qPrintable(answer.text.left(300)));
    // An account entry moves money one way, so either column may be zero, but not both.
    QVERIFY(t.Value(0, "InMoney").toDouble() > 0 || t.Value(0, "OutMoney").toDouble() > 0);
  }

  // A wrong verification code is a refusal by the service, and it is counted.
  void wrongVerificationCodeIsARefusal() {
    // Catches the message box, so its text can be checked and no dialog waits for a user.
    platform::TMessageBoxHook boxes;
    // The count is static and outlives a dialog, so it is reset to make the 1 below exact.
    TfrmLogin::ResetRefusedCount();
    TfrmLogin dlg;
    dlg.findChild<QLineEdit*>("edtID")->setText("demo");
    dlg.findChild<QLineEdit*>("edtPwd")->setText(svc_.password);
    dlg.findChild<QLineEdit*>("edtyzm")->setText("xxxx");
    dlg.LoadVerifyImage();
    QVERIFY(!dlg.findChild<QLabel*>("Image1")->pixmap().isNull());
    dlg.btnLoginClick();
    // The password is right and only the code is wrong, yet the message speaks of a wrong user
    // name or password: one text covers both refusals.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.LastText(), U("用户名或密码错误，请重新登录！"), 20000);
    QCOMPARE(TfrmLogin::RefusedCount(), 1);
    QVERIFY(!IsLoggedIn());
  }

  void mainWindowCountsDownAnIssueOfTheService() {
    QTemporaryDir data;
    platform::SetDataFolder(data.path());
    QFile f(data.filePath("user_http.dat"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The names are written as raw GBK bytes. The literal is split before the 5 because a hex
    // escape takes every hex digit that follows and would swallow it.
    f.write(
        "[ulot]\r\n23009=11\xD1\xA1"
        "5\r\n51=\xCB\xAB\xC9\xAB\xC7\xF2\r\n");
    // Closing flushes the text to disk before the window is created.
    f.close();
    UserBaseInfo().loggedIn = true;
    TAppSettings settings;
    TDmLot dm(channel_.get());
    dm.Start();
    TfrmMain w(&settings, &dm);
    w.show();
    QTRY_VERIFY_WITH_TIMEOUT(!w.QuickIssues().empty(), 20000);
    const QString led = w.findChild<QLabel*>("ledQuickEndTime")->text();
    // The countdown shows either a time of three two-digit parts or a bare number, and both are
    // accepted.
    QVERIFY2(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$|^\\d+$").match(led).hasMatch(),
             qPrintable(led));
    QVERIFY(!w.findChild<QLabel*>("lblIssue")->text().isEmpty());
    // The label shows a dash until the balance arrives, so the wait is for any other text before
    // it is read as a number.
    QTRY_VERIFY_WITH_TIMEOUT(w.findChild<QLabel*>("lblUserBalance")->text() != "-", 20000);
    QVERIFY(w.findChild<QLabel*>("lblUserBalance")->text().toDouble() > 0);
    QVERIFY(w.SelectLottery(51, true, false));
    auto* issues = w.findChild<QComboBox*>("cbxIssue");
    QTRY_VERIFY_WITH_TIMEOUT(issues->count() > 0, 20000);
    QVERIFY(!w.findChild<QLabel*>("lblSlowEndTime")->text().isEmpty());
    platform::TMessageBoxHook yes;
    // The Yes is queued before close, so a question asked on closing is answered at once.
    yes.QueueAnswer(platform::TMsgAnswer::Yes);
    w.close();
  }

  // The main window keeps the clock offset fresh with an asynchronous time
  // request that the service answers like the start-up one.
  void mainWindowRefreshesTheClockInTheBackground() {
    QTemporaryDir data;
    platform::SetDataFolder(data.path());
    TAppSettings settings;
    TDmLot dm(channel_.get());
    TfrmMain w(&settings, &dm);
    platform::TClock& clock = platform::TClock::Instance();
    // A value the true offset will not plausibly equal, so any change shows that the background
    // answer has arrived.
    clock.SetClockOffsetMs(-3600 * 1000);  // an hour wrong
    w.RefreshServiceTime();
    QTRY_VERIFY_WITH_TIMEOUT(clock.ClockOffsetMs() != -3600 * 1000, 20000);
    // Kept aside before Start overwrites the offset with its own reading.
    const qint64 background = clock.ClockOffsetMs();
    dm.Start();  // the start-up reading of the same clock
    QVERIFY2(qAbs(clock.ClockOffsetMs() - background) <= 2000,
             qPrintable(QString("%1 / %2").arg(background).arg(clock.ClockOffsetMs())));
  }

 private:
  // One asynchronous command, waited for; the answer text, "" on failure.
  QString Post(const QString& code, const QString& body) {
    bool done = false;
    QString answer;
    channel_->PostAsync(code, body, 7, [&](const TServerReply& r) {
      done = true;
      // The answer is taken only when the tag sent with the request comes back with it; otherwise
      // the text stays empty.
      if (r.success && r.tag == 7) answer = r.answerXml;
    });
    // Waiting this way keeps the event loop turning, which lets the reply be delivered; a plain
    // sleep would hold it up.
    if (!QTest::qWaitFor([&] { return done; }, 20000)) return QString();
    return answer;
  }

  // Members are destroyed in reverse order, so the channel goes first and the service last.
  LocalService svc_;
  TQtUiDispatcher dispatcher_;
  std::unique_ptr<TProtocolChannel> channel_;
};

QTEST_MAIN(ServiceTest)
#include "ServiceTest.moc"
