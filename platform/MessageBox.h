// The system's message boxes: one function for the four kinds, always with the
// caption "系统提示". A test hook answers them so that no test blocks on a modal box.
#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

class QWidget;

namespace platform {

enum class TMsgKind { Error, Information, Question, Warning };
enum class TMsgAnswer { Ok, Yes, No };

inline const char* const kMsgCaption = "系统提示";

// Shows the box and returns the answer: Ok for the three kinds with one button,
// Yes or No for the question.
TMsgAnswer ShowMessage(TMsgKind kind, const QString& text, QWidget* parent = nullptr);
// As above; with defaultNo a question has "No" as its default button, for the
// questions whose careless Enter must not destroy anything (overwriting a file).
TMsgAnswer ShowMessage(TMsgKind kind, const QString& text, QWidget* parent, bool defaultNo);

inline void ShowError(const QString& text, QWidget* parent = nullptr) {
  ShowMessage(TMsgKind::Error, text, parent);
}
inline void ShowInfo(const QString& text, QWidget* parent = nullptr) {
  ShowMessage(TMsgKind::Information, text, parent);
}
inline void ShowWarning(const QString& text, QWidget* parent = nullptr) {
  ShowMessage(TMsgKind::Warning, text, parent);
}
inline bool AskYesNo(const QString& text, QWidget* parent = nullptr) {
  return ShowMessage(TMsgKind::Question, text, parent) == TMsgAnswer::Yes;
}
inline bool AskYesNoDefaultNo(const QString& text, QWidget* parent = nullptr) {
  return ShowMessage(TMsgKind::Question, text, parent, true) == TMsgAnswer::Yes;
}

// While a hook is alive, boxes are recorded instead of shown; a question takes
// the next queued answer (No when none is queued).
class TMessageBoxHook {
 public:
  struct Shown {
    TMsgKind kind;
    QString caption;
    QString text;
    bool defaultNo = false;  // a question whose default button is "No"
  };
  TMessageBoxHook();
  ~TMessageBoxHook();
  TMessageBoxHook(const TMessageBoxHook&) = delete;
  TMessageBoxHook& operator=(const TMessageBoxHook&) = delete;

  void QueueAnswer(TMsgAnswer answer) { answers_.push_back(answer); }
  const std::vector<Shown>& Boxes() const { return shown_; }
  QStringList Texts() const;
  // The last box's text, "" when none was shown.
  QString LastText() const { return shown_.empty() ? QString() : shown_.back().text; }
  void Clear() { shown_.clear(); }

 private:
  friend TMsgAnswer ShowMessage(TMsgKind, const QString&, QWidget*, bool);
  std::deque<TMsgAnswer> answers_;
  std::vector<Shown> shown_;
  TMessageBoxHook* previous_;
};

}  // namespace platform
