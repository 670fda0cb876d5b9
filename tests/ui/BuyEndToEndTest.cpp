// The customer's whole path against a betsvc of the test's own: the main
// window with its betting part, bets typed into the entry frame and added to
// the bet list, 发起代购 through the real confirmation dialog, and the balance
// in the window's header dropping by exactly the amount the list showed.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "LocalService.h"
#include "app/AppSettings.h"
#include "app/ProtocolChannel.h"
#include "app/TDmLot.h"
#include "app/TUserBaseInfo.h"
#include "app/TfrmMain.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"
#include "ui/entry/TBetting.h"
#include "ui/entry/TfrmChip.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// An amount shown with two decimals, in 1/10000 yuan.
int64_t Amount(const QString& text) { return protocol::ParseMoneyAmount(text.toStdString()); }

}  // namespace

class BuyEndToEndTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString betsvc = qEnvironmentVariable("BETDESK_BETSVC", BETSVC_PATH);
    if (betsvc.isEmpty() || !QFile::exists(betsvc)) QSKIP("betsvc is not built");
    // The service's day starts mid-issue, ten minutes before a quick close, so
    // that no run meets the minutes before a draw when no purchase is taken.
    const QString failure = svc_.Start(betsvc, {"--clock-start", "2027-03-01 10:05:00"});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    platform::SetDataFolder(data_.path());
    Write("user_http.dat", U("[ulot]\r\n23009=11选5\r\n51=双色球\r\n"));
    QVERIFY(QFile::copy(BETDESK_SOURCE_DIR "/data/lottypeinfo.dat",
                        data_.filePath("lottypeinfo.dat")));
    const protocol::PoolSettings pool = svc_.Pool(&dispatcher_);
    protocol::CreatePooler(pool);
    channel_ = std::make_unique<app::TProtocolChannel>(pool.serviceUrl, pool.key);
    app::SetChannel(channel_.get());
    platform::TClock::Instance().UseSystemTime();
    app::UserBaseInfo() = app::TUserBaseInfo();
    app::UserBaseInfo().loggedIn = true;
    app::UserBaseInfo().userName = "demo";
    app::UserBaseInfo().password = svc_.password;
    app::TfrmMain::SetLoginRunner([](const QString&, const QString&) { return -1; });

    dm_ = std::make_unique<app::TDmLot>(channel_.get());
    // The service's clock, as the program takes it at start: the issues are
    // on the service's time, not this machine's.
    dm_->Start();
    QTRY_VERIFY_WITH_TIMEOUT(!dm_->StartPending(), 20000);
    settings_ = std::make_unique<app::TAppSettings>();
    w_ = std::make_unique<app::TfrmMain>(settings_.get(), dm_.get());
    betting_ = new ui::TBetting(w_.get());
    w_->show();
  }

  void cleanupTestCase() {
    if (w_) {
      platform::TMessageBoxHook closeYes;
      closeYes.QueueAnswer(platform::TMsgAnswer::Yes);
      w_->close();
      w_.reset();
    }
    app::SetChannel(nullptr);
    channel_.reset();
    if (svc_.server.state() != QProcess::NotRunning) {
      protocol::FreePooler();
      svc_.Stop();
    }
  }

  // Each row: a lottery, what the customer types, the multiple; the dialog
  // of the lottery's kind (quick or standard) is answered Yes and submitted.
  void purchaseLowersTheBalanceByTheShownAmount_data() {
    QTest::addColumn<int>("lottery");
    QTest::addColumn<QString>("bets");
    QTest::addColumn<QString>("multiple");
    QTest::addColumn<int>("shownYuan");
    QTest::newRow("quick 11-of-5, the issue on sale, two lines, multiple 3")
        << 23009 << "R5|01 02 03 04 05\nR5|01 02 03 04 05 06" << "3" << 42;
    QTest::newRow("slow two-zone lottery, the chosen issue, one multi-bet, multiple 2")
        << 51 << "01 02 03 04 05 06 07+01" << "2" << 28;
  }
  void purchaseLowersTheBalanceByTheShownAmount() {
    QFETCH(int, lottery);
    QFETCH(QString, bets);
    QFETCH(QString, multiple);
    QFETCH(int, shownYuan);

    QVERIFY(w_->SelectLottery(lottery, false, true));
    QTRY_VERIFY_WITH_TIMEOUT(IssueReady(lottery), 20000);
    const int64_t before = FreshBalance();

    auto* edit = betting_->Chip()->ActiveFrame()->findChild<QPlainTextEdit*>("edtBets");
    QVERIFY(edit);
    edit->setPlainText(bets);
    Click("btnChipAdd");
    auto* multi = w_->findChild<QComboBox*>("cbxChipMulti");
    multi->lineEdit()->clear();
    QTest::keyClicks(multi->lineEdit(), multiple);
    QCOMPARE(Amount(w_->findChild<QLabel*>("lblTotalMoney")->text()), shownYuan * 10000LL);

    // The confirmation question is answered Yes; the dialog's own submit is
    // pressed as the customer presses it.
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);
    bool submitted = false;
    int ticks = 0;
    QTimer press;
    connect(&press, &QTimer::timeout, this, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // A dialog still open long after its submit has failed: close it so
      // that the test reports what was shown instead of hanging.
      if (dlg && ++ticks > 400) dlg->reject();
      if (!dlg || submitted) return;
      auto* ok = dlg->findChild<QPushButton*>("btnOK");
      if (!ok || !ok->isEnabled()) return;
      submitted = true;
      ok->click();
    });
    press.start(50);
    Click("btnChip");
    press.stop();
    QVERIFY2(submitted, qPrintable(boxes.Texts().join(" | ")));
    QVERIFY2(boxes.LastText().startsWith(U("交易完成")), qPrintable(boxes.Texts().join(" | ")));
    QVERIFY(boxes.LastText().contains(QString::number(shownYuan)));

    // Bought: the list is empty and the header shows the service's new balance.
    QTRY_COMPARE_WITH_TIMEOUT(Amount(w_->findChild<QLabel*>("lblUserBalance")->text()),
                              before - shownYuan * 10000LL, 20000);
    QCOMPARE(betting_->Chips().size(), size_t{0});
    QCOMPARE(FreshBalance(), before - shownYuan * 10000LL);
  }

 private:
  bool IssueReady(int lottery) {
    if (w_->CurrentLottery() != lottery) return false;
    if (w_->IsQuick()) return !w_->QuickIssues().empty();
    auto* issue = w_->findChild<QComboBox*>("cbxIssue");
    return issue && !issue->currentText().trimmed().isEmpty() &&
           !issue->currentText().startsWith('<');
  }
  // The balance as the service reports it now (8224), 1/10000 yuan.
  int64_t FreshBalance() {
    const auto answer = channel_->SendPlain(
        "8224", QString::fromStdString(protocol::commands::Balance(
                    "demo", svc_.password.toStdString())));
    if (!answer) return -1;
    return protocol::MoneyAmount(protocol::AnswerRoot(protocol::ParseAnswer(answer->toStdString())));
  }
  void Click(const char* name) {
    auto* b = w_->findChild<QPushButton*>(name);
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
  }
  void Write(const char* name, const QString& text) {
    QFile f(data_.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QStringEncoder gbk("GBK");
    f.write(gbk(text));
  }

  LocalService svc_;
  QTemporaryDir data_;
  app::TQtUiDispatcher dispatcher_;
  std::unique_ptr<app::TProtocolChannel> channel_;
  std::unique_ptr<app::TDmLot> dm_;
  std::unique_ptr<app::TAppSettings> settings_;
  std::unique_ptr<app::TfrmMain> w_;
  ui::TBetting* betting_ = nullptr;
};

QTEST_MAIN(BuyEndToEndTest)
#include "BuyEndToEndTest.moc"
