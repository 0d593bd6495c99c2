/*
 * Keeps a counted, singly linked list of objects and tells whether a unit stands close to one of
 * them. Each added node takes a reference on its object and removal gives it back, while nodes
 * rebuilt by a load take none here. Count and head must change together, because saving writes the
 * count first and then walks the nodes.
 */
#include "world/registry/deattack_regions.h"

#include <new>

#include "engine/base/game_services.h"
#include "world/registry/registry_list.h"
#include "world/registry/registry_sl.h"

i32 DeAttackCount = 0;
DeAttackNode* DeAttackHead = nullptr;

namespace {
constexpr u32 DEATTACK_ADD_SITE = 99990360;
// Indexed by NodePlace: the only node, the head of several, a later node.
constexpr u32 DEATTACK_REMOVE_SITES[] = {99990361, 99990362, 99990363};
// 150 pixels or less.
constexpr i32 REGION_RANGE_SQUARED = 22501;
}  // namespace

i32 AddDeAttackRegion(K2Object* object) {
    auto* node = new (std::nothrow) DeAttackNode{object, nullptr};
    if (!node) Report_System_Error(5794232, "NEW DeAttackNode ERROR in AddDeAttackRegion\n");
    object->AddRef(0, DEATTACK_ADD_SITE);
    Append_Node(&DeAttackHead, node);
    return ++DeAttackCount;
}

void RemoveDeAttackRegion(K2Object* object) {
    // A single node holding another object gets its own code; an empty or longer list without the
    // object ends at 92316.
    if (DeAttackHead && !DeAttackHead->next && DeAttackHead->object != object)
        Report_System_Error(92312, "INVALID OBJECT in RemoveDeAttackRegion\tn");
    NodePlace place = NODE_ONLY;
    DeAttackNode* node = Unlink_Node(
        &DeAttackHead, object, [](DeAttackNode* n) { return n->object; }, &place);
    if (!node) Report_System_Error(92316, "NOT EXIST OBJECT in RemoveDeAttackRegion\n");
    object->Release(0, DEATTACK_REMOVE_SITES[place]);
    delete node;
    --DeAttackCount;
}

i32 DeAttack_IsInRegion(K2Object* unit) {
    i16 at[3] = {};
    unit->GetPositionRaw(at);
    for (DeAttackNode* node = DeAttackHead; node; node = node->next) {
        i16 region[3] = {};
        node->object->GetPositionRaw(region);
        i32 dx = at[0] - region[0];
        i32 dy = at[1] - region[1];
        // Height is ignored. Offsets of 90 and 120 give 8100 + 14400 = 22500, inside; 151 along
        // one axis gives 22801, outside.
        if (dx * dx + dy * dy < REGION_RANGE_SQUARED) return 1;
    }
    return 0;
}

i32 SLDeAttackRegions(SaveLoadManager* s) {
    // The regions are spell effects of the bullet family.
    return SL_Object_List(s, &DeAttackCount, &DeAttackHead,
                          [](K2Object* o) { return o->GetMajorType() == MAJOR_BULLET; });
}

void DeAttack_Reset() {
    DeAttackCount = 0;
    DeAttackHead = nullptr;
}

void DeAttack_FreeAll() {
    Free_Nodes(&DeAttackHead);
    DeAttackCount = 0;
}
