// The client's log of its requests, against a running betsvc: every command
// is logged with its code, route, outcome and time, and the file never holds
// the password, the key or a request body.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "LocalService.h"
#include "app/Log.h"
#include "app/ProtocolChannel.h"
#include "app/TUserBaseInfo.h"
#include "app/TfrmLogin.h"
#include "platform/MessageBox.h"

using namespace app;

class RequestLogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString betsvc = qEnvironmentVariable("BETDESK_BETSVC", BETSVC_PATH);
    if (betsvc.isEmpty() || !QFile::exists(betsvc)) QSKIP("betsvc is not built");
    const QString failure = svc_.Start(betsvc);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    qputenv("BETDESK_CONFIG_DIR", svc_.dir.filePath("config").toUtf8());
    const protocol::PoolSettings pool = svc_.Pool(&dispatcher_);
    protocol::CreatePooler(pool);
    channel_ = std::make_unique<TProtocolChannel>(pool.serviceUrl, pool.key);
    logged_ = std::make_unique<TLoggedChannel>(channel_.get());
    SetChannel(logged_.get());
  }

  void cleanupTestCase() {
    SetChannel(nullptr);
    logged_.reset();
    channel_.reset();
    if (svc_.server.state() != QProcess::NotRunning) {
      protocol::FreePooler();
      svc_.Stop();
    }
  }

  void aLoginAndCommandsLeaveNoSecretInTheLog() {
    QTemporaryDir dir;
    const QString path = dir.filePath("betdesk.log");
    {
      TClientLog log(path);
      // The login dialog's exchange (pooled), with the real password and a
      // code the service refuses.
      platform::TMessageBoxHook boxes;
      TfrmLogin dlg;
      dlg.findChild<QLineEdit*>("edtID")->setText("demo");
      dlg.findChild<QLineEdit*>("edtPwd")->setText(svc_.password);
      dlg.findChild<QLineEdit*>("edtyzm")->setText("xxxx");
      dlg.LoadVerifyImage();
      dlg.btnLoginClick();
      QTRY_VERIFY_WITH_TIMEOUT(!boxes.LastText().isEmpty(), 20000);
      // The two synchronous routes, with the password in the body.
      const QString body = QString("<user username=\"demo\" password=\"%1\" />").arg(svc_.password);
      QVERIFY(logged_->SendPlain("8224", body).has_value());
      QString answer;
      QVERIFY(logged_->SendVerified("8224", body, &answer));
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY2(text.contains("betdesk.request: 8019 pooled: "), text.constData());
    QVERIFY2(text.contains("betdesk.request: 8224 plain: 0000 in "), text.constData());
    QVERIFY2(text.contains("betdesk.request: 8224 verified: 0000 in "), text.constData());
    QVERIFY(!text.contains(svc_.password.toUtf8()));
    QFile key(svc_.KeyPath());
    QVERIFY(key.open(QIODevice::ReadOnly));
    QVERIFY(!text.contains(key.readAll().trimmed()));
    QVERIFY(!text.contains("username"));
    QVERIFY(!text.contains("<user"));
  }

 private:
  LocalService svc_;
  TQtUiDispatcher dispatcher_;
  std::unique_ptr<TProtocolChannel> channel_;
  std::unique_ptr<TLoggedChannel> logged_;
};

QTEST_MAIN(RequestLogTest)
#include "RequestLogTest.moc"
