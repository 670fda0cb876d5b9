#include "ui/entry/digit/TfraChipJxSsc.h"

#include "engine/LotteryTable.h"

namespace ui {

namespace {

// ---- frame facts of the second five-digit lottery: the four-star play, the
// sum captions in full-width parentheses, the two-star direct sums sent as
// one "H2" line, and the group package plays (the two three-star packages
// are kept hidden). Prizes come from the engine's prize table.
const TSscVariant kJxSsc = {
    kLotJxSsc,
    {
        {"rbPlay5", "5星", 911111, "5", ""},
        {"rbPlay4", "4星", 901111, "4", "二等奖 88 元"},
        {"rbPlay3", "3星", 900111, "3", ""},
        {"rbPlay2", "2星", 900011, "2", ""},
        {"rbPlay1", "1星", 900001, "1", ""},
        {"rbPlay5T", "5星通选", 911111, "5T", ""},
    },
    "rbPlay3",
    {"3星和值", "2星直选包点（和值）", "2星组选包点（和值）"},
    {{{"3D", ""}, {"H2", ""}, {"Z2", "对子 116 元"}}},
    true,
    "组选包号",
    {
        {"rbGroupZ2", "2星组选分位", "Z2", true, true, "Z2", ""},
        {"rbGroupF2", "2星组选复式", "F2", true, false, "Z2", "对子 116 元"},
        {"rbGroupF3", "3星组三包号", "F3", false, false, "F3", ""},
        {"rbGroupF6", "3星组六包号", "F6", false, false, "F6", ""},
    },
};

}  // namespace

const TSscVariant& JxSscVariant() { return kJxSsc; }

}  // namespace ui
