// A transport's hold in a unit's saved block: a hold of three passengers
// loads and saves again to the same 30 bytes; holds a carrier could not
// have filled fail the load (or the relink after it) without a stop.
// Passengers are marked loaded, as the hold marks the units it takes.
#include <string>
#include <vector>

#include "core/save/save_load_manager.h"
#include "tests/support/fuzz_seed.h"
#include "tests/support/shape_box.h"
#include "tests/support/temp_dir.h"
#include "tests/units/order_fixture.h"
#include "tools/formats/mot_writer.h"
#include "tools/formats/sav_writer.h"
#include "tools/records/unit_save_record.h"
#include "units/cargo/cargo.h"
#include "units/motion/motion_cache.h"

namespace order_test {
namespace {

// A soldier's saved block is built with a hold inside, written to a file and loaded into a live
// unit, to see at which stage it is accepted or refused. Hold makes the good record, With wraps it
// in a unit's block, and Load and Save run the unit's SL in each direction. Checking happens in
// two steps that must come in this order: SL refuses counts, states and indexes that cannot be
// right, then AfterLoad refuses passengers or tasks that are not in a fitting state.
constexpr u32 HOLD_UNIT_BLOCK = 1000;
// The index the block gives to its own unit. The hold must name the same one as its carrier: 101
// or -1 fails the load.
constexpr i16 HOLD_CARRIER_INDEX = 100;

class HoldShape final : public Shape {
  public:
    HoldShape() { Set_Shape_Box(*this, {-1, -2, 3, 4}); }
    i32 GetFrameCount() const override { return 4; }
};

class CargoSave : public OrderEnv {
  protected:
    void SetUp() override {
        OrderEnv::SetUp();
        defs[0].name = "SOLD";
        // The file takes the name just given to the definition, and the shape for its action comes
        // from the hook below, so no shape file is needed.
        dir.write("SOLD.MOT", MotWriter().action({"SOLDA"}).str());
        Clear_Motion_Tables();
        LoadShape_Hook = [](const char*, i32) -> Shape* { return new HoldShape; };
        Unit_Hooks.newCargo = Cargo_New;
        // Made before any record is built, because Hold writes their instance indexes.
        for (int i = 0; i < 3; ++i) {
            passengers.push_back(new TestUnit(SOLDIER));
            passengers.back()->SetLoaded(1);
        }
    }
    void TearDown() override {
        Free_All_Motions();
        Clear_Motion_Tables();
        LoadShape_Hook = nullptr;
        OrderEnv::TearDown();
    }
    // A soldier's block (its own instance index 100) with a plain hold of
    // the three passengers.
    CargoSaveRecord Hold() const {
        CargoSaveRecord h;
        h.count = 3;
        h.roomUsed = 0;
        h.carrier = HOLD_CARRIER_INDEX;
        // Passengers are stored by instance index, so a record is valid only while these units
        // keep their places in the instance table.
        for (TestUnit* p : passengers) h.passengers.push_back(p->InstanceIndex());
        return h;
    }
    // Class 0 is the plain hold; class 1 is the seats' class, which a soldier's block may not
    // carry.
    static UnitSaveRecord With(const CargoSaveRecord& hold, i32 holdClass = 0) {
        UnitSaveRecord r;
        r.base.id = SOLDIER;
        r.base.instanceIndex = HOLD_CARRIER_INDEX;
        r.kindCopy = SOLDIER;
        r.setCargo(holdClass, hold);
        return r;
    }
    // Returns what SL answers, 1 for accepted and 0 for refused; trouble with the file itself is
    // reported by the checks before it. The manager is given the name without ".SAV".
    i32 Load(Unit& u, const std::string& block) const {
        EXPECT_TRUE(SavWriter().block(HOLD_UNIT_BLOCK, block).save(dir.file("LOAD.SAV")));
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Load(dir.file("LOAD").c_str()), 1);
        EXPECT_EQ(s.GotoBlock(HOLD_UNIT_BLOCK), 1);
        return u.SL(&s);
    }
    std::string Save(Unit& u) const {
        SaveLoadManager s;
        EXPECT_EQ(s.Open4Save(dir.file("UNIT").c_str()), 1);
        EXPECT_EQ(s.BeginBlock(HOLD_UNIT_BLOCK), 1);
        EXPECT_EQ(u.SL(&s), 1);
        EXPECT_EQ(s.EndBlock(), 1);
        // Closed before the file is read back, so that all of it has been written.
        s.Close();
        const std::string file = dir.read("UNIT.SAV");
        SavEntry e = Sav_Read_Entry(file, HOLD_UNIT_BLOCK);
        // The entry starts with four bytes that are not the unit's data, so they are skipped and
        // taken off the length: an entry of 104 bytes would give 100.
        return file.substr(e.offset + 4, e.length - 4);
    }

    std::vector<TestUnit*> passengers;
    TempDir dir{true};
};

TEST_F(CargoSave, AHoldOfThreeLoadsAndSavesItsThirtyBytesAgain) {
    const CargoSaveRecord hold = Hold();
    EXPECT_EQ(hold.str().size(), 30u);
    const std::string bytes = With(hold).str();
    TestUnit u;
    u.detached = true;
    ASSERT_EQ(Load(u, bytes), 1);
    ASSERT_EQ(u.AfterLoad(), 1);
    auto* loaded = u.cargo;
    ASSERT_NE(loaded, nullptr);
    K2Object* aboard[CARGO_CAPACITY];
    i32 count = 0;
    ASSERT_EQ(loaded->GetPassengers(&count, aboard, CARGO_CAPACITY), 1);
    ASSERT_EQ(count, 3);
    // The indexes must come back as the very same objects and in the saved order.
    for (i32 i = 0; i < 3; ++i) EXPECT_EQ(aboard[i], passengers[i]);
    EXPECT_EQ(loaded->GetCarrier(), &u);
    EXPECT_EQ(Save(u), bytes);
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("unitsave", "transport_hold", bytes));
}

TEST_F(CargoSave, AHoldNoCarrierCouldHaveFilledFailsTheLoad) {
    using Damage = void (*)(CargoSaveRecord&, i32&, i32);
    struct Case {
        const char* what;
        // May change the record or the hold's class. The last argument is the slot of the object
        // that is no unit, handed in because these functions capture nothing.
        Damage damage;
    };
    // An object that is no unit, and the free slot after it.
    const i32 notAUnit = New_Instance(new K2ObjChild());
    const Case cases[] = {
        {"13 passengers",
         [](CargoSaveRecord& h, i32&, i32) {
             // The list is padded to 13 as well, so that the count agrees with it and the block is
             // not simply too short.
             h.count = 13;
             while (h.passengers.size() < 13) h.passengers.push_back(h.passengers[0]);
         }},
        {"room 13", [](CargoSaveRecord& h, i32&, i32) { h.roomUsed = 13; }},
        {"the seats' class on a soldier", [](CargoSaveRecord&, i32& c, i32) { c = 1; }},
        {"another carrier", [](CargoSaveRecord& h, i32&, i32) { h.carrier = 101; }},
        {"no carrier", [](CargoSaveRecord& h, i32&, i32) { h.carrier = -1; }},
        {"a passenger in an empty slot",
         [](CargoSaveRecord& h, i32&, i32 slot) { h.passengers[1] = slot + 1; }},
        {"a passenger that is no unit",
         [](CargoSaveRecord& h, i32&, i32 slot) { h.passengers[1] = slot; }},
        {"a passenger past the table", [](CargoSaveRecord& h, i32&, i32) { h.passengers[2] = -7; }},
        {"the carrier aboard itself",
         [](CargoSaveRecord& h, i32&, i32) { h.passengers[0] = HOLD_CARRIER_INDEX; }},
        {"one passenger twice",
         [](CargoSaveRecord& h, i32&, i32) { h.passengers[2] = h.passengers[0]; }},
        {"picking up without a task", [](CargoSaveRecord& h, i32&, i32) { h.state = 3; }},
        {"a task while idle", [](CargoSaveRecord& h, i32&, i32) { h.task = 0; }},
        {"state 2", [](CargoSaveRecord& h, i32&, i32) { h.state = 2; }},
        {"a task position below -1",
         [](CargoSaveRecord& h, i32&, i32) {
             // The state is changed too, because an idle hold with a task is already refused; in
             // state 3 it is the -2 that is wrong.
             h.state = 3;
             h.task = -2;
         }},
    };
    for (const Case& k : cases) {
        CargoSaveRecord hold = Hold();
        i32 holdClass = 0;
        k.damage(hold, holdClass, notAUnit);
        TestUnit u;
        u.detached = true;
        // Starts at -1 so that the 0 expected below can only have come from a load that returned,
        // not from one that was stopped midway.
        i32 result = -1;
        EXPECT_EQ(Fatal_Of([&] { result = Load(u, With(hold, holdClass).str()); }), 0) << k.what;
        EXPECT_EQ(result, 0) << k.what;
    }
}

TEST_F(CargoSave, ADeadPassengerOrAnotherTaskFailsAfterLoading) {
    // A task of the pick-up job that belongs to another hold.
    Cargo other;
    other.SetCarrier(passengers[2]);
    // The job is the right one but its first argument is another hold, so the job alone is not
    // enough for AfterLoad to accept the task.
    Task* foreign = AddTask(Cargo::PickupJob, &other, nullptr, 5);
    ASSERT_NE(foreign, nullptr);
    CargoSaveRecord picking = Hold();
    // State 3 together with a task is a pair that SL accepts, so both records get past the load
    // and are refused only in AfterLoad.
    picking.state = 3;
    picking.task = Task2Index(foreign);
    CargoSaveRecord outside = picking;
    // An index past the last task, so there is nothing for it to be linked to.
    outside.task = MajorScheduler->taskCount + 3;
    for (const CargoSaveRecord* h : {&picking, &outside}) {
        TestUnit u;
        u.detached = true;
        ASSERT_EQ(Load(u, With(*h).str()), 1);
        EXPECT_EQ(u.AfterLoad(), 0);
    }
    // The task points at other, a local object, so it must be gone before other is destroyed.
    RemoveTask(foreign);
    // A dead passenger, one not marked loaded, one riding and one on the
    // map: each fails the relink; the hold of the three as they were loads.
    const struct {
        const char* what;
        void (*damage)(TestUnit*);
        void (*repair)(TestUnit*);
    } cases[] = {
        {"dead", [](TestUnit* p) { p->lifeState = 1; }, [](TestUnit* p) { p->lifeState = 0; }},
        {"not loaded", [](TestUnit* p) { p->SetLoaded(0); }, [](TestUnit* p) { p->SetLoaded(1); }},
        {"riding", [](TestUnit* p) { p->SetRiding(1); }, [](TestUnit* p) { p->SetRiding(0); }},
        {"on the map", [](TestUnit* p) { p->inMap = 1; }, [](TestUnit* p) { p->inMap = 0; }},
    };
    for (const auto& c : cases) {
        // One bad passenger of three is enough to fail the hold. The damage is done to the live
        // unit and not to the record, so SL still answers 1.
        c.damage(passengers[1]);
        TestUnit u;
        u.detached = true;
        ASSERT_EQ(Load(u, With(Hold()).str()), 1) << c.what;
        EXPECT_EQ(u.AfterLoad(), 0) << c.what;
        // The passengers are shared by all rows, so each row undoes its damage to let the next one
        // fail for its own reason.
        c.repair(passengers[1]);
    }
    // The same record now passes both steps, which shows that the refusals above came from the
    // damage and that every repair was complete.
    TestUnit u;
    u.detached = true;
    ASSERT_EQ(Load(u, With(Hold()).str()), 1);
    EXPECT_EQ(u.AfterLoad(), 1);
}

}  // namespace
}  // namespace order_test
