// The whole client against a service that takes connections and never
// answers, as a list of steps: start, log in, switch lotteries, change the
// issue, click, count down a few minutes on the settable clock. The
// whole-window test runs the steps and checks that no call to the service was
// made on the user-interface thread; the gap probe (bench/app) runs the same
// steps while a 10 ms timer on that thread measures how long it is held.
#pragma once

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "SilentService.h"
#include "app/AppSettings.h"
#include "app/Background.h"
#include "app/ProtocolChannel.h"
#include "app/TDmLot.h"
#include "app/TUserBaseInfo.h"
#include "app/TfrmLogin.h"
#include "app/TfrmMain.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "protocol/SigningKey.h"
#include "protocol/TZcHttp.h"

class TSilentScenario {
 public:
  struct Step {
    QString name;
    std::function<void()> run;
  };

  // Data folder, settings, the pool on the silent service, the data module
  // and the main window (not shown yet); "" or what went wrong.
  QString SetUp() {
    if (!dir_.isValid()) return "no temporary folder";
    if (!silent_.Start()) return "the silent service cannot listen";
    qputenv("BETDESK_CONFIG_DIR", dir_.filePath("config").toUtf8());
    qputenv("BETDESK_NO_KEYRING", "1");
    platform::SetDataFolder(dir_.path());
    WriteGbk("user_http.dat", "[ulot]\r\n23009=11选5\r\n10401=重庆时时彩\r\n51=双色球\r\n");
    WriteGbk("instping.ini", "; the client's settings\r\n[lottery]\r\nPreEnd_23009=3\r\n");
    app::UserBaseInfo() = app::TUserBaseInfo();
    platform::TClock::Instance().SetNow(QDateTime(QDate(2026, 12, 14), QTime(9, 50, 0)));

    const std::thread::id ui = std::this_thread::get_id();
    protocol::SetTransportCallObserver([this, ui](std::thread::id caller) {
      ++calls_;
      if (caller == ui) ++uiCalls_;
    });
    protocol::PoolSettings pool;
    pool.serviceUrl = silent_.Url("/client/rbc.svc").toStdString();
    pool.verifyImageUrl = silent_.Url("/client/yzm.yzm").toStdString();
    pool.key = protocol::SigningKey(std::string(protocol::SigningKey::kLength, 'k'));
    pool.dispatcher = &dispatcher_;
    protocol::CreatePooler(pool);
    poolUp_ = true;
    channel_ = std::make_unique<app::TProtocolChannel>(pool.serviceUrl, pool.key);
    app::SetChannel(channel_.get());
    settings_ = std::make_unique<app::TAppSettings>();
    dm_ = std::make_unique<app::TDmLot>(channel_.get());
    window_ = std::make_unique<app::TfrmMain>(settings_.get(), dm_.get());
    // The real login dialog is shown, filled in and sent; the silent service
    // never answers, so the login is then taken as accepted.
    app::TfrmMain::SetLoginRunner([](const QString&, const QString&) {
      app::TfrmLogin dlg;
      dlg.show();
      dlg.findChild<QLineEdit*>("edtID")->setText("demo");
      dlg.findChild<QLineEdit*>("edtPwd")->setText("secret");
      dlg.findChild<QLineEdit*>("edtyzm")->setText("1234");
      dlg.btnLoginClick();
      dlg.LoadVerifyImage();
      app::UserBaseInfo().userName = "demo";
      app::UserBaseInfo().password = "secret";
      app::UserBaseInfo().loggedIn = true;
      return 0;
    });
    return {};
  }

  std::vector<Step> Steps() {
    app::TfrmMain* w = window_.get();
    std::vector<Step> steps;
    steps.push_back({"start", [this, w] {
                       dm_->Start();
                       w->show();
                     }});
    steps.push_back({"login", [w] { Button(w, "btnUserLogin")->click(); }});
    for (const char* name : {"btnLotSsc", "btnLotSsq", "btnLotDlc", "btnLotSsq"})
      steps.push_back({QString("lottery ") + name, [w, name] { Button(w, name)->click(); }});
    steps.push_back({"issue change", [w] {
                       auto* issues = w->findChild<QComboBox*>("cbxIssue");
                       issues->addItems({"2026145", "2026146"});
                       issues->setCurrentIndex(1);
                     }});
    steps.push_back({"lottery box", [w] {
                       auto* box = w->findChild<QComboBox*>("cbxLotType");
                       const int i = box->findData(23009);
                       box->setCurrentIndex(i);
                       emit box->activated(i);
                     }});
    steps.push_back({"refresh account", [w] {
                       for (QAction* a : w->findChildren<QAction*>())
                         if (a->text() == QString::fromUtf8("刷新帐户信息(&X)")) a->trigger();
                     }});
    steps.push_back({"refresh button", [w] { Button(w, "btnUserLogin")->click(); }});
    steps.push_back({"tick click", [w] { w->RecomputeTicks(); }});
    steps.push_back({"first open issue", [w] { w->FirstOpenIssue(); }});
    // Three minutes of countdown, a second at a time.
    for (int s = 0; s < 180; ++s) {
      steps.push_back({"countdown", [w] {
                         platform::TClock::Instance().Advance(1000);
                         w->CountdownTick();
                       }});
    }
    return steps;
  }

  int TransportCalls() const { return calls_; }
  int UiThreadTransportCalls() const { return uiCalls_; }
  app::TfrmMain* Window() const { return window_.get(); }

  // Ends every waiting call and frees the client in the order the program does.
  void TearDown() {
    window_.reset();
    app::TfrmMain::SetLoginRunner(nullptr);
    silent_.Stop();
    app::WaitForBackgroundWork(30000);
    app::SetChannel(nullptr);
    dm_.reset();
    channel_.reset();
    if (poolUp_) protocol::FreePooler();
    poolUp_ = false;
    protocol::SetTransportCallObserver(nullptr);
    platform::TClock::Instance().UseSystemTime();
  }
  ~TSilentScenario() { TearDown(); }

 private:
  static QPushButton* Button(app::TfrmMain* w, const char* name) {
    return w->findChild<QPushButton*>(name);
  }
  void WriteGbk(const QString& name, const char* utf8) {
    QFile f(dir_.filePath(name));
    if (!f.open(QIODevice::WriteOnly)) return;
    QStringEncoder gbk("GBK");
    f.write(gbk(QString::fromUtf8(utf8)));
  }

  QTemporaryDir dir_;
  SilentService silent_;
  app::TQtUiDispatcher dispatcher_;
  bool poolUp_ = false;
  std::unique_ptr<app::TProtocolChannel> channel_;
  std::unique_ptr<app::TAppSettings> settings_;
  std::unique_ptr<app::TDmLot> dm_;
  std::unique_ptr<app::TfrmMain> window_;
  std::atomic<int> calls_{0};
  std::atomic<int> uiCalls_{0};
};
