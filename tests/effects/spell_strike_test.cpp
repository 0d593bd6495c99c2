// The striking spells: the beam's stretch and aim, the storm's strikes by
// the number of enemy units around it, its late hit, and the zigzag chain.
#include <cmath>
#include <memory>

#include "tests/effects/spell_fixture.h"

namespace bullet_test {
namespace {

using Strike = SpellEnv;

constexpr u16 TALL = 1104;

TEST_F(Strike, TheBeamStretchesToItsTargetAndStrikesTallOnesLower) {
    struct Case {
        u16 targetId;
        i32 hitY;
    };
    for (const Case& c : {Case{TALL, 130}, Case{FOOT, 100}}) {
        SCOPED_TRACE(c.targetId);
        Log.clear();
        Target owner(FOOT, 100, 100, 0);
        Target victim(c.targetId, 300, 100);
        auto* b = static_cast<Lightning*>(Make(BEAM, &owner, 100, 100));
        EXPECT_EQ(b->IsInserted(), 0);
        Set_Bullet_Aimed(b, 1);
        Cmd go = Order(300, 100, victim.InstanceIndex());
        ASSERT_EQ(b->AddCmd(&go), 1);
        const i32 dy = c.hitY - 100;
        EXPECT_FLOAT_EQ(b->Stretch(),
                        static_cast<float>(std::sqrt(200.0 * 200 + dy * dy) / BEAM_HEIGHT));
        EXPECT_FLOAT_EQ(b->GetHeading(), static_cast<float>(std::atan2(dy, 200)) - 1.57079632675f);
        EXPECT_EQ(b->IsInserted(), 1);
        i16 p[3];
        b->GetPosition(p);
        EXPECT_EQ(p[0], 100);
        EXPECT_EQ(Lines("effect at"),
                  (std::vector<std::string>{"effect at 300," + std::to_string(c.hitY) + " tick " +
                                            std::to_string(GameTick)}));
        // The frames play out every 2 ticks, then the beam goes.
        Run_Ticks(2 * (BEAM_FRAMES - 1));
        EXPECT_EQ(b->GetLifeState(), 0);
        Run_Ticks(2);
        EXPECT_EQ(b->GetLifeState(), 1);
    }
}

TEST_F(Strike, ABeamOfZeroLengthHasStretch0) {
    Target owner(FOOT, 100, 100, 0);
    auto* b = static_cast<Lightning*>(Make(BEAM, &owner, 100, 100));
    Cmd go = Order(100, 100);
    ASSERT_EQ(b->AddCmd(&go), 1);
    EXPECT_EQ(b->Stretch(), 0.0f);
    EXPECT_FLOAT_EQ(b->GetHeading(), static_cast<float>(std::atan2(0, 0)) - 1.57079632675f);
    // A second order is refused: the beam has struck.
    EXPECT_EQ(b->Process(), 0);
    // It plays out and goes while its caster stands.
    Run_Ticks(2 * BEAM_FRAMES);
    EXPECT_EQ(b->GetLifeState(), 1);
}

// With n enemy units around its point the storm shows n unit strikes and
// (30 - n) / 2 random ones at height 200, 10 ticks apart each.
TEST_F(Strike, TheStormsRandomStrikesShrinkWithTheEnemiesAround) {
    struct Case {
        i32 enemies;
        size_t unitStrikes;
        size_t randomStrikes;
    };
    for (const Case& c : {Case{0, 0, 15}, Case{29, 29, 0}, Case{30, 30, 0}, Case{33, 30, 0}}) {
        SCOPED_TRACE(c.enemies);
        Log.clear();
        Target owner(FOOT, 100, 100, 0);
        std::vector<std::unique_ptr<Target>> around;
        for (i32 i = 0; i < c.enemies; ++i)
            around.push_back(std::make_unique<Target>(FOOT, 290 + i % 6 * 4, 90 + i / 6 * 4));
        Bullet* b = Make(STORM, &owner, 100, 100);
        Cmd go = Order(300, 100);
        // The storm's step answers 0 while it flies.
        ASSERT_EQ(b->AddCmd(&go), 0);
        ASSERT_EQ(static_cast<Movement*>(b->GetMover())->GetState(), MOVE_STATE_MOVING);
        Run_Ticks(40);
        size_t high = 0;
        size_t low = 0;
        i32 lastDelay = -10;
        for (const std::string& line : Lines("strike at")) {
            (line.find(",200 after") != std::string::npos ? high : low) += 1;
            const i32 delay = std::stoi(line.substr(line.rfind(' ') + 1));
            EXPECT_EQ(delay % 10, 0);
            lastDelay = delay;
        }
        (void)lastDelay;
        EXPECT_EQ(low, c.unitStrikes);
        EXPECT_EQ(high, c.randomStrikes);
        EXPECT_EQ(Hits().size(), c.unitStrikes);
        EXPECT_EQ(b->GetLifeState(), 1);
    }
}

// The 3230 storm hits 30 ticks after its strikes.
TEST_F(Strike, TheLateStormHits30TicksAfterItsStrikes) {
    Target owner(FOOT, 100, 100, 0);
    Target victim(FOOT, 300, 100);
    auto* b = static_cast<MultiLightning*>(Make(STORM_LATE, &owner, 100, 100));
    Cmd go = Order(300, 100);
    ASSERT_EQ(b->AddCmd(&go), 0);
    i32 strikesAt = -1;
    for (i32 i = 0; i < 60 && strikesAt < 0; ++i) {
        Run_Ticks(1);
        if (!Lines("strike at").empty()) strikesAt = static_cast<i32>(GameTick);
    }
    ASSERT_GT(strikesAt, 0);
    EXPECT_EQ(b->Phase(), 1);
    EXPECT_TRUE(Hits().empty());
    Run_Ticks(40);
    EXPECT_EQ(Hit_Ticks(), (std::vector<i32>{strikesAt + 30}));
}

// The movement-less storm also strikes up to 4 enemy units where it starts.
TEST_F(Strike, TheStillStormStrikesFourUnitsAroundItsStart) {
    Target owner(FOOT, 100, 100, 0);
    std::vector<std::unique_ptr<Target>> around;
    for (i32 i = 0; i < 6; ++i) around.push_back(std::make_unique<Target>(FOOT, 300 + i, 100));
    Bullet* b = Make(STORM_STILL, &owner, 300, 100, SWORD);
    Cmd go = Order(300, 100);
    ASSERT_EQ(b->AddCmd(&go), 1);
    EXPECT_EQ(
        Lines("strike at"),
        (std::vector<std::string>{"strike at 300,100,0 after 0", "strike at 301,100,0 after 10",
                                  "strike at 302,100,0 after 20", "strike at 303,100,0 after 30"}));
    Run_Ticks(5);
    EXPECT_EQ(b->GetLifeState(), 1);
}

TEST_F(Strike, AZigZagJumpsToTheNextEnemyWithin150AndEndsWithoutOne) {
    Target owner(FOOT, 100, 100, 0);
    Target first(FOOT, 300, 100);
    Bullet* b = Make(ZIGZAG, &owner, 100, 100);
    Set_Bullet_Aimed(b, 1);
    Cmd go = Order(300, 100, first.InstanceIndex());
    ASSERT_EQ(b->AddCmd(&go), 1);
    Run_Ticks(40);
    EXPECT_EQ(Hits().size(), 1u);
    EXPECT_EQ(Live_Bullets(), 1);  // the ended link, waiting for deletion
    EXPECT_EQ(b->GetLifeState(), 1);

    Log.clear();
    Target second(FOOT, 400, 100);
    Bullet* c = Make(ZIGZAG, &owner, 100, 100);
    Set_Bullet_Aimed(c, 1);
    Cmd again = Order(300, 100, first.InstanceIndex());
    ASSERT_EQ(c->AddCmd(&again), 1);
    Run_Ticks(30);
    ASSERT_FALSE(Hits().empty());
    ZigZag* link = nullptr;
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (auto* z = dynamic_cast<ZigZag*>(InstTbl[i]); z && z != c && z->GetLifeState() == 0)
            link = z;
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Parity(), 1);
    EXPECT_EQ(link->GetOwner(), &owner);
    EXPECT_EQ(link->GetWeaponId(), BOW);
    EXPECT_EQ(link->GetTargetUnit(), &second);
    // The chain ends, and releases its owner, while the owner still stands.
    Run_Ticks(61);
    // A link may still be on its way between the two targets: it ends here,
    // before the targets it points at go.
    for (i32 i = 0; i < _gMaxInstances; ++i)
        if (auto* z = dynamic_cast<ZigZag*>(InstTbl[i]); z && z->GetLifeState() == 0) z->Destroy();
    Run_Ticks(61);
}

}  // namespace
}  // namespace bullet_test
