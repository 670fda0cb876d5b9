#include "app/TApplication.h"

#include <exception>

#include "platform/MessageBox.h"

namespace app {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ShowException(QString::fromUtf8(e.what()));
  } catch (...) {
    ShowException(QString::fromUtf8(kUnknownErrorText));
  }
  return false;
}

void TApplication::ShowException(const QString& text) {
  try {
    platform::ShowError(text);
  } catch (...) {
    // The display itself failed (out of memory or the like): the program
    // still goes on rather than ending here.
  }
}

}  // namespace app
