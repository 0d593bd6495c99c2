// The storm and the zigzag: strikes on the enemy units around a point, and
// a chain of bullets from one enemy unit to the next.
#include <cmath>

#include "core/instance/instance_table.h"
#include "core/math/game_trig.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_random.h"
#include "core/tables/sfx_tables.h"
#include "effects/spells/spell_strike.h"
#include "engine/base/game_services.h"
#include "units/move/movement.h"
#include "units/weapon/create_bullet.h"
#include "world/map/impact_hooks.h"
#include "world/map/map.h"

namespace {
constexpr i32 HIT_EFFECT_COLUMN = 1;
constexpr i32 INSTANT_STRIKES = 4;
constexpr i32 STORM_STRIKES = 30;
constexpr i32 STRIKE_GAP = 10;
constexpr i32 SCATTER = 100;
constexpr i32 SCATTER_SHIFT = 30;
constexpr i32 SCATTER_Z = 200;
constexpr i32 DELAYED_HIT_ID = 3230;
constexpr u32 DELAYED_HIT_TICKS = 30;
constexpr i32 ENEMIES = 0;
constexpr i32 BOUNCE_RADIUS = 150;
constexpr float STORM_QUARTER_TURN = 1.57079632675f;
constexpr u32 REF_NEXT_LINK_OWNER = 99996132;

// Up to max enemy units of the bullet's team around a point.
i32 Enemies_Around(K2Object* b, u32 xy, i32 max, K2Object** out) {
    // Starting from 0 makes a missing map look like an empty area, so callers need no check of
    // their own. The search radius is the bullet's splash radius.
    i32 count = 0;
    if (CurrentMap)
        CurrentMap->CollectUnitsInRadius(b->GetTeam(), max, xy, b->GetSplashRadius(), out, &count,
                                         ENEMIES);
    return count;
}

// The strikes are pictures only; damage is dealt elsewhere. A missing effect row or hook just
// leaves them out.
void Strike_At(const SFXDef* effect, u32 xy, i32 z, i32 delay) {
    if (effect && Impact_Hooks.createSFXAtTimed)
        Impact_Hooks.createSFXAtTimed(effect, xy, z, delay);
}

void Strike_On(const SFXDef* effect, K2Object* unit, i32 delay) {
    i16 p[3];
    unit->GetPosition(p);
    Strike_At(effect, Pack_XY(p[0], p[1]), p[2], delay);
}
}  // namespace

i32 MultiLightning::Process() {
    if (orderState == BULLET_IDLE) return 0;
    if (noMovement) {
        if (orderState != BULLET_ORDERED) return 1;
        Launch_Instant(2053077, 2053078);
        K2Object* around[INSTANT_STRIKES];
        const i32 n = Enemies_Around(this, Pack_XY(x, y), INSTANT_STRIKES, around);
        const SFXDef* effect = GetSFXDefById(id, HIT_EFFECT_COLUMN);
        // The pictures follow one another: four units get delays of 0, 10, 20 and 30.
        for (i32 i = 0; i < n; ++i) Strike_On(effect, around[i], STRIKE_GAP * i);
        return 1;
    }
    if (orderState == BULLET_ORDERED) {
        const i16 point[3] = {order.x, order.y, order.z};
        if (Move_To_Point(point)) {
            orderState = BULLET_FLYING;
            return 0;
        }
    } else if (mover && mover->GetState() != MOVE_STATE_IDLE) {
        return 0;
    }
    // Phase 0 shows the storm. For the delayed id a task calls back after 30 ticks, and phase 1
    // then skips the pictures and goes on to the damage. Other ids hit in the same call.
    if (phase == 0) {
        Strikes();
        if (id == DELAYED_HIT_ID) {
            if (!AddTask(Call_Process_Job, static_cast<K2Object*>(this), nullptr,
                         DELAYED_HIT_TICKS))
                return 1;
            phase = 1;
            return 0;
        }
    }
    return Hit_Enemies();
}

// A strike on each enemy unit, and the fewer the units, the more at random
// around the point.
void MultiLightning::Strikes() {
    K2Object* around[STORM_STRIKES];
    const i32 n = Enemies_Around(this, Pack_XY(x, y), STORM_STRIKES, around);
    const SFXDef* effect = GetSFXDefById(id, HIT_EFFECT_COLUMN);
    for (i32 i = 0; i < n; ++i) Strike_On(effect, around[i], STRIKE_GAP * i);
    // Half of the unused strikes are scattered: 10 units leave 20, so 10 random ones follow, while
    // 29 or 30 units leave none.
    for (i32 k = 0; k < (STORM_STRIKES - n) / 2; ++k) {
        // For a non-negative random number the shift runs from -30 to 69, so the scatter leans
        // towards larger coordinates. Drawing dy before dx matters: swapping them would give other
        // points from the same random sequence.
        const i32 dy = GameRandom() % SCATTER - SCATTER_SHIFT;
        const i32 dx = GameRandom() % SCATTER - SCATTER_SHIFT;
        Strike_At(effect, Pack_XY(x + dx, y + dy), SCATTER_Z, STRIKE_GAP * k);
    }
}

i32 MultiLightning::Hit_Enemies() {
    K2Object* around[STORM_STRIKES];
    // The units are collected again instead of being kept from Strikes, because with the delayed
    // id they may have moved or died in between.
    const i32 n = Enemies_Around(this, Pack_XY(x, y), STORM_STRIKES, around);
    for (i32 i = 0; i < n; ++i) {
        K2Object* unit = around[i];
        if (!unit || unit->GetLifeState() == LIFE_DEAD) continue;
        // The state goes idle before the hit, so a Process call made from within it would return 0
        // and not strike again.
        orderState = BULLET_IDLE;
        i32 damage = 0;
        unit->Hit(this, &damage);
        // Hit points are read after the hit, so the owner gets credit for units this strike
        // brought below 1, along with the damage that Hit reported.
        if (unit->GetHP() < 1 && owner) owner->AddKill(unit, damage);
    }
    orderState = BULLET_IDLE;
    Play_Hit_Sound();
    Hit_Effect_At(x, y, z);
    End_Self();
    return 1;
}

// A link whose mover cannot start arrives where it stands.
i32 ZigZag::Process() {
    if (orderState == BULLET_IDLE) return 0;
    if (orderState == BULLET_ORDERED) {
        if (Start_Flight()) {
            orderState = BULLET_FLYING;
            return 1;
        }
    } else if (mover && mover->GetState() != MOVE_STATE_IDLE) {
        return 1;
    }
    // Set before Arrive so that the link cannot arrive a second time through Process.
    orderState = BULLET_IDLE;
    Arrive();
    return 1;
}

// The chain goes on only if this link hit something and another unit is found within 150 of the
// first one hit. Otherwise it stops here.
void ZigZag::Arrive() {
    Play_Hit_Sound();
    Hit_Effect_At(x, y, z);
    K2Object* hit[IMPACT_LIST_MAX];
    i32 count = 0;
    if (CurrentMap) CurrentMap->ImpactAndCollect(this, hit, &count);
    if (count > 0 && CurrentMap) {
        // The parity alternates between 0 and 1 from link to link.
        const u8 next = static_cast<u8>(parity ^ 1);
        i32 index = -1;
        if (CurrentMap->CollectHitUnits(this, hit[0], &index, BOUNCE_RADIUS) > 0) {
            if (K2Object* target = Saved_Instance(index)) Next_Link(target, next);
        }
    }
    // This comes last because Next_Link still reads this link's position, owner, team and
    // modifier.
    End_Self();
}

void ZigZag::Next_Link(K2Object* target, u8 nextParity) {
    K2Object* o = Create_Bullet(id, Pack_XY(x, y), z, 0);
    auto* link = o ? dynamic_cast<ZigZag*>(o) : nullptr;
    if (!link) Report_System_Error(8219732, "Create_Bullet ERROR in ZigZagBullet\n");
    link->SetStatModifier(statModifier);
    // The new link gets a reference to the owner for itself, since this link ends right after the
    // launch.
    if (owner) owner->AddRef(id, REF_NEXT_LINK_OWNER);
    link->SetOwnerUnit(owner);
    link->team = team;
    link->sourceWeaponId = sourceWeaponId;
    link->parity = nextParity;
    i16 t[3];
    target->GetPosition(t);
    // The angle is measured from the new link's own position. A target straight along positive X
    // gives 0, and so a heading of minus a quarter turn.
    link->SetHeading(static_cast<float>(Game_Atan2(t[1] - link->y, t[0] - link->x)) -
                     STORM_QUARTER_TURN);
    link->aimedAtObject = 1;
    Cmd c{};
    c.code = BULLET_ORDER_CODE;
    c.executeTick = 0;
    // The target is passed as an instance index, not a pointer, in the same form as the index
    // Arrive resolves with Saved_Instance.
    c.unit = target->InstanceIndex();
    c.x = t[0];
    c.y = t[1];
    c.z = static_cast<i16>(t[2] + 1);
    // The order goes in last, when owner, team, weapon, parity and heading are all set, so nothing
    // can act on a half-filled link.
    link->AddCmd(&c);
}
