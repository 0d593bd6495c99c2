/*
 * Maps ids to definition objects and builds those objects from database rows. CATEGORIES ties a
 * category to its record class, its capacity and the codes of its two fatal reports, and Slots
 * holds the pointers. Create_Definition makes an object of the right class, fills it and hands it
 * to Register_Definition; the lookups then read the same slot. Load_Definition treats an unknown
 * or empty id as fatal, while Find_Definition answers null.
 */
#include "core/defs/definitions.h"

#include <cstdio>
#include <new>

#include "core/defs/def_classes.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "engine/memory/game_alloc.h"

namespace {

constexpr i32 CATEGORY_SIZE = 1000;
// Units and structures share one category.
constexpr i32 UNIT_CATEGORY = 1;
// Categories of 1000 slots carry no codes: id % 1000 is at most 999, so their capacity check
// cannot fail.
constexpr i32 CODE_NONE = 0;

// A null make marks a category without a class, and Category_Of rejects it.
struct Category {
    i32 capacity;
    i32 registerCode;
    i32 lookupCode;
    ObjectDef* (*make)(void* block);
    u32 objectSize;
};

template <class T>
ObjectDef* Make(void* block) {
    return new (block) T();
}
template <class T>
constexpr Category Of(i32 capacity, i32 registerCode, i32 lookupCode) {
    return {capacity, registerCode, lookupCode, Make<T>, sizeof(T)};
}

constexpr Category NO_CATEGORY = {0, 0, 0, nullptr, 0};

// The position is the category number, so the empty rows must stay: id 20005 gives 20005 / 1000 =
// 20, the ResearchDef row of 600 slots.
constexpr Category CATEGORIES[DEF_CATEGORY_COUNT] = {
    Of<TileDef>(300, 2053308, 2053337),
    Of<UnitDef>(1000, CODE_NONE, CODE_NONE),
    Of<WeaponDef>(1000, CODE_NONE, CODE_NONE),
    Of<BulletDef>(1000, CODE_NONE, CODE_NONE),
    Of<EffectDef>(1000, CODE_NONE, CODE_NONE),
    Of<EffectDef>(10, 2053310, 2053339),
    Of<EffectDef>(50, 2053311, 2053340),
    Of<EffectDef>(10, 2053312, 2053341),
    Of<EffectDef>(10, 2053313, 2053342),
    Of<EffectDef>(20, 2053314, 2053343),
    Of<EffectDef>(10, 2053315, 2053344),
    NO_CATEGORY,
    Of<ParamSetDef>(10, 2053322, 2053351),
    Of<ScalarDef>(10, 2053320, 2053349),
    Of<EffectDef>(1000, CODE_NONE, CODE_NONE),
    Of<EffectDef>(10, 2053317, 2053346),
    NO_CATEGORY,
    NO_CATEGORY,
    NO_CATEGORY,
    NO_CATEGORY,
    Of<ResearchDef>(600, 2053323, 2053352),
    Of<ResearchDef>(200, 2053324, 2053353),
    Of<ResourceStepDef>(10, 2053325, 2053354),
    Of<GlobalResourceDef>(10, 2053326, 2053355),
    Of<LabelDef>(10, 2053321, 2053350),
    Of<TagDef>(20, 2053327, 2053356),
    Of<TagDef>(10, 2053328, 2053357),
    NO_CATEGORY,
    NO_CATEGORY,
    NO_CATEGORY,
    Of<EffectDef>(200, 2053318, 2053347),
    NO_CATEGORY,
    NO_CATEGORY,
    NO_CATEGORY,
    NO_CATEGORY,
    NO_CATEGORY,
    NO_CATEGORY,
    NO_CATEGORY,
    NO_CATEGORY,
    NO_CATEGORY,
    Of<EffectDef>(20, 2053319, 2053348),
};

// Every category gets room for 1000 slots; only its capacity is used.
ObjectDef* Slots[DEF_CATEGORY_COUNT][CATEGORY_SIZE];

const Category* Category_Of(i32 id) {
    i32 category = id / CATEGORY_SIZE;
    // A small negative id must be refused by its sign: -5 / 1000 is 0, which would pass as the
    // first category.
    if (id < 0 || category >= DEF_CATEGORY_COUNT || !CATEGORIES[category].make) return nullptr;
    return &CATEGORIES[category];
}

}  // namespace

i32 Definition_Capacity(i32 category) {
    return category >= 0 && category < DEF_CATEGORY_COUNT ? CATEGORIES[category].capacity : 0;
}

i32 Register_Definition(i32 id, ObjectDef* definition) {
    const Category* category = Category_Of(id);
    if (!category) return 0;
    i32 slot = id % CATEGORY_SIZE;
    // Id 5010 is slot 10 of a category with 10 slots, so it stops here with 2053310.
    if (slot >= category->capacity) System_Error(category->registerCode);
    Slots[id / CATEGORY_SIZE][slot] = definition;
    return 1;
}

ObjectDef* Load_Definition(u16 id) {
    const Category* category = Category_Of(id);
    if (!category) System_Error(2053358);
    i32 slot = id % CATEGORY_SIZE;
    if (slot >= category->capacity) System_Error(category->lookupCode);
    ObjectDef* definition = Slots[id / CATEGORY_SIZE][slot];
    if (!definition) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "Error, returnPtr == NULL, id[%d] \n", id);
        System_Error_Msg(2053359);
    }
    return definition;
}

ObjectDef* Find_Definition(i32 id) {
    const Category* category = Category_Of(id);
    if (!category || id % CATEGORY_SIZE >= category->capacity) return nullptr;
    return Slots[id / CATEGORY_SIZE][id % CATEGORY_SIZE];
}

i32 Is_Unit_Definition(i32 id) {
    return id / CATEGORY_SIZE == UNIT_CATEGORY && Find_Definition(id) != nullptr;
}

void Clear_Definitions() {
    for (auto& category : Slots)
        for (ObjectDef*& slot : category) slot = nullptr;
}

i32 Create_Definition(i32 id, const void* row, i32 size) {
    // Load_Definition takes a u16, so a larger id would be cut: 65537 would be looked up as 1.
    if (!row || size <= 0 || id < 0 || id > 0xFFFF) return 0;
    const Category* category = Category_Of(id);
    if (!category) return 0;
    void* block = Game_New(category->objectSize);
    if (!block) return 0;
    ObjectDef* definition = category->make(block);
    // The row size is asked of an object, so one is made before the size is checked. On a mismatch
    // its block is given back without a destructor call.
    if (definition->GetResSize() != size || !definition->SetRes(row, size)) {
        Game_Delete(block);
        return 0;
    }
    if (!Register_Definition(id, definition)) System_Error(2053329);
    return 1;
}
