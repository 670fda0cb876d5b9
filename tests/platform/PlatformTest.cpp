/*
 * Runs the platform layer against real files in a temporary folder, and against hooks that stand
 * in for message boxes, file dialogs and the browser. Qt Test calls the private slots in turn,
 * with init() before each, and a slot ending in _data fills the rows for the slot of the same
 * name. The slots share one object, so dir_ and counter_ live through the whole run, and the file
 * tests stay apart by using different file names. Tests that set an environment variable or the
 * shared clock put it back at their end, because later slots run in the same process.
 */
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include "platform/BusyCursor.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "platform/SystemBrowser.h"

using namespace platform;

class PlatformTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and each data row; if the check fails, that
  // function is not run.
  void init() { QVERIFY(dir_.isValid()); }

  // The installation's files are GBK: a value written in Chinese must land as
  // GBK bytes, and a file written by another program in GBK must read back.
  void iniReadsAndWritesGbk() {
    const QString path = dir_.filePath("user_http.dat");
    {
      // The inner block ends the life of f, which flushes and closes it before TIniFile opens the
      // same path.
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      // "[ulot]\r\n23009=11选5\r\n" in GBK; 选 is D1 A1 in code page 936.
      f.write(
          "[System]\r\ncorpinfo= 400-123 \r\n[ulot]\r\n23009=11\xD1\xA1"
          "5\r\n10401=x\r\n");
    }
    TIniFile ini(path);
    QCOMPARE(ini.ReadString("ulot", "23009", ""), QString::fromUtf8("11选5"));
    // Section and key are found whatever their case, and blanks around a value are cut: " 400-123
    // " reads as "400-123".
    QCOMPARE(ini.ReadString("SYSTEM", "CorpInfo", ""), QString("400-123"));
    QCOMPARE(ini.ReadSection("ulot"), QStringList({"23009", "10401"}));

    // No batch is open, so the write is on disk when the call returns; the raw bytes are read
    // below while ini is still alive.
    QVERIFY(ini.WriteString("ulot", "51", QString::fromUtf8("双色球")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.contains("51=\xCB\xAB\xC9\xAB\xC7\xF2"));  // 双色球 in GBK
    // The literal is split after \xA1 because a hex escape takes in every hex digit that follows,
    // so "\xA15" would be one escape and not a byte and a digit.
    QVERIFY(
        bytes.contains("23009=11\xD1\xA1"
                       "5"));
    TIniFile again(path);
    QCOMPARE(again.ReadSection("ulot"), QStringList({"23009", "10401", "51"}));
  }

  void iniDefaultsAndTypes_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("integer");
    QTest::addColumn<bool>("boolean");
    // The test asks with the defaults 2 and true, so a row expecting both shows the fallback: a
    // missing key, a text that is no number, a key in another section. In the zero row the stored
    // 0 must win over both defaults.
    QTest::newRow("missing key") << "[lottery]\r\n" << 2 << true;
    QTest::newRow("number") << "[lottery]\r\nv=26\r\n" << 26 << true;
    QTest::newRow("zero") << "[lottery]\r\nv=0\r\n" << 0 << false;
    QTest::newRow("not a number") << "[lottery]\r\nv=abc\r\n" << 2 << true;
    QTest::newRow("other section") << "[System]\r\nv=7\r\n" << 2 << true;
  }
  void iniDefaultsAndTypes() {
    QFETCH(QString, content);
    QFETCH(int, integer);
    QFETCH(bool, boolean);
    // The rows share dir_, so the counter gives each one a file of its own.
    const QString path = dir_.filePath(QString("t%1.ini").arg(counter_++));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content.toLatin1());
    // Closing flushes the text; without it TIniFile could find the file still empty.
    f.close();
    TIniFile ini(path);
    QCOMPARE(ini.ReadInteger("lottery", "v", 2), integer);
    QCOMPARE(ini.ReadBool("lottery", "v", true), boolean);
  }

  void iniMissingFileIsCreatedByFirstWrite() {
    const QString path = dir_.filePath("instping.ini");
    TIniFile ini(path);
    QCOMPARE(ini.ReadString("System", "url_webroot", "def"), QString("def"));
    // Reading a missing file yields the default and must not create the file as a side effect.
    QVERIFY(!QFile::exists(path));
    QVERIFY(ini.WriteBool("System", "autoupdate", true));
    QVERIFY(QFile::exists(path));
    QCOMPARE(TIniFile(path).ReadString("System", "autoupdate", ""), QString("1"));
  }

  // A value with a line break must not add a key of its own to the file.
  void iniValueCannotInjectKeys() {
    const QString path = dir_.filePath("inject.ini");
    TIniFile ini(path);
    QVERIFY(ini.WriteString("System", "edtProxyIP", "1.2.3.4\r\nautoupdate=1"));
    TIniFile again(path);
    // Written raw, the value would end its line early and leave "autoupdate=1" as a second key of
    // [System]. Only the absence of that key is checked, not the form in which the value is
    // stored.
    QVERIFY(!again.ValueExists("System", "autoupdate"));
  }

  void iniEraseSectionAndBatch() {
    const QString path = dir_.filePath("erase.ini");
    TIniFile ini(path);
    ini.WriteString("ulot", "1", "a");
    ini.WriteString("System", "k", "v");
    // From here changes are held back until UpdateFile(). Their order counts: the erase removes
    // key 1, and key 2, written after it, survives. The two writes above came before the batch and
    // are already on disk.
    ini.BeginUpdate();
    ini.EraseSection("ulot");
    ini.WriteString("ulot", "2", "b");
    QCOMPARE(TIniFile(path).ReadSection("ulot"), QStringList({"1"}));  // not yet written
    QVERIFY(ini.UpdateFile());
    TIniFile again(path);
    QCOMPARE(again.ReadSection("ulot"), QStringList({"2"}));
    QCOMPARE(again.ReadString("System", "k", ""), QString("v"));
  }

  // A write changes the keys it names and nothing else: comments, blank lines,
  // the lines before the first section, the order and the line ends stay as
  // the installer or the user left them. Changes: "S|K|V" sets, "-S|K" deletes,
  // "!S" erases a section; a row's changes are one batch.
  void iniWriteKeepsEveryLineItDoesNotChange_data() {
    // Before and after are byte arrays, not strings, so that line ends and GBK bytes are compared
    // without any decoding.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QByteArray>("after");
    const QByteArray file =
        "; written by the installer\r\n"
        "version=3\r\n"
        "\r\n"
        "[System]\r\n"
        "; the trade web host\r\n"
        "url_webroot = http://a/\r\n"
        "autoupdate=0\r\n"
        "\r\n"
        "; quick lotteries\r\n"
        "[lottery]\r\n"
        "PreEnd_10401=3\r\n";
    // replace() edits in place, so each row works on a copy of file.
    QTest::newRow("changed value: only its line changes, spelling of the key kept")
        << file << QStringList{"system|AUTOUPDATE|1"}
        << QByteArray(file).replace("autoupdate=0", "autoupdate=1");
    QTest::newRow("new key: after the section's last key, before its trailing comment")
        << file << QStringList{"System|buyfail|0"}
        << QByteArray(file).replace("autoupdate=0\r\n", "autoupdate=0\r\nbuyfail=0\r\n");
    // The old text already ends with a line break, so the extra "\r\n" is the blank line that
    // separates the new section.
    QTest::newRow("new section: at the end, after a blank line")
        << file << QStringList{QString::fromUtf8("MsnTip|LastShowDate|2026-12-14 10:00:00")}
        << file + "\r\n[MsnTip]\r\nLastShowDate=2026-12-14 10:00:00\r\n";
    // The comment line above url_webroot stays, although it described the deleted key.
    QTest::newRow("deleted key: only its line goes")
        << file << QStringList{"-System|url_webroot"}
        << QByteArray(file).replace("url_webroot = http://a/\r\n", "");
    // The erase and the writes are one batch: the section keeps its place and its trailing blank
    // line, and its keys follow the order of the writes, 51 before 23009. Key 10401 is not written
    // again and is gone.
    QTest::newRow("erased and rewritten section stays where it was")
        << QByteArray("[ulot]\r\n23009=a\r\n10401=b\r\n\r\n[System]\r\nagentid=7\r\n")
        << QStringList{"!ulot", "ulot|51|c", "ulot|23009|d"}
        << QByteArray("[ulot]\r\n51=c\r\n23009=d\r\n\r\n[System]\r\nagentid=7\r\n");
    // With nothing written back, the header, the comment and the trailing blank line go too.
    QTest::newRow("erased section goes with its lines, the next one stays")
        << QByteArray("[ulot]\r\n; list\r\n23009=a\r\n\r\n[System]\r\nagentid=7\r\n")
        << QStringList{"!ulot"} << QByteArray("[System]\r\nagentid=7\r\n");
    // The added autokj line must also end in a bare LF, taken from the file and not from a fixed
    // CRLF.
    QTest::newRow("a file with LF line ends keeps them")
        << QByteArray("# lf file\n[System]\nautoupdate=0\n")
        << QStringList{"System|autoupdate|1", "System|autokj|1"}
        << QByteArray("# lf file\n[System]\nautoupdate=1\nautokj=1\n");
    QTest::newRow("GBK bytes of other lines are kept byte for byte")
        << QByteArray(
               "[ulot]\r\n23009=11\xD1\xA1"
               "5\r\n[System]\r\nagentinfo=\xB4\xFA\r\n")
        << QStringList{QString::fromUtf8("System|corpinfo|热线")}
        << QByteArray(
               "[ulot]\r\n23009=11\xD1\xA1"
               "5\r\n[System]\r\nagentinfo=\xB4\xFA\r\n"
               "corpinfo=\xC8\xC8\xCF\xDF\r\n");
    QTest::newRow("a repeated key: the first line, the one read, changes")
        << QByteArray("[System]\r\nk=1\r\nk=2\r\n") << QStringList{"System|k|3"}
        << QByteArray("[System]\r\nk=3\r\nk=2\r\n");
  }
  void iniWriteKeepsEveryLineItDoesNotChange() {
    QFETCH(QByteArray, before);
    QFETCH(QStringList, changes);
    QFETCH(QByteArray, after);
    const QString path = dir_.filePath(QString("keep%1.ini").arg(counter_++));
    WriteBytes(path, before);
    TIniFile ini(path);
    ini.BeginUpdate();
    for (const QString& c : changes) {
      if (c.startsWith('!')) {
        ini.EraseSection(c.mid(1));
      } else if (c.startsWith('-')) {
        // The leading '-' belongs to the section field, so it is cut off before the section is
        // taken. The key is field 1 and can be read from the uncut text.
        ini.DeleteKey(c.mid(1).section('|', 0, 0), c.section('|', 1, 1));
      } else {
        // The last section() call has no end field, so a value keeps any '|' of its own.
        ini.WriteString(c.section('|', 0, 0), c.section('|', 1, 1), c.section('|', 2));
      }
    }
    QVERIFY(ini.UpdateFile());
    QCOMPARE(ReadBytes(path), after);
  }

  // Another client process wrote a key after this one read the file: both
  // keys are in the file afterwards, and this one's reads see the other's key.
  void iniWriteKeepsKeysAnotherProcessWrote() {
    const QString path = dir_.filePath("shared.ini");
    WriteBytes(path, "[System]\r\nautoupdate=0\r\n");
    // Both objects exist before either writes, so mine cannot know the keys that other adds unless
    // its write takes in the file's present state.
    TIniFile mine(path);
    TIniFile other(path);
    QVERIFY(other.WriteString("MsnTip", "LastShowDate", "2026-12-14 09:00:00"));
    QVERIFY(other.WriteBool("System", "autokj", false));
    QVERIFY(mine.WriteBool("System", "autoupdate", true));
    // autokj is written after the MsnTip section exists, yet it lands in [System] behind
    // autoupdate, before the blank line and the new section.
    QCOMPARE(ReadBytes(path), QByteArray("[System]\r\nautoupdate=1\r\nautokj=0\r\n\r\n"
                                         "[MsnTip]\r\nLastShowDate=2026-12-14 09:00:00\r\n"));
    QCOMPARE(mine.ReadString("MsnTip", "LastShowDate", ""), QString("2026-12-14 09:00:00"));
  }

  // The file is replaced by a finished new one, never rewritten where it lies:
  // a second name of the old file still shows the old text whole.
  void iniWriteReplacesTheFileWhole() {
    const QString path = dir_.filePath("whole.ini");
    const QByteArray old = "[System]\r\nautoupdate=0\r\n";
    WriteBytes(path, old);
    const QString link = dir_.filePath("whole-old.ini");
    // A hard link is a second name for the same file data. Rewriting in place would show through
    // both names; putting a new file under path leaves link with the old data. The leading :: is
    // needed because the local variable link hides the function.
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()) == 0);
    TIniFile ini(path);
    QVERIFY(ini.WriteBool("System", "autoupdate", true));
    QCOMPARE(ReadBytes(link), old);
    QCOMPARE(ReadBytes(path), QByteArray("[System]\r\nautoupdate=1\r\n"));
    // No lock file may stay behind once the write is done.
    QVERIFY(!QFile::exists(path + ".lock"));
  }

  void registryStoreKeepsValuesPerKey() {
    // Set before the first store is built. The folder under dir_ is fresh, which is why the first
    // OpenKey, not allowed to create, must fail.
    qputenv("BETDESK_CONFIG_DIR", dir_.filePath("config").toUtf8());
    TRegistryStore reg;
    QVERIFY(!reg.OpenKey("\\Software\\Tessmark\\Wagerbox", false));
    QVERIFY(reg.OpenKey("\\Software\\Tessmark\\Wagerbox", true));
    QVERIFY(reg.WriteBool("RecPswd", true));
    QVERIFY(reg.WriteString("LastUser", QString::fromUtf8("张三")));
    TRegistryStore other;
    // The first store is still open here, so its values must be visible outside the object as soon
    // as they are written.
    QVERIFY(other.OpenKey("\\Software\\Tessmark\\Wagerbox", false));
    QVERIFY(other.ReadBool("RecPswd"));
    QCOMPARE(other.ReadString("LastUser"), QString::fromUtf8("张三"));
    QVERIFY(!other.ValueExists("UserPswd"));
    TRegistryStore elsewhere;
    QVERIFY(elsewhere.OpenKey("\\Software\\Other", true));
    QVERIFY(!elsewhere.ValueExists("LastUser"));
    qunsetenv("BETDESK_CONFIG_DIR");
  }

  void messageBoxHookRecordsAndAnswers() {
    TMessageBoxHook hook;
    // The Yes is queued before the warning is shown, but the warning must not use it up: it goes
    // to q1, the first real question.
    hook.QueueAnswer(TMsgAnswer::Yes);
    ShowWarning("w");
    QVERIFY(AskYesNo("q1"));
    QVERIFY(!AskYesNo("q2"));  // nothing queued: No
    QCOMPARE(hook.Texts(), QStringList({"w", "q1", "q2"}));
    QCOMPARE(hook.Boxes()[0].kind, TMsgKind::Warning);
    QCOMPARE(hook.Boxes()[1].kind, TMsgKind::Question);
    QCOMPARE(hook.Boxes()[0].caption, QString::fromUtf8("系统提示"));
  }

  void fileDialogHookGivesNextName() {
    TFileDialogHook hook;
    hook.SetNext("/x/bets.txt", 2);
    // Starts at 1 so that the 2 set in the hook can be told from an untouched index.
    int index = 1;
    QCOMPARE(OpenFileName(nullptr, "open", "a (*.a);;b (*.b)", &index), QString("/x/bets.txt"));
    QCOMPARE(index, 2);
    index = 1;
    // SetNext() serves one dialog. The next one acts as cancelled: the name is empty, the index is
    // left alone, and Shown() still counts it.
    QCOMPARE(SaveFileName(nullptr, "save", "a (*.a)", &index), QString());  // cancelled
    QCOMPARE(index, 1);
    QCOMPARE(hook.Shown(), 2);
  }

  void busyCursorRestoredOnThrow() {
    QCOMPARE(TBusyCursor::Depth(), 0);
    try {
      TBusyCursor busy;
      QCOMPARE(TBusyCursor::Depth(), 1);
      throw std::runtime_error("server call failed");
    } catch (const std::runtime_error&) {
    }
    QCOMPARE(TBusyCursor::Depth(), 0);
    {
      TBusyCursor busy;
      // After an early Restore() the destructor must not count down again, or the depth would end
      // at -1.
      busy.Restore();
      QCOMPARE(TBusyCursor::Depth(), 0);
    }
    QCOMPARE(TBusyCursor::Depth(), 0);
  }

  void browserHookRecords() {
    TBrowserHook hook;
    QVERIFY(OpenInSystemBrowser("http://127.0.0.1/user/regist.html"));
    QCOMPARE(hook.Opened(), QStringList({"http://127.0.0.1/user/regist.html"}));
  }

  void serviceTimeCutsOffsetToWholeSeconds_data() {
    QTest::addColumn<qint64>("offsetMs");
    QTest::addColumn<qint64>("expectedSecs");
    QTest::newRow("positive fraction") << qint64(2900) << qint64(2);
    // The cut goes towards zero: -2900 ms gives -2 seconds, where rounding down would give -3.
    QTest::newRow("negative fraction") << qint64(-2900) << qint64(-2);
    QTest::newRow("under a second") << qint64(999) << qint64(0);
    QTest::newRow("whole") << qint64(-60000) << qint64(-60);
  }
  void serviceTimeCutsOffsetToWholeSeconds() {
    QFETCH(qint64, offsetMs);
    QFETCH(qint64, expectedSecs);
    TClock& c = TClock::Instance();
    const QDateTime now(QDate(2026, 12, 14), QTime(10, 0, 0));
    c.SetNow(now);
    c.SetClockOffsetMs(offsetMs);
    QCOMPARE(now.secsTo(c.ServiceNow()), expectedSecs);
    // The set clock moves by exactly the given milliseconds. Now() leaves the service offset out:
    // even with -60000 ms set, it is 1500 ms past the start.
    c.Advance(1500);
    QCOMPARE(now.msecsTo(c.Now()), qint64(1500));
    // The clock is one shared instance, so offset and fixed time are undone for later tests.
    c.SetClockOffsetMs(0);
    c.UseSystemTime();
  }

  void dataFolderFromOptionOrEnvironment() {
    InitDataFolder({"betdesk", "--data-dir", dir_.path(), "10401"});
    QCOMPARE(DataFolder(), dir_.path() + "/");
    // DataFile() joins folder and name and turns backslashes into slashes.
    QCOMPARE(DataFile("doc\\main.ico"), dir_.path() + "/doc/main.ico");
    // Both spellings go: the option with its value as the next argument, and the single
    // "--data-dir=/e". The program name and other arguments keep their order.
    QCOMPARE(StripDataFolderOption({"betdesk", "--data-dir", "/d", "10401", "--data-dir=/e"}),
             QStringList({"betdesk", "10401"}));
    qputenv("BETDESK_DATA_DIR", dir_.filePath("env").toUtf8());
    // A second call replaces the folder set above; with no option given, the environment variable
    // decides.
    InitDataFolder({"betdesk"});
    QCOMPARE(DataFolder(), dir_.filePath("env") + "/");
    qunsetenv("BETDESK_DATA_DIR");
  }

 private:
  // A failing check returns from this helper only: the test is marked as failed, but the caller
  // runs on.
  static void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
  }
  static QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    // The marker makes an unreadable file fail a comparison visibly instead of passing for an
    // empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }

  QTemporaryDir dir_;
  // Shared by both data-driven file tests: in a full run the first uses t0.ini to t4.ini and the
  // second starts at keep5.ini.
  int counter_ = 0;
};

QTEST_MAIN(PlatformTest)
#include "PlatformTest.moc"
