// The quick selections of the control keys: own objects in the battle view
// by what they are, the next structure of a kind, the next hero, and the
// stored view positions.
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "control/select/select_internal.h"
#include "control/select/unit_control.h"
#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "world/map/map.h"

namespace {

constexpr i32 WORKER_IDS[] = {1080, 1124, 1026};
constexpr i32 LISTED_IDS[] = {1053, 1125, 1102, 1126, 1129, 1103, 1106,
                              1127, 1079, 1111, 1139, 1101, 1122};
constexpr i32 FIGHTER_ATTRIBUTES = 32;
constexpr i32 WEAPON_SWITCH_KIND = 1076;
constexpr i32 SWITCHED_WEAPON = 2276;

template <std::size_t N>
bool Listed(i32 id, const i32 (&ids)[N]) {
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// The scans' common walk: own, live objects in the view that pass the
// test. The first one found replaces the selection unless add is set.
template <class Test>
void Select_On_Screen(i32 add, Test test) {
    // The old selection is dropped at the first match rather than up front, so a scan that finds
    // nothing leaves selection and Tab mode alone.
    bool found = false;
    For_Each_Instance([&](K2Object* object) {
        // Answering true moves on to the next object; false would end the whole walk.
        if (!Is_Own(object) || !Not_Removed(object) || !On_Screen(object) || !test(object))
            return true;
        if (!found && !add) {
            DeselectAll();
            Unit_Control.tabMode = TAB_NONE;
        }
        found = true;
        object->JoinSelection();
        return true;
    });
    if (found) Selection_Changed(true);
}

struct StructureKeys {
    i32 code;
    std::initializer_list<i32> ids;
};
// An initializer_list does not own its elements; these last because they initialise a
// namespace-scope table, whose backing arrays live as long as it does.
const StructureKeys STRUCTURE_KEYS[] = {{68, {1516, 1542, 1518}},
                                        {69, {1515, 1555, 1550}},
                                        {70, {1509, 1547, 1522}},
                                        {71, {1512, 1544, 1529}},
                                        {72, {1503, 1553, 1552, 1535}}};

}  // namespace

void SelectOwnUnitsOnScreen(i32 add) {
    Select_On_Screen(
        add, [](K2Object* o) { return Is_Mobile_Or_Turret(o) && o->ID() != UNSELECTABLE_ID; });
}

void SelectFlyersOnScreen(i32 add) {
    Select_On_Screen(add, [](K2Object* o) { return o->GetLayer() != 0; });
}

void SelectFightersOnScreen(i32 add) {
    Select_On_Screen(add, [](K2Object* o) {
        const ObjectDef* def = o->GetDefinition();
        // The flags must equal the value exactly, so a definition with any further bit set is left
        // out.
        return !o->IsStructure() && def && def->GetFlags() == FIGHTER_ATTRIBUTES &&
               !Listed(o->ID(), WORKER_IDS);
    });
}

void SelectWorkersOnScreen(i32 add) {
    Select_On_Screen(add,
                     [](K2Object* o) { return !o->IsStructure() && Listed(o->ID(), WORKER_IDS); });
}

void SelectListedUnitsOnScreen(i32 add) {
    Select_On_Screen(add,
                     [](K2Object* o) { return !o->IsStructure() && Listed(o->ID(), LISTED_IDS); });
}

void SelectKindOnScreen(i32 id, i32 add, i32 weaponId, i32 mutationForm) {
    Select_On_Screen(add, [&](K2Object* o) {
        if (!Is_Mobile_Or_Turret(o) || o->ID() == UNSELECTABLE_ID || o->ID() != id) return false;
        // This kind is split in two by its current weapon, and its mutation form is ignored. With
        // weaponId 2276 only holders of 2276 join; with any other weaponId all those not holding
        // 2276 join, whatever they carry.
        if (id == WEAPON_SWITCH_KIND)
            return (o->GetWeaponIdAt(o->GetCurrentWeaponIndex()) == SWITCHED_WEAPON) ==
                   (weaponId == SWITCHED_WEAPON);
        return o->MutateTargetId() == mutationForm;
    });
}

// Steps through the matching structures in instance table order, starting after the one selected.
// With matches A, B, C and B selected, the walk notes A as first, passes B and chooses C; with C
// selected nothing follows, so it wraps to A.
void SelectNextStructureOfKind(i32 code) {
    const StructureKeys* keys = nullptr;
    for (const StructureKeys& k : STRUCTURE_KEYS)
        if (k.code == code) keys = &k;
    if (!keys) return;
    // Only a lone selected object serves as the starting point; otherwise the first match is
    // taken.
    K2Object* reference = Unit_Control.selectedCount == 1 ? GetFirstSelected() : nullptr;
    K2Object* first = nullptr;
    K2Object* chosen = nullptr;
    bool passed = false;
    For_Each_Instance([&](K2Object* o) {
        if (!Is_Own(o) || !Not_Removed(o)) return true;
        if (std::find(keys->ids.begin(), keys->ids.end(), o->ID()) == keys->ids.end()) return true;
        if (!first) first = o;
        // A reference that is not of the key's kinds never gets here, so passed stays false and
        // the first match is used.
        if (o == reference) {
            passed = true;
            return true;
        }
        if (!reference || passed) {
            chosen = o;
            return false;
        }
        return true;
    });
    // Both are null when the player owns no such structure, and the call then leaves the selection
    // unchanged.
    SelectOnlyAndCentre(chosen ? chosen : first);
}

void SelectNextHero() {
    Unit_Control.tabMode = TAB_NONE;
    if (!InstTbl || _InstCount == 0) return;
    K2Object* first = GetFirstSelected();
    // The search begins just behind the selected hero. That index may equal _gMaxInstances, which
    // the wrap inside the loop turns into 0 before the table is read.
    i32 i = first && first->IsHero() ? first->InstanceIndex() + 1 : 0;
    // Counts occupied slots, not steps, so one full round ends the search; this relies on
    // _InstCount not exceeding the filled slots. The current hero comes last in the round, so a
    // lone hero is selected again and centred.
    for (i32 seen = 0; seen < _InstCount;) {
        if (i >= _gMaxInstances) i = 0;
        K2Object* o = InstTbl[i++];
        if (!o) continue;
        ++seen;
        if (o->IsHero() && Is_Own(o) && Not_Removed(o) && Is_Awake_And_Free(o)) {
            SelectOnlyAndCentre(o);
            return;
        }
    }
}

// Centring comes last because it averages the positions of whatever is selected at that moment. A
// null object returns 0 before the old selection is touched.
i32 SelectOnlyAndCentre(K2Object* object) {
    if (!object) return 0;
    DeselectAll();
    object->JoinSelection();
    Selection_Changed(true);
    Centre_On_Selection();
    return 1;
}

void StoreViewPosition(i32 n) {
    if (n < 0 || n >= VIEW_POSITIONS) return;
    Map_GetViewOrigin(&Unit_Control.viewPositions[n]);
}

void RecallViewPosition(i32 n) {
    if (n < 0 || n >= VIEW_POSITIONS) return;
    Map_ScrollTo(Unit_Control.viewPositions[n]);
}
