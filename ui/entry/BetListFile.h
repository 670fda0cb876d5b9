// Writing the bet list to a text file: its BetTexts one a line, CR LF, GBK,
// as other lottery tools read them back.
#pragma once

#include <QDate>
#include <QString>

#include "engine/BetList.h"

namespace ui {

// True when the whole file was written; a failed write leaves no part-written
// file behind (an existing file keeps its old content).
bool SaveBetTexts(const QString& fileName, const TArrChip& chips);

// The name the save dialog proposes: the lottery's name, "_", the shown issue
// (today as yyyyMMdd when the shown text is no issue but "<无>" or the like),
// ".txt".
QString ProposedBetFileName(const QString& lotteryName, const QString& shownIssue,
                            const QDate& today);

}  // namespace ui
