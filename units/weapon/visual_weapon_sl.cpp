// A map weapon's saved object: the object's part, the weapon's, then its
// own body with the slot of its carrier's weapon set it came from. A load
// checks what it reads; the carried weapon goes back into its slot once
// every object is loaded.
#include <vector>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/sched/scheduler.h"
#include "engine/base/game_services.h"
#include "units/weapon/attacker.h"
#include "units/weapon/visual_weapon.h"

namespace {
Attacker* Set_Of(K2Object* owner) {
    return owner ? static_cast<Attacker*>(owner->GetAttacker()) : nullptr;
}

bool Valid_Slot(i32 slot) {
    return (slot >= 0 && slot < ATTACKER_SLOTS) || slot == ATTACKER_PARKED;
}

}  // namespace

// Before the objects' AfterLoad: every carried map weapon's slot must be
// free in its carrier's set, and no two may claim the same one.
i32 Map_Weapon_Slots_Free() {
    struct Claim {
        K2Object* owner;
        i32 slot;
    };
    std::vector<Claim> claims;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        auto* w = InstTbl[i] ? dynamic_cast<VisualWeapon*>(InstTbl[i]) : nullptr;
        if (!w || !w->GetOwner()) continue;
        Attacker* set = Set_Of(w->GetOwner());
        if (!set || !set->SlotFree(w->SavedSlot())) return 0;
        for (const Claim& c : claims)
            if (c.owner == w->GetOwner() && c.slot == w->SavedSlot()) return 0;
        claims.push_back({w->GetOwner(), w->SavedSlot()});
    }
    return 1;
}

i32 VisualWeapon::SL_Body(SaveLoadManager* s) {
    const bool loading = s->IsLoading();
    // The index is the table slot the loader put this object in; any other
    // would unregister a stranger when the weapon goes.
    i16 index = instanceIndex;
    if (!s->SL4(&cellUL) || !s->SL4(&cellLR) || !s->SL1(&inMap) || !s->SL2(&index) ||
        !s->SL4(&refCount))
        return 0;
    if (loading) {
        if (index < 0 || index >= _gMaxInstances || InstTbl[index] != this) return 0;
        instanceIndex = index;
        if (inMap > 1 || refCount < 0) return 0;
        if (!Find_Definition(id)) Report_System_Error(1123435, "VisualWeapon::SL ERROR[%d]", id);
        Take_Motion();
        if (inMap && !shape) return 0;
    }
    if (owner) {
        if (!loading) {
            if (!Set_Of(owner)) Report_System_Error(33234324, "AsoozelMir::SL ERROR4[%d]", id);
            slotIndex = Set_Of(owner)->SlotOf(this);
            if (slotIndex < 0) Report_System_Error(833322, "AsoozelMir::SL ERROR5[%d]", id);
        }
        if (!s->SL4(&slotIndex)) return 0;
        if (loading && !Valid_Slot(slotIndex)) return 0;
    }
    i32 taskIndex = !loading && groundTask ? Task2Index(groundTask) : -1;
    if (!s->SL4(&drawUL) || !s->SL4(&drawLR) || !s->SL4(&lifeState) || !s->SL4(&heading) ||
        !s->SL4(&dropTick) || !s->SL4(&chargeFlags) || !s->SL1(&defaultMark) || !s->SL4(&taskIndex))
        return 0;
    if (!loading) return 1;
    groundTask = nullptr;
    savedGroundTask = -1;
    // A weapon whose last reference went waits in the ring for its deletion
    // (a unit that could not be placed leaves its weapons so): it lies
    // nowhere, nobody carries it and its state is not used again.
    if (refCount == 0) return inMap || owner ? 0 : 1;
    if (lifeState < MAP_WEAPON_ON_GROUND || lifeState > MAP_WEAPON_CARRIED || defaultMark > 1 ||
        taskIndex < -1)
        return 0;
    // A carried weapon has its carrier; one on the map lies in it.
    if ((lifeState == MAP_WEAPON_CARRIED) != (owner != nullptr)) return 0;
    savedGroundTask = taskIndex;
    return 1;
}

i32 VisualWeapon::DoSL(SaveLoadManager* s) {
    return K2Object::DoSL(s) && Weapon::DoSL(s) && SL_Body(s) ? 1 : 0;
}

i32 VisualWeapon::SL(SaveLoadManager* s) {
    if (!K2Object::DoSL(s)) return 0;
    if (!Weapon::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(971212, "AsoozelMir::SL ERROR2[%d]", id);
    }
    if (!SL_Body(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(9141212, "AsoozelMir::SL ERROR3[%d]", id);
    }
    return 1;
}

i32 VisualWeapon::AfterLoad() {
    i32 ok = 1;
    if (owner) {
        Attacker* set = Set_Of(owner);
        if (!set || !set->RestoreMapWeapon(this, slotIndex)) ok = 0;
    }
    if (!RelinkTask()) ok = 0;
    const i32 index = savedGroundTask;
    savedGroundTask = -1;
    if (index != -1) {
        Task* t = MajorScheduler && index < MajorScheduler->taskCount ? Index2Task(index) : nullptr;
        if (t && t->job == GroundJob && t->firstArg == static_cast<K2Object*>(this))
            groundTask = t;
        else
            ok = 0;
    }
    return ok;
}

void Install_Map_Weapon_Load_Check() {
    Add_Ring_Load_Check(Map_Weapon_Slots_Free);
}
