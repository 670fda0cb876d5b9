// Pictures of the client's buying windows as a customer sees them, against a
// betsvc of its own on a fixed service day: the main window with a bet list,
// the quick-issue and the standard purchase dialogs, the chase dialog and the
// multiple calculator. scripts/screenshots runs it on a virtual screen.
//
//   betdesk_screenshots OUTPUT_FOLDER
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cstdio>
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
#include "purchase/TfrmMultiCalc.h"
#include "ui/entry/TBetting.h"
#include "ui/entry/TfrmChip.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Runs the event loop until done() holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int msecs = 20000) {
  QDeadlineTimer deadline(msecs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(50);
  }
  return true;
}

class TShots {
 public:
  explicit TShots(QString out) : out_(std::move(out)) {}

  int Run() {
    const QString betsvc = qEnvironmentVariable("BETDESK_BETSVC", BETSVC_PATH);
    if (betsvc.isEmpty() || !QFile::exists(betsvc)) return Fail("betsvc is not built");
    const QString failure = svc_.Start(betsvc, {"--clock-start", "2027-03-01 10:05:00"});
    if (!failure.isEmpty()) return Fail(failure);
    platform::SetDataFolder(data_.path());
    Write("user_http.dat", U("[ulot]\r\n23009=11选5\r\n10401=重庆时时彩\r\n51=双色球\r\n"
                             "23529=超级大乐透\r\n33=排列三\r\n"));
    QFile::copy(BETDESK_SOURCE_DIR "/data/lottypeinfo.dat", data_.filePath("lottypeinfo.dat"));
    const protocol::PoolSettings pool = svc_.Pool(&dispatcher_);
    protocol::CreatePooler(pool);
    channel_ = std::make_unique<app::TProtocolChannel>(pool.serviceUrl, pool.key);
    app::SetChannel(channel_.get());
    app::UserBaseInfo().loggedIn = true;
    app::UserBaseInfo().userName = "demo";
    app::UserBaseInfo().password = svc_.password;
    dm_ = std::make_unique<app::TDmLot>(channel_.get());
    dm_->Start();
    WaitFor([&] { return !dm_->StartPending(); });
    settings_ = std::make_unique<app::TAppSettings>();
    w_ = std::make_unique<app::TfrmMain>(settings_.get(), dm_.get());
    betting_ = new ui::TBetting(w_.get());
    w_->show();

    Select(23009);
    w_->RefreshUserInfo();
    Add("R5|01 02 03 04 05\nR5|01 02 03 04 05 06 07\nR2|03 07\nQ3|01,02,03");
    SetMultiple("2");
    QTest::qWait(500);
    Save(w_.get(), "main-bet-list");

    ShotOfDialog("btnChip", "purchase-quick", [] { return true; });
    ShotOfDialog("btnTrace", "chase", [] {
      auto* d = QApplication::activeModalWidget();
      auto* rows = d ? d->findChild<QAbstractItemView*>("lvwChip") : nullptr;
      return rows && rows->model() && rows->model()->rowCount() > 0;
    });

    Select(51);
    Add("01 02 03 04 05 06 07+01 02");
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

    {
      platform::TMessageBoxHook closeYes;
      closeYes.QueueAnswer(platform::TMsgAnswer::Yes);
      w_->close();
    }
    w_.reset();
    app::SetChannel(nullptr);
    channel_.reset();
    protocol::FreePooler();
    svc_.Stop();
    std::printf("%d pictures in %s\n", saved_, qPrintable(out_));
    return failed_ ? 1 : 0;
  }

 private:
  int Fail(const QString& why) {
    std::fprintf(stderr, "betdesk_screenshots: %s\n", qPrintable(why));
    return 1;
  }
  void Select(int lottery) {
    w_->SelectLottery(lottery, false, true);
    WaitFor([&] {
      if (w_->IsQuick()) return !w_->QuickIssues().empty();
      auto* issue = w_->findChild<QComboBox*>("cbxIssue");
      return issue && !issue->currentText().startsWith('<') && !issue->currentText().isEmpty();
    });
  }
  void Add(const QString& text) {
    if (auto* edit = betting_->Chip()->ActiveFrame()->findChild<QPlainTextEdit*>("edtBets"))
      edit->setPlainText(text);
    if (auto* add = w_->findChild<QPushButton*>("btnChipAdd")) add->click();
  }
  void SetMultiple(const QString& text) {
    auto* box = w_->findChild<QComboBox*>("cbxChipMulti");
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), text);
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
    if (auto* b = w_->findChild<QPushButton*>(button)) b->click();
    poll.stop();
    if (!taken) {
      std::fprintf(stderr, "no dialog for %s: %s\n", button, qPrintable(boxes.Texts().join(" | ")));
      failed_ = true;
    }
  }
  void Save(QWidget* w, const QString& name) {
    const QString file = QDir(out_).filePath(name + ".png");
    if (w->grab().save(file))
      ++saved_;
    else
      failed_ = true;
  }
  void Write(const char* name, const QString& text) {
    QFile f(data_.filePath(name));
    if (!f.open(QIODevice::WriteOnly)) return;
    QStringEncoder gbk("GBK");
    f.write(gbk(text));
  }

  QString out_;
  int saved_ = 0;
  bool failed_ = false;
  LocalService svc_;
  QTemporaryDir data_;
  app::TQtUiDispatcher dispatcher_;
  std::unique_ptr<app::TProtocolChannel> channel_;
  std::unique_ptr<app::TDmLot> dm_;
  std::unique_ptr<app::TAppSettings> settings_;
  std::unique_ptr<app::TfrmMain> w_;
  ui::TBetting* betting_ = nullptr;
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
