// The main window's purchase and chase commands up to the dialogs: the
// opening checks in their order with their texts, the account refresh, the
// purchase record built from the bet list, the dialog of the lottery's kind,
// and what the main window does with the dialog's result.
#pragma once

#include <QObject>
#include <functional>

#include "protocol/Purchase.h"

namespace purchase {

class IBuySource;

class TBuyCommands : public QObject {
  Q_OBJECT
 public:
  TBuyCommands(IBuySource* source, QObject* parent);

  // "发起代购(&C)" (page 0: F5, btnChip) and "发起合买(&M)" (page 1: F6).
  void Purchase(int page);
  // "追号(&Z)".
  void Chase();

  // Which dialog a command opens.
  enum class TDialog { Standard, Quick, Chase };
  // Tests: stands in for the dialogs; it gets the record the dialog would get
  // and returns the result code. Empty: the real dialogs.
  using TDialogHook =
      std::function<int(TDialog dialog, const protocol::TLotBuyInfo& buy, bool append, int page)>;
  static void SetDialogHook(TDialogHook hook);

 private:
  void DoPurchase(int page);
  void DoChase();
  // Login and the account refresh (9009) before either dialog.
  bool OpenAccount();
  // The 生肖乐 check of 追加投注; false when the customer stops.
  bool CheckAppend();
  // Fills lottery, bet text, bet count and multiple from the bet list (the
  // entry frame's selection added first when the list is empty); false, with
  // the refusal shown, for no bets or a multiple below 1.
  bool FillFromList(protocol::TLotBuyInfo* buy, int64_t multiple);
  int RunDialog(TDialog dialog, const protocol::TLotBuyInfo& buy, bool append, int page);
  void Warn(const char* text);

  IBuySource* source_;
};

}  // namespace purchase
