// A hero's seven item slots, and the list of assignments a unit has taken.
#include <cstdio>

#include "core/instance/instance_table.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

namespace {

constexpr i32 PANEL_ITEMS_CHANGED = 19;
constexpr i32 WEAPON_SET_SLOTS = 8;
constexpr i32 RESTORING_POTION = 21105;
constexpr i32 RESTORING_POTION_WEAPON = 2105;

void Items_Changed(K2Object* unit) {
    if (Unit_Hooks.isLocallySelected && Unit_Hooks.isLocallySelected(unit) && Unit_Hooks.panelEvent)
        Unit_Hooks.panelEvent(PANEL_ITEMS_CHANGED);
}

}  // namespace

// Items 21105 and 21137 keep their slot when used up.
void Unit::AddItemCount(i32 itemId, i32 delta) {
    if (!((itemId >= 2001 && itemId <= 2999) || (itemId >= 21100 && itemId <= 21146))) return;
    if (itemId == RESTORING_POTION && attacker) attacker->AddUses(RESTORING_POTION_WEAPON, delta);
    HeroItem* slot = nullptr;
    // The search by id also finds a slot kept at count 0, so a refill of 21105 or 21137 goes back
    // to its old place.
    for (HeroItem& h : heroItems)
        if (h.id == itemId) {
            slot = &h;
            break;
        }
    if (slot) {
        // The sum is cut to 8 bits, so it must stay within 0 to 255. A count of 1 with a delta of
        // -1 gives 0, which clears the slot unless the item is one that keeps it.
        slot->count = static_cast<u8>(slot->count + delta);
        if (slot->count == 0 && itemId != RESTORING_POTION && itemId != 21137) *slot = {};
    } else {
        // Count 0 alone marks a slot as free here, so a kept slot can be taken over by another
        // item.
        for (HeroItem& h : heroItems)
            if (h.count == 0) {
                slot = &h;
                break;
            }
        if (!slot) return;
        slot->id = static_cast<u16>(itemId);
        slot->count = static_cast<u8>(delta);
    }
    Items_Changed(this);
}

// Stores count 1 with the object's instance index, the key by which RemoveItemObject and
// GetItemWeapon later find it. It returns 0 for a negative index, for an index without an object
// and when no slot is free.
i32 Unit::AddItemObject(i32 index) {
    K2Object* o = index >= 0 ? Index2Ptr(index) : nullptr;
    if (!o) return 0;
    for (HeroItem& h : heroItems)
        if (h.count == 0) {
            h = {o->ID(), 1, index};
            Items_Changed(this);
            return 1;
        }
    return 0;
}

i32 Unit::RemoveItemObject(i32 index) {
    // The count is tested as well because a cleared slot has index 0 and would otherwise match a
    // request to remove object 0.
    for (HeroItem& h : heroItems)
        if (h.count != 0 && h.index == index) {
            h = {};
            Items_Changed(this);
            return 1;
        }
    return 0;
}

// A result of 0 can mean no item or the object with index 0, so GetItemWeapon checks the count
// itself before it uses the answer.
i32 Unit::GetItemAt(i32 i) {
    if (i < 0 || i >= HERO_ITEM_SLOTS || heroItems[i].count == 0) return 0;
    return heroItems[i].index;
}

// An empty slot names no object (its index reads 0, which is a live index).
K2Object* Unit::GetItemWeapon(i32 i) {
    if (!attacker || i < 0 || i >= HERO_ITEM_SLOTS || heroItems[i].count == 0) return nullptr;
    const i32 slot = attacker->FindSlotByObjectId(GetItemAt(i));
    return slot < 0 ? nullptr : attacker->GetWeapon(slot);
}

// Returns 1 even when no weapon has charge flags; 0 means the list or the weapon set is absent.
i32 Unit::CollectChargedWeapons(void* list) {
    if (!list || !attacker) return 0;
    for (i32 slot = 0; slot < WEAPON_SET_SLOTS; ++slot) {
        K2Object* w = attacker->GetWeapon(slot);
        const i32 flags = w ? w->GetChargeFlags() : 0;
        if (flags && Unit_Hooks.addChargedWeapon) Unit_Hooks.addChargedWeapon(list, ID(), w, flags);
    }
    return 1;
}

i32 Unit::GetItemCount(i32 itemId) {
    for (const HeroItem& h : heroItems)
        if (h.id == itemId) return h.count;
    return 0;
}

i32 Unit::GetActiveItem(i32 i) {
    if (i < 0 || i >= HERO_ITEM_SLOTS) return 0;
    const HeroItem& h = heroItems[i];
    return h.id != 0 && h.count != 0 ? h.id : 0;
}

i32 Unit::CountItems() {
    i32 n = 0;
    for (const HeroItem& h : heroItems)
        if (h.id != 0 && h.count != 0) ++n;
    return n;
}

void Unit::UpdateAssignmentInfo(i32 assignment) {
    // Ids 21001 to 21098 take no place in the list. Others are appended without a search for
    // duplicates, so a repeated id uses up another place.
    if (assignment >= 21001 && assignment <= 21098) return;
    if (assignmentCount >= MAX_ASSIGNMENTS) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "**TOO SMALL ASSIGNMENT SIZE** in Unit::UpdateAssignmentInfo(%d,%d)\n",
                      assignmentCount, assignment);
        System_Error_Msg(5011);
    }
    assignments[assignmentCount++] = static_cast<u16>(assignment);
}

i32 Unit::IsAssigned(i32 assignment) {
    for (i32 i = 0; i < assignmentCount; ++i)
        if (assignments[i] == assignment) return 1;
    return 0;
}
