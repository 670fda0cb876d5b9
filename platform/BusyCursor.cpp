/*
 * Shows the wait cursor through Qt's stack of override cursors and counts the active guards in one
 * number.
 */
#include "platform/BusyCursor.h"

#include <QApplication>
#include <QGuiApplication>

namespace platform {

namespace {
int g_depth = 0;
}

TBusyCursor::TBusyCursor() {
  ++g_depth;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TBusyCursor::~TBusyCursor() { Restore(); }

void TBusyCursor::Restore() {
  // The destructor after an early Restore must not pop another guard's cursor.
  if (!active_) return;
  active_ = false;
  --g_depth;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::restoreOverrideCursor();
}

int TBusyCursor::Depth() { return g_depth; }

}  // namespace platform
