// The purchase confirmation of the quick lotteries: one or several of the
// issues on sale, sent off the user-interface thread while the dialog stays
// modal and busy, with the customer's choice for an issue that closes meanwhile.
#pragma once

#include "purchase/TBuyConfirmBase.h"

namespace purchase {

class TfrmBuyConfirm2 : public TBuyConfirmBase {
  Q_OBJECT
 public:
  TfrmBuyConfirm2(IBuySource* source, const protocol::TLotBuyInfo& buy, int page, bool append,
                  QWidget* parent = nullptr);

  // Shows the dialog modally; the result code (TBuyResult).
  static int Execute(IBuySource* source, const protocol::TLotBuyInfo& buy, int page, bool append);

 protected:
  QString IssueCaption() const override;
  std::string PurchaseBody() const override;
  bool RetryAfterRefusal() const override { return true; }
  void AfterSuccess() override;
  bool CancelWhenClosed() const override;

 private:
  QRadioButton* rdbBuy1_ = nullptr;
  QRadioButton* rdbBuy2_ = nullptr;
};

}  // namespace purchase
