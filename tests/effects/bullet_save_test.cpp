// A bullet's saved block: what a load restores (and the one mark it drops),
// and the damaged blocks a load refuses.
#include <functional>

#include "core/save/save_load_manager.h"
#include "tests/effects/bullet_fixture.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/sav_writer.h"
#include "tools/records/bullet_save_record.h"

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
    // the saved one; the fatal code the load stops with, or 0. What SL
    // answered is kept in loadResult.
    i32 Load(const std::string& block, K2Object* saved) {
        EXPECT_TRUE(SavWriter().block(BLOCK, block).save(dir.file("L.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("L").c_str()), 1);
        EXPECT_EQ(s.GotoBlock(BLOCK), 1);
        const i32 slot = saved->InstanceIndex();
        Drop_Loaded();
        loaded = new OpenBullet;
        InstTbl[slot] = loaded;
        const i32 code = Fatal_Of([&] { loadResult = loaded->SL(&s); }).code;
        InstTbl[slot] = saved;
        return code;
    }
    i32 loadResult = -1;
    void Drop_Loaded() {
        if (!loaded) return;
        loaded->Forget_Index();
        delete loaded;
        loaded = nullptr;
    }
    void TearDown() override {
        Drop_Loaded();
        BulletEnv::TearDown();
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
    // The journey's task in the ring drives the saved bullet's mover: the
    // loaded bullet refuses it, and takes it once it drives its own.
    Task* journey = static_cast<Movement*>(b->GetMover())->GetTask();
    ASSERT_NE(journey, nullptr);
    EXPECT_EQ(loaded->AfterLoad(), 0);
    ASSERT_EQ(Load(Save(b), b), 0);
    journey->firstArg = loaded->GetMover();
    EXPECT_EQ(loaded->AfterLoad(), 1);
    EXPECT_EQ(static_cast<Movement*>(loaded->GetMover())->GetTask(), journey);
    journey->firstArg = b->GetMover();
    Run_Ticks(40);
}

// A movement-less bullet on its way to an object, as the writer lays it out.
BulletSaveRecord Stab_Record(i32 slot, i32 owner, i32 target) {
    BulletSaveRecord r;
    r.base.id = STAB;
    r.base.instanceIndex = static_cast<std::int16_t>(slot);
    r.sourceWeaponId = SWORD;
    r.orderState = BULLET_FLYING;
    r.order.code = BULLET_ORDER_CODE;
    r.order.actor = target;
    r.aimedAtObject = 1;
    r.noMovement = 1;
    r.owner = owner;
    return r;
}

// A flying bullet's mover block: at rest at (10, 10), no target, no task.
std::string Mover_Block(i32 owner) {
    ByteWriter w;
    w.i32(0).f32(10).f32(10).f32(0).i16(10).i16(10).i16(0).i16(0).i16(0).i16(0);
    w.f32(10).i32(1).i32(owner).i32(0).i32(-1);
    return w.str();
}

TEST_F(BulletSave, DamagedBlocksAreRefused) {
    Target owner(FOOT, 100, 100, 0);
    Target prey(HOUND, 140, 100);
    Bullet* b = Make(STAB, &owner, 100, 100, SWORD);
    const i32 slot = b->InstanceIndex();
    const i32 o = owner.InstanceIndex();
    const i32 p = prey.InstanceIndex();
    const struct {
        const char* what;
        std::function<void(BulletSaveRecord&)> damage;
        i32 loads;  // what SL answers; a damaged block fails plainly
    } cases[] = {
        {"nothing", [](BulletSaveRecord&) {}, 1},
        {"check value", [](BulletSaveRecord& r) { r.check = 588589; }, 0},
        {"definition",
         [](BulletSaveRecord& r) {
             r.base.id = 3099;
             r.noMovement = 0;
         },
         0},
        {"owner in an empty slot", [](BulletSaveRecord& r) { r.owner = 9000; }, 0},
        {"owner outside the table", [](BulletSaveRecord& r) { r.owner = 1 << 20; }, 0},
        {"order state", [](BulletSaveRecord& r) { r.orderState = 7; }, 0},
        {"negative order state", [](BulletSaveRecord& r) { r.orderState = -1; }, 0},
        {"team", [](BulletSaveRecord& r) { r.team = 9; }, 0},
        {"aim flag", [](BulletSaveRecord& r) { r.aimedAtObject = 2; }, 0},
        {"movement flag of a movement-less id", [](BulletSaveRecord& r) { r.noMovement = 0; }, 0},
        {"target in an empty slot", [](BulletSaveRecord& r) { r.order.actor = 9000; }, 0},
        {"target outside the table", [](BulletSaveRecord& r) { r.order.actor = -5; }, 0},
        {"a flying kind's mover naming another owner",
         [o](BulletSaveRecord& r) {
             r.base.id = ARROW;
             r.noMovement = 0;
             r.moverBlock = Mover_Block(o);
         },
         0},
        {"a flying kind's mover",
         [slot](BulletSaveRecord& r) {
             r.base.id = ARROW;
             r.noMovement = 0;
             r.moverBlock = Mover_Block(slot);
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BulletSaveRecord r = Stab_Record(slot, o, p);
        c.damage(r);
        EXPECT_EQ(Load(r.str(), b), 0);
        EXPECT_EQ(loadResult, c.loads);
        Drop_Loaded();
    }
    // An idle bullet may name no target, and a block cut short fails.
    BulletSaveRecord idle = Stab_Record(slot, o, 9000);
    idle.orderState = BULLET_IDLE;
    EXPECT_EQ(Load(idle.str(), b), 0);
    EXPECT_EQ(loadResult, 1);
    Drop_Loaded();
    const std::string whole = Stab_Record(slot, o, p).str();
    EXPECT_EQ(Load(whole.substr(0, whole.size() - 6), b), 0);
    EXPECT_EQ(loadResult, 0);
}

}  // namespace
}  // namespace bullet_test
