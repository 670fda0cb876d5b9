// Tests of the chase dialog and the multiple calculator: the chase dialog
// driven against a betsvc of its own (started at a fixed service time, so the
// same issues and the same rest of the year are met on every run), through a
// channel tap that records what was sent; message boxes and the input dialog
// answered by their hooks.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "ChaseSource.h"
#include "LocalService.h"
#include "app/ProtocolChannel.h"
#include "app/TYanListView.h"
#include "app/TfrmInput.h"
#include "engine/ChasePlan.h"
#include "engine/TLotBuyBase.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "protocol/Answers.h"
#include "protocol/Commands.h"
#include "protocol/TdgPool.h"
#include "purchase/TfrmMultiCalc.h"
#include "purchase/TfrmTraceConfirm.h"

using platform::TMsgAnswer;
using purchase::TfrmMultiCalc;
using purchase::TfrmTraceConfirm;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// A Monday morning in March: 双色球 and 大乐透 have most of their year ahead,
// and the quick issue on sale has twelve minutes to run.
const char kServiceStart[] = "2027-03-01 10:00:00";

protocol::TLotBuyInfo Buy(int lottery, const char* bets, int price) {
  protocol::TLotBuyInfo b;
  b.lottery = lottery;
  b.betText = bets;
  b.betCount = 1;
  b.multiple = 1;
  b.totalMoney = price;
  b.prizeCap = TLotBuyBase::MaxPrizeOfBets(lottery, bets);
  return b;
}

protocol::TLotBuyInfo Ssq() { return Buy(51, "01 02 03 04 05 06+07", 2); }

QString Attr(const QString& body, const QString& name) {
  const QString key = " " + name + "=\"";
  const qsizetype at = body.indexOf(key);
  if (at < 0) return "<none>";
  const qsizetype from = at + key.size();
  return body.mid(from, body.indexOf('"', from) - from);
}

}  // namespace

class ChaseTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString betsvc = qEnvironmentVariable("BETDESK_BETSVC", BETSVC_PATH);
    if (betsvc.isEmpty() || !QFile::exists(betsvc)) QSKIP("betsvc is not built");
    const QString failure = svc_.Start(betsvc, {"--clock-start", kServiceStart});
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    qputenv("BETDESK_CONFIG_DIR", svc_.dir.filePath("config").toUtf8());
    const protocol::PoolSettings pool = svc_.Pool(&dispatcher_);
    protocol::CreatePooler(pool);
    channel_ = std::make_unique<app::TProtocolChannel>(pool.serviceUrl, pool.key);
    tap_ = std::make_unique<ChannelTap>(channel_.get());
    app::SetChannel(tap_.get());
    platform::TClock::Instance().UseSystemTime();
    dm_ = std::make_unique<app::TDmLot>(tap_.get());
    dm_->Start();
    QTRY_VERIFY_WITH_TIMEOUT(!dm_->StartPending(), 20000);
    QVERIFY2(dm_->LastServerTime().startsWith("2027-03-01"), qPrintable(dm_->LastServerTime()));
    source_ = std::make_unique<ChaseSource>(dm_.get());
    source_->password = svc_.password;
  }

  void cleanupTestCase() {
    app::SetChannel(nullptr);
    source_.reset();
    dm_.reset();
    tap_.reset();
    channel_.reset();
    if (svc_.server.state() != QProcess::NotRunning) {
      protocol::FreePooler();
      svc_.Stop();
    }
  }

  void init() {
    if (!tap_) return;
    tap_->Clear();
    tap_->SetMode("8101", ChannelTap::Mode::Pass);
    tap_->Release();
    platform::TClock::Instance().UseSystemTime();
    source_->balance = BalanceNow();
  }

  // The rows of the list: cost, cumulative cost, prize and yield per issue,
  // for a 2-yuan list with a prize of 10 doubled over three issues.
  void rowsShowCostPrizeAndYield() {
    protocol::TLotBuyInfo buy = Ssq();
    buy.prizeCap = 10;
    auto dlg = Open(buy);
    SetCount(*dlg, 3);
    dlg->btnDoubleMultiClick();
    const app::TYanListModel* list = List(*dlg);
    QCOMPARE(list->rowCount(), 3);
    struct Row {
      const char *multiple, *bets, *cost, *cumulative, *prize, *yield;
    };
    const Row expected[] = {{"1", "1", "2", "2", "10", "400.00%"},
                            {"2", "2", "4", "6", "20", "233.33%"},
                            {"4", "4", "8", "14", "40", "185.71%"}};
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(list->Cell(i, 1), dlg->Candidates()[i]);
      const Row& e = expected[i];
      const char* cells[] = {e.multiple, e.bets, e.cost, e.cumulative, e.prize, e.yield};
      for (int c = 0; c < 6; ++c) QCOMPARE(list->Cell(i, c + 2), QString(cells[c]));
    }
    QCOMPARE(Label(*dlg, "lblTotalChipMoney"), QString("14.00"));
    QCOMPARE(Label(*dlg, "lblChipMoney"), QString("2.00"));
  }

  // 双色球 lists the issue on sale and the following ones of the year: with
  // most of the year ahead that is 50 candidates, and the last of them can
  // never be chased from the first.
  void aSlowLotteryChasesAtMost49Of50() {
    auto dlg = Open(Ssq());
    QCOMPARE(dlg->Candidates().size(), 50);
    for (int i = 1; i < 50; ++i)
      QCOMPARE(dlg->Candidates()[i].toInt(), dlg->Candidates()[i - 1].toInt() + 1);
    QCOMPARE(int(dlg->Rows().size()), 49);
    QCOMPARE(Spin(*dlg, "edtTraceCount")->value(), 49);
    QCOMPARE(dlg->findChild<QLineEdit*>("edtStopBonus")->text(), QString("1000"));
  }

  // The count of issues: one is refused, above 300 is capped, and a count
  // typed but not applied is not chased before the rows are refreshed.
  void issueCountChecks() {
    struct Case {
      int typed;
      bool leave;  // the customer leaves the box (the rows follow it)
      const char* box;
      int countAfter;
      const char* reason;
    };
    const Case cases[] = {
        {1, true, "对不起，追号期数不能少于 2 期！", 1, "one issue is no chase"},
        {301, true, "对不起，追号期数不能超过 300 期！", 49,
         "capped at 300, then at what the candidates allow"},
        {5, false, "选择的追号期数跟实际不符，要立即刷新吗？", 5,
         "the rows still show the old count: the question, and No sends nothing"},
    };
    for (const Case& c : cases) {
      auto dlg = Open(Ssq());
      platform::TMessageBoxHook boxes;
      QSpinBox* count = Spin(*dlg, "edtTraceCount");
      count->setValue(c.typed);
      if (c.leave) dlg->edtTraceCountExit();
      dlg->btnOKClick();
      WaitIdle(*dlg);
      QVERIFY2(boxes.Texts().contains(U(c.box)), c.reason);
      QCOMPARE(count->value(), c.countAfter);
      QVERIFY2(tap_->SentOf("8101").isEmpty(), c.reason);
    }
  }

  // Doubling stops before a multiple that the service's amounts cannot hold:
  // the message, the rows before the limit doubled, the rest as they were.
  void doublingStopsAtItsLimit() {
    auto dlg = Open(Ssq());
    SetCount(*dlg, 10);
    Spin(*dlg, "edtChipMul")->setValue(5000);
    platform::TMessageBoxHook boxes;
    dlg->btnDoubleMultiClick();
    QCOMPARE(boxes.LastText(), U(kDoublingTooLarge));
    // 5000 × 2^8 = 1280000 is the first above 2147483647 ÷ 2000.
    for (int i = 0; i < 8; ++i) QCOMPARE(dlg->Rows()[i].multiple, 5000 << i);
    QCOMPARE(dlg->Rows()[8].multiple, 1);
    QCOMPARE(dlg->Rows()[9].multiple, 1);
    QCOMPARE(List(*dlg)->Cell(7, 2), QString("640000"));

    // The same limit from a start of 1000000: only the first row changes.
    TArrTrace rows(3);
    for (TTraceRec& r : rows) r.multiple = 7;
    QVERIFY(!DoubleMultiples(rows, 1000000));
    QCOMPARE(rows[0].multiple, 1000000);
    QCOMPARE(rows[1].multiple, 7);
  }

  // "修改倍数" changes the selected rows only, through the input dialog, and
  // refuses a multiple outside 1 to 5000.
  void changingTheSelectedRows() {
    struct Case {
      std::optional<QString> typed;
      const char* box;  // "" none
      int second, third;
      const char* reason;
    };
    const Case cases[] = {
        {"12", "", 12, 12, "both selected rows get it"},
        {"5001", "对不起，投注倍数应为 1～5000！", 1, 1, "above the box's maximum"},
        {"0", "对不起，投注倍数应为 1～5000！", 1, 1, "no multiple"},
        {std::nullopt, "", 1, 1, "cancelled: nothing changes"},
    };
    for (const Case& c : cases) {
      auto dlg = Open(Ssq());
      SetCount(*dlg, 4);
      auto* view = dlg->findChild<app::TYanListView*>("lvwChip");
      view->selectionModel()->setCurrentIndex(view->model()->index(2, 1),
                                              QItemSelectionModel::NoUpdate);
      view->selectionModel()->select(
          QItemSelection(view->model()->index(1, 0), view->model()->index(2, 7)),
          QItemSelectionModel::Select);
      QVERIFY(dlg->findChild<QPushButton*>("btnChangeMulti")->isEnabled());
      app::TInputHook input;
      input.QueueAnswer(c.typed);
      platform::TMessageBoxHook boxes;
      dlg->btnChangeMultiClick();
      QCOMPARE(input.AskedList().size(), size_t(1));
      QVERIFY(input.AskedList()[0].info.contains(U("请输入新的追号投注倍数")));
      QCOMPARE(boxes.LastText(), U(c.box));
      QCOMPARE(dlg->Rows()[0].multiple, 1);
      QVERIFY2(dlg->Rows()[1].multiple == c.second, c.reason);
      QVERIFY2(dlg->Rows()[2].multiple == c.third, c.reason);
      QCOMPARE(dlg->Rows()[3].multiple, 1);
    }
  }

  // The calculator's plan comes back as the rows' multiples, and its prize as
  // the prize of the rows; closed without "确 定" it changes nothing.
  void theCalculatorsPlanBecomesTheRows() {
    struct Case {
      bool confirm;
      const char* multiples;
      int64_t prize;
    };
    // One bet of prize 5 needing 10 % every issue: 1, 1, 2, 4, 7.
    const Case cases[] = {{true, "1,1,2,4,7", 5}, {false, "1,1,1,1,1", 200}};
    for (const Case& c : cases) {
      auto dlg = Open(Ssq());
      SetCount(*dlg, 5);
      QString seen;
      TfrmMultiCalc::SetModalHook([&](TfrmMultiCalc& calc) {
        QVERIFY(!calc.findChild<QComboBox*>("cbxIssue")->isEnabled());
        QCOMPARE(calc.findChild<QComboBox*>("cbxIssue")->currentText(), QString("5"));
        calc.findChild<QSpinBox*>("edtDxBonus")->setValue(5);
        calc.findChild<QComboBox*>("cbxAllGet")->setCurrentText("10");
        calc.btnExecClick();
        seen = calc.PlanText();
        if (c.confirm) calc.btnReturnClick();
      });
      dlg->btnMultiCalcClick();
      TfrmMultiCalc::SetModalHook(nullptr);
      QCOMPARE(seen, QString("1,1,2,4,7"));
      QCOMPARE(QString::fromStdString(TraceMultiples(dlg->Rows())), QString(c.multiples));
      QCOMPARE(dlg->PrizeCap(), c.prize);
      QCOMPARE(List(*dlg)->Cell(4, 6), QString::number(dlg->Rows()[4].multiple * c.prize));
    }
  }

  // The money: a chase of five issues doubled, bought through the dialog;
  // the service takes exactly the total the dialog shows.
  void aChaseTakesWhatTheDialogShows() {
    auto dlg = Open(Ssq());
    SetCount(*dlg, 5);
    dlg->btnDoubleMultiClick();
    QCOMPARE(Label(*dlg, "lblTotalChipMoney"), QString("62.00"));
    const int64_t before = BalanceNow();
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(TMsgAnswer::Yes);  // the confirmation
    dlg->btnOKClick();
    WaitIdle(*dlg);
    QCOMPARE(dlg->ResultCode(), 99);
    QVERIFY2(boxes.Texts().contains(U("您本次选择的是：追号投注\r\n您本次的追号期数为：5 期\r\n"
                                      "您本次的投注总金额为：62.00 元\r\n\r\n"
                                      "选择[是]继续，选择[否]取消。")),
             qPrintable(boxes.Texts().join(" | ")));
    QCOMPARE(boxes.LastText(), U("交易完成，本次交易金额合计：62.00 元。"));
    const QList<ChannelTap::Sent> sent = tap_->SentOf("8101");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(Attr(sent[0].body, "beishuArray"), QString("1,2,4,8,16"));
    QCOMPARE(Attr(sent[0].body, "allmoney"), QString("62"));
    QCOMPARE(Attr(sent[0].body, "expect"), dlg->Candidates()[0]);
    QCOMPARE(Attr(sent[0].body, "cancelMoney"), QString("1000"));
    QCOMPARE(before - BalanceNow(), int64_t(62) * 10000);
  }

  // 大乐透 with 追加投注: 3 yuan a bet, beishu the sum of the multiples,
  // basemoney 3 and isadd 1; the service takes the same 21 yuan.
  void appendedChaseOf23529() {
    auto dlg = Open(Buy(23529, "01 02 03 04 05+01 02", 3), true);
    QVERIFY(dlg->Candidates().size() > 3);
    SetCount(*dlg, 3);
    dlg->btnDoubleMultiClick();
    const int64_t before = BalanceNow();
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(TMsgAnswer::Yes);
    dlg->btnOKClick();
    WaitIdle(*dlg);
    const QList<ChannelTap::Sent> sent = tap_->SentOf("8101");
    QCOMPARE(sent.size(), 1);
    const QString body = sent[0].body;
    QCOMPARE(Attr(body, "beishu"), QString("7"));
    QCOMPARE(Attr(body, "basemoney"), QString("3"));
    QCOMPARE(Attr(body, "isadd"), QString("1"));
    QCOMPARE(Attr(body, "iszh"), QString("1"));
    QCOMPARE(Attr(body, "beishuArray"), QString("1,2,4"));
    QCOMPARE(Attr(body, "allmoney"), QString("21"));
    QCOMPARE(dlg->ResultCode(), 99);
    QCOMPARE(before - BalanceNow(), int64_t(21) * 10000);
  }

  // The start issue closed while the dialog was open (the client's clock an
  // hour on): the customer is asked; No sends nothing, Yes chases from the
  // issue now on sale.
  void aClosedStartIssue() {
    for (bool useNew : {false, true}) {
      auto dlg = Open(Buy(10401, "5D|12345", 2));
      QCOMPARE(dlg->findChild<QLineEdit*>("edtStopBonus")->text(), QString("0"));
      SetCount(*dlg, 3);
      QCOMPARE(int(dlg->Rows().size()), 3);
      QCOMPARE(QString::fromStdString(dlg->Rows()[0].issue), dlg->Candidates()[0]);
      const int32_t chosen = TLotBuyBase::IssueNumberOf(10401, dlg->Candidates()[0].toStdString());
      platform::TClock& clock = platform::TClock::Instance();
      clock.SetNow(QDateTime::currentDateTime().addSecs(3600));
      platform::TMessageBoxHook boxes;
      boxes.QueueAnswer(TMsgAnswer::Yes);  // the confirmation
      boxes.QueueAnswer(useNew ? TMsgAnswer::Yes : TMsgAnswer::No);
      dlg->btnOKClick();
      WaitIdle(*dlg);
      clock.UseSystemTime();
      const QStringList texts = boxes.Texts();
      QVERIFY2(texts.size() >= 2 &&
                   texts[1].startsWith(U("您所选的追号开始期号已经截止，当前可用的彩票期号为：")),
               qPrintable(texts.join(" | ")));
      const QList<ChannelTap::Sent> sent = tap_->SentOf("8101");
      if (!useNew) {
        QVERIFY(sent.isEmpty());
        QCOMPARE(dlg->ResultCode(), 0);
        continue;
      }
      QCOMPARE(sent.size(), 1);
      const int32_t now =
          TLotBuyBase::IssueNumberOf(10401, Attr(sent[0].body, "expect").toStdString());
      // Five issues of twelve minutes each close in an hour.
      QCOMPARE(now, chosen + 5);
      QVERIFY(texts[1].contains(Attr(sent[0].body, "expect")));
      QCOMPARE(dlg->ResultCode(), 99);
      tap_->Clear();
    }
  }

  // Leaving the count box for the submit button refreshes a quick lottery's
  // rows from the service: the press waits for them and then submits once.
  void aSubmitWaitsForTheRefresh() {
    auto dlg = Open(Buy(10401, "5D|12345", 2));
    Spin(*dlg, "edtTraceCount")->setValue(4);
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(TMsgAnswer::Yes);
    dlg->edtTraceCountExit();
    QVERIFY(dlg->Busy());
    QVERIFY(dlg->findChild<QPushButton*>("btnOK")->isEnabled());
    dlg->btnOKClick();
    dlg->btnOKClick();
    WaitIdle(*dlg);
    QCOMPARE(int(dlg->Rows().size()), 4);
    QCOMPARE(boxes.Boxes().size(), size_t(2));  // the confirmation, then the success
    QCOMPARE(tap_->SentOf("8101").size(), 1);
    QCOMPARE(Attr(tap_->SentOf("8101")[0].body, "beishuArray"), QString("1,1,1,1"));
    QCOMPARE(dlg->ResultCode(), 99);
  }

  // A chase whose answer never came: the warning and the label, the submit
  // disabled for good, and the service holds exactly the one chase it got.
  void anUnansweredChaseIsNeverSentAgain() {
    auto dlg = Open(Ssq());
    SetCount(*dlg, 2);
    const int64_t before = BalanceNow();
    const int chasesBefore = ChaseCount();
    tap_->SetMode("8101", ChannelTap::Mode::CutReply);
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(TMsgAnswer::Yes);
    boxes.QueueAnswer(TMsgAnswer::Yes);
    dlg->btnOKClick();
    WaitIdle(*dlg);
    QVERIFY(dlg->OutcomeUnknown());
    QCOMPARE(boxes.LastText(), U(protocol::kUnknownOutcome));
    QLabel* outcome = dlg->findChild<QLabel*>("lblOutcome");
    QVERIFY(outcome->isVisible());
    QCOMPARE(outcome->text(), U(protocol::kUnknownOutcome));
    auto* ok = dlg->findChild<QPushButton*>("btnOK");
    QVERIFY(!ok->isEnabled());
    // Neither a second press nor a refresh sends it again.
    dlg->btnOKClick();
    dlg->btnRefreshIssueClick();
    WaitIdle(*dlg);
    QVERIFY(!ok->isEnabled());
    QCOMPARE(tap_->SentOf("8101").size(), 1);
    QCOMPARE(dlg->ResultCode(), 0);
    QCOMPARE(before - BalanceNow(), int64_t(2 + 2) * 10000);
    QCOMPARE(ChaseCount(), chasesBefore + 1);
  }

  // While the chase is on its way the dialog cannot be closed nor the chase
  // sent a second time; its answer then closes the dialog as bought.
  void theDialogWaitsForItsChase() {
    auto dlg = Open(Ssq());
    SetCount(*dlg, 2);
    tap_->SetMode("8101", ChannelTap::Mode::Hold);
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(TMsgAnswer::Yes);
    boxes.QueueAnswer(TMsgAnswer::Yes);
    dlg->btnOKClick();
    QTRY_VERIFY_WITH_TIMEOUT(tap_->Holding(), 20000);
    QVERIFY(dlg->Busy());
    QVERIFY(!dlg->findChild<QPushButton*>("btnOK")->isEnabled());
    QVERIFY(!dlg->findChild<QPushButton*>("btnCancel")->isEnabled());
    dlg->reject();
    dlg->close();
    QVERIFY(dlg->isVisible());
    dlg->btnOKClick();
    QCOMPARE(tap_->SentOf("8101").size(), 1);
    QVERIFY(tap_->Release());
    WaitIdle(*dlg);
    QCOMPARE(dlg->ResultCode(), 99);
    QVERIFY(!dlg->isVisible());
    QCOMPARE(tap_->SentOf("8101").size(), 1);
  }

  // An issue list that cannot be had: the customer hears why, no rows are
  // built, and the submit stops at the count.
  void noIssueListNoChase() {
    tap_->SetMode("8201", ChannelTap::Mode::Busy);
    platform::TMessageBoxHook boxes;
    auto dlg = Open(Ssq());
    tap_->SetMode("8201", ChannelTap::Mode::Pass);
    QCOMPARE(boxes.LastText(), QString::fromUtf8(protocol::kPoolBusyText));
    QVERIFY(dlg->Candidates().isEmpty());
    QVERIFY(dlg->Rows().empty());
    dlg->btnOKClick();
    WaitIdle(*dlg);
    QCOMPARE(boxes.LastText(), U("对不起，追号期数不能少于 2 期！"));
    QVERIFY(tap_->SentOf("8101").isEmpty());
  }

  // A busy pool sent nothing: the customer hears so and may submit again.
  void aBusyPoolIsNoUnknownOutcome() {
    auto dlg = Open(Ssq());
    SetCount(*dlg, 2);
    const int64_t before = BalanceNow();
    tap_->SetMode("8101", ChannelTap::Mode::Busy);
    platform::TMessageBoxHook boxes;
    boxes.QueueAnswer(TMsgAnswer::Yes);
    dlg->btnOKClick();
    WaitIdle(*dlg);
    QVERIFY(!dlg->OutcomeUnknown());
    QCOMPARE(boxes.LastText(), QString::fromUtf8(protocol::kPoolBusyText));
    QVERIFY(dlg->findChild<QPushButton*>("btnOK")->isEnabled());
    QVERIFY(!dlg->findChild<QLabel*>("lblOutcome")->isVisible());
    QCOMPARE(BalanceNow(), before);
  }

  // The money questions before anything is sent: the risk above 1000 yuan,
  // and a balance too low with the top-up offer.
  void riskAndBalanceQuestions() {
    struct Case {
      int multiple;
      int64_t balance;  // yuan
      std::vector<TMsgAnswer> answers;
      const char* lastBox;
      int result;
      bool open;
      const char* reason;
    };
    const char* risk = "彩市有风险，投资需谨慎！\r\n您本次投入金额超过了1000元，继续吗？";
    const char* topUp =
        "对不起，您的帐户余额不足，无法完成本次投注！\r\n需要立即对您的帐户进行充值吗？";
    const Case cases[] = {
        {251, 100000, {TMsgAnswer::No}, risk, 0, true, "1004 yuan: the risk question, No"},
        {250,
         100000,
         {TMsgAnswer::No},
         "",
         0,
         true,
         "exactly 1000 yuan asks no risk question (the confirmation comes)"},
        {10, 30, {TMsgAnswer::No}, topUp, 1, true, "40 yuan against 30: top-up refused"},
        {10, 30, {TMsgAnswer::Yes}, topUp, 2, false, "top-up wanted: the dialog closes"},
    };
    for (const Case& c : cases) {
      auto dlg = Open(Ssq());
      SetCount(*dlg, 2);
      Spin(*dlg, "edtChipMul")->setValue(c.multiple);
      dlg->btnSameMultiClick();
      dlg->show();
      source_->balance = c.balance * 10000;
      platform::TMessageBoxHook boxes;
      for (TMsgAnswer a : c.answers) boxes.QueueAnswer(a);
      dlg->btnOKClick();
      WaitIdle(*dlg);
      if (*c.lastBox) {
        QVERIFY2(boxes.LastText() == U(c.lastBox), c.reason);
      } else {
        QVERIFY2(boxes.LastText().startsWith(U("您本次选择的是：追号投注")), c.reason);
      }
      QVERIFY2(dlg->ResultCode() == c.result, c.reason);
      QVERIFY2(dlg->isVisible() == c.open, c.reason);
      QVERIFY2(tap_->SentOf("8101").isEmpty(), c.reason);
    }
  }

 private:
  std::unique_ptr<TfrmTraceConfirm> Open(const protocol::TLotBuyInfo& buy, bool append = false) {
    auto dlg = std::make_unique<TfrmTraceConfirm>(source_.get(), buy, append);
    dlg->show();
    dlg->Start();
    WaitIdle(*dlg);
    return dlg;
  }

  static void WaitIdle(TfrmTraceConfirm& dlg) { QTRY_VERIFY_WITH_TIMEOUT(!dlg.Busy(), 20000); }

  // The customer types a count and leaves the box: the rows follow.
  static void SetCount(TfrmTraceConfirm& dlg, int count) {
    Spin(dlg, "edtTraceCount")->setValue(count);
    dlg.edtTraceCountExit();
    WaitIdle(dlg);
    QCOMPARE(int(dlg.Rows().size()), count);
  }

  static QSpinBox* Spin(TfrmTraceConfirm& dlg, const char* name) {
    return dlg.findChild<QSpinBox*>(name);
  }
  static QString Label(TfrmTraceConfirm& dlg, const char* name) {
    return dlg.findChild<QLabel*>(name)->text();
  }
  static const app::TYanListModel* List(TfrmTraceConfirm& dlg) {
    return dlg.findChild<app::TYanListView*>("lvwChip")->ListModel();
  }

  int64_t BalanceNow() {
    const QString amount =
        dm_->SendCommand("8224", QString::fromStdString(protocol::commands::Balance(
                                     "demo", source_->password.toStdString())));
    return protocol::ParseMoneyAmount(amount.toStdString());
  }

  int ChaseCount() {
    const app::TCommandReply r =
        dm_->Exchange("8215", QString::fromStdString(protocol::commands::ChaseRecords(
                                  "demo", source_->password.toStdString(), 3, 30, 1)));
    return int(protocol::ChaseRecords(r.Answer(), 0).size());
  }

  LocalService svc_;
  app::TQtUiDispatcher dispatcher_;
  std::unique_ptr<app::TProtocolChannel> channel_;
  std::unique_ptr<ChannelTap> tap_;
  std::unique_ptr<app::TDmLot> dm_;
  std::unique_ptr<ChaseSource> source_;
};

QTEST_MAIN(ChaseTest)
#include "ChaseTest.moc"
