// Movement tests: walkers (units that keep their own path-grid block and
// record their motions, placements and order-handler calls) on a small map
// drawn as text, one path cell a character, with the scheduler ticking.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sched/job_registry.h"
#include "core/shell/game_random.h"
#include "engine/base/game_services.h"
#include "engine/memory/node_pool.h"
#include "tests/units/unit_fixture.h"
#include "tests/world/world_fixture.h"
#include "units/move/move_land.h"
#include "units/move/movement.h"
#include "world/path/path_tracer.h"

namespace move_test {

using unit_test::UnitEnv;
using world_test::Fatal;

constexpr i32 STRAIGHT_KIND = 1005;  // movement kind 1
constexpr i32 GROUND_KIND = 1007;    // movement kind 2
constexpr i32 SLOW_KIND = 1008;      // movement kind 2, speed 0

// A unit that moves itself on the path grid as a placed unit does: out of
// the grid while it moves a step, a moving unit with the moving-block flag
// as one cell, any other with its footprint.
class Walker : public Unit {
  public:
    using Unit::currentOrder;
    using Unit::effects1;
    using Unit::holdCount;
    using Unit::newOrder;
    Walker(u16 kind, i32 px, i32 py) : Unit(kind) {
        x = static_cast<i16>(px);
        y = static_cast<i16>(py);
        z = 0;
        team = 0;
        placed = true;
        UpdatePathBlock();
    }
    Movement* Mover() { return mover; }
    // Replaces the controller the kind gave.
    void Use_Mover(Movement* m) {
        delete mover;
        mover = nullptr;
        SetMover(m);
    }
    MoveLand* Land() { return static_cast<MoveLand*>(mover); }
    i16 X() const { return x; }
    i16 Y() const { return y; }

    i32 IsGroundUnit() override { return 1; }
    i32 IsInPathMap() override { return (GetFlags() & PATHMAP_FLAG) ? 1 : 0; }
    i32 GetFootprintKind() override { return FOOTPRINT_RECT; }
    i32 GetPathRect(u32* ul, u32* lr) override {
        *ul = Pack_XY(x - 7, y - 7);
        *lr = Pack_XY(x + 7, y + 7);
        return 1;
    }
    i32 UpdatePathBlock() override {
        if (!Path_Map) return 0;
        const bool out = !placed || GetNoBlock() || GetLifeState() == 1;
        const bool should = !out && (!IsMoving() || IsMoverBusy());
        if (should != (IsInPathMap() != 0)) Set_Block(should);
        return 1;
    }
    i32 SetPosition(u32 xy, i32 nz) override {
        const bool in = IsInPathMap() != 0;
        if (in) Set_Block(false);
        x = Packed_X(xy);
        y = Packed_Y(xy);
        z = static_cast<i16>(nz);
        if (in) Set_Block(true);
        ++placements;
        return 1;
    }
    i32 SetAction(i32 a) override {
        actions.push_back(a);
        if (a == 7 && !hasStartWalk) return 0;
        action = a;
        return 1;
    }
    i32 PushMotion(i32 a, i32, i32) override {
        actions.push_back(100 + a);
        return 1;
    }
    i32 GetSubKind() override { return action; }
    i32 IsMotionQueued(i32 a) override { return action == a; }
    void OnPlaced() override { ++onPlaced; }
    i32 Process() override {
        processTicks.push_back(GameTick);
        return 1;
    }

    bool placed = false;
    bool hasStartWalk = false;
    i32 action = 1;
    i32 placements = 0;
    i32 onPlaced = 0;
    std::vector<i32> actions;
    std::vector<u32> processTicks;

  private:
    void Set_Block(bool on) {
        const bool asMoving = IsMoving() && IsMoverBusy();
        if (on) {
            if (asMoving) {
                Path_Map->AddMovingBlock(this);
            } else {
                Path_Map->AddBlock(this);
            }
        } else if (asMoving) {
            Path_Map->SubMovingBlock(this);
        } else {
            Path_Map->RemoveBlock(this);
        }
    }
};

// A straight-line controller whose task the tests may take away.
class OpenMovement : public Movement {
  public:
    using Movement::task;
};

// A ground controller whose fields the tests may read and set.
class OpenLand : public MoveLand {
  public:
    using MoveLand::blockedCount;
    using MoveLand::destX;
    using MoveLand::destY;
    using MoveLand::flags;
    using MoveLand::groupMode;
    using MoveLand::route;
    using MoveLand::routeCount;
    using MoveLand::routeFlags;
    using MoveLand::routeIndex;
    using MoveLand::segment;
    using MoveLand::segmentCount;
    using MoveLand::segmentFlags;
    using MoveLand::segmentIndex;
    using MoveLand::speed;
    using MoveLand::task;
    using MoveLand::waypointX;
    using MoveLand::waypointY;
};

// The centre of a path cell.
inline i16 Cell_Centre(i32 c) {
    return static_cast<i16>(c * PATH_CELL_SIZE + PATH_CELL_SIZE / 2);
}

class MoveEnv : public UnitEnv {
  protected:
    void SetUp() override {
        UnitEnv::SetUp();
        ASSERT_EQ(Dbg_Init_Node_Heap(), 1);
        Dbg_Reset_Node_Heap();
        System_Error_Msg_Hook = [](i32 c) { throw Fatal{c, SystemErrorText}; };
        World_Hooks = {};
        Install_Movement();
        ASSERT_NE(AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 15), nullptr);
        Game_Srand(7);
        Define_Walker(STRAIGHT_KIND, 1, 60, 0);
        Define_Walker(GROUND_KIND, 2, 60, 0);
        Define_Walker(SLOW_KIND, 2, 0, 0);
    }
    void TearDown() override {
        for (i32 i = 0; i < _gMaxInstances; ++i)
            if (InstTbl[i]) delete InstTbl[i];
        world_test::Free_Test_World();
        Dbg_End_Node_Heap();
        World_Hooks = {};
        System_Error_Msg_Hook = nullptr;
        UnitEnv::TearDown();
    }

    // A unit kind: movement kind, speed (pixels a second) and turn value.
    static void Define_Walker(i32 id, i32 movement, i32 speed, i32 turn) {
        const DefRow row = Unit_Row(id, "U")
                               .i32_at(13, movement)
                               .i32_at(17, turn)
                               .i32_at(21, speed)
                               .i32_at(49, 100);
        ASSERT_EQ(Create_Definition(id, row.str().data(), UNIT_ROW_SIZE), 1);
    }

    // The map, one path cell a character: '#' a cell a tile blocks. The
    // width must be a multiple of 4 and the height of 2 (whole tiles).
    static void Draw(const std::vector<std::string>& rows) {
        const i32 width = static_cast<i32>(rows[0].size());
        const i32 height = static_cast<i32>(rows.size());
        const i32 columns = width / 4;
        const i32 tileRows = height / 2;
        std::vector<std::vector<world_test::TileTraits>> cells;
        for (i32 r = 0; r < tileRows; ++r)
            for (i32 c = 0; c < columns; ++c) {
                i32 mask = 0;
                i32 bit = 0x80;
                for (i32 cy = 0; cy < 2; ++cy)
                    for (i32 cx = 0; cx < 4; ++cx, bit >>= 1)
                        if (rows[static_cast<std::size_t>(r * 2 + cy)]
                                [static_cast<std::size_t>(c * 4 + cx)] == '#')
                            mask |= bit;
                world_test::TileTraits t;
                t.mask = mask;
                cells.push_back({t});
            }
        world_test::Build_Terrain(columns, tileRows, cells);
        auto* m = new Map;
        CurrentMap = m;
        ASSERT_EQ(m->AllocGrid(columns, tileRows), 1);
        m->viewSizeCells = Pack_XY(2, 2);
        ASSERT_EQ(PathMap_Create(columns * 64, tileRows * 32, 16, 16), 1);
        m->InsertTileBlocks();
        m->ComputeRegions();
        Map_AttachObjectGrid();
        ASSERT_EQ(PathTracer_Create(columns, tileRows), 1);
    }
    static std::vector<std::string> Open_Field(i32 width, i32 height) {
        return std::vector<std::string>(static_cast<std::size_t>(height),
                                        std::string(static_cast<std::size_t>(width), '.'));
    }

    static void Tick() {
        ++GameTick;
        ProcessAllTasks();
    }
    static i32 Move(Walker* w, i32 px, i32 py, i32 range = 0) {
        const i16 p[3] = {static_cast<i16>(px), static_cast<i16>(py), 0};
        return w->Mover()->MoveTo(p, range, 0);
    }
    // Ticks until the walker's journey ends or the limit passes: the ticks
    // taken, or -1.
    static i32 Run_Until_Idle(Walker* w, i32 limit) {
        for (i32 t = 1; t <= limit; ++t) {
            Tick();
            if (!w->Mover()->GetTask()) return t;
        }
        return -1;
    }
    static bool In_Tile_Cell(Walker* w) {
        const PathMapCell* c = Path_Map->At(w->X() / PATH_CELL_SIZE,
                                            (w->Y() - Path_Map->bottomMargin) / PATH_CELL_SIZE);
        return !c || (c->object && c->object->IsTile());
    }
};

}  // namespace move_test
