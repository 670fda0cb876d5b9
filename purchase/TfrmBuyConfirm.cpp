/*
 * Completes the shared confirmation dialog for a standard purchase: two closing times in the
 * summary, a check of the service clock against the deadline that applies, and the command with
 * its body. The deadlines are copied at construction and stay fixed while the dialog is open.
 * Execute runs it modally and hands back the result code.
 */
#include "purchase/TfrmBuyConfirm.h"

#include <QGridLayout>
#include <QLabel>

#include "app/TDmLot.h"
#include "engine/LotteryTable.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "purchase/BuySource.h"

namespace purchase {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// A missing time gives an empty text, so its summary row keeps the caption with nothing beside it.
QString DeadlineText(const std::optional<protocol::TRecTime>& t) {
  return t ? app::FromTimePoint(*t).toString("yyyy-MM-dd HH:mm") : QString();
}

}  // namespace

TfrmBuyConfirm::TfrmBuyConfirm(IBuySource* source, const protocol::TLotBuyInfo& buy,
                               const protocol::SaleDeadlines& deadlines, bool append, int page,
                               QWidget* parent)
    : TBuyConfirmBase(source, buy, append, page, false, parent), deadlines_(deadlines) {
  setObjectName("frmBuyConfirm");
  BuildUi();
  auto* ds = new QLabel(DeadlineText(deadlines_.DsDg), this);
  ds->setObjectName("lblDsEndTime");
  auto* wan = new QLabel(DeadlineText(deadlines_.DsWanDg), this);
  wan->setObjectName("lblWanEndTime");
  // Read once, because adding a widget raises the count; with 5 rows so far, the two new ones take
  // indices 5 and 6.
  const int row = summaryGrid_->rowCount();
  summaryGrid_->addWidget(new QLabel(U("单复式代购截至时间："), this), row, 0, 1, 2,
                          Qt::AlignRight);
  summaryGrid_->addWidget(ds, row, 2, 1, 2);
  summaryGrid_->addWidget(new QLabel(U("三万元以上截至时间："), this), row + 1, 0, 1, 2,
                          Qt::AlignRight);
  summaryGrid_->addWidget(wan, row + 1, 2, 1, 2);
  ShowValues();
}

int TfrmBuyConfirm::Execute(IBuySource* source, const protocol::TLotBuyInfo& buy,
                            const protocol::SaleDeadlines& deadlines, bool append, int page) {
  TfrmBuyConfirm dlg(source, buy, deadlines, append, page, source->Window());
  dlg.exec();
  return dlg.ResultCode();
}

QString TfrmBuyConfirm::IssueCaption() const { return QString::fromStdString(buy_.issue); }

bool TfrmBuyConfirm::CheckDeadline() {
  // The data module never waits here: it gives the service clock of its last
  // time answer and asks for a fresh one in the background.
  const QDateTime now =
      source_->Dm() ? source_->Dm()->FetchServiceTime() : platform::TClock::Instance().ServiceNow();
  const bool large = buy_.totalMoney >= 30000;
  const std::optional<protocol::TRecTime>* deadline;
  // Page 1 goes by the amount alone. Elsewhere the length of the bet text counts too: 30000 with
  // 501 characters takes DsWanDg, while 30000 with 500 characters, or 29999 with any text, takes
  // DsDg.
  if (page_ == 1)
    deadline = large ? &deadlines_.WanFq : &deadlines_.DsHmFq;
  else
    deadline = large && QString::fromStdString(buy_.betText).size() > 500 ? &deadlines_.DsWanDg
                                                                          : &deadlines_.DsDg;
  // A deadline the issue list did not give is left to the service to enforce.
  if (!deadline->has_value() || !now.isValid() || now < app::FromTimePoint(**deadline)) return true;
  // Reached only when both times are known and the clock is at or past the deadline; the exact
  // moment of closing is already too late.
  platform::ShowWarning(U("对不起，您要投注的彩票期号已经截止！"), this);
  return false;
}

// Tests the same lottery as PurchaseBody; the two must change together, or a body would go out
// under the wrong command.
QString TfrmBuyConfirm::PurchaseCode() const { return buy_.lottery == kLotBd ? "8108" : "8101"; }

std::string TfrmBuyConfirm::PurchaseBody() const {
  const std::string user = source_->UserName().toStdString();
  const std::string password = source_->Password().toStdString();
  if (buy_.lottery == kLotBd) return protocol::BdPurchaseBody(buy_, user, password);
  return protocol::PurchaseBody(protocol::TPurchaseForm::Standard, buy_, user, password, append_);
}

}  // namespace purchase
