// The main window as the purchase commands and dialogs see it, reduced to
// fields a test sets and counters of what was asked of it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "purchase/BuySource.h"

class FakeBuySource : public purchase::IBuySource {
 public:
  QWidget window;
  app::TDmLot* dm = nullptr;
  bool loginOk = true;
  int loginAsked = 0;
  QString user = "demo";
  QString password = "pw";
  int64_t balance = 0;
  int balanceSet = 0;
  TLotInfoSet info;
  bool quick = false;
  QString issues;
  int issueCount = 0;
  QString immediate;
  QString immediateRefusal;
  protocol::SaleDeadlines deadlines;
  bool countdown = false;
  bool stopped = false;
  TArrChip chips;
  TArrChip selection;  // what the entry frame holds
  int64_t multiple = 1;
  bool append = false;
  int focusMultiple = 0;
  int bought = 0;
  int topUp = 0;

  QWidget* Window() override { return &window; }
  app::TDmLot* Dm() override { return dm; }
  bool EnsureLogin() override {
    ++loginAsked;
    return loginOk;
  }
  QString UserName() const override { return user; }
  QString Password() const override { return password; }
  int64_t Balance() const override { return balance; }
  void SetBalance(int64_t b) override {
    balance = b;
    ++balanceSet;
  }
  const TLotInfoSet& LotInfo() const override { return info; }
  bool IsQuick() const override { return quick; }
  QString SelectedIssues(int* count) const override {
    *count = issueCount;
    return issues;
  }
  QString ImmediateQuickIssue(QString* refusal) const override {
    if (immediate.isEmpty()) *refusal = immediateRefusal;
    return immediate;
  }
  const protocol::SaleDeadlines& IssueDeadlines() const override { return deadlines; }
  bool DrawCountdownRunning() const override { return countdown; }
  bool PlayStopped() const override { return stopped; }
  const TArrChip& Chips() const override { return chips; }
  void AddCurrentSelection() override { chips.Append(selection); }
  int64_t Multiple() const override { return multiple; }
  void FocusMultiple() override { ++focusMultiple; }
  bool AppendChecked() const override { return append; }
  void SetAppendChecked(bool on) override { append = on; }
  int64_t ShownTotal() const override { return 0; }
  void ChipsBought() override {
    ++bought;
    chips.clear();
  }
  void TopUp() override { ++topUp; }
};

// Runs act on the next modal dialog once its own event loop shows it: the
// way a test presses the buttons of a dialog that Execute shows modally.
inline void OnNextModal(std::function<void(QDialog*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    timer->stop();
    timer->deleteLater();
    act(dialog);
  });
  timer->start();
}
