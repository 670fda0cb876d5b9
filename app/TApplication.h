// The client's application object. An error that escapes an event handler —
// a slot, a timer, a click, a posted call — reaches the standard error display
// (an error box, caption "系统提示") and the program goes on.
#pragma once

#include <QApplication>

namespace app {

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // The standard error display.
  static void ShowException(const QString& text);
};

}  // namespace app
