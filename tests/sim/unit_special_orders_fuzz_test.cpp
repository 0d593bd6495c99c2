// The transport, repair, hero, item, shop, special, tribute van and escort
// orders with any parameters, sent through the players' command path to
// real units of the demo battle (its camps and fighters, heroes, spell
// casters, towers, tribute vans and motherships made for the test): actors
// and targets that live, have died or never were, definition ids and
// numbers of every size, speed multipliers that are not numbers. For 1,500
// ticks under three seeds the battle goes on without a fatal stop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "engine/base/game_services.h"
#include "netgame/machine/machine_commands.h"
#include "sim/sim_run.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "units/asoozel/asoozel_mir_b.h"
#include "units/van/trib_van.h"

namespace {

using test_support::Fatal;

// The test's own generator: the orders never draw on the game's.
struct SpecialOrdersLcg {
    u32 state;
    i32 Next(i32 span) {
        state = state * 1664525u + 1013904223u;
        return static_cast<i32>((state >> 8) % static_cast<u32>(span));
    }
    u32 Bits() {
        state = state * 1664525u + 1013904223u;
        return state;
    }
};

constexpr i32 SPECIAL_ORDER_CODES[] = {4006, 4007, 5021,  3006, 4010, 4009, 5011, 5005, 5006, 3005,
                                       5012, 6001, 6006,  6002, 6008, 6009, 6010, 6012, 6020, 6021,
                                       6023, 6024, 10000, 4011, 4012, 3001, 4014, 4016, 5019, 5020,
                                       6018, 6019, 6013,  6014, 6015, 6016, 6022};
constexpr u8 SPECIAL_ORDER_DELIVERIES[] = {CMD_REPLACE, CMD_APPEND, CMD_PUSH, CMD_NO_FORWARD};
constexpr u32 SPECIAL_ORDER_TICKS = 1500;
constexpr i32 SPECIAL_ORDERS_PER_TICK = 3;
constexpr u32 KILL_EVERY = 120;

// Multipliers a speed or stat may not take, and a few it may.
const float ODD_FLOATS[] = {std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            -0.0f,
                            0.0f,
                            -5.0f,
                            1.3f,
                            999.9f,
                            1000.1f,
                            1e30f,
                            -1e30f,
                            70000.0f};

i32 Param_Bits(float f) {
    i32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The kinds whose own orders are among the codes: the van, the mothership
// and its escorts, which the orders seek out more often.
bool Featured_Kind(i32 id) {
    return id == TRIBUTE_VAN || id == MOTHERSHIP_KIND || id == ESCORT_A || id == ESCORT_B;
}

// What the battle holds: units alive, and units dead but still in the table.
struct Cast {
    std::vector<i32> live, dead, featured;
    void Refresh() {
        live.clear();
        dead.clear();
        featured.clear();
        for (i32 i = 0; i < MAX_INSTANCES; ++i) {
            K2Object* o = InstTbl[i];
            if (!o || !o->IsUnit()) continue;
            (o->GetLifeState() == 1 ? dead : live).push_back(i);
            if (Featured_Kind(o->ID())) featured.push_back(i);
        }
    }
};

// An instance index: a live unit, a dead one, any slot, or none at all.
i32 Any_Index(SpecialOrdersLcg& r, const Cast& cast) {
    switch (r.Next(6)) {
        case 0:
        case 1:
        case 2:
            if (!cast.live.empty())
                return cast
                    .live[static_cast<std::size_t>(r.Next(static_cast<i32>(cast.live.size())))];
            return r.Next(MAX_INSTANCES);
        case 3:
            if (!cast.dead.empty())
                return cast
                    .dead[static_cast<std::size_t>(r.Next(static_cast<i32>(cast.dead.size())))];
            return r.Next(MAX_INSTANCES);
        case 4:
            return r.Next(MAX_INSTANCES);
        default:
            return r.Next(2) ? -1 - r.Next(5) : MAX_INSTANCES + r.Next(70000);
    }
}

// A parameter: an index, a definition id of any table, or any number.
i32 Any_Parameter(SpecialOrdersLcg& r, const Cast& cast) {
    switch (r.Next(5)) {
        case 0:
            return Any_Index(r, cast);
        case 1:
            return 1000 + r.Next(2000);  // units, structures, weapons
        case 2:
            return r.Next(2) ? 3000 + r.Next(1000) : 20000 + r.Next(1100);
        case 3:
            return r.Next(40) - 10;
        default:
            return static_cast<i32>(r.Bits());
    }
}

Cmd Any_Special_Order(SpecialOrdersLcg& r, const Cast& cast, u32 tick) {
    Cmd c{};
    c.delivery = SPECIAL_ORDER_DELIVERIES[r.Next(4)];
    c.executeTick = static_cast<i32>(tick);
    c.code = SPECIAL_ORDER_CODES[r.Next(static_cast<i32>(std::size(SPECIAL_ORDER_CODES)))];
    c.unit = Any_Index(r, cast);
    if (!cast.featured.empty() && r.Next(3) == 0)
        c.unit =
            cast.featured[static_cast<std::size_t>(r.Next(static_cast<i32>(cast.featured.size())))];
    c.param1 = Any_Parameter(r, cast);
    c.param2 = Any_Parameter(r, cast);
    c.param3 = Any_Parameter(r, cast);
    if (c.code == 10000) {
        const i32 n = static_cast<i32>(std::size(ODD_FLOATS));
        c.param1 = r.Next(4) ? Param_Bits(ODD_FLOATS[r.Next(n)]) : static_cast<i32>(r.Bits());
        c.param2 = r.Next(4) ? Param_Bits(ODD_FLOATS[r.Next(n)]) : static_cast<i32>(r.Bits());
    }
    c.x = static_cast<i16>(r.Next(1800) - 120);
    c.y = static_cast<i16>(r.Next(1800) - 120);
    c.z = static_cast<i16>(r.Next(300) - 50);
    return c;
}

// Kinds beyond the demo map's for the orders to reach: heroes, spell
// casters, towers, fighters, tribute vans and motherships with their
// escorts, of both sides.
void Add_Cast() {
    using control_battle::Spawn;
    for (i32 team : {0, 1}) {
        Spawn(DEMO_HERO, team);
        Spawn(DEMO_MAGIC_HERO, team);
        Spawn(Demo_Casters()[static_cast<std::size_t>(team)].id, team);
        for (const DemoTribe& t : Demo_Tribes()) Spawn(t.fighter, team, 500);
        for (const DemoTower& w : Demo_Towers()) Spawn(w.id, team, 700);
        Spawn(TRIBUTE_VAN, team, 500);
        Spawn(MOTHERSHIP_KIND, team, 600);
    }
}

class SpecialOrdersFuzz : public ::testing::TestWithParam<u32> {};

TEST_P(SpecialOrdersFuzz, AnyOrderOfTheseCodesStopsNothing) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const std::vector<Cmd> demo = Demo_Orders();
    const u32 seed = GetParam();
    // In a child: the battle leaves the engine started, which the other
    // tests' battles must not find.
    const ChildResult result = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, dir.file("demo"));
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) { throw Fatal{code}; };
        SpecialOrdersLcg r{seed};
        Cast cast;
        std::size_t next = 0;
        i32 accepted = 0;
        try {
            Add_Cast();
            while (GameTick < SPECIAL_ORDER_TICKS) {
                battle.Tick(demo, &next);
                cast.Refresh();
                if (GameTick % KILL_EVERY == 0 && !cast.live.empty()) {
                    K2Object* victim = InstTbl[cast.live[static_cast<std::size_t>(
                        r.Next(static_cast<i32>(cast.live.size())))]];
                    if (!victim->IsUnkillable()) victim->ChangeHP(-100000);
                }
                for (i32 k = 0; k < SPECIAL_ORDERS_PER_TICK; ++k) {
                    // Now and then several actors in one list, as a selection sends.
                    Cmd list[3];
                    const i32 n = r.Next(5) == 0 ? 3 : 1;
                    list[0] = Any_Special_Order(r, cast, GameTick + 1);
                    for (i32 i = 1; i < n; ++i) {
                        list[i] = list[0];
                        list[i].unit = Any_Index(r, cast);
                    }
                    accepted += Queue_Team_Commands(list, n);
                }
            }
        } catch (const Fatal& f) {
            std::printf("fatal %d at tick %u\n", f.code, GameTick);
            std::fflush(stdout);
            std::_Exit(1);
        }
        std::printf("tick %u accepted %d\n", GameTick, accepted);
        std::fflush(stdout);
        std::_Exit(0);
    });
    std::fprintf(stderr, "%s", result.out.c_str());
    EXPECT_TRUE(result.exited && result.status == 0) << result.status << result.out << result.err;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SpecialOrdersFuzz, ::testing::Values(12345u, 4242u, 987654321u));

}  // namespace
