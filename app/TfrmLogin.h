// The login dialog: user name, password, verification picture, the soft
// keyboard and the remembered user and password.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QVector>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QFrame;

namespace app {

struct TServerReply;

// A picture that reports clicks (the verification picture is refreshed by one).
class TClickLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

class TfrmLogin : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmLogin(QWidget* parent = nullptr);

  int ResultCode() const { return resultCode_; }
  // How many logins the service has refused since the program started.
  static int RefusedCount();
  static void ResetRefusedCount();  // tests

  // The password that a login would send.
  QString PasswordInUse() const;

  // Asks for a new verification picture; it is shown when it arrives.
  void LoadVerifyImage();
  void btnLoginClick();
  void HandleLoginResult(const TServerReply& reply);
  void ToggleKeyboard();
  void KeyShift();
  QString KeyCaptions() const;

 protected:
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildUi();
  void LayoutKeys();
  void KeyClick(QPushButton* key);
  void ReadRemembered();
  void TakeRememberedPassword(const QString& user, const std::optional<QString>& password);
  void SaveRemembered();
  void ShowVerifyImage(const QByteArray& bytes);

  int resultCode_ = -1;
  QString rememberedPassword_;
  bool hasRemembered_ = false;

  QLineEdit* edtID_ = nullptr;
  QLineEdit* edtPwd_ = nullptr;
  QLineEdit* edtyzm_ = nullptr;
  TClickLabel* Image1_ = nullptr;
  QCheckBox* ChkSavePswd_ = nullptr;
  QLabel* lblNoKeyring_ = nullptr;
  QPushButton* btnLogin_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QPushButton* btnNewUser_ = nullptr;
  QPushButton* btnKeyBoard_ = nullptr;
  QFrame* pnlKeyBoard_ = nullptr;
  QVector<QPushButton*> keys_;
  bool shownOnce_ = false;
  int imageRequest_ = 0;
};

// Shows the login dialog modally; 0 when the login succeeded, -1 otherwise.
int ShowLogin(const QString& userName, const QString& password, QWidget* parent = nullptr);

}  // namespace app
