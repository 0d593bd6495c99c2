// A bullet's saved block: what a load restores (and the one mark it drops),
// and the damaged blocks a load refuses.
#include <cstring>

#include "core/save/save_load_manager.h"
#include "tests/effects/bullet_fixture.h"
#include "tools/sav_writer.h"

namespace bullet_test {
namespace {

constexpr u32 BLOCK = 1000;

// A bullet made empty for loading whose instance index the test can drop,
// so that deleting it leaves the table's slot to the bullet it stood in for.
class OpenBullet : public Bullet {
  public:
    void Forget_Index() { instanceIndex = -1; }
};

class BulletSave : public BulletEnv {
  protected:
    std::string Save(K2Object* b) const {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file("B").c_str()), 1);
        EXPECT_EQ(s.BeginBlock(BLOCK), 1);
        EXPECT_EQ(b->SL(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        s.Close();
        const std::string file = dir.read("B.SAV");
        const SavEntry e = Sav_Read_Entry(file, BLOCK);
        return file.substr(e.offset + 4, e.length - 4);
    }
    // Loads the block into a new empty bullet standing in the table slot of
    // the saved one; the fatal code the load stops with, or 0.
    i32 Load(const std::string& block, K2Object* saved) {
        EXPECT_TRUE(SavWriter().block(BLOCK, block).save(dir.file("L.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("L").c_str()), 1);
        EXPECT_EQ(s.GotoBlock(BLOCK), 1);
        const i32 slot = saved->InstanceIndex();
        loaded = new OpenBullet;
        InstTbl[slot] = loaded;
        const i32 code = Fatal_Of([&] { loaded->SL(&s); }).code;
        InstTbl[slot] = saved;
        return code;
    }
    void TearDown() override {
        if (loaded) {
            loaded->Forget_Index();
            delete loaded;
        }
        BulletEnv::TearDown();
    }
    static void Put_I32(std::string& block, std::size_t at, i32 v) {
        std::memcpy(&block[at], &v, 4);
    }

    OpenBullet* loaded = nullptr;
};

// Everything comes back but the sent-back mark: a reloaded shot may be
// sent back again.
TEST_F(BulletSave, LoadRestoresTheBulletButNotItsReflectedMark) {
    Target owner(FOOT, 100, 100, 3);
    Bullet* b = Make(ARROW, &owner, 200, 150, SNIPER);
    b->SetDamageScale(15);
    b->SetStatModifier(-4);
    b->SetStatMultiplier(1.25f);
    b->SetChargeFlags(0x10000);
    Set_Bullet_Reflected(b);
    ASSERT_EQ(b->IsReflected(), 1);
    const std::string block = Save(b);
    ASSERT_EQ(Load(block, b), 0);
    EXPECT_EQ(loaded->IsReflected(), 0);
    EXPECT_EQ(loaded->GetOwner(), &owner);
    EXPECT_EQ(loaded->GetTeam(), 3);
    EXPECT_EQ(loaded->GetWeaponId(), SNIPER);
    EXPECT_EQ(loaded->GetGroundDamage(), 12);
    EXPECT_EQ(loaded->GetAirDamage(), 5);
    EXPECT_EQ(loaded->GetStatModifier(), -4);
    EXPECT_EQ(loaded->GetSpeed(), 375.0f);
    EXPECT_EQ(loaded->GetSplashRadius(), 30);
    EXPECT_EQ(loaded->GetDefinition(), b->GetDefinition());
    EXPECT_EQ(loaded->GetShape(), b->GetShape());
    ASSERT_NE(loaded->GetMover(), nullptr);
    EXPECT_EQ(static_cast<Movement*>(loaded->GetMover())->GetOwner(), loaded);
    // Saved again it gives the same block: only the dropped mark differs
    // from the first save, and that was never written.
    const i32 slot = b->InstanceIndex();
    InstTbl[slot] = loaded;
    EXPECT_EQ(Save(loaded), block);
    InstTbl[slot] = b;
}

// A bullet on its way to an object: the target is found again, and the
// mover comes back with its journey.
TEST_F(BulletSave, FlyingBulletLoadsItsOrderAndJourney) {
    Target owner(FOOT, 100, 100, 0);
    Target prey(HOUND, 400, 100);
    Bullet* b = Make(ARROW, &owner, 100, 100);
    Set_Bullet_Aimed(b, 1);
    Cmd go = Order(400, 100, prey.InstanceIndex());
    ASSERT_EQ(b->AddCmd(&go), 1);
    Run_Ticks(5);
    ASSERT_EQ(Load(Save(b), b), 0);
    EXPECT_EQ(loaded->GetTargetUnit(), &prey);
    EXPECT_EQ(loaded->IsAimedHigh(), 1);
    auto* m = static_cast<Movement*>(loaded->GetMover());
    EXPECT_EQ(m->GetState(), MOVE_STATE_MOVING);
    EXPECT_EQ(m->GetTargetObject(), &prey);
    EXPECT_EQ(m->GetStepsLeft(), static_cast<Movement*>(b->GetMover())->GetStepsLeft());
    Run_Ticks(40);
}

// Offsets from the end of a movement-less bullet's block (no mover block).
constexpr std::size_t ORDER_STATE_FROM_END = 77;
constexpr std::size_t ACTOR_FROM_END = 62;
constexpr std::size_t TEAM_FROM_END = 34;
constexpr std::size_t AIMED_FROM_END = 26;
constexpr std::size_t NO_MOVEMENT_FROM_END = 16;
constexpr std::size_t OWNER_FROM_END = 8;
constexpr std::size_t CHECK_FROM_END = 4;

TEST_F(BulletSave, DamagedBlocksAreRefused) {
    const struct {
        const char* what;
        std::size_t fromEnd;
        i32 value;
        i32 code;
    } cases[] = {
        {"check value", CHECK_FROM_END, 588589, 510014},
        {"owner in an empty slot", OWNER_FROM_END, 9000, 543656},
        {"owner outside the table", OWNER_FROM_END, 1 << 20, 543656},
        {"order state", ORDER_STATE_FROM_END, 7, 543656},
        {"team", TEAM_FROM_END, 9, 543656},
        {"movement flag of a movement-less id", NO_MOVEMENT_FROM_END, 0, 543656},
        {"target of an aimed bullet in an empty slot", ACTOR_FROM_END, 9000, 543656},
    };
    Target owner(FOOT, 100, 100, 0);
    Target prey(HOUND, 140, 100);
    Bullet* b = Make(STAB, &owner, 100, 100, SWORD);
    Set_Bullet_Aimed(b, 1);
    Cmd go = Order(140, 100, prey.InstanceIndex());
    ASSERT_EQ(b->AddCmd(&go), 1);
    const std::string block = Save(b);
    ASSERT_EQ(Load(block, b), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = block;
        Put_I32(bad, bad.size() - c.fromEnd, c.value);
        loaded->Forget_Index();
        delete loaded;
        EXPECT_EQ(Load(bad, b), c.code);
    }
    // A block cut short fails too.
    loaded->Forget_Index();
    delete loaded;
    EXPECT_EQ(Load(block.substr(0, block.size() - 6), b), 543656);
    std::string unaimed = block;
    unaimed[unaimed.size() - AIMED_FROM_END] = 2;
    loaded->Forget_Index();
    delete loaded;
    EXPECT_EQ(Load(unaimed, b), 543656);
    Run_Ticks(3);
}

}  // namespace
}  // namespace bullet_test
