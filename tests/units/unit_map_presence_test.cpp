// A placed unit on the map: a second entry, the path grid as its state
// changes, moving with its marker, passenger and sight, and the local
// selection.
#include <gtest/gtest.h>

#include "tests/units/place_fixture.h"
#include "world/world_hooks.h"

using namespace place_test;

namespace {

class UnitMapPresence : public PlaceEnv {
  protected:
    void SetUp() override {
        PlaceEnv::SetUp();
        // Follower::Where prints three numbers, and here the radius takes the place of z: a mark
        // at 96,32 with radius 1 reads "sight 96,32,1".
        Unit_Place_Hooks.fogMarkSight = [](u32 xy, i32 r) {
            Calls.push_back("sight " + Follower::Where(xy, r));
        };
    }
    // Path cells are 16 pixels wide, so pixel 100 falls in column 6, pixel 300 in column 18 and
    // pixel 340 in column 21.
    static const PathMapCell* Cell_At(i32 px, i32 py) { return Path_Map->At(px / 16, py / 16); }
    static std::string Position(K2Object* o) {
        i16 at[3];
        o->GetPosition(at);
        return Follower::Where(Pack_XY(at[0], at[1]), at[2]);
    }
};

TEST_F(UnitMapPresence, ASecondEntryIntoTheMapIsFatal) {
    PlaceUnit* u = Make(1001, {.flags = 0x8});
    ASSERT_EQ(u->Place(Pack_XY(100, 100), 0), 1);
    ASSERT_EQ(u->IsInserted(), 1);
    // Fatal_Of runs the call and gives back the code of the fatal error it raises. The unit is
    // still on the map afterwards, which is why the RemoveFromMap below can answer 1.
    EXPECT_EQ(Fatal_Of([&] { u->Insert2Map(); }), 812133477);
    EXPECT_STREQ(SystemErrorText, "Already Inserted in Unit::Insert2Map(1001)\n");
    // Leaving and entering again is fine, and the grid follows.
    EXPECT_EQ(u->RemoveFromMap(), 1);
    EXPECT_EQ(u->IsInPathMap(), 0);
    EXPECT_EQ(u->Insert2Map(), 1);
    EXPECT_EQ(u->IsInPathMap(), 1);
}

TEST_F(UnitMapPresence, ThePathGridFollowsTheUnitsState) {
    const struct {
        const char* what;
        i32 id;
        i32 flags;  // definition attributes: 0x8 makes a unit stand in the grid
        void (*change)(PlaceUnit*);
        i32 inGrid;
        i32 answer;
    } cases[] = {
        {"standing structure", 1502, 0, [](PlaceUnit*) {}, 1, 1},
        {"dead structure", 1502, 0, [](PlaceUnit* u) { u->SetLifeState(1); }, 0, 1},
        {"no-block structure", 1502, 0, [](PlaceUnit* u) { u->SetNoBlock(1); }, 0, 1},
        {"standing unit", 1001, 0x8, [](PlaceUnit*) {}, 1, 1},
        {"loaded unit", 1001, 0x8, [](PlaceUnit* u) { u->SetLoaded(1); }, 0, 1},
        {"unit moving freely", 1001, 0x8,
         [](PlaceUnit* u) {
             u->moving = 1;
             u->UpdatePathBlock();
         },
         0, 1},
        {"unit moving as a block", 1001, 0x8,
         [](PlaceUnit* u) {
             // The standing block is given up before the flags change, so that UpdatePathBlock
             // enters the unit again as a moving block.
             u->SetPathBlock(0);
             u->moving = 1;
             u->moverBlocks = 1;
             u->UpdatePathBlock();
         },
         1, 1},
        {"unit outside the grid", 1001, 0, [](PlaceUnit*) {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceUnit* u = Make(c.id, {.flags = c.flags});
        ASSERT_EQ(u->ProcessBuild(Pack_XY(208, 208), 0, 0, 1), 1);
        c.change(u);
        EXPECT_EQ(u->IsInPathMap(), c.inGrid);
        // The cell under the position, where a moving block stands too.
        EXPECT_EQ(Cell_At(208, 208 - Path_Map->bottomMargin)->object == u, c.inGrid == 1);
        // The answer says whether the unit takes part in the grid, not whether it stands there
        // now: a dead structure still gives 1, while a unit without attribute 0x8 gives 0.
        EXPECT_EQ(u->UpdatePathBlock(), c.answer);
        Discard(u);
    }
}

// The 512 x 512 map limits x and y separately to 0..511 and leaves z alone: -5,40 becomes 0,40 and
// 600,40 becomes 511,40. A position off the map is corrected rather than refused, so the answer
// stays 1.
TEST_F(UnitMapPresence, SetPositionKeepsTheUnitOnTheMap) {
    const struct {
        i32 x, y;
        const char* at;
    } cases[] = {
        {-5, 40, "0,40,3"},    {40, -1, "40,0,3"},      {600, 40, "511,40,3"},
        {40, 512, "40,511,3"}, {511, 511, "511,511,3"},
    };
    PlaceUnit* u = Make(1001);
    ASSERT_EQ(u->Place(Pack_XY(100, 100), 0), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(u->SetPosition(Pack_XY(c.x, c.y), 3), 1);
        EXPECT_EQ(Position(u), c.at);
    }
}

TEST_F(UnitMapPresence, AUnitInTheGridTakesItsCellsAlong) {
    PlaceUnit* u = Make(1001, {.flags = 0x8});
    ASSERT_EQ(u->Place(Pack_XY(100, 100), 0), 1);
    EXPECT_EQ(Cell_At(100, 100)->object, u);
    u->SetPosition(Pack_XY(300, 300), 0);
    EXPECT_EQ(Cell_At(100, 100)->object, nullptr);
    EXPECT_EQ(Cell_At(300, 300)->object, u);
    EXPECT_EQ(u->IsInPathMap(), 1);
    // A moving block holds the one cell under it and moves with it.
    u->SetPathBlock(0);
    u->moving = u->moverBlocks = 1;
    u->UpdatePathBlock();
    u->SetPosition(Pack_XY(340, 300), 0);
    EXPECT_EQ(Cell_At(300, 300)->object, nullptr);
    EXPECT_EQ(Cell_At(340, 300)->object, u);
    // One entry is left after the change from standing to moving block and the move that follows,
    // so the unit is not counted twice.
    EXPECT_EQ(Path_Map->insertedCount, 1);
}

// Sight is marked when the 32-pixel cell changes, not on each move. From 63,63 to 64,63 the column
// goes from 1 to 2, which gives one mark, made at the new position.
TEST_F(UnitMapPresence, CrossingAFogCellBorderMarksSightOnce) {
    PlaceUnit* u = Make(1001);
    ASSERT_EQ(u->Place(Pack_XY(40, 40), 0), 1);
    const i32 radius = u->GetSightRadiusIndex();
    u->SetPosition(Pack_XY(60, 50), 0);  // a sight-less unit marks nothing
    u->sharesSight = 1;
    u->SetPosition(Pack_XY(63, 63), 0);  // same 32-pixel cell
    EXPECT_TRUE(Calls.empty());
    u->SetPosition(Pack_XY(64, 63), 0);
    EXPECT_EQ(Calls, std::vector<std::string>{"sight 64,63," + std::to_string(radius)});
    Calls.clear();
    // Column 95 / 32 = 2 is the one the unit already stands in, so this move marks nothing. The
    // next one, to 96 / 32 = 3, does.
    u->MoveTo(static_cast<i32>(Pack_XY(95, 32)), 0);
    u->MoveTo(static_cast<i32>(Pack_XY(96, 32)), 0);  // the light move uses radius 1
    EXPECT_EQ(Calls, std::vector<std::string>{"sight 96,32,1"});
}

TEST_F(UnitMapPresence, MarkerPassengerShadowAndWatchMoveWithTheUnit) {
    Unit_Hooks.newSelector = [](Unit*, i32) -> K2Object* { return new Follower("marker"); };
    Unit_Hooks.newShadow = [](Unit*) -> K2Object* { return new Follower("shadow"); };
    PlaceUnit* u = Make(1001);
    ASSERT_EQ(u->Place(Pack_XY(40, 40), 0), 1);
    Unit_Hooks.addToSelection = [](K2Object*) { return 1; };
    u->JoinSelection();
    u->watchFlag = 1;
    u->SetMovementLink(12);
    Calls.clear();
    // Going from x 40 to x 100 changes the draw column from 0 to 1, so the watch is stopped and
    // started again after the marker and shadow have moved. The marker is kept one z above the
    // unit, 6 over 5, and the shadow 12 pixels further down at the unit's z.
    u->SetPosition(Pack_XY(100, 40), 5);  // into the next 64-pixel draw cell
    EXPECT_EQ(Calls, (std::vector<std::string>{"marker move 100,40,6", "shadow move 100,52,5",
                                               "stop watch", "start watch"}));
    Calls.clear();
    // 110 / 64 is still column 1, so the attached objects move but the watch is left running.
    u->SetPosition(Pack_XY(110, 40), 5);
    EXPECT_EQ(Calls, (std::vector<std::string>{"marker move 110,40,6", "shadow move 110,52,5"}));
}

class Hold : public Cargo {
  public:
    K2Object* GetFirstPassenger() override { return passenger; }
    i32 Unload(i32) override { return 1; }
    void StopTask() override {}
    i32 DoSL(SaveLoadManager*) override { return 1; }
    i32 AfterLoad() override { return 1; }
    // Static because the newCargo hook is a plain function without captures and cannot hand over a
    // passenger. It points at an object on the test's stack, so the test sets it back to null
    // before that object is gone.
    static inline Follower* passenger = nullptr;
};

TEST_F(UnitMapPresence, ARidingPassengerMovesWithItsCarrier) {
    Follower rider("rider");
    Hold::passenger = &rider;
    Unit_Hooks.newCargo = [](i32) -> Cargo* { return new Hold; };
    PlaceUnit* carrier = Make(1052);
    ASSERT_EQ(carrier->Place(Pack_XY(40, 40), 0), 1);
    carrier->carrierFlag = 1;
    carrier->SetPosition(Pack_XY(50, 40), 0);
    EXPECT_TRUE(Calls.empty());  // the passenger is not riding
    // Being the first passenger is not enough. The same carrier moves the passenger along only
    // once its riding flag is set.
    rider.riding = 1;
    carrier->SetPosition(Pack_XY(60, 40), 2);
    EXPECT_EQ(Calls, std::vector<std::string>{"rider move 60,40,2"});  // sprites have no ride point
    Hold::passenger = nullptr;
}

TEST_F(UnitMapPresence, OnlyVisibleFriendlyUnitsJoinTheSelection) {
    Unit_Hooks.newSelector = [](Unit*, i32) -> K2Object* { return new Follower("marker"); };
    Unit_Hooks.addToSelection = [](K2Object*) {
        Calls.push_back("add");
        return 1;
    };
    Unit_Hooks.removeFromSelection = [](K2Object*) {
        Calls.push_back("remove");
        return 1;
    };
    World_Hooks.LocalTeam = [] { return 1; };
    // Seen from local team 1, team 2 is an ally, and teams 3 and 9 are not. This decides the
    // cloaked cases only, since an uncloaked enemy in sight may still be selected.
    World_Hooks.AllianceFlag = [](i32 team, i32 other) { return team == 1 && other == 2 ? 1 : 0; };
    // Static so that the hook, which cannot capture, and the case functions share it.
    static bool Visible;
    Visible = true;
    Unit_Place_Hooks.fogIsVisible = [](u32) { return Visible ? 1 : 0; };
    const struct {
        const char* what;
        u8 team;
        void (*change)(PlaceUnit*);
        bool joins;
    } cases[] = {
        {"own unit", 1, [](PlaceUnit*) {}, true},
        {"dormant", 1, [](PlaceUnit* u) { u->SetDormant(1); }, false},
        {"loaded", 1, [](PlaceUnit* u) { u->SetLoaded(1); }, false},
        {"loaded and riding", 1,
         [](PlaceUnit* u) {
             // Loaded alone keeps a unit out of the selection, but a loaded unit that also rides
             // may join.
             u->SetLoaded(1);
             u->SetRiding(1);
         },
         true},
        {"out of sight", 1, [](PlaceUnit*) { Visible = false; }, false},
        {"cloaked enemy", 3, [](PlaceUnit* u) { u->cloakLevel = 0; }, false},
        {"cloaked ally", 2, [](PlaceUnit* u) { u->cloakLevel = 0; }, true},
        {"cloaked, team 9", 9, [](PlaceUnit* u) { u->cloakLevel = 0; }, false},
        {"enemy in sight", 3, [](PlaceUnit*) {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The "out of sight" case turns this off, and the cases after it need it on again.
        Visible = true;
        PlaceUnit* u = Make(1001, {}, c.team);
        ASSERT_EQ(u->Place(Pack_XY(40, 40), 2), 1);
        c.change(u);
        Calls.clear();
        u->JoinSelection();
        EXPECT_EQ(u->IsMarkerShown(), c.joins ? 1 : 0);
        // A unit that may not join is turned away before the add hook is called. One that may is
        // added first and gets its marker after that, at z 3 for a unit at 2.
        EXPECT_EQ(Calls, c.joins ? (std::vector<std::string>{"add", "marker place 40,40,3"})
                                 : std::vector<std::string>{});
        Calls.clear();
        u->LeaveSelection();
        EXPECT_EQ(u->IsMarkerShown(), 0);
        EXPECT_EQ(Calls, c.joins ? (std::vector<std::string>{"remove", "marker off"})
                                 : std::vector<std::string>{});
        Discard(u);
    }
}

// The refused first try calls the hook but shows no marker. The second is accepted, and the third
// finds the marker shown and returns without asking, so three calls leave two "add" entries.
TEST_F(UnitMapPresence, AShownMarkerIsNotAddedTwiceAndARefusalShowsNone) {
    Unit_Hooks.addToSelection = [](K2Object*) {
        Calls.push_back("add");
        return 0;
    };
    PlaceUnit* u = Make(1001);
    ASSERT_EQ(u->Place(Pack_XY(40, 40), 0), 1);
    u->JoinSelection();
    EXPECT_EQ(u->IsMarkerShown(), 0);
    Unit_Hooks.addToSelection = [](K2Object*) {
        Calls.push_back("add");
        return 1;
    };
    u->JoinSelection();
    u->JoinSelection();
    EXPECT_EQ(u->IsMarkerShown(), 1);
    EXPECT_EQ(Calls, (std::vector<std::string>{"add", "add"}));
    // A selection that does not know the unit leaves the marker shown.
    Unit_Hooks.removeFromSelection = [](K2Object*) { return 0; };
    u->LeaveSelection();
    EXPECT_EQ(u->IsMarkerShown(), 1);
}

}  // namespace
