// Placing units and structures: the construction a placed structure starts
// with, who pays and when, the snapping of ProcessBuild and what each kind
// of placement leaves behind.
#include <gtest/gtest.h>

#include "core/tables/sfx_tables.h"
#include "tests/units/place_fixture.h"

using namespace place_test;

namespace {

// Drives placement through Place, PlaceEx and ProcessBuild and checks position, health, tasks,
// costs and effects. Side effects leave through hooks; those set here append a line to Calls, so
// comparing that list checks which hooks ran, with what values and in what order. SetUp runs the
// base setup before installing them, and single tests add or replace others. Centre is the answer
// of the build centre search, so a test sets it before placing. Place can leave a structure under
// construction with a task, while ProcessBuild completes it at once.
class UnitPlace : public PlaceEnv {
  protected:
    void SetUp() override {
        PlaceEnv::SetUp();
        // Centre is static and outlives each fixture object, so without this a pointer from an
        // earlier test would be found again.
        Centre = nullptr;
        Unit_Place_Hooks.findNearestBuildCenter = [](i32, u32, i32) { return Centre; };
        Unit_Place_Hooks.spendResources = [](i32 team, i32 ki, i32 ore, i32 food) {
            Calls.push_back("spend " + std::to_string(team) + " " + std::to_string(ki) + " " +
                            std::to_string(ore) + " " + std::to_string(food));
        };
        Unit_Place_Hooks.addBuiltStats = [](i32 team, K2Object*) {
            Calls.push_back("built stats " + std::to_string(team));
        };
        Unit_Place_Hooks.addConstruction = [](i32 team, K2Object*) {
            Calls.push_back("team list " + std::to_string(team));
        };
    }
    static bool Logged(const std::string& s) {
        return std::find(Calls.begin(), Calls.end(), s) != Calls.end();
    }
    static inline K2Object* Centre = nullptr;
};

// A build time of 20 gives 600 ticks, and a found centre of id 1051 raises that to 900 for
// structure 1502. Centre 1515 adds nothing, and structure 1515 itself stays at 600 even near 1051.
TEST_F(UnitPlace, BuildTimeIsHalfAgainNearTheSettlersCentre) {
    const struct {
        i32 id;
        i32 centre;  // 0: no centre found
        i32 total;
    } cases[] = {{1502, 1051, 900}, {1502, 1515, 600}, {1502, 0, 600}, {1515, 1051, 600}};
    Define_Row(1051, {});
    Define_Row(1515, {});
    auto* settlers = new PlaceUnit(1051);
    auto* other = new PlaceUnit(1515);
    i32 xOffset = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " near " + std::to_string(c.centre));
        Centre = c.centre == 1051 ? settlers : (c.centre == 1515 ? other : nullptr);
        PlaceUnit* s = Make(c.id, {.buildTime = 20, .hp = 600});
        ASSERT_EQ(s->Place(Pack_XY(48 + xOffset, 100), 0), 1);
        xOffset += 64;
        EXPECT_EQ(s->constructionCounter, c.total);
        Task* t = Task_Of(Keep_Job, s);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->word0, c.total);
        EXPECT_EQ(t->due, GameTick + 2);
        // Integer division: a total of 900 gives 6000 / 900 + 1 = 7 starting health and 600 gives
        // 11. The added 1 keeps the result above zero however long the construction is.
        EXPECT_EQ(s->hp, 600 * 10 / c.total + 1);
        EXPECT_EQ(s->TestEffect(0x1000, 0), 1);
        EXPECT_EQ(s->IsSelected(), 0);  // no commands until complete
        EXPECT_EQ(s->IsBuilt(), 0);
        EXPECT_EQ(s->GetRefCount(), 2);
    }
}

// With a total of 0 the starting health formula used for a construction would divide by zero, so
// the row's full 450 is expected. The task is still made, with 0 left to count.
TEST_F(UnitPlace, NoBuildTimeMeansFullHealth) {
    PlaceUnit* s = Make(1502, {.buildTime = 0, .hp = 450});
    ASSERT_EQ(s->Place(Pack_XY(100, 100), 0), 1);
    EXPECT_EQ(s->constructionCounter, 0);
    EXPECT_EQ(s->hp, 450);
    EXPECT_EQ(Task_Of(Keep_Job, s)->word0, 0);
}

TEST_F(UnitPlace, CostsArePaidOnlyForAStructureThatWasPlaced) {
    const Row priced{.buildTime = 1, .ki = 5, .ore = 7, .food = 2};
    // A structure that fits pays once and is counted.
    PlaceUnit* s = Make(1502, priced, 3);
    ASSERT_EQ(s->Place(Pack_XY(100, 100), 0), 1);
    EXPECT_EQ(Calls, (std::vector<std::string>{"team list 3", "spend 3 5 7 2", "built stats 3"}));
    EXPECT_EQ(ConstructionList[0], s);

    // One where the first stands, one off the map, one the team cannot pay
    // for, one without a scheduler for its construction: nothing is paid.
    Calls.clear();
    // One object is reused for all four refusals, so each must leave it fit for another attempt;
    // the checks after them confirm that it was neither inserted nor listed.
    PlaceUnit* blocked = Make(1502, priced, 3);
    EXPECT_EQ(blocked->Place(Pack_XY(104, 100), 0), 0);
    EXPECT_EQ(blocked->Place(Pack_XY(600, 100), 0), 0);
    Unit_Place_Hooks.hasResources = [](i32, i32 ki, i32 ore, i32 food) {
        // The amounts are logged as a sum, 5 + 7 + 2 = 14. The hook is set after the first two
        // refusals and removed before the last, so just one question is logged.
        Calls.push_back("asked " + std::to_string(ki + ore + food));
        return 0;
    };
    EXPECT_EQ(blocked->Place(Pack_XY(300, 300), 0), 0);
    Unit_Place_Hooks.hasResources = nullptr;
    Scheduler* scheduler = MajorScheduler;
    // The scheduler is a global, so it is put back right after the attempt; the unit placed below
    // and later tests share it.
    MajorScheduler = nullptr;
    EXPECT_EQ(blocked->Place(Pack_XY(300, 300), 0), 0);
    MajorScheduler = scheduler;
    EXPECT_EQ(Calls, std::vector<std::string>{"asked 14"});
    EXPECT_EQ(blocked->IsInserted(), 0);
    EXPECT_EQ(ConstructionList[1], nullptr);

    // A unit with costs never pays here and is complete at once.
    Calls.clear();
    PlaceUnit* u = Make(1001, priced, 3);
    ASSERT_EQ(u->Place(Pack_XY(300, 300), 0), 1);
    EXPECT_TRUE(Calls.empty());
    EXPECT_EQ(u->IsBuilt(), 1);
    EXPECT_EQ(u->IsSelected(), 1);
    EXPECT_EQ(u->GetSubKind(), 1);
}

TEST_F(UnitPlace, ABuilderDoesNotBlockItsOwnSite) {
    Define_Row(1026, {.flags = 0x8});
    auto* worker = new PlaceUnit(1026);
    ASSERT_EQ(worker->Place(Pack_XY(200, 200), 0), 1);
    EXPECT_EQ(worker->IsInPathMap(), 1);
    PlaceUnit* s = Make(1502, {.buildTime = 1});
    EXPECT_EQ(s->Place(Pack_XY(200, 200), 0), 0);
    // The builder is named by its instance index. The same structure at the same spot is refused
    // before this line and accepted after it, with the worker left where it was.
    s->Set_Builder_Raw(worker->InstanceIndex());
    EXPECT_EQ(s->Place(Pack_XY(200, 200), 0), 1);
}

// The position 37, -40 is cut to multiples of 16 toward zero, giving 32, -32; rounding down would
// make y -48. Footprint bit 0x01 then adds 8 to x and bit 0x10 adds 8 to y, so 0x11 ends at 40,
// -24.
TEST_F(UnitPlace, ProcessBuildSnapsStructuresToTheSixteenPixelGrid) {
    const struct {
        i32 id;
        u8 footprint;
        i32 kiSite;
        i32 x, y, z;
    } cases[] = {
        {1502, 0x11, 0, 40, -24, 10},  // half a cell in on both axes, toward zero
        {1502, 0x00, 0, 32, -32, 10},  {1502, 0x10, 0, 32, -24, 10},
        {1556, 0x11, 1, 40, -24, -40},  // a ki site sits 50 lower
        {1001, 0x11, 0, 37, -40, 10},   // units stand where they are put
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        PlaceUnit* s = Make(c.id, {.footprintFlags = c.footprint});
        s->kiSite = c.kiSite;
        ASSERT_EQ(s->ProcessBuild(Pack_XY(37, -40), 10, 0, 1), 1);
        i16 at[3];
        s->GetPosition(at);
        EXPECT_EQ(at[0], c.x);
        EXPECT_EQ(at[1], c.y);
        EXPECT_EQ(at[2], c.z);
        EXPECT_EQ(s->IsBuilt(), 1);
        EXPECT_EQ(s->IsSelected(), 1);
        EXPECT_EQ(s->GetNoBlock(), c.kiSite);
        EXPECT_EQ(s->TestEffect(0x1000, 0), 0);
        Discard(s);
    }
}

TEST_F(UnitPlace, ProcessBuildTestsThePositionUnlessTold) {
    PlaceUnit* first = Make(1502);
    ASSERT_EQ(first->ProcessBuild(Pack_XY(100, 100), 0, 0, 0), 1);
    EXPECT_EQ(first->IsInPathMap(), 1);
    PlaceUnit* second = Make(1503);
    EXPECT_EQ(second->ProcessBuild(Pack_XY(100, 100), 0, 0, 0), 0);
    EXPECT_EQ(second->IsInserted(), 0);
    // Ki sites 1556..1559 skip the test, as does flag 1.
    PlaceUnit* site = Make(1557);
    EXPECT_EQ(site->ProcessBuild(Pack_XY(100, 100), 0, 0, 0), 1);
    // The object refused above now goes on a spot where two others already stand, so the flag
    // alone lifts the refusal.
    EXPECT_EQ(second->ProcessBuild(Pack_XY(100, 100), 0, 0, 1), 1);
}

TEST_F(UnitPlace, AnOverlayThatCannotBeMadeIsFatal) {
    Unit_Place_Hooks.startStructOverlay = [](K2Object* s, i32 image) {
        Calls.push_back("overlay " + std::to_string(s->ID()) + " " + std::to_string(image));
        return image == 7 ? 1 : 0;
    };
    PlaceUnit* good = Make(1502, {.overlay = 7});
    EXPECT_EQ(good->ProcessBuild(Pack_XY(100, 100), 0, 0, 1), 1);
    EXPECT_EQ(Calls, std::vector<std::string>{"overlay 1502 7"});
    PlaceUnit* bad = Make(1503, {.overlay = 9});
    defs_test::Expect_Fatal([&] { bad->ProcessBuild(Pack_XY(300, 100), 0, 0, 1); }, 5002,
                            "new FXImg(9) ERROR in Unit::ProcessBuild(1503)");
}

// The walker's shadow lands on its own position, while the flyer's is moved by 5 in x and 45 in y:
// 200, 120 becomes 205, 165. The height 4 stays the same.
TEST_F(UnitPlace, ShadowsFollowAndFlyersCastThemAside) {
    Unit_Hooks.newShadow = [](Unit*) -> K2Object* { return new Follower("shadow"); };
    PlaceUnit* walker = Make(1001);
    ASSERT_EQ(walker->Place(Pack_XY(100, 120), 4), 1);
    PlaceUnit* flyer = Make(1002, {.movement = 3});
    ASSERT_EQ(flyer->PlaceEx(Pack_XY(200, 120), 4), 1);
    EXPECT_EQ(Calls,
              (std::vector<std::string>{"shadow place 100,120,4", "shadow place 205,165,4"}));
    EXPECT_EQ(flyer->GetSubKind(), 2);  // a flyer hovers
}

TEST_F(UnitPlace, RefillAndCloakStartWithTheirKinds) {
    Unit_Place_Hooks.startCloak = [](Unit* u, i32 duration, i32 flag) {
        Calls.push_back("cloak " + std::to_string(u->ID()) + " " + std::to_string(duration) + " " +
                        std::to_string(flag));
        return 1;
    };
    PlaceUnit* healer = Make(1105);
    ASSERT_EQ(healer->Place(Pack_XY(100, 100), 0), 1);
    Task* t = Task_Of(Keep_Job, healer);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->due, GameTick);
    EXPECT_EQ(healer->GetRefCount(), 2);
    PlaceUnit* built = Make(1121);
    ASSERT_EQ(built->ProcessBuild(Pack_XY(300, 100), 0, 0, 1), 1);
    EXPECT_EQ(Task_Of(Keep_Job, built)->due, GameTick + 900);
    PlaceUnit* hider = Make(1106);
    ASSERT_EQ(hider->Place(Pack_XY(300, 300), 0), 1);
    // The duration is the largest i32, and this kind gets no Keep_Job task.
    EXPECT_EQ(Calls, std::vector<std::string>{"cloak 1106 2147483647 1"});
    EXPECT_EQ(Task_Of(Keep_Job, hider), nullptr);
}

// Effect rows stand for their codes: the row of code c is &Effect_Rows_By_Code[c].
char Effect_Rows_By_Code[100];
// Subtracting the array's start from the row's address gives back the code. The rows are only
// addresses and must not be read as SFXDef, and codes must stay below 100 to lie within the array.
// A null row gives -1.
i32 Effect_Code_Of(const SFXDef* row) {
    return row ? static_cast<i32>(reinterpret_cast<const char*>(row) - Effect_Rows_By_Code) : -1;
}

TEST_F(UnitPlace, ArrivalAndConstructionEffectsFollowTheTribe) {
    // Static because SFX_Tables holds a pointer to it. Nine codes and the closing null row fill
    // the ten places, so another code needs a larger array.
    static SFXKeyedRow table[10];
    i32 n = 0;
    for (i32 code : {13, 14, 17, 18, 21, 22, 87, 88, 89})
        table[n++] = {code, {reinterpret_cast<const SFXDef*>(&Effect_Rows_By_Code[code]), nullptr}};
    table[n] = {0, {nullptr, nullptr}};
    SFX_Tables.keyed[10] = table;
    Unit_Place_Hooks.createSFX = [](const SFXDef* row, K2Object* on) {
        Calls.push_back(std::to_string(on->ID()) + " effect " +
                        std::to_string(Effect_Code_Of(row)));
    };
    Unit_Place_Hooks.createSFXTimed = [](const SFXDef* row, K2Object* on, i32 delay) {
        Calls.push_back(std::to_string(on->ID()) + " effect " +
                        std::to_string(Effect_Code_Of(row)) + " after " + std::to_string(delay));
    };
    i32 x = 48;
    auto place = [&](i32 id, const Row& row) {
        // A failed ASSERT returns from this lambda, not from the test, so x is not advanced and
        // later placements still run.
        ASSERT_EQ(Make(id, row)->Place(Pack_XY(x, 100), 0), 1);
        x += 64;
    };
    for (i32 id : {1001, 1003, 1200, 1140}) place(id, {});
    // Structures of build time 10 (300 ticks) with a construction effect.
    for (i32 id : {1502, 1518, 1540}) place(id, {.buildTime = 10, .paramZ = 1});
    // With paramZ left at its default no effect is expected from 1541; unit 1140 above likewise
    // has no line in the expected list.
    place(1541, {.buildTime = 10});
    x = 48;
    for (i32 id : {1503, 1535, 1534}) {
        ASSERT_EQ(Make(id)->ProcessBuild(Pack_XY(x, 300), 0, 0, 0), 1);
        x += 64;
    }
    // The table slot is global, so it is emptied before the checks to keep these made-up rows away
    // from later tests.
    SFX_Tables.keyed[10] = nullptr;
    std::vector<std::string> effects;
    // Calls also holds lines of other hooks, such as the team list, so only the effect lines are
    // compared.
    for (const std::string& c : Calls)
        if (c.find("effect") != std::string::npos) effects.push_back(c);
    EXPECT_EQ(effects,
              (std::vector<std::string>{"1001 effect 13", "1003 effect 17", "1200 effect 21",
                                        "1502 effect 14 after 46", "1518 effect 18 after 300",
                                        "1540 effect 22 after 270", "1503 effect 87",
                                        "1535 effect 88", "1534 effect 89"}));
}

}  // namespace
