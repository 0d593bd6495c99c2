// What a team pays with: its resources checked, taken and counted as spent.
#include "ai/team/team.h"

namespace {

constexpr i32 STAT_RESOURCES_SPENT = 9;

i32 Sub_Floor(i32 have, i32 n) {
    const i64 left = static_cast<i64>(have) - n;
    return left < 0 ? 0 : left > INT32_MAX ? INT32_MAX : static_cast<i32>(left);
}

}  // namespace

i32 TeamRecord::HasResources(i32 needKi, i32 needOre, i32 needFood) const {
    return needKi <= GetKi() && needOre <= GetOre() && needFood <= GetFood() ? 1 : 0;
}

i32 TeamRecord::SubKi(i32 n) {
    SetKi(Sub_Floor(GetKi(), n));
    return GetKi();
}
i32 TeamRecord::SubOre(i32 n) {
    SetOre(Sub_Floor(GetOre(), n));
    return GetOre();
}
i32 TeamRecord::SubFood(i32 n) {
    SetFood(Sub_Floor(GetFood(), n));
    return GetFood();
}

i32 TeamRecord::SpendResources(i32 spendKi, i32 spendOre, i32 spendFood) {
    SubKi(spendKi);
    SubOre(spendOre);
    SubFood(spendFood);
    i32& spent = statistics[STAT_RESOURCES_SPENT];
    spent = static_cast<i32>(static_cast<u32>(spent) + static_cast<u32>(spendKi) +
                             static_cast<u32>(spendOre));
    return 1;
}
