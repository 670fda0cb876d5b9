/*
 * Describes kLotHero to the shared pick frame by data alone: plays over the number grid, plays by
 * position and the page settings go to the base constructor, and no behaviour is added here.
 */
#include "ui/entry/pick/TfraChipHero.h"

#include "engine/LotteryTable.h"

namespace ui {

namespace {

// W1 … W4 repeat the k of R1 … R4, so a play is told by its code, not by k. The play of ten
// numbers is coded RA, which keeps the codes at two characters.
const TPickPlay kAnyPlays[] = {
    {"任一", "R1", 1, ""},
    {"任二", "R2", 2, ""},
    {"任三", "R3", 3, "中2个奖金5元"},
    {"任四", "R4", 4, "中3个奖金30元"},
    {"任五", "R5", 5, "中4个奖金150元，中3个奖金10元"},
    {"任六", "R6", 6, ""},
    {"任七", "R7", 7, ""},
    {"任八", "R8", 8, ""},
    {"任九", "R9", 9, ""},
    {"任十", "RA", 10, ""},
    {"围一", "W1", 1, ""},
    {"围二", "W2", 2, ""},
    {"围三", "W3", 3, ""},
    {"围四", "W4", 4, ""},
};
// k is also the number of positions the play shows.
const TPickPlay kOrderPlays[] = {
    {"顺一", "Q1", 1, ""},
    {"顺二", "Q2", 2, ""},
    {"顺三", "Q3", 3, ""},
};

}  // namespace

TfraChipHero::TfraChipHero(QWidget* parent)
    : TfraPickPlayChip({.lotteryType = kLotHero,
                        .firstTitle = "任选围选投注",
                        .firstPlays = kAnyPlays,
                        .secondTitle = "顺选投注",
                        .secondPlays = kOrderPlays,
                        .second = TPickSecondPage::kPositions,
                        .gridColumns = 12,
                        .clickLimit = 0,
                        .drawLength = 14},
                       parent) {}

}  // namespace ui
