// The objects a unit owns in its saved block: each behind its present flag,
// made empty on load by its creator and filled by its own block, in the
// block's order; and the failure of each one's save and load.
#include <string>
#include <vector>

#include "core/save/save_load_manager.h"
#include "tests/support/temp_dir.h"
#include "tests/units/order_fixture.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/sav_writer.h"
#include "tools/records/unit_save_record.h"

namespace order_test {
namespace {

// The owned objects in block order.
enum Tag : i32 {
    // Tags start at 1 so that g_failing can use 0 for no failure. They must follow the block's
    // order, as the load test expects the markers 100, 200 and so on up to 1500 in that sequence.
    T_SHADOW = 1,
    T_SELECTOR,
    T_MOVER,
    T_WEAPONS,
    T_PRODUCER,
    T_IDLE,
    T_CARGO,
    // The seven work tags from here run in the order of the record's workOrders, because
    // Full_Record adds an index to this tag; T_SELF_REPAIR follows as the eighth entry.
    T_WORK_BUILD,
    T_RESEARCH,
    T_UPGRADE,
    T_CLONE,
    T_MUTATE,
    T_CHANGE_LEVEL,
    T_WORK_REPAIR,
    T_SELF_REPAIR,
    T_COUNT
};

i32 g_failing = 0;            // the tag whose save or load fails
std::vector<i32> g_loaded;    // the markers read, in order
std::vector<i32> g_madeWith;  // what each creator was asked for

// Every stand-in's block is one marker word.
struct Marked {
    i32 tag;
    i32 marker = 0;
    // Saving writes tag * 100, while loading overwrites marker with what the file holds. So
    // g_loaded shows the order of the blocks read, and only a later save shows whether each one
    // reached the object with the right tag.
    i32 SL_Mark(SaveLoadManager* s) {
        // Failing before SL4 leaves the stream untouched, so the caller learns of it only through
        // the returned 0.
        if (g_failing == tag) return 0;
        marker = tag * 100;
        if (!s->SL4(&marker)) return 0;
        if (s->IsLoading()) g_loaded.push_back(marker);
        return 1;
    }
};

class MarkedObject : public K2Object, public Marked {
  public:
    explicit MarkedObject(i32 t) : Marked{t} {}
    i32 SL(SaveLoadManager* s) override { return SL_Mark(s); }
};
class MarkedMover : public Movement, public Marked {
  public:
    MarkedMover() : Marked{T_MOVER} {}
    i32 SL(SaveLoadManager* s) override { return SL_Mark(s); }
};
class MarkedWeapons : public WeaponSet, public Marked {
  public:
    MarkedWeapons() : Marked{T_WEAPONS} {}
    // The overrides here give neutral answers: null for objects, 0 for counts and -1 for a slot
    // that is not found. Only SL does real work.
    void SetOwner(Unit*) override {}
    void ReleaseAll() override {}
    i32 GetCount() override { return 0; }
    K2Object* GetCurrentWeapon() override { return nullptr; }
    i32 GetCurrentSlot() override { return 0; }
    i32 SetCurrentSlot(i32) override { return 0; }
    i32 GetWeaponId(i32) override { return 0; }
    i32 SelectById(i32) override { return 0; }
    i32 FindSlotById(i32) override { return -1; }
    K2Object* FindWeaponById(i32) override { return nullptr; }
    K2Object* GetWeapon(i32) override { return nullptr; }
    i32 GetMaxRanges(i32*, i32*) override { return 0; }
    i32 FindSlotByObjectId(i32) override { return -1; }
    i32 GetCurrentWeaponMode() override { return 0; }
    void AddUses(i32, i32) override {}
    void StopCurrent() override {}
    i32 SL(SaveLoadManager* s) override { return SL_Mark(s); }
    // This class holds no tasks to link again after a load, so it simply answers 1.
    i32 RelinkTasks() override { return 1; }
};
class MarkedProducer : public Producer, public Marked {
  public:
    MarkedProducer() : Marked{T_PRODUCER} {}
    i32 CountQueued(i32) override { return 0; }
    i32 CancelProduce(i32) override { return 0; }
    i32 RemainingTime() override { return 0; }
    i32 QueuedCost(i32*, i32*, i32*) override { return 0; }
    i32 Make(i32) override { return 0; }
    i32 CurrentId() override { return 0; }
    i32 StepRemaining() override { return 0; }
    i32 StepTotal() override { return 0; }
    void StopTask() override {}
    i32 SL(SaveLoadManager* s) override { return SL_Mark(s); }
    i32 ResolveTask() override { return 1; }
};
class MarkedIdle : public IdleTask, public Marked {
  public:
    MarkedIdle() : Marked{T_IDLE} {}
    i32 IsRunning() override { return 0; }
    i32 Restart() override { return 0; }
    void Stop() override {}
    i32 GetState() override { return 0; }
    u32 NextEvenTick() override { return 0; }
    i32 SL(SaveLoadManager* s) override { return SL_Mark(s); }
    i32 RelinkTask() override { return 1; }
};
class MarkedCargo : public Cargo, public Marked {
  public:
    MarkedCargo() : Marked{T_CARGO} {}
    K2Object* GetFirstPassenger() override { return nullptr; }
    void Unload(i32) override {}
    void StopTask() override {}
    i32 SL(SaveLoadManager* s) override { return SL_Mark(s); }
    i32 RelinkTask() override { return 1; }
};
class MarkedWork : public WorkOrder, public Marked {
  public:
    // One class serves seven slots, so the tag comes from the creator through Work_Tag instead of
    // being fixed as in MarkedMover.
    explicit MarkedWork(i32 t) : Marked{t} {}
    float GetProgress() override { return 0; }
    float GetTotal() override { return 0; }
    i32 GetThirdValue() override { return 0; }
    i32 Remaining() override { return 0; }
    i32 GetState() override { return 0; }
    i32 TargetId() override { return 0; }
    i32 SL(SaveLoadManager* s) override { return SL_Mark(s); }
};
class MarkedRepair : public SelfRepair, public Marked {
  public:
    MarkedRepair() : Marked{T_SELF_REPAIR} {}
    i32 SL(SaveLoadManager* s) override { return SL_Mark(s); }
};

i32 Work_Tag(WorkSlot slot) {
    switch (slot) {
        case WORK_BUILD:
            return T_WORK_BUILD;
        case WORK_RESEARCH:
            return T_RESEARCH;
        case WORK_UPGRADE:
            return T_UPGRADE;
        case WORK_CLONE:
            return T_CLONE;
        case WORK_MUTATE:
            return T_MUTATE;
        case WORK_CHANGE_LEVEL:
            return T_CHANGE_LEVEL;
        // The work repair slot lands here together with any value not listed, so a new slot needs
        // its own case to keep its marker apart.
        default:
            return T_WORK_REPAIR;
    }
}

// Only the creators of the selector, mover, weapons and cargo note their argument in g_madeWith;
// those are the four values the load test compares, in block order.
void Install_Creators() {
    UnitHooks& h = Unit_Hooks;
    h.newShadow = [](Unit*) -> K2Object* { return new MarkedObject(T_SHADOW); };
    h.newSelector = [](Unit*, i32 flag) -> K2Object* {
        g_madeWith.push_back(flag);
        return new MarkedObject(T_SELECTOR);
    };
    h.createMovement = [](i32 kind) -> Movement* {
        g_madeWith.push_back(kind);
        return new MarkedMover;
    };
    h.createAttacker = [](ObjectDef*, i32 flag) -> WeaponSet* {
        g_madeWith.push_back(flag);
        return new MarkedWeapons;
    };
    h.createProducer = [](i32) -> Producer* { return new MarkedProducer; };
    h.newIdleTask = [](i32) -> IdleTask* { return new MarkedIdle; };
    h.newCargo = [](i32 kind) -> Cargo* {
        g_madeWith.push_back(kind);
        return new MarkedCargo;
    };
    h.newWorkOrder = [](WorkSlot slot, Unit*) -> WorkOrder* {
        return new MarkedWork(Work_Tag(slot));
    };
    h.newSelfRepair = [](Unit*) -> SelfRepair* { return new MarkedRepair; };
}

class UnitSaveOwned : public OrderEnv {
  protected:
    void SetUp() override {
        OrderEnv::SetUp();
        // These globals outlive a test, so a tag left failing by an earlier one would break the
        // next load.
        g_failing = 0;
        g_loaded.clear();
        g_madeWith.clear();
    }
    // Every object present, each block its marker; the hold's class is the
    // one of the kind (1 for a carrier's).
    static UnitSaveRecord Full_Record(i32 holdClass) {
        UnitSaveRecord r;
        r.base.id = holdClass ? CARRIER : SOLDIER;
        r.kindCopy = r.base.id;
        r.effects2 = 0x10000;  // a flying mover
        // A present flag of 1 and the same word that SL_Mark writes, so the mover with tag 3
        // carries 300. This is what lets a saved block equal the one loaded.
        auto mark = [](i32 tag) { return OwnedRecord{1, ByteWriter().i32(tag * 100).str()}; };
        r.shadow = mark(T_SHADOW);
        r.selector = mark(T_SELECTOR);
        r.mover = mark(T_MOVER);
        r.weapons = mark(T_WEAPONS);
        r.producer = mark(T_PRODUCER);
        r.idleTask = mark(T_IDLE);
        r.cargo = mark(T_CARGO);
        r.cargoClass = holdClass;
        // Indexes 0 to 6 give tags 8 to 14, T_WORK_BUILD to T_WORK_REPAIR.
        for (i32 i = 0; i < 7; ++i) r.workOrders[i] = mark(T_WORK_BUILD + i);
        r.workOrders[7] = mark(T_SELF_REPAIR);
        return r;
    }
    // Writes the block to a real file and reads it back through SaveLoadManager. The result of SL
    // is handed on unchecked, as some tests expect 0. The checks are EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    i32 Load(Unit& u, const std::string& block) const {
        EXPECT_TRUE(SavWriter().block(1000, block).save(dir.file("LOAD.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("LOAD").c_str()), 1);
        EXPECT_EQ(s.GotoBlock(1000), 1);
        return u.SL(&s);
    }
    std::string Save(Unit& u) const {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file("SAVE").c_str()), 1);
        EXPECT_EQ(s.BeginBlock(1000), 1);
        EXPECT_EQ(u.SL(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        s.Close();
        const std::string file = dir.read("SAVE.SAV");
        SavEntry e = Sav_Read_Entry(file, 1000);
        // The entry's length counts 4 leading bytes that are not part of the block given to
        // SavWriter; they are cut off so that the two can be compared.
        return file.substr(e.offset + 4, e.length - 4);
    }

    TempDir dir{true};
};

TEST_F(UnitSaveOwned, EachOwnedObjectIsMadeByItsCreatorAndFilledInBlockOrder) {
    Install_Creators();
    for (i32 holdClass : {1, 0}) {
        g_loaded.clear();
        g_madeWith.clear();
        const std::string bytes = Full_Record(holdClass).str();
        TestUnit u;
        u.detached = true;
        ASSERT_EQ(Load(u, bytes), 1);
        std::vector<i32> expected;
        for (i32 t = T_SHADOW; t < T_COUNT; ++t) expected.push_back(t * 100);
        EXPECT_EQ(g_loaded, expected);
        // Selector flag 1, a flying mover, an empty weapon set, the hold's kind.
        EXPECT_EQ(g_madeWith, (std::vector<i32>{1, 4, 1, holdClass ? 1052 : 1101}));
        EXPECT_NE(u.GetWorkRepair(), nullptr);
        EXPECT_EQ(u.GetPushBack(), nullptr);
        // Saving sets each marker from its object's own tag, so equal bytes also show that every
        // block had reached the object meant for it.
        EXPECT_EQ(Save(u), bytes);
    }
}

TEST_F(UnitSaveOwned, ACreatorThatGivesNoneFailsTheLoad) {
    Install_Creators();
    // The record still marks the idle task as present. With no object to read its block the load
    // returns 0, whereas an idle task whose own SL fails stops with code 1830213 in the next test.
    Unit_Hooks.newIdleTask = nullptr;
    TestUnit u;
    u.detached = true;
    EXPECT_EQ(Load(u, Full_Record(1).str()), 0);
}

// Each tag gets two runs: a failing load into a fresh unit, then a full load followed by a failing
// save. A code need not be unique: T_SELECTOR, T_WORK_REPAIR and T_SELF_REPAIR share the load code
// -6919062.
TEST_F(UnitSaveOwned, EachFailureStopsOrFailsAsItsObjectSays) {
    Install_Creators();
    struct Case {
        i32 tag;
        i32 loadCode;  // 0: the load fails without a stop
        i32 saveCode;  // 0: the save fails without a stop of the unit part
    };
    const Case cases[] = {
        {T_SHADOW, 2718238, 2718238},
        {T_SELECTOR, -6919062, 455048234},
        {T_MOVER, 0, 89123},
        {T_WEAPONS, 0, 9323272},
        {T_PRODUCER, 0, 1891213},
        {T_IDLE, 1830213, 1830213},
        {T_CARGO, 1230213, 1230213},
        {T_WORK_BUILD, 0, 718237},
        {T_RESEARCH, 7438237, 7438237},
        {T_UPGRADE, 542338237, 5338237},
        {T_CLONE, 0, 542638237},
        {T_MUTATE, 542648234, 542648234},
        {T_CHANGE_LEVEL, 0, 242648234},
        {T_WORK_REPAIR, -6919062, 42004234},
        {T_SELF_REPAIR, -6919062, 42004234},
    };
    const std::string bytes = Full_Record(1).str();
    for (const Case& k : cases) {
        TestUnit u;
        u.detached = true;
        g_failing = k.tag;
        // Starts at -1 so that a 0 below can only have come from Load returning it.
        i32 result = -1;
        EXPECT_EQ(Fatal_Of([&] { result = Load(u, bytes); }), k.loadCode) << k.tag;
        if (k.loadCode == 0) {
            EXPECT_EQ(result, 0) << k.tag;
        }
        // Cleared so that the second unit loads whole; the failure is set again just before the
        // save.
        g_failing = 0;
        TestUnit whole;
        whole.detached = true;
        ASSERT_EQ(Load(whole, bytes), 1);
        g_failing = k.tag;
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Save(dir.file("FAIL").c_str()), 1);
        ASSERT_EQ(s.BeginBlock(1000), 1);
        // Only the code is checked for a save, and every row of the table has a nonzero one.
        EXPECT_EQ(Fatal_Of([&] { whole.SL(&s); }), k.saveCode) << k.tag;
        g_failing = 0;
    }
}

}  // namespace
}  // namespace order_test
