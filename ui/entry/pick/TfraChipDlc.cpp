/*
 * Sets up the shared two-page pick frame for kLotDlc purely by data: a table of grid plays, a
 * table of by-position plays and the page settings go to the base constructor, and no behaviour is
 * added here.
 */
#include "ui/entry/pick/TfraChipDlc.h"

#include "engine/LotteryTable.h"

namespace ui {

namespace {

// R2 and Z2 both have k 2, as R3 and Z3 have 3, so a play is told by its code, not by k.
const TPickPlay kAnyPlays[] = {
    {"任选一", "R1", 1, ""},     {"任选二", "R2", 2, ""}, {"任选三", "R3", 3, ""},
    {"任选四", "R4", 4, ""},     {"任选五", "R5", 5, ""}, {"任选六", "R6", 6, ""},
    {"任选七", "R7", 7, ""},     {"任选八", "R8", 8, ""}, {"选前二组选", "Z2", 2, ""},
    {"选前三组选", "Z3", 3, ""},
};
// k is also the number of positions the play shows.
const TPickPlay kDirectPlays[] = {
    {"选前二直选", "Q2", 2, ""},
    {"选前三直选", "Q3", 3, ""},
};

}  // namespace

TfraChipDlc::TfraChipDlc(QWidget* parent)
    : TfraPickPlayChip({.lotteryType = kLotDlc,
                        .firstTitle = "任选投注",
                        .firstPlays = kAnyPlays,
                        .secondTitle = "直选投注",
                        .secondPlays = kDirectPlays,
                        .second = TPickSecondPage::kPositions,
                        .gridColumns = 11,
                        .clickLimit = 0,
                        .drawLength = 14},
                       parent) {}

}  // namespace ui
