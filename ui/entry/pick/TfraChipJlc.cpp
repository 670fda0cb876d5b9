/*
 * Fits the shared pick frame to kLotJlc by data alone, with a second page that offers sums of
 * number pairs instead of positions, and adds no behaviour of its own.
 */
#include "ui/entry/pick/TfraChipJlc.h"

#include "engine/LotteryTable.h"

namespace ui {

namespace {

const TPickPlay kAnyPlays[] = {
    {"任选一", "R1", 1, ""},  {"任选二", "R2", 2, ""}, {"任选三", "R3", 3, ""},
    {"任选四", "R4", 4, ""},  {"任选五", "R5", 5, ""}, {"任选六", "R6", 6, ""},
    {"任选七", "R7", 7, ""},  {"任选八", "R8", 8, ""}, {"任选九", "R9", 9, ""},
    {"任选十", "RA", 10, ""},
};
// Shares code R2 and k 2 with 任选二 of the first table, so neither value tells which page a bet was
// made on.
const TPickPlay kSumPlays[] = {{"任选二和值", "R2", 2, ""}};

}  // namespace

TfraChipJlc::TfraChipJlc(QWidget* parent)
    : TfraPickPlayChip({.lotteryType = kLotJlc,
                        .firstTitle = "任选投注",
                        .firstPlays = kAnyPlays,
                        .secondTitle = "和值投注",
                        .secondPlays = kSumPlays,
                        .second = TPickSecondPage::kSums,
                        .gridColumns = 11,
                        .clickLimit = 18,
                        .drawLength = 14,
                        // 43 (21 + 22) is offered but never drawn by 机选.
                        .randomSumLo = 3,
                        .randomSumHi = 42,
                        .sumLottery = kLotJlc},
                       parent) {}

}  // namespace ui
