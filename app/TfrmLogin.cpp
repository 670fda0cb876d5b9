/*
 * Collects user name, password and picture code, sends them as command 8019 and turns a good
 * answer into a logged-in UserBaseInfo. The constructor builds the widgets and fills in what was
 * remembered, the first showing fetches the picture, btnLoginClick checks the fields and posts the
 * request, and HandleLoginResult accepts the dialog or lets the user try again. A remembered
 * password appears as a mask while its text stays in rememberedPassword_; hasRemembered_ tells
 * PasswordInUse whether the mask stands for it. Refusals are counted for the whole process, across
 * dialogs.
 */
#include "app/TfrmLogin.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include "app/ClientSettings.h"
#include "app/CommandChannel.h"
#include "app/PasswordVault.h"
#include "app/Scramble.h"
#include "app/TUserBaseInfo.h"
#include "platform/BusyCursor.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "platform/SystemBrowser.h"
#include "protocol/Commands.h"

namespace app {

namespace {

// Lives outside the dialog, so closing and reopening it does not restart the count that
// btnLoginClick checks.
int g_refused = 0;
const char* const kLoginKey = "\\Software\\Tessmark\\Wagerbox";
// Shown in place of a remembered password; its eight stars say nothing about the real length.
// PasswordInUse compares the edit with this same text.
const char* const kMask = "********";

QString U(const char* s) { return QString::fromUtf8(s); }

}  // namespace

void TClickLabel::mousePressEvent(QMouseEvent* e) {
  QLabel::mousePressEvent(e);
  emit clicked();
}

int TfrmLogin::RefusedCount() { return g_refused; }
void TfrmLogin::ResetRefusedCount() { g_refused = 0; }

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent) {
  setObjectName("frmLogin");
  setWindowTitle(U("用户登录"));
  BuildUi();
  // The keyboard starts hidden; the user opens it with its button.
  pnlKeyBoard_->setVisible(false);
  // Needs the edits and the check box, so it has to follow BuildUi.
  ReadRemembered();
}

void TfrmLogin::BuildUi() {
  auto* outer = new QVBoxLayout(this);
  // The dialog follows its size hint, so it grows and shrinks as the soft keyboard is shown and
  // hidden.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  outer->setContentsMargins(18, 16, 18, 14);
  outer->setSpacing(10);

  auto* title = new QLabel(U("欢迎登录"), this);
  title->setObjectName("lblLoginTitle");
  QFont tf = title->font();
  tf.setPointSize(tf.pointSize() + 4);
  tf.setBold(true);
  title->setFont(tf);
  title->setStyleSheet("color:#8a1c1c;");
  outer->addWidget(title);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  edtID_ = new QLineEdit(this);
  edtID_->setObjectName("edtID");
  edtPwd_ = new QLineEdit(this);
  edtPwd_->setObjectName("edtPwd");
  edtPwd_->setEchoMode(QLineEdit::Password);
  edtyzm_ = new QLineEdit(this);
  edtyzm_->setObjectName("edtyzm");
  edtyzm_->setMaxLength(8);
  Image1_ = new TClickLabel(this);
  Image1_->setObjectName("Image1");
  Image1_->setToolTip(U("点击刷新认证码"));
  Image1_->setFixedSize(80, 26);
  Image1_->setScaledContents(true);
  Image1_->setFrameShape(QFrame::StyledPanel);
  Image1_->setCursor(Qt::PointingHandCursor);
  for (QLineEdit* e : {edtID_, edtPwd_, edtyzm_}) e->setMinimumWidth(170);

  grid->addWidget(new QLabel(U("用户名："), this), 0, 0, Qt::AlignRight);
  grid->addWidget(edtID_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(U("密　码："), this), 1, 0, Qt::AlignRight);
  grid->addWidget(edtPwd_, 1, 1, 1, 2);
  grid->addWidget(new QLabel(U("验证码："), this), 2, 0, Qt::AlignRight);
  grid->addWidget(edtyzm_, 2, 1);
  grid->addWidget(Image1_, 2, 2);
  outer->addLayout(grid);

  auto* row = new QHBoxLayout;
  ChkSavePswd_ = new QCheckBox(U("自动保存密码"), this);
  ChkSavePswd_->setObjectName("ChkSavePswd");
  btnKeyBoard_ = new QPushButton(U("软 键 盘"), this);
  btnKeyBoard_->setObjectName("btnKeyBoard");
  // An auto-default button becomes the default while it has the focus and would then take Return
  // away from btnLogin_.
  btnKeyBoard_->setAutoDefault(false);
  row->addWidget(ChkSavePswd_);
  row->addStretch();
  row->addWidget(btnKeyBoard_);
  outer->addLayout(row);

  lblNoKeyring_ = new QLabel(U("本机没有可用的系统密钥环，密码将不会被保存。"), this);
  lblNoKeyring_->setObjectName("lblNoKeyring");
  lblNoKeyring_->setStyleSheet("color:#888;");
  lblNoKeyring_->setVisible(false);
  outer->addWidget(lblNoKeyring_);

  pnlKeyBoard_ = new QFrame(this);
  pnlKeyBoard_->setObjectName("pnlKeyBoard");
  pnlKeyBoard_->setFrameShape(QFrame::StyledPanel);
  auto* kb = new QGridLayout(pnlKeyBoard_);
  kb->setSpacing(3);
  kb->setContentsMargins(6, 6, 6, 6);
  // The 54 keys fill rows of eleven: 0 to 43 take rows 0 to 3, and 44 to 53 take columns 0 to 9 of
  // row 4. That leaves column 10 of row 4 for the space key.
  for (int i = 0; i < 54; ++i) {
    auto* key = new QPushButton(pnlKeyBoard_);
    key->setObjectName(QString("btnKey%1").arg(i + 1));
    key->setFixedSize(30, 26);
    key->setAutoDefault(false);
    // A click on a key must not pull the focus out of the field the user is in.
    key->setFocusPolicy(Qt::NoFocus);
    kb->addWidget(key, i / 11, i % 11);
    connect(key, &QPushButton::clicked, this, [this, key] { KeyClick(key); });
    keys_ << key;
  }
  auto* space = new QPushButton(U("空格"), pnlKeyBoard_);
  space->setObjectName("btnKeySpace");
  space->setToolTip(" ");
  // KeyClick prefers hintText to the caption, so this key types a blank and not the word written
  // on it.
  space->setProperty("hintText", " ");
  auto* shift = new QPushButton("Shift", pnlKeyBoard_);
  shift->setObjectName("btnKeyShift");
  auto* back = new QPushButton(U("退格"), pnlKeyBoard_);
  back->setObjectName("btnKeyBack");
  for (QPushButton* b : {space, shift, back}) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedHeight(26);
  }
  kb->addWidget(space, 4, 10, 1, 1);
  kb->addWidget(shift, 5, 0, 1, 4);
  kb->addWidget(back, 5, 7, 1, 4);
  connect(space, &QPushButton::clicked, this, [this, space] { KeyClick(space); });
  connect(shift, &QPushButton::clicked, this, &TfrmLogin::KeyShift);
  connect(back, &QPushButton::clicked, this, [this] {
    QString t = edtPwd_->text();
    t.chop(1);
    edtPwd_->setText(t);
  });
  outer->addWidget(pnlKeyBoard_);

  auto* buttons = new QHBoxLayout;
  btnNewUser_ = new QPushButton(U("免费注册"), this);
  btnNewUser_->setObjectName("btnNewUser");
  btnNewUser_->setAutoDefault(false);
  btnLogin_ = new QPushButton(U("登　录"), this);
  btnLogin_->setObjectName("btnLogin");
  btnLogin_->setDefault(true);
  btnCancel_ = new QPushButton(U("取 消"), this);
  btnCancel_->setObjectName("btnCancel");
  btnCancel_->setAutoDefault(false);
  buttons->addWidget(btnNewUser_);
  buttons->addStretch();
  buttons->addWidget(btnLogin_);
  buttons->addWidget(btnCancel_);
  outer->addLayout(buttons);

  connect(btnLogin_, &QPushButton::clicked, this, &TfrmLogin::btnLoginClick);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnKeyBoard_, &QPushButton::clicked, this, &TfrmLogin::ToggleKeyboard);
  connect(Image1_, &TClickLabel::clicked, this, &TfrmLogin::LoadVerifyImage);
  connect(btnNewUser_, &QPushButton::clicked, this,
          [] { platform::OpenInSystemBrowser(ClientSettings().tradeHost + "user/regist.html"); });
  // The note appears as soon as the box is ticked on a machine without a keyring, also when
  // ReadRemembered ticks it. The keyring is asked about just when the box is on.
  connect(ChkSavePswd_, &QCheckBox::toggled, this,
          [this](bool on) { lblNoKeyring_->setVisible(on && !PasswordVault().Available()); });
  // Typing over the mask drops the remembered password.
  connect(edtPwd_, &QLineEdit::textEdited, this, [this] { hasRemembered_ = false; });
  edtID_->installEventFilter(this);
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* e) {
  if (watched == edtID_ && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    // Return in the name field moves on to the password. Returning true swallows the key, which
    // would otherwise press the default login button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      edtPwd_->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

void TfrmLogin::ReadRemembered() {
  platform::TRegistryStore reg;
  if (!reg.OpenKey(kLoginKey, true)) return;
  if (reg.ReadBool("RecPswd")) ChkSavePswd_->setChecked(true);
  edtID_->setText(reg.ReadString("LastUser"));
  // The user name comes back even when no password is to be remembered.
  if (!ChkSavePswd_->isChecked()) return;
  // A password scrambled by an older installation is still honoured; a new one
  // lives in the keyring.
  const QString stored = reg.ReadString("UserPswd");
  // A scrambled value in the store takes precedence. The keyring is asked just when there is none
  // and a user name exists to look it up by.
  if (!stored.isEmpty()) {
    rememberedPassword_ = Unscramble(stored);
    hasRemembered_ = true;
  } else if (!edtID_->text().isEmpty()) {
    if (const auto p = PasswordVault().Read(edtID_->text())) {
      rememberedPassword_ = *p;
      hasRemembered_ = true;
    }
  }
  // setText does not raise textEdited, so the handler that drops the remembered password stays
  // quiet here.
  if (hasRemembered_) edtPwd_->setText(QString::fromLatin1(kMask));
}

void TfrmLogin::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Show events come again after the dialog was hidden; focus and picture are set up once.
  if (shownOnce_) return;
  shownOnce_ = true;
  if (!edtID_->text().isEmpty() && !edtPwd_->text().isEmpty())
    btnLogin_->setFocus();
  else
    edtID_->setFocus();
  LoadVerifyImage();
}

void TfrmLogin::LoadVerifyImage() {
  if (!Channel()) return;
  // The bytes are the return value of the fetch, so the window waits for them; the busy cursor
  // lasts until the method returns.
  platform::TBusyCursor busy;
  const QByteArray bytes = Channel()->FetchVerifyImage();
  QPixmap pic;
  // No bytes and bytes that are not a picture end alike: the label asks for a click, which fetches
  // again.
  if (!bytes.isEmpty() && pic.loadFromData(bytes)) {
    Image1_->setPixmap(pic);
  } else {
    Image1_->setPixmap(QPixmap());
    Image1_->setText(U("点击刷新"));
  }
}

QString TfrmLogin::PasswordInUse() const {
  // The stars count as the mask just while hasRemembered_ is set. A user who types eight stars by
  // hand has cleared the flag, and the stars are sent as typed.
  if (edtPwd_->text() == QLatin1String(kMask) && hasRemembered_) return rememberedPassword_;
  return edtPwd_->text().trimmed();
}

void TfrmLogin::btnLoginClick() {
  // Stays in place when a check below stops the click, so an earlier result does not linger.
  resultCode_ = -2;
  edtID_->setText(edtID_->text().trimmed());
  edtPwd_->setText(edtPwd_->text().trimmed());
  // Comes before the field checks: after three refusals a click sends nothing more, whatever is
  // typed.
  if (g_refused >= 3) {
    platform::ShowError(U("对不起，登陆失败次数太多，请关闭系统后重新登陆！"), this);
    return;
  }
  if (edtID_->text().isEmpty()) {
    platform::ShowWarning(U("对不起，用户名不能为空！"), this);
    edtID_->setFocus();
    return;
  }
  if (edtPwd_->text().isEmpty()) {
    platform::ShowWarning(U("对不起，用户密码不能为空！"), this);
    edtPwd_->setFocus();
    return;
  }
  if (edtyzm_->text().trimmed().isEmpty()) {
    platform::ShowWarning(U("对不起，验证码不能为空！"), this);
    edtyzm_->setFocus();
    return;
  }
  if (!Channel()) return;
  QString body;
  try {
    body = QString::fromStdString(
        protocol::commands::Login(edtID_->text().toStdString(), PasswordInUse().toStdString(),
                                  edtyzm_->text().trimmed().toStdString()));
  } catch (const protocol::FieldValueError& e) {
    // A typed character the service cannot receive is the user's to correct.
    platform::ShowWarning(QString::fromUtf8(e.what()), this);
    return;
  }
  // The dialog may be closed before the answer comes; the channel then drops it.
  Channel()->PostAsync(
      "8019", body, 0, [this](const TServerReply& r) { HandleLoginResult(r); }, this);
  // Off until the reply, so a second click cannot post another login. Every path of
  // HandleLoginResult that keeps the dialog open turns it on again.
  btnLogin_->setEnabled(false);
}

void TfrmLogin::HandleLoginResult(const TServerReply& reply) {
  if (IsBusyReply(reply)) {
    // Nothing was sent: the same code may be tried again.
    btnLogin_->setEnabled(true);
    platform::ShowError(reply.errDesc, this);
    return;
  }
  resultCode_ = reply.success ? 0 : 1;
  // Any outer code but "0000" is reported as a failed connection. It does not count towards the
  // three refusals, though the picture is still replaced.
  if (reply.outerErrCode != "0000") {
    btnLogin_->setEnabled(true);
    resultCode_ = -2;
    LoadVerifyImage();
    platform::ShowWarning(U("连接服务器失败，请稍后重试！"), this);
    return;
  }
  if (!reply.success) {
    btnLogin_->setEnabled(true);
    // With two refusals behind it, this makes three, and the next click is turned away before
    // anything is sent.
    ++g_refused;
    platform::ShowWarning(U("用户名或密码错误，请重新登录！"), this);
    LoadVerifyImage();
    return;
  }
  TUserBaseInfo& user = UserBaseInfo();
  user.userName = edtID_->text();
  user.password = PasswordInUse();
  user.serviceUrl = ClientSettings().serviceUrl;
  user.loggedIn = true;
  // Takes the name and password from UserBaseInfo, so the fields above must be filled first.
  SaveRemembered();
  accept();
}

void TfrmLogin::SaveRemembered() {
  platform::TRegistryStore reg;
  if (!reg.OpenKey(kLoginKey, true)) return;
  // With the box off, the user's keyring entry is removed and not just left alone, so a password
  // kept by an earlier login is forgotten too.
  const bool keep = ChkSavePswd_->isChecked();
  const QString user = UserBaseInfo().userName;
  // The password never goes into the store file: it is kept in the keyring, or
  // not at all when there is none.
  if (keep)
    PasswordVault().Store(user, UserBaseInfo().password);
  else
    PasswordVault().Remove(user);
  reg.WriteBool("RecPswd", keep);
  reg.WriteString("LastUser", user);
  reg.WriteString("UserPswd", "");
}

void TfrmLogin::ToggleKeyboard() {
  const bool show = !pnlKeyBoard_->isVisible();
  // Each opening gets a new arrangement, made while the panel is still hidden.
  if (show) LayoutKeys();
  pnlKeyBoard_->setVisible(show);
  adjustSize();
}

void TfrmLogin::LayoutKeys() {
  QString chars = "1234567890-=\\[];,./abcdefghijklmnopqrstuvwxyz";
  auto* rng = QRandomGenerator::global();
  // The string has 45 characters, so nine blanks are added to reach one entry per key. bounded(n)
  // gives 0 to n-1, so a blank goes in front of an existing character. The characters keep their
  // order, but their places shift from one opening to the next.
  while (chars.size() < 54) {
    const int at = static_cast<int>(rng->bounded(chars.size())) + 1;
    chars.insert(at - 1, ' ');
  }
  for (int i = 0; i < keys_.size(); ++i) {
    const QChar c = chars[i];
    // An empty caption marks a dead key: KeyClick and KeyShift both skip it.
    keys_[i]->setText(c == ' ' ? QString() : QString(c));
  }
}

// Gives one character per key, a space for a dead one, so position i in the result belongs to
// keys_[i].
QString TfrmLogin::KeyCaptions() const {
  QString out;
  for (QPushButton* k : keys_) out += k->text().isEmpty() ? QString(" ") : k->text();
  return out;
}

void TfrmLogin::KeyClick(QPushButton* key) {
  QString add = key->property("hintText").toString();
  if (add.isEmpty()) add = key->text();
  if (add.isEmpty()) return;
  edtPwd_->setText(edtPwd_->text() + add);
  edtPwd_->setCursorPosition(edtPwd_->text().size());
  // setText above raises no textEdited, so the remembered password must be dropped by hand.
  hasRemembered_ = false;
}

// No shift state is kept; each key is turned over by what it shows now. Letters change case, and a
// symbol is swapped for the one at the same index in the other string: "1" at index 0 becomes "!",
// and the next press brings "1" back. The two strings must therefore stay equal in length and
// order.
void TfrmLogin::KeyShift() {
  static const QString kPlain = "1234567890-=[]\\;,./";
  static const QString kShifted = "!@#$%^&*()_+{}|:<>?";
  for (QPushButton* k : keys_) {
    const QString t = k->text();
    if (t.isEmpty()) continue;
    const QChar c = t[0];
    if (c.isLetter()) {
      k->setText(c.isUpper() ? QString(c.toLower()) : QString(c.toUpper()));
      continue;
    }
    int i = kPlain.indexOf(c);
    if (i >= 0) {
      k->setText(QString(kShifted[i]));
      continue;
    }
    i = kShifted.indexOf(c);
    if (i >= 0) k->setText(QString(kPlain[i]));
  }
}

int ShowLogin(const QString& userName, const QString& password, QWidget* parent) {
  TfrmLogin dlg(parent);
  // The edits are found by the object names given in BuildUi; a name changed there would make
  // findChild return null here. A password passed in replaces the mask, so it wins over the
  // remembered one.
  if (!userName.isEmpty()) dlg.findChild<QLineEdit*>("edtID")->setText(userName);
  if (!password.isEmpty()) dlg.findChild<QLineEdit*>("edtPwd")->setText(password);
  dlg.exec();
  return dlg.result() == QDialog::Accepted && dlg.ResultCode() == 0 ? 0 : -1;
}

}  // namespace app
