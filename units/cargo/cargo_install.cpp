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

K2Object* Carrier_Of(void* hold) {
    return static_cast<Cargo*>(hold)->GetCarrier();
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
    return Register_Job(JOB_CARGO_PICKUP, Cargo::PickupJob, Carrier_Of) &&
           Register_Transport_Orders();
}
