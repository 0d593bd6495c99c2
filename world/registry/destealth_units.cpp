/*
 * Keeps the list of detector units and tests whether one of them reveals a given unit. The list
 * and the mark on each unit must stay in step: adding takes a reference, appends a node and sets
 * the mark, and removal undoes all three. Loading rebuilds only the list, so a check compares it
 * with the marks afterwards.
 */
#include "world/registry/destealth_units.h"

#include <new>
#include <unordered_map>

#include "core/instance/instance_table.h"
#include "engine/base/game_services.h"
#include "world/registry/registry_list.h"
#include "world/registry/registry_sl.h"
#include "world/world_hooks.h"

i32 DeStealthCount = 0;
DeStealthNode* DeStealthHead = nullptr;

namespace {
constexpr u32 DESTEALTH_ADD_SITE = 99990380;
constexpr u32 DESTEALTH_REMOVE_SITES[] = {99990381, 99990382, 99990383};
// 320 pixels or less.
constexpr i32 DETECT_RANGE_SQUARED = 102401;
// A detector under this effect sees nothing.
constexpr i32 BLINDED_EFFECT = 0x400000;

bool Detects(K2Object* d, K2Object* u, const i16* at) {
    if (Team_IsAllied(d->GetTeam(), u->GetTeam())) return false;
    if (d->TestEffect(BLINDED_EFFECT, 0)) return false;
    // A loaded detector still counts while it is riding.
    if (d->IsLoaded() && !d->IsRiding()) return false;
    i16 p[3] = {};
    d->GetPositionRaw(p);
    i32 dx = at[0] - p[0];
    i32 dy = at[1] - p[1];
    // Offsets of 192 and 256 give 36864 + 65536 = 102400, inside; 321 along one axis gives 103041,
    // outside. Height plays no part.
    return dx * dx + dy * dy < DETECT_RANGE_SQUARED;
}
}  // namespace

void AddDeStealthUnit(K2Object* unit) {
    // The mark is tested before anything is allocated or referenced, since one removal takes off
    // only one node.
    if (unit->IsDeStealthRegistered())
        Report_System_Error(123434, "Already REGISTERED DESTEALTH UNIT[%d]", unit->ID());
    auto* node = new (std::nothrow) DeStealthNode{unit, nullptr};
    if (!node) Report_System_Error(5794231, "NEW DeStealthNode ERROR in AddDeStealthUnit\n");
    unit->AddRef(0, DESTEALTH_ADD_SITE);
    Append_Node(&DeStealthHead, node);
    ++DeStealthCount;
    unit->MarkDeStealthRegistered();
}

void RemoveDeStealthUnit(K2Object* unit) {
    if (!DeStealthHead)
        Report_System_Error(8712563, "****NOT EXIST DeStealth UNIT**** in RemoveDeStealthUnit\n");
    if (!unit->IsDeStealthRegistered())
        Report_System_Error(3241, "UNREGISTERED DESTEALTH UNIT[%d]", unit->ID());
    if (!DeStealthHead->next && DeStealthHead->object != unit)
        Report_System_Error(92315, "INVALID OBJECT in RemoveDeStealthUnit\n");
    // Unlink_Node fills in the place, which then picks the call site named in the release.
    NodePlace place = NODE_ONLY;
    DeStealthNode* node = Unlink_Node(
        &DeStealthHead, unit, [](DeStealthNode* n) { return n->object; }, &place);
    if (!node) Report_System_Error(92316, "NOT EXIST OBJECT in RemoveDeStealthUnit\n");
    unit->Release(0, DESTEALTH_REMOVE_SITES[place]);
    delete node;
    --DeStealthCount;
    unit->ClearDeStealthRegistered();
}

i32 DeStealth_IsRevealed(K2Object* unit) {
    i16 at[3] = {};
    unit->GetPositionRaw(at);
    for (DeStealthNode* node = DeStealthHead; node; node = node->next)
        if (Detects(node->object, unit, at)) return 1;
    return 0;
}

i32 SLDeStealthUnits(SaveLoadManager* s) {
    return SL_Object_List(s, &DeStealthCount, &DeStealthHead,
                          [](K2Object* o) { return o->IsUnit() != 0; });
}

i32 DeStealth_AgreesWithMarks() {
    std::unordered_map<const K2Object*, i32> listed;
    // The counter reads 0 the first time a unit is met and 1 the second, so a duplicate fails
    // here, as does an unmarked unit.
    for (DeStealthNode* node = DeStealthHead; node; node = node->next)
        if (!node->object->IsDeStealthRegistered() || listed[node->object]++ != 0) return 0;
    // The other direction: a marked instance must have been met in the list. The walk resumes one
    // past each find and ends on a negative index.
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1))
        if (InstTbl[i]->IsDeStealthRegistered() && !listed.count(InstTbl[i])) return 0;
    return 1;
}

void DeStealth_Reset() {
    DeStealthCount = 0;
    DeStealthHead = nullptr;
}

void DeStealth_FreeAll() {
    Free_Nodes(&DeStealthHead);
    DeStealthCount = 0;
}
