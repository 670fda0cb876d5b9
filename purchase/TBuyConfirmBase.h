// The purchase confirmation dialog both buying dialogs share: the summary of
// what is bought, the purchase page with the balance before and after, the
// syndicate launch page with its share arithmetic, and the submit with its
// checks and questions. The standard and the quick-issue dialogs differ in the
// deadline check, the request they send and what a refusal leaves enabled.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "protocol/Purchase.h"
#include "purchase/LaunchRules.h"

class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabBar;

namespace platform {
class TBusyCursor;
}

namespace purchase {

class IBuySource;

// Result codes of the purchase and chase dialogs.
enum TBuyResult : int {
  kBuyCancelled = 0,
  kBuyNoMoney = 1,  // balance too low, no top-up wanted
  kBuyTopUp = 2,
  kBuyDone = 99,
};

class TBuyConfirmBase : public QDialog {
  Q_OBJECT
 public:
  ~TBuyConfirmBase() override;

  int ResultCode() const { return resultCode_; }
  // True from the send until its outcome is known; the dialog cannot be
  // closed meanwhile (its answer must reach the customer).
  bool Sending() const { return sending_; }
  // The payable factor between the amount and what the account pays.
  static constexpr double kPayableFactor = 1.000;

  void btnOKClick();
  void btnPayClick();
  void btnCancelClick();
  void btnViewProtocolClick();
  // Escape and the close box; refused while a purchase is on its way.
  void reject() override;

 protected:
  TBuyConfirmBase(IBuySource* source, const protocol::TLotBuyInfo& buy, bool append, int page,
                  bool quick, QWidget* parent);

  // The issue as lblIssue shows it.
  virtual QString IssueCaption() const = 0;
  // Standard dialog: the closing time of what is bought; true when it may go on.
  virtual bool CheckDeadline() { return true; }
  // The command and the body of the purchase; a value that cannot be sent
  // raises protocol::FieldValueError before anything leaves.
  virtual QString PurchaseCode() const { return "8101"; }
  virtual std::string PurchaseBody() const = 0;
  // The standard dialog's submit stays disabled after a refusal (its single
  // attempt); the quick dialog's comes back.
  virtual bool RetryAfterRefusal() const = 0;
  // After a placed order or a launch (quick: the closed-issue choice is kept).
  virtual void AfterSuccess() {}
  // Quick dialog: "取消本次交易" is chosen for an issue that has closed.
  virtual bool CancelWhenClosed() const { return false; }

  void closeEvent(QCloseEvent* e) override;

  // Builds the widgets; subclasses add theirs into the given places, then the
  // values are shown.
  void BuildUi();
  void ShowValues();

  IBuySource* source_;
  protocol::TLotBuyInfo buy_;
  bool append_;
  int page_;
  bool quick_;

  // Places subclasses fill.
  QGridLayout* summaryGrid_ = nullptr;
  QFrame* pnlExtra_ = nullptr;  // below the pages, hidden unless filled

 private:
  void Guarded(const std::function<void()>& fn);
  void OnShareFieldsChanged();
  TLaunchInput LaunchInput() const;
  bool PurchasePage();
  bool LaunchPage();
  // The money questions of both pages: risk, balance; false when they stop.
  bool AskMoney(int64_t stakeFixed);
  void Send();
  void OnOutcome(const protocol::TPurchaseOutcome& outcome);
  void SetSending(bool on);
  void FocusLaunchField(TLaunchField field);

  int resultCode_ = kBuyCancelled;
  bool sending_ = false;
  bool outcomeUnknown_ = false;
  std::unique_ptr<platform::TBusyCursor> busy_;

  QLabel* lblChipCount_ = nullptr;
  QLabel* lblIssue_ = nullptr;
  QLabel* lblIssueCount_ = nullptr;
  QLabel* lblMulti_ = nullptr;
  QLabel* lblTotalCount_ = nullptr;
  QLabel* lblChipMoney_ = nullptr;
  QLabel* lblRebate_ = nullptr;
  QTabBar* tabPages_ = nullptr;
  QFrame* pages_ = nullptr;
  QLabel* lblAccount_ = nullptr;
  QLabel* lblRealMoney_ = nullptr;
  QLabel* lblAccount2_ = nullptr;
  QPushButton* btnPay_ = nullptr;
  QLineEdit* edtShareCount_ = nullptr;
  QLineEdit* edtPerMoney_ = nullptr;
  QLineEdit* edtOwnerChipCount_ = nullptr;
  QLineEdit* edtOwnerChipMoney_ = nullptr;
  QCheckBox* chkBaoDi_ = nullptr;
  QLineEdit* edtLockCount_ = nullptr;
  QLineEdit* edtLockMoney_ = nullptr;
  QCheckBox* chkSecrecy_ = nullptr;
  QPlainTextEdit* memoChip_ = nullptr;
  QCheckBox* chkAccept_ = nullptr;
  QPushButton* btnViewProtocol_ = nullptr;
  QLabel* lblOutcome_ = nullptr;
  QPushButton* btnOK_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
};

// "%0.2f" of an amount in 1/10000 yuan.
QString MoneyText(int64_t fixed);

}  // namespace purchase
