// A small fight for the weapon tests: weapon and bullet definitions from
// the row writer, a shooter whose attack motion has fire frames (stepped
// one frame a tick, as the animation pass does), targets, and a bullet
// maker that records every bullet and how it was set up.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/defs/def_rows.h"
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2objchild.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "engine/memory/heap.h"
#include "tests/support/fatal_stop.h"
#include "tools/formats/def_row_writer.h"
#include "units/unit/attack_hooks.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "units/unit/unit_target.h"
#include "units/weapon/create_bullet.h"
#include "units/weapon/weapon.h"
#include "units/weapon/weapon_hooks.h"
#include "world/map/map.h"
#include "world/world_hooks.h"

namespace weapon_test {

using test_support::Fatal;
using test_support::Fatal_Of;

// WeaponEnv::SetUp defines this id before each test body runs, so a row that keeps the default
// finds its bullet.
constexpr i32 BULLET = 3001;
// Frame count of the attack motion. A shot's expected damage scale is built on it: with 6 at row
// offset 41 the bullet is told 10 + 6 = 16.
constexpr i32 ATTACK_FRAMES = 10;

// A weapon row: bullet 3001 unless given, the range and what the test sets.
inline DefRow Weapon_Def(i32 id, i32 range) {
    // The numbers are byte offsets in the row: the bullet id sits at 9 and the range at 33. Tests
    // chain further i32_at calls onto the returned row for the fields they care about.
    return Weapon_Row(id, "W").i32_at(9, BULLET).i32_at(33, range).i32_at(37, 128).i32_at(77, 0x3F);
}

// Takes the id from the row itself, so the key of the definition and the bytes stored under it
// cannot disagree. A failed ASSERT returns only from this helper; the caller runs on with the test
// marked as failed.
inline void Define(const DefRow& row, i32 size) {
    i32 id = 0;
    // The id is the first four bytes of the row. Copying them avoids reading an i32 through a char
    // pointer that may not be aligned for it.
    std::memcpy(&id, row.str().data(), 4);
    ASSERT_EQ(Create_Definition(id, row.str().data(), size), 1);
}

// An object in the instance table with a position, team, layer and the
// status answers the weapon reads.
class Body : public K2ObjChild {
  public:
    // Enters the new object in the instance table, which from then on counts as its owner: the
    // teardown deletes whatever is still listed there. Bodies must therefore come from new and
    // never live on the stack.
    Body(u16 kind, i16 px, i16 py, i16 pz, i32 teamNumber) : team(teamNumber) {
        id = kind;
        SetPositionRaw(Pack_XY(px, py), pz);
        // Orders name their target by this index, so it has to be set before a weapon aims at the
        // body.
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    // A body deleted during a test leaves the table; the teardown empties
    // the slots before it deletes.
    ~Body() override {
        // Comparing the slot with this keeps the destructor from clearing a slot that is already
        // empty or holds another object.
        if (instanceIndex >= 0 && InstTbl[instanceIndex] == this) RemoveFromInstTbl(instanceIndex);
    }
    void Move(i16 px, i16 py, i16 pz = 0) { SetPositionRaw(Pack_XY(px, py), pz); }
    i32 IsUnit() override { return 1; }
    i32 GetTeam() override { return team; }
    i32 GetLayer() override { return layer; }
    // Derived from the kind given to the constructor: 1501 to 1999 answer yes, so the duel's 1001
    // and 1002 are no structures.
    i32 IsStructure() override { return id >= 1501 && id <= 1999; }
    // One matching bit in either mask is enough; the two effect words are tested separately.
    i32 TestEffect(i32 m1, i32 m2) override { return (effects1 & m1) || (effects2 & m2); }
    i32 IsCloaked() override { return cloaked; }
    i32 IsDormant() override { return dormant; }
    i32 IsLoaded() override { return loaded; }
    i32 IsRiding() override { return riding; }
    i32 GetCarrierIndex() override { return carrierIndex; }
    // Both corners are written even when the answer is 0. At (160, 100) a halfWidth of 10 gives
    // (150, 90) to (170, 110); a halfWidth of 0 gives the position twice and reports no rectangle.
    i32 GetOccupyRect(u32* ul, u32* lr) override {
        *ul = Pack_XY(x - halfWidth, y - halfWidth);
        *lr = Pack_XY(x + halfWidth, y + halfWidth);
        return halfWidth != 0;
    }
    using K2ObjChild::lifeState;
    using K2ObjChild::refCount;
    i32 team;
    i32 layer = 0;
    i32 effects1 = 0;
    i32 effects2 = 0;
    i32 cloaked = 0;
    i32 dormant = 0;
    i32 loaded = 0;
    i32 riding = 0;
    i32 carrierIndex = -1;
    i32 halfWidth = 0;
};

// The owner: its attack motion (action 3) has ATTACK_FRAMES frames and
// fires at the frames in fireFrames (none: -2 from the key-frame query);
// action 9 (ready) has readyFrames frames when it exists.
class Shooter : public Body {
  public:
    Shooter(u16 kind, i16 px, i16 py, i32 teamNumber = 1) : Body(kind, px, py, 0, teamNumber) {
        target1 = {};
        target2 = {};
    }
    // The old target is released before the new one is set, so the slot never takes a second
    // target on top of the first.
    void Aim_At(K2Object* t) {
        target1.Release();
        target1.SetUnit(t, 1);
    }
    void Aim_At_Place(i16 px, i16 py, i16 pz = 0) {
        target1.Release();
        target1.SetPosition(Pack_XY(px, py), pz);
    }

    // The animation pass: one frame a tick; an ended motion gives way to
    // the queued one, else to standing.
    void Step_Animation() {
        // A motion of zero frames stands still for good, since neither the queue nor the return to
        // standing is reached.
        if (frames == 0) return;
        // With 10 frames the counter runs from 0 to 9, and the tenth step ends the motion.
        if (++frame < frames) return;
        frame = 0;
        // The queue wins over standing. An ended standing motion with nothing queued just starts
        // again at frame 0 and adds no entry to actions.
        if (queued) {
            Play(queued);
            queued = 0;
        } else if (action != 1) {
            Play(1);
        }
    }
    // Action 3 takes attackFrames, action 9 readyFrames, and everything else lasts one frame.
    i32 Frames_Of(i32 a) const { return a == 3 ? attackFrames : a == 9 ? readyFrames : 1; }
    // Each motion change goes through here, so actions is the full history and its last entry is
    // the motion now playing.
    void Play(i32 a) {
        action = a;
        frame = 0;
        frames = Frames_Of(a);
        actions.push_back(a);
    }

    i32 SetAction(i32 a) override {
        // Refusing the ready action while it has no frames tells the weapon that the motion does
        // not exist; actions stays unchanged.
        if (a == 9 && readyFrames == 0) return 0;
        Play(a);
        return 1;
    }
    i32 SetMotionCut(i32 a, i32 v) override {
        variants.push_back(v);
        Play(a);
        return 1;
    }
    // There is a single queue place, so a second push replaces the first. The variant is recorded
    // now, the action only when Step_Animation starts it.
    i32 PushMotion(i32 a, i32 v, i32) override {
        variants.push_back(v);
        queued = a;
        return 1;
    }
    i32 HasMotionCut(i32 a, i32 v) override { return a == 3 && motionVariants.count(v); }
    i32 GetSubKind() override { return action; }
    // Counts the motion now playing as well as the one waiting.
    i32 IsMotionQueued(i32 a) override { return action == a || queued == a; }
    i32 GetFrameCount() override { return frames; }
    // The current frame is not counted: a motion of 10 frames just started has 9 ticks left, and
    // its last frame has 0.
    i32 GetAnimationTicksLeft() override { return frames > 0 ? frames - frame - 1 : 0; }
    i32 CanStepAnimation() override { return frame + 1 < frames; }
    // Gives the distance to the nearest fire frame still ahead. With a fire frame at 4, frame 1
    // answers 3; frame 4 answers 0, and so do all later frames, because none is left.
    i32 GetTicksToKeyFrame() override {
        if (action != 3 || fireFrames.empty()) return -2;
        // A std::set iterates in ascending order, so the first frame beyond the current one is
        // also the nearest.
        for (i32 f : fireFrames)
            if (f > frame) return f - frame;
        return 0;
    }
    // Answers only on the exact fire frame and leaves the outputs untouched otherwise. The offset
    // is relative to the owner: (5, -7) puts the bullet of a shooter at (100, 100) at (105, 93).
    i32 ShapeTest(i32, i32* ox, i32* oy, i32* oz) override {
        if (action != 3 || !fireFrames.count(frame)) return 0;
        *ox = muzzleX;
        *oy = muzzleY;
        *oz = 0;
        return 1;
    }

    i32 GetMP() override { return mp; }
    void ChangeMP(i32 d, i32) override { mp += d; }
    i32 IsHero() override { return hero; }
    i32 IsCarrier() override { return carrier; }
    K2Object* GetFirstPassenger() override { return cargo; }
    void* GetMover() override { return hasMover ? this : nullptr; }
    i32 GetMotionFlag() override { return motionFlag; }
    i32 IsMoving() override { return moving; }
    i32 HasNewOrder() override { return newOrder; }
    Cmd* GetOrder(Cmd* out) override {
        *out = order;
        return out;
    }
    void* GetTarget1() override { return &target1; }
    void* GetTarget2() override { return &target2; }
    // Hold and release move one counter, so a balanced run ends at 0, while a double hold or a
    // missed release shows up as another number.
    void HoldOrder() override { ++holds; }
    void ReleaseOrder() override { --holds; }
    // Logs the weapon's state at each call, -1 without a weapon. Tests read the last entry to see
    // the state the owner was shown when the weapon stopped.
    i32 Process() override {
        modesSeen.push_back(weapon ? weapon->GetState() : -1);
        return 1;
    }
    i32 GetWeaponIdAt(i32 slot) override { return slot == 0 && weapon ? weapon->ID() : 0; }
    // Reads slot0, not weapon, so a test can clear slot0 and have the shooter use a weapon that is
    // not its slot-0 one.
    K2Object* GetWeaponById(i32 slot) override { return slot == 0 ? slot0 : nullptr; }
    K2Object* GetCurrentWeapon() override { return weapon; }
    // Loading the task ring needs this lookup to find the saved weapon through its owner; a null
    // answer makes that load fail.
    K2Object* FindWeaponById(i32 wid) override {
        return weapon && weapon->ID() == wid ? weapon : nullptr;
    }
    void ResetWeaponIndex() override { ++handBacks; }
    void AddItemCount(i32 item, i32 delta) override { items.push_back({item, delta}); }
    i32 GetLevel() override { return level; }
    i16 GetStatModifier() override { return statModifier; }
    void OnPlaced() override {}

    UnitTarget target1;
    UnitTarget target2;
    Weapon* weapon = nullptr;
    K2Object* slot0 = nullptr;
    i32 action = 1;
    i32 frame = 0;
    i32 frames = 1;
    i32 queued = 0;
    i32 attackFrames = ATTACK_FRAMES;
    i32 readyFrames = 0;
    std::set<i32> fireFrames{4};
    std::set<i32> motionVariants{1};
    i32 muzzleX = 5;
    i32 muzzleY = -7;
    i32 mp = 100;
    i32 hero = 0;
    i32 minor = 1;
    i32 hasMover = 1;
    i32 carrier = 0;
    K2Object* cargo = nullptr;
    i32 motionFlag = 0;
    i32 moving = 0;
    i32 newOrder = 0;
    Cmd order{};
    i32 holds = 0;
    i32 handBacks = 0;
    i32 level = 0;
    i16 statModifier = 0;
    std::vector<i32> actions;
    std::vector<i32> variants;
    std::vector<i32> modesSeen;
    std::vector<std::pair<i32, i32>> items;
};

// A bullet that records its set-up.
class Shot : public K2Object {
  public:
    // In the initializer the outer charge is the member and the inner one the parameter.
    Shot(i32 bulletId, u32 xy, i32 pz, u32 charge) : charge(charge) {
        id = static_cast<u16>(bulletId);
        SetPositionRaw(xy, pz);
    }
    void SetStatModifier(i32 v) override { statModifier = v; }
    void SetTargetObject(i32 v) override { weaponId = v; }
    void SetHeading(float a) override { heading = a; }
    void SetDamageScale(i32 ticks) override { damageScale = ticks; }
    // Keeps a copy, so the order can be checked after the caller's Cmd is gone. The counter tells
    // an order never given from one given twice.
    i32 AddCmd(const Cmd* c) override {
        order = *c;
        ++orders;
        return 1;
    }
    i16 Pos(i32 i) {
        i16 p[3];
        GetPosition(p);
        return p[i];
    }
    u32 charge;
    // The odd starting values here and in damageScale and aimed show that a setter was never
    // called, which a plain 0 could hide.
    i32 statModifier = -999;
    i32 weaponId = 0;
    float heading = 0.0f;
    i32 damageScale = -1;
    Cmd order{};
    i32 orders = 0;
    i32 aimed = -1;
    // Not owned; the shooter belongs to the instance table.
    K2Object* owner = nullptr;
};

// Builds the heap, instance table, scheduler, hooks and bullet definition anew for each test. The
// hooks are lambdas without captures, so what they record or obey lives in static members.
class WeaponEnv : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(Init_Mem(16 << 20, 32 << 20, 4000), 0u);
        Start_Inst_Table();
        ASSERT_EQ(Scheduler_Init(4000), 1);
        AddTask(Start_Task_Job, nullptr, nullptr, 1000000);
        GameTick = 0;
        // A fixed seed makes the random draws of a test the same in every run.
        Game_Srand(7);
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Clear_Definitions();
        // Has to come before the hook assignments below, which it would wipe out.
        Reset_Hooks();
        ASSERT_EQ(Install_Weapon(), 1);
        // The cast is unchecked, so weapon owners in these tests must be Shooters.
        Weapon_Hooks.currentMinor = [](K2Object* o) { return static_cast<Shooter*>(o)->minor; };
        // Shots owns the bullets and the weapon code gets a bare pointer. Holding them by
        // unique_ptr keeps that pointer valid when the vector grows. A refusal returns null and
        // records nothing.
        Bullet_Makers.create = [](i32 bulletId, u32 xy, i32 pz, u32 charge) -> K2Object* {
            if (RefuseBullets) return nullptr;
            Shots.push_back(std::make_unique<Shot>(bulletId, xy, pz, charge));
            return Shots.back().get();
        };
        Bullet_Makers.setOwner = [](K2Object* b, K2Object* o) { static_cast<Shot*>(b)->owner = o; };
        Bullet_Makers.setAimed = [](K2Object* b, i32 a) { static_cast<Shot*>(b)->aimed = a; };
        Unit_Hooks.showMessageToPlayer = [](i32 team, i32 message) {
            Messages.push_back({team, message});
        };
        // The 40 enters the level bonus the shot test expects: level 2 gives 2 * 40 * 0.1 = 8,
        // which with upgrade 3 and stat modifier 5 makes 16.
        Define(Bullet_Row(BULLET, "B").i32_at(13, 40).i32_at(17, 20), BULLET_ROW_SIZE);
    }
    void TearDown() override {
        // Weapons and then bullets go while the bodies they point to still exist; the loop below
        // deletes those.
        owned.clear();
        Shots.clear();
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = InstTbl[i];
            if (!o) continue;
            // Emptying the slot first makes ~Body see that it is no longer listed, so it does not
            // remove itself a second time.
            InstTbl[i] = InstTblMirror[i] = nullptr;
            delete o;
        }
        Reset_Hooks();
        Clear_Definitions();
        System_Error_Msg_Hook = nullptr;
        // From here the services are shut down in the reverse order of SetUp, the heap last.
        Scheduler_Shutdown();
        Free_Inst_Table();
        End_Mem();
        CurrentMap = nullptr;
    }
    // Runs at both ends of a test because the hook tables and these statics outlive the fixture
    // object.
    static void Reset_Hooks() {
        Attack_Hooks = {};
        Unit_Hooks = {};
        Unit_Place_Hooks = {};
        Weapon_Hooks = {};
        Bullet_Makers = {};
        World_Hooks = {};
        Messages.clear();
        RefuseBullets = false;
    }

    // A weapon of that row carried by the shooter, which aims at it.
    Weapon* Arm(Shooter* s, const DefRow& row) {
        i32 wid = 0;
        std::memcpy(&wid, row.str().data(), 4);
        // The row counts only the first time an id is seen. Arming again with the same id and
        // different values silently keeps the earlier definition, so each variant within a test
        // needs its own id.
        if (!Find_Definition(wid)) Define(row, WEAPON_ROW_SIZE);
        auto* w = new Weapon(wid);
        owned.emplace_back(w);
        w->SetOwner(s);
        s->weapon = w;
        // The weapon is also made the slot-0 one; a test that wants otherwise clears slot0 after
        // this call.
        s->slot0 = w;
        return w;
    }
    // Runs n ticks: the animation pass, then the scheduler.
    void Run_Ticks(i32 n, std::vector<Shooter*> shooters) {
        for (i32 i = 0; i < n; ++i) {
            // The tick advances first and the animation steps before the tasks, so a weapon's task
            // sees the frame that belongs to the current tick.
            ++GameTick;
            for (Shooter* s : shooters) s->Step_Animation();
            ProcessAllTasks();
        }
    }

    // Owns the armed weapons; the shooter's weapon and slot0 are bare pointers into it.
    std::vector<std::unique_ptr<Weapon>> owned;
    static inline std::vector<std::unique_ptr<Shot>> Shots;
    static inline std::vector<std::pair<i32, i32>> Messages;
    static inline bool RefuseBullets = false;
};

// A shooter of team 1 at (100, 100) aiming at an enemy of team 2 60 pixels
// to its right.
class Duel : public WeaponEnv {
  protected:
    // Neither body needs a delete here, as the instance table's teardown takes both. At 60 pixels
    // the enemy lies inside the range of 200 that the weapon tests use.
    void SetUp() override {
        WeaponEnv::SetUp();
        shooter = new Shooter(1001, 100, 100);
        enemy = new Body(1002, 160, 100, 0, 2);
        shooter->Aim_At(enemy);
    }
    Shooter* shooter = nullptr;
    Body* enemy = nullptr;
};

}  // namespace weapon_test
