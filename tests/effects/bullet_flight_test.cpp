// A bullet from its order to its end: the one order it takes, the flight
// to a point or after an object, the instant hits of the movement-less
// kinds, and what it hands to the map's impact.
#include "tests/effects/bullet_fixture.h"

namespace bullet_test {
namespace {

using Flight = BulletEnv;

TEST_F(Flight, TakesOneOrderOfCode3000Only) {
    Target owner(FOOT, 100, 100, 0);
    Bullet* b = Make(ARROW, &owner, 100, 100);
    Cmd wrong = Order(400, 100, 0, 3001);
    EXPECT_EQ(b->AddCmd(&wrong), 0);
    EXPECT_EQ(b->GetTargetUnit(), nullptr);
    EXPECT_EQ(static_cast<Movement*>(b->GetMover())->GetState(), MOVE_STATE_IDLE);

    Cmd go = Order(400, 100);
    EXPECT_EQ(b->SetCmd(&go), 1);
    EXPECT_EQ(static_cast<Movement*>(b->GetMover())->GetState(), MOVE_STATE_MOVING);
    Cmd again = Order(100, 400);
    EXPECT_EQ(b->AddCmd(&again), 0);
    Run_Ticks(40);
    i16 p[3];
    b->GetPosition(p);
    EXPECT_EQ(p[0], 400);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(b->GetLifeState(), 1);
    // Ended, it waits for its deletion and takes no order.
    Cmd late = Order(100, 400);
    EXPECT_EQ(b->AddCmd(&late), 0);
}

// 300 pixels at 10 a tick: the 30th step reaches the point, the next
// finds the journey over and the impact comes, and goes to the units under it; the hit sound and
// effect follow, the owner's reference is given back and the bullet is deleted later.
TEST_F(Flight, FliesToThePointAndHandsItsImpactToTheMap) {
    char hitRow = 0;
    static SFXKeyedRow rows[] = {{BLAST, {nullptr, reinterpret_cast<const SFXDef*>(&hitRow)}},
                                 {0, {nullptr, nullptr}}};
    SFX_Tables.keyed[4] = rows;
    Impact_Hooks.createSFXAt = [](const SFXDef* e, i32 px, i32 py, i32) {
        Log.push_back("effect at " + std::to_string(px) + "," + std::to_string(py));
    };
    Target owner(FOOT, 100, 500, 0);
    Target near(FOOT, 420, 500);
    Target far(FOOT, 480, 500);
    Bullet* b = Make(BLAST, &owner, 100, 500);
    ASSERT_EQ(owner.GetRefCount(), 2);
    Cmd go = Order(400, 500);
    ASSERT_EQ(b->AddCmd(&go), 1);
    Run_Ticks(30);
    EXPECT_TRUE(Hits().empty());
    Run_Ticks(1);
    SFX_Tables.keyed[4] = nullptr;
    const std::string idx = std::to_string(near.InstanceIndex());
    EXPECT_EQ(Log, (std::vector<std::string>{
                       "hit " + idx + " by 3011 at 400,500 ground 25 weapon 2003 team 0 tick 31",
                       "sound 503 on 3011", "effect at 400,500"}));
    EXPECT_EQ(owner.GetRefCount(), 1);
    EXPECT_EQ(b->IsInserted(), 0);
    Run_Ticks(60);
    EXPECT_EQ(Live_Bullets(), 0);
}

// A chasing bullet follows its target and hits it where it has gone.
TEST_F(Flight, AimedBulletChasesItsTarget) {
    Target owner(FOOT, 100, 100, 0);
    Target prey(HOUND, 300, 100);
    Bullet* b = Make(ARROW, &owner, 100, 100);
    Set_Bullet_Aimed(b, 1);
    Cmd go = Order(300, 100, prey.InstanceIndex());
    ASSERT_EQ(b->AddCmd(&go), 1);
    Run_Ticks(5);
    prey.Move_To(300, 200);
    Run_Ticks(40);
    ASSERT_EQ(Hits().size(), 1u);
    EXPECT_NE(Hits()[0].find("at 300,200"), std::string::npos) << Hits()[0];
    EXPECT_EQ(prey.GetRefCount(), 1);
}

// A place shot names no object (actor 0); instance 0 far away is not hit
// by a single-target bullet.
TEST_F(Flight, PlaceShotWithActor0HitsOnlyWhatIsThere) {
    Target first(FOOT, 900, 900);
    ASSERT_EQ(first.InstanceIndex(), 0);
    Target owner(FOOT, 100, 100, 0);
    Bullet* b = Make(ARROW, &owner, 100, 100);
    Cmd go = Order(200, 100, 0);
    ASSERT_EQ(b->AddCmd(&go), 1);
    EXPECT_EQ(b->GetTargetUnit(), nullptr);
    Run_Ticks(20);
    EXPECT_TRUE(Hits().empty());
    EXPECT_EQ(b->GetLifeState(), 1);
}

// A bullet that cannot fly (speed 0) hits where it stands.
TEST_F(Flight, BulletThatCannotFlyHitsAtOnce) {
    Target owner(FOOT, 100, 100, 0);
    Target under(HOUND, 300, 100);
    Bullet* b = Make(BLAST, &owner, 300, 100);
    b->SetStatMultiplier(0.0f);
    Cmd go = Order(600, 100);
    ASSERT_EQ(b->AddCmd(&go), 1);
    ASSERT_EQ(Hits().size(), 1u);
    EXPECT_NE(Hits()[0].find("tick 0"), std::string::npos);
    EXPECT_EQ(b->GetLifeState(), 1);
}

// The delay from launch to hit of a movement-less bullet follows the
// firing weapon: melee 2 ticks, single-shot 20, other ranged 10.
TEST_F(Flight, MovementlessBulletHitsAfterItsWeaponsDelay) {
    const struct {
        u16 weapon;
        u32 ticks;
    } cases[] = {{SWORD, 2}, {SNIPER, 20}, {BOW, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapon);
        Log.clear();
        Target owner(FOOT, 100, 100, 0);
        Target prey(HOUND, 140, 100);
        Bullet* b = Make(STAB, &owner, 100, 100, c.weapon);
        EXPECT_EQ(b->GetMover(), nullptr);
        EXPECT_EQ(b->IsInserted(), 0);
        Set_Bullet_Aimed(b, 1);
        Cmd go = Order(140, 100, prey.InstanceIndex());
        const u32 launch = GameTick;
        ASSERT_EQ(b->AddCmd(&go), 1);
        EXPECT_EQ(prey.GetRefCount(), 2);
        // A second run of its step schedules no second hit.
        b->Process();
        Run_Ticks(static_cast<i32>(c.ticks) - 1);
        EXPECT_TRUE(Hits().empty());
        Run_Ticks(1);
        ASSERT_EQ(Hits().size(), 1u);
        EXPECT_NE(Hits()[0].find("tick " + std::to_string(launch + c.ticks)), std::string::npos);
        EXPECT_EQ(prey.GetRefCount(), 1);
        Run_Ticks(30);
        EXPECT_EQ(Hits().size(), 1u);
        Run_Ticks(61);
    }
}

// An instant hit lands on the target's position for the listed low kinds,
// 30 pixels higher for any other; without aiming, at the order's point.
TEST_F(Flight, InstantHitLandsOnOrAboveTheTarget) {
    const struct {
        u16 kind;
        i32 aimed;
        const char* at;
    } cases[] = {{HOUND, 1, "at 300,300"}, {FOOT, 1, "at 300,270"}, {FOOT, 0, "at 310,300"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Log.clear();
        Target owner(FOOT, 100, 100, 0);
        Target prey(c.kind, 300, 300);
        Bullet* b = Make(PIERCE, &owner, 100, 100, SWORD);
        Set_Bullet_Aimed(b, c.aimed);
        Cmd go = Order(310, 300, prey.InstanceIndex());
        ASSERT_EQ(b->AddCmd(&go), 1);
        Run_Ticks(2);
        i16 p[3];
        b->GetPosition(p);
        const std::string at = "at " + std::to_string(p[0]) + "," + std::to_string(p[1]);
        EXPECT_EQ(at, c.at);
        Run_Ticks(61);
    }
}

TEST_F(Flight, InstantShotAtADeadTargetIsFatal) {
    Target owner(FOOT, 100, 100, 0);
    Target prey(HOUND, 140, 100);
    prey.SetLifeState(1);
    Bullet* b = Make(STAB, &owner, 100, 100, SWORD);
    Set_Bullet_Aimed(b, 1);
    Cmd go = Order(140, 100, prey.InstanceIndex());
    EXPECT_EQ(Fatal_Of([&] { b->AddCmd(&go); }).code, 2053054);
    Run_Ticks(3);
}

// A shot sent back carries the sent-back mark, flies from the reflecting
// unit to the shooter's position and hits the shooter there.
TEST_F(Flight, SentBackShotIsMarkedAndHitsTheShooter) {
    Target reflector(FOOT, 100, 100, 2);
    Target shooter(HOUND, 300, 100, 1);
    ASSERT_EQ(PlaceWeaponAtTarget(&reflector, ARROW, BOW, &shooter), 1);
    K2Object* b = First_Bullet();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->IsReflected(), 1);
    EXPECT_EQ(b->GetOwner(), &reflector);
    EXPECT_EQ(b->GetTeam(), 2);
    Run_Ticks(25);
    ASSERT_EQ(Hits().size(), 1u);
    EXPECT_EQ(Hits()[0].rfind(
                  "hit " + std::to_string(shooter.InstanceIndex()) + " by 3010 at 300,100", 0),
              0u)
        << Hits()[0];
}

// The family's jobs run under their ids: the plain bullet's step ends its
// task at once, and the process job's one call finds an idle bullet with
// nothing to do.
TEST_F(Flight, JobsAreRegisteredUnderTheirIds) {
    EXPECT_EQ(LookupByID(JOB_BULLET_ARRIVE_INSTANT), &Bullet::ArriveInstant);
    EXPECT_EQ(LookupByID(JOB_BULLET_STEP), &Bullet_Step_Job);
    EXPECT_EQ(LookupByID(JOB_CALL_PROCESS), &Call_Process_Job);
    Target owner(FOOT, 100, 100, 0);
    Bullet* b = Make(BLAST, &owner, 100, 100);
    const i32 before = MajorScheduler->taskCount;
    AddTask(LookupByID(JOB_BULLET_STEP), b, nullptr, 1);
    AddTask(LookupByID(JOB_CALL_PROCESS), b, nullptr, 1);
    Run_Ticks(1);
    EXPECT_EQ(MajorScheduler->taskCount, before);
    EXPECT_EQ(b->GetLifeState(), 0);
    EXPECT_TRUE(Hits().empty());
}

}  // namespace
}  // namespace bullet_test
