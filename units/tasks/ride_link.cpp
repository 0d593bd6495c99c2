// The riding link: a rider turns to its carrier's heading a turn step each
// 2 ticks, plays its mounting motion and takes its seat. Carrier and rider
// take no commands while it runs.
#include <cmath>

#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/tables/angles.h"
#include "units/tasks/unit_tasks.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hit.h"
#include "units/unit/unit_hooks.h"

namespace {

constexpr i32 RIDE_LINK_REF = 43;
constexpr u32 RIDE_LINK_REF_SITE = 99995160;
constexpr u32 RIDE_LINK_RELEASE_SITE = 99995161;
constexpr u32 RIDE_LINK_DELAY = 2;
constexpr i32 ACTION_MOUNT = 13;
constexpr u8 RIDING_SEATED = 1;
constexpr u8 RIDING_MOUNTING = 2;
// The definition's turn rate counts in steps of pi / 128.
constexpr float LINK_TURN_UNIT = 0.02454369260546875f;

constexpr i32 Link_Bits(u32 bits) {
    return static_cast<i32>(bits);
}

// The carriers that change hands with their rider.
bool Follows_Rider(i32 kind) {
    return kind == 1137 || kind == 1142;
}

// The unit a saved or ordered index names; null for none.
K2Object* Link_Unit_At(i32 index) {
    if (index < 0 || index >= _gMaxInstances) return nullptr;
    K2Object* o = Index2Ptr(index);
    return o && o->IsUnit() ? o : nullptr;
}

}  // namespace

i32 Unit::StartLink() {
    if (TestEffectLock(0, LINK_TASK) || TestPendingEffect(Link_Bits(LINK_PENDING))) return 0;
    const i32 index = static_cast<i16>(currentOrder.param1 & 0xFFFF);
    // An order naming no unit is refused before anything is taken.
    K2Object* carrier = Link_Unit_At(index);
    if (!carrier || carrier == this) return 0;
    const JobEntry* entry = Find_Job_Entry(JOB_RIDE_LINK);
    Task* task = entry && entry->job && MajorScheduler
                     ? AddTask(entry->job, static_cast<K2Object*>(this), nullptr, RIDE_LINK_DELAY)
                     : nullptr;
    if (!task) return 0;
    ridingFlag = RIDING_MOUNTING;
    SetCarrierIndex(index);
    carrier->Deselect();
    carrier->TakeRider(InstanceIndex());
    carrier->SetMark();
    Deselect();
    SetPendingEffect(Link_Bits(LINK_PENDING));
    SetEffectLock(0, LINK_TASK);
    AddRef(RIDE_LINK_REF, RIDE_LINK_REF_SITE);
    if (Follows_Rider(carrier->ID()))
        if (auto* vehicle = dynamic_cast<Unit*>(carrier)) vehicle->SetOwnerTeam(team);
    return 1;
}

i32 Unit::LinkJob(Task* task) {
    Unit* u = dynamic_cast<Unit*>(static_cast<K2Object*>(task->firstArg));
    if (!u) return 0;
    if (u->GetLifeState() == LIFE_DEAD) {
        u->PlayForward();
    } else if (u->Mount_Step()) {
        task->due += RIDE_LINK_DELAY;
        return 1;
    }
    u->ClearEffectLock(0, LINK_TASK);
    u->Release(RIDE_LINK_REF, RIDE_LINK_RELEASE_SITE);
    return 0;
}

i32 Unit::Mount_Step() {
    // A carrier that died and let its rider go has cleared the index: the
    // link ends and the rider may link again.
    if (carrierIndex == -1) {
        ClearPendingEffect(Link_Bits(LINK_PENDING | LINK_MOUNTING));
        Select();
        return 0;
    }
    K2Object* carrier = Link_Unit_At(carrierIndex);
    if (!TestPendingEffect(Link_Bits(LINK_PENDING))) {
        if (carrier) carrier->Select();
        Select();
        ClearPendingEffect(Link_Bits(LINK_MOUNTING));
        return 0;
    }
    if (!carrier || carrier->GetLifeState() == LIFE_DEAD) {
        ClearPendingEffect(Link_Bits(LINK_PENDING | LINK_MOUNTING));
        if (carrier) carrier->Select();
        Select();
        return 0;
    }
    if (!TestPendingEffect(Link_Bits(LINK_MOUNTING))) {
        const float step = static_cast<float>(definition->GetParamC()) * LINK_TURN_UNIT;
        float h = GetHeading();
        const float d = static_cast<float>(Normalize_Angle(carrier->GetHeading() - h));
        if (std::fabs(d) <= step) {
            h = carrier->GetHeading();
            SetAction(ACTION_MOUNT);
            SetPendingEffect(Link_Bits(LINK_MOUNTING));
        } else {
            h += d > 0.0f ? step : -step;
            UpdateCarrierMotion();
        }
        SetHeading(h);
        return 1;
    }
    // A kind without a mounting motion goes on playing a looping one: it
    // takes its seat at once instead of waiting for an end that never comes.
    if (motionState.queue[0].action == ACTION_MOUNT && CanStepAnimation()) return 1;
    SetAction(ACTION_RIDE);
    ClearPendingEffect(Link_Bits(LINK_PENDING | LINK_MOUNTING));
    carrier->Select();
    Select();
    ridingFlag = RIDING_SEATED;
    i16 seat[3];
    carrier->GetRidePoint2(seat);
    SetPosition(Pack_XY(seat[0], seat[1]), seat[2]);
    Panel_Event_If_Selected(this, PANEL_UNIT_CHANGED);
    return 0;
}
