// A unit in a saved game: a whole battle saved, loaded and saved again to
// the same bytes, the fixed part read and written at the offsets of the
// writer, the kept copy of the motion byte, guard bytes, the motion table
// after loading, and counts and indexes a unit cannot hold.
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/save/save_load_manager.h"
#include "core/shell/fatal_error.h"
#include "platform/process.h"
#include "tests/support/child_process.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/shape_box.h"
#include "tests/support/temp_dir.h"
#include "tests/units/order_fixture.h"
#include "tools/formats/byte_writer.h"
#include "tools/formats/mot_writer.h"
#include "tools/formats/sav_writer.h"
#include "tools/records/unit_save_record.h"
#include "units/build/producer.h"
#include "units/motion/motion_cache.h"
#include "units/orders/move_orders.h"
#include "units/orders/order_codes.h"

namespace order_test {
namespace {

// Drives a unit's SL method in both directions, since the same call writes a unit when the manager
// is open for saving and reads it when open for loading. One path keeps a lone unit in a single
// block; the other writes the instance table and then the task ring, clears both, and reads them
// back in that order. Equal bytes after a second save show that nothing the block holds was lost
// or changed. UnitSaveRecord builds the same block independently of the unit, so its layout can be
// checked and single fields damaged. References to tasks are judged later, by the after-load
// passes.
constexpr u32 UNIT_BLOCK = 1000;
// Read before the tasks: a loaded task's first argument points at an object, so the objects must
// exist by then.
constexpr i32 BLOCK_INSTANCES = 5000;
constexpr i32 BLOCK_TASKS = 6000;

// A shape with a fixed box and four frames, so that motions can be cut without image files.
class ShapeStandIn final : public Shape {
  public:
    ShapeStandIn() { Set_Shape_Box(*this, {-1, -2, 3, 4}); }
    i32 GetFrameCount() const override { return 4; }
};

class UnitSave : public OrderEnv {
  protected:
    void SetUp() override {
        OrderEnv::SetUp();
        defs[0].name = "SOLD";
        // The file name follows the definition's name, and its one action names the shape SOLDA,
        // which the hook below supplies.
        dir.write("SOLD.MOT", MotWriter().action({"SOLDA"}).str());
        Clear_Motion_Tables();
        LoadShape_Hook = [](const char*, i32) -> Shape* { return new ShapeStandIn; };
        // Units made while loading are TestUnit objects too. The casts from Index2Ptr to TestUnit
        // after a load depend on this.
        K2Object_Factories.MakeUnit = [](u16) -> K2Object* { return new TestUnit; };
    }
    void TearDown() override {
        // The hooks are global, so they are put back here and do not reach into the next test.
        K2Object_Factories = {};
        // Motions live on the game heap, which the battle's end frees.
        Free_All_Motions();
        Clear_Motion_Tables();
        LoadShape_Hook = nullptr;
        OrderEnv::TearDown();
    }

    // One unit's block, saved alone.
    std::string Save_Unit(Unit& u) const {
        // The manager is given the name without an extension and the file is read back as
        // UNIT.SAV. It is closed first, so that the whole file is on disk when Block_Of reads it.
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file("UNIT").c_str()), 1);
        EXPECT_EQ(s.BeginBlock(UNIT_BLOCK), 1);
        EXPECT_EQ(u.SL(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        s.Close();
        return Block_Of("UNIT.SAV", UNIT_BLOCK);
    }
    // Returns what SL returned instead of expecting 1, so that tests of damaged blocks can ask for
    // 0. The file comes from SavWriter, which takes any bytes as a block, including a truncated
    // one.
    i32 Load_Unit(Unit& u, const std::string& block) const {
        EXPECT_TRUE(SavWriter().block(UNIT_BLOCK, block).save(dir.file("LOAD.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("LOAD").c_str()), 1);
        EXPECT_EQ(s.GotoBlock(UNIT_BLOCK), 1);
        return u.SL(&s);
    }
    // An entry's length counts four bytes that stand before the block's own data, so both ends are
    // adjusted: offset 100 and length 24 give the 20 bytes from 104 on.
    std::string Block_Of(const std::string& file, u32 id) const {
        SavEntry e = Sav_Read_Entry(dir.read(file), id);
        return dir.read(file).substr(e.offset + 4, e.length - 4);
    }
    // The instance table and the task ring, as a saved game holds them.
    std::string Save_Battle(const char* name) const {
        // Returns the whole file, not one block, so a comparison of two battles covers the file's
        // own structure as well.
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file(name).c_str()), 1);
        EXPECT_EQ(s.BeginBlock(BLOCK_INSTANCES), 1);
        EXPECT_EQ(SaveInstanceTable(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        EXPECT_EQ(s.BeginBlock(BLOCK_TASKS), 1);
        EXPECT_EQ(SLTaskList(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        s.Close();
        return dir.read(std::string(name) + ".SAV");
    }
    // A failed ASSERT leaves only this function. The calling test goes on, which is why callers
    // check the pointer they look up before using it.
    void Load_Battle(const char* name) const {
        SaveLoadManager s;
        ASSERT_EQ(s.Open4Load(dir.file(name).c_str()), 1);
        ASSERT_EQ(s.GotoBlock(BLOCK_INSTANCES), 1);
        ASSERT_EQ(LoadInstanceTable(&s), 1);
        ASSERT_EQ(s.GotoBlock(BLOCK_TASKS), 1);
        ASSERT_EQ(SLTaskList(&s), 1);
    }
    // Objects are deleted while the table still names them; resetting the table first would lose
    // the pointers. Deleting an empty slot does nothing. Pointers a test took earlier dangle after
    // this, so tests keep instance indexes across it.
    void Clear_Battle() {
        for (i32 i = 0; i < _gMaxInstances; ++i) delete InstTbl[i];
        Reset_Inst_Table();
        ResetMajorScheduler();
    }
    // A unit block from the writer, as the tests damage it.
    static UnitSaveRecord Record() {
        // A block that loads as it stands, so a test that damages one field knows which field
        // caused the refusal. SOLDIER is used because its definition has the motion file written
        // in SetUp.
        UnitSaveRecord r;
        r.base.id = SOLDIER;
        r.kindCopy = SOLDIER;
        return r;
    }

    TempDir dir{true};
};

// Fills the unit with one of each kind of reference: a pending task, a target that is a unit, a
// target that is a place, and items that name an instance or none.
TEST_F(UnitSave, ABattleSavesLoadsAndSavesAgainToTheSameBytes) {
    // The handler moves nothing and only marks the phase, so the order is still the current one
    // when the test looks at it.
    Set_Order_Handler(ORDER_MOVE, [](Unit* u) {
        static_cast<TestUnit*>(u)->orderPhase = 2;
        return 1;
    });
    auto* target = new TestUnit(SOLDIER, 2);
    auto* u = new TestUnit(SOLDIER, 4);
    GameTick = 100;
    // Nine orders fill the queue to its last record. The first, 3000, is the move order that the
    // fetch at the end must take.
    const i32 codes[] = {3000, 3001, 3003, 4013, 5019, 6024, 2000, 12000, 5020};
    for (i32 code : codes) {
        Cmd c = Order(code, u, target->InstanceIndex(), 1);
        ASSERT_EQ(u->AddCmd(&c), 1);
    }
    ASSERT_EQ(u->queuedCount, 9);
    ASSERT_NE(u->fetchTask, nullptr);
    // Moves the fetch to a known tick, five after the present 100, so that it is still pending
    // when the battle is saved.
    u->fetchTask->due = 105;
    u->target1.SetUnit(target, 0);
    // A place and no unit: after the load this holder's unit must be null, while the first holder
    // finds its unit again.
    u->target2.SetPosition(Pack_XY(300, 400), 7);
    // The item's last field is an instance index. It must come back as the same number, because
    // the target returns to the same slot.
    u->heroItems[0] = {2105, HERO_ITEM_WEAPON, target->InstanceIndex()};
    u->heroItems[1] = {21105, 0, -1};
    u->heroItems[6] = {2001, 3, 0};
    u->SetPositionRaw(Pack_XY(64, 96), 2);
    // Taken now, because Clear_Battle deletes both units.
    const i32 index = u->InstanceIndex();
    const i32 targetIndex = target->InstanceIndex();

    const std::string first = Save_Battle("ONE");
    Clear_Battle();
    Load_Battle("ONE");
    // Saved before the loaded unit is touched, since running ticks would change its queue and its
    // task.
    EXPECT_EQ(Save_Battle("TWO"), first);

    auto* back = static_cast<TestUnit*>(Index2Ptr(index));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Codes(), (std::vector<i32>(std::begin(codes), std::end(codes))));
    EXPECT_EQ(back->target1.inUse, 1);
    EXPECT_EQ(back->target1.unit, Index2Ptr(targetIndex));
    EXPECT_EQ(back->target2.unit, nullptr);
    EXPECT_EQ(back->heroItems[0].index, targetIndex);
    EXPECT_NE(back->GetShape(), nullptr);  // the motion cut of its saved row
    ASSERT_NE(back->fetchTask, nullptr);
    EXPECT_EQ(back->fetchTask->firstArg, back);
    // The fetch goes on at the tick it was due.
    GameTick = 103;
    // The clock stands at 103 and the task is due at 105. The first tick, 104, leaves all nine
    // orders queued; the second, 105, takes one and leaves eight.
    Run_Ticks(1);
    EXPECT_EQ(back->queuedCount, 9);
    Run_Ticks(1);
    EXPECT_EQ(back->currentOrder.code, ORDER_MOVE);
    EXPECT_EQ(back->queuedCount, 8);
}

// A producer whose finished item waits for a spot (there is no map) keeps
// it, its task and its owner's reference across a save and a load.
TEST_F(UnitSave, AProducerWithItsTaskSavesLoadsAndSavesAgainToTheSameBytes) {
    // Production has to be installed before the tower is made, as the tower is asked for its
    // producer straight away.
    ASSERT_EQ(Install_Production(), 1);
    // Lets a second definition use the SOLD motion file, since a living unit without motions fails
    // the after-load pass.
    defs[4].name = "SOLD";
    auto* tower = new TestUnit(TOWER, 2);
    auto* queue = static_cast<ProductionRecord*>(static_cast<Producer*>(tower->GetProducer()));
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->Make(SOLDIER), 1);
    ASSERT_EQ(queue->Make(CARRIER), 1);
    // Long enough for the first item to be finished, yet the state stays at building because the
    // item has nowhere to go.
    Run_Ticks(21);
    ASSERT_EQ(queue->state, PRODUCER_BUILDING);
    const i32 index = tower->InstanceIndex();
    // The count includes the reference that goes with the production task. It must be the same
    // after the load, and one lower once the orders are cleared and the task is gone.
    const i32 refs = tower->refCount;
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "producer_working", Save_Unit(*tower)));

    const std::string first = Save_Battle("PROD");
    Clear_Battle();
    Load_Battle("PROD");
    EXPECT_EQ(Save_Battle("PROD2"), first);
    auto* back = static_cast<TestUnit*>(Index2Ptr(index));
    ASSERT_NE(back, nullptr);
    auto* loaded = static_cast<ProductionRecord*>(static_cast<Producer*>(back->GetProducer()));
    ASSERT_NE(loaded->task, nullptr);
    // Compared through the Producer base, the pointer type the task is added with, as a derived
    // object's address need not equal that of its base.
    EXPECT_EQ(loaded->task->firstArg, static_cast<Producer*>(loaded));
    EXPECT_EQ(loaded->owner, back);
    // Both the waiting item and the one behind it are still counted.
    EXPECT_EQ(loaded->CountQueued(0), 2);
    EXPECT_EQ(back->refCount, refs);
    // Stopped, the queue stays and no task is named.
    back->ClearOrders();
    EXPECT_EQ(loaded->task, nullptr);
    EXPECT_EQ(back->refCount, refs - 1);
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "producer_stopped", Save_Unit(*back)));
}

// A production task the producer does not name, or a producer naming
// another task, fails the load of the ring.
TEST_F(UnitSave, AProductionTaskItsProducerDoesNotNameFailsTheLoad) {
    // The producer can name one task, so a second task on it has no match. Saving does not object;
    // the load of the ring does.
    ASSERT_EQ(Install_Production(), 1);
    auto* tower = new TestUnit(TOWER, 2);
    auto* queue = static_cast<ProductionRecord*>(static_cast<Producer*>(tower->GetProducer()));
    ASSERT_EQ(queue->Make(SOLDIER), 1);
    // A second task on the same producer, as a damaged file could hold.
    AddTask(ProductionRecord::Job, static_cast<Producer*>(queue), nullptr, 5);
    Save_Battle("TWICE");
    Clear_Battle();
    // Spelled out instead of calling Load_Battle, which expects the ring to load. The instance
    // table must still load here, so that the refusal comes from the ring alone.
    SaveLoadManager s;
    ASSERT_EQ(s.Open4Load(dir.file("TWICE").c_str()), 1);
    ASSERT_EQ(s.GotoBlock(BLOCK_INSTANCES), 1);
    ASSERT_EQ(LoadInstanceTable(&s), 1);
    ASSERT_EQ(s.GotoBlock(BLOCK_TASKS), 1);
    EXPECT_EQ(SLTaskList(&s), 0);
}

// Splits one wait around a save: 40 ticks run before it, and the remaining 22 of the 62 must run
// after the load.
TEST_F(UnitSave, AWaitGoesOnAfterALoadAndEndsOnItsTick) {
    ASSERT_EQ(Register_Move_Orders(), 1);
    auto* u = new TestUnit(SOLDIER, 4);
    Cmd wait = Order(ORDER_WAIT, u, 3);
    u->AddCmd(&wait);
    u32 start = 0;
    // Phase 2 marks the start of the wait itself. The search is bounded so that an order that
    // never gets there fails the test instead of hanging it.
    for (i32 i = 0; i < 10 && !start; ++i) {
        Run_Ticks(1);
        if (u->orderPhase == 2) start = GameTick;
    }
    ASSERT_NE(start, 0u);
    Run_Ticks(40);
    const i32 index = u->InstanceIndex();
    const std::string first = Save_Battle("WAIT");
    Clear_Battle();
    Load_Battle("WAIT");
    EXPECT_EQ(Save_Battle("WAIT2"), first);
    auto* back = static_cast<TestUnit*>(Index2Ptr(index));
    ASSERT_NE(back, nullptr);
    u32 end = 0;
    for (i32 i = 0; i < 40 && !end; ++i) {
        Run_Ticks(1);
        // The wait is over when another order is current or when the phase has gone back to 0,
        // whichever shows first.
        if (back->currentOrder.code != ORDER_WAIT || back->orderPhase == 0) end = GameTick;
    }
    EXPECT_EQ(end, start + 62);
}

// Gives the fields distinct values where it can, so that a field written at a neighbour's place
// shows up as a wrong byte.
TEST_F(UnitSave, TheFixedPartStandsAtItsOffsets) {
    UnitSaveRecord r = Record();
    r.hp = 77;
    r.mp = -3;
    r.order = {CMD_APPEND, 40, 3000, 2, 7, 1, 2, 3, 10, 20, 30};
    r.phase = 2;
    r.holdCount = 1;
    r.speedMultiplier = 1.3f;
    r.pendingEffects = 0x800;
    r.effects1 = 0x20;
    r.effects2 = 0x10000;
    r.watchRegion = 12;
    r.queuedCount = 2;
    r.queue[0].code = 5019;
    r.queue[1].code = 6024;
    r.queue[8].code = 4444;  // beyond the count, still kept
    // Both copies are set alike, because a save writes the loaded count into both and the block
    // must come back unchanged.
    r.motionFirst = r.motionFirstAgain = 2;
    r.motionFlag = 1;
    r.motionMiddle[0] = 5;
    r.motionMiddle[4] = 1;  // the queued motion steps, as every queued one does
    r.motionMiddle[8] = 9;
    r.motionByte13 = 6;
    r.team = 4;
    r.team2 = 5;
    r.assignmentCount = 2;
    r.assignments[1] = 1501;
    r.heroItems[2] = {2105, 255, 3};
    r.cloakLevel = 100;
    r.propertyFlags = 0x800;
    r.kills = 300;
    r.level = 7;
    r.upgradeBits = 0x6;
    r.damageSource = 12;
    r.dormant = 1;
    // A holder in use with index -1: it has a position but no unit, so the loaded target is in use
    // with a null unit.
    r.target1 = {1, 10, 20, 30, -1};
    const std::string fixed = r.fixedPart();
    ASSERT_EQ(fixed.size(), 576u);
    struct At {
        std::size_t offset;
        u8 value;
    };
    // Numbers are checked by their low byte. The current order starts at 5 with its code five
    // bytes in, so 3000, 0x0BB8, puts 0xB8 at 10. The queue starts at 118 with records of 32
    // bytes: nine of them end at 405, and the motion bytes follow at 406.
    const At spots[] = {{0, '5'}, {1, 77},  {5, CMD_APPEND},  {10, 0xB8}, {37, 2},
                        {42, 1},  {117, 2}, {118 + 5, 0x9B},  {406, 2},   {407, 1},
                        {408, 5}, {416, 9}, {417, 2},         {419, 6},   {420, 4},
                        {421, 5}, {425, 2}, {452 + 14, 0x39}, {508, 100}, {515, 0x2C},
                        {519, 7}, {525, 6}, {547, 1},         {553, 1},   {575, '5'}};
    for (const At& a : spots) EXPECT_EQ(static_cast<u8>(fixed[a.offset]), a.value) << a.offset;
    // The queue always takes nine records.
    EXPECT_EQ(static_cast<u8>(fixed[118 + 8 * 32 + 5]), 4444 & 0xFF);

    const std::string bytes = r.str();
    TestUnit u;
    u.detached = true;
    ASSERT_EQ(Load_Unit(u, bytes), 1);
    EXPECT_EQ(u.GetHP(), 77);
    EXPECT_EQ(u.GetMP(), -3);
    EXPECT_EQ(u.currentOrder.param3, 3);
    EXPECT_EQ(u.orderPhase, 2);
    EXPECT_EQ(u.Codes(), (std::vector<i32>{5019, 6024}));
    EXPECT_EQ(u.queue[8].code, 4444);
    EXPECT_EQ(u.GetTeam(), 4);
    EXPECT_EQ(u.GetTeam2(), 5);
    EXPECT_EQ(u.IsCloaked(), 1);
    EXPECT_EQ(u.GetKills(), 300);
    EXPECT_EQ(u.IsDormant(), 1);
    EXPECT_EQ(u.heroItems[2].index, 3);
    EXPECT_EQ(u.target1.inUse, 1);
    EXPECT_EQ(u.target1.unit, nullptr);
    EXPECT_EQ(u.GetDefinition(), &defs[0]);
    // The bytes come from the writer and not from an earlier save, so a mistake made alike in
    // reading and writing would still show here.
    EXPECT_EQ(Save_Unit(u), bytes);
}

// The stage a structure has shown comes back as it was, whatever its hit
// points say: a hit that finds them past a higher stage still lights its fire.
TEST_F(UnitSave, TheFireStageComesBackAfterTheOwnedObjects) {
    // 3 is the highest stage that loads; 4 is refused in the test of values a unit cannot hold.
    for (u8 stage : {0, 1, 3}) {
        UnitSaveRecord r = Record();
        r.hp = 100;
        r.fireStage = stage;
        const std::string bytes = r.str();
        // The stage is the last byte but one of the whole block, behind the parts of varying
        // length, so it is found from the end.
        EXPECT_EQ(static_cast<u8>(bytes[bytes.size() - 2]), stage);
        TestUnit u;
        u.detached = true;
        ASSERT_EQ(Load_Unit(u, bytes), 1) << int(stage);
        EXPECT_EQ(u.damageStage, stage);
        EXPECT_EQ(Save_Unit(u), bytes) << int(stage);
    }
}

// The two copies disagree on purpose, 3 and 2. The loaded queue count is 2, so the second copy
// decides, and the next save writes 2 in both places.
TEST_F(UnitSave, TheSecondCopyOfTheMotionByteIsKept) {
    UnitSaveRecord r = Record();
    r.motionFirst = 3;
    r.motionFirstAgain = 2;
    // With two motion entries the queued one needs a step, or the load is refused before the
    // copies can be compared.
    r.motionMiddle[4] = 1;  // the queued motion steps
    TestUnit u;
    u.detached = true;
    ASSERT_EQ(Load_Unit(u, r.str()), 1);
    EXPECT_EQ(u.motionState.queueCount, 2);
    r.motionFirst = 2;
    EXPECT_EQ(Save_Unit(u), r.str());
}

// Objects a broken holder may name.
i32 g_aUnit = -1;
// Globals, because the damage functions are plain function pointers and cannot capture. The
// lambdas read them when called, after the test has stored the real indexes.
i32 g_notAUnit = -1;

// Starts each case from a good block and changes what the case names. A refusal must come as a
// result of 0, with no fatal error raised.
TEST_F(UnitSave, ValuesAUnitCannotHoldFailTheLoad) {
    using Damage = void (*)(UnitSaveRecord&);
    struct Case {
        const char* what;
        Damage damage;
    };
    const Case cases[] = {
        {"ten queued orders", [](UnitSaveRecord& r) { r.queuedCount = 10; }},
        {"255 queued orders", [](UnitSaveRecord& r) { r.queuedCount = 255; }},
        {"no motion entry", [](UnitSaveRecord& r) { r.motionFirstAgain = 0; }},
        {"four motion entries", [](UnitSaveRecord& r) { r.motionFirstAgain = 4; }},
        {"an animation without a step", [](UnitSaveRecord& r) { r.base.frameStep = 0; }},
        {"a queued motion without a step", [](UnitSaveRecord& r) { r.motionFirstAgain = 2; }},
        {"nine assignments", [](UnitSaveRecord& r) { r.assignmentCount = 9; }},
        {"hold class 2",
         [](UnitSaveRecord& r) {
             // The hold is marked present too, so that the class is the part that does not fit.
             r.cargo.present = 1;
             r.cargoClass = 2;
         }},
        {"present flag 2", [](UnitSaveRecord& r) { r.idleTask.present = 2; }},
        {"carrier past the table", [](UnitSaveRecord& r) { r.carrierIndex = 16384; }},
        {"linked unit -2", [](UnitSaveRecord& r) { r.linkedUnit = -2; }},
        {"builder past the table", [](UnitSaveRecord& r) { r.builder = 20000; }},
        {"damage source past the table", [](UnitSaveRecord& r) { r.damageSource = 16384; }},
        {"hero item past the table", [](UnitSaveRecord& r) { r.heroItems[5].index = 99999; }},
        {"primary target past the table", [](UnitSaveRecord& r) { r.target1.index = 16384; }},
        {"secondary target -5", [](UnitSaveRecord& r) { r.target2.index = -5; }},
        {"primary target an empty slot",
         [](UnitSaveRecord& r) {
             // The index lies inside the table, but only a few objects are made here and slot 4000
             // holds none.
             r.target1.inUse = 1;
             r.target1.index = 4000;
         }},
        {"secondary target not a unit",
         [](UnitSaveRecord& r) {
             // The slot is filled, but with a plain K2ObjChild, so finding an object there is not
             // enough.
             r.target2.inUse = 1;
             r.target2.index = g_notAUnit;
         }},
        {"a unit in a holder not in use",
         [](UnitSaveRecord& r) {
             // The index names a real unit, yet the holder says it is not in use; the
             // contradiction alone is refused.
             r.target1.inUse = 0;
             r.target1.index = g_aUnit;
         }},
        {"attached object past the table", [](UnitSaveRecord& r) { r.attached = 16384; }},
        {"fetch task before the ring", [](UnitSaveRecord& r) { r.fetchTask = -2; }},
        {"fire stage 4", [](UnitSaveRecord& r) { r.fireStage = 4; }},
        {"speed multiplier not a number", [](UnitSaveRecord& r) { r.speedMultiplier = NAN; }},
        {"speed factor infinite", [](UnitSaveRecord& r) { r.speedFactor = INFINITY; }},
        {"maximum-HP factor 1e30", [](UnitSaveRecord& r) { r.maxHpFactor = 1e30f; }},
        {"range factor negative", [](UnitSaveRecord& r) { r.weaponFactor = -3.0f; }},
        {"a short block", nullptr},
    };
    g_aUnit = (new TestUnit(SOLDIER))->InstanceIndex();
    auto* thing = new K2ObjChild();
    g_notAUnit = New_Instance(thing);
    for (const Case& k : cases) {
        UnitSaveRecord r = Record();
        std::string bytes;
        if (k.damage) {
            k.damage(r);
            bytes = r.str();
        } else {
            // 300 bytes are fewer than the 576 of the fixed part alone, so reading runs out in the
            // middle of the block.
            bytes = r.str().substr(0, 300);
        }
        TestUnit u;
        u.detached = true;
        // Starts at neither 0 nor 1, so a load that stopped before returning is not taken for a
        // refusal.
        i32 result = -1;
        EXPECT_EQ(Fatal_Of([&] { result = Load_Unit(u, bytes); }), 0) << k.what;
        EXPECT_EQ(result, 0) << k.what;
    }
}

// The position is just a number while the block is read, so SL accepts it. AfterLoad looks it up,
// fails, and leaves the task pointer null instead of keeping another unit's task.
TEST_F(UnitSave, AFetchTaskOutsideTheRingOrNotTheUnitsFailsAfterLoading) {
    auto* other = new TestUnit(SOLDIER);
    Cmd c = Order(ORDER_MOVE, other);
    other->AddCmd(&c);
    const i32 othersTask = Task2Index(other->fetchTask);
    // Covers the first position past the last task, one far beyond it, and one that exists but
    // belongs to another unit.
    for (i32 position : {MajorScheduler->taskCount, 1000, othersTask}) {
        UnitSaveRecord r = Record();
        r.fetchTask = position;
        TestUnit u;
        u.detached = true;
        ASSERT_EQ(Load_Unit(u, r.str()), 1) << position;
        EXPECT_EQ(u.AfterLoad(), 0) << position;
        EXPECT_EQ(u.fetchTask, nullptr) << position;
    }
}

// The life state makes the difference: the same definition in a living unit fails AfterLoad2 in
// the next test.
TEST_F(UnitSave, ADeadUnitWithoutMotionsLoads) {
    UnitSaveRecord r = Record();
    r.base.id = CARRIER;  // a definition without a motion file
    r.base.lifeState = 1;
    TestUnit u;
    u.detached = true;
    ASSERT_EQ(Load_Unit(u, r.str()), 1);
    EXPECT_EQ(u.AfterLoad(), 1);
    EXPECT_EQ(u.AfterLoad2(), 1);
    EXPECT_EQ(u.GetMotionTable(), nullptr);
}

// A broken guard or check byte came from a file: each fails the unit's
// load in a process that goes on. So does a living unit without its
// motions, in the after-load pass.
TEST_F(UnitSave, BrokenGuardsAndMissingMotionsFailTheLoad) {
    using Damage = void (*)(UnitSaveRecord&);
    struct Case {
        const char* what;
        Damage damage;
        const char* outcome;
    };
    const Case cases[] = {
        {"opening guard", [](UnitSaveRecord& r) { r.openGuard = '!'; }, "refused\n"},
        {"guard before the drawable part", [](UnitSaveRecord& r) { r.childGuard = '$'; },
         "refused\n"},
        {"guard before the unit part", [](UnitSaveRecord& r) { r.unitGuard = 'f'; }, "refused\n"},
        {"closing guard", [](UnitSaveRecord& r) { r.closeGuard = 'Y'; }, "refused\n"},
        {"first check byte", [](UnitSaveRecord& r) { r.firstCheck = '6'; }, "refused\n"},
        {"second check byte", [](UnitSaveRecord& r) { r.lastCheck = '4'; }, "refused\n"},
        {"bone count of the drawable part", [](UnitSaveRecord& r) { r.base.boneCount = 4; },
         "refused\n"},
        {"a living unit without a motion table", [](UnitSaveRecord& r) { r.base.id = CARRIER; },
         "after load 0\n"},
    };
    for (const Case& k : cases) {
        UnitSaveRecord r = Record();
        k.damage(r);
        const std::string bytes = r.str();
        // The child reports through its output, and its status of 0 shows that it reached the end.
        // A fatal error would end the child and not the test run.
        ChildResult result = Run_In_Child([&] {
            Install_Fatal_Report();
            TestUnit u;
            u.detached = true;
            if (Load_Unit(u, bytes) != 1) {
                std::printf("refused\n");
                return;
            }
            // Reached when the block itself was accepted, as with the carrier: its bytes are in
            // order and the lack of motions is found only here.
            std::printf("after load %d\n", u.AfterLoad2());
        });
        EXPECT_EQ(result.status, 0) << k.what << result.err;
        EXPECT_EQ(result.out, k.outcome) << k.what;
    }
}

}  // namespace
}  // namespace order_test
