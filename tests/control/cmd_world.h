// A small two-team world for the command-list tests: an 8 x 8 terrain of
// ground tiles under a map, units that record the orders they receive, a
// game of two teams and two machines, and a registered unit definition.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/command/cmd_list.h"
#include "core/defs/definitions.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "tests/world/world_fixture.h"

namespace cmd_test {

constexpr i32 KNOWN_DEF = 1042;

// A unit that keeps every order delivered to it, by delivery call.
class OrderedUnit : public world_test::TestUnit {
  public:
    using TestUnit::TestUnit;
    i32 SetCmd(const Cmd* c) override { return Keep('S', c); }
    i32 AddCmd(const Cmd* c) override { return Keep('A', c); }
    i32 PushCmd(const Cmd* c) override { return Keep('P', c); }
    i32 GetRefCount() override { return 1; }
    i32 Keep(char how, const Cmd* c) {
        orders.push_back({how, *c, ++sequence});
        return 1;
    }
    struct Order {
        char how;
        Cmd cmd;
        i32 seq;  // across all units: the order of delivery
    };
    static inline i32 sequence = 0;
    std::vector<Order> orders;
};

// A plain object in the instance table that is no unit.
class Rock : public world_test::TestUnit {
  public:
    using TestUnit::TestUnit;
    i32 IsUnit() override { return 0; }
};

class CmdWorld : public world_test::WorldEnv {
  protected:
    void SetUp() override {
        WorldEnv::SetUp();
        std::vector<std::vector<world_test::TileTraits>> cells(64, {world_test::TileTraits{}});
        world_test::Build_Terrain(8, 8, cells);
        Make_Map(8, 8);
        CreateGameInfoManager();
        GetGameInfoManager()->gameType = GAME_SKIRMISH;
        GetGameInfoManager()->teamCount = 2;
        GetGameInfoManager()->machineCount = 2;
        Cmd_List_Hooks = {};
        Clear_Definitions();
        Register_Definition(KNOWN_DEF, &world_test::g_ground);
    }
    void TearDown() override {
        units.clear();
        Clear_Definitions();
        Cmd_List_Hooks = {};
        DeleteGameInfoManager();
        WorldEnv::TearDown();
    }

    OrderedUnit* Add_Unit(i32 team, i32 x, i32 y, i32 z = 0) {
        units.push_back(std::make_unique<OrderedUnit>(1001, x, y, team, z));
        return static_cast<OrderedUnit*>(units.back().get());
    }
    Rock* Add_Rock(i32 x, i32 y) {
        units.push_back(std::make_unique<Rock>(1500, x, y, 0));
        return static_cast<Rock*>(units.back().get());
    }
    static i32 Index_Of(world_test::TestUnit* u) { return u->InstanceIndex(); }

    std::vector<std::unique_ptr<world_test::TestUnit>> units;
};

}  // namespace cmd_test
