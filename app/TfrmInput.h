// The input dialog ("输入"): one line of text with a prompt, the characters a
// customer may type, the empty check and, for the football pools whose
// results are typed, the item check. A test hook answers it like a customer.
#pragma once

#include <QDialog>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class TfrmInput : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmInput(QWidget* parent = nullptr);

  // Shows the dialog modally; the edit's text as typed after OK, "" after
  // cancel. allowedChars "" lets every character through; lotteryType picks
  // the typed-results check of a pool (0: none).
  static QString InputText(QWidget* parent, const QString& info, const QString& initial,
                           const QString& caption, const QString& allowedChars,
                           int lotteryType = 0);

  // The edit gets the trimmed text.
  void SetValue(const QString& text);
  // The edit's text trimmed, full-width commas and spaces and dashes made ","
  // and double spaces single.
  QString GetValue() const;
  static QString NormalisedValue(const QString& text);

  void SetInfo(const QString& info);
  void SetAllowedChars(const QString& chars) { allowedChars_ = chars; }
  void SetLotteryType(int lotteryType) { lotteryType_ = lotteryType; }
  // Whether a typed character reaches the edit (backspace always does).
  bool Accepts(QChar c) const;
  // Types text as a customer would: characters that are not allowed are dropped.
  void Type(const QString& text);

  // OK: the checks; true when the dialog closed with OK.
  bool btnOKClick();
  // The typed-results check of the pool (none for other lotteries): true
  // when the text passes.
  static bool PoolTextValid(int lotteryType, const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* lblInfo_;
  QLineEdit* edtVal_;
  QPushButton* btnOK_;
  QPushButton* btnClose_;
  QString allowedChars_;
  int lotteryType_ = 0;
};

// While a hook is alive, InputText shows nothing: the dialog is built, the
// next queued answer is typed into it and OK pressed (nullopt: cancel). What
// was asked is recorded.
class TInputHook {
 public:
  struct Asked {
    QString info, initial, caption;
  };
  TInputHook();
  ~TInputHook();
  TInputHook(const TInputHook&) = delete;
  TInputHook& operator=(const TInputHook&) = delete;

  void QueueAnswer(std::optional<QString> typed) { answers_.push_back(std::move(typed)); }
  const std::vector<Asked>& AskedList() const { return asked_; }

 private:
  friend class TfrmInput;
  std::deque<std::optional<QString>> answers_;
  std::vector<Asked> asked_;
  TInputHook* previous_;
};

}  // namespace app
