// Which kinds get which work orders, a work order that cannot be made, and
// the kind tests beside the creators.
#include "units/unit/work_create.h"

#include <gtest/gtest.h>

#include "tests/units/unit_fixture.h"

using namespace unit_test;

namespace {

class WorkCreate : public UnitEnv {};

TEST_F(WorkCreate, EachKindGetsItsWorkOrders) {
    // The hooks go in before any unit is built, because the constructor fills the slots through
    // them; with no hook set, every slot stays null.
    Unit_Hooks.newWorkOrder = Recorded_Work;
    // The self-repair object has its own hook and is read back through GetWorkObject, apart from
    // the slots. That is why the fighter, with a false repair slot, still has one.
    Unit_Hooks.newSelfRepair = [](Unit*) -> SelfRepair* {
        struct Repair : SelfRepair {
            i32 SL(SaveLoadManager*) override { return 1; }
        };
        return new Repair;
    };
    // Slots: build, research, upgrade, clone, mutate, change level, push back, repair.
    const struct {
        const char* name;
        i32 id;
        // Indexed by work slot, in the order listed above: the fighter's row expects only slots 1,
        // 2 and 4 to be filled.
        bool slots[WORK_SLOT_COUNT];
    } cases[] = {
        {"worker", 1024, {true, true, true, false, true, false, false, true}},
        {"cloner", 1052, {true, true, true, true, true, false, false, false}},
        {"fighter", 1005, {false, true, true, false, true, false, false, false}},
        {"builder fighter", 1001, {true, true, true, false, true, false, false, false}},
        {"hero", 1003, {false, true, true, false, true, true, false, false}},
        {"repairing worker", 1124, {true, true, true, false, true, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Define(c.id);
        auto* u = new OpenUnit(static_cast<u16>(c.id));
        // Every slot is compared, so a work order too many fails just as a missing one does.
        for (i32 s = 0; s < WORK_SLOT_COUNT; ++s)
            EXPECT_EQ(u->workOrders[s] != nullptr, c.slots[s]) << "slot " << s;
        EXPECT_NE(u->GetWorkObject(), nullptr);
        delete u;
    }
}

TEST_F(WorkCreate, LevelChangeGoesByTheKindTheUnitWasBuiltAs) {
    Unit_Hooks.newWorkOrder = Recorded_Work;
    Define(1005);
    Define(1003);
    auto* u = new OpenUnit(1005);
    // Changed after construction so that the two kinds differ. The creator follows kindCopy: 1005
    // with a copy of 1003 gets the work order, and 1003 with a copy of 1005 gets null.
    u->kindCopy = 1003;
    WorkOrder* w = CreateChangeLevel(u);
    EXPECT_NE(w, nullptr);
    // A direct call to the creator hands the work order to the caller and does not put it in the
    // unit's slot, so the test frees it.
    delete w;
    auto* hero = new OpenUnit(1003);
    hero->kindCopy = 1005;
    EXPECT_EQ(CreateChangeLevel(hero), nullptr);
}

TEST_F(WorkCreate, WithoutTheWorkOrderCodeNoKindGetsAny) {
    Define(1024);
    auto* u = new OpenUnit(1024);
    for (WorkOrder* w : u->workOrders) EXPECT_EQ(w, nullptr);
    EXPECT_EQ(u->GetWorkObject(), nullptr);
}

TEST_F(WorkCreate, AWorkOrderThatCannotBeMadeStopsTheProgram) {
    Define(1024);
    defs_test::Expect_Fatal(
        [] {
            // Every slot would fail here, and the build error is the one reported, since the build
            // work order is made first.
            Unit_Hooks.newWorkOrder = [](WorkSlot, Unit*) -> WorkOrder* { return nullptr; };
            OpenUnit u(1024);
        },
        5723981, "Create WorkBuild ERROR in CreateWorkBuild(1024)");
    defs_test::Expect_Fatal(
        [] {
            // Only the repair slot fails, so the constructor gets past the earlier slots and stops
            // with the repair's own code and text.
            Unit_Hooks.newWorkOrder = [](WorkSlot s, Unit*) -> WorkOrder* {
                return s == WORK_REPAIR ? nullptr : new StandInWork(s, nullptr);
            };
            OpenUnit u(1024);
        },
        343125, "new WorkRepair ERROR(1024)");
}

TEST_F(WorkCreate, RevealingKindsAndHeroesInModeOne) {
    // Static because the hook's lambda captures nothing and could not reach an ordinary local.
    static std::vector<i32> registered;
    registered.clear();
    Unit_Hooks.addDeStealthUnit = [](K2Object* o) { registered.push_back(o->ID()); };
    const struct {
        i32 id;
        // Kept apart from reveals because the two differ: 1517 and 1539 count as revealing but are
        // not registered.
        bool registers;
        i32 reveals;
    } cases[] = {{1023, true, 1},  {1108, true, 1},  {1123, true, 1}, {1005, false, 0},
                 {1517, false, 1}, {1539, false, 1}, {1003, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Define(c.id);
        auto* u = new OpenUnit(static_cast<u16>(c.id));
        // Drops anything registered during construction, so only the direct call below is
        // measured.
        registered.clear();
        RegisterDeStealthByType(u);
        EXPECT_EQ(!registered.empty(), c.registers);
        EXPECT_EQ(IsDeStealthUnit(u), c.reveals);
        delete u;
    }
    auto* hero = new OpenUnit(1003);
    // In the table above the same kind gives 0 before a mode is set, so the mode alone makes the
    // difference.
    hero->Set_Hero_Mode(1);
    EXPECT_EQ(IsDeStealthUnit(hero), 1);
    hero->Set_Hero_Mode(2);
    EXPECT_EQ(IsDeStealthUnit(hero), 0);
}

}  // namespace
