// Buying through the dialogs against a betsvc of the test's own: what the
// dialog shows is what the service takes, to the fen.
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "FakeBuySource.h"
#include "LocalService.h"
#include "ServiceDb.h"
#include "ServiceQueries.h"
#include "app/ProtocolChannel.h"
#include "engine/LotteryTable.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"
#include "purchase/TBuyCommands.h"
#include "purchase/TLotBuy.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

TChipRec Chip(const char* text, int bets = 1) { return TChipRec{text, bets, bets * 2, false}; }

// Amount of a label showing "%0.2f", in 1/10000 yuan.
int64_t Shown(QDialog* d, const char* name) {
  return protocol::ParseMoneyAmount(d->findChild<QLabel*>(name)->text().toStdString());
}

}  // namespace

class BuyMoneyTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString betsvc = qEnvironmentVariable("BETDESK_BETSVC", BETSVC_PATH);
    if (betsvc.isEmpty() || !QFile::exists(betsvc)) QSKIP("betsvc is not built");
    const QString failure = svc_.Start(betsvc);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(data_.isValid());
    platform::SetDataFolder(data_.path());
    const protocol::PoolSettings pool = svc_.Pool(&dispatcher_);
    protocol::CreatePooler(pool);
    channel_ = std::make_unique<app::TProtocolChannel>(pool.serviceUrl, pool.key);
    app::SetChannel(channel_.get());
    platform::TClock::Instance().UseSystemTime();
  }
  void cleanupTestCase() {
    app::SetChannel(nullptr);
    channel_.reset();
    if (svc_.server.state() != QProcess::NotRunning) {
      protocol::FreePooler();
      svc_.Stop();
    }
  }

  // Each purchase goes through the command, its dialog and the service; the
  // dialog's amounts and the account's movement agree to the fen.
  void amountShownIsAmountTaken_data() {
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QStringList>("bets");
    QTest::addColumn<int>("multiple");
    QTest::addColumn<int>("issues");  // quick issues ticked; 0: a slow issue
    QTest::addColumn<bool>("append");
    QTest::addColumn<int>("yuan");
    QTest::newRow("standard purchase, 双色球 2 bets x 3")
        << 51 << QStringList{"01 02 03 04 05 06+07", "01 02 03 04 05 06+08"} << 3 << 0 << false
        << 12;
    QTest::newRow("quick purchase of three issues, 11选5 2 bets x 2 x 3")
        << 23009 << QStringList{"R5|01 02 03 04 05", "R5|01 02 03 04 06"} << 2 << 3 << false << 24;
    QTest::newRow("23529 with 追加投注, 2 bets x 3 x 3 yuan")
        << 23529 << QStringList{"01 02 03 04 05+01 02", "01 02 03 04 06+01 02"} << 3 << 0 << true
        << 18;
  }
  void amountShownIsAmountTaken() {
    QFETCH(int, lottery);
    QFETCH(QStringList, bets);
    QFETCH(int, multiple);
    QFETCH(int, issues);
    QFETCH(bool, append);
    QFETCH(int, yuan);
    FakeBuySource s;
    s.user = "demo";
    s.password = svc_.password;
    s.info.id = lottery;
    s.quick = issues > 0;
    for (const QString& b : bets) s.chips.push_back(Chip(qPrintable(b)));
    s.multiple = multiple;
    s.append = append;
    const QStringList open = OpenIssues(lottery);
    QVERIFY2(open.size() > 4, qPrintable(open.join(';')));
    // A quick purchase ticks issues after the one on sale (it could close
    // while the test runs); a slow one takes the issue on sale.
    s.issues = issues > 0 ? open.mid(1, issues).join(';') : open.first();
    s.issueCount = issues > 0 ? issues : 1;
    const int64_t before = Balance();
    s.balance = before;
    const int plansBefore = Plans(lottery);

    int64_t shownPayable = -1, shownBalance = -1, shownAfter = -1, shownAmount = -1;
    OnNextModal([&](QDialog* d) {
      shownAmount = Shown(d, "lblChipMoney");
      shownPayable = Shown(d, "lblRealMoney");
      shownBalance = Shown(d, "lblAccount");
      shownAfter = Shown(d, "lblAccount2");
      d->findChild<QPushButton*>("btnOK")->click();
    });
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);  // the confirmation
    purchase::TBuyCommands cmds(&s, nullptr);
    cmds.Purchase(0);

    QCOMPARE(boxes.LastText(), U("交易完成，本次交易金额合计：%1 元。").arg(yuan));
    QCOMPARE(s.bought, 1);
    QCOMPARE(shownAmount, int64_t(yuan) * 10000);
    QCOMPARE(shownPayable, int64_t(yuan) * 10000);
    QCOMPARE(shownBalance, before);
    const int64_t after = Balance();
    QCOMPARE(before - after, shownPayable);
    QCOMPARE(after, shownAfter);
    QCOMPARE(Plans(lottery) - plansBefore, issues > 0 ? issues : 1);
  }

 private:
  int64_t Balance() { return DemoBalance(channel_.get(), svc_.password); }
  QStringList OpenIssues(int lottery) { return OpenIssuesOf(channel_.get(), lottery); }

  // The plans the service holds for the lottery.
  int Plans(int lottery) {
    return int(PlanCount(svc_.dir.filePath("svc.db"), ServiceNoOf(lottery)));
  }

  LocalService svc_;
  QTemporaryDir data_;
  app::TQtUiDispatcher dispatcher_;
  std::unique_ptr<app::TProtocolChannel> channel_;
};

QTEST_MAIN(BuyMoneyTest)
#include "BuyMoneyTest.moc"
