// The placement cursor in a saved game, on the demo battle's goblin placing
// a barracks: the state comes back with its footprint rebuilt from the
// definition, and a stream naming a builder that is not there, a structure
// that is not defined or an active flag that is no flag fails the load and
// leaves the placement under way as it was.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "control/command/command_queue.h"
#include "control/place/build_orders.h"
#include "control/place/place_cursor.h"
#include "core/save/save_load_manager.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/save_run.h"

namespace {

constexpr i32 SAVED_GOBLIN = 1080;
constexpr i32 SAVED_BARRACKS = 1516;
constexpr u32 SAVED_BLOCK = 4000;

bool Save_Cursor(const std::string& path) {
    SaveLoadManager s;
    if (!s.Open4Save(path.c_str()) || !s.BeginBlock(SAVED_BLOCK)) return false;
    const i32 ok = Place_Cursor.SL(&s);
    s.EndBlock();
    s.Close();
    return ok != 0;
}

i32 Load_Cursor(const std::string& path) {
    SaveLoadManager s;
    if (s.Open4Load(path.c_str()) != 1 || !s.GotoBlock(SAVED_BLOCK)) return -1;
    const i32 ok = Place_Cursor.SL(&s);
    s.Close();
    return ok;
}

// The fields a load sets, as text.
std::string Cursor_State() {
    char text[160];
    std::snprintf(text, sizeof text, "%d %d %d %08x %08x %d,%d %d,%d %d,%d-%d,%d %d %d",
                  Place_Cursor.builder, Place_Cursor.structureId, Place_Cursor.active,
                  Place_Cursor.drawTopLeft, Place_Cursor.drawBottomRight, Place_Cursor.x,
                  Place_Cursor.y, Place_Cursor.cellX, Place_Cursor.cellY, Place_Cursor.areaLeft,
                  Place_Cursor.areaTop, Place_Cursor.areaRight, Place_Cursor.areaBottom,
                  Place_Cursor.spare, Place_Cursor.result);
    return text;
}

void Start_Barracks(i32 x, i32 y) {
    K2Object* worker = Demo_Unit(SAVED_GOBLIN, 0);
    MapPointX = static_cast<i16>(x);
    MapPointY = static_cast<i16>(y);
    StartStructurePlacement(worker->InstanceIndex(), SAVED_BARRACKS);
}

class PlacementSave : public DemoBattleFixture {};

TEST_F(PlacementSave, ActivePlacementComesBackWithItsFootprint) {
    const std::string path = dir.file("PLACE.SAV");
    const std::string out = In_Battle([&](Sim_Battle&) {
        Start_Barracks(432, 384);
        const std::string saved = Cursor_State();
        PlaceCursor before = Place_Cursor;
        if (!Save_Cursor(path)) std::_Exit(8);
        Place_Cursor.Clear();
        std::memset(Place_Cursor.mask, 0, sizeof Place_Cursor.mask);
        std::memset(Place_Cursor.horizontalEdges, 0, sizeof Place_Cursor.horizontalEdges);
        Place_Cursor.ghost = nullptr;
        const i32 loaded = Load_Cursor(path);
        std::printf("%d same %d mask %d edges %d ghost %d\n", loaded,
                    Cursor_State() == saved ? 1 : 0,
                    std::memcmp(before.mask, Place_Cursor.mask, sizeof before.mask) == 0 ? 1 : 0,
                    std::memcmp(before.horizontalEdges, Place_Cursor.horizontalEdges,
                                sizeof before.horizontalEdges) == 0
                        ? 1
                        : 0,
                    Place_Cursor.ghost == before.ghost && before.ghost ? 1 : 0);
        std::printf("%s\n", saved.c_str());
    });
    EXPECT_EQ(out.substr(0, out.find('\n')), "1 same 1 mask 1 edges 1 ghost 1") << out;
}

TEST_F(PlacementSave, BadStreamsFailTheLoadAndKeepThePlacement) {
    struct BadCase {
        const char* what;
        void (*spoil)();
    };
    const BadCase cases[] = {
        {"builder outside the table", [] { Place_Cursor.builder = 1 << 20; }},
        {"builder of no object", [] { Place_Cursor.builder = _gMaxInstances - 1; }},
        {"undefined structure", [] { Place_Cursor.structureId = 4242; }},
        {"active 2", [] { Place_Cursor.active = 2; }},
        {"active without a builder", [] { Place_Cursor.builder = -1; }},
    };
    const std::string path = dir.file("BAD.SAV");
    const std::string out = In_Battle([&](Sim_Battle&) {
        for (const BadCase& c : cases) {
            Start_Barracks(432, 384);
            const PlaceCursor good = Place_Cursor;
            c.spoil();
            if (!Save_Cursor(path)) std::_Exit(8);
            Place_Cursor = good;
            Start_Barracks(400, 352);
            const std::string live = Cursor_State();
            const i32 loaded = Load_Cursor(path);
            std::printf("%d %d\n", loaded, Cursor_State() == live ? 1 : 0);
            Place_Cursor.Clear();
        }
    });
    const char* at = out.c_str();
    for (const BadCase& c : cases) {
        int loaded = -1, kept = -1, used = 0;
        ASSERT_EQ(std::sscanf(at, "%d %d\n%n", &loaded, &kept, &used), 2) << out;
        at += used;
        EXPECT_EQ(loaded, 0) << c.what;
        EXPECT_EQ(kept, 1) << c.what;
    }
}

// A battle saved while the player places goes on after its load with the
// same placement; the save is kept as a seed of the load fuzz target.
TEST(PlacementSaveBattle, ABattleSavedWhilePlacingLoadsWithThePlacement) {
    save_run::SaveRun run;
    run.saveTick = 40;
    run.endTick = 80;
    run.seedName = "placement_active.sav";
    run.beforeTick = [] {
        if (GameTick == 20) Start_Barracks(432, 384);
        return 0;
    };
    // The pointer's map point is gone once the battle starts again after a
    // load (the ring's start forgets it): the first save holds none either.
    run.atSave = [] {
        MapPointX = MAP_POINT_NONE;
        MapPointY = MAP_POINT_NONE;
        return Place_Cursor.active && Place_Cursor.ghost ? 0 : 6;
    };
    run.report = [] { return " " + Cursor_State(); };
    const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
    EXPECT_NE(first.find(" 1516 1 "), std::string::npos) << first;
}

}  // namespace
