// The purchase confirmation of the slow lotteries: the summary with the two
// closing times of the issue, checked against the service time before the
// purchase goes out through the pool.
#pragma once

#include "protocol/Records.h"
#include "purchase/TBuyConfirmBase.h"

namespace purchase {

class TfrmBuyConfirm : public TBuyConfirmBase {
  Q_OBJECT
 public:
  TfrmBuyConfirm(IBuySource* source, const protocol::TLotBuyInfo& buy,
                 const protocol::SaleDeadlines& deadlines, bool append, int page,
                 QWidget* parent = nullptr);

  // Shows the dialog modally; the result code (TBuyResult).
  static int Execute(IBuySource* source, const protocol::TLotBuyInfo& buy,
                     const protocol::SaleDeadlines& deadlines, bool append, int page);

 protected:
  QString IssueCaption() const override;
  bool CheckDeadline() override;
  QString PurchaseCode() const override;
  std::string PurchaseBody() const override;
  bool RetryAfterRefusal() const override { return false; }

 private:
  protocol::SaleDeadlines deadlines_;
};

}  // namespace purchase
