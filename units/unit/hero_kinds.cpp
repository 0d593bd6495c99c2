/*
 * Answers questions about a unit's kind from fixed tables: whether it is a hero, which item row it
 * has, how large it is drawn and which modes its level opens. The 12 item heroes are a subset of
 * the 22 in HeroKinds, so the two tables must be kept in step.
 */
#include "units/unit/hero_kinds.h"

#include <algorithm>
#include <iterator>

#include "core/object/k2object.h"
#include "units/unit/kind_sets.h"

const u16 HeroKinds[HERO_KIND_COUNT] = {1003, 1006, 1009, 1012, 1015, 1018, 1027, 1030,
                                        1033, 1036, 1039, 1042, 1045, 1048, 1055, 1058,
                                        1061, 1064, 1067, 1070, 1073, 1078};

namespace {
// Index 0 stands for no hero and matches no definition.
constexpr i32 ITEM_HERO_KINDS[] = {-1,   1055, 1058, 1067, 1061, 1073, 1009,
                                   1018, 1012, 1030, 1027, 1045, 1042};
// One past the last index, 12, and equal to NO_HERO_KIND.
constexpr i32 NOT_AN_ITEM_HERO = 13;
}  // namespace

// The position in the table is the answer: 1055 gives 1 and 1042 gives 12. Reordering the table
// would change which inventory row a hero uses.
i32 Hero_Kind_Table_Index(i32 id) {
    for (i32 i = 0; i < static_cast<i32>(std::size(ITEM_HERO_KINDS)); ++i)
        if (ITEM_HERO_KINDS[i] == id) return i;
    return NOT_AN_ITEM_HERO;
}

i32 GetHeroIdByKindIndex(i32 index) {
    return index >= 1 && index < static_cast<i32>(std::size(ITEM_HERO_KINDS))
               ? ITEM_HERO_KINDS[index]
               : 0;
}

i32 IsHeroKind(i32 id) {
    return std::find(std::begin(HeroKinds), std::end(HeroKinds), id) != std::end(HeroKinds);
}

i32 IsMagicHeroKind(i32 id) {
    return Is_Kind_Of(id, {1018, 1027, 1042, 1045, 1058});
}

// Later rules override earlier ones: a structure range rule gives way to the
// listed structures after it.
i32 GetUnitScaleById(i32 id, float* scaleX, float* scaleY) {
    // The default for kinds no rule names. For 1506 the range rule first sets 1.0, then the list
    // after it sets 0.8; a hero gets about 1.14.
    float scale = 0.85f;
    if (Is_Kind_Of(id, {1001, 1080, 1119})) scale = 0.9f;
    if (Is_Kind_Of(id, {1079, 1104, 1139})) scale = 0.95f;
    if (Is_Kind_Of(id, {1101, 1112})) scale = 0.7f;
    if (Is_Kind_Of(id, {1114, 1115, 1137})) scale = 1.0f;
    if (id == 1136) scale = 0.6f;
    const i32 hero = IsHeroKind(id);
    if (hero) scale = 0.95f * 1.2f;  // single precision, as the battle runs
    if (id >= 1501 && id <= 1999) scale = 1.0f;
    if (Is_Kind_Of(id, {1506, 1548, 1551})) scale = 0.8f;
    if (Is_Kind_Of(id, {1127, 1555})) scale = 1.2f;
    *scaleX = scale;
    *scaleY = scale;
    return hero;
}

i32 IsHeroModeAvailable(i32 mode, K2Object* unit) {
    const i32 level = unit->GetLevel();
    switch (mode) {
        case 2:
            return level >= 3;
        case 4:
            return level >= 6;
        case 6:
        case 7:
            return level >= 2;
        // Modes without a rule, unknown numbers included, are open at any level.
        default:
            return 1;
    }
}
