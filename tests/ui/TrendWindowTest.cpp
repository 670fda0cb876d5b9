// The trend chart window driven through its opening function with held draws
// and a scripted channel: the grid's figures and the chart values of small
// fixtures of a digit and a two-zone number lottery, the fetch of more draws
// when fewer are held, and an answer that arrives after the window closed.
// With BETDESK_SHOTS_DIR set the three pages are also saved as pictures there.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QtCharts/QChartView>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <tuple>

#include "FakeChannel.h"
#include "engine/LotteryTable.h"
#include "platform/DataFolder.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/trend/TfrmTrend.h"
#include "ui/trend/TrendCharts.h"
#include "ui/trend/TrendGrid.h"

using ui::TfrmTrend;
using ui::TTrendGrid;

namespace {

TBaseIssueRec Draw(int issue, const char* code) {
  TBaseIssueRec r;
  r.issue = issue;
  r.code = r.code2 = code;
  return r;
}

// Five draws of the five-digit quick lottery, newest first, and an issue not
// yet drawn (no code), which is no draw: counted, it would shift every gap.
// 万位 newest first 1 1 9 1 0, 个位 5 0 5 5 5.
TArrBaseIssue SscDraws() {
  return {Draw(261214006, ""),      Draw(261214005, "12345"), Draw(261214004, "12340"),
          Draw(261214003, "92345"), Draw(261214002, "12345"), Draw(261214001, "02345")};
}

// Four draws of the two-zone lottery, newest first.
TArrBaseIssue SsqDraws() {
  return {Draw(2026144, "01 05 12 20 28 33+07"), Draw(2026143, "02 05 13 21 29 32+16"),
          Draw(2026142, "01 06 14 22 30 31+07"), Draw(2026141, "03 07 15 23 27 33+01")};
}

QString Info(const QString& issue, const QString& code) {
  return QString(
             "<info expect=\"%1\" isopen=\"1\" endtime=\"2026-12-10 21:15:00\" code=\"%2\" "
             "ballcode=\"%2\"/>")
      .arg(issue, code);
}

}  // namespace

class TrendWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<FakeChannel> channel_;
  QPointer<TfrmTrend> window_;

  TTrendGrid* Grid() { return window_->findChild<TTrendGrid*>("grdTrend"); }
  // The text of a value's cell in a draw's row (0 the newest) or a foot row.
  QString DrawCell(int newestFirst, size_t zone, int value) {
    return Grid()->item(Grid()->RowOfDraw(newestFirst), Grid()->ColumnOf(zone, value))->text();
  }
  bool IsBall(int newestFirst, size_t zone, int value) {
    return Grid()
        ->item(Grid()->RowOfDraw(newestFirst), Grid()->ColumnOf(zone, value))
        ->data(TTrendGrid::kBallRole)
        .isValid();
  }
  int Foot(TTrendGrid::TFootRow row, size_t zone, int value) {
    return Grid()->item(Grid()->FootRow(row), Grid()->ColumnOf(zone, value))->text().toInt();
  }
  std::vector<int> Line(const char* name) {
    return ui::LineValues(window_->findChild<QChartView*>(name));
  }
  const std::vector<int>& Bars(const char* name) {
    return window_->findChild<ui::TStatChart*>(name)->Values();
  }
  void Shoot(const QString& dir, const QString& name) {
    auto* pages = window_->findChild<QTabWidget*>("pgcTrend");
    const char* kPages[] = {"grid", "omission", "sum-span"};
    for (int p = 0; p < 3; ++p) {
      pages->setCurrentIndex(p);
      QTest::qWait(50);  // the charts lay out on the event loop
      window_->grab().save(QDir(dir).filePath(QString("trend-%1-%2.png").arg(name, kPages[p])));
    }
    pages->setCurrentIndex(0);
  }

 private slots:
  void initTestCase() { platform::SetDataFolder(BETDESK_SOURCE_DIR "/data"); }
  void init() {
    channel_ = std::make_unique<FakeChannel>();
    app::SetChannel(channel_.get());
  }
  void cleanup() {
    delete window_.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app::SetChannel(nullptr);
    channel_.reset();
  }

  // The grid's ball cells, running gaps and foot figures of the digit fixture
  // against what the fixture's columns give by hand; the service has no more
  // draws (the fetch fails), so the held draws stay.
  void digitLotteryFigures() {
    window_ = TfrmTrend::Open(kLotSsc, SscDraws(), nullptr);
    QTRY_VERIFY(!window_->Fetching());
    QCOMPARE(channel_->SentOf("8231").size(), 1);
    QCOMPARE(int(window_->Draws().Draws().size()), 5);  // the undrawn issue is left out
    QVERIFY(window_->windowTitle().contains("重庆时时彩"));

    // 万位: 9 came up two draws ago; the newer rows count its gap.
    QVERIFY(IsBall(2, 0, 9));
    QCOMPARE(DrawCell(2, 0, 9), QString("9"));
    QVERIFY(!IsBall(1, 0, 9));
    QCOMPARE(DrawCell(1, 0, 9), QString("1"));
    QCOMPARE(DrawCell(0, 0, 9), QString("2"));
    // 0 only in the oldest draw; 5 never: its gap grows from the oldest row.
    QCOMPARE(DrawCell(4, 0, 5), QString("1"));
    QCOMPARE(DrawCell(0, 0, 5), QString("5"));

    struct Row {
      size_t zone;
      int value, hits, current, maximum, average;
      const char* why;
    } rows[] = {
        {0, 1, 3, 0, 1, 0, "万位 1: newest, missed once in the oldest draw"},
        {0, 9, 1, 2, 2, 2, "万位 9: two gaps of two around its one hit"},
        {0, 0, 1, 4, 4, 2, "万位 0: only the oldest draw"},
        {0, 5, 0, 5, 5, 5, "万位 5: never, the whole five draws"},
        {4, 0, 1, 1, 3, 2, "个位 0: three draws before its hit, one after"},
        {4, 5, 4, 0, 1, 0, "个位 5: all but one draw"},
    };
    for (const Row& r : rows) {
      QVERIFY2(Foot(TTrendGrid::kHits, r.zone, r.value) == r.hits, r.why);
      QVERIFY2(Foot(TTrendGrid::kCurrent, r.zone, r.value) == r.current, r.why);
      QVERIFY2(Foot(TTrendGrid::kMaximum, r.zone, r.value) == r.maximum, r.why);
      QVERIFY2(Foot(TTrendGrid::kAverage, r.zone, r.value) == r.average, r.why);
    }

    // The omission bars of 万位, then of 个位.
    QCOMPARE(Bars("chtCurrentOmission"), (std::vector<int>{4, 0, 5, 5, 5, 5, 5, 5, 5, 2}));
    QCOMPARE(Bars("chtMaxOmission"), (std::vector<int>{4, 1, 5, 5, 5, 5, 5, 5, 5, 2}));
    window_->findChild<QComboBox*>("cbxTrendZone")->setCurrentIndex(4);
    QCOMPARE(Bars("chtCurrentOmission"), (std::vector<int>{1, 5, 5, 5, 5, 0, 5, 5, 5, 5}));
    QCOMPARE(Bars("chtMaxOmission"), (std::vector<int>{3, 5, 5, 5, 5, 1, 5, 5, 5, 5}));

    // Sum and span of every digit, oldest on the left:
    // 02345 12345 92345 12340 12345.
    QCOMPARE(Line("chtSum"), (std::vector<int>{14, 15, 23, 10, 15}));
    QCOMPARE(Line("chtSpan"), (std::vector<int>{5, 4, 7, 4, 4}));
  }

  // The two-zone lottery: each zone its own columns, the back zone's values
  // counted apart from the front's, and the sum and span of the front zone.
  void twoZoneLotteryFigures() {
    window_ = TfrmTrend::Open(kLotSsq, SsqDraws(), nullptr);
    QTRY_VERIFY(!window_->Fetching());
    QVERIFY(window_->windowTitle().contains("双色球"));
    QVERIFY(IsBall(0, 0, 1));
    QVERIFY(IsBall(0, 1, 7));
    QVERIFY2(!IsBall(0, 1, 1), "01 of the front zone is no back-zone 01");
    QCOMPARE(DrawCell(0, 1, 1), QString("3"));

    struct Row {
      size_t zone;
      int value, hits, current, maximum;
      const char* why;
    } rows[] = {
        {0, 1, 2, 0, 1, "red 01: newest and two draws ago"},
        {0, 33, 2, 0, 2, "red 33: newest and oldest, two between"},
        {0, 4, 0, 4, 4, "red 04: never"},
        {1, 7, 2, 0, 1, "blue 07"},
        {1, 16, 1, 1, 2, "blue 16: one draw ago, two before it"},
        {1, 1, 1, 3, 3, "blue 01: only the oldest draw, though red 01 came twice"},
    };
    for (const Row& r : rows) {
      QVERIFY2(Foot(TTrendGrid::kHits, r.zone, r.value) == r.hits, r.why);
      QVERIFY2(Foot(TTrendGrid::kCurrent, r.zone, r.value) == r.current, r.why);
      QVERIFY2(Foot(TTrendGrid::kMaximum, r.zone, r.value) == r.maximum, r.why);
    }

    window_->findChild<QComboBox*>("cbxTrendZone")->setCurrentIndex(1);
    const std::vector<int>& blue = Bars("chtCurrentOmission");
    QCOMPARE(int(blue.size()), 16);
    QCOMPARE(blue[0], 3);
    QCOMPARE(blue[6], 0);
    QCOMPARE(blue[15], 1);
    QCOMPARE(Bars("chtMaxOmission")[15], 2);

    // The blue ball is no part of the sum (108 104 102 99 oldest first).
    QCOMPARE(Line("chtSum"), (std::vector<int>{108, 104, 102, 99}));
    QCOMPARE(Line("chtSpan"), (std::vector<int>{30, 30, 30, 32}));
  }

  // Answers list draws newest or oldest first, and a draw may come twice: the
  // gaps are counted from the newest issue either way, each issue once.
  void drawsInEitherOrderCountFromTheNewest() {
    const TArrBaseIssue newestFirst = SsqDraws();
    TArrBaseIssue oldestFirst(newestFirst.rbegin(), newestFirst.rend());
    oldestFirst.push_back(newestFirst[1]);
    window_ = TfrmTrend::Open(kLotSsq, oldestFirst, nullptr);
    QTRY_VERIFY(!window_->Fetching());
    QCOMPARE(int(window_->Draws().Draws().size()), 4);
    QCOMPARE(window_->Draws().Draws().front().issue, 2026144);
    QCOMPARE(Foot(TTrendGrid::kCurrent, 1, 1), 3);
    QCOMPARE(Foot(TTrendGrid::kHits, 1, 16), 1);
    QCOMPARE(Line("chtSum"), (std::vector<int>{108, 104, 102, 99}));
  }

  // Fewer draws held than the window charts: the issue range (8201), then its
  // draws (8236), while the busy bar shows and the pages stay usable; the
  // fetched draws replace the held ones.
  void fetchesMoreDrawsOfTheIssueRange() {
    channel_->QueueAsync(
        "8201", FakeChannel::Ok("<Resp><issues><row expect=\"2026144\" lotissue=\"2026144\"/>"
                                "<row expect=\"2026139\" lotissue=\"2026139\"/></issues></Resp>"));
    channel_->QueueAsync("8236",
                         FakeChannel::Ok("<Resp><l>" + Info("2026144", "01 05 12 20 28 33+07") +
                                         Info("2026143", "02 05 13 21 29 32+16") +
                                         Info("2026142", "01 06 14 22 30 31+07") +
                                         Info("2026141", "03 07 15 23 27 33+01") +
                                         Info("2026140", "04 08 16 24 26 32+16") +
                                         Info("2026139", "04 09 17 25 26 31+05") + "</l></Resp>"));
    channel_->SetHold(true);
    window_ = TfrmTrend::Open(kLotSsq, {SsqDraws()[0]}, nullptr);
    QVERIFY(window_->Fetching());
    QVERIFY(window_->findChild<QProgressBar*>("pbrTrendFetch")->isVisibleTo(window_));
    QCOMPARE(int(window_->Draws().Draws().size()), 1);  // the held draw is shown meanwhile
    auto* pages = window_->findChild<QTabWidget*>("pgcTrend");
    pages->setCurrentIndex(2);
    QCOMPARE(pages->currentIndex(), 2);

    channel_->SetHold(false);
    channel_->Release();  // the issue range; its draws follow at once
    QTRY_VERIFY(!window_->Fetching());
    const auto ranges = channel_->SentOf("8201");
    QCOMPARE(ranges.size(), 1);
    QVERIFY(ranges[0].body.contains("lottype=\"3\""));
    const auto draws = channel_->SentOf("8236");
    QCOMPARE(draws.size(), 1);
    QVERIFY2(draws[0].body.contains("startexpect=\"2026139\" endexpect=\"2026144\""),
             qPrintable(draws[0].body));
    QVERIFY(!window_->findChild<QProgressBar*>("pbrTrendFetch")->isVisibleTo(window_));
    QCOMPARE(int(window_->Draws().Draws().size()), 6);
    // Blue 16 came up one and four draws ago: two hits, the two draws between
    // them its longest gap.
    QCOMPARE(Foot(TTrendGrid::kHits, 1, 16), 2);
    QCOMPARE(Foot(TTrendGrid::kMaximum, 1, 16), 2);
    QCOMPARE(Line("chtSum").size(), size_t(6));
  }

  // The quick lotteries that list their draws by time window ask 8231 for the
  // last days' draws and take at most the window's hundred.
  void fetchesTheTimeWindowOfAQuickLottery() {
    QString rows;
    for (int i = 0; i < 130; ++i)
      rows += QString("<row lotissue=\"%1\" basecode=\"%2\" ballcode=\"\"/>")
                  .arg(261214120 - i)
                  .arg(QString::number(10000 + i * 7).right(5));
    channel_->QueueAsync("8231", FakeChannel::Ok("<Resp><xml>" + rows + "</xml></Resp>"));
    window_ = TfrmTrend::Open(kLotSsc, SscDraws(), nullptr);
    QTRY_VERIFY(!window_->Fetching());
    const auto sent = channel_->SentOf("8231");
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent[0].body.contains("lottype=\"16\""));
    QVERIFY(sent[0].body.contains("type=\"1\" flag=\"1\""));
    QCOMPARE(int(window_->Draws().Draws().size()), TfrmTrend::kTrendDraws);
    QCOMPARE(window_->Draws().Draws().front().issue, 261214120);  // the newest kept
    QCOMPARE(Line("chtSum").size(), size_t(TfrmTrend::kTrendDraws));
  }

  // The customer closes the window before the service answers: the answer
  // finds no window and changes nothing.
  void lateAnswerAfterCloseDoesNothing() {
    channel_->QueueAsync("8231", FakeChannel::Ok("<Resp><xml><row lotissue=\"261214007\" "
                                                 "basecode=\"55555\"/></xml></Resp>"));
    channel_->SetHold(true);
    window_ = TfrmTrend::Open(kLotSsc, SscDraws(), nullptr);
    QVERIFY(window_->Fetching());
    window_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window_.isNull());
    channel_->Release();
    QCoreApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
      QVERIFY2(!qobject_cast<TfrmTrend*>(top), "no trend window comes back");
  }

  // Not a check: with BETDESK_SHOTS_DIR set, the three pages of both kinds
  // over a hundred held draws, as a customer sees them.
  void pictures() {
    const QString dir = qEnvironmentVariable("BETDESK_SHOTS_DIR");
    if (dir.isEmpty()) QSKIP("BETDESK_SHOTS_DIR not set");
    QDir().mkpath(dir);
    uint32_t seed = 20261214;
    auto next = [&seed](int n) {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 16) % uint32_t(n));
    };
    TArrBaseIssue ssc, ssq;
    for (int i = 0; i < TfrmTrend::kTrendDraws; ++i) {
      QString digits;
      for (int p = 0; p < 5; ++p) digits += QString::number(next(10));
      ssc.push_back(Draw(261214120 - i, digits.toLatin1().constData()));
      std::vector<int> pool;
      for (int n = 1; n <= 33; ++n) pool.push_back(n);
      std::vector<int> red;
      for (int k = 0; k < 6; ++k) {
        const size_t at = size_t(next(int(pool.size())));
        red.push_back(pool[at]);
        pool.erase(pool.begin() + long(at));
      }
      std::sort(red.begin(), red.end());
      QStringList parts;
      for (int n : red) parts << QString("%1").arg(n, 2, 10, QChar('0'));
      const QString code = parts.join(' ') + QString("+%1").arg(next(16) + 1, 2, 10, QChar('0'));
      ssq.push_back(Draw(2026144 - i, code.toLatin1().constData()));
    }
    for (auto [lottery, draws, name] : {std::tuple{kLotSsc, ssc, "10401"}, {kLotSsq, ssq, "51"}}) {
      window_ = TfrmTrend::Open(lottery, draws, nullptr);
      window_->resize(1180, 720);
      QTest::qWait(100);
      Shoot(dir, name);
      delete window_.data();
    }
  }

  // A lottery whose draws are no digits or numbers opens no fetch.
  void footballPoolIsNotCharted() {
    window_ = TfrmTrend::Open(kLotSfc, {}, nullptr);
    QVERIFY(!window_->Fetching());
    QVERIFY(channel_->SentOf("8201").isEmpty());
    QVERIFY(!window_->Draws().Charted());
  }
};

QTEST_MAIN(TrendWindowTest)
#include "TrendWindowTest.moc"
