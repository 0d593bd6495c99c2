// The animation pass's turn of a turret head (kind 1129): while the current
// weapon is idle the head swings home by the weapon's turning step a tick,
// the long way round never; a weapon that is aiming keeps it where it is.
#include <gtest/gtest.h>

#include "tests/units/weapon_set_fixture.h"
#include "units/unit/unit_next_cut.h"

namespace weapon_set_test {
namespace {

class HeadUnit : public OpenUnit {
  public:
    using OpenUnit::OpenUnit;
    void Give_Bones(i8 n) { boneCount = n; }
};

class TurretHead : public WeaponSetEnv {
  protected:
    void SetUp() override {
        WeaponSetEnv::SetUp();
        Define_Weapon({.id = 2040, .turnStep = 32});  // pi / 8 a tick
        Define_Armed(1129, {{0, 2040}});
        Define_Armed(1005, {{0, 2040}});
    }
    static HeadUnit* Head(i32 kind, float angle) {
        auto* u = new HeadUnit(static_cast<u16>(kind));
        u->Give_Bones(1);
        u->SetBoneAngle(0, angle);
        return u;
    }
};

TEST_F(TurretHead, SwingsHomeByTheTurningStepWhileIdle) {
    constexpr float STEP = 0.39269908f;
    struct Case {
        float start, after1, after2;
    };
    const Case cases[] = {
        {1.0f, 1.0f - STEP, 1.0f - 2 * STEP},
        {-0.5f, -0.5f + STEP, 0.0f},                                     // within a step: home
        {5.0f, 5.0f - 6.2831853f + STEP, 5.0f - 6.2831853f + 2 * STEP},  // wrapped first
        {0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        HeadUnit* u = Head(1129, c.start);
        Unit_Set_Next_Cut(u);
        EXPECT_NEAR(u->GetBoneAngle(0), c.after1, 1e-4);
        Unit_Set_Next_Cut(u);
        EXPECT_NEAR(u->GetBoneAngle(0), c.after2, 1e-4);
        delete u;
    }
}

TEST_F(TurretHead, AnAimingWeaponOrAnotherKindKeepsTheHead) {
    HeadUnit* aiming = Head(1129, 1.0f);
    auto* w = static_cast<Weapon*>(aiming->GetCurrentWeapon());
    ASSERT_NE(w, nullptr);
    w->SetState(WEAPON_IN_RANGE);
    Unit_Set_Next_Cut(aiming);
    EXPECT_FLOAT_EQ(aiming->GetBoneAngle(0), 1.0f);
    w->SetState(WEAPON_STOPPED);
    HeadUnit* other = Head(1005, 1.0f);
    Unit_Set_Next_Cut(other);
    EXPECT_FLOAT_EQ(other->GetBoneAngle(0), 1.0f);
    delete aiming;
    delete other;
}

}  // namespace
}  // namespace weapon_set_test
