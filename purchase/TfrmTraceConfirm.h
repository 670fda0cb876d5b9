// The chase confirmation (追号): the customer picks the start issue, the
// number of issues and a multiple per issue, sees cost, cumulative cost,
// prize and yield per issue, and submits one chase order. Every service call
// goes through the pool with the dialog as owner; the dialog stays modal and
// busy meanwhile, and a chase whose answer never came is never sent again.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "engine/ChasePlan.h"
#include "protocol/Purchase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

namespace app {
class TYanListView;
struct TServerReply;
}  // namespace app

namespace platform {
class TBusyCursor;
}

namespace purchase {

class IBuySource;

class TfrmTraceConfirm : public QDialog {
  Q_OBJECT

 public:
  // What is taken from the account per yuan of the order.
  static constexpr double kPayFactor = 1.0;
  static constexpr int kMaxTraceCount = 300;
  static constexpr int kMaxMultiple = 5000;

  // Result codes: 0 cancelled, 1 balance too low, 2 top-up wanted, 99 bought.
  static int Execute(IBuySource* source, const protocol::TLotBuyInfo& buy, bool append);

  TfrmTraceConfirm(IBuySource* source, const protocol::TLotBuyInfo& buy, bool append,
                   QWidget* parent = nullptr);
  ~TfrmTraceConfirm() override;

  // Asks for the candidate issues, then builds the rows.
  void Start();
  int ResultCode() const { return result_; }
  // True while a request to the service is out.
  bool Busy() const { return busy_ > 0; }
  // True once a chase was sent and no answer came.
  bool OutcomeUnknown() const { return outcomeUnknown_; }
  const TArrTrace& Rows() const { return rows_; }
  const QStringList& Candidates() const { return candidates_; }
  int64_t Base() const { return base_; }
  int64_t PrizeCap() const { return buy_.prizeCap; }

  // The handlers of the buttons, the popup menu and the count box.
  void btnRefreshIssueClick();
  void btnSameMultiClick();
  void btnDoubleMultiClick();
  void btnChangeMultiClick();
  void btnMultiCalcClick();
  void edtTraceCountExit();
  void btnOKClick();

 signals:
  // No request is out any more.
  void Idle();

 public slots:
  // Cancel and Escape; refused while the chase is on its way.
  void reject() override;
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  using THandler = std::function<void(const app::TServerReply&)>;

  // The controls, their layout and their events (TfrmTraceConfirmView.cpp).
  void BuildLayout();
  void Post(const QString& code, const std::string& body, THandler then);
  void BeginBusy();
  void EndBusy();
  void UpdateEnabled();

  void LoadCandidates();
  void SetCandidates(const QStringList& candidates);
  void Refresh();
  void RefreshSchedule();
  void RowsChanged();
  int StartIndex() const;

  // The submit after the questions: the start issue, then the chase.
  void CheckStartIssue();
  void SendChase(int32_t startIssue);
  void ChaseAnswered(const app::TServerReply& reply);
  void ShowUnknownOutcome();
  // A failure text of a reply, or "" when the reply carries an answer.
  static QString FailureText(const app::TServerReply& reply);

  IBuySource* source_;
  protocol::TLotBuyInfo buy_;
  int64_t base_ = 0;
  bool append_ = false;
  QStringList candidates_;
  QStringList schedule_;
  TArrTrace rows_;
  int result_ = 0;
  int busy_ = 0;
  bool sending_ = false;
  // The customer pressed submit while the rows were being refreshed (leaving
  // the count box for the button refreshes them): the submit follows.
  bool submitWhenIdle_ = false;
  bool closing_ = false;
  bool outcomeUnknown_ = false;
  std::unique_ptr<platform::TBusyCursor> cursor_;

  QLabel* lblChipCount_;
  QLabel* lblChipMoney_;
  QLabel* lblRebate_;
  QComboBox* cbxIssue_;
  QSpinBox* edtTraceCount_;
  QPushButton* btnRefreshIssue_;
  app::TYanListView* lvwChip_;
  QSpinBox* edtChipMul_;
  QPushButton* btnChangeMulti_;
  QPushButton* btnDoubleMulti_;
  QPushButton* btnSameMulti_;
  QPushButton* btnMultiCalc_;
  QLabel* lblTotalChipMoney_;
  QLineEdit* edtStopBonus_;
  QLabel* lblOutcome_;
  QPushButton* btnOK_;
  QPushButton* btnCancel_;
  QMenu* popup_;
};

}  // namespace purchase
