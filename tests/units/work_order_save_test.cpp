// The work orders' blocks in a unit's saved block, against the save writer:
// each loads into the unit's own work order and saves back the same bytes,
// and a block that names another unit or holds a value the work order
// cannot run with fails the unit's load. And a step interval below 0.
#include <string>

#include "core/save/save_load_manager.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/temp_dir.h"
#include "tests/units/order_fixture.h"
#include "tools/formats/def_row_writer.h"
#include "tools/formats/sav_writer.h"
#include "tools/records/unit_save_record.h"
#include "tools/records/work_order_records.h"
#include "units/work/work_orders.h"

namespace order_test {
namespace {

// The instance index of the saved unit. Each work order block repeats it, and a block with a
// different one is refused.
constexpr i32 SAVED_INDEX = 7;
// The ids next to the known ones, 20091 and 1131, are left undefined so that the refusal cases can
// name them.
constexpr i32 KNOWN_RESEARCH = 20090;
constexpr i32 KNOWN_FORM = 1130;
constexpr i32 SAVED_WORKER = 1080;

// The unit's eight saved work orders, each present.
struct WorkBlocks {
    WorkBuildRecord build;
    ResearchRecord research;
    UpgradeRecord upgrade;
    StepCountRecord clone;
    MutateRecord mutate;
    StepCountRecord changeLevel;
    WorkRepairRecord repair;
    SelfRepairRecord follow;

    // The values describe work that is partly done, so that a load has progress to restore: the
    // research has done 37 of 150 and the change of form 16 of 30.
    WorkBlocks() {
        build = {2, 1, 1, 1, SAVED_INDEX};
        research = {150, 37, KNOWN_RESEARCH, 2, 4, SAVED_INDEX};
        upgrade = {2, 16, 40, 9, KNOWN_RESEARCH, SAVED_INDEX};
        clone = {3, 8, 8, 0, SAVED_INDEX};
        mutate = {2, 16, 30, 16, KNOWN_FORM, SAVED_INDEX};
        changeLevel = {2, 16, 5, 3, SAVED_INDEX};
        repair = {3, 2, 1, SAVED_INDEX};
        follow = {2, 2, 100, 200, 0, 0, SAVED_INDEX};
    }
    UnitSaveRecord Unit() const {
        UnitSaveRecord r;
        r.base.id = SAVED_WORKER;
        r.kindCopy = SAVED_WORKER;
        r.base.instanceIndex = SAVED_INDEX;
        r.hasDefinition = 0;
        // The array order is the slot order in the saved unit, so a block moved here would be read
        // by a different work order.
        const std::string blocks[] = {build.str(),  research.str(),    upgrade.str(), clone.str(),
                                      mutate.str(), changeLevel.str(), repair.str(),  follow.str()};
        // The 1 marks the work order as present, and its bytes follow.
        for (std::size_t i = 0; i < UNIT_WORK_ORDERS; ++i) r.workOrders[i] = {1, blocks[i]};
        return r;
    }
};

class WorkOrderSave : public OrderEnv {
  protected:
    void SetUp() override {
        OrderEnv::SetUp();
        // Installed before a test builds its unit, because the constructor makes the work orders
        // through the installed code and a block needs an existing work order to load into.
        ASSERT_EQ(Install_Work_Orders(), 1);
        ASSERT_EQ(Create_Definition(SAVED_WORKER, Unit_Row(SAVED_WORKER, "U").str().data(),
                                    UNIT_ROW_SIZE),
                  1);
        // Loading looks up the research and the target form by id, and a block whose id has no
        // definition fails. Both must therefore exist before a valid block can load.
        ASSERT_EQ(Create_Definition(KNOWN_RESEARCH, Research_Row(KNOWN_RESEARCH).str().data(),
                                    RESEARCH_ROW_SIZE),
                  1);
        ASSERT_EQ(
            Create_Definition(KNOWN_FORM, Unit_Row(KNOWN_FORM, "U").str().data(), UNIT_ROW_SIZE),
            1);
    }
    // Writes the bytes as block 1000 of a real save file and returns what the unit's SL gives: 1
    // when loaded, 0 when refused. The checks are EXPECT because ASSERT cannot be used in a
    // function that returns a value.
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
        // Closed before the file is read back, so that everything written is on disk.
        s.Close();
        const std::string file = dir.read("SAVE.SAV");
        SavEntry e = Sav_Read_Entry(file, 1000);
        // Skips the entry's first four bytes, which are not part of what SL wrote, so the result
        // compares directly with the bytes given to Load.
        return file.substr(e.offset + 4, e.length - 4);
    }

    TempDir dir{true};
};

TEST_F(WorkOrderSave, EachBlockHasItsSizeLoadsIntoTheUnitsOwnWorkAndSavesBack) {
    const WorkBlocks w;
    // The sizes are pinned one by one because the blocks lie inside the unit's block: one byte
    // more or less would shift everything read after it.
    EXPECT_EQ(w.build.str().size(), 15u);
    EXPECT_EQ(w.research.str().size(), 16u);
    EXPECT_EQ(w.upgrade.str().size(), 16u);
    EXPECT_EQ(w.clone.str().size(), 14u);
    EXPECT_EQ(w.mutate.str().size(), 16u);
    EXPECT_EQ(w.changeLevel.str().size(), 14u);
    EXPECT_EQ(w.repair.str().size(), 11u);
    EXPECT_EQ(w.follow.str().size(), 20u);

    const std::string bytes = w.Unit().str();
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "work_orders", bytes));
    TestUnit u;
    u.detached = true;
    ASSERT_EQ(Load(u, bytes), 1);
    auto* research = dynamic_cast<Research*>(static_cast<WorkOrder*>(u.GetResearch()));
    ASSERT_NE(research, nullptr);
    EXPECT_EQ(research->Owner(), &u);
    EXPECT_EQ(research->GetState(), WORK_RUNNING);
    EXPECT_EQ(research->TargetId(), KNOWN_RESEARCH);
    EXPECT_EQ(research->Remaining(), 150 - 37);
    auto* mutate = dynamic_cast<Mutate*>(static_cast<WorkOrder*>(u.GetMutate()));
    ASSERT_NE(mutate, nullptr);
    EXPECT_EQ(mutate->GetTargetKind(), KNOWN_FORM);
    // Asked of the unit and not of the work order, which shows that the unit passes on the loaded
    // progress: 14 steps left.
    EXPECT_EQ(u.MutateRemaining(), 30 - 16);
    EXPECT_EQ(u.MutateTargetId(), KNOWN_FORM);
    auto* watch = dynamic_cast<SelfRepairWatch*>(static_cast<SelfRepair*>(u.GetWorkObject()));
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->GetState(), WORK_RUNNING);
    // Covers all eight blocks at once, including the fields not looked at above.
    EXPECT_EQ(Save(u), bytes);
}

// A refused block fails the unit's load without a stop: the bytes came from
// a file, and the program goes on.
TEST_F(WorkOrderSave, ABlockThatNamesAnotherUnitOrCannotRunFailsTheLoad) {
    struct Case {
        const char* name;
        // Each function spoils one field of otherwise valid blocks, so a refusal can only come
        // from that field.
        void (*spoil)(WorkBlocks&);
    };
    const Case cases[] = {
        {"build of another unit", [](WorkBlocks& w) { w.build.unit = SAVED_INDEX + 1; }},
        {"build without its word", [](WorkBlocks& w) { w.build.presence = 0; }},
        {"build facing 2", [](WorkBlocks& w) { w.build.facing = 2; }},
        {"build in state 3", [](WorkBlocks& w) { w.build.state = 3; }},
        {"research of no definition", [](WorkBlocks& w) { w.research.id = 20091; }},
        {"research in state -1", [](WorkBlocks& w) { w.research.state = -1; }},
        {"upgrade of another unit", [](WorkBlocks& w) { w.upgrade.unit = -1; }},
        {"upgrade of no definition", [](WorkBlocks& w) { w.upgrade.id = 20092; }},
        {"clone in state 4", [](WorkBlocks& w) { w.clone.state = 4; }},
        {"change into no kind", [](WorkBlocks& w) { w.mutate.targetKind = 1131; }},
        {"mode change of another unit", [](WorkBlocks& w) { w.changeLevel.unit = 0; }},
        {"repair facing 9", [](WorkBlocks& w) { w.repair.facing = 9; }},
        {"watch first flag 2", [](WorkBlocks& w) { w.follow.firstStep = 2; }},
        {"watch in state 7", [](WorkBlocks& w) { w.follow.state = 7; }},
    };
    for (const Case& c : cases) {
        WorkBlocks w;
        c.spoil(w);
        TestUnit u;
        u.detached = true;
        // Starts at -1 so that a load that never returned is not mistaken for a refusal, which is
        // 0.
        i32 result = -1;
        EXPECT_EQ(Fatal_Of([&] { result = Load(u, w.Unit().str()); }), 0) << c.name;
        EXPECT_EQ(result, 0) << c.name;
    }
    // The untouched blocks still load after all the refusals, so the cases above failed for their
    // spoiled field, and a refused load leaves nothing behind that blocks the next.
    TestUnit whole;
    whole.detached = true;
    EXPECT_EQ(Load(whole, WorkBlocks().Unit().str()), 1) << "the program goes on loading";
}

// A motion without the frame asked for gives an interval of -2: taken as
// it stands it would move the task's due tick back, so it reads as none
// and the work steps on every tick.
using WorkOrderInterval = WorkOrderSave;

TEST_F(WorkOrderInterval, ANegativeIntervalStepsEveryTickAndNeverMovesTheTaskBack) {
    ASSERT_EQ(
        Create_Definition(KNOWN_RESEARCH, Research_Row(KNOWN_RESEARCH).i32_at(16, 5).str().data(),
                          RESEARCH_ROW_SIZE),
        1);
    auto* u = new TestUnit(SAVED_WORKER);
    u->effects1 |= 0x8000;
    auto* research = dynamic_cast<Research*>(static_cast<WorkOrder*>(u->GetResearch()));
    ASSERT_NE(research, nullptr);
    ASSERT_EQ(research->Start(KNOWN_RESEARCH), 1);
    // Set after Start, so the interval is -2 whatever Start chose.
    research->SetInterval(-2);
    Run_Ticks(2);
    // Taken once the work is under way. Each further tick must then take off exactly one: left - 1
    // after the first pass, left - 5 after the fifth.
    const i32 left = research->Remaining();
    const JobFn job = Work_Job<Research>;
    // Carried from one tick to the next, so each due tick is compared with the one before it.
    u32 lastDue = 0;
    for (i32 t = 0; t < 5; ++t) {
        Run_Ticks(1);
        EXPECT_EQ(research->Remaining(), left - 1 - t);
        Task* task = MajorScheduler->head;
        // The walk is bounded by the task count and does not rely on a null at the end of the
        // list.
        for (i32 i = 0; i < MajorScheduler->taskCount; ++i, task = task->next) {
            // Other tasks may share the scheduler; the job function picks out the research's own.
            if (task->job != job) continue;
            EXPECT_GE(task->due, lastDue);
            EXPECT_LE(task->due, GameTick) << "due again on the next tick";
            lastDue = task->due;
        }
    }
}

// The hero's change of mode takes five steps of 16 ticks, the copy eight of
// 8; each clears its status bit at the end, the copy reporting 3.
TEST_F(WorkOrderInterval, TheModeChangeAndTheCopyCountTheirStepsAndClearTheirBits) {
    constexpr i32 HERO_KIND = 1003;
    constexpr i32 COPIER_KIND = 1052;
    // SetUp defines only the worker kind, so the hero and the copier need definitions before their
    // units are built.
    for (i32 kind : {HERO_KIND, COPIER_KIND})
        ASSERT_EQ(Create_Definition(kind, Unit_Row(kind, "U").str().data(), UNIT_ROW_SIZE), 1);
    const struct {
        i32 kind;
        // A pointer to the getter lets one loop drive both kinds of work order.
        void* (K2Object::*get)();
        u32 bit;
        // The first step falls on tick 2 and the rest follow at the interval: the mode change ends
        // at 2 + 4 * 16 = 66, the copy at 2 + 7 * 8 = 58.
        i32 lastTick;  // the tick of the last step after the start
        i32 end;
    } cases[] = {{HERO_KIND, &K2Object::GetChangeLevel, 0x1000000, 2 + 4 * 16, WORK_IDLE},
                 {COPIER_KIND, &K2Object::GetClone, 0x4000, 2 + 7 * 8, WORK_SIGNAL}};
    for (const auto& c : cases) {
        auto* u = new TestUnit(static_cast<u16>(c.kind));
        auto* w = static_cast<WorkOrder*>((u->*c.get)());
        ASSERT_NE(w, nullptr) << c.kind;
        // The test sets the bit itself, so that its clearing at the end can be seen.
        u->effects1 |= c.bit;
        ASSERT_EQ(w->Start(0), 1);
        // Stops one tick short, at 65 or 57, where the work must still be running with its bit
        // set. The single tick after that must finish it, which pins the step count and the
        // interval together.
        Run_Ticks(c.lastTick - 1);
        EXPECT_EQ(w->GetState(), WORK_RUNNING) << c.kind;
        EXPECT_NE(u->effects1 & c.bit, 0u) << c.kind;
        Run_Ticks(1);
        EXPECT_EQ(w->GetState(), c.end) << c.kind;
        EXPECT_EQ(u->effects1 & c.bit, 0u) << c.kind;
        const JobFn jobs[] = {Work_Job<ChangeLevel>, Work_Job<Clone>};
        // Both job functions are counted for either work order. A task left behind would go on
        // naming work that has ended.
        EXPECT_EQ(Count_Tasks_Naming(w, jobs, 2), 0) << c.kind;
    }
    TestUnit plain(SAVED_WORKER);
    EXPECT_EQ(plain.GetChangeLevel(), nullptr) << "only a hero kind has one";
    EXPECT_EQ(plain.GetClone(), nullptr);
}

}  // namespace
}  // namespace order_test
