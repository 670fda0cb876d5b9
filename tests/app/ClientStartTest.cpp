// What the client reads before any window: its command line, its settings
// file (refused when it holds a key others can read) and its log file.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/ClientSettings.h"
#include "app/CommandLine.h"
#include "app/Log.h"
#include "common/Log.h"

using namespace app;

// Checks what the client settles before it has a window. Tables of arguments go straight into the
// parser, and the built program is then run as a child process to show that the same answers come
// out as printed text and exit codes. The settings loader is pointed at a temporary file through
// an environment variable, and the log is caught in a temporary folder for as long as its object
// lives. The environment and the logging are process-wide, so a test that changes them must undo
// it itself. The tests share no fields and can run in any order.
class ClientStartTest : public QObject {
  Q_OBJECT

 private slots:
  void commandLine_data() {
    QTest::addColumn<QStringList>("args");
    // The action travels as a plain int, so the table and the comparison need to know nothing of
    // the enum type.
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("dataDir");
    QTest::addColumn<QStringList>("positional");
    const int run = int(TCommandLine::Action::Run);
    const int print = int(TCommandLine::Action::Print);
    const int fail = int(TCommandLine::Action::Fail);
    QTest::newRow("nothing: the client starts") << QStringList() << run << "" << QStringList();
    // The path holds a "|" to show that the parser neither splits nor cleans a positional word.
    QTest::newRow("the import's three arguments are handed on as given")
        << QStringList{"23009", "20261214001", "/tmp/bets|1.txt"} << run << ""
        << QStringList{"23009", "20261214001", "/tmp/bets|1.txt"};
    QTest::newRow("arguments that are not numbers are still the window's to judge")
        << QStringList{"x", "y", "z"} << run << "" << QStringList{"x", "y", "z"};
    QTest::newRow("the data folder, as two words")
        << QStringList{"--data-dir", "/srv/bd", "51", "1", "f"} << run << "/srv/bd"
        << QStringList{"51", "1", "f"};
    // The option stands between positional words here: it is taken out, and the words left keep
    // their order.
    QTest::newRow("the data folder, as one word")
        << QStringList{"51", "--data-dir=/srv/bd", "1", "f"} << run << "/srv/bd"
        << QStringList{"51", "1", "f"};
    QTest::newRow("help prints instead of opening the window")
        << QStringList{"--help"} << print << "" << QStringList();
    // Without -h the first word would be an unknown option. With it the action is Print, and
    // "offscreen" is not reported as positional either.
    QTest::newRow("help wins over words that are not ours")
        << QStringList{"-platform", "offscreen", "-h"} << print << "" << QStringList();
    QTest::newRow("version") << QStringList{"--version"} << print << "" << QStringList();
    QTest::newRow("an unknown option") << QStringList{"--bogus"} << fail << "" << QStringList();
    QTest::newRow("the data folder without its value")
        << QStringList{"--data-dir"} << fail << "" << QStringList();
  }
  void commandLine() {
    QFETCH(QStringList, args);
    QFETCH(int, action);
    QFETCH(QString, dataDir);
    QFETCH(QStringList, positional);
    // The parser expects the program's name as the first element, as in a full argument list, and
    // must not return it among the positional words.
    const TCommandLine cl = ParseCommandLine(QStringList{"betdesk"} + args);
    QCOMPARE(int(cl.action), action);
    QCOMPARE(cl.dataDir, dataDir);
    QCOMPARE(cl.positional, positional);
    if (cl.action == TCommandLine::Action::Fail) QVERIFY(cl.text.contains("usage: betdesk"));
  }

  void helpNamesEveryOptionAndArgument() {
    const TCommandLine help = ParseCommandLine({"betdesk", "--help"});
    for (const char* word :
         {"--data-dir", "--help", "--version", "LotteryType", "IssueNo", "BetFile"})
      QVERIFY2(help.text.contains(word), word);
    // The whole text is compared, final newline included, so a new version number has to be
    // changed here too.
    QCOMPARE(ParseCommandLine({"betdesk", "--version"}).text, QString("betdesk 8.40\n"));
  }

  // The program itself: --help and --version answer and end, with no window
  // system at all, where the client used to open its window.
  void programAnswersHelpWithoutADisplay() {
    if (QString(BETDESK_PATH).isEmpty()) QSKIP("betdesk is not built");
    for (const char* option : {"--help", "--version"}) {
      QProcess p;
      // With no display and no platform chosen, a program that built its GUI application object
      // before looking at the options would abort. That would fail the exit checks below.
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.remove("DISPLAY");
      env.remove("WAYLAND_DISPLAY");
      env.remove("QT_QPA_PLATFORM");
      p.setProcessEnvironment(env);
      p.start(BETDESK_PATH, {option});
      QVERIFY(p.waitForFinished(60000));
      QCOMPARE(p.exitStatus(), QProcess::NormalExit);
      QCOMPARE(p.exitCode(), 0);
      QVERIFY(p.readAllStandardOutput().contains("betdesk"));
    }
    QProcess p;
    // A wrong option is told apart from help by exit code 2 and by usage text on standard error.
    p.start(BETDESK_PATH, {"--bogus"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("usage: betdesk"));
  }

  // A settings file that holds a key is the user's alone, or it is not read.
  void settingsFileWithAKeyMustBePrivate_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("holdsKey");
    QTest::addColumn<bool>("read");
    // Modes are octal. With a key in the file, one read or write bit for group or others is enough
    // for refusal: 0620 gives the group no reading, yet it is refused.
    QTest::newRow("0600 with a key: the user's own") << 0600 << true << true;
    QTest::newRow("0640 with a key: the group reads it") << 0640 << true << false;
    QTest::newRow("0644 with a key: everybody reads it") << 0644 << true << false;
    QTest::newRow("0666 with a key: everybody may change it") << 0666 << true << false;
    QTest::newRow("0620 with a key: the group may change it") << 0620 << true << false;
    QTest::newRow("0644 without a key: nothing secret in it") << 0644 << false << true;
  }
  void settingsFileWithAKeyMustBePrivate() {
    QFETCH(int, mode);
    QFETCH(bool, holdsKey);
    QFETCH(bool, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("client.ini");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[client]\nservice_url=http://127.0.0.1:1/client/rbc.svc\n");
    if (holdsKey) f.write("web_sign_key=0123456789abcdef\n");
    // Closing flushes the text to disk before the loader opens the file.
    f.close();
    // The mode is set after creation because the umask trims the bits of a new file but does not
    // touch an explicit chmod.
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    qputenv("BETDESK_SETTINGS", path.toUtf8());
    const TClientSettings s = TClientSettings::Load();
    // Unset before the first check: a failing QCOMPARE returns from the function at once, and the
    // variable would then leak into later tests.
    qunsetenv("BETDESK_SETTINGS");
    if (read) {
      QCOMPARE(s.refusal, QString());
      QCOMPARE(s.serviceUrl, QString("http://127.0.0.1:1/client/rbc.svc"));
      QCOMPARE(s.webSignKey, QString(holdsKey ? "0123456789abcdef" : ""));
    } else {
      // The refusal must give the user the exact command to run, but must not repeat the key,
      // since the message may be shown or logged.
      QVERIFY2(s.refusal.contains("chmod 600 " + path), qPrintable(s.refusal));
      QVERIFY(!s.refusal.contains("0123456789abcdef"));
      // Nothing of a refused file is used, the key least of all.
      QCOMPARE(s.webSignKey, QString());
      // The default address has port 8080 and the file's has port 1, so a value taken from the
      // refused file would show.
      QCOMPARE(s.serviceUrl, QString("http://127.0.0.1:8080/client/rbc.svc"));
    }
  }

  // The log file keeps its bound: at most three files of at most the size
  // given, the newest lines in the file itself.
  void logFileRotatesWithinItsBound() {
    QTemporaryDir dir;
    const QString path = dir.filePath("betdesk.log");
    {
      TClientLog log(path, 2000, 3);
      // Each entry is at least 26 bytes, so 500 of them make over 13000. Three files of 2000 hold
      // 6000, which forces rotation and the loss of the oldest lines.
      for (int i = 0; i < 500; ++i) qCInfo(lcApp) << "entry" << i;
      common::Log(common::LogLevel::Warning, "protocol", "from the core");
    }
    // The log object is gone by now, so this line must not reach the file.
    qCInfo(lcApp) << "after the log closed";
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // entryList sorts by name, which gives this order; a fourth file would fail the comparison.
    QCOMPARE(files, (QStringList{"betdesk.log", "betdesk.log.1", "betdesk.log.2"}));
    for (const QString& name : files) QVERIFY(QFileInfo(dir.filePath(name)).size() <= 2000);
    QFile current(path);
    QVERIFY(current.open(QIODevice::ReadOnly));
    const QByteArray text = current.readAll();
    QVERIFY(text.contains("info betdesk.app: entry 499\n"));
    QVERIFY(text.contains("warning betdesk.core: protocol: from the core\n"));
    QVERIFY(!text.contains("after the log closed"));
  }

  void requestLineHoldsCodeRouteOutcomeAndTime() {
    QCOMPARE(RequestLogLine("8019", "verified", "0000", 35),
             QString("8019 verified: 0000 in 35 ms"));
    // A line break inside the code becomes "?", so one request cannot spread over two log lines.
    QCOMPARE(RequestLogLine("80\n19", "plain", "-", 1), QString("80?19 plain: - in 1 ms"));
  }
};

// The moc file is included below because the Q_OBJECT class is defined in a .cpp; without it the
// meta-object would be missing at link time.
QTEST_MAIN(ClientStartTest)
#include "ClientStartTest.moc"
