// The interface every bet-entry frame implements: the selection as BetText,
// random bets, the import prefix, the number marks, and the state the host
// window and the main window read (the reason a selection gave nothing, the
// count of random picks). The host routes the main window's requests to the
// frame of the current lottery.
#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "engine/TLotInfoSet.h"

class QAction;
class QLabel;

namespace ui {

// Colours are kept as the settings write them: blue, green, red bytes.
QColor FromBgr(uint32_t bgr);

class TfraChipBase : public QFrame {
  Q_OBJECT
 public:
  using TChangeHandler = std::function<void()>;
  using TAddBetsHandler = std::function<void(const QString& text)>;

  explicit TfraChipBase(QWidget* parent = nullptr);

  // ---- the frame operations, in the order of the frame interface
  // Called by the frame after every change of its selection.
  virtual void Changed();
  // Resets the common state; frames then find their controls and start state.
  virtual void Init(const QString& text);
  // Shows a BetText as the selection.
  virtual int SetBetText(const QString& text) = 0;
  // The selection as one BetText, or several separated by line breaks; empty
  // when the selection is incomplete (LastMessage then says why, or nothing).
  virtual QString GetBetText() = 0;
  virtual QString GetSummaryText() { return QString(); }
  // The PlayCode put in front of imported lines that carry none, with or
  // without its "|".
  virtual QString GetImportPrefix() { return QString(); }
  virtual void MarkNumbers(const QString& text, bool flag) = 0;
  virtual void SelectAll() = 0;
  virtual void ClearAll() = 0;
  virtual void RandomSelect() = 0;
  // One random BetText of the frame's play, not shown; empty when the frame
  // gives none.
  virtual QString RandomBets(int64_t seed);
  virtual void SetLotInfo(const TLotInfoSet& info);
  virtual void SetMatches(const QString& text) { (void)text; }
  virtual void SetNumberColour(const QColor& colour) { numberColour_ = colour; }
  // Recent draws as "issue=code" lines (omission values of the digit frames).
  virtual void SetDrawHistory(int lotteryType, const QStringList& lines) {
    (void)lotteryType;
    (void)lines;
  }

  // ---- not virtual
  void SetOnChange(TChangeHandler handler) { onChange_ = std::move(handler); }
  void SetOnAddBets(TAddBetsHandler handler) { onAddBets_ = std::move(handler); }
  const QString& LastMessage() const { return lastMessage_; }
  bool Initialised() const { return initialised_; }
  void SetInitialised(bool on) { initialised_ = on; }
  // Runs Init("") unless it has run: every caller that reaches a frame does.
  void EnsureInit() {
    if (!initialised_) Init(QString());
  }

  const TLotInfoSet& LotInfo() const { return lotInfo_; }
  int RandomCount() const { return randomCount_; }
  int MaxPicks() const { return maxPicks_; }
  const QColor& SelectedColour() const { return selectedColour_; }
  const QColor& PlainColour() const { return plainColour_; }

  QAction* actRandChip() const { return actRandChip_; }
  QAction* actSelectAll() const { return actSelectAll_; }
  QAction* actClearAll() const { return actClearAll_; }
  QAction* actCodeInput() const { return actCodeInput_; }

 protected:
  // Pushes a text to the bet list as if the customer had pressed 添加投注.
  void AddBets(const QString& text) {
    if (onAddBets_) onAddBets_(text);
  }

  bool initialised_ = false;
  QString initText_;
  QLabel* summaryControl_ = nullptr;  // none is attached in this client
  QColor selectedColour_;
  QColor plainColour_;
  QColor numberColour_;
  int maxPicks_ = 0;
  int randomCount_ = 0;
  TLotInfoSet lotInfo_;
  QString lastMessage_;

 private:
  TChangeHandler onChange_;
  TAddBetsHandler onAddBets_;
  QAction* actRandChip_ = nullptr;
  QAction* actSelectAll_ = nullptr;
  QAction* actClearAll_ = nullptr;
  QAction* actCodeInput_ = nullptr;
};

}  // namespace ui
