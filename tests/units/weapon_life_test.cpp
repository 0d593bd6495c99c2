// The weapon's task, its bullet set-up, and its save and load.
#include <string>

#include "core/save/save_load_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/units/weapon_fixture.h"
#include "tools/formats/sav_writer.h"
#include "tools/records/weapon_save_record.h"

namespace weapon_test {
namespace {

using WeaponLife = Duel;

// A started weapon holds its owner's order and a reference; however it
// ends, both are given back, and the owner's handler sees the stopped state
// once.
TEST_F(WeaponLife, TheTaskGivesBackWhatTheStartTook) {
    const i32 refs = shooter->refCount;
    Weapon* w = Arm(shooter, Weapon_Def(2001, 200).i32_at(57, 1));
    ASSERT_EQ(w->Start(), 1);
    EXPECT_EQ(shooter->holds, 1);
    EXPECT_EQ(shooter->refCount, refs + 1);
    Run_Ticks(30, {shooter});  // one shot, then the hand-back stops it
    EXPECT_EQ(w->GetTask(), nullptr);
    EXPECT_EQ(shooter->holds, 0);
    EXPECT_EQ(shooter->refCount, refs + 1);  // the bullet's
    EXPECT_EQ(shooter->modesSeen.back(), WEAPON_STOPPED);

    // Stopped from outside.
    ASSERT_EQ(w->Start(), 1);
    const i32 tasks = MajorScheduler->taskCount;
    w->Stop();
    EXPECT_EQ(MajorScheduler->taskCount, tasks - 1);
    EXPECT_EQ(w->GetState(), WEAPON_STOPPED);
    EXPECT_EQ(shooter->holds, 0);
    EXPECT_EQ(shooter->refCount, refs + 1);
    w->Stop();  // without a task: nothing

    // A dead owner ends the task: its reference goes, its order hold stays
    // with the dying unit.
    ASSERT_EQ(w->Start(), 1);
    shooter->lifeState = 1;
    Run_Ticks(3, {shooter});
    EXPECT_EQ(w->GetTask(), nullptr);
    EXPECT_EQ(shooter->refCount, refs + 1);

    // A second start while running keeps one task and one hold.
    shooter->lifeState = 0;
    shooter->holds = 0;
    ASSERT_EQ(w->Start(), 1);
    const i32 running = MajorScheduler->taskCount;
    ASSERT_EQ(w->Start(), 1);
    EXPECT_EQ(MajorScheduler->taskCount, running);
    EXPECT_EQ(shooter->holds, 1);
    w->Stop();
}

// The bullet's set-up: from the muzzle at the fire frame, the owner's stat
// modifier with the slot-0 damage upgrade and the level bonus, the weapon
// id, the shot period, the order aimed 30 pixels above a live target,
// chasing it; the owner pays the mana and the weapon a use.
TEST_F(WeaponLife, TheShotIsSetUpFromTheWeaponAndItsOwner) {
    Weapon_Hooks.damageUpgrade = [](i32 team, i32 unit) {
        return team == 1 && unit == 1001 ? 3 : 0;
    };
    shooter->level = 2;
    shooter->statModifier = 5;
    Weapon* w = Arm(shooter, Weapon_Def(2001, 200).i32_at(41, 6).i32_at(61, 7).i32_at(85, 321));
    std::vector<i32> sounds;
    static std::vector<i32>* Sounds;
    Sounds = &sounds;
    Unit_Place_Hooks.playUnitSound = [](i32 sound, K2Object*) { Sounds->push_back(sound); };
    ASSERT_EQ(w->Start(), 1);
    while (Shots.empty() && GameTick < 40) Run_Ticks(1, {shooter});
    ASSERT_EQ(Shots.size(), 1u);
    Shot& b = *Shots[0];
    EXPECT_EQ(b.ID(), BULLET);
    EXPECT_EQ(b.Pos(0), 105);  // muzzle (5, -7)
    EXPECT_EQ(b.Pos(1), 93);
    EXPECT_EQ(b.Pos(2), 1);
    EXPECT_EQ(b.statModifier, 5 + static_cast<i32>(2 * 40 * 0.1 + 3));
    EXPECT_EQ(b.weaponId, 2001);
    EXPECT_EQ(b.damageScale, ATTACK_FRAMES + 6);
    EXPECT_EQ(b.owner, shooter);
    EXPECT_EQ(b.aimed, 1);
    EXPECT_EQ(b.orders, 1);
    EXPECT_EQ(b.order.code, 3000);
    EXPECT_EQ(b.order.unit, enemy->InstanceIndex());
    EXPECT_EQ(b.order.x, 160);
    EXPECT_EQ(b.order.y, 70);
    EXPECT_EQ(b.order.z, 1);
    EXPECT_EQ(shooter->mp, 93);
    EXPECT_EQ(w->GetUsesLeft(), WEAPON_UNLIMITED_USES - 1);
    EXPECT_EQ(sounds, std::vector<i32>{321});

    // Not the slot-0 weapon: no upgrade. Weapon 2451 carries its cost.
    Shots.clear();
    w->Stop();
    shooter->slot0 = nullptr;
    shooter->level = 0;
    Weapon* cost = Arm(shooter, Weapon_Def(2451, 200).i32_at(61, 7));
    shooter->slot0 = nullptr;
    ASSERT_EQ(cost->Start(), 1);
    while (Shots.empty() && GameTick < 80) Run_Ticks(1, {shooter});
    ASSERT_EQ(Shots.size(), 1u);
    EXPECT_EQ(Shots[0]->statModifier, 7);
    cost->Stop();
}

// A motion without a fire frame releases at half its length from the
// owner's own position; a refused bullet puts the owner at rest.
TEST_F(WeaponLife, NoFireFrameReleasesHalfWayAndARefusedBulletRests) {
    shooter->fireFrames.clear();
    Weapon* w = Arm(shooter, Weapon_Def(2001, 200));
    ASSERT_EQ(w->Start(), 1);
    Run_Ticks(2, {shooter});  // the motion starts at tick 2: 9 ticks left
    Run_Ticks(3, {shooter});
    EXPECT_TRUE(Shots.empty());
    Run_Ticks(1, {shooter});
    ASSERT_EQ(Shots.size(), 1u);
    EXPECT_EQ(Shots[0]->Pos(0), 100);
    EXPECT_EQ(Shots[0]->Pos(1), 100);
    EXPECT_EQ(Shots[0]->aimed, 1);
    w->Stop();

    RefuseBullets = true;
    shooter->fireFrames = {4};
    ASSERT_EQ(w->Start(), 1);
    Run_Ticks(20, {shooter});
    EXPECT_EQ(w->GetTask(), nullptr);
    EXPECT_EQ(shooter->actions.back(), 1);
}

// Saved mid-swing with the task ring, loaded into a fresh weapon of the
// owner's set: the task finds the weapon again through the owner, the
// weapon its task only once relinked, and the fight goes on.
TEST_F(WeaponLife, ASavedSwingGoesOnAfterLoading) {
    TempDir dir(true);
    shooter->fireFrames = {6};
    Weapon* w = Arm(shooter, Weapon_Def(2001, 200));
    ASSERT_EQ(w->Start(), 1);
    Run_Ticks(4, {shooter});
    ASSERT_TRUE(Shots.empty());
    {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save("WEAPON"), 1);
        ASSERT_EQ(w->SL(&s), 1);
        ASSERT_EQ(SLTaskList(&s), 1);
    }
    ResetMajorScheduler();
    auto* copy = new Weapon(2001);
    owned.emplace_back(copy);
    shooter->weapon = copy;
    {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Load("WEAPON"), 1);
        ASSERT_EQ(copy->SL(&s), 1);
        ASSERT_EQ(SLTaskList(&s), 1);
    }
    EXPECT_EQ(copy->GetOwner(), shooter);
    EXPECT_EQ(copy->GetState(), WEAPON_IN_RANGE);
    EXPECT_EQ(copy->GetReadyTick(), w->GetReadyTick());
    EXPECT_EQ(copy->GetTask(), nullptr);
    ASSERT_EQ(copy->RelinkTask(), 1);
    ASSERT_NE(copy->GetTask(), nullptr);
    EXPECT_EQ(copy->GetTask()->firstArg, copy);
    Run_Ticks(4, {shooter});
    EXPECT_EQ(Shots.size(), 1u);

    // The saved owner and id must find the weapon: a set without it fails
    // the load of the task ring.
    ResetMajorScheduler();
    shooter->weapon = nullptr;
    SaveLoadManager s;
    ASSERT_EQ(s.Open4Load("WEAPON"), 1);
    Weapon other(2001);
    ASSERT_EQ(other.SL(&s), 1);
    EXPECT_EQ(SLTaskList(&s), 0);
}

// What a load reads is checked: an unknown state, an owner index that
// names nothing or no unit, a missing definition, and a task index below
// -1 or without an owner fail it; a task index of -1 gives no task.
TEST_F(WeaponLife, ADamagedWeaponRecordFailsTheLoad) {
    TempDir dir(true);
    Weapon* w = Arm(shooter, Weapon_Def(2001, 200));
    {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save("W"), 1);
        ASSERT_EQ(w->SL(&s), 1);
    }
    WeaponSaveRecord good;
    good.owner = shooter->InstanceIndex();
    ASSERT_EQ(dir.read("W.SAV").substr(SAV_HEADER_SIZE), good.str());

    auto* stone = new K2ObjChild;
    const i32 stoneIndex = New_Instance(stone);
    struct Case {
        const char* what;
        void (*change)(WeaponSaveRecord& r, i32 stone);
        i32 loads;
    } cases[] = {
        {"state 5", [](WeaponSaveRecord& r, i32) { r.state = 5; }, 0},
        {"owner 9999", [](WeaponSaveRecord& r, i32) { r.owner = 9999; }, 0},
        {"owner not a unit", [](WeaponSaveRecord& r, i32 st) { r.owner = st; }, 0},
        {"no definition", [](WeaponSaveRecord& r, i32) { r.id = 2998; }, 0},
        {"task -2", [](WeaponSaveRecord& r, i32) { r.task = -2; }, 0},
        {"task without owner", [](WeaponSaveRecord& r, i32) { r.owner = -1, r.task = 1; }, 0},
        {"no task", [](WeaponSaveRecord&, i32) {}, 1},
        {"no owner", [](WeaponSaveRecord& r, i32) { r.owner = -1; }, 1},
    };
    for (const Case& c : cases) {
        WeaponSaveRecord r = good;
        c.change(r, stoneIndex);
        ASSERT_TRUE(SavWriter().block(1000, r.str()).save("BAD.SAV"));
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Load("BAD"), 1);
        ASSERT_TRUE(s.GotoBlock(1000));
        Weapon loaded(2001);
        EXPECT_EQ(loaded.SL(&s), c.loads) << c.what;
        if (!c.loads) continue;
        EXPECT_EQ(loaded.RelinkTask(), 1) << c.what;
        EXPECT_EQ(loaded.GetTask(), nullptr) << c.what;
    }
}

}  // namespace
}  // namespace weapon_test
