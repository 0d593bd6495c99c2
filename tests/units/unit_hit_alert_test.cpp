// What a hit tells the rest of the game: the local player's attack alert
// on the millisecond clock, the computer players' hit event, the sight a
// marking bullet gives, and a computer worker's call for its change.
#include <gtest/gtest.h>

#include "core/tables/game_tables.h"
#include "platform/clock.h"
#include "tests/units/hit_fixture.h"

using namespace hit_test;

namespace {

// Runs the alerts on a clock the tests move by hand and puts its own functions in the sound and
// drop-off hooks, so a test sets place and time and reads back the sounds.
class UnitHitAlert : public HitEnv {
  protected:
    void SetUp() override {
        HitEnv::SetUp();
        Platform_Clock_Drive(100000);
        Sounds.clear();
        DropOff = nullptr;
        // The hooks capture nothing, so Sounds and DropOff have to be static, and SetUp resets
        // them for each test.
        Unit_Hit_Hooks.playSound = [](i32 s) { Sounds.push_back(s); };
        Unit_Hit_Hooks.findNearestDropOff = [](i32, const i16*) { return DropOff; };
        Set_Factor(0, 0, 100);
    }
    void TearDown() override {
        Platform_Clock_Release();
        HitEnv::TearDown();
    }

    // An enemy hit on a local unit standing at (x, y) after ms more.
    void Hit_At(i32 x, i32 y, u32 ms) {
        // The wait comes before the hit, so ms counts from the last hit, not from the start of the
        // test. Victim and shooter are new each time, so a silence cannot come from the unit
        // having been hit before.
        Platform_Clock_Advance(ms);
        HitUnit* u = Make(FOOT, 0, 100);
        u->Set_Position(static_cast<i16>(x), static_cast<i16>(y), 0);
        Hit(u, Bullet(ARROW, Make(HEAVY, 1)));
    }

    static inline std::vector<i32> Sounds;
    static inline K2Object* DropOff = nullptr;
};

TEST_F(UnitHitAlert, AFreshAttackSoundsOnceEveryThirtySeconds) {
    const i32 field = 161 + GetTribeById(FOOT);
    struct Step {
        const char* what;
        i32 x, y;
        u32 after;
        bool sounds;
    };
    // The hits fall at 0, 10, 15, 21, 26, 26, 31 and 60 s. The first place keeps its own time
    // through the alert at x 1500: it is silent at 26 s, sounds at 31 s, and at 60 s is 29 s past
    // that sound.
    const Step steps[] = {
        {"the first attack", 100, 100, 0, true},
        {"more of it nearby", 200, 100, 10000, false},
        {"far away but too soon", 1500, 100, 5000, false},
        {"far away after 20 s", 1500, 100, 6000, true},
        {"near the new place", 1600, 100, 5000, false},
        {"back at the first place, too soon", 100, 100, 0, false},
        {"30 s after the first alert", 120, 100, 5000, true},
        {"29 s later in the same place", 120, 100, 29000, false},
    };
    for (const Step& s : steps) {
        // Only the sounds are emptied; the memory of past alerts runs on from step to step, so the
        // order of the rows matters.
        Sounds.clear();
        Hit_At(s.x, s.y, s.after);
        EXPECT_EQ(Sounds, s.sounds ? std::vector<i32>{field} : std::vector<i32>{}) << s.what;
    }
}

TEST_F(UnitHitAlert, AnAttackNearADropOffBuildingNamesTheBase) {
    const i32 tribe = GetTribeById(FOOT);
    HitUnit* depot = Make(TOWER, 0);
    DropOff = depot;
    for (auto [distance, sound] : {std::pair{499, 164 + tribe}, {500, 161 + tribe}}) {
        // Both hits fall on one spot with no time between them, so without the reset the second
        // would be silent.
        Reset_Attack_Alerts();
        Sounds.clear();
        // The hook gives the depot whatever its distance. At x 599 it is 499 away and the base
        // sound plays; at x 600 it is 500 away and the plain one does, so the limit itself is
        // outside.
        depot->Set_Position(static_cast<i16>(100 + distance), 100, 0);
        Hit_At(100, 100, 0);
        EXPECT_EQ(Sounds, std::vector<i32>{sound}) << distance;
    }
}

TEST_F(UnitHitAlert, OnlyAnEnemyShotAtALocalUnitAlerts) {
    World_Hooks.LocalTeam = [] { return 2; };
    Hit_At(100, 100, 0);
    // The hook is put back first, so the next two hits test the shooter instead: one of the unit's
    // own team, then none at all.
    World_Hooks.LocalTeam = nullptr;
    HitUnit* u = Make(FOOT, 0);
    Hit(u, Bullet(ARROW, Make(HEAVY, 0), 0));
    Hit(u, Bullet(ARROW, nullptr));
    EXPECT_TRUE(Sounds.empty());
}

TEST_F(UnitHitAlert, TheComputerPlayersHearOfHitsBetweenLiveUnits) {
    HitUnit* u = Make(FOOT, 0);
    HitUnit* shooter = Make(HEAVY, 1);
    const std::string event = "event 6 team 0 " + std::to_string(u->InstanceIndex()) + "<-" +
                              std::to_string(shooter->InstanceIndex());
    struct Case {
        u16 bullet;
        bool shooterDead;
        bool posted;
    };
    for (const Case& c :
         {Case{ARROW, false, true}, Case{3028, false, false}, Case{3223, false, false},
          Case{3246, false, false}, Case{ARROW, true, false}}) {
        Calls.clear();
        shooter->lifeState = c.shooterDead ? 1 : 0;
        Hit(u, Bullet(c.bullet, shooter));
        EXPECT_EQ(Called(event), c.posted) << c.bullet << (c.shooterDead ? " dead" : "");
    }
    Calls.clear();
    Hit(u, Bullet(ARROW, nullptr));
    // Without a shooter there is no pair to name, so any call starting with "event" is counted;
    // rfind at position 0 tests the beginning only.
    EXPECT_EQ(std::count_if(Calls.begin(), Calls.end(),
                            [](const std::string& s) { return s.rfind("event", 0) == 0; }),
              0);
}

TEST_F(UnitHitAlert, AMarkingShotShowsTheTargetWithTheShootersSight) {
    HitUnit* u = Make(FOOT, 0);
    u->Set_Position(300, 200, 0);
    HitUnit* shooter = Make(HEAVY, 1);
    StandInBullet* b = Bullet(ARROW, shooter);
    b->charges = 0x20;
    Hit(u, b);
    EXPECT_TRUE(Called("sight 300,200 " + std::to_string(shooter->GetSightRadiusIndex())));
    // Without this the first hit's entry would still be there and the check on the ownerless shot
    // would fail.
    Calls.clear();
    StandInBullet* ownerless = Bullet(ARROW, nullptr);
    ownerless->charges = 0x20;
    Hit(u, ownerless);
    EXPECT_FALSE(Called("sight 300,200 " + std::to_string(shooter->GetSightRadiusIndex())));
}

// Every second qualifying hit, a computer's worker asks to change kind.
TEST_F(UnitHitAlert, AComputerWorkerAsksForItsChangeOnTheSecondHit) {
    // Static so that the captureless hooks can read them; each case sets both anew.
    static i32 computer = 1;
    static i32 mayMake = 1;
    Unit_Hooks.isComputerTeam = [](i32) { return computer; };
    Unit_Hit_Hooks.canTeamMake = [](i32, i32 id) { return id == 1024 ? mayMake : 0; };
    struct Case {
        const char* what;
        i32 computer, mayMake;
        u32 mask1;
        bool flyingShooter;
        const char* orders;  // one letter a hit: o for an order
    };
    const Case cases[] = {
        {"every second hit", 1, 1, 0, false, "-o-o"},
        {"a human team's worker", 0, 1, 0, false, "----"},
        {"its team may not make the kind", 1, 0, 0, false, "----"},
        {"while building", 1, 1, 0x20000, false, "----"},
        {"while changing kind", 1, 1, 0x800, false, "----"},
        {"hit from the air", 1, 1, 0, true, "----"},
    };
    for (const Case& c : cases) {
        computer = c.computer;
        mayMake = c.mayMake;
        HitUnit* worker = Make(WORKER, 0, 100);
        worker->SetEffect(static_cast<i32>(c.mask1), 0);
        HitUnit* shooter = Make(c.flyingShooter ? FLYER : HEAVY, 1);
        std::string seen;
        for (i32 i = 0; i < 4; ++i) {
            // Emptied before each hit, so an order is credited to the hit that caused it. The HP
            // is refilled so that four hits do not wear the worker down.
            Calls.clear();
            worker->hp = 100;
            Hit(worker, Bullet(ARROW, shooter));
            seen += Called("1026 order 5000 1024") ? 'o' : '-';
        }
        EXPECT_EQ(seen, c.orders) << c.what;
    }
}

}  // namespace
