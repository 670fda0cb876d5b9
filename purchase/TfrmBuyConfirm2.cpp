/*
 * Completes the shared confirmation dialog for quick lotteries, where one purchase may name
 * several issues. The choice for an issue that closes meanwhile is loaded from the client options
 * at construction, kept in two radio buttons, and written back after a success. The purchase
 * command stays the base class's 8101; only the body takes the quick-issue form.
 */
#include "purchase/TfrmBuyConfirm2.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>

#include "app/AppSettings.h"
#include "engine/TLotBuyBase.h"
#include "purchase/BuySource.h"

namespace purchase {

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The client's own option: what the service does when a chosen issue has
// closed by the time the purchase arrives.
constexpr char kSection[] = "System";
constexpr char kBuyFail[] = "buyfail";

}  // namespace

TfrmBuyConfirm2::TfrmBuyConfirm2(IBuySource* source, const protocol::TLotBuyInfo& buy, int page,
                                 bool append, QWidget* parent)
    : TBuyConfirmBase(source, buy, append, page, true, parent) {
  setObjectName("frmBuyConfirm2");
  // Has to come first: pnlExtra_ starts out null, and the layout and buttons below are placed into
  // it.
  BuildUi();
  auto* row = new QHBoxLayout(pnlExtra_);
  row->addWidget(new QLabel(U("如果所选期号已经截止，则："), pnlExtra_));
  rdbBuy1_ = new QRadioButton(U("购买其他未截止期号，完成交易"), pnlExtra_);
  rdbBuy1_->setObjectName("rdbBuy1");
  rdbBuy2_ = new QRadioButton(U("取消本次交易"), pnlExtra_);
  rdbBuy2_->setObjectName("rdbBuy2");
  row->addWidget(rdbBuy1_);
  row->addWidget(rdbBuy2_);
  row->addStretch(1);
  // The panel stays hidden; the choice still travels with a launch.
  app::TAppSettings settings;
  const bool buyOther = settings.Client().ReadBool(kSection, kBuyFail, true);
  // Both buttons are set from the one flag, so exactly one is checked and CancelWhenClosed and
  // AfterSuccess can each read a single button. Without a stored option the first one is chosen.
  rdbBuy1_->setChecked(buyOther);
  rdbBuy2_->setChecked(!buyOther);
  ShowValues();
}

int TfrmBuyConfirm2::Execute(IBuySource* source, const protocol::TLotBuyInfo& buy, int page,
                             bool append) {
  TfrmBuyConfirm2 dlg(source, buy, page, append, source->Window());
  dlg.exec();
  return dlg.ResultCode();
}

QString TfrmBuyConfirm2::IssueCaption() const {
  // Several issues bought at once are each shown in the lottery's display form.
  QStringList shown;
  for (const QString& issue : QString::fromStdString(buy_.issue).split(';', Qt::SkipEmptyParts)) {
    // A result of 0 means no number could be had from the issue; its trimmed text is then shown as
    // it stands, so no issue drops out of the caption.
    const int32_t n = TLotBuyBase::IssueNumberOf(buy_.lottery, issue.trimmed().toStdString());
    shown << (n ? QString::fromStdString(TLotBuyBase::IssueDisplayText(buy_.lottery, n))
                : issue.trimmed());
  }
  return shown.join(U("，"));
}

std::string TfrmBuyConfirm2::PurchaseBody() const {
  return protocol::PurchaseBody(protocol::TPurchaseForm::QuickIssue, buy_,
                                source_->UserName().toStdString(),
                                source_->Password().toStdString(), append_);
}

// Stores the choice as it stands at this moment; closing the dialog by cancelling does not come
// through here and leaves the option as it was.
void TfrmBuyConfirm2::AfterSuccess() {
  app::TAppSettings settings;
  settings.Client().WriteBool(kSection, kBuyFail, rdbBuy1_->isChecked());
}

bool TfrmBuyConfirm2::CancelWhenClosed() const { return rdbBuy2_->isChecked(); }

}  // namespace purchase
