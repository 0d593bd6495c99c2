// The spells' saved blocks: each class's own fields come back and save the
// same again, and a damaged own field or a short block fails the load with
// the class's code.
#include <cstring>

#include "core/save/save_load_manager.h"
#include "tests/effects/effect_save.h"
#include "tests/effects/spell_fixture.h"

namespace bullet_test {
namespace {

class SpellSave : public SpellEnv {
  protected:
    std::string Save_One(K2Object* b) const {
        return effect_save::Save_Part(dir, [&](SaveLoadManager* s) { return b->SL(s); });
    }
    // Loads into the empty object of the id's class standing in the saved
    // one's table slot; the fatal code the load stops with, or 0.
    i32 Load_One(const std::string& block, K2Object* saved) {
        loaded = MakeBullet(static_cast<u16>(saved->ID()));
        kept.push_back(loaded);
        const i32 slot = saved->InstanceIndex();
        InstTbl[slot] = loaded;
        const i32 code = Fatal_Of([&] {
                             loadResult = effect_save::Load_Part(
                                 dir, block, [&](SaveLoadManager* s) { return loaded->SL(s); });
                         }).code;
        InstTbl[slot] = saved;
        return code;
    }
    i32 loadResult = -1;  // what the last Load_One's SL answered
    // The loaded objects stay on the game heap; their movers do not.
    void TearDown() override {
        for (K2Object* o : kept) delete static_cast<Movement*>(o->GetMover());
        SpellEnv::TearDown();
    }
    static std::string Patched(std::string block, size_t fromEnd, u8 value) {
        block[block.size() - fromEnd] = static_cast<char>(value);
        return block;
    }
    Bullet* Launched(u16 id, Target& owner, i32 ticks, i32 toX = 300) {
        Bullet* b = Make(id, &owner, 100, 100);
        Cmd go = Order(toX, 100);
        b->AddCmd(&go);
        Run_Ticks(ticks);
        return b;
    }

    // A damaged block fails the load plainly: SL answers 0, nothing stops.
    bool Refused(const std::string& block, K2Object* saved) {
        return Load_One(block, saved) == 0 && loadResult == 0;
    }

    K2Object* loaded = nullptr;
    std::vector<K2Object*> kept;
};

TEST_F(SpellSave, EachClassLoadsItsOwnFieldsAndSavesTheSameAgain) {
    Target owner(FOOT, 100, 100, 0);
    Target victim(FOOT, 300, 100);
    // Saved when they linger or wait: a journey's task is only found again
    // by the mover that saved it.
    auto* fire = static_cast<FireBreath*>(Launched(FIRE, owner, 0));
    auto* drain = static_cast<MagicDrainHP*>(Make(DRAIN, &owner, 300, 100));
    Cmd home = Order(0, 0);
    drain->AddCmd(&home);
    auto* beam = static_cast<Lightning*>(Launched(BEAM, owner, 0));
    auto* storm = static_cast<MultiLightning*>(Launched(STORM_LATE, owner, 0));
    auto* web = Launched(WEB, owner, 0);
    auto* light = Launched(HOLY, owner, 0, 110);
    auto* mist = Launched(MIST, owner, 0);
    auto* swarm = Launched(LOCUST, owner, 0);
    auto* mine = Make(MINE, &owner, 500, 500);
    auto* zig = Make(ZIGZAG, &owner, 100, 100);
    auto* curse = Make(CURSE, &owner, 100, 100);
    auto* sword = Make(SWORD_BLADE, &owner, 100, 100);
    Run_Ticks(25);
    ASSERT_LT(fire->PulsesLeft(), FIRE_BREATH_PULSES);
    ASSERT_EQ(storm->Phase(), 1);
    ASSERT_EQ(static_cast<HolyLight*>(light)->Phase(), 1);
    for (Bullet* b : std::vector<Bullet*>{fire, drain, beam, storm, web, light, mine, zig, curse,
                                          mist, swarm, sword}) {
        SCOPED_TRACE(b->ID());
        const std::string block = Save_One(b);
        ASSERT_EQ(Load_One(block, b), 0);
        loaded->AfterLoad();  // the mover finds its task again
        EXPECT_EQ(Save_One(loaded), block);
    }
    Load_One(Save_One(fire), fire);
    EXPECT_EQ(static_cast<FireBreath*>(loaded)->PulsesLeft(), fire->PulsesLeft());
    Load_One(Save_One(drain), drain);
    EXPECT_EQ(static_cast<MagicDrainHP*>(loaded)->Drained(), 25);
    Load_One(Save_One(beam), beam);
    EXPECT_EQ(static_cast<Lightning*>(loaded)->Stretch(), beam->Stretch());
    Load_One(Save_One(storm), storm);
    EXPECT_EQ(static_cast<MultiLightning*>(loaded)->Phase(), 1);
    Run_Ticks(600);
}

// Own fields out of their range fail the load plainly, and so does a block
// cut short.
TEST_F(SpellSave, DamagedOwnFieldsAndShortBlocksFailTheLoad) {
    Target owner(FOOT, 100, 100, 0);
    struct Case {
        u16 id;
        u8 bad;
    };
    for (const Case& c : {Case{FIRE, 7}, Case{HOLY, 2}, Case{STORM, 2}, Case{ZIGZAG, 2}}) {
        SCOPED_TRACE(c.id);
        Bullet* b = Make(c.id, &owner, 100, 100);
        const std::string block = Save_One(b);
        EXPECT_TRUE(Refused(Patched(block, 1, c.bad), b));
        EXPECT_TRUE(Refused(block.substr(0, block.size() - 1), b));
        EXPECT_EQ(Load_One(Patched(block, 1, 0), b), 0);
        EXPECT_EQ(loadResult, 1);
    }
    // The web's object slot must name a live instance.
    Bullet* web = Make(WEB, &owner, 100, 100);
    const std::string block = Save_One(web);
    const i32 empty = 4000;
    std::string bad = block;
    std::memcpy(&bad[bad.size() - 4], &empty, 4);
    EXPECT_TRUE(Refused(bad, web));
    const i32 ownerIndex = owner.InstanceIndex();
    std::memcpy(&bad[bad.size() - 4], &ownerIndex, 4);
    EXPECT_EQ(Load_One(bad, web), 0);
    EXPECT_EQ(loadResult, 1);
    EXPECT_TRUE(Refused(block.substr(0, block.size() - 2), web));
    // The drain's amount follows three parts of its own.
    Bullet* drain = Make(DRAIN, &owner, 100, 100);
    const std::string drained = Save_One(drain);
    EXPECT_TRUE(Refused(drained.substr(0, drained.size() - 1), drain));
    // A block too short for the common object part fails the load plainly.
    Bullet* light = Make(MINE, &owner, 100, 100);
    EXPECT_TRUE(Refused(Save_One(light).substr(0, 3), light));
}

}  // namespace
}  // namespace bullet_test
