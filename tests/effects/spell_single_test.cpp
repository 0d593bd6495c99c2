// The single-shot spells: the sword's hits along its way, the drain's
// return, the holy light's strike at its picture's frame, the mine's wait,
// and the movement-less curse and gas.
#include "tests/effects/spell_fixture.h"

namespace bullet_test {
namespace {

using SingleShot = SpellEnv;

class MaxHpDef : public ObjectDef {
  public:
    i32 GetID() const override { return 1058; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "CASTER"; }
    i32 GetMaxHP() const override { return 80; }
};

// A caster that notes the hit points it gains or loses.
class Caster : public Target {
  public:
    using Target::Target;
    void ChangeHP(i32 delta) override { Log.push_back("hp " + std::to_string(delta)); }
    ObjectDef* GetDefinition() override { return &def; }
    MaxHpDef def;
};

TEST_F(SingleShot, TheSwordHitsWhatItPassesAndOnly3242HidesItsHitEffects) {
    for (u16 id : {SWORD_BLADE, SWORD_QUIET}) {
        SCOPED_TRACE(id);
        Log.clear();
        Target owner(FOOT, 100, 100, 0);
        Target passed(FOOT, 200, 100);
        Bullet* b = Make(id, &owner, 100, 100);
        Cmd go = Order(300, 100);
        ASSERT_EQ(b->AddCmd(&go), 1);
        Run_Ticks(40);
        const size_t hits = Hits().size();
        EXPECT_GE(hits, 1u);
        EXPECT_EQ(Lines("sound").size(), hits);
        const std::vector<std::string> effects = Lines("effect at");
        EXPECT_EQ(effects.size(), id == SWORD_QUIET ? 1u : hits + 1);
        EXPECT_EQ(effects.back().rfind("effect at 300,100", 0), 0u);
        EXPECT_EQ(b->GetLifeState(), 1);
        EXPECT_EQ(b->Draw(0, Pack_XY(799, 599), 0), 0);
    }
}

// The drain takes its damage where it starts and carries it home: the
// 1058 caster gets a quarter, truncated; a missing caster gets nothing.
TEST_F(SingleShot, TheDrainCarriesItsDamageBackToItsCaster) {
    struct Case {
        u16 casterId;
        i32 victims;
        std::vector<std::string> gained;
    };
    for (const Case& c : {Case{1058, 1, {"hp 1"}}, Case{FOOT, 1, {"hp 7"}},
                          Case{FOOT, 2, {"hp 14"}}, Case{FOOT, 0, {"hp 0"}}}) {
        SCOPED_TRACE(c.casterId);
        Log.clear();
        Caster owner(c.casterId, 100, 100, 0);
        std::vector<std::unique_ptr<Target>> victims;
        for (i32 i = 0; i < c.victims; ++i)
            victims.push_back(std::make_unique<Target>(FOOT, 300 + 10 * i, 100));
        auto* b = static_cast<MagicDrainHP*>(Make(DRAIN, &owner, 300, 100));
        b->SetDamageScale(9);  // 25 x 9 / 30: 7 a unit
        Cmd go = Order(500, 500);
        ASSERT_EQ(b->AddCmd(&go), 1);
        EXPECT_EQ(b->Drained(), 7 * c.victims);
        // It flies to where its caster stood when it set out.
        owner.Move_To(100, 140);
        Run_Ticks(40);
        EXPECT_EQ(Lines("hp"), c.gained);
        i16 p[3];
        b->GetPosition(p);
        EXPECT_EQ(p[0], 100);
        EXPECT_EQ(p[1], 100);
        EXPECT_TRUE(Lines("effect at").empty());
    }
    Target victim(FOOT, 300, 100);
    Log.clear();
    Bullet* orphan = Make(DRAIN, &victim, 300, 100);
    Set_Bullet_Owner(orphan, nullptr);
    victim.Release(0, 0);
    Cmd go = Order(100, 100);
    ASSERT_EQ(orphan->AddCmd(&go), 1);
    Run_Ticks(60);
    EXPECT_TRUE(Lines("hp").empty());
    EXPECT_EQ(orphan->GetLifeState(), 1);
}

// The light shows its picture on arrival and strikes when the picture
// reaches frame 8, once.
TEST_F(SingleShot, TheHolyLightStrikesWhenItsPictureReachesFrame8) {
    Target owner(FOOT, 100, 100, 0);
    Target victim(FOOT, 300, 100);
    auto* b = static_cast<HolyLight*>(Make(HOLY, &owner, 100, 100));
    Cmd go = Order(300, 100);
    ASSERT_EQ(b->AddCmd(&go), 1);
    FXImg* picture = nullptr;
    for (i32 i = 0; i < 400 && !picture; ++i) {
        Run_Ticks(1);
        for (i32 k = 0; k < _gMaxInstances && !picture; ++k)
            if (InstTbl[k] && InstTbl[k]->GetMajorType() == MAJOR_FXIMG)
                picture = static_cast<FXImg*>(InstTbl[k]);
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(b->Phase(), 1);
    EXPECT_EQ(b->GetRefCount(), 2);
    i32 frameAtHit = -1;
    for (i32 i = 0; i < 60 && frameAtHit < 0; ++i) {
        Run_Ticks(1);
        if (!Hits().empty()) frameAtHit = picture->GetFrame();
    }
    EXPECT_EQ(frameAtHit, HOLY_LIGHT_TRIGGER);
    EXPECT_EQ(b->GetLifeState(), 1);
    Run_Ticks(100);
    EXPECT_EQ(Hits().size(), 1u);
}

// The mine animates every 2 ticks while nobody comes; the first unit in
// its area takes the blast, and the caster pays with its full hit points.
TEST_F(SingleShot, TheMineWaitsThenExplodesOnTheFirstUnit) {
    Caster owner(FOOT, 100, 100, 0);
    Target walker(FOOT, 600, 600);
    K2Object* m = Create_Bullet(MINE, Pack_XY(300, 300), 0, 0);
    ASSERT_NE(m, nullptr);
    Set_Bullet_Owner(m, &owner);
    owner.AddRef(MINE, 1);
    m->SetTargetObject(BOW);
    Run_Ticks(100);
    EXPECT_TRUE(Hits().empty());
    EXPECT_EQ(m->GetLifeState(), 0);
    walker.Move_To(310, 300);
    Run_Ticks(2);
    EXPECT_EQ(Hits().size(), 1u);
    EXPECT_EQ(Lines("hp"), (std::vector<std::string>{"hp -80"}));
    EXPECT_EQ(m->GetLifeState(), 1);
    Run_Ticks(10);
    EXPECT_EQ(Hits().size(), 1u);
}

TEST_F(SingleShot, AMineIsDrawnOnlyForItsControllersAndObservers) {
    Target owner(FOOT, 100, 100, 2);
    Bullet* m = Make(MINE, &owner, 300, 300);
    struct Case {
        i32 controlledTeam;
        i32 draws;
    };
    for (const Case& c : {Case{0, 0}, Case{2, 1}}) {
        static i32 controlled;
        controlled = c.controlledTeam;
        World_Hooks.CanUsePlayerControl = [](i32 team) { return team == controlled ? 1 : 0; };
        Posed_Draws = 0;
        const i32 result = m->Draw(0, Pack_XY(799, 599), 0);
        if (c.draws == 0) EXPECT_EQ(result, 1);
        EXPECT_EQ(Posed_Draws, c.draws) << c.controlledTeam;
    }
}

// Curse and gas have no flight: they hit like movement-less bullets.
TEST_F(SingleShot, CurseAndGasHitThroughTheInstantPath) {
    for (u16 id : {CURSE, GAS}) {
        SCOPED_TRACE(id);
        Log.clear();
        Target owner(FOOT, 100, 100, 0);
        Target victim(FOOT, 300, 100);
        Bullet* b = Make(id, &owner, 100, 100, SWORD);
        Cmd go = Order(300, 100);
        ASSERT_EQ(b->AddCmd(&go), 1);
        Run_Ticks(5);
        EXPECT_EQ(Hits().size(), 1u);
        EXPECT_EQ(b->GetLifeState(), 1);
    }
}

}  // namespace
}  // namespace bullet_test
