// The common frame of the three draw panels below the bet-entry area: the
// main window hands them what it read from the service and they show it; a
// panel fetches nothing itself. The panels themselves live above the main
// window; the window knows them by this frame only.
#pragma once

#include <QFrame>
#include <QString>

#include "protocol/Records.h"

namespace app {

// A whole last-draw record as the main window reads it from the draw answer.
using DrawRecord = protocol::TDrawInfoRec;

class TfraKjBase : public QFrame {
  Q_OBJECT
 public:
  explicit TfraKjBase(QWidget* parent = nullptr);

  // The given issue has just closed: wait for its draw. Nothing by default.
  virtual void BeginAwaitDraw(int lottery, int issue);
  // Show one drawn code. Nothing by default.
  virtual void ShowDraw(int lottery, int issue, const QString& code);
  // Show a whole record; by default its main code through ShowDraw.
  virtual void ShowDrawRecord(const DrawRecord& record);
};

// The issue of a record as a number; 0 when it is not one.
int DrawRecordIssue(const DrawRecord& record);

}  // namespace app
