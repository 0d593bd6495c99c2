// The mine layer: one motion lays one mine under its owner; the weapon
// stops when its uses are gone.
#include "core/defs/object_def.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/create_bullet.h"
#include "units/weapon/weapon_internal.h"
#include "units/weapon/weapon_kind_rules.h"
#include "units/weapon/weapon_kinds.h"

using weapon_detail::ACTION_ATTACK;
using weapon_detail::ACTION_READY;
using namespace weapon_kind;

namespace {
constexpr i32 MINOR_LAY = 2;
}  // namespace

// The first step starts the motion and chooses when to look again. Later steps wait for the fire
// frame, where Lay makes the mine, or for the end of the motion, which halts the weapon. A new
// order or an empty weapon halts it even in mid-motion.
i32 LayMine::Process() {
    if (owner->HasNewOrder() || usesLeft < 1) return Halt(this, 0);
    if (weapon_kind::Owner_Held(owner, definition)) {
        StopFiring();
        return 1;
    }
    if (!swinging) {
        swinging = 1;
        owner->SetMotionCut(ACTION_ATTACK, MINOR_LAY);
        owner->OnPlaced();
        // Read after the motion is set, so that it counts the new motion. In the ready case 9
        // ticks left give a wait of 10, one past its end.
        const i32 left = owner->GetAnimationTicksLeft();
        switch (owner->GetSubKind()) {
            case ACTION_READY:
                stepInterval = left + 1;
                break;
            case ACTION_ATTACK:
                stepInterval = weapon_kind::Next_Fire_Interval(owner);
                break;
            default:
                stepInterval = 2;
        }
        return 1;
    }
    // The motion is over: the owner stands again and swinging is cleared, so a later start plays
    // the motion from the beginning.
    if (!owner->CanStepAnimation()) {
        owner->SetAction(ACTION_STAND);
        owner->OnPlaced();
        swinging = 0;
        return Halt(this, 1);
    }
    i32 mx = 0;
    i32 my = 0;
    i32 mz = 0;
    // Not yet at the fire frame, so the test is repeated in 2 ticks.
    if (!owner->ShapeTest(0, &mx, &my, &mz)) {
        stepInterval = 2;
        return 1;
    }
    return Lay(mx, my);
}

// The mine lies just under the owner and takes no order.
i32 LayMine::Lay(i32 muzzleX, i32 muzzleY) {
    i16 o[3] = {};
    owner->GetPosition(o);
    // The muzzle offset moves the mine sideways only: owner at (40, 60, 5) with muzzle (3, -2)
    // gives (43, 58, 4).
    K2Object* mine = Create_Bullet(definition->GetBulletId(),
                                   Pack_XY(o[0] + muzzleX, o[1] + muzzleY), o[2] - 1, 0);
    if (Unit_Place_Hooks.playUnitSound)
        Unit_Place_Hooks.playUnitSound(definition->GetParamAY(), owner);
    // Without a mine no use is spent and no reference is taken.
    if (!mine) return Halt(this, 1);
    mine->SetTargetObject(id);
    mine->SetStatModifier(owner->GetStatModifier());
    Set_Bullet_Owner(mine, owner);
    owner->AddRef(mine->ID(), REF_BULLET);
    --usesLeft;
    // The panel is told only when the owner is selected on this machine, since the use count has
    // just changed.
    if (Unit_Hooks.isLocallySelected && Unit_Hooks.isLocallySelected(owner) &&
        Unit_Hooks.panelEvent)
        Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
    // Waits out the rest of the motion, 7 ticks left giving 7; with none left it waits 2, so the
    // interval is never zero or negative.
    const i32 left = owner->GetAnimationTicksLeft();
    stepInterval = left > 0 ? left : 2;
    return 1;
}
