// A unit's surroundings for the unit tests: the heap, definitions, motion
// cache, instance table and scheduler, the unit hooks cleared, and stand-ins
// of the objects a unit owns that record what is asked of them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/sched/scheduler.h"
#include "core/shell/game_players.h"
#include "core/shell/shell_globals.h"
#include "tests/units/motion_fixture.h"
#include "tools/formats/def_row_writer.h"
#include "units/unit/unit.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hooks.h"

namespace unit_test {

// What a test's stand-ins and hook recorders were asked, in order; every
// fixture that records clears it at its start.
inline std::vector<std::string> Calls;

// A unit whose record the tests may read and set.
class OpenUnit : public Unit {
  public:
    using Unit::assignmentCount;
    using Unit::buildProgress;
    using Unit::cloakLevel;
    using Unit::effects1;
    using Unit::effects2;
    using Unit::extraWord;
    using Unit::heroItems;
    using Unit::idleTask;
    using Unit::kindCopy;
    using Unit::renderOption1;
    using Unit::renderOption2;
    using Unit::Unit;
    using Unit::weaponFactor;
    using Unit::workOrders;
    // Writes the coordinates straight into the record, so no movement code runs.
    void Set_Position(i16 px, i16 py, i16 pz) {
        x = px;
        y = py;
        z = pz;
    }
    void Set_Hero_Mode(u8 m) { heroMode = m; }
    void Set_Action(i32 v) { actionProgress = static_cast<float>(v); }
};

// A game object with an id and an instance index: a weapon or a builder.
class Thing : public K2ObjChild {
  public:
    // The object enters the instance table as it is built, so Start_Inst_Table must have run
    // first.
    explicit Thing(u16 kind) {
        id = kind;
        instanceIndex = static_cast<i16>(New_Instance(this));
    }
    // Leaves the table by its own index. A Thing still listed at the end of a test is deleted by
    // TearDown, so a test that makes one with new need not delete it.
    ~Thing() override { RemoveFromInstTbl(instanceIndex); }
    // Decided by the number alone, both ends included: 1505 is a structure, 2031 is not.
    i32 IsStructure() override { return id >= 1501 && id <= 1999; }
    void SetEffect(i32 m1, i32) override { effects |= m1; }
    // Answers with the matching bits themselves and not with 1: pending 0x6 asked for 0x4 gives 4.
    i32 TestPendingEffect(i32 bits) override { return pending & bits; }
    void ClearPendingEffect(i32 bits) override { pending &= ~bits; }
    i32 GetTeam() override { return team; }
    // Adds without limits, so mp is the plain sum of the calls and may fall below 0.
    void ChangeMP(i32 n, i32) override { mp += n; }
    ObjectDef* GetDefinition() override { return definition; }
    ObjectDef* definition = nullptr;
    i32 effects = 0;
    i32 pending = 0;
    i32 team = 0;
    i32 mp = 0;
};

// The neutral team, numbered 8.
struct NeutralTeam : Team {
    i32 Number() const override { return 8; }
    i32 Kind() const override { return TEAM_KIND_NEUTRAL; }
    i32 IsComputer() const override { return 0; }
    i32 IsAllied(i32) const override { return 0; }
    void DrawStatusLine(i32, i32, i32, i32) override {}
    i32 SL(SaveLoadManager*) override { return 1; }
};

// A weapon set whose positions hold the given weapons.
class StandInAttacker : public WeaponSet {
  public:
    // Borrowed pointers, null for an empty position. The set does not delete them; a Thing among
    // them goes with the instance table in TearDown.
    std::vector<K2Object*> weapons;
    std::vector<std::string>* log = nullptr;
    i32 current = 0;
    void SetOwner(Unit*) override {}
    // Records the request only: the weapons stay in their positions and can still be read
    // afterwards.
    void ReleaseAll() override {
        if (log) log->push_back("weapons released");
    }
    i32 GetCount() override { return static_cast<i32>(weapons.size()); }
    K2Object* GetCurrentWeapon() override { return GetWeapon(current); }
    i32 GetCurrentSlot() override { return current; }
    i32 SetCurrentSlot(i32 s) override {
        current = s;
        return 1;
    }
    i32 GetWeaponId(i32 s) override { return GetWeapon(s) ? GetWeapon(s)->ID() : 0; }
    i32 SelectById(i32) override { return 0; }
    i32 FindSlotById(i32) override { return -1; }
    K2Object* FindWeaponById(i32) override { return nullptr; }
    // With three positions, slots 0 to 2 are read, while -1 and 3 give null. The range test must
    // come before the index, since a negative slot cast to size_t would become huge.
    K2Object* GetWeapon(i32 s) override {
        return s >= 0 && s < GetCount() ? weapons[static_cast<std::size_t>(s)] : nullptr;
    }
    i32 GetMaxRanges(i32* g, i32* a) override {
        *g = 3;
        *a = 5;
        return 1;
    }
    // Compares the index in the instance table, not the kind number, so two weapons of one kind
    // are told apart. Empty positions are skipped, and no match gives -1.
    i32 FindSlotByObjectId(i32 index) override {
        for (i32 i = 0; i < GetCount(); ++i)
            if (weapons[static_cast<std::size_t>(i)] &&
                weapons[static_cast<std::size_t>(i)]->InstanceIndex() == index)
                return i;
        return -1;
    }
    i32 GetCurrentWeaponMode() override { return 0; }
    void AddUses(i32 weaponId, i32 delta) override { uses.push_back({weaponId, delta}); }
    void StopCurrent() override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 RelinkTasks() override { return 1; }
    std::vector<std::pair<i32, i32>> uses;
};

// A producer with nothing queued, showing the product and step it is given.
class StandInProducer : public Producer {
  public:
    i32 CountQueued(i32) override { return 0; }
    i32 CancelProduce(i32) override { return 0; }
    i32 RemainingTime() override { return 0; }
    i32 QueuedCost(i32*, i32*, i32*) override { return 0; }
    i32 Make(i32) override { return 0; }
    i32 CurrentId() override { return currentId; }
    i32 StepRemaining() override { return stepRemaining; }
    i32 StepTotal() override { return stepTotal; }
    void StopTask() override {}
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 ResolveTask() override { return 1; }
    i32 currentId = 0;
    i32 stepRemaining = 0;
    i32 stepTotal = 0;
};

class StandInWork : public WorkOrder {
  public:
    StandInWork(WorkSlot s, std::vector<std::string>* l) : slot(s), log(l) {}
    // The log is written during deletion, so the vector must outlive the order; a null log keeps
    // it quiet. UnitEnv passes its static Log, which still stands while TearDown deletes the
    // objects.
    ~StandInWork() override {
        if (log) log->push_back("work " + std::to_string(slot) + " destroyed");
    }
    float GetProgress() override { return progress; }
    float GetTotal() override { return 4.0f; }
    // Differs by slot, so a test can tell which order was asked: slot 2 gives 72.
    i32 GetThirdValue() override { return 70 + slot; }
    i32 Remaining() override { return 0; }
    i32 GetState() override { return 0; }
    i32 TargetId() override { return 0; }
    i32 SL(SaveLoadManager*) override { return 1; }
    WorkSlot slot;
    std::vector<std::string>* log;
    float progress = 1.0f;
};

class StandInIdle : public IdleTask {
  public:
    i32 IsRunning() override { return 0; }
    i32 Restart() override { return 7; }
    void Stop() override {}
    i32 GetState() override { return 0; }
    u32 NextEvenTick() override { return 0; }
    i32 SL(SaveLoadManager*) override { return 1; }
    i32 RelinkTask() override { return 1; }
};

// Every test's world; Log collects what the stand-ins and hooks were asked.
class UnitEnv : public motion_test::MotionEnv {
  protected:
    void SetUp() override {
        MotionEnv::SetUp();
        Start_Inst_Table();
        // A fatal failure leaves SetUp at once; the test body is then skipped, but TearDown still
        // runs.
        ASSERT_EQ(Scheduler_Init(2048), 1);
        Unit_Hooks = {};
        for (UnitClassMaker& m : Unit_Class_Makers) m = {};
        GameTick = 0;
        Log.clear();
        Weapons.clear();
    }
    // The objects must go first, while the table, the scheduler and the hooks still stand: a
    // destructor may use them, as Thing's uses the table.
    void TearDown() override {
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i]) delete InstTbl[i];
        Scheduler_Shutdown();
        Free_Inst_Table();
        Unit_Hooks = {};
        for (UnitClassMaker& m : Unit_Class_Makers) m = {};
        MotionEnv::TearDown();
    }

    // A unit or structure definition: attribute flags, second attribute,
    // sight, maximum HP and MP, movement kind.
    static void Define(i32 id, i32 flags = 0, i32 secondAttr = 0, i32 sight = 0, i32 hp = 100,
                       i32 mp = 20, i32 movement = 1) {
        const DefRow row = Unit_Row(id, "U")
                               .i32_at(13, movement)
                               .i32_at(49, hp)
                               .i32_at(53, mp)
                               .i32_at(149, sight)
                               .i32_at(153, flags)
                               .i32_at(157, secondAttr);
        // A failed ASSERT leaves Define only; the test that called it goes on, though it is marked
        // as failed.
        ASSERT_EQ(Create_Definition(id, row.str().data(), UNIT_ROW_SIZE), 1);
    }

    // Hero weapon sets: positions 1 and 2 hold weapons 2031 and 2032.
    static WeaponSet* Hero_Weapons(ObjectDef*, i32) {
        // The caller gets the set, while Weapons keeps a second pointer for the tests to look
        // through. The null first entry makes the filled slots start at 1, so the count is 3, not
        // 2.
        auto* a = new StandInAttacker;
        a->log = &Log;
        a->weapons = {nullptr, new Thing(2031), new Thing(2032)};
        Weapons.push_back(a);
        return a;
    }
    // Logs the making and, through the order it returns, the end: slot 1 leaves "work 1" and later
    // "work 1 destroyed".
    static WorkOrder* Recorded_Work(WorkSlot slot, Unit*) {
        Log.push_back("work " + std::to_string(slot));
        return new StandInWork(slot, &Log);
    }

    // Static because the hook functions have no fixture object to reach it through.
    static inline std::vector<std::string> Log;
    static inline std::vector<StandInAttacker*> Weapons;
};

}  // namespace unit_test
