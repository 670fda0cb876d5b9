// The bet-entry window ("投注窗口"): one instance of every entry frame, each on
// a page of its own with the tabs hidden, and the routing of the main window's
// requests to the frame of the current lottery. The page of a lottery comes
// from the engine's lottery table.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <vector>

#include "engine/LotteryTable.h"
#include "engine/TLotInfoSet.h"
#include "ui/entry/TfraChipBase.h"

class QStackedWidget;

namespace ui {

class TfrmChip : public QWidget {
  Q_OBJECT
 public:
  explicit TfrmChip(QWidget* parent = nullptr);

  // Keeps the record and shows the lottery's page, handing the record to the
  // frames that take it (a two-zone generic lottery: each zone to its frame).
  void ShowLottery(const TLotInfoSet& info);
  const TLotInfoSet& LotInfo() const { return lotInfo_; }
  TChipPage Page() const { return page_; }

  // The frame of the shown page, initialised.
  TfraChipBase* ActiveFrame();
  // The selection; a two-zone generic lottery joins base and special by "+".
  QString GetBetText();
  // One random BetText; a two-zone generic lottery joins both zones by "+".
  QString RandomBets(int64_t seed);
  QString GetImportPrefix() { return ActiveFrame()->GetImportPrefix(); }
  QString LastMessage() { return ActiveFrame()->LastMessage(); }
  // Recent issues as "issue=code" lines for the active frame.
  void SetDrawHistory(int lotteryType, const TArrBaseIssue& records);
  void SetHandlers(TfraChipBase::TChangeHandler onChange, TfraChipBase::TAddBetsHandler onAddBets);
  // Enter pressed anywhere in the window (a number, a label, a typed entry):
  // the customer adds the selection to the bet list.
  void SetOnEnter(std::function<void()> onEnter) { onEnter_ = std::move(onEnter); }

  // Every frame, in page order (page 0 holds three).
  const std::vector<TfraChipBase*>& Frames() const { return frames_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool TwoZones() const;

  QStackedWidget* pgcChip_ = nullptr;
  std::array<TfraChipBase*, kChipPageCount> pageFrame_{};
  TfraChipBase* fraLtcChip1_ = nullptr;
  TfraChipBase* fraLtcChipBase_ = nullptr;
  TfraChipBase* fraLtcChipSpec_ = nullptr;
  std::vector<TfraChipBase*> frames_;
  TLotInfoSet lotInfo_;
  TChipPage page_ = TChipPage::kLtc;
  std::function<void()> onEnter_;
};

}  // namespace ui
