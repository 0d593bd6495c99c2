// The pick-up task: every 2 ticks it looks whether the unit the carrier's
// primary target holds has come within reach, and takes it in then.
#include "core/sched/scheduler.h"
#include "units/cargo/cargo.h"
#include "units/unit/unit.h"
#include "units/unit/unit_target.h"

namespace {
constexpr u32 PICKUP_DELAY = 2;
constexpr i64 PICKUP_REACH = 60;
constexpr u32 REF_PICKUP_START = 99992001;
constexpr u32 REF_PICKUP_GIVES_UP = 99992002;
constexpr u32 REF_PICKUP_DONE = 99992003;
constexpr u32 REF_PICKUP_STOPPED = 99992005;

// The carriers whose riders climb onto a ride point rather than come inside.
bool Seats_Riders(i32 kind) {
    return kind == 1137 || kind == 1115 || kind == 1112 || kind == 1142;
}
}  // namespace

i32 Cargo::StartPickupTask() {
    if (task || !carrier) return 0;
    state = 0;
    task = AddTask(PickupJob, this, nullptr, PICKUP_DELAY);
    if (!task) return 0;
    state = CARGO_PICKING_UP;
    carrier->HoldOrder();
    carrier->AddRef(0, REF_PICKUP_START);
    return 1;
}

void Cargo::StopTask() {
    if (!task) return;
    state = 0;
    carrier->Release(0, REF_PICKUP_STOPPED);
    RemoveTask(task);
    task = nullptr;
}

i32 Cargo::PickupJob(Task* t) {
    return static_cast<Cargo*>(t->firstArg)->Pickup_Step(t);
}

i32 Cargo::Pickup_Step(Task* t) {
    Unit* c = carrier;
    auto* holder = static_cast<UnitTarget*>(c->GetTarget1());
    K2Object* unit = holder && holder->inUse ? holder->unit : nullptr;
    if (c->GetLifeState() == 1 || !unit || unit->GetLifeState() == 1 || c->IsCarrier() ||
        c->HasNewOrder())
        return End_Pickup(REF_PICKUP_GIVES_UP);
    const bool seats = Seats_Riders(c->ID());
    i16 from[3];
    i16 to[3];
    if (seats)
        c->GetRidePoint(from);
    else
        c->GetPosition(from);
    unit->GetPosition(to);
    if (unit->IsLoaded() || unit->IsDormant()) return End_Pickup(REF_PICKUP_GIVES_UP);
    const i64 dx = from[0] - to[0];
    const i64 dy = from[1] - to[1];
    if (dx * dx + dy * dy >= PICKUP_REACH * PICKUP_REACH) {
        t->due += PICKUP_DELAY;
        return 1;
    }
    if (!seats && unit->IsInserted()) Load(unit);
    return End_Pickup(REF_PICKUP_DONE);
}

// The carrier's order goes on at once; a dead carrier's does not.
i32 Cargo::End_Pickup(u32 trace) {
    Unit* c = carrier;
    state = 0;
    task = nullptr;
    c->ReleaseOrder();
    const bool alive = c->GetLifeState() != 1;
    c->Release(0, trace);
    if (alive) c->Process();
    return 0;
}
