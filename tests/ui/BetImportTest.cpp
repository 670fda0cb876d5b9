// Bet files into the bet list through the window's paths: the import button
// with the family's filter list, a file handed over by a sibling tool, and a
// large file read off the user-interface thread, cancelled or not.
#include <QPointer>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTimer>

#include "BettingWindow.h"
#include "betfiles/ImportBetFile.h"
#include "betfiles/TResultFormat.h"
#include "platform/FileDialogs.h"

namespace {

// The bet-file readers' fixtures, and this folder's own.
QString Fixture(const char* name) {
  const QString own = QString(BETDESK_SOURCE_DIR "/tests/ui/fixtures/") + name;
  if (QFile::exists(own)) return own;
  return QString(BETDESK_SOURCE_DIR "/tests/betfiles/fixtures/") + name;
}

// A standard 11-of-5 file of n lines.
QString BigFile(const QTemporaryDir& dir, int n) {
  const QString path = dir.filePath("big.txt");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  QByteArray all;
  for (int i = 0; i < n; ++i) {
    const int a = 1 + i % 7;
    all += QString("R5|%1 %2 %3 %4 %5\r\n")
               .arg(a, 2, 10, QChar('0'))
               .arg(a + 1, 2, 10, QChar('0'))
               .arg(a + 2, 2, 10, QChar('0'))
               .arg(a + 3, 2, 10, QChar('0'))
               .arg(a + 4, 2, 10, QChar('0'))
               .toLatin1();
  }
  f.write(all);
  return path;
}

}  // namespace

class BetImportTest : public QObject {
  Q_OBJECT

 private slots:
  // Each family's file reaches the list as the import rules read it for the
  // current lottery, with the frame's prefix and the chosen filter.
  void eachFamilyReachesTheList() {
    struct Case {
      int lottery;
      const char* fixture;
      int filter;
      const char* reason;
    };
    const Case cases[] = {
        {11, "pools-standard.txt", 1, "14-match pool"},
        {18, "goals-standard.txt", 1, "goals pool"},
        {41, "odds-standard.txt", 1, "single-match odds"},
        {51, "ssq-standard.txt", 1, "two-zone pick-number lottery"},
        {23009, "number-standard.txt", 1, "quick pick-number lottery"},
        {33, "p3-standard.txt", 1, "3-digit lottery with the direct play prefix"},
        {10401, "digit-standard.txt", 1, "quick digit lottery"},
    };
    BettingWindow w;
    for (const Case& c : cases) {
      if (w->CurrentLottery() != c.lottery) w.Select(c.lottery);
      platform::TFileDialogHook files;
      QSignalSpy done(w.List(), &ui::TfraChipList::importFinished);
      files.SetNext(Fixture(c.fixture), c.filter);
      w.Click("RzBmpButton1");
      const TLotInfoSet& info = w->LotInfo();
      const auto& filters =
          betfiles::TResultFormat::FilterList(betfiles::BetFileFamily(info.id, info.kind));
      QCOMPARE(files.LastFilter().split(";;").size(), qsizetype(filters.size()));
      QVERIFY2(files.LastFilter().startsWith(QString::fromStdString(filters[0].title)), c.reason);
      QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 30000);
      const TArrChip expected =
          betfiles::ImportBetFile(info, Fixture(c.fixture).toStdString(), c.filter,
                                  info.kind == 1 ? std::string() : std::string("1"));
      QVERIFY2(!expected.empty(), c.reason);
      QVERIFY2(w.List()->Chips() == expected, c.reason);
      QCOMPARE(done[0][0].toInt(), int(expected.size()));
      QCOMPARE(w.Label("lblChipCount"), QString::number(ChipTotals(expected, 1, 1, false).bets));
      // The next file is added after these entries.
      w.List()->ClearChips();
    }
  }

  // A file a sibling tool hands over is read into the list of its lottery.
  void handedOverFileIsImported() {
    BettingWindow w;
    QSignalSpy done(w.List(), &ui::TfraChipList::importFinished);
    w->HandleImportMessage("lotid=23009;filename=" + Fixture("number-standard.txt"));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 30000);
    QVERIFY(done[0][0].toInt() > 0);
    QCOMPARE(int(w.List()->Chips().size()), done[0][0].toInt());
  }

  // Cancelled from its progress dialog, an import adds nothing.
  void cancelledImportAddsNothing() {
    QTemporaryDir dir;
    const QString big = BigFile(dir, 200000);
    BettingWindow w;
    QSignalSpy done(w.List(), &ui::TfraChipList::importFinished);
    w.List()->ImportFile(big, 1);
    QPointer<QProgressDialog> dlg = w->findChild<QProgressDialog*>("dlgImport");
    QVERIFY(dlg);
    QVERIFY(dlg->isVisible());
    auto* cancel = dlg->findChild<QPushButton*>();
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 60000);
    QCOMPARE(done[0][0].toInt(), 0);
    QVERIFY(w.List()->Chips().empty());
    QCOMPARE(w.Label("lblChipCount"), QString("0"));
    QTRY_VERIFY(!dlg);
    QVERIFY(!w.List()->RunningImport());
  }

  // Uncancelled, it adds every line, read while the user-interface thread
  // goes on serving its timers; the list is not filled before the call returns.
  void largeImportLeavesTheWindowRunning() {
    QTemporaryDir dir;
    const QString big = BigFile(dir, 200000);
    BettingWindow w;
    w.Add("R5|01 02 03 04 11");
    QSignalSpy done(w.List(), &ui::TfraChipList::importFinished);
    int ticks = 0;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] { ++ticks; });
    probe.start();
    w.List()->ImportFile(big, 1);
    QVERIFY(w.List()->RunningImport());
    QCOMPARE(int(w.List()->Chips().size()), 1);
    // A second import while one runs would interleave: it is not started.
    w.List()->ImportFile(big, 1);
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 120000);
    probe.stop();
    QVERIFY(ticks > 0);
    QCOMPARE(done[0][0].toInt(), 200000);
    QCOMPARE(int(w.List()->Chips().size()), 200001);
    QCOMPARE(std::string(w.List()->Chips().front().betText), std::string("R5|01 02 03 04 11"));
    QCOMPARE(std::string(w.List()->Chips().back().betText), std::string("R5|03 04 05 06 07"));
    QCOMPARE(w.Label("lblChipCount"), QString("200001"));
    Pump();
    QCOMPARE(done.size(), 1);
  }

  // Choosing another lottery drops an import under way: its lines belong to
  // the lottery that was left.
  void lotteryChangeDropsARunningImport() {
    QTemporaryDir dir;
    const QString big = BigFile(dir, 200000);
    BettingWindow w;
    w.List()->ImportFile(big, 1);
    QVERIFY(w.List()->RunningImport());
    w.Select(51);
    QVERIFY(!w.List()->RunningImport());
    Pump();
    QVERIFY(w.List()->Chips().empty());
  }
};

QTEST_MAIN(BetImportTest)
#include "BetImportTest.moc"
