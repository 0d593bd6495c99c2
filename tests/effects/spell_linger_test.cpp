// The lingering spells: when each pulse strikes after the arrival, how long
// the mist's region stands, where the web lands, and the arrival of a spell
// that cannot fly.
#include "tests/effects/spell_fixture.h"

namespace bullet_test {
namespace {

using Linger = SpellEnv;

std::vector<i32> After(const std::vector<i32>& ticks, i32 start) {
    std::vector<i32> out;
    for (i32 t : ticks) out.push_back(t - start);
    return out;
}

TEST_F(Linger, FireBurnsSixPulsesAndLocustsStrikeEvery30TicksFor450) {
    struct Case {
        u16 id;
        std::vector<i32> offsets;
    };
    std::vector<i32> swarm;
    for (i32 t = 2; t <= 452; t += 30) swarm.push_back(t);
    for (const Case& c : {Case{FIRE, {2, 16, 30, 44, 58, 72}}, Case{LOCUST, swarm}}) {
        SCOPED_TRACE(c.id);
        Log.clear();
        Target owner(FOOT, 100, 100, 0);
        Target victim(FOOT, 300, 100);
        Bullet* b = Make(c.id, &owner, 100, 100);
        Cmd go = Order(300, 100);
        ASSERT_EQ(b->AddCmd(&go), 1);
        const i32 arrival = Run_Until_Gone(b);
        EXPECT_EQ(Lines("effect at"),
                  (std::vector<std::string>{"effect at 300,100 tick " + std::to_string(arrival)}));
        // Off the map, it refuses any further order while it burns.
        Cmd again = Order(100, 100);
        EXPECT_EQ(b->AddCmd(&again), 0);
        Run_Ticks(c.offsets.back() - 1);
        EXPECT_EQ(b->GetLifeState(), 0);
        Run_Ticks(1);
        EXPECT_EQ(b->GetLifeState(), 1);
        EXPECT_EQ(owner.GetRefCount(), 1);
        Run_Ticks(100);
        EXPECT_EQ(After(Hit_Ticks(), arrival), c.offsets);
        EXPECT_EQ(Live_Bullets(), 0);
    }
}

// The swarm without a mover has no linger: it takes the family's instant
// path, one hit and the end.
TEST_F(Linger, AStillSwarmHitsOnceThroughTheInstantPath) {
    Target owner(FOOT, 100, 100, 0);
    Target victim(FOOT, 300, 100);
    Bullet* b = Make(LOCUST_STILL, &owner, 100, 100, SWORD);
    Cmd go = Order(300, 100);
    ASSERT_EQ(b->AddCmd(&go), 1);
    Run_Ticks(5);
    EXPECT_EQ(b->GetLifeState(), 1);
    Run_Ticks(600);
    EXPECT_EQ(Hit_Ticks(), (std::vector<i32>{2}));
}

TEST_F(Linger, MistSuppressesAttacksFor900TicksAndHitsNobody) {
    Target owner(FOOT, 100, 100, 0);
    Target victim(FOOT, 300, 100);
    Bullet* b = Make(MIST, &owner, 100, 100);
    Cmd go = Order(300, 100);
    ASSERT_EQ(b->AddCmd(&go), 1);
    i32 arrival = -1;
    for (i32 i = 0; i < 100 && arrival < 0; ++i) {
        Run_Ticks(1);
        if (DeAttackCount == 1) arrival = static_cast<i32>(GameTick);
    }
    ASSERT_GT(arrival, 0);
    EXPECT_EQ(DeAttack_IsInRegion(&victim), 1);
    Run_Ticks(899);
    EXPECT_EQ(DeAttackCount, 1);
    Run_Ticks(1);
    EXPECT_EQ(DeAttackCount, 0);
    EXPECT_EQ(b->GetLifeState(), 1);
    EXPECT_TRUE(Hits().empty());
}

// The web ignores its target's flight: it lands on the order's point and
// shows its effect where its caster stands at that moment; it lies there
// unseen for 300 ticks.
TEST_F(Linger, TheWebLandsOnTheOrdersPointAndShowsItsEffectAtTheCaster) {
    Target owner(FOOT, 100, 100, 0);
    Target prey(FOOT, 300, 100);
    Bullet* b = Make(WEB, &owner, 100, 100);
    Set_Bullet_Aimed(b, 1);
    Cmd go = Order(300, 100, prey.InstanceIndex());
    ASSERT_EQ(b->AddCmd(&go), 1);
    Run_Ticks(3);
    prey.Move_To(340, 100);
    owner.Move_To(120, 160);
    Run_Ticks(40);
    i16 p[3];
    b->GetPosition(p);
    EXPECT_EQ(p[0], 300);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(Lines("web effect"), (std::vector<std::string>{"web effect at 120,160"}));
    EXPECT_EQ(b->IsInserted(), 1);
    EXPECT_EQ(b->Draw(0, Pack_XY(799, 599), 0), 1);
    Run_Ticks(250);
    EXPECT_EQ(b->GetLifeState(), 0);
    Run_Ticks(60);
    EXPECT_EQ(b->GetLifeState(), 1);
}

// A fire whose mover cannot start lands where it stands and burns there.
TEST_F(Linger, AFireThatCannotFlyArrivesAtOnce) {
    Target owner(FOOT, 100, 100, 0);
    Target victim(FOOT, 220, 100);
    auto* b = static_cast<FireBreath*>(Make(FIRE, &owner, 200, 100));
    b->SetStatMultiplier(0.0f);  // no speed: the mover refuses the journey
    Cmd go = Order(300, 100);
    ASSERT_EQ(b->AddCmd(&go), 1);
    EXPECT_EQ(b->IsInserted(), 0);
    Run_Ticks(72);
    EXPECT_EQ(Hit_Ticks().size(), 6u);
    EXPECT_EQ(b->PulsesLeft(), 0);
    EXPECT_EQ(b->GetLifeState(), 1);
}

}  // namespace
}  // namespace bullet_test
