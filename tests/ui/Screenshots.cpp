// Pictures of the client's buying windows as a customer sees them, against a
// betsvc of its own on a fixed service day: the main window with a bet list,
// the quick-issue and the standard purchase dialogs, the chase dialog, the
// multiple calculator, the entry frame of every digit and pick-number
// lottery at the main window's default size with a few numbers chosen, and
// the draw pages. scripts/screenshots runs it on a virtual screen.
//
//   betdesk_screenshots OUTPUT_FOLDER
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

#include "ServiceWindow.h"
#include "engine/LotInfoFile.h"
#include "ui/entry/ChipWidgets.h"
#include "ui/entry/TfrmChip.h"
#include "purchase/TfrmMultiCalc.h"
#include "ui/board/TfrmBoard.h"
#include "ui/draws/TfraKjSsc.h"
#include "ui/entry/pick/TfraChipNyfc36x7.h"
#include "ui/entry/pick/TfraChipSlt.h"

namespace {

class TShots {
 public:
  explicit TShots(QString out) : out_(std::move(out)) {}

  int Run() {
    const QString failure = w_.Open(true);
    if (!failure.isEmpty()) return Fail(failure);

    w_.Select(23009);
    w_->RefreshUserInfo();
    w_.Add("R5|01 02 03 04 05\nR5|01 02 03 04 05 06 07\nR2|03 07\nQ3|01,02,03");
    w_.SetMultiple("2");
    QTest::qWait(500);
    Save(w_.Window(), "main-bet-list");

    ShotOfDialog("btnChip", "purchase-quick", [] { return true; });
    ShotOfDialog("btnTrace", "chase", [] {
      auto* d = QApplication::activeModalWidget();
      auto* rows = d ? d->findChild<QAbstractItemView*>("lvwChip") : nullptr;
      return rows && rows->model() && rows->model()->rowCount() > 0;
    });

    w_.Select(51);
    w_.Add("01 02 03 04 05 06 07+01 02");
    QTest::qWait(300);
    ShotOfDialog("btnChip", "purchase-standard", [] { return true; });

    purchase::TfrmMultiCalc::ShowMultiCalc(0, 0, 10401, 0);
    QTest::qWait(300);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->objectName() == "frmMultiCalc" && top->isVisible()) {
        if (auto* exec = top->findChild<QPushButton*>("btnExec")) exec->click();
        QTest::qWait(200);
        Save(top, "multiple-calculator");
        top->close();
      }

    ShotsOfFrames();
    ShotsOfDraws();
    ShotOfBoard(10401, "board");
    PickZoneSecondPages();

    std::printf("%d pictures in %s\n", saved_, qPrintable(out_));
    return failed_ ? 1 : 0;
  }

 private:
  // The draw pages: a quick lottery's draw with the recent draws, its balls
  // rolling after a close, a slow lottery's draw record, the match results.
  void ShotsOfDraws() {
    auto* list = w_->findChild<QTreeWidget*>("lvwLastKj");
    auto shown = [&] { return list && list->topLevelItemCount() > 0; };
    w_.Select(10401);
    ServiceWindow::Wait(shown);
    QTest::qWait(300);
    Save(w_.Window(), "draws-quick-shown");
    if (auto* ssc = w_->findChild<ui::TfraKjSsc*>()) {
      const TArrBaseIssue& held = w_->HeldDraws(10401);
      ssc->BeginAwaitDraw(10401, held.empty() ? 0 : held.front().issue + 1);
      auto* timer1 = ssc->findChild<QTimer*>("Timer1");
      for (int i = 0; timer1 && i < 3; ++i) QMetaObject::invokeMethod(timer1, "timeout");
      Save(w_.Window(), "draws-quick-rolling");
      Save(ssc, "draws-quick-rolling-panel");
    }
    for (int lot : {51, 41}) {
      w_.Select(lot);
      ServiceWindow::Wait([&] { return shown() && !w_->HeldDraws(lot).empty(); });
      QTest::qWait(500);
      Save(w_.Window(), lot == 51 ? "draws-slow" : "draws-match-results");
    }
  }
  // The frame of each lottery the service sells, in the main window; the
  // frames of the others in an entry window of the same size on its own.
  void ShotsOfFrames() {
    for (int lot : {10401, 13001, 10202, 33, 52, 23009, 20406, 23105, 51, 23529}) {
      if (!w_.Select(lot)) {
        std::fprintf(stderr, "lottery %d not offered\n", lot);
        failed_ = true;
        continue;
      }
      ChooseSome(w_.Betting()->Chip());
      QTest::qWait(300);
      Save(w_.Window(), QString("frame-%1").arg(lot));
    }
    ui::TfrmChip* inWindow = w_.Betting()->Chip();
    const QSize room = inWindow->size();
    for (int lot : {21407, 20703, 10022, 35, 20108}) {
      TLotInfoSet info;
      if (!LotteryInfo(lot, (BETDESK_SOURCE_DIR "/data/lottypeinfo.dat"), info)) {
        std::fprintf(stderr, "lottery %d not in the lottery file\n", lot);
        failed_ = true;
        continue;
      }
      ui::TfrmChip chip;
      chip.resize(room);
      chip.ShowLottery(info);
      chip.show();
      ChooseSome(&chip);
      QTest::qWait(300);
      Save(&chip, QString("frame-%1").arg(lot));
    }
  }
  // A few numbers of the shown page chosen, as a customer would click them.
  static void ChooseSome(ui::TfrmChip* chip) {
    auto* pages = chip->findChild<QStackedWidget*>("pgcChip");
    QWidget* page = pages ? pages->currentWidget() : chip;
    int n = 0;
    for (auto* b : page->findChildren<ui::TNumButton*>())
      if (b->isVisible() && b->isEnabled() && (n++ % 4) == 1) b->click();
    int m = 0;
    for (auto* l : page->findChildren<ui::TSelLabel*>())
      if (l->isVisible() && l->isEnabled() && (m++ % 7) == 2)
        QTest::mouseClick(l, Qt::LeftButton);
  }

  int Fail(const QString& why) {
    std::fprintf(stderr, "betdesk_screenshots: %s\n", qPrintable(why));
    return 1;
  }
  // Presses the main window's button, waits for its modal dialog to be ready,
  // takes its picture and cancels it.
  void ShotOfDialog(const char* button, const QString& name, std::function<bool()> ready) {
    platform::TMessageBoxHook boxes;  // no question is answered Yes
    bool taken = false;
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dlg || taken) return;
      if (!ready() && ++ticks < 200) return;
      taken = true;
      QTimer::singleShot(300, dlg, [this, dlg, name] {
        Save(dlg, name);
        dlg->reject();
      });
    });
    poll.start(50);
    w_.Click(button);
    poll.stop();
    if (!taken) {
      std::fprintf(stderr, "no dialog for %s: %s\n", button, qPrintable(boxes.Texts().join(" | ")));
      failed_ = true;
    }
  }
  // The draw notice board of a quick lottery on the service's day.
  void ShotOfBoard(int lottery, const QString& name) {
    platform::TMessageBoxHook boxes;
    ui::TfrmBoard* board = ui::TfrmBoard::ShowBoard(lottery, w_->Settings()->LotteryName(lottery));
    if (!ServiceWindow::Wait([&] { return !board->Draws().empty() || !boxes.Texts().isEmpty(); }) ||
        board->Draws().empty()) {
      std::fprintf(stderr, "no board for %d: %s\n", lottery, qPrintable(boxes.Texts().join(" | ")));
      failed_ = true;
    }
    QTest::qWait(300);
    Save(board, name);
    board->close();
  }
  // The second pages of the 35+12 and the 36-number frames in the main
  // window, a few numbers chosen and a few recent draws in their charts.
  void PickZoneSecondPages() {
    ui::TfrmChip* chip = w_.Betting()->Chip();
    auto show = [&](int lottery, const QStringList& draws) {
      TLotInfoSet info;
      LoadLotInfoFile(BETDESK_SOURCE_DIR "/data/lottypeinfo.dat", lottery, info);
      chip->ShowLottery(info);
      chip->ActiveFrame()->SetDrawHistory(lottery, draws);
      chip->ActiveFrame()->ClearAll();
      return chip->ActiveFrame();
    };
    auto click = [&](const QStringList& names) {
      for (const QString& n : names)
        if (auto* b = chip->ActiveFrame()->findChild<QAbstractButton*>(n)) b->click();
    };
    const QStringList sltDraws = {"3=01 02 03 04 05+03 07", "2=06 11 15 22 30+07 12",
                                  "1=02 08 19 25 35+01 03"};
    if (auto* slt = qobject_cast<ui::TfraChipSlt*>(show(23529, sltDraws))) slt->ShowPage(1);
    click({"btnCodeSxl2", "btnCodeSxl7"});
    QTest::qWait(200);
    Save(w_.Window(), "frame-23529-sxl");
    const QStringList nyfcDraws = {"3=01 02 03 04 05 06+13", "2=07 08 09 10 11 12+20",
                                   "1=21 22 23 24 25 26+35", "0=30 31 32 33 34 35+36"};
    auto* nyfc = qobject_cast<ui::TfraChipNyfc36x7*>(show(20703, nyfcDraws));
    if (!nyfc) return;
    nyfc->ShowPage(1);
    click({"btnCodeSx1", "btnCodeSx8"});
    QTest::qWait(200);
    Save(w_.Window(), "frame-20703-signs");
    nyfc->ChoosePlay(1);
    click({"btnCodeJJ2"});
    QTest::qWait(200);
    Save(w_.Window(), "frame-20703-seasons");
  }
  void Save(QWidget* w, const QString& name) {
    const QString file = QDir(out_).filePath(name + ".png");
    if (w->grab().save(file))
      ++saved_;
    else
      failed_ = true;
  }
  QString out_;
  int saved_ = 0;
  bool failed_ = false;
  ServiceWindow w_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication a(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: betdesk_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  QDir().mkpath(QString::fromLocal8Bit(argv[1]));
  app::TfrmMain::SetLoginRunner([](const QString&, const QString&) { return -1; });
  return TShots(QString::fromLocal8Bit(argv[1])).Run();
}
