// The SDI spotter's lock: the spotter reserves an SDI structure of its team,
// holds its target for 300 ticks and then calls the interception down on it.
#include <climits>
#include <cmath>

#include "core/defs/object_def.h"
#include "core/math/game_trig.h"
#include "core/shell/shell_globals.h"
#include "core/tables/angles.h"
#include "core/tables/sfx_tables.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/unit/unit_target.h"
#include "units/weapon/weapon_internal.h"
#include "units/weapon/weapon_kind_rules.h"
#include "units/weapon/weapon_kinds.h"
#include "world/registry/deattack_regions.h"
#include "world/registry/sdi_registry.h"

using weapon_detail::ACTION_ATTACK;
using namespace weapon_kind;

namespace {
constexpr i32 M1_LOCKING = static_cast<i32>(0x80000000u);
constexpr i32 LOCK_TICKS = 300;
constexpr i32 LOCK_SOUND = 179;
constexpr i32 MARKER_EFFECT = 3936;
constexpr i32 IMPACT_EFFECT = 3277;
constexpr i32 MARKER_WAIT = 10;
constexpr i32 MINOR_SINGLE = 2;

// An effect without a definition, or an unset hook, is skipped silently; the lock itself does not
// depend on it.
void Effect_At(i32 effect, const i16* p) {
    const SFXDef* def = GetSFXDefById(effect, 0);
    if (def && SDI_Hooks.createSFXAt) SDI_Hooks.createSFXAt(def, p[0], p[1], p[2]);
}

void Refresh_Panel(K2Object* owner) {
    if (Unit_Hooks.isLocallySelected && Unit_Hooks.isLocallySelected(owner) &&
        Unit_Hooks.panelEvent)
        Unit_Hooks.panelEvent(PANEL_UNIT_CHANGED);
}

// An owner on a layer other than 0 rests in its move action rather than standing.
void Rest(K2Object* owner) {
    owner->SetAction(owner->GetLayer() != 0 ? ACTION_MOVE : ACTION_STAND);
}
}  // namespace

i32 SDILockWeapon::Start() {
    if (!Weapon::Start()) return 0;
    lockDone = 0;
    // The effect is raised at the start, while the owner is still aiming; the countdown begins
    // only in Lock_On.
    owner->SetEffect(M1_LOCKING, 0);
    return 1;
}

// With the lock begun at tick 1000 the end tick is 1300, so tick 1250 gives 50.
i32 SDILockWeapon::GetCooldownLeft() {
    if (!owner || !owner->TestEffect(M1_LOCKING, 0) || lockEndTick == 0) return 0;
    return lockEndTick - static_cast<i32>(GameTick);
}

// Undoes everything the lock holds on the owner: the frozen animation, the locking effect and the
// reserved structure.
void SDILockWeapon::Release_Lock() {
    owner->SetAnimationHold(0);
    owner->ClearEffect(M1_LOCKING, 0);
    SDI_ReleaseTarget(owner);
}

i32 SDILockWeapon::Process() {
    // A new order gives up the lock only before the swing begins. Being held, tested next, breaks
    // it at either stage.
    if (owner->HasNewOrder() && !swinging) {
        Rest(owner);
        Release_Lock();
        return Halt(this, 0);
    }
    if (Owner_Held(owner, definition)) {
        Release_Lock();
        StopFiring();
        return 1;
    }
    return swinging ? Swing_Step() : Aim_Step();
}

i32 SDILockWeapon::Aim_Step() {
    // The structure is asked for again on each aiming step, so losing it ends the attempt before
    // the owner turns any further.
    if (!SDI_AssignTarget(owner->GetTeam(), owner)) {
        owner->SetAnimationHold(0);
        owner->ClearEffect(M1_LOCKING, 0);
        return Halt(this, 1);
    }
    K2Object* t = Target_Unit();
    // These checks belong to aiming only. Once the swing has begun, a target that dies, cloaks or
    // leaves the range no longer stops the lock.
    if (DeAttack_IsInRegion(owner) ||
        (t && (t->GetLifeState() == 1 || t->IsCloaked() || Spares_Ally(owner, definition, t))) ||
        !InLeashRange()) {
        Release_Lock();
        return Halt(this, 1);
    }
    if (!IsTargetInRange()) {
        if (owner->GetMotionFlag() || !owner->GetMover()) return Halt(this, 0);
        // The state is set before the owner's own step runs, so that step is triggered once per
        // loss of range and not on every tick.
        if (state != WEAPON_OUT_OF_RANGE) {
            state = WEAPON_OUT_OF_RANGE;
            owner->Process();
        }
        stepInterval = 1;
        return 1;
    }
    stepInterval = 1;
    if (Waits_In_Range(this, owner, Distance_Interval())) return 1;
    UnitTarget* holder = Target();
    const i16* p = holder->GetPosition();
    i16 o[3] = {};
    owner->GetPosition(o);
    const float bearing =
        Game_Atan2(static_cast<float>(p[1] - o[1]), static_cast<float>(p[0] - o[0]));
    const float heading = owner->GetHeading();
    // The heading lies a quarter turn behind the facing direction, so HALF_PI is added before
    // comparing. The sign of the difference picks the side to turn to.
    const float diff = static_cast<float>(Normalize_Angle(bearing - (heading + HALF_PI)));
    // The largest turn per step: a ParamC of 8 gives PI/16, or 11.25 degrees.
    const float turn = static_cast<float>(definition->GetParamC()) * PI_F / 128.0f;
    if (std::fabs(diff) > turn) {
        owner->SetHeading(heading + (diff > 0 ? turn : -turn));
        // The move action is set only when it is not already playing, so turning over several
        // steps does not restart it.
        if (owner->GetSubKind() != ACTION_MOVE) owner->SetAction(ACTION_MOVE);
        return 1;
    }
    // Within one turn step the heading snaps exactly to the bearing, and the swing can begin.
    owner->SetHeading(bearing - HALF_PI);
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(LOCK_SOUND, owner);
    swinging = 1;
    // The aim point is fixed here. The markers and the strike use this saved point, so a target
    // that walks away does not draw them along.
    Shot_Point(holder->unit, p, shotPosition);
    if (Is_Single_Shot(definition) && owner->HasMotionCut(ACTION_ATTACK, MINOR_SINGLE))
        owner->SetMotionCut(ACTION_ATTACK, MINOR_SINGLE);
    else
        owner->SetAction(ACTION_ATTACK);
    owner->OnPlaced();
    return 1;
}

// Runs three phases in order: the motion up to the fire frame, the wait with a marker effect, and
// the strike. The structure must stay assigned throughout, or the owner rests and the weapon
// halts.
i32 SDILockWeapon::Swing_Step() {
    if (!SDI_AssignTarget(owner->GetTeam(), owner)) {
        owner->SetAnimationHold(0);
        owner->ClearEffect(M1_LOCKING, 0);
        Rest(owner);
        return Halt(this, 0);
    }
    stepInterval = 1;
    i32 mx = 0;
    i32 my = 0;
    i32 mz = 0;
    if (owner->ShapeTest(0, &mx, &my, &mz)) {
        // Freezes the owner on the fire frame while the lock runs. Every way out of the lock must
        // set the hold back to 0.
        owner->SetAnimationHold(INT_MAX);
        // The frozen frame passes the shape test on each step, so the flag keeps the lock effect
        // from being created again.
        if (shotFlag == 0) {
            const SFXDef* lock = GetSFXDefById(id, 2);
            if (lock && Unit_Place_Hooks.createSFX) Unit_Place_Hooks.createSFX(lock, owner);
            shotFlag = 1;
        }
    }
    // While the countdown runs, the marker is shown anew every 10 ticks. The strike comes on the
    // first step at or after the end tick.
    if (fired && static_cast<i32>(GameTick) < lockEndTick) {
        Refresh_Panel(owner);
        Effect_At(MARKER_EFFECT, shotPosition);
        stepInterval = MARKER_WAIT;
        return 1;
    }
    if (fired && !lockDone) {
        // Set before the strike is called, so it happens once per Start.
        lockDone = 1;
        SDI_FireEffect(shotPosition[0], shotPosition[1], shotPosition[2], owner->GetTeam(), owner);
        Effect_At(IMPACT_EFFECT, shotPosition);
        owner->SetAnimationHold(0);
        Rest(owner);
        owner->ClearEffect(M1_LOCKING, 0);
        return Halt(this, 0);
    }
    return Motion_Step();
}

// The lock starts at the motion's fire frame; a frame further on (by the
// saved look-ahead) that fires as well shortens the wait.
i32 SDILockWeapon::Motion_Step() {
    // A motion without frames has no fire frame to wait for, so the lock begins at once further
    // down.
    const bool still = owner->GetFrameCount() == 0;
    if (!still && owner->CanStepAnimation()) {
        owner->OnPlaced();
        i32 mx = 0;
        i32 my = 0;
        i32 mz = 0;
        if (owner->ShapeTest(0, &mx, &my, &mz)) Lock_On();
        const i32 frame = owner->GetFrame();
        // Looks ahead by moving the animation itself, so the frame must be put back below or the
        // motion would skip forward.
        if (!owner->SetFrame(frame + spare1)) return 1;
        if (owner->ShapeTest(0, &mx, &my, &mz)) {
            stepInterval = spare2;
            weapon_kind::Show_Firing_Effect(id, owner);
        }
        owner->SetFrame(frame);
        return 1;
    }
    if (still && !fired) {
        Lock_On();
        return 1;
    }
    Rest(owner);
    owner->OnPlaced();
    swinging = 0;
    // A single-shot weapon that has locked stops and gives the owner back its default weapon
    // index; others stay active and wait for the reload time.
    if (Is_Single_Shot(definition) && fired) {
        state = WEAPON_STOPPED;
        owner->ClearEffect(M1_LOCKING, 0);
        owner->SetAnimationHold(0);
        owner->ResetWeaponIndex();
    }
    stepInterval = GetReloadTime();
    return 1;
}

// The MP is paid here, when the countdown starts, so an attempt broken off while aiming costs
// nothing.
void SDILockWeapon::Lock_On() {
    fired = 1;
    lockEndTick = static_cast<i32>(GameTick) + LOCK_TICKS;
    owner->ChangeMP(-definition->GetManaCost(), 1);
}
