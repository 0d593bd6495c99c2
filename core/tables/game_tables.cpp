/*
 * Answers tribe and upgrade questions from constant tables, and fills two global tables from
 * definitions. The lookups scan their rows in order and come out as 0 when an upgrade pair is
 * unknown. GlobalResourceValues and ResourceStepTable hold zeros until SetGlobalResourceData has
 * run, so it must come before their first use.
 */
#include "core/tables/game_tables.h"

#include "core/defs/definitions.h"

i32 GlobalResourceValues[GLOBAL_RESOURCE_VALUES];
i16 ResourceStepTable[RESOURCE_STEPS][3];
i32 InputMode;

namespace {

struct IdRange {
    i32 first, last;
};
constexpr IdRange TRIBE_1[] = {{1001, 1002}, {1027, 1045}, {1051, 1054}, {1078, 1078}, {1080, 1080},
                               {1102, 1102}, {1108, 1108}, {1112, 1112}, {1115, 1115}, {1120, 1121},
                               {1125, 1125}, {1128, 1128}, {1501, 1517}};
constexpr IdRange TRIBE_2[] = {{1003, 1026}, {1048, 1048}, {1101, 1101}, {1111, 1111}, {1113, 1114},
                               {1116, 1119}, {1122, 1122}, {1518, 1535}, {1550, 1551}};

template <std::size_t N>
bool In(const IdRange (&ranges)[N], i32 id) {
    // Both ends of a range belong to it, so a single id is written as {1078, 1078}.
    for (const IdRange& r : ranges)
        if (id >= r.first && id <= r.last) return true;
    return false;
}

struct UpgradeStep {
    i32 sizeClass, kind, bonus, cost, time;
};
constexpr UpgradeStep UPGRADE_STEPS[] = {
    {0, 0, 10, 50, 10}, {0, 1, 10, 50, 10}, {0, 2, 2, 50, 10},
    {1, 0, 25, 50, 10}, {1, 1, 25, 50, 10}, {1, 2, 3, 50, 10},
    {2, 0, 40, 50, 10}, {2, 1, 40, 50, 10}, {2, 2, 6, 50, 10},
};

const UpgradeStep* Find_Step(i32 sizeClass, i32 kind) {
    // Each pair stands in the table once. (2, 2) finds the row with bonus 6; (3, 0) finds none,
    // and the getters turn the null into 0.
    for (const UpgradeStep& step : UPGRADE_STEPS)
        if (step.sizeClass == sizeClass && step.kind == kind) return &step;
    return nullptr;
}

}  // namespace

i32 GetTribeById(i32 id) {
    // 1500 is refused although it lies within the limits. An accepted id in neither list falls
    // through to 3: 1002 gives 1, 1003 gives 2 and 1046 gives 3.
    if (id < 1001 || id > 2000 || id == 1500) return 0;
    if (In(TRIBE_1, id)) return 1;
    if (In(TRIBE_2, id)) return 2;
    return 3;
}

void SetGlobalResourceData() {
    const ObjectDef* global = Load_Definition(23000);
    GlobalResourceValues[0] = global->GetParamAN();
    GlobalResourceValues[1] = global->GetParamAO();
    GlobalResourceValues[2] = global->GetParamAP();
    GlobalResourceValues[3] = global->GetParamAQ();
    GlobalResourceValues[4] = FOOD_LOAD;
    for (i32 i = 0; i < RESOURCE_STEPS; ++i) {
        i16* step = ResourceStepTable[i];
        step[0] = step[1] = step[2] = 0;
        // Row i comes from definition 22000 + i, so the last row, 6, reads 22006. The values are
        // narrowed to 16 bits and have to fit in them.
        const ObjectDef* def = Load_Definition(static_cast<u16>(22000 + i));
        step[0] = static_cast<i16>(def->GetParamAJ());
        step[1] = static_cast<i16>(def->GetParamAK());
        step[2] = static_cast<i16>(def->GetParamAL());
    }
}

i32 GetUpgradeBonusStep(i32 sizeClass, i32 kind) {
    const UpgradeStep* step = Find_Step(sizeClass, kind);
    return step ? step->bonus : 0;
}

i32 GetUpgradeCostStep(i32 sizeClass, i32 kind) {
    const UpgradeStep* step = Find_Step(sizeClass, kind);
    return step ? step->cost : 0;
}

i32 GetUpgradeTimeStep(i32 sizeClass, i32 kind) {
    const UpgradeStep* step = Find_Step(sizeClass, kind);
    return step ? step->time : 0;
}

void Reset_Input_Mode() {
    InputMode = 0;
}

i32 Set_Input_Mode(i32 mode) {
    InputMode = mode;
    return 1;
}

i32 Get_Input_Mode() {
    return InputMode;
}
