// The launchers that fire without a weapon object: where each makes its
// bullet, how it sets it up, where it orders it, and what a bullet that
// cannot be made does. Bullets are recording stand-ins.
#include "units/weapon/bullet_launch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/object/cmd.h"
#include "engine/base/game_services.h"
#include "tests/support/fatal_stop.h"
#include "tests/units/unit_fixture.h"
#include "units/unit/sdi_unit.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/weapon/create_bullet.h"

namespace {

using test_support::Fatal_Of;
using unit_test::Thing;

std::vector<std::string> Log;

// Takes the position packed, as the launchers pass it, and writes it unpacked: Pack_XY(100, 200)
// with z 5 becomes "100,200,5".
std::string Point(u32 xy, i32 z) {
    return std::to_string(Packed_X(xy)) + "," + std::to_string(Packed_Y(xy)) + "," +
           std::to_string(z);
}

class StandInBullet : public Thing {
  public:
    explicit StandInBullet(u16 kind) : Thing(kind) {}
    void SetTargetObject(i32 w) override { Log.push_back("weapon " + std::to_string(w)); }
    // Kept as a number and not logged, because the tests compare it within a tolerance, which a
    // text line would not allow.
    void SetHeading(float h) override { heading = h; }
    i32 AddCmd(const Cmd* c) override {
        // Five fields are ORed into one number, so "params 0" proves that all five are zero; any
        // other number would not tell which one was set.
        Log.push_back("order " + std::to_string(c->code) + " actor " + std::to_string(c->unit) +
                      " to " + Point(Pack_XY(c->x, c->y), c->z) + " params " +
                      std::to_string(c->param1 | c->param2 | c->param3 | c->team | c->delivery));
        return 1;
    }
    float heading = 0.0f;
};

// Set by the create hook and not reset between tests, so it is meaningful only after a launch in
// the same test.
StandInBullet* Last = nullptr;

class Owner : public Thing {
  public:
    Owner(i32 px, i32 py, i32 pz) : Thing(1005) {
        x = static_cast<i16>(px);
        y = static_cast<i16>(py);
        z = static_cast<i16>(pz);
        team = 4;
    }
    // Logs the reference and still lets the base class count it, so the owner behaves as it would
    // without the recording.
    i32 AddRef(i32 uniq, u32 info) override {
        Log.push_back("owner ref for " + std::to_string(uniq));
        return Thing::AddRef(uniq, info);
    }
};

class BulletLaunch : public unit_test::UnitEnv {
  protected:
    void SetUp() override {
        UnitEnv::SetUp();
        ::Log.clear();
        // Lets Fatal_Of catch a fatal stop and return its code, so that the test can go on and
        // look at the log and the error text.
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Bullet_Makers.create = [](i32 id, u32 xy, i32 z, u32 charges) -> K2Object* {
            ::Log.push_back("create " + std::to_string(id) + " at " + Point(xy, z) + " charges " +
                            std::to_string(charges));
            Last = new StandInBullet(static_cast<u16>(id));
            return Last;
        };
        // Only logs and takes no reference, so the "owner ref" line in the expected logs comes
        // from the launcher itself.
        Bullet_Makers.setOwner = [](K2Object* b, K2Object* o) {
            ::Log.push_back("owner " + std::to_string(o->ID()) + " team " +
                            std::to_string(o->GetTeam()) + " of " + std::to_string(b->ID()));
        };
        Bullet_Makers.setReflected = [](K2Object*) { ::Log.push_back("reflected"); };
        Unit_Place_Hooks.playUnitSound = [](i32 sound, K2Object* on) {
            ::Log.push_back("sound " + std::to_string(sound) + " on " + std::to_string(on->ID()));
        };
        // The value 321 in this row is what PlaceWeapon is expected to play, seen in the log as
        // "sound 321".
        const DefRow weapon = Weapon_Row(2040, "W").i32_at(89, 321);
        ASSERT_EQ(Create_Definition(2040, weapon.str().data(), WEAPON_ROW_SIZE), 1);
    }
    void TearDown() override {
        Bullet_Makers = {};
        Unit_Place_Hooks = {};
        System_Error_Msg_Hook = nullptr;
        UnitEnv::TearDown();
    }
};

// The start point, then the target point, then the bullet and weapon ids.
TEST_F(BulletLaunch, ShootBulletFliesFromTheStartToTheTargetPoint) {
    Owner owner(10, 20, 0);
    // The owner stands at 10,20 but the shot starts at 100,200, so using the owner's place by
    // mistake would show in the create line.
    EXPECT_EQ(ShootBullet(&owner, Pack_XY(100, 200), 5, Pack_XY(300, 400), 6, 3010, 2040), 1);
    EXPECT_EQ(::Log, (std::vector<std::string>{"create 3010 at 100,200,5 charges 0",
                                               "owner 1005 team 4 of 3010", "owner ref for 3010",
                                               "weapon 2040",
                                               "order 3000 actor 0 to 300,400,6 params 0"}));
}

// The hit sound plays before the bullet is looked at: a bullet that
// cannot be made is fatal only after it.
TEST_F(BulletLaunch, PlaceWeaponActsWhereTheOwnerStands) {
    Owner owner(70, 80, 3);
    EXPECT_EQ(PlaceWeapon(&owner, 3128, 2040), 1);
    EXPECT_EQ(::Log,
              (std::vector<std::string>{"create 3128 at 70,80,3 charges 0", "sound 321 on 1005",
                                        "owner 1005 team 4 of 3128", "owner ref for 3128",
                                        "weapon 2040", "order 3000 actor 0 to 70,80,3 params 0"}));
    ::Log.clear();
    Bullet_Makers.create = nullptr;
    EXPECT_EQ(Fatal_Of([&] { PlaceWeapon(&owner, 3128, 2040); }), 78123);
    EXPECT_EQ(::Log, std::vector<std::string>{"sound 321 on 1005"});
    EXPECT_STREQ(SystemErrorText, "Create_Bullet ERROR in PlaceWeapon");
}

TEST_F(BulletLaunch, UnmadeBulletIsFatalForEveryLauncher) {
    Owner owner(70, 80, 3);
    Owner target(90, 80, 3);
    Bullet_Makers.create = nullptr;
    EXPECT_EQ(Fatal_Of([&] { ShootBullet(&owner, 0, 0, 0, 0, 3010, 2040); }), 78123);
    EXPECT_STREQ(SystemErrorText, "Create_Bullet ERROR in ShootBullet");
    // This launcher stops with the same code and text as PlaceWeapon, so the message does not tell
    // the two apart.
    EXPECT_EQ(Fatal_Of([&] { PlaceWeaponAtTarget(&owner, 3010, 2040, &target); }), 78123);
    EXPECT_STREQ(SystemErrorText, "Create_Bullet ERROR in PlaceWeapon");
}

// The shot sent back is marked, so that the shooter it reaches does not
// send it back again; it heads for the target and names it.
TEST_F(BulletLaunch, PlaceWeaponAtTargetSendsAMarkedShotAtTheTarget) {
    Owner owner(100, 100, 2);
    Owner target(100, 300, 9);
    EXPECT_EQ(PlaceWeaponAtTarget(&owner, 3010, 2040, &target), 1);
    const std::string actor = std::to_string(target.InstanceIndex());
    EXPECT_EQ(::Log, (std::vector<std::string>{
                         "create 3010 at 100,100,2 charges 0", "reflected",
                         "owner 1005 team 4 of 3010", "owner ref for 3010", "weapon 2040",
                         "order 3000 actor " + actor + " to 100,300,9 params 0"}));
    // Straight down the map: atan2(200, 0) - pi/2 = 0.
    EXPECT_NEAR(Last->heading, 0.0f, 1e-6f);
}

TEST_F(BulletLaunch, InstallPointsTheUnitHooksAtTheLaunchers) {
    // Both hook tables are emptied first, so the null checks below pass only if the install filled
    // them.
    Unit_Hit_Hooks = {};
    SDI_Unit_Hooks = {};
    Install_Bullet_Launch();
    Owner sdi(40, 50, 1);
    Owner target(10, 50, 1);
    ASSERT_NE(SDI_Unit_Hooks.shootBullet, nullptr);
    // The hook is given a target point but no start, so the bullet is made where the unit stands,
    // at 40,50,1.
    SDI_Unit_Hooks.shootBullet(&sdi, 500, 600, 7, 3010, 2040);
    EXPECT_EQ(::Log.front(), "create 3010 at 40,50,1 charges 0");
    EXPECT_EQ(::Log.back(), "order 3000 actor 0 to 500,600,7 params 0");
    ::Log.clear();
    ASSERT_NE(Unit_Hit_Hooks.placeWeaponAtTarget, nullptr);
    Unit_Hit_Hooks.placeWeaponAtTarget(&sdi, 3010, 2040, &target);
    EXPECT_EQ(::Log[1], "reflected");
    // The target lies 30 to the left (10 - 40 = -30) at the same height: atan2(0, -30) is pi, less
    // pi/2 leaves pi/2, about 1.571.
    EXPECT_NEAR(Last->heading, static_cast<float>(std::atan2(0.0, -30.0) - M_PI / 2), 1e-6f);
    Unit_Hit_Hooks = {};
    SDI_Unit_Hooks = {};
}

}  // namespace
