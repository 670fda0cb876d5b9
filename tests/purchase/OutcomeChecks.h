// What a buying dialog shows after a send whose answer never came, checked one
// way for every dialog and every fault.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

#include "platform/MessageBox.h"
#include "protocol/Purchase.h"

namespace buytest {

// The unknown-outcome text in a warning box and on the dialog, submit disabled
// (nothing may be sent again from it), cancel still usable, no result code.
inline void CheckUnknownOutcome(const QWidget& dlg, int resultCode,
                                const platform::TMessageBoxHook& boxes) {
  const QString unknown = QString::fromUtf8(protocol::kUnknownOutcome);
  QCOMPARE(boxes.LastText(), unknown);
  QVERIFY(!boxes.Boxes().empty());
  QCOMPARE(boxes.Boxes().back().kind, platform::TMsgKind::Warning);
  QCOMPARE(dlg.findChild<QLabel*>("lblOutcome")->text(), unknown);
  QVERIFY(!dlg.findChild<QPushButton*>("btnOK")->isEnabled());
  QVERIFY(dlg.findChild<QPushButton*>("btnCancel")->isEnabled());
  QCOMPARE(resultCode, 0);
}

}  // namespace buytest

// Ends the calling test when the check failed (QCOMPARE only leaves the helper).
#define EXPECT_UNKNOWN_OUTCOME(dlg, boxes)                          \
  do {                                                              \
    buytest::CheckUnknownOutcome((dlg), (dlg).ResultCode(), (boxes)); \
    if (QTest::currentTestFailed()) return;                         \
  } while (0)
