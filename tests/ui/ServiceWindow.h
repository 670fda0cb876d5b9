// The whole main window with its betting part against a betsvc of its own,
// on a fixed service day, logged in as the demonstration user: what the
// end-to-end buying test and the screenshots drive.
#pragma once

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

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
#include "ui/entry/FrameFactory.h"
#include "ui/entry/TBetting.h"
#include "ui/entry/TfraChipList.h"
#include "ui/entry/TfrmChip.h"

class ServiceWindow {
 public:
  // Starts the service and opens the window; returns what went wrong, or nothing.
  // Bets are typed into the plain typed-text frame on every page; with
  // realFrames the lotteries' own frames stand there.
  QString Open(bool realFrames = false) {
    const QString betsvc = qEnvironmentVariable("BETDESK_BETSVC", BETSVC_PATH);
    if (betsvc.isEmpty() || !QFile::exists(betsvc)) return "betsvc is not built";
    // The service's day starts mid-issue, ten minutes before a quick close, so
    // that no run meets the minutes before a draw when no purchase is taken.
    const QString failure = svc_.Start(betsvc, {"--clock-start", "2027-03-01 10:05:00"});
    if (!failure.isEmpty()) return failure;
    platform::SetDataFolder(data_.path());
    Write("user_http.dat",
          QString::fromUtf8("[ulot]\r\n23009=11选5\r\n10401=重庆时时彩\r\n51=双色球\r\n"
                            "23529=超级大乐透\r\n33=排列三\r\n13001=江西时时彩\r\n"
                            "10202=时时乐\r\n52=福彩3D\r\n20406=快乐123\r\n23105=即乐彩\r\n"));
    if (!QFile::copy(BETDESK_SOURCE_DIR "/data/lottypeinfo.dat", data_.filePath("lottypeinfo.dat")))
      return "no lottery file";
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
    if (!Wait([&] { return !dm_->StartPending(); })) return "no service time";
    settings_ = std::make_unique<app::TAppSettings>();
    w_ = std::make_unique<app::TfrmMain>(settings_.get(), dm_.get());
    {
      std::optional<ui::TTypedFramesScope> typed;
      if (!realFrames) typed.emplace();
      betting_ = new ui::TBetting(w_.get());
    }
    w_->show();
    return {};
  }

  ~ServiceWindow() {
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

  app::TfrmMain* operator->() { return w_.get(); }
  app::TfrmMain* Window() { return w_.get(); }
  ui::TBetting* Betting() { return betting_; }

  // Runs the event loop until done() holds; false when the time is up.
  static bool Wait(const std::function<bool()>& done, int msecs = 20000) {
    QDeadlineTimer deadline(msecs);
    while (!done()) {
      if (deadline.hasExpired()) return false;
      QTest::qWait(20);
    }
    return true;
  }

  // Chooses the lottery and waits for its issues; false when none came.
  bool Select(int lottery) {
    if (!w_->SelectLottery(lottery, false, true)) return false;
    return Wait([&] {
      if (w_->CurrentLottery() != lottery) return false;
      if (w_->IsQuick()) return !w_->QuickIssues().empty();
      auto* issue = w_->findChild<QComboBox*>("cbxIssue");
      return issue && !issue->currentText().trimmed().isEmpty() &&
             !issue->currentText().startsWith('<');
    });
  }
  // Types the lines into the entry frame and presses 添加投注.
  // With the lotteries' own frames, the lines go to the bet list as a frame
  // pushes its selection.
  void Add(const QString& text) {
    if (auto* edit = betting_->Chip()->ActiveFrame()->findChild<QPlainTextEdit*>("edtBets")) {
      edit->setPlainText(text);
      Click("btnChipAdd");
    } else {
      betting_->List()->AddText(text, true);
    }
  }
  void SetMultiple(const QString& text) {
    auto* box = w_->findChild<QComboBox*>("cbxChipMulti");
    box->lineEdit()->clear();
    QTest::keyClicks(box->lineEdit(), text);
  }
  bool Click(const char* name) {
    auto* b = w_->findChild<QPushButton*>(name);
    if (b) QTest::mouseClick(b, Qt::LeftButton);
    return b != nullptr;
  }
  // The balance as the service reports it now (8224), 1/10000 yuan; -1 when
  // it did not answer.
  int64_t FreshBalance() {
    const auto answer = channel_->SendPlain(
        "8224",
        QString::fromStdString(protocol::commands::Balance("demo", svc_.password.toStdString())));
    if (!answer) return -1;
    return protocol::MoneyAmount(protocol::AnswerRoot(protocol::ParseAnswer(answer->toStdString())));
  }

 private:
  void Write(const char* name, const QString& text) {
    QFile f(data_.filePath(name));
    if (!f.open(QIODevice::WriteOnly)) return;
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
