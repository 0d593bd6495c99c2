// Counting, finding and collecting a container's units, and summing their
// combat values, and gathering their hero items: one walk over the run each.
#include "ai/team/group.h"
#include "ai/team/unit_run.h"
#include "units/unit/hero_item_inventory.h"

namespace {

constexpr i32 NULL_IN_FLAGGED_RUN = 34385;
constexpr i32 ORDER_GATHER_KI = 4001;
constexpr i32 ORDER_GATHER_ORE = 4002;
constexpr i32 ORDER_GATHER_ORE_RETURN = 4004;

// The visitor returns false throughout, so Walk_Run covers the whole run instead of stopping at a
// match. Any nonzero answer from test counts as one.
i32 Count_If(const UnitContainer* c, i32 (*test)(K2Object*)) {
    i32 n = 0;
    Walk_Run(c, NULL_IN_RUN, [&](UnitNode* node) {
        n += test(node->unit) ? 1 : 0;
        return false;
    });
    return n;
}

// A unit without group info ranks as priority 0, so the filter in CollectUnitsFiltered treats it
// like a member of a priority 0 group.
i32 Group_Priority(K2Object* unit) {
    const auto* g = static_cast<const Group*>(unit->GetGroupInfo());
    return g ? g->priority : 0;
}

// Units give two combat values; objects without them leave the outputs.
void Combat_Values(K2Object* unit, i32* first, i32* second) {
    *first = *second = 0;
    // The zeros above must come first: callers hand in uninitialised locals, and an object that
    // leaves them alone would otherwise add garbage to the sums.
    unit->GetStrengthValues(first, second);
}

// The two values summed over the units within the rectangle, or all.
void Sum_Combat(const UnitContainer* c, const u32* rect, i32* first, i32* second) {
    *first = *second = 0;
    Walk_Run(c, NULL_IN_RUN, [&](UnitNode* node) {
        if (!rect || Rect_HasPoint(rect[0], rect[1], Unit_Point(node->unit))) {
            i32 v[2];
            Combat_Values(node->unit, &v[0], &v[1]);
            *first += v[0];
            *second += v[1];
        }
        return false;
    });
}

}  // namespace

K2Object* UnitContainer::FindType(i32 type) const {
    UnitNode* n =
        Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) { return node->unit->ID() == type; });
    return n ? n->unit : nullptr;
}

// Type 0 matches any kind, and the flags must all be set. Flags 0 are met by every unit, so (0, 0)
// gives the first unit of the run, or null when the run is empty.
K2Object* UnitContainer::FindTypeWithFlags(i32 type, i32 flags) const {
    UnitNode* n = Walk_Run(this, NULL_IN_FLAGGED_RUN, [&](UnitNode* node) {
        return (type == 0 || node->unit->ID() == type) && Has_All_Flags(node->unit, flags);
    });
    return n ? n->unit : nullptr;
}

K2Object* UnitContainer::FindFirst(bool (*accept)(K2Object*, const void*),
                                   const void* context) const {
    UnitNode* n =
        Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) { return accept(node->unit, context); });
    return n ? n->unit : nullptr;
}

i32 UnitContainer::CountType(i32 type) const {
    i32 n = 0;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) {
        n += node->unit->ID() == type ? 1 : 0;
        return false;
    });
    return n;
}

// Equal corners stand for no rectangle, so the whole run is counted rather than a single point.
// With no output array, the max of 0 does not cut the count short.
i32 UnitContainer::CountInRect(i32 type, i32 flags, u32 c1, u32 c2) const {
    const u32 rect[2] = {c1, c2};
    return CollectUnitsFiltered(this, type, flags, 0, 0, c1 == c2 ? nullptr : rect, nullptr, 0,
                                nullptr);
}

i32 UnitContainer::CollectInRect(i32 type, i32 flags, u32 c1, u32 c2, K2Object** out, i32 max,
                                 i32* count) const {
    if (!count) return 0;
    const u32 rect[2] = {c1, c2};
    *count =
        CollectUnitsFiltered(this, type, flags, 0, 0, c1 == c2 ? nullptr : rect, out, max, nullptr);
    return *count;
}

i32 UnitContainer::CollectBuildCenters(K2Object** out, i32 max, i32* count) const {
    i32 n = 0;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) {
        // Testing before the write keeps n within max: with max 2, the first node after the second
        // find ends the walk, and with max 0 nothing is stored.
        if (n >= max) return true;
        const i32 id = node->unit->ID();
        if (id == 1051 || id == 1515 || id == 1555) out[n++] = node->unit;
        return false;
    });
    if (count) *count = n;
    return n;
}

i32 UnitContainer::CountKiWorkers() const {
    return Count_If(this, [](K2Object* u) { return Current_Order(u) == ORDER_GATHER_KI ? 1 : 0; });
}

i32 UnitContainer::CountOreWorkers() const {
    return Count_If(this, [](K2Object* u) {
        const i32 code = Current_Order(u);
        return code == ORDER_GATHER_ORE || code == ORDER_GATHER_ORE_RETURN ? 1 : 0;
    });
}

// A unit's two values go to one side together: with flag value 4 set and values 30 and 12, it adds
// 30 to b1 and 12 to b2 and leaves a1 and a2 alone.
void UnitContainer::GetCombatValueByClass(i32* a1, i32* a2, i32* b1, i32* b2) {
    *a1 = *a2 = *b1 = *b2 = 0;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) {
        i32 v[2];
        Combat_Values(node->unit, &v[0], &v[1]);
        const bool classB = (node->unit->GetFlags() & FLAG_COMBAT_CLASS_B) != 0;
        *(classB ? b1 : a1) += v[0];
        *(classB ? b2 : a2) += v[1];
        return false;
    });
}

void UnitContainer::SumCombatValue(i32* first, i32* second) {
    Sum_Combat(this, nullptr, first, second);
}

// The corners go on as given: unlike in CountInRect, equal ones do not widen the sum to the whole
// run.
void UnitContainer::SumCombatValueInRect(i32* first, i32* second, u32 c1, u32 c2) {
    const u32 rect[2] = {c1, c2};
    Sum_Combat(this, rect, first, second);
}

// A unit must pass each active filter, and 0 or null turns a filter off. exclFlags drops a unit
// only when all its bits are set: with exclFlags 6, a unit carrying 2 but not 4 stays.
i32 CollectUnitsFiltered(const UnitContainer* container, i32 type, i32 allFlags, i32 exclFlags,
                         i32 priorityBelow, const u32* rect, K2Object** out, i32 max,
                         i32 (*predicate)(K2Object* unit)) {
    i32 n = 0;
    Walk_Run(container, NULL_IN_RUN, [&](UnitNode* node) {
        // max binds only while there is an array to fill; a pure count runs to the end.
        if (out && n >= max) return true;
        K2Object* u = node->unit;
        if (type != 0 && u->ID() != type) return false;
        if (allFlags != 0 && !Has_All_Flags(u, allFlags)) return false;
        if (exclFlags != 0 && Has_All_Flags(u, exclFlags)) return false;
        // The bound is exclusive: with priorityBelow 1, priority 0 passes and priority 1 is turned
        // away.
        if (priorityBelow != 0 && Group_Priority(u) >= priorityBelow) return false;
        if (rect && !Rect_HasPoint(rect[0], rect[1], Unit_Point(u))) return false;
        if (predicate && !predicate(u)) return false;
        if (out) out[n] = u;
        ++n;
        return false;
    });
    return n;
}

void UnitContainer::CollectItems(HeroItemInventory* inventory) {
    // A null inventory is fatal even when no hook is installed, because this test comes first.
    if (!inventory) Container_Fatal(88276265);
    if (!Hero_Item_Hooks.collectUnitItems) return;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) {
        Hero_Item_Hooks.collectUnitItems(node->unit, inventory);
        return false;
    });
}

i32 UnitContainer::ReapplyItemWeapons() {
    if (!Hero_Item_Hooks.reapplyItemWeapons) return 1;
    Walk_Run(this, NULL_IN_RUN, [&](UnitNode* node) {
        if (node->unit->GetWeaponCount() > 0) Hero_Item_Hooks.reapplyItemWeapons(node->unit);
        return false;
    });
    return 1;
}
