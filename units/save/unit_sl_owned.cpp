// The variable part of a unit's block: each owned object behind a present
// flag, rebuilt empty on load and filled by its own block, then the fetch
// task's position in the ring.
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/sched/scheduler.h"
#include "engine/base/game_services.h"
#include "units/save/unit_sl_parts.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"

namespace {
constexpr u32 EFFECT2_FLYING_MOVER = 0x10000;
constexpr i32 FLYING_MOVEMENT_KIND = 4;

// The save and load failures of one owned object: the fatal codes and
// texts, a code of 0 where the failure only fails the load.
struct OwnedFailure {
    i32 saveCode;
    const char* saveText;
    i32 loadCode;
    const char* loadText;
};

// The part's failure: the stream's own gives 0 at once, any other the
// table's fatal report or 0.
i32 Failed(SaveLoadManager* s, const OwnedFailure& f, i32 id) {
    if (s->Error() != SL_ERROR_NONE) return 0;
    i32 code = s->IsLoading() ? f.loadCode : f.saveCode;
    const char* text = s->IsLoading() ? f.loadText : f.saveText;
    if (code == 0) return 0;
    Report_System_Error(code, text, id);
}

// The present flag: 1 when the object exists (or, on load, is in the file).
i32 SL_Present(SaveLoadManager* s, const void* object, i32* present) {
    *present = object ? 1 : 0;
    if (!s->SL4(present)) return 0;
    return !s->IsLoading() || *present == 0 || *present == 1;
}

// One owned object of an interface with its own SL: made empty on load by
// make (none made fails the load).
template <class T, class Make>
i32 SL_Object(SaveLoadManager* s, T*& object, const OwnedFailure& f, i32 id, Make make) {
    i32 present = 0;
    if (!SL_Present(s, object, &present)) return 0;
    if (s->IsLoading()) {
        delete object;
        object = present ? make() : nullptr;
        if (present && !object) return 0;
    }
    if (present && !object->SL(s)) return Failed(s, f, id);
    return 1;
}

const OwnedFailure SHADOW{2718238, "Unit::DoSL ERROR4[%d]", 2718238, "Unit::DoSL ERROR4[%d]"};
const OwnedFailure SELECTOR{455048234, "Unit::DoSL ERROR28[%d]", -6919062,
                            "Unit::DoSL ERROR27[%d]"};
// A controller reports its own broken stream; one that only found damaged
// values in a whole block fails the unit's load.
const OwnedFailure MOVER{89123, "Unit::DoSL ERROR5[%d]", 0, nullptr};
const OwnedFailure WEAPONS{0, nullptr, 0, nullptr};
const OwnedFailure PRODUCER{1891213, "Unit::DoSL ERROR7[%d]", 0, nullptr};
const OwnedFailure IDLE{1830213, "Unit::DoSL ERROR9[%d]", 1830213, "Unit::DoSL ERROR10[%d]"};
const OwnedFailure CARGO{1230213, "Unit::DoSL ERROR11[%d]", 1230213, "Unit::DoSL ERROR14[%d]"};
const OwnedFailure SELF_REPAIR{42004234, "Unit::DoSL ERROR26[%d]", -6919062,
                               "Unit::DoSL ERROR27[%d]"};

// The work-order slots in their saved order, with their failures.
struct WorkSlotSave {
    WorkSlot slot;
    OwnedFailure failure;
};
const WorkSlotSave WORK_SAVES[] = {
    {WORK_BUILD, {718237, "Unit::DoSL ERROR0[%d]", 0, nullptr}},
    {WORK_RESEARCH, {7438237, "Unit::DoSL ERROR12[%d]", 7438237, "Unit::DoSL ERROR13[%d]"}},
    {WORK_UPGRADE, {5338237, "Unit::DoSL ERROR14[%d]", 542338237, "Unit::DoSL ERROR15[%d]"}},
    {WORK_CLONE, {542638237, "Unit::DoSL ERROR16[%d]", 0, nullptr}},
    {WORK_MUTATE, {542648234, "Unit::DoSL ERROR18[%d]", 542648234, "Unit::DoSL ERROR19[%d]"}},
    {WORK_CHANGE_LEVEL, {242648234, "Unit::DoSL ERROR20[%d]", 0, nullptr}},
    {WORK_REPAIR, {42004234, "Unit::DoSL ERROR24[%d]", -6919062, "Unit::DoSL ERROR25[%d]"}},
};

// A hold class stands for the kinds that have it.
constexpr i32 CARRIER_HOLD_KIND = 1052;
constexpr i32 PLAIN_HOLD_KIND = 1101;
}  // namespace

bool Saved_Index_Valid(i32 index) {
    return index == -1 || (index >= 0 && index < _gMaxInstances);
}

i32 SL_Target(SaveLoadManager* s, UnitTarget* t) {
    i32 index = t->unit ? t->unit->InstanceIndex() : -1;
    if (!s->SL1(&t->inUse) || !s->SL2(&t->x) || !s->SL2(&t->y) || !s->SL2(&t->z) || !s->SL4(&index))
        return 0;
    if (!s->IsLoading()) return 1;
    t->unit = nullptr;
    if (!Saved_Index_Valid(index)) return 0;
    if (index == -1) return 1;
    // A holder names a unit only while in use, and then a unit of the table.
    K2Object* o = Saved_Instance(index);
    if (!t->inUse || !o || !o->IsUnit()) return 0;
    t->unit = o;
    return 1;
}

i32 Cargo_Class_Of(i32 kind) {
    switch (kind) {
        case 1052:
        case 1112:
        case 1115:
        case 1137:
        case 1142:
            return 1;
        default:
            return 0;
    }
}

i32 Unit::SL_Owned(SaveLoadManager* s) {
    const i32 kind = ID();
    i32 present = 0;
    if (!SL_Present(s, definition, &present)) return 0;
    if (s->IsLoading()) {
        definition = baseDefinition = nullptr;
        if (present) {
            definition = baseDefinition = Load_Definition(static_cast<u16>(kind));
            if (!definition)
                Report_System_Error(56700, "Load_Definition Error in Unit::DoSL(%d)\n", kind);
        }
    }
    UnitHooks& h = Unit_Hooks;
    // The shadow and the selection marker are drawn only.
    if (!s->IsDigest() && (!SL_Object(s, shadow, SHADOW, kind, [&] {
            return h.newShadow ? h.newShadow(this) : nullptr;
        }) || !SL_Object(s, selector, SELECTOR, kind, [&] {
            return h.newSelector ? h.newSelector(this, 1) : nullptr;
        })))
        return 0;
    i32 attached = attachedObject ? attachedObject->InstanceIndex() : -1;
    if (!s->SL4(&attached)) return 0;
    if (s->IsLoading()) {
        // The mind link's source is a unit or none.
        attachedObject = attached == -1 ? nullptr : Saved_Instance(attached);
        if (attached != -1 && (!attachedObject || !attachedObject->IsUnit())) {
            attachedObject = nullptr;
            return 0;
        }
    }
    i32 moverKind = (effects2 & EFFECT2_FLYING_MOVER) || !definition
                        ? FLYING_MOVEMENT_KIND
                        : definition->GetMovementKind();
    if (!SL_Object(s, mover, MOVER, kind, [&]() -> Movement* {
            Movement* m = h.createMovement ? h.createMovement(moverKind) : nullptr;
            if (m) m->SetOwner(this);
            return m;
        }))
        return 0;
    if (!SL_Object(s, attacker, WEAPONS, kind,
                   [&]() -> WeaponSet* {
                       WeaponSet* a = h.createAttacker ? h.createAttacker(definition, 1) : nullptr;
                       if (a) a->SetOwner(this);
                       return a;
                   }) ||
        !SL_Object(s, producer, PRODUCER, kind,
                   [&]() -> Producer* {
                       Producer* p = h.createProducer ? h.createProducer(kind) : nullptr;
                       if (p) p->SetOwner(this);
                       return p;
                   }) ||
        !SL_Object(s, idleTask, IDLE, kind,
                   [&] { return h.newIdleTask ? h.newIdleTask(kind) : nullptr; }))
        return 0;
    if (!SL_Present(s, cargo, &present)) return 0;
    if (present) {
        i32 holdClass = Cargo_Class_Of(kind);
        if (!s->SL4(&holdClass)) return 0;
        if (s->IsLoading()) {
            if (holdClass != 0 && holdClass != 1) return 0;
            delete cargo;
            i32 holdKind = holdClass == 1 ? CARRIER_HOLD_KIND : PLAIN_HOLD_KIND;
            cargo = h.newCargo ? h.newCargo(holdKind) : nullptr;
            if (!cargo) return 0;
        }
        if (!cargo->SL(s)) return Failed(s, CARGO, kind);
    } else if (s->IsLoading()) {
        delete cargo;
        cargo = nullptr;
    }
    return SL_Work_Orders(s);
}

i32 Unit::SL_Work_Orders(SaveLoadManager* s) {
    const i32 kind = ID();
    UnitHooks& h = Unit_Hooks;
    for (const WorkSlotSave& w : WORK_SAVES) {
        if (!SL_Object(s, workOrders[w.slot], w.failure, kind,
                       [&] { return h.newWorkOrder ? h.newWorkOrder(w.slot, this) : nullptr; }))
            return 0;
    }
    if (!SL_Object(s, followWatcher, SELF_REPAIR, kind,
                   [&] { return h.newSelfRepair ? h.newSelfRepair(this) : nullptr; }))
        return 0;
    i32 position = s->IsLoading() ? -1 : Task2Index(fetchTask);
    if (!s->SL4(&position)) return 0;
    if (s->IsLoading()) {
        if (position < -1) return 0;
        savedFetchTask = position;
        fetchTask = nullptr;
    }
    return 1;
}
