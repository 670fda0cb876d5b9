// The bet-list panel in the main window, driven through its buttons, menu
// actions and boxes: adding and its refusals, the selection line, the totals
// with the multiple, the issues and 追加投注, deleting, saving, the bet-list
// dialog, and what the purchase commands read from it.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include "BettingWindow.h"
#include "platform/FileDialogs.h"
#include "platform/SystemBrowser.h"
#include "purchase/TBuyCommands.h"
#include "ui/entry/BetListFile.h"
#include "ui/entry/TfrmResultView.h"

namespace {

QStringList Texts(const TArrChip& chips) {
  QStringList out;
  for (const TChipRec& c : chips) out << QString::fromStdString(c.betText);
  return out;
}

void SetMultiple(BettingWindow& w, const QString& text) {
  auto* box = w.Find<QComboBox>("cbxChipMulti");
  box->lineEdit()->clear();
  QTest::keyClicks(box->lineEdit(), text);
}

void SelectRows(BettingWindow& w, std::initializer_list<int> rows) {
  auto* view = w.Find<QTableView>("lvwChip");
  view->selectionModel()->clearSelection();
  for (int r : rows)
    view->selectionModel()->select(view->model()->index(r, 1),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int CurrentRow(BettingWindow& w) {
  return w.Find<QTableView>("lvwChip")->selectionModel()->currentIndex().row();
}

}  // namespace

class BetListTest : public QObject {
  Q_OBJECT

 private slots:
  // What 添加投注 adds and what it says, with the texts the customer sees.
  void addingThroughTheButton() {
    struct Case {
      int lottery;
      const char* typed;
      QStringList rows;
      const char* message;  // "" when nothing is shown
      const char* reason;
    };
    const Case cases[] = {
        {23009, "", {}, "对不起，投注结果为空，请检查投注复式是否正确！", "nothing typed"},
        {23009, "R5|01 02 03 04 05", {"R5|01 02 03 04 05"}, "", "one bet"},
        {23009,
         "R5|01 02 03 04 05\nR5|01 02\nR5|01 02 03 04 06",
         {"R5|01 02 03 04 05"},
         "对不起，请选择完整的投注复式！",
         "a line without bets ends the adding; the line before it stays"},
        {10401,
         "5D|1,2,3,4,#",
         {},
         "对不起，请选择完整的投注复式！",
         "an incomplete 5-star selection"},
    };
    BettingWindow w;
    for (const Case& c : cases) {
      if (w->CurrentLottery() != c.lottery) w.Select(c.lottery);
      w.List()->ClearChips();
      platform::TMessageBoxHook boxes;
      w.Add(U(c.typed));
      QCOMPARE(Texts(w.List()->Chips()), c.rows);
      if (*c.message) {
        QCOMPARE(boxes.Boxes().size(), size_t(1));
        QCOMPARE(boxes.Boxes()[0].kind, platform::TMsgKind::Warning);
        QCOMPARE(boxes.LastText(), U(c.message));
      } else {
        QVERIFY2(boxes.Texts().isEmpty(), c.reason);
      }
      QCOMPARE(w.Label("lblChipCount"), QString::number(c.rows.size()));
    }
  }

  // A text a frame pushes is added as if 添加投注 were pressed; the plain
  // frame gives no random bets, so 机选5注 adds nothing.
  void framePushesAndRandomBets() {
    BettingWindow w;
    platform::TMessageBoxHook boxes;
    w.Chip()->ActiveFrame()->SetOnAddBets(
        [&w](const QString& text) { w.List()->AddText(text, true); });
    w.List()->AddText("R5|01 02 03 04 05", true);
    QCOMPARE(int(w.List()->Chips().size()), 1);
    w.Click("btnChipRand5");
    w.Click("btnChipRand1");
    QCOMPARE(int(w.List()->Chips().size()), 1);
    QVERIFY(boxes.Texts().isEmpty());
  }

  // A program's request adds silently; the customer's shows why not.
  void programRequestsAreSilent() {
    BettingWindow w;
    platform::TMessageBoxHook boxes;
    w.Betting()->AddCurrentSelection();
    w.Type("R5|01 02");
    w.Betting()->AddCurrentSelection();
    QVERIFY(w.List()->Chips().empty());
    QVERIFY(boxes.Texts().isEmpty());
    w.Type("R5|01 02 03 04 05");
    w.Betting()->AddCurrentSelection();
    QCOMPARE(int(w.List()->Chips().size()), 1);
  }

  // 19 empties the list before a banker bet joins plain ones: the view
  // follows the list, not only its appends.
  void emptiedListKeepsTheViewInStep() {
    BettingWindow w;
    w.Select(19);
    const QString plain = "3,1,0,3,1,0,3,1,0,#,#,#,#,#";
    const QString banker = "3,#,#,#,#,#,#,#,#,#,#,#,#,#$#,1,0,3,1,0,3,1,0,#,#,#,#,#";
    w.Add(plain + "\n" + plain);
    auto* view = w.Find<QTableView>("lvwChip");
    QCOMPARE(view->model()->rowCount(), 2);
    w.Add(banker);
    QCOMPARE(Texts(w.List()->Chips()), QStringList({banker}));
    QCOMPARE(view->model()->rowCount(), 1);
    QCOMPARE(view->model()->index(0, 1).data().toInt(), 1);
  }

  void selectionLineShowsCountAndPrice() {
    BettingWindow w;
    w.Type("R5|01 02 03 04 05 06");
    QCOMPARE(w.Label("lblBetCount"), U("共 6 注"));
    QCOMPARE(w.Label("lblBetMoney"), U("12 元"));
    w.Type("");
    QCOMPARE(w.Label("lblBetCount"), U("共 0 注"));
  }

  // Multiple 10, two entries of one bet, three ticked quick issues: 120 yuan;
  // an issue past its stop time leaves the count.
  void totalsOfQuickIssues() {
    BettingWindow w;
    QTRY_COMPARE(int(w->QuickIssues().size()), 4);
    w.Add("R5|01 02 03 04 05\nR5|01 02 03 04 06");
    QCOMPARE(w.Label("lblTotalMoney"), QString("4"));
    SetMultiple(w, "10");
    QCOMPARE(w.Label("lblTotalMoney"), QString("40"));
    auto* issues = w.Find<QTreeWidget>("lvwIssueQuick");
    for (int i = 0; i < 3; ++i) issues->topLevelItem(i)->setCheckState(0, Qt::Checked);
    QCOMPARE(w.Label("lblTotalMoney"), QString("120"));
    QCOMPARE(w.Label("lblChipCount"), QString("2"));
    QCOMPARE(w.Betting()->ShownTotal(), int64_t(120));
    int count = 0;
    QCOMPARE(w.Betting()->SelectedIssues(&count), QString("2026121401;2026121402;2026121403"));
    QCOMPARE(count, 3);
    // 09:57:30: the first issue is inside its 3 pre-close minutes.
    platform::TClock::Instance().SetNow(At(9, 57, 30));
    w->CountdownTick();
    QCOMPARE(w.Label("lblTotalMoney"), QString("80"));
    QCOMPARE(w.Betting()->SelectedIssues(&count), QString("2026121402;2026121403"));
    QCOMPARE(count, 2);
  }

  // 23529 with 追加投注 ticked costs 3 yuan a bet: 1.5 times the list.
  void appendCostsHalfAgainFor23529() {
    BettingWindow w;
    w.Select(23529);
    w.Add("01 02 03 04 05+01 02\n01 02 03 04 06+01 02");
    QCOMPARE(w.Label("lblTotalMoney"), QString("4"));
    auto* append = w.Find<QCheckBox>("chkZhuiJia");
    QVERIFY(!append->isHidden());
    append->setChecked(true);
    QCOMPARE(w.Label("lblTotalMoney"), QString("6"));
    QVERIFY(w.Betting()->AppendChecked());
    SetMultiple(w, "3");
    QCOMPARE(w.Label("lblTotalMoney"), QString("18"));
    // Another lottery: the box is not shown, the option does not apply.
    w.Select(51);
    QVERIFY(!w.Betting()->AppendChecked());
  }

  // Digits only; an empty box reads as 0, which no purchase accepts.
  void multipleTakesDigitsOnly() {
    BettingWindow w;
    w.Add("R5|01 02 03 04 05");
    auto* box = w.Find<QComboBox>("cbxChipMulti");
    QCOMPARE(box->currentText(), QString("1"));
    QCOMPARE(box->count(), 46);
    QCOMPARE(box->itemText(45), QString("5000"));
    SetMultiple(w, "a");
    QCOMPARE(box->currentText(), QString());
    QCOMPARE(w.List()->Multiple(), int64_t(0));
    QCOMPARE(w.Label("lblTotalMoney"), QString("0"));
    QTest::keyClicks(box->lineEdit(), "1x5");
    QCOMPARE(box->currentText(), QString("15"));
    QCOMPARE(w.Label("lblTotalMoney"), QString("30"));
    QCOMPARE(w.Betting()->Multiple(), int64_t(15));
  }

  // Deleting keeps the order of the rest and selects the row at the lowest
  // removed index, or the new last row when that index is past the end.
  void deleteKeepsOrderAndMovesTheSelection() {
    BettingWindow w;
    w.Add(
        "R5|01 02 03 04 05\nR5|01 02 03 04 06\nR5|01 02 03 04 07\nR5|01 02 03 04 08\n"
        "R5|01 02 03 04 09");
    SelectRows(w, {3, 1});
    w.Click("btnChipDelete");
    QCOMPARE(Texts(w.List()->Chips()),
             QStringList({"R5|01 02 03 04 05", "R5|01 02 03 04 07", "R5|01 02 03 04 09"}));
    QCOMPARE(CurrentRow(w), 1);
    SelectRows(w, {2});
    w.Click("btnChipDelete");
    QCOMPARE(Texts(w.List()->Chips()), QStringList({"R5|01 02 03 04 05", "R5|01 02 03 04 07"}));
    QCOMPARE(CurrentRow(w), 1);
    QCOMPARE(w.Label("lblChipCount"), QString("2"));
    w.Click("btnChipClear");
    QVERIFY(w.List()->Chips().empty());
    QCOMPARE(w.Label("lblTotalMoney"), QString("0"));
  }

  // A new lottery starts with an empty list; the chase button is there only
  // for lotteries that sell chases.
  void lotteryChangeEmptiesTheList() {
    BettingWindow w;
    w.Add("R5|01 02 03 04 05");
    QVERIFY(!w.Find<QPushButton>("btnTrace")->isHidden());
    QVERIFY(w.Find<QPushButton>("btnHeMai")->isHidden());
    w.Select(11);
    QVERIFY(w.List()->Chips().empty());
    QCOMPARE(w.Label("lblTotalMoney"), QString("0"));
    QVERIFY(w.Find<QPushButton>("btnTrace")->isHidden());
    QVERIFY(!w.Find<QPushButton>("btnHeMai")->isHidden());
    QCOMPARE(w.Chip()->Page(), TChipPage::kZc);
  }

  // The proposed name takes today's date when no issue is shown; the file
  // holds the BetTexts one a line with CR LF; both outcomes are told.
  void saveProposesTheNameAndWritesTheLines() {
    BettingWindow w;
    w.Select(51);
    w.Add("01 02 03 04 05 06+07\n01 02 03 04 05 07+08");
    w->IssueArea()->SetIssueText(U("<无>"));
    platform::TFileDialogHook files;
    platform::TMessageBoxHook boxes;
    const QString path = w.Path("saved");
    files.SetNext(path);
    w.Find<QAction>("actSave")->trigger();
    QCOMPARE(files.LastSuggested(), U("双色球_20261214.txt"));
    QFile f(path + ".txt");
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("01 02 03 04 05 06+07\r\n01 02 03 04 05 07+08\r\n"));
    QCOMPARE(boxes.LastText(), U("投注结果保存成功，感谢使用！\r\n") + path + ".txt");
    QCOMPARE(boxes.Boxes().back().kind, platform::TMsgKind::Information);

    w->IssueArea()->SetIssueText("2026143");
    const QString bad = w.Path("no-such-folder/bets.txt");
    files.SetNext(bad);
    w.Find<QAction>("actSave")->trigger();
    QCOMPARE(files.LastSuggested(), U("双色球_2026143.txt"));
    QCOMPARE(boxes.LastText(), U("对不起，投注结果保存失败！\r\n") + bad);
    QCOMPARE(boxes.Boxes().back().kind, platform::TMsgKind::Warning);
  }

  // The words of a BetText reach the file in GBK.
  void savedFileIsGbk() {
    QTemporaryDir dir;
    TArrChip chips{{"SPF|91214001=3|单关", 1, 2, false}, {"R5|01 02 03 04 05", 1, 2, false}};
    const QString path = dir.filePath("bets.txt");
    QVERIFY(ui::SaveBetTexts(path, chips));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QStringEncoder gbk("GBK");
    QCOMPARE(f.readAll(), QByteArray(gbk(U("SPF|91214001=3|单关\r\nR5|01 02 03 04 05\r\n"))));
  }

  // The dialog works on a copy: deleting there leaves the list alone until
  // 确定 puts the copy back; 取消 drops it.
  void resultViewEditsACopy() {
    BettingWindow w;
    w.Add("R5|01 02 03 04 05\nR5|01 02 03 04 06\nR5|01 02 03 04 07");
    bool checked = false;
    auto operate = [&](const char* finish) {
      QTimer::singleShot(0, [&, finish] {
        auto* dlg = qobject_cast<ui::TfrmResultView*>(QApplication::activeModalWidget());
        QVERIFY(dlg);
        QCOMPARE(dlg->windowTitle(), U("投注结果查看"));
        auto* view = dlg->findChild<QTableView*>("lvwResult");
        QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(), U("玩法"));
        QCOMPARE(view->model()->index(0, 4).data().toString(), QString("2.00"));
        QCOMPARE(view->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(),
                 QColor(0xFF, 0xFF, 0xEE));
        view->selectionModel()->select(view->model()->index(0, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseClick(dlg->findChild<QPushButton*>("btnDelete"), Qt::LeftButton);
        QCOMPARE(view->model()->rowCount(), 2);
        QCOMPARE(int(w.List()->Chips().size()), 3);
        checked = true;
        QTest::mouseClick(dlg->findChild<QPushButton*>(finish), Qt::LeftButton);
      });
      w.Find<QAction>("actResultView")->trigger();
      QVERIFY(checked);
      checked = false;
    };
    operate("btnCancel");
    QCOMPARE(int(w.List()->Chips().size()), 3);
    operate("btnOK");
    QCOMPARE(Texts(w.List()->Chips()), QStringList({"R5|01 02 03 04 06", "R5|01 02 03 04 07"}));
    QCOMPARE(w.Label("lblChipCount"), QString("2"));
  }

  void resultViewNumbers() {
    struct Case {
      const char* betText;
      int lottery;
      const char* shown;
      const char* reason;
    };
    const Case cases[] = {
        {"R5|01 02 03 04 05", 23009, "01 02 03 04 05", "the code is left out"},
        {"DD|15", 10401, "小单", "big/small/odd/even digits as words"},
        {"X2|00 05", 22402, "● 05", "22402's 00"},
        {"01 02 03 04 05 06+07", 51, "01 02 03 04 05 06+07", "no code"},
    };
    for (const Case& c : cases)
      QVERIFY2(ui::ResultNumbersText(c.betText, c.lottery) == U(c.shown), c.reason);
  }

  // What the purchase commands read: the issue to buy now when none is
  // ticked, or why there is none.
  void immediateQuickIssue() {
    BettingWindow w;
    QTRY_COMPARE(int(w->QuickIssues().size()), 4);
    QString refusal;
    QCOMPARE(w.Betting()->ImmediateQuickIssue(&refusal), QString("2026121401"));
    // Inside the pre-close minutes, before the close.
    platform::TClock::Instance().SetNow(At(9, 58, 0));
    w->CountdownTick();
    QCOMPARE(w.Betting()->ImmediateQuickIssue(&refusal), QString());
    QCOMPARE(refusal, U("正在准备开奖，暂停投注！"));
    // The last listed issue closed, its draw awaited.
    platform::TClock::Instance().SetNow(At(10, 30, 30));
    w->CountdownTick();
    QVERIFY(w.Betting()->DrawCountdownRunning());
    QCOMPARE(w.Betting()->ImmediateQuickIssue(&refusal), QString());
    QCOMPARE(refusal, U("等待开奖中，暂停投注！"));
  }

  // The issues a slow lottery's purchase takes: the issue box's text; for the
  // match-day lottery whose box begins with "<全部>", that entry means "0".
  void slowSelectedIssues() {
    BettingWindow w;
    w.Channel().QueueAsync("8201", FakeChannel::Ok(SlowAnswer({"2026142", "2026143"})));
    w.Select(51);
    int count = 0;
    QTRY_COMPARE(w.Betting()->SelectedIssues(&count), QString("2026143"));
    QCOMPARE(count, 1);
    // 42 has no service number to ask its match days with: the box is
    // filled as its issue list would fill it.
    w.Select(42);
    auto* box = w.Find<QComboBox>("cbxIssue");
    box->clear();
    box->addItems({U("<全部>"), "20261214", "20261215"});
    box->setCurrentIndex(0);
    QCOMPARE(w.Betting()->SelectedIssues(&count), QString("0"));
    box->setCurrentIndex(2);
    QCOMPARE(w.Betting()->SelectedIssues(&count), QString("20261215"));
  }

  // The purchase (F5, 发起代购), the syndicate launch (F6) and the chase
  // (追号) reach the purchase commands with their page.
  void purchaseCommandsAreAsked() {
    BettingWindow w;
    // The commands refuse an empty list with a box, and open no dialog.
    platform::TMessageBoxHook boxes;
    int dialogs = 0;
    purchase::TBuyCommands::SetDialogHook(
        [&](purchase::TBuyCommands::TDialog, const protocol::TLotBuyInfo&, bool, int) {
          ++dialogs;
          return 0;
        });
    QSignalSpy buy(w.List(), &ui::TfraChipList::purchaseRequested);
    QSignalSpy chase(w.List(), &ui::TfraChipList::chaseRequested);
    QCOMPARE(w.Find<QPushButton>("btnChip")->text(), U("发起代购(&C)"));
    QCOMPARE(w.Find<QPushButton>("btnTrace")->text(), U("追号(&Z)"));
    w.Click("btnChip");
    w.Click("btnTrace");
    QCOMPARE(w.Find<QAction>("actChip")->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(w.Find<QAction>("actHeMai")->shortcut(), QKeySequence(Qt::Key_F6));
    w.Find<QAction>("actHeMai")->trigger();
    QCOMPARE(buy.size(), 2);
    QCOMPARE(buy[0][0].toInt(), 0);
    QCOMPARE(buy[1][0].toInt(), 1);
    QCOMPARE(chase.size(), 1);
    QCOMPARE(dialogs, 0);
    QCOMPARE(boxes.Texts().size(), 3);
    purchase::TBuyCommands::SetDialogHook({});
  }

  // 发起代购 takes the list, the multiple and the ticked issues to the dialog
  // of the lottery's kind with the amount the window shows; what the dialog
  // returns empties the list (99) or opens the top-up page (2).
  void purchaseGetsWhatTheWindowShows() {
    BettingWindow w;
    QTRY_COMPARE(int(w->QuickIssues().size()), 4);
    w.Add("R5|01 02 03 04 05\nR5|01 02 03 04 06 07");
    SetMultiple(w, "3");
    auto* issues = w.Find<QTreeWidget>("lvwIssueQuick");
    for (int i = 1; i < 3; ++i) issues->topLevelItem(i)->setCheckState(0, Qt::Checked);
    QCOMPARE(w.Label("lblTotalMoney"), QString("84"));
    std::vector<protocol::TLotBuyInfo> seen;
    int answer = 99;
    purchase::TBuyCommands::SetDialogHook(
        [&](purchase::TBuyCommands::TDialog dialog, const protocol::TLotBuyInfo& buy, bool, int) {
          if (dialog == purchase::TBuyCommands::TDialog::Quick) seen.push_back(buy);
          return answer;
        });
    platform::TMessageBoxHook boxes;
    platform::TBrowserHook browser;
    answer = 2;
    w.Click("btnChip");
    QCOMPARE(int(seen.size()), 1);
    const protocol::TLotBuyInfo& buy = seen[0];
    QCOMPARE(buy.lottery, 23009);
    QCOMPARE(buy.betText, std::string("R5|01 02 03 04 05;R5|01 02 03 04 06 07"));
    QCOMPARE(buy.betCount, 7);
    QCOMPARE(buy.multiple, 3);
    QCOMPARE(buy.issue, std::string("2026121402;2026121403"));
    QCOMPARE(buy.issueCount, 2);
    QCOMPARE(int64_t(buy.totalMoney), w.Betting()->ShownTotal());
    QCOMPARE(browser.Opened().size(), 1);
    QCOMPARE(int(w.List()->Chips().size()), 2);
    answer = 99;
    w.Click("btnChip");
    QVERIFY(w.List()->Chips().empty());
    QCOMPARE(w.List()->Multiple(), int64_t(1));
    purchase::TBuyCommands::SetDialogHook({});
  }

  // The syndicate-launch button opens the lottery's launch page; the site has
  // none for 42, which is said instead.
  void syndicateLaunchPage() {
    BettingWindow w;
    platform::TBrowserHook browser;
    platform::TMessageBoxHook boxes;
    w.Select(11);
    w.Click("btnHeMai");
    QCOMPARE(browser.Opened().size(), 1);
    QVERIFY(browser.Opened()[0].contains("zc_ds_hm"));
    w.Select(42);
    w.Click("btnHeMai");
    QCOMPARE(browser.Opened().size(), 1);
    QCOMPARE(boxes.LastText(), U("对不起，暂不支持该彩种的合买！"));
  }

  // A top-up wanted by a purchase dialog opens the account's top-up page in
  // the system browser.
  void topUpOpensTheAccountPage() {
    BettingWindow w;
    platform::TBrowserHook browser;
    w.Betting()->TopUp();
    QCOMPARE(browser.Opened().size(), 1);
    QVERIFY(browser.Opened()[0].contains("addmoney"));
  }

  // After a purchase: the list is emptied and the multiple back to 1.
  void boughtEmptiesTheList() {
    BettingWindow w;
    w.Add("R5|01 02 03 04 05");
    SetMultiple(w, "7");
    w.Betting()->ChipsBought();
    QVERIFY(w.List()->Chips().empty());
    QCOMPARE(w.List()->Multiple(), int64_t(1));
    QCOMPARE(w.Label("lblTotalMoney"), QString("0"));
  }
};

QTEST_MAIN(BetListTest)
#include "BetListTest.moc"
