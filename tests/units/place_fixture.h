// A small battle map for the placement tests: 512 x 512 pixels of empty
// terrain with its object grid and path grid, a motion file for every
// definition, the construction and refill jobs, and recorders on the hooks
// placement calls above the units.
#pragma once

#include <string>
#include <vector>

#include "core/object/object_grid.h"
#include "core/sched/job_registry.h"
#include "engine/base/game_services.h"
#include "engine/memory/node_pool.h"
#include "tests/support/fatal_stop.h"
#include "tests/units/unit_fixture.h"
#include "tools/formats/mot_writer.h"
#include "units/unit/construction_list.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"
#include "world/map/terrain_tiles.h"
#include "world/path/path_map.h"

namespace place_test {

using test_support::Fatal;
using test_support::Fatal_Of;
using unit_test::Calls;

constexpr i32 MAP_COLUMNS = 8;
constexpr i32 MAP_ROWS = 16;  // 512 x 512 pixels

// A unit whose record the tests reach; kiSite makes it a resource site.
class PlaceUnit : public unit_test::OpenUnit {
  public:
    using OpenUnit::OpenUnit;
    using Unit::built;
    using Unit::carrierFlag;
    using Unit::carrierIndex;
    using Unit::commandReady;
    using Unit::constructionCounter;
    using Unit::frame;
    using Unit::frameStep;
    using Unit::hp;
    using Unit::lifeState;
    using Unit::markerShown;
    using Unit::motionState;
    using Unit::propertyFlags;
    using Unit::ridingFlag;
    using Unit::selector;
    using Unit::shadow;
    using Unit::sharesSight;
    using Unit::team;
    using Unit::watchFlag;
    i32 IsKiSite() override { return kiSite; }
    // A stand-in journey: moving, and whether the mover blocks while moving.
    i32 IsMoving() override { return moving; }
    i32 IsMoverBusy() override { return moverBlocks; }
    i32 StartWatch() override {
        Calls.push_back("start watch");
        return 1;
    }
    i32 StopWatch() override {
        Calls.push_back("stop watch");
        return 1;
    }
    i32 kiSite = 0;
    i32 moving = 0;
    i32 moverBlocks = 0;
};

// A drawable stand-in for a shadow or a selection marker: it logs where it
// is placed and moved.
class Follower : public K2ObjChild {
  public:
    explicit Follower(std::string n) : name(std::move(n)) {}
    i32 Place(u32 xy, i32 pz) override {
        Calls.push_back(name + " place " + Where(xy, pz));
        return 1;
    }
    i32 SetPosition(u32 xy, i32 pz) override {
        Calls.push_back(name + " move " + Where(xy, pz));
        return 1;
    }
    i32 RemoveIfInserted() override {
        Calls.push_back(name + " off");
        return 1;
    }
    i32 IsRiding() override { return riding; }
    i32 riding = 0;
    static std::string Where(u32 xy, i32 pz) {
        return std::to_string(Packed_X(xy)) + "," + std::to_string(Packed_Y(xy)) + "," +
               std::to_string(pz);
    }
    std::string name;
};

inline i32 Keep_Job(Task*) {
    return 1;
}

// A structure or unit row: build time, maximum HP, costs, footprint
// flags, the construction-effect and overlay values, movement kind, turn
// rate and property attributes; a 32 x 32 area around the position.
struct Row {
    i32 buildTime = 0;
    i32 hp = 600;
    i32 ki = 0, ore = 0, food = 0;
    u8 footprintFlags = 0;
    i32 paramZ = 0;
    i32 overlay = 0;
    i32 movement = 1;
    i32 turn = 0;  // 256ths of a full turn a step
    i32 flags = 0;
};

class PlaceEnv : public unit_test::UnitEnv {
  protected:
    void SetUp() override {
        UnitEnv::SetUp();
        // Every action 1..12 has two minors, one frame each.
        MotWriter mot;
        for (i32 a = 1; a <= 12; ++a)
            mot.action({"a" + std::to_string(a) + "m1", "a" + std::to_string(a) + "m2"});
        dir.write("U.MOT", mot.str());
        Unit_Place_Hooks = {};
        Calls.clear();
        System_Error_Msg_Hook = [](i32 c) { throw Fatal{c}; };
        ClearConstructionList();
        ASSERT_EQ(Dbg_Init_Node_Heap(), 1);
        Dbg_Reset_Node_Heap();
        CurrentMap = new Map;
        ASSERT_EQ(CurrentMap->AllocGrid(MAP_COLUMNS, MAP_ROWS), 1);
        ASSERT_EQ(Terrain_Create(MAP_COLUMNS, MAP_ROWS), 1);
        ASSERT_EQ(PathMap_Create(MAP_COLUMNS * 64, MAP_ROWS * 32, 16, 16), 1);
        Map_AttachObjectGrid();
        ASSERT_EQ(Register_Job(1703, Keep_Job), 1);
        ASSERT_EQ(Register_Job(1730, Keep_Job), 1);
    }
    void TearDown() override {
        Map_Object_Grid = {};
        delete CurrentMap;
        CurrentMap = nullptr;
        PathMap_Destroy();
        Terrain_Free();
        Dbg_End_Node_Heap();
        Unit_Place_Hooks = {};
        ClearConstructionList();
        UnitEnv::TearDown();
        System_Error_Msg_Hook = nullptr;
    }

    static void Define_Row(i32 id, const Row& r) {
        const DefRow row = Unit_Row(id, "U")
                               .i32_at(13, r.movement)
                               .i32_at(29, r.turn)
                               .i32_at(49, r.hp)
                               .i32_at(109, r.ki)
                               .i32_at(113, r.ore)
                               .i32_at(117, r.food)
                               .i32_at(125, r.paramZ)
                               .i32_at(133, r.overlay)
                               .i32_at(141, r.buildTime)
                               .i32_at(153, r.flags)
                               .u8_at(193, FOOTPRINT_RECT)
                               .u8_at(194, r.footprintFlags)
                               .i32_at(195, -16)
                               .i32_at(199, -16)
                               .i32_at(203, 15)
                               .i32_at(207, 15);
        ASSERT_EQ(Create_Definition(id, row.str().data(), UNIT_ROW_SIZE), 1);
    }
    static PlaceUnit* Make(i32 id, const Row& r = {}, u8 team = 1) {
        Define_Row(id, r);
        auto* u = new PlaceUnit(static_cast<u16>(id));
        u->team = team;
        return u;
    }
    // Takes the unit off the map and the grid before it goes.
    static void Discard(Unit* u) {
        u->SetPathBlock(0);
        u->RemoveIfInserted();
        delete u;
    }
    // The task of a job whose first argument is the unit, or null.
    static Task* Task_Of(JobFn job, K2Object* unit) {
        Task* t = MajorScheduler->head;
        for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next)
            if (t->job == job && t->firstArg == unit) return t;
        return nullptr;
    }
};

}  // namespace place_test
