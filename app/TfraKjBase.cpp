/*
 * Gives draw panels empty defaults and passes whole records on to the virtual ShowDraw, so a panel
 * overriding only that still shows records.
 */
#include "app/TfraKjBase.h"

namespace app {

TfraKjBase::TfraKjBase(QWidget* parent) : QFrame(parent) {}

void TfraKjBase::BeginAwaitDraw(int, int) {}

void TfraKjBase::ShowDraw(int, int, const QString&) {}

void TfraKjBase::ShowDrawRecord(const DrawRecord& record) {
  ShowDraw(record.lottery, DrawRecordIssue(record), QString::fromStdString(record.code));
}

int DrawRecordIssue(const DrawRecord& record) {
  bool ok = false;
  // Text that is empty, not a number or too large for int clears ok.
  const int issue = QString::fromStdString(record.issue).trimmed().toInt(&ok);
  return ok ? issue : 0;
}

}  // namespace app
