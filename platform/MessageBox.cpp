/*
 * Both ShowMessage overloads end in the one with defaultNo. There a live hook records the box and
 * answers at once; without one, the matching QMessageBox blocks until the user closes it. Hooks
 * chain through previous_, so they must be destroyed in reverse order of creation.
 */
#include "platform/MessageBox.h"

#include <QMessageBox>

namespace platform {

namespace {
TMessageBoxHook* g_hook = nullptr;
}

TMessageBoxHook::TMessageBoxHook() : previous_(g_hook) { g_hook = this; }
TMessageBoxHook::~TMessageBoxHook() { g_hook = previous_; }

QStringList TMessageBoxHook::Texts() const {
  QStringList out;
  for (const Shown& s : shown_) out << s.text;
  return out;
}

TMsgAnswer ShowMessage(TMsgKind kind, const QString& text, QWidget* parent) {
  return ShowMessage(kind, text, parent, false);
}

TMsgAnswer ShowMessage(TMsgKind kind, const QString& text, QWidget* parent, bool defaultNo) {
  const QString caption = QString::fromUtf8(kMsgCaption);
  if (g_hook) {
    // The default-button flag is recorded for questions only, as the other kinds ignore it.
    g_hook->shown_.push_back({kind, caption, text, defaultNo && kind == TMsgKind::Question});
    if (kind != TMsgKind::Question) return TMsgAnswer::Ok;
    if (g_hook->answers_.empty()) return TMsgAnswer::No;
    const TMsgAnswer a = g_hook->answers_.front();
    g_hook->answers_.pop_front();
    return a;
  }
  switch (kind) {
    case TMsgKind::Error:
      QMessageBox::critical(parent, caption, text);
      return TMsgAnswer::Ok;
    case TMsgKind::Information:
      QMessageBox::information(parent, caption, text);
      return TMsgAnswer::Ok;
    case TMsgKind::Warning:
      QMessageBox::warning(parent, caption, text);
      return TMsgAnswer::Ok;
    case TMsgKind::Question:
      // Anything but Yes, such as closing the box, counts as No. NoButton leaves the choice of
      // default button to Qt.
      return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                   defaultNo ? QMessageBox::No : QMessageBox::NoButton) ==
                     QMessageBox::Yes
                 ? TMsgAnswer::Yes
                 : TMsgAnswer::No;
  }
  return TMsgAnswer::Ok;
}

}  // namespace platform
