// The single-shot spells' flights and hits.
#include "effects/spells/spell_single.h"

#include "core/defs/definitions.h"
#include "core/sched/scheduler.h"
#include "core/shape/shape.h"
#include "effects/fximg/fximg.h"
#include "engine/base/game_services.h"
#include "units/draw/unit_draw_hooks.h"
#include "units/move/movement.h"
#include "world/map/map.h"
#include "world/world_hooks.h"

namespace {
constexpr i32 SWORD_NO_HIT_EFFECT = 3242;
constexpr i32 DRAIN_QUARTER_OWNER = 1058;
constexpr i32 LIGHT_STEP_TICKS = 8;
constexpr i32 LIGHT_RISE = 65;
constexpr i32 LIGHT_ACTION = 2;
constexpr u32 MINE_CHECK_TICKS = 2;
constexpr u32 REF_LIGHT_EFFECT = 99996130;

// The map's last pixel of a dimension of object cells.
i32 Map_Limit(i32 cells) {
    // A map 100 object cells wide has 6399 as its last pixel.
    return cells * 64 - 1;
}
}  // namespace

// The damage is done in SetPosition while the sword moves. This method starts the flight and, once
// the mover is idle or could not start, shows the hit effect and ends the sword without another
// impact.
i32 HolySword::Process() {
    if (orderState == BULLET_IDLE) return 0;
    if (noMovement) {
        if (orderState == BULLET_ORDERED) Launch_Instant(2053059, 2053060);
        return 1;
    }
    if (orderState == BULLET_ORDERED) {
        const i16 point[3] = {order.x, order.y, order.z};
        if (Move_To_Point(point)) {
            orderState = BULLET_FLYING;
            return 1;
        }
    } else if (mover && mover->GetState() != MOVE_STATE_IDLE) {
        return 1;
    }
    orderState = BULLET_IDLE;
    Hit_Effect_At(x, y, z);
    End_Self();
    return 1;
}

// Every step that overlaps an object hits it, so a unit the sword passes
// through may be hit more than once.
i32 HolySword::SetPosition(u32 xy, i32 newZ) {
    // The point is held inside the map before the base class sees it, so a flight aimed past an
    // edge slides along it. The lower bound applies even without a map.
    i32 px = Packed_X(xy);
    i32 py = Packed_Y(xy);
    if (px < 0) px = 0;
    if (py < 0) py = 0;
    if (CurrentMap && CurrentMap->columns) {
        if (px > Map_Limit(CurrentMap->objectColumns)) px = Map_Limit(CurrentMap->objectColumns);
        if (py > Map_Limit(CurrentMap->objectRows)) py = Map_Limit(CurrentMap->objectRows);
    }
    const i32 result = Bullet::SetPosition(Pack_XY(px, py), newZ);
    if (!CurrentMap) return result;
    // The lookup uses x and y as the base class left them, not the requested point. An empty spot
    // or a dead object there means no impact, sound or effect for this step.
    K2Object* found = CurrentMap->FindObjectAtPoint(x, y, 0);
    if (!found || found->GetLifeState() == LIFE_DEAD) return result;
    K2Object* hit[IMPACT_LIST_MAX];
    i32 count = 0;
    CurrentMap->ImpactAndCollect(this, hit, &count);
    Play_Hit_Sound();
    if (id != SWORD_NO_HIT_EFFECT) Hit_Effect_At(x, y, z);
    return result;
}

// The drain takes its hit points where it starts and carries them back to
// the caster's current place.
i32 MagicDrainHP::Process() {
    if (orderState == BULLET_IDLE) return 0;
    if (noMovement) {
        if (orderState == BULLET_ORDERED) Launch_Instant(2053055, 2053056);
        return 1;
    }
    if (orderState == BULLET_ORDERED) {
        // The flight heads for the caster's place at the moment it starts. The order's point
        // serves only when there is no owner.
        i16 home[3] = {order.x, order.y, order.z};
        if (owner) owner->GetPosition(home);
        if (Move_To_Point(home)) {
            orderState = BULLET_FLYING;
            // The impact's result is held until the flight ends, when it is paid to the owner. If
            // the mover cannot start, this is skipped and drained stays 0, so nothing is taken and
            // nothing is given.
            drained = CurrentMap ? CurrentMap->Impact(this) : 0;
            Play_Hit_Sound();
            return 1;
        }
    } else if (mover && mover->GetState() != MOVE_STATE_IDLE) {
        return 1;
    }
    orderState = BULLET_IDLE;
    // The quarter is an integer division: 50 drained points give this owner 12.
    if (owner) owner->ChangeHP(owner->ID() == DRAIN_QUARTER_OWNER ? drained / 4 : drained);
    End_Self();
    return 1;
}

i32 HolyLight::Process() {
    if (orderState == BULLET_IDLE) return 0;
    if (noMovement) {
        if (orderState == BULLET_ORDERED) Launch_Instant(2053061, 2053062);
        return 1;
    }
    if (orderState == BULLET_ORDERED) {
        const i16 point[3] = {order.x, order.y, order.z};
        if (Move_To_Point(point)) {
            // The period is set after Move_To_Point succeeds because the call relies on the mover
            // being there by then.
            mover->SetPeriod(LIGHT_STEP_TICKS);
            orderState = BULLET_FLYING;
            return 1;
        }
    } else if (mover && mover->GetState() != MOVE_STATE_IDLE) {
        return 1;
    }
    // The first pass after the flight only puts up the picture. The state must not become
    // BULLET_IDLE here, or the call back at the trigger frame would return 0 before the strike
    // below.
    if (phase == 0) {
        Show_Light();
        return 1;
    }
    orderState = BULLET_IDLE;
    if (CurrentMap) CurrentMap->Impact(this);
    Play_Hit_Sound();
    Hit_Effect_At(x, y, z);
    End_Self();
    return 1;
}

// The light's picture calls the bullet back at its trigger frame; it holds
// a reference of its own, given back when the picture ends.
void HolyLight::Show_Light() {
    // The picture is placed by the shape's height, so without a shape the spell ends here with no
    // hit.
    if (!shape) {
        orderState = BULLET_IDLE;
        End_Self();
        return;
    }
    auto* fx = new FXImg(id, 1);
    if (!fx) Report_System_Error(12002, "new FXImg ERROR [%d]\n", id);
    const i32 h = shape->GetHeight();
    // Half the height is taken off to centre the picture: with a height of 100 it goes to y + 15
    // and z + 65. A picture that does not start is still owned here and is deleted.
    if (fx->StartWithOwner(Pack_XY(x, y + LIGHT_RISE - h / 2), z + LIGHT_RISE, LIGHT_ACTION, this,
                           HOLY_LIGHT_TRIGGER))
        AddRef(0, REF_LIGHT_EFFECT);
    else
        delete fx;
    phase = 1;
}

// The check task is scheduled first, so a mine that could never be triggered is not put on the
// map.
i32 Mine::Place(u32 xy, i32 newZ) {
    if (!AddTask(MineCheckJob, static_cast<K2Object*>(this), nullptr, MINE_CHECK_TICKS)) return 0;
    return Bullet::Place(xy, newZ);
}

// Detection and damage are the same call: whatever the impact collects has already been hit, and a
// count above 0 means the mine has gone off. Until then each check also advances the animation by
// a frame step.
i32 Mine::CheckTrigger() {
    K2Object* hit[IMPACT_LIST_MAX];
    i32 count = 0;
    if (CurrentMap) CurrentMap->ImpactAndCollect(this, hit, &count);
    if (count == 0) {
        StepFrame();
        OnPlaced();
        return 1;
    }
    Play_Hit_Sound();
    Hit_Effect_At(x, y, z);
    // A living owner pays for the explosion with its full maximum hit points: a maximum of 200
    // gives a change of -200. An owner without a definition loses 0.
    K2Object* o = owner;
    if (o && o->GetLifeState() != LIFE_DEAD) {
        ObjectDef* d = o->GetDefinition();
        o->ChangeHP(-(d ? d->GetMaxHP() : 0));
    }
    End_Self();
    return 0;
}

// The mine may have ended itself inside CheckTrigger, so only the task is touched after that call.
i32 MineCheckJob(Task* task) {
    auto* o = static_cast<K2Object*>(task->firstArg);
    auto* mine = o ? dynamic_cast<Mine*>(o) : nullptr;
    if (!mine) return 0;
    const i32 keep = mine->CheckTrigger();
    task->due += MINE_CHECK_TICKS;
    return keep;
}

// Only its own side (and an observer) sees a mine.
i32 Mine::Draw(u32 clipUL, u32 clipLR, u32 view) {
    // Without the control hook no side counts as its own, and just an observer sees the mine. A
    // hidden mine still returns 1, the same as a normal draw call that had nothing to report.
    const bool ours = World_Hooks.CanUsePlayerControl && World_Hooks.CanUsePlayerControl(team);
    if (!ours && !Local_Is_Observer()) return 1;
    return K2ObjChild::Draw(clipUL, clipLR, view);
}

// There is no flight to wait for: an order is carried out at once by Launch_Instant, and a call in
// another non-idle state returns 1 without a hit.
i32 Curse::Process() {
    if (orderState == BULLET_IDLE) return 0;
    if (orderState == BULLET_ORDERED) Launch_Instant(2053071, 2053072);
    return 1;
}

// The same instant path as the curse, with codes of its own.
i32 AnthraxGas::Process() {
    if (orderState == BULLET_IDLE) return 0;
    if (orderState == BULLET_ORDERED) Launch_Instant(2053083, 2053084);
    return 1;
}
