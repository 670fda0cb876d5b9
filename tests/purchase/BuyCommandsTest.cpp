// The purchase and chase commands before their dialogs: the opening checks in
// their order with their texts, the record the dialog gets, and what the main
// window is asked to do with the dialog's result.
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "FakeBuySource.h"
#include "FakeChannel.h"
#include "engine/TLotBuyBase.h"
#include "platform/DataFolder.h"
#include "platform/MessageBox.h"
#include "purchase/TBuyCommands.h"

using purchase::TBuyCommands;
using TDialog = purchase::TBuyCommands::TDialog;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

TChipRec Chip(const char* text, int bets = 1) { return TChipRec{text, bets, bets * 2, false}; }

// A slow lottery with one entry and an issue chosen: a purchase that opens.
void SlowReady(FakeBuySource& s) {
  s.info.id = 51;
  s.chips = {Chip("01 02 03 04 05 06+07"), Chip("01 02 03 04 05 06+08")};
  s.issues = "2026150";
  s.issueCount = 1;
  s.multiple = 3;
}

void QuickReady(FakeBuySource& s) {
  s.info.id = 23009;
  s.quick = true;
  s.chips = {Chip("R5|01 02 03 04 05"), Chip("R5|01 02 03 04 06")};
  s.multiple = 2;
}

struct Opened {
  TDialog dialog;
  protocol::TLotBuyInfo buy;
  bool append;
  int page;
};

}  // namespace

class BuyCommandsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(data_.isValid());
    platform::SetDataFolder(data_.path());
  }
  void init() {
    channel_ = std::make_unique<FakeChannel>();
    app::SetChannel(channel_.get());
    opened_.reset();
    TBuyCommands::SetDialogHook(
        [this](TDialog d, const protocol::TLotBuyInfo& b, bool append, int page) {
          opened_ = Opened{d, b, append, page};
          return result_;
        });
    result_ = 0;
  }
  void cleanup() {
    TBuyCommands::SetDialogHook({});
    app::SetChannel(nullptr);
  }

  // Each check stops the purchase with its text, in the order the checks are
  // made: the setup breaks one rule and keeps every later one broken too.
  void purchaseOpeningChecksInOrder_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 login refused: nothing at all") << 1 << QString();
    QTest::newRow("2 over 300 entries of 10401")
        << 2 << U("对不起，时时彩一次提交不能超过300条投注！");
    QTest::newRow("3 生肖乐 entry with 追加投注, customer says No")
        << 3 << U("生肖乐投注不允许追加投注，要取消追加投注继续提交吗？");
    QTest::newRow("4 play stopped") << 4 << U("当前玩法已停售！");
    QTest::newRow("5 no bets, not even in the entry frame")
        << 5 << U("对不起，请选择您要购买的投注号码！");
    QTest::newRow("6 multiple 0") << 6 << U("对不起，投注倍数不能小于1！");
    QTest::newRow("7 multiple beyond what the request carries") << 7 << U("对不起，投注金额过大！");
    QTest::newRow("8 quick, no issue ticked, draw countdown running")
        << 8 << U("等待开奖中，暂停投注！");
    QTest::newRow("9 quick, no issue ticked, issue about to close")
        << 9 << U("正在准备开奖，暂停投注！");
    QTest::newRow("10 slow, no issue") << 10 << U("对不起，当前没有可以投注的彩票期号！");
    QTest::newRow("11 slow, issue not chosen") << 11 << U("对不起，请选择您要购买的彩票期号！");
  }
  void purchaseOpeningChecksInOrder() {
    QFETCH(int, rule);
    QFETCH(QString, text);
    // The rule is broken, and so are later ones, which must not be reached.
    FakeBuySource s;
    if (rule == 2 || rule == 8 || rule == 9)
      QuickReady(s);
    else
      SlowReady(s);
    switch (rule) {
      case 1:
        s.loginOk = false;
        s.stopped = true;
        break;
      case 2:
        s.info.id = 10401;
        s.chips = TArrChip(301, Chip("1|1,2,3,4,5"));
        s.stopped = true;
        s.countdown = true;
        break;
      case 3:
        s.info.id = 23529;
        s.append = true;
        s.chips = {Chip("01 02 03 04 05+01 02"), Chip("01 02 03 04 06")};
        s.stopped = true;
        s.issues.clear();
        break;
      case 4:
        s.stopped = true;
        s.chips.clear();
        s.multiple = 0;
        break;
      case 5:
        s.chips.clear();
        s.multiple = 0;
        s.issues.clear();
        break;
      case 6:
        s.multiple = 0;
        s.issues.clear();
        break;
      case 7:
        s.multiple = int64_t(1) << 33;
        s.issues.clear();
        break;
      case 8:
        s.countdown = true;
        s.immediateRefusal = U("正在准备开奖，暂停投注！");
        break;
      case 9:
        s.immediateRefusal = U("正在准备开奖，暂停投注！");
        break;
      case 10:
        s.issues = "  ";
        s.issueCount = 0;
        break;
      case 11:
        s.issueCount = 0;
        break;
    }
    platform::TMessageBoxHook boxes;  // questions answered No
    TBuyCommands cmds(&s, nullptr);
    cmds.Purchase(0);
    QCOMPARE(boxes.Texts(), text.isEmpty() ? QStringList() : QStringList{text});
    QVERIFY(!opened_);
    QCOMPARE(s.bought + s.topUp, 0);
    // The account refresh goes out once the customer is logged in, never before.
    QCOMPARE(channel_->SentOf("9009").size(), rule == 1 ? 0 : 1);
    QCOMPARE(s.focusMultiple, rule == 6 ? 1 : 0);
  }

  // The record the dialog gets, and which dialog.
  void purchaseRecord() {
    FakeBuySource s;
    SlowReady(s);
    TBuyCommands cmds(&s, nullptr);
    cmds.Purchase(1);
    QVERIFY(opened_);
    QCOMPARE(int(opened_->dialog), int(TDialog::Standard));
    QCOMPARE(opened_->page, 1);
    QCOMPARE(opened_->buy.lottery, 51);
    QCOMPARE(opened_->buy.betText, std::string("01 02 03 04 05 06+07;01 02 03 04 05 06+08"));
    QCOMPARE(opened_->buy.betCount, 2);
    QCOMPARE(opened_->buy.issue, std::string("2026150"));
    QCOMPARE(opened_->buy.issueCount, 1);
    QCOMPARE(opened_->buy.multiple, 3);
    QCOMPARE(opened_->buy.totalMoney, 12);
  }

  // The amounts of the record: ticked quick issues multiply, an issue bought
  // now counts once, 追加投注 adds half, an empty list takes the entry frame's
  // selection.
  void purchaseAmounts_data() {
    QTest::addColumn<int>("kind");  // 0 quick ticked, 1 quick now, 2 append, 3 from selection
    QTest::addColumn<int>("issueCount");
    QTest::addColumn<int>("money");
    QTest::addColumn<int>("dialog");
    QTest::newRow("2 bets x 2 x 3 ticked issues x multiple 10")
        << 0 << 3 << 120 << int(TDialog::Quick);
    QTest::newRow("no issue ticked: the issue on sale, once") << 1 << 1 << 8 << int(TDialog::Quick);
    QTest::newRow("23529 with 追加投注: 1.5 times") << 2 << 1 << 18 << int(TDialog::Standard);
    QTest::newRow("empty list: the selection is bought") << 3 << 1 << 6 << int(TDialog::Standard);
  }
  void purchaseAmounts() {
    QFETCH(int, kind);
    QFETCH(int, issueCount);
    QFETCH(int, money);
    QFETCH(int, dialog);
    FakeBuySource s;
    if (kind <= 1) {
      QuickReady(s);
      if (kind == 0) {
        s.issues = "2612140101;2612140102;2612140103";
        s.issueCount = 3;
        s.multiple = 10;
      } else {
        s.immediate = "2612140101";
      }
    } else {
      SlowReady(s);
      if (kind == 2) {
        s.info.id = 23529;
        s.append = true;
        s.chips = {Chip("01 02 03 04 05+01 02"), Chip("01 02 03 04 06+01 02")};
      } else {
        s.chips.clear();
        s.selection = {Chip("01 02 03 04 05 06+09")};
      }
    }
    TBuyCommands cmds(&s, nullptr);
    cmds.Purchase(0);
    QVERIFY(opened_);
    QCOMPARE(int(opened_->dialog), dialog);
    QCOMPARE(opened_->buy.issueCount, issueCount);
    QCOMPARE(opened_->buy.totalMoney, money);
    QCOMPARE(opened_->append, kind == 2);
  }

  // 生肖乐 entries: Yes unticks 追加投注 and the purchase goes on at 2 yuan a bet.
  void appendRefusedByTheCustomerGoesOnWithout() {
    FakeBuySource s;
    SlowReady(s);
    s.info.id = 23529;
    s.append = true;
    s.chips = {Chip("01 02 03 04 05+01 02"), Chip("鼠")};
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(platform::TMsgAnswer::Yes);
    TBuyCommands cmds(&s, nullptr);
    cmds.Purchase(0);
    QVERIFY(opened_);
    QVERIFY(!s.append);
    QVERIFY(!opened_->append);
    QCOMPARE(opened_->buy.totalMoney, 12);
  }

  // The chase's opening checks, in order.
  void chaseOpeningChecksInOrder_data() {
    QTest::addColumn<int>("rule");
    QTest::addColumn<QString>("text");
    QTest::newRow("play stopped") << 1 << U("当前玩法已停售！");
    QTest::newRow("draw countdown running") << 2 << U("距离下期投注时间未到,不能追号！");
    QTest::newRow("no bets") << 3 << U("对不起，请选择您要购买的投注号码！");
  }
  void chaseOpeningChecksInOrder() {
    QFETCH(int, rule);
    QFETCH(QString, text);
    FakeBuySource s;
    QuickReady(s);
    if (rule <= 1) s.stopped = true;
    if (rule <= 2) s.countdown = true;
    if (rule <= 3) s.chips.clear();
    platform::TMessageBoxHook boxes;
    TBuyCommands cmds(&s, nullptr);
    cmds.Chase();
    QCOMPARE(boxes.Texts(), QStringList{text});
    QVERIFY(!opened_);
  }

  // The chase record: the price of one issue (issues ticked in the quick list
  // are not part of it: the dialog prices each chased issue), a multiple of 0
  // taken as 1, and the prize cap of the list.
  void chaseRecord() {
    FakeBuySource s;
    QuickReady(s);
    s.issues = "2612140101;2612140102;2612140103";
    s.issueCount = 3;
    s.multiple = 0;
    TBuyCommands cmds(&s, nullptr);
    cmds.Chase();
    QVERIFY(opened_);
    QCOMPARE(int(opened_->dialog), int(TDialog::Chase));
    QCOMPARE(opened_->buy.multiple, 1);
    QCOMPARE(opened_->buy.totalMoney, 4);
    QCOMPARE(opened_->buy.prizeCap,
             TLotBuyBase::MaxPrizeOfBets(23009, "R5|01 02 03 04 05;R5|01 02 03 04 06"));
  }

  // What the main window is asked to do with the result.
  void resultActions_data() {
    QTest::addColumn<bool>("chase");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("bought");
    QTest::addColumn<int>("topUp");
    QTest::newRow("purchase cancelled") << false << 0 << 0 << 0;
    QTest::newRow("purchase, balance too low") << false << 1 << 0 << 0;
    QTest::newRow("purchase, top-up wanted") << false << 2 << 0 << 1;
    QTest::newRow("purchase placed") << false << 99 << 1 << 0;
    QTest::newRow("chase, top-up wanted") << true << 2 << 0 << 1;
    QTest::newRow("chase placed") << true << 99 << 1 << 0;
  }
  void resultActions() {
    QFETCH(bool, chase);
    QFETCH(int, result);
    QFETCH(int, bought);
    QFETCH(int, topUp);
    FakeBuySource s;
    SlowReady(s);
    s.balance = 5;
    result_ = result;
    channel_->QueuePlain("8224", U("<Resp errcode=\"0000\"><row money=\"￥1,234.56\"/></Resp>"));
    TBuyCommands cmds(&s, nullptr);
    if (chase)
      cmds.Chase();
    else
      cmds.Purchase(0);
    QCOMPARE(s.bought, bought);
    QCOMPARE(s.topUp, topUp);
    if (chase && result == 99) {
      // The chase froze its amount: the balance is read again, off this thread.
      QTRY_COMPARE(s.balance, int64_t(12345600));
      QVERIFY(channel_->SentOf("8224").first().body.contains("date=\""));
    } else {
      QTest::qWait(0);
      QCOMPARE(s.balanceSet, 0);
    }
  }

 private:
  QTemporaryDir data_;
  std::unique_ptr<FakeChannel> channel_;
  std::optional<Opened> opened_;
  int result_ = 0;
};

QTEST_MAIN(BuyCommandsTest)
#include "BuyCommandsTest.moc"
