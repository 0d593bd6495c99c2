// What a team pays with: its resources checked, taken and counted as spent.
#include "ai/team/team.h"

namespace {

// Works in 64 bits and clamps both ends: 100 less 150 gives 0, and a negative n cannot overflow
// past INT32_MAX.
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

// Takes the cost without checking it, so callers such as ReserveResource ask HasResources first.
// Only ki and ore enter the spent statistics.
i32 TeamRecord::SpendResources(i32 spendKi, i32 spendOre, i32 spendFood) {
    SubKi(spendKi);
    SubOre(spendOre);
    SubFood(spendFood);
    AddSpentStats(spendKi, spendOre);
    return 1;
}
