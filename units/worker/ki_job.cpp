// The ki job: the worker draws at a KI site until its deadline, turns to
// its drop-off, takes one ki load and throws it there as a projectile; the
// drop-off books the ki when the projectile hits it.
#include <climits>
#include <cmath>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/math/game_trig.h"
#include "core/shell/shell_globals.h"
#include "units/unit/unit_consts.h"
#include "units/weapon/create_bullet.h"
#include "units/worker/gather_job_steps.h"
#include "units/worker/gather_jobs.h"
#include "units/worker/resource_sites.h"
#include "units/worker/worker.h"
#include "units/worker/worker_hooks.h"

namespace {

constexpr i32 DRAW_HOLD = 165;
constexpr i32 ORDER_FLY = 3000;
constexpr u32 THROW_OWNER_REF = 99996102;
constexpr i32 NO_TURN_SUB_KIND = 2;
constexpr WorkerLook DRAW_LOOKS[] = {{GOBLIN, 57, 422}, {MASON, 58, 423}, {STANLEY, 59, 424}};

// Waiting for the fire frame: the animation steps in the same pass as the
// job, so a wait of the frames to the event lands one frame past it; the
// job looks every tick while an event is coming.
i32 Hit_Or_Event_Interval(Worker* w) {
    const i32 events = w->GetSubKind() == ACTION_WORK ? Event_Interval(w) : 0;
    return events > 0 ? 1 : 2;
}

}  // namespace

i32 KiJob::Run(Task* task) {
    return Run_Gathering(task, 3);
}

void KiJob::Set_Up() {
    facing = facingDropOff = loadTaken = thrown = played = 0;
    interval = 6;
    worker->SetEffect(0, GATHERING_BIT);
}

void KiJob::Throw(K2Object* dropOff) {
    Worker* w = worker;
    ObjectDef* unitDef = w->GetDefinition();
    const i32 weaponId = unitDef ? unitDef->GetWeaponId(0) : 0;
    ObjectDef* weapon =
        weaponId > 0 && weaponId <= 0xFFFF ? Load_Definition(static_cast<u16>(weaponId)) : nullptr;
    if (!weapon) {
        interval = 2;
        return;
    }
    if (Worker_Hooks.launchEffect) Worker_Hooks.launchEffect(w, weaponId);
    i32 hx = 0, hy = 0, hz = 0;
    w->ShapeTest(0, &hx, &hy, &hz);
    i16 at[3], to[3];
    w->GetPosition(at);
    dropOff->GetPosition(to);
    K2Object* b =
        Create_Bullet(weapon->GetBulletId(), Pack_XY(at[0] + hx, at[1] + hy), at[2] + hz + 1, 0);
    if (!b) {
        interval = 2;
        return;
    }
    Set_Bullet_Owner(b, w);
    w->AddRef(b->ID(), THROW_OWNER_REF);
    b->SetTargetObject(weaponId);
    b->SetHeading(static_cast<float>(
        Game_Atan2(static_cast<double>(to[1] - at[1]), static_cast<double>(to[0] - at[0])) -
        HALF_PI));
    b->SetStatModifier(1);
    Set_Bullet_Aimed(b, 1);
    Cmd fly{};
    fly.code = ORDER_FLY;
    fly.unit = dropOff->InstanceIndex();
    fly.x = to[0];
    fly.y = to[1];
    fly.z = static_cast<i16>(to[2] + 1);
    b->AddCmd(&fly);
    Leave_If_Docked(w, w->Site().unit);
    thrown = 1;
}

void KiJob::Step() {
    Worker* w = worker;
    K2Object* site = w->Site().unit;
    if (w->HasNewOrder()) {
        Leave_If_Docked(w, site);
        Stop_Working(w);
        state = 0;
        return;
    }
    if (!site || site->GetLifeState() != 0 || (!thrown && !Worker_On_Site(w, site))) {
        Leave_If_Docked(w, site);
        state = 0;
        return;
    }
    bool stop = false;
    if (!Renew_Drop_Off(w, site, &stop)) {
        Stop_Working(w);
        state = 0;
        return;
    }
    if (stop) return;
    if (!Docked_At(w, site) && !facing) {
        if (!site->CanDock(w)) {
            K2Object* other = Worker_Hooks.findKiSite ? Worker_Hooks.findKiSite(site, 1) : nullptr;
            if (other) {
                w->SetAnimationHold(0);
                state = 3;
            } else {
                interval = 2;
            }
            return;
        }
    }
    if (!thrown && (site->GetResource2() == 0 || site->GetDockState() != 0)) {
        Leave_If_Docked(w, site);
        w->SetAnimationHold(0);
        interval = 2;
        state = 3;
        return;
    }
    if (state == 1) {
        Stop_Working(w);
        interval = 2;
        state = 2;
        return;
    }
    if (!facing) {
        if (!w->IsRiding() && w->GetSubKind() != NO_TURN_SUB_KIND) w->SetAction(ACTION_MOVE);
        Face_Point(w, site);
        facing = 1;
        w->SetAction(ACTION_WORK);
        deadline = GameTick + DRAW_HOLD - static_cast<u32>(w->GetFrameCount());
        return;
    }
    i32 hx, hy, hz;
    if (static_cast<i32>(GameTick - deadline) < 0) {
        if (w->ShapeTest(0, &hx, &hy, &hz)) {
            w->SetAnimationHold(DRAW_HOLD);
            Play_Look(DRAW_LOOKS);
        } else {
            interval = w->GetSubKind() == ACTION_WORK && Event_Interval(w) > 0 ? 1 : 2;
        }
        return;
    }
    w->ClearEffect(0, GATHERING_BIT);
    K2Object* drop = w->DropOff().unit;
    if (!facingDropOff && !thrown) {
        if (!drop || drop->GetLifeState() != 0) return;
        Face_Point(w, drop);
        facingDropOff = 1;
        w->SetAnimationHold(0);
        w->SetAction(ACTION_WORK);
        interval = Hit_Or_Event_Interval(w);
        return;
    }
    if (!loadTaken) {
        if (!w->ShapeTest(0, &hx, &hy, &hz)) {
            interval = Hit_Or_Event_Interval(w);
            return;
        }
        w->SetAnimationHold(INT_MAX);
        w->AddResource2(site->TakeResource2(Ki_Load() - w->GetResource2()));
        if (w->GetResource2() < Ki_Load()) {
            interval = 2;
            return;
        }
        loadTaken = 1;
    }
    if (!thrown) {
        if (drop && drop->GetLifeState() == 0) Throw(drop);
        if (!thrown) return;
    }
    w->SetAnimationHold(0);
    // The cut's last frame counts as its end: a wait to it lands in the next
    // round of the cut.
    const i32 left = w->GetAnimationTicksLeft();
    if (left > 1) {
        interval = left - 1;
        return;
    }
    // The thrown load flies on its own: the worker carries none of it.
    w->TakeResource2(w->GetResource2());
    state = 0;
    if (w->GetLifeState() != 0) return;
    Cmd again = Worker_Order(w, ORDER_DRAW_KI, site);
    if (site->GetLifeState() == 0 && site->GetResource2() > 0) {
        w->SetCmd(&again);
    } else if (K2Object* other =
                   Worker_Hooks.findKiSite ? Worker_Hooks.findKiSite(w, 1) : nullptr) {
        again = Worker_Order(w, ORDER_DRAW_KI, other);
        w->AddCmd(&again);
    }
}
