/*
 * Connects the holds to code that reaches them only through hooks: unit creation gets the hold
 * factory, move orders get counting, pick-up and unloading, and the death code can kill a dead
 * carrier's passengers or take a dead passenger out of its hold. It also adds the load check on
 * passengers and registers the pick-up job and the transport orders. The hold comes from the
 * unit's GetCargo, and a unit without one makes the hooks answer 0 or do nothing.
 */
#include <vector>

#include "core/instance/instance_table.h"
#include "core/save/save_hooks.h"
#include "core/sched/job_registry.h"
#include "units/cargo/cargo.h"
#include "units/cargo/transport_orders.h"
#include "units/orders/move_orders.h"
#include "units/unit/unit.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_hooks.h"

namespace {
Cargo* Hold_Of(Unit* unit) {
    return static_cast<Cargo*>(unit->GetCargo());
}

// The passenger's entry in the object's hold, -1 when it holds none there.
i32 Entry_In(K2Object* carrier, K2Object* passenger) {
    auto* hold = carrier ? static_cast<Cargo*>(carrier->GetCargo()) : nullptr;
    K2Object* aboard[CARGO_CAPACITY];
    i32 n = 0;
    // The buffer has room for a full hold, because GetPassengers fails when it is given fewer
    // slots than there are passengers.
    if (!hold || !hold->GetPassengers(&n, aboard, CARGO_CAPACITY)) return -1;
    for (i32 i = 0; i < n; ++i)
        if (aboard[i] == passenger) return i;
    return -1;
}

bool Leave_Hold_Of(K2Object* carrier, K2Object* passenger) {
    const i32 entry = Entry_In(carrier, passenger);
    if (entry < 0) return false;
    static_cast<Cargo*>(carrier->GetCargo())->Unload(entry);
    return true;
}

// The carrier the passenger names by index, else the first hold that holds
// it in instance order.
void Leave_Hold(Unit* passenger) {
    const i32 named = passenger->GetCarrierIndex();
    // The range is tested before the index is looked up; a name that leads to no hold with this
    // passenger falls through to the scan.
    if (named >= 0 && named < _gMaxInstances && Leave_Hold_Of(Index2Ptr(named), passenger)) return;
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (InstTbl[i] && Leave_Hold_Of(InstTbl[i], passenger)) return;
}

// StartPickupTask passes the Cargo itself as the task's first argument, so this cast gets back the
// same type.
K2Object* Carrier_Of(void* hold) {
    return static_cast<Cargo*>(hold)->GetCarrier();
}

// A unit rides in one hold at most: a second hold naming it would hold it
// on after the first let it go.
i32 Passengers_In_One_Hold() {
    std::vector<u8> aboard(static_cast<std::size_t>(_gMaxInstances), 0);
    for (i32 i = Next_Instance_In_Use(0); i >= 0; i = Next_Instance_In_Use(i + 1)) {
        auto* hold = static_cast<Cargo*>(InstTbl[i]->GetCargo());
        K2Object* passengers[CARGO_CAPACITY];
        i32 n = 0;
        if (!hold || !hold->GetPassengers(&n, passengers, CARGO_CAPACITY)) continue;
        for (i32 k = 0; k < n; ++k) {
            const i32 index = passengers[k]->InstanceIndex();
            // The test sees the count before the increment: 0 at the first sighting passes, 1 at
            // the second fails the check, even within one hold.
            if (index < 0 || index >= _gMaxInstances || aboard[index]++) return 0;
        }
    }
    return 1;
}
}  // namespace

i32 Install_Cargo() {
    Unit_Hooks.newCargo = Cargo_New;
    MoveOrderHooks& m = Move_Order_Hooks;
    m.cargoCount = [](Unit* u) { return Hold_Of(u) ? Hold_Of(u)->GetCount() : 0; };
    m.startPickup = [](Unit* u) { return Hold_Of(u) ? Hold_Of(u)->StartPickupTask() : 0; };
    m.isPickingUp = [](Unit* u) { return Hold_Of(u) ? Hold_Of(u)->IsPickingUp() : 0; };
    m.unloadAll = [](Unit* u) {
        if (Cargo* hold = Hold_Of(u)) hold->UnloadAll();
    };
    Unit_Death_Hooks.releaseCargo = [](Unit* u) {
        if (Cargo* hold = Hold_Of(u)) hold->KillAll();
    };
    Unit_Death_Hooks.leaveHold = Leave_Hold;
    Add_Game_Load_Check(Passengers_In_One_Hold);
    return Register_Job(JOB_CARGO_PICKUP, Cargo::PickupJob, Carrier_Of) &&
           Register_Transport_Orders();
}
