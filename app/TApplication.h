// The client's application object. An error that escapes an event handler —
// a slot, a timer, a click, a posted call — reaches the standard error display
// (an error box, caption "系统提示") and the program goes on.
#pragma once

#include <QApplication>

namespace app {

// Shown for an escaping error that carries no text of its own.
inline const char* const kUnknownErrorText = "未知错误";

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The standard error display; never throws.
  static void ShowException(const QString& text);
};

}  // namespace app
