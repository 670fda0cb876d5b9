/*
 * Drives the login dialog from filled fields to the saved user, with a scripted channel in place
 * of the service. A typical test fills the fields, queues a reply for command 8019, clicks login
 * and lets the event loop run until the dialog has reacted. The reply has to be queued before the
 * click, because the channel picks it when the command is posted and not when it is delivered. The
 * active channel, the refusal count and the user record outlive a dialog, so they are reset before
 * each test, and the configuration moves to a new folder.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "FakeChannel.h"
#include "app/ClientSettings.h"
#include "app/PasswordVault.h"
#include "app/Scramble.h"
#include "app/TUserBaseInfo.h"
#include "app/TfrmLogin.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "protocol/Commands.h"

using namespace app;

namespace {

// Decodes a literal as UTF-8, for the Chinese texts compared below.
QString U(const char* s) { return QString::fromUtf8(s); }

// A keyring that holds passwords in memory, for the remembered-password path.
class MemoryVault : public IPasswordVault {
 public:
  bool Available() override { return true; }
  bool Store(const QString& u, const QString& p) override {
    store_[u] = p;
    return true;
  }
  // Looks before reading, so an unknown user gives no value at all, which differs from a stored
  // empty password.
  std::optional<QString> Read(const QString& u) override {
    if (!store_.contains(u)) return std::nullopt;
    return store_[u];
  }
  void Remove(const QString& u) override { store_.remove(u); }
  // Public, so a test can check directly what was or was not kept.
  QHash<QString, QString> store_;
};

}  // namespace

class LoginTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before every test function and every data row, so rows do not see each
  // other's state.
  void init() {
    QVERIFY(dir_.isValid());
    // The counter gives cfg1, cfg2 and so on, so a user remembered by one test is not filled in by
    // the next.
    qputenv("BETDESK_CONFIG_DIR", dir_.filePath(QString("cfg%1").arg(++n_)).toUtf8());
    ClientSettings().scrambleKey = "k3Y!x9Q";
    SetChannel(&channel_);
    // Assigning a new channel drops queued replies, sent records and the hold and busy flags. The
    // object keeps its address, so the pointer just passed to SetChannel() stays valid.
    channel_ = FakeChannel();
    TfrmLogin::ResetRefusedCount();
    UserBaseInfo() = TUserBaseInfo();
  }
  // The channel is a member of this object, so the global pointer is withdrawn after each test.
  void cleanup() { SetChannel(nullptr); }

  // Each row leaves one field blank and fills the other two, so the message and the focused field
  // can only come from that one. The user and password rows use spaces, which count as empty.
  void emptyFieldsAreRefusedBeforeSending_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("user") << "  "
                          << "pw"
                          << "1234" << U("对不起，用户名不能为空！") << "edtID";
    QTest::newRow("password") << "demo"
                              << " "
                              << "1234" << U("对不起，用户密码不能为空！") << "edtPwd";
    QTest::newRow("code") << "demo"
                          << "pw"
                          << "" << U("对不起，验证码不能为空！") << "edtyzm";
  }
  void emptyFieldsAreRefusedBeforeSending() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    platform::TMessageBoxHook boxes;
    TfrmLogin dlg;
    // The focus check below needs a window on screen: focusWidget() is null while no widget of the
    // application has the focus.
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    Fill(dlg, user, password, code);
    dlg.btnLoginClick();
    // Comparing the whole list also proves that one box appeared and not several.
    QCOMPARE(boxes.Texts(), QStringList({message}));
    QCOMPARE(boxes.Boxes()[0].kind, platform::TMsgKind::Warning);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QVERIFY(channel_.SentOf("8019").isEmpty());
  }

  // A typed value the service cannot receive is refused with the builder's
  // text before anything is sent; the dialog stays usable.
  void unsendableValuesAreRefusedBeforeSending_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    // The escape ends before the m, which is no hex digit, so the name is d, e, the control
    // character 1, m, o.
    QTest::newRow("control character in the user name") << QString("de\x01mo") << "pw";
    QTest::newRow("character GBK lacks in the password") << "demo" << U("pw😀");
  }
  void unsendableValuesAreRefusedBeforeSending() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    platform::TMessageBoxHook boxes;
    TfrmLogin dlg;
    Fill(dlg, user, password, "1234");
    dlg.btnLoginClick();
    QCOMPARE(boxes.Boxes().size(), size_t(1));
    QCOMPARE(boxes.Boxes()[0].kind, platform::TMsgKind::Warning);
    // Only a part of the text is compared, because the rest depends on the value that was refused.
    QVERIFY(boxes.LastText().contains(U("不能发送")));
    QVERIFY(channel_.SentOf("8019").isEmpty());
    QVERIFY(dlg.findChild<QPushButton*>("btnLogin")->isEnabled());
  }

  // Three refusals by the service, then the fourth attempt is refused locally;
  // transport failures never count.
  void refusalsAreCountedAndTheFourthIsLocal() {
    platform::TMessageBoxHook boxes;
    TfrmLogin dlg;
    auto* login = dlg.findChild<QPushButton*>("btnLogin");
    Fill(dlg, "demo", "wrong", "1234");
    for (int i = 0; i < 3; ++i) {
      // A default reply has neither success nor codes, which the dialog must treat as a lost
      // connection and not as a wrong password.
      app::TServerReply dead;  // post failed: no outer code
      channel_.QueueAsync("8019", dead);
      dlg.btnLoginClick();
      // Replies arrive through a timer, so none can have come when the click returns, and the
      // button must still be disabled. The QTRY below runs the event loop that delivers it.
      QVERIFY(!login->isEnabled());
      QTRY_VERIFY(login->isEnabled());
      QCOMPARE(boxes.LastText(), U("连接服务器失败，请稍后重试！"));
    }
    QCOMPARE(TfrmLogin::RefusedCount(), 0);
    for (int i = 0; i < 3; ++i) {
      // Here the outer code is 0000 and the inner one 1001: the post arrived and the service said
      // no, which is what counts.
      channel_.QueueAsync("8019", FakeChannel::Refused(U("密码错误")));
      // Read just before the click, so pictures fetched earlier do not disturb the comparison.
      const int images = channel_.Images();
      dlg.btnLoginClick();
      QTRY_VERIFY(login->isEnabled());
      QCOMPARE(boxes.LastText(), U("用户名或密码错误，请重新登录！"));
      QCOMPARE(channel_.Images(), images + 1);  // a fresh picture after a refusal
    }
    QCOMPARE(TfrmLogin::RefusedCount(), 3);
    // Posts made so far; an unchanged number after the fourth click proves that the refusal was
    // local.
    const int sent = channel_.SentOf("8019").size();
    dlg.btnLoginClick();
    QCOMPARE(boxes.LastText(), U("对不起，登陆失败次数太多，请关闭系统后重新登陆！"));
    QCOMPARE(boxes.Boxes().back().kind, platform::TMsgKind::Error);
    QCOMPARE(channel_.SentOf("8019").size(), sent);
    QVERIFY(!IsLoggedIn());
    // The count outlives the dialog.
    TfrmLogin again;
    // Even other credentials in a new dialog send nothing, since the count belongs to the class
    // and not to one dialog.
    Fill(again, "demo", "right", "1234");
    again.btnLoginClick();
    QCOMPARE(channel_.SentOf("8019").size(), sent);
  }

  // No connection came: nothing reached the service, so the attempt is not a
  // refusal; the customer sees the busy text and may try again at once.
  void busyPoolShowsTheBusyTextAndCountsNothing() {
    platform::TMessageBoxHook boxes;
    TfrmLogin dlg;
    auto* login = dlg.findChild<QPushButton*>("btnLogin");
    Fill(dlg, "demo", "pw", "1234");
    channel_.SetBusy(true);
    dlg.btnLoginClick();
    // Waits instead of checking at once, because a busy reply from PostAsync() also comes through
    // the event loop.
    QTRY_VERIFY(login->isEnabled());
    QCOMPARE(boxes.Texts(), QStringList({U("服务器太忙！请稍候再试!")}));
    QCOMPARE(boxes.Boxes()[0].kind, platform::TMsgKind::Error);
    QCOMPARE(channel_.BusyRefusals(), 1);
    QVERIFY(channel_.SentOf("8019").isEmpty());
    QCOMPARE(TfrmLogin::RefusedCount(), 0);
    // The same dialog is used again without refilling, so the busy answer must have left it ready
    // for another attempt.
    channel_.SetBusy(false);
    channel_.QueueAsync("8019", FakeChannel::Ok("<Resp errcode=\"0000\"/>"));
    dlg.btnLoginClick();
    QTRY_COMPARE(dlg.result(), int(QDialog::Accepted));
  }

  // The dialog is closed before the answer comes: the answer is dropped.
  void answerAfterTheDialogIsGoneIsDropped() {
    platform::TMessageBoxHook boxes;
    // Holding keeps the handler in the channel while the inner block destroys the dialog;
    // Release() then calls it with its owner gone. The reply is a refusal, so a box or a count of
    // 1 would show that it was still handled.
    channel_.SetHold(true);
    {
      TfrmLogin dlg;
      Fill(dlg, "demo", "wrong", "1234");
      channel_.QueueAsync("8019", FakeChannel::Refused(U("密码错误")));
      dlg.btnLoginClick();
    }
    channel_.Release();
    QVERIFY(boxes.Boxes().empty());
    QCOMPARE(TfrmLogin::RefusedCount(), 0);
  }

  void successSavesTheRememberedUser_data() {
    QTest::addColumn<bool>("remember");
    QTest::addColumn<bool>("keyring");
    QTest::newRow("not ticked") << false << false;
    QTest::newRow("ticked, no keyring") << true << false;
    QTest::newRow("ticked, keyring") << true << true;
  }
  void successSavesTheRememberedUser() {
    QFETCH(bool, remember);
    QFETCH(bool, keyring);
    MemoryVault vault;
    // Set before the dialog is built, since the no-keyring label depends on it.
    if (keyring) SetPasswordVault(&vault);
    platform::TMessageBoxHook boxes;
    {
      TfrmLogin dlg;
      // The name has spaces around it and is expected back trimmed. The password holds a quote and
      // "/>", which would end the attribute and the element if sent unescaped, and must come back
      // unchanged.
      Fill(dlg, U(" 张三 "), "s3cret\"/>", "1234");
      dlg.findChild<QCheckBox*>("ChkSavePswd")->setChecked(remember);
      // The notice shows only when remembering is ticked and no keyring exists. isHidden() is used
      // because the dialog is never shown, so isVisible() would be false in all rows.
      QCOMPARE(dlg.findChild<QLabel*>("lblNoKeyring")->isHidden(), !remember || keyring);
      channel_.QueueAsync("8019", FakeChannel::Ok("<Resp errcode=\"0000\"/>"));
      dlg.btnLoginClick();
      QTRY_COMPARE(dlg.result(), int(QDialog::Accepted));
      QCOMPARE(dlg.ResultCode(), 0);
    }
    QVERIFY(boxes.Boxes().empty());
    // The typed values are escaped in the body.
    QCOMPARE(channel_.SentOf("8019")[0].body,
             U("<user username=\"张三\" password=\"s3cret&quot;/&gt;\" softid=\"721\" "
               "rand=\"1234\"/>"));
    // ... and they are the command builder's body, byte for byte.
    QCOMPARE(channel_.SentOf("8019")[0].body.toStdString(),
             protocol::commands::Login("张三", "s3cret\"/>", "1234"));
    QVERIFY(IsLoggedIn());
    QCOMPARE(UserBaseInfo().userName, U("张三"));
    QCOMPARE(UserBaseInfo().password, QString("s3cret\"/>"));
    platform::TRegistryStore reg;
    QVERIFY(reg.OpenKey("\\Software\\Tessmark\\Wagerbox", false));
    // The tick and the user name are stored in every row; a missing keyring affects only the
    // password.
    QCOMPARE(reg.ReadBool("RecPswd"), remember);
    QCOMPARE(reg.ReadString("LastUser"), U("张三"));
    QVERIFY(reg.ValueExists("UserPswd"));
    QCOMPARE(reg.ReadString("UserPswd"), QString());  // never in the store file
    QCOMPARE(vault.store_.contains(U("张三")), remember && keyring);

    // Next time: the user is filled in, the password only when it was kept.
    TfrmLogin next;
    QCOMPARE(next.findChild<QLineEdit*>("edtID")->text(), U("张三"));
    QCOMPARE(next.findChild<QLineEdit*>("edtPwd")->text(),
             remember && keyring ? QString("********") : QString());
    // The mask has eight characters whatever the password's length (this one has nine), so the
    // real value must come from PasswordInUse() and not from the edit.
    if (remember && keyring) QCOMPARE(next.PasswordInUse(), QString("s3cret\"/>"));
    SetPasswordVault(nullptr);
  }

  // A password scrambled into the registry by an older installation is used
  // behind the mask; typing over the mask sends what was typed.
  void maskedPasswordIsTheRememberedOne() {
    platform::TRegistryStore reg;
    QVERIFY(reg.OpenKey("\\Software\\Tessmark\\Wagerbox", true));
    reg.WriteBool("RecPswd", true);
    reg.WriteString("LastUser", "demo");
    reg.WriteString("UserPswd", Scramble("old-pass"));
    // Built after the registry values are written, because the fields are already filled when the
    // constructor returns.
    TfrmLogin dlg;
    auto* pwd = dlg.findChild<QLineEdit*>("edtPwd");
    QCOMPARE(pwd->text(), QString("********"));
    QVERIFY(dlg.findChild<QCheckBox*>("ChkSavePswd")->isChecked());
    QCOMPARE(dlg.PasswordInUse(), QString("old-pass"));
    pwd->clear();
    QTest::keyClicks(pwd, "typed");
    QCOMPARE(dlg.PasswordInUse(), QString("typed"));
    // The same eight asterisks no longer stand for the stored password: once the field was edited,
    // its text counts as typed.
    pwd->setText("********");
    QCOMPARE(dlg.PasswordInUse(), QString("********"));  // typed over: taken literally
  }

  void softKeyboard() {
    TfrmLogin dlg;
    dlg.show();
    auto* panel = dlg.findChild<QWidget*>("pnlKeyBoard");
    QVERIFY(!panel->isVisible());
    const int small = dlg.height();
    dlg.ToggleKeyboard();
    QVERIFY(panel->isVisible());
    // Waits, because the window may grow only when the event loop has handled the new layout.
    QTRY_VERIFY(dlg.height() > small);
    const QString caps = dlg.KeyCaptions();
    // 54 captions less 9 blanks leave 45: 19 digits and signs plus 26 letters. The shifted set has
    // the same 45 places in the same order, so 1 pairs with ! and the minus with the underscore.
    QCOMPARE(caps.size(), 54);
    QCOMPARE(caps.count(' '), 9);
    QString letters = caps;
    letters.remove(' ');
    QCOMPARE(letters, QString("1234567890-=\\[];,./abcdefghijklmnopqrstuvwxyz"));
    dlg.KeyShift();
    QString shifted = dlg.KeyCaptions();
    shifted.remove(' ');
    QCOMPARE(shifted, QString("!@#$%^&*()_+|{}:<>?ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    dlg.KeyShift();
    QCOMPARE(dlg.KeyCaptions(), caps);

    auto* pwd = dlg.findChild<QLineEdit*>("edtPwd");
    pwd->clear();
    QPushButton* keyA = nullptr;
    // The key is found by its caption, so the test does not depend on which number the letter has.
    // The names run from 1 to 54 and all must exist, as each result is used directly.
    for (int i = 1; i <= 54; ++i) {
      auto* k = dlg.findChild<QPushButton*>(QString("btnKey%1").arg(i));
      if (k->text() == "a") keyA = k;
    }
    QVERIFY(keyA);
    keyA->click();
    dlg.findChild<QPushButton*>("btnKeySpace")->click();
    keyA->click();
    QCOMPARE(pwd->text(), QString("a a"));
    dlg.findChild<QPushButton*>("btnKeyBack")->click();
    QCOMPARE(pwd->text(), QString("a "));
    dlg.ToggleKeyboard();
    QVERIFY(!panel->isVisible());
  }

 private:
  // setText() replaces whatever the dialog filled in from the registry and sends no key events.
  void Fill(TfrmLogin& dlg, const QString& user, const QString& pw, const QString& code) {
    dlg.findChild<QLineEdit*>("edtID")->setText(user);
    dlg.findChild<QLineEdit*>("edtPwd")->setText(pw);
    dlg.findChild<QLineEdit*>("edtyzm")->setText(code);
  }

  QTemporaryDir dir_;
  int n_ = 0;
  // A member, not a local, so one address serves all tests while the contents are replaced.
  FakeChannel channel_;
};

QTEST_MAIN(LoginTest)
#include "LoginTest.moc"
