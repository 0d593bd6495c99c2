/*
 * Advances one unit's animation by a step, then applies the small bone, position and attitude
 * changes that go with it. Unit_Set_Next_Cut works down a chain of early returns, so a unit gets
 * at most one of the head swing, the attack levelling and the idle motion. The idle motion picks a
 * style from the unit's kind and changes the unit through the object interface. Its place in the
 * cycle is a counter held by the unit's idle task, which has to be read before a step and stored
 * back after it.
 */
#include "units/unit/unit_next_cut.h"

#include <cmath>

#include "core/defs/object_def.h"
#include "core/math/game_trig.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "units/move/movement.h"
#include "units/unit/unit.h"
#include "units/weapon/weapon.h"

namespace {

constexpr i32 POSSESSING = 0x80;  // status mask 2
constexpr i32 TURRET_HEAD_KIND = 1129;
// The mothership: it rests still while its flying controller holds it.
constexpr i32 HELD_FLYER_KIND = 1104;
constexpr float PI = 3.14159265358979f;
constexpr float TURN_UNIT = 0.012271846302734375f;  // pi / 256
constexpr float ATTACK_LEVELLING = 0.9f;

// Takes off or adds whole turns until the angle lies within -PI to PI, so that its sign tells the
// shorter way back to 0: 1.5 PI becomes -0.5 PI.
float Wrap_Angle(float a) {
    while (a > PI) a -= 2 * PI;
    while (a < -PI) a += 2 * PI;
    return a;
}

bool Idle_And_Ready(Weapon* w) {
    const i32 state = w->GetState();
    const bool idle =
        state == WEAPON_STOPPED || state == WEAPON_OUT_OF_RANGE || state == WEAPON_FLYING_IN_RANGE;
    // A resting state alone is not enough: the head stays where it is until the weapon's ready
    // tick has come as well.
    return idle && w->GetReadyTick() <= GameTick;
}

// An idle, ready turret weapon brings the head (bone 0) back to 0.
void Turn_Head_Home(K2Object* unit) {
    auto* weapon = dynamic_cast<Weapon*>(unit->GetCurrentWeapon());
    if (!weapon || !weapon->GetDefinition() || !Idle_And_Ready(weapon)) return;
    const float angle = Wrap_Angle(unit->GetBoneAngle(0));
    if (angle == 0.0f) return;
    // Param C counts steps of pi / 256 per call, so a value of 8 turns the head about 0.098
    // radians, or 5.6 degrees.
    const float step = static_cast<float>(weapon->GetDefinition()->GetParamC()) * TURN_UNIT;
    // The last step lands exactly on 0. Stepping past it would make the head swing to and fro, and
    // the exact 0 ends the work at the test above on later calls.
    if (std::fabs(angle) <= step)
        unit->SetBoneAngle(0, 0.0f);
    else
        unit->SetBoneAngle(0, angle > 0 ? angle - step : angle + step);
}

// Idle motions of flyers, by kind.
enum class IdleMotion { CIRCLING, HOVERING, FLOATING, SETTLING };

IdleMotion Idle_Motion_Of(K2Object* unit) {
    switch (unit->ID()) {
        case 1108:
        case 1123:
            return IdleMotion::CIRCLING;
        case 1101:
        case 1102:
        case 1110:
            return IdleMotion::HOVERING;
        case 1109:
        case 1135:
        case 1104:
        case 1105:
            return IdleMotion::FLOATING;
        case 1140:
        case 1141:
            return unit->IsLoaded() ? IdleMotion::SETTLING : IdleMotion::FLOATING;
        default:
            return IdleMotion::SETTLING;
    }
}

constexpr i32 CIRCLE_COUNTS = 30;
constexpr i32 SWAY_COUNTS = 200;
constexpr i32 SWAY_HALF = 20;  // of a 40-count bob
// A hundredth of a turn: a circle takes 100 calls, while the bob that goes with it repeats every
// 30.
constexpr float TURN_PER_TICK = 0.06283185307f;
// Three quarters of a turn; a heading that passes it wraps to just above minus a quarter turn.
constexpr float HEADING_TOP = 4.71238898025f;
constexpr float FULL_TURN = 6.283185307f;
// One over SWAY_COUNTS, so that one run of the counter spans exactly one turn of the sine and
// cosine.
constexpr float SWAY_STEP = 0.005f;
constexpr float HOVER_TILT = 0.125f;
constexpr float FLOAT_ROLL = 0.0625f;
// Adds up to 1 with IDLE_BLEND: each call closes a twentieth of the gap between the present tilt
// and its target.
constexpr float IDLE_KEEP = 0.95f;
constexpr float IDLE_BLEND = 0.05f;
constexpr float SETTLED = 0.01f;
constexpr i32 MOVER_LANDING = 3;
constexpr i32 CIRCLING_KIND = 1123;  // circles in any action

void Bob(K2Object* unit, i32 dy) {
    i16 at[3];
    unit->GetPosition(at);
    unit->MoveTo(static_cast<i32>(Pack_XY(at[0], at[1] + dy)), at[2]);
}

// Counter b steps and wraps; every 'every'th count the unit bobs a pixel.
i32 Sway(K2Object* unit, i32 b, i32 every) {
    b = (b + 1) % SWAY_COUNTS;
    // The ups and downs must cancel, or the unit would drift. With every = 5, counts 0, 5, 10 and
    // 15 of each 40 add a pixel and 20, 25, 30 and 35 take one away.
    if (b % every == 0) Bob(unit, b % (2 * SWAY_HALF) < SWAY_HALF ? 1 : -1);
    return b;
}

i32 Idle_Motion(K2Object* unit, i32 b) {
    const float angle = static_cast<float>(b) * SWAY_STEP * FULL_TURN;
    switch (Idle_Motion_Of(unit)) {
        case IdleMotion::CIRCLING: {
            b = (b + 1) % CIRCLE_COUNTS;
            // Five bobs up (0 to 12) and five down (15 to 27) bring y back after 30 counts.
            if (b % 3 == 0) Bob(unit, b < CIRCLE_COUNTS / 2 ? 1 : -1);
            float heading = unit->GetHeading() + TURN_PER_TICK;
            if (heading > HEADING_TOP) heading -= FULL_TURN;
            unit->SetHeading(heading);
            return b;
        }
        case IdleMotion::HOVERING: {
            b = Sway(unit, b, 5);
            auto* u = dynamic_cast<Unit*>(unit);
            // While landing the pitch is drawn to level, but the roll goes on swaying.
            const bool landing = u && u->Mover_State() == MOVER_LANDING;
            const float pitchTo = landing ? 0.0f : Game_Cos(angle) * HOVER_TILT;
            const float rollTo = Game_Sin(angle) * HOVER_TILT;
            unit->SetPitch(unit->GetPitch() * IDLE_KEEP + pitchTo * IDLE_BLEND);
            unit->SetRoll(unit->GetRoll() * IDLE_KEEP + rollTo * IDLE_BLEND);
            return b;
        }
        case IdleMotion::FLOATING:
            b = Sway(unit, b, 10);
            unit->SetPitch(unit->GetPitch() * IDLE_KEEP);
            unit->SetRoll(unit->GetRoll() * IDLE_KEEP + Game_Sin(angle) * FLOAT_ROLL * IDLE_BLEND);
            return b;
        case IdleMotion::SETTLING:
            // Tilts within SETTLED are left as they are, and the counter does not advance.
            if (std::fabs(unit->GetRoll()) > SETTLED) unit->SetRoll(unit->GetRoll() * IDLE_KEEP);
            if (std::fabs(unit->GetPitch()) > SETTLED) unit->SetPitch(unit->GetPitch() * IDLE_KEEP);
            return b;
    }
    return b;
}

IdleTask* Idle_Object_Of(K2Object* unit) {
    auto* u = dynamic_cast<Unit*>(unit);
    return u ? static_cast<IdleTask*>(u->GetLinkObject()) : nullptr;
}

}  // namespace

void Unit_Set_Next_Cut(K2Object* unit) {
    // Tested before the animation step, so a unit with this effect bit stands still altogether.
    if (unit->TestEffect(0, POSSESSING)) return;
    unit->StepAnimation();
    if (unit->ID() == TURRET_HEAD_KIND) {
        Turn_Head_Home(unit);
        return;
    }
    // The turret head is handled above this test and so swings home on any layer.
    if (unit->GetLayer() == 0) return;
    if (unit->ID() == HELD_FLYER_KIND) {
        auto* mover = static_cast<Movement*>(unit->GetMover());
        if (mover && mover->GetHoldAtEnd()) return;
    }
    if (unit->IsAttacking()) {
        // Keeps nine tenths each call: a pitch of 0.125 goes to 0.1125, then to about 0.101.
        unit->SetPitch(unit->GetPitch() * ATTACK_LEVELLING);
        unit->SetRoll(unit->GetRoll() * ATTACK_LEVELLING);
        return;
    }
    // Kind 1123 is excused from the sub-kind test but not from the moving test.
    if ((unit->GetSubKind() != 1 && unit->ID() != CIRCLING_KIND) || unit->IsMoving()) return;
    IdleTask* idle = Idle_Object_Of(unit);
    if (!idle) Report_System_Error(81293133, "Error, AllUnitSetNextCut Breath Not Exist--- 4\n");
    idle->SetMotionCounter(Idle_Motion(unit, idle->GetMotionCounter()));
}
