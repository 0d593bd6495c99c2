// Decoys and markers: their placing, the marker's own death, and the fading
// job both run on. A saved decoy comes back as a plain unit of its kind;
// the job asks whatever unit it names for its fading step, so that one
// still fades and dies on time.
#include "units/unit/decoy_unit.h"

#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/tables/sfx_tables.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"

namespace {

constexpr i32 DRAIN_AMOUNT = 10;
constexpr u32 DRAIN_FIRST_DELAY = 2;
constexpr u32 DRAIN_PERIOD = 30;
constexpr i32 DRAIN_REF = 0;
constexpr u32 DECOY_DRAIN_SITE = 99995280;
constexpr u32 MARKER_DRAIN_SITE = 99995289;
constexpr u32 DRAIN_DEAD_SITE = 99995281;
constexpr u32 DRAIN_END_SITE = 99995282;
constexpr u32 DRAINED_SITE = 99995283;
constexpr i32 MARKER_HP = 200;
constexpr i32 GM_EVENT_CREATED = 2;
constexpr i32 SOUND_MARKER = 455;
constexpr i32 MARKER_SFX = 3123;

// The HP after one step, without wrapping a damaged save's value.
i16 Drained(i16 hp) {
    const i32 left = hp - DRAIN_AMOUNT;
    return static_cast<i16>(left < 0 ? 0 : left);
}

Task* Start_Drain(Unit* u) {
    return AddTask(Drain_Job, static_cast<K2Object*>(u), nullptr, DRAIN_FIRST_DELAY);
}

}  // namespace

// The step that takes the HP to 0 destroys the unit and lets go of the
// reference it was made with, as a death by damage does.
i32 Unit::DrainStep() {
    if (lifeState == 1) return 0;
    hp = Drained(hp);
    if (hp > 0) return 1;
    Destroy();
    Release(0, DRAINED_SITE);
    return 0;
}

i32 DecoyUnit::Place(u32 xy, i32 atZ) {
    i32 placed = Unit::Place(xy, atZ);
    if (placed) {
        if (Unit_Hooks.postGmEvent)
            Unit_Hooks.postGmEvent(GM_EVENT_CREATED, team, InstanceIndex(), x, y, z);
        if (Start_Drain(this))
            AddRef(DRAIN_REF, DECOY_DRAIN_SITE);
        else
            placed = 0;
    }
    Deselect();
    return placed;
}

MarkerUnit::MarkerUnit(u16 markerId) {
    id = markerId;
    hp = MARKER_HP;
    instanceIndex = static_cast<i16>(New_Instance(this));
}

i32 MarkerUnit::Place(u32 xy, i32 atZ) {
    x = Packed_X(xy);
    y = Packed_Y(xy);
    z = static_cast<i16>(atZ);
    const UnitPlaceHooks& h = Unit_Place_Hooks;
    if (h.fogMarkSight) h.fogMarkSight(xy, GetSightRadiusIndex());
    if (h.playUnitSound) h.playUnitSound(SOUND_MARKER, this);
    if (h.createSFXAt) h.createSFXAt(GetSFXDefById(MARKER_SFX, 1), xy, atZ);
    if (!Start_Drain(this)) return 0;
    AddRef(DRAIN_REF, MARKER_DRAIN_SITE);
    return 1;
}

i32 MarkerUnit::Destroy() {
    lifeState = 1;
    return K2ObjChild::Destroy();
}

i32 MarkerUnit::DrainStep() {
    hp = Drained(hp);
    if (hp > 0) return 1;
    Destroy();
    Release(0, DRAINED_SITE);
    return 0;
}

i32 Drain_Job(Task* task) {
    Unit* u = Task_Arg_As<Unit, K2Object>(task);
    if (!u) return 0;
    if (u->GetLifeState() == 1) {
        u->Release(DRAIN_REF, DRAIN_DEAD_SITE);
        return 0;
    }
    if (u->DrainStep()) {
        task->due += DRAIN_PERIOD;
        return 1;
    }
    u->Release(DRAIN_REF, DRAIN_END_SITE);
    return 0;
}

i32 Register_Decoy_Units() {
    Unit_Class_Makers[CLASS_MARKER_UNIT] = {[](u16 id) -> Unit* { return new MarkerUnit(id); },
                                            []() -> Unit* { return new MarkerUnit(); }};
    return Register_Job(JOB_DRAIN, Drain_Job);
}
