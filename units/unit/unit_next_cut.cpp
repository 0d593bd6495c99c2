#include "units/unit/unit_next_cut.h"

#include <cmath>

#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "units/weapon/weapon.h"

namespace {

constexpr i32 POSSESSING = 0x80;  // status mask 2
constexpr i32 TURRET_HEAD_KIND = 1129;
constexpr float PI = 3.14159265358979f;
constexpr float TURN_UNIT = 0.012271846302734375f;  // pi / 256
constexpr float ATTACK_LEVELLING = 0.9f;

float Wrap_Angle(float a) {
    while (a > PI) a -= 2 * PI;
    while (a < -PI) a += 2 * PI;
    return a;
}

bool Idle_And_Ready(Weapon* w) {
    const i32 state = w->GetState();
    const bool idle =
        state == WEAPON_STOPPED || state == WEAPON_OUT_OF_RANGE || state == WEAPON_FLYING_IN_RANGE;
    return idle && w->GetReadyTick() <= GameTick;
}

// An idle, ready turret weapon brings the head (bone 0) back to 0.
void Turn_Head_Home(K2Object* unit) {
    auto* weapon = dynamic_cast<Weapon*>(unit->GetCurrentWeapon());
    if (!weapon || !weapon->GetDefinition() || !Idle_And_Ready(weapon)) return;
    const float angle = Wrap_Angle(unit->GetBoneAngle(0));
    if (angle == 0.0f) return;
    const float step = static_cast<float>(weapon->GetDefinition()->GetParamC()) * TURN_UNIT;
    if (std::fabs(angle) <= step)
        unit->SetBoneAngle(0, 0.0f);
    else
        unit->SetBoneAngle(0, angle > 0 ? angle - step : angle + step);
}

}  // namespace

// A flying unit's idle motion (hovering, circling, bobbing) waits for the
// idle object it counts with; until then a flying unit only levels out
// while it attacks.
void Unit_Set_Next_Cut(K2Object* unit) {
    if (unit->TestEffect(0, POSSESSING)) return;
    unit->StepAnimation();
    if (unit->ID() == TURRET_HEAD_KIND) {
        Turn_Head_Home(unit);
        return;
    }
    if (unit->GetLayer() == 0) return;
    if (unit->IsAttacking()) {
        unit->SetPitch(unit->GetPitch() * ATTACK_LEVELLING);
        unit->SetRoll(unit->GetRoll() * ATTACK_LEVELLING);
    }
}
