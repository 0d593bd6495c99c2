// The cross weapon's step: the ordinary weapon step without the carrier's
// support and a few owner checks, and a burst of four bullets at the fire
// frame.
#include <cmath>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/math/game_trig.h"
#include "core/object/cmd.h"
#include "core/save/save_load_manager.h"
#include "engine/base/game_services.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/create_bullet.h"
#include "units/weapon/weapon_hooks.h"
#include "units/weapon/weapon_internal.h"
#include "units/weapon/weapon_kinds.h"

using namespace weapon_detail;

namespace {
constexpr i32 UNIT_1103 = 1103;
constexpr i32 BURST = 4;
constexpr float LEVEL_1_SHARE = 0.4f;
// The burst's directions: up, down, left, right.
constexpr i32 DX[BURST] = {0, 0, -1, 1};
constexpr i32 DY[BURST] = {-1, 1, 0, 0};
}  // namespace

i32 CrossWeapon::Process() {
    // A new order stops the weapon here only between swings; one already begun goes on to
    // Swing_Step.
    if (owner->HasNewOrder() && !swinging) {
        EndSwing();
        return Stop_Step(0);
    }
    if (usesLeft == 0) {
        Show_Local_Message(MSG_NO_USES);
        return Stop_Step(0);
    }
    K2Object* t = Target_Unit();
    // Only unit 1103 refuses a possessed target; other owners go on with it.
    if (t && owner->ID() == UNIT_1103 && t->TestEffect(0, M2_POSSESSED)) return Stop_Step(0);
    // Unit 1103 is tested for MP on every step, before any swing starts. Other owners are first
    // tested in Release_Shot.
    if (owner->ID() == UNIT_1103 && owner->GetMP() < definition->GetManaCost()) {
        StopFiring();
        Show_Local_Message(MSG_NO_MP);
        return 1;
    }
    if (!CanReachTarget()) {
        EndSwing();
        Show_Local_Message(MSG_UNDER_RAISED_TILE);
        return Stop_Step(0);
    }
    if (definition->GetParamR() != 0 && owner->TestEffect(M1_SINGLE_SHOT_BLOCK, 0))
        return Stop_Step(1);
    // This check follows the order, uses and reach checks, so a held owner can still be stopped by
    // those first.
    if (owner->TestEffect(M1_HELD, M2_HELD)) {
        StopFiring();
        return Stop_Step(1);
    }
    return swinging ? Swing_Step() : Idle_Step();
}

i32 CrossWeapon::Burst_Bonus(ObjectDef* bulletDef) {
    i32 bonus = 0;
    if (owner->GetWeaponById(0) == this && Weapon_Hooks.damageUpgrade)
        bonus = Weapon_Hooks.damageUpgrade(owner->GetTeam(), owner->ID());
    const i32 damage = bulletDef ? bulletDef->GetDamage() : 0;
    const i32 level = owner->GetLevel();
    if (level == 1) bonus += static_cast<i32>(static_cast<float>(damage) * LEVEL_1_SHARE);
    if (level == 2) bonus += damage;
    return bonus;
}

// The MP is paid once for the four bullets; a burst with a bullet missing
// ends the swing.
i32 CrossWeapon::Release_Shot(i32, i32) {
    shotFlag = 1;
    const i32 cost = definition->GetManaCost();
    // The cost is tested before a bullet is made, so too little MP ends the swing with nothing
    // created.
    if (owner->GetMP() < cost) {
        owner->SetAction(ACTION_STAND);
        swinging = 0;
        Show_Local_Message(MSG_NO_MP);
        return Stop_Step(1);
    }
    i16 o[3] = {};
    owner->GetPosition(o);
    const i32 bulletId = definition->GetBulletId();
    K2Object* bullets[BURST];
    bool all = true;
    // All four bullets are made at the owner's position before one is given an order, so none
    // flies unless the whole burst exists.
    for (K2Object*& b : bullets) {
        b = Create_Bullet(bulletId, Pack_XY(o[0], o[1]), o[2], 0);
        all = all && b;
    }
    if (Unit_Place_Hooks.playUnitSound)
        Unit_Place_Hooks.playUnitSound(definition->GetParamAY(), owner);
    owner->ChangeMP(-cost, 1);
    if (!all) {
        owner->SetAction(ACTION_STAND);
        swinging = 0;
        return Stop_Step(1);
    }
    const i32 bonus = Burst_Bonus(Find_Definition(bulletId));
    const i32 range = GetRange();
    for (i32 k = 0; k < BURST; ++k) {
        K2Object* b = bullets[k];
        b->SetStatModifier(owner->GetStatModifier() + bonus);
        Set_Bullet_Owner(b, owner);
        owner->AddRef(b->ID(), REF_BULLET);
        b->SetTargetObject(id);
        Cmd order{};
        order.code = ORDER_MOVE;
        // Each bullet flies the full weapon range along one axis, wherever the target is. From
        // (100, 50) with range 8 the end points are (100, 42), (100, 58), (92, 50) and (108, 50).
        order.x = static_cast<i16>(o[0] + DX[k] * range);
        order.y = static_cast<i16>(o[1] + DY[k] * range);
        order.z = static_cast<i16>(o[2] + 1);
        // The same quarter-turn offset as for units: the bullet going right has bearing 0 and
        // heading -HALF_PI.
        b->SetHeading(Game_Atan2(static_cast<float>(DY[k]), static_cast<float>(DX[k])) - HALF_PI);
        // The order comes last because the bullet starts on it; modifier, owner, weapon id and
        // heading must be set by then.
        b->AddCmd(&order);
    }
    // A burst counts as one use, not four.
    --usesLeft;
    fired = 1;
    return After_Shot();
}

// A failed load is returned to the caller as 0, while a failed save is reported as a system error.
i32 CrossWeapon::SL(SaveLoadManager* s) {
    if (!Weapon::DoSL(s)) {
        if (s->IsLoading()) return 0;
        Report_System_Error(47361325, "CrossWeapon::SL ERROR0");
    }
    return 1;
}
