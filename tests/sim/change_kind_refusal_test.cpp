// Changes of kind that reach a unit of the demo battle without the command
// list's check (as a struck worker's own request does) and name a kind the
// demo does not define, or a definition that is no unit: each is refused,
// the unit keeps its kind and hit points, its team's purse and limit
// counts stay, and the battle runs on. A change into a defined kind that
// the battle's work cannot make gives back what it took.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/shell/fatal_error.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_run.h"
#include "tests/sim/demo_battle.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/fatal_stop.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "units/build/build_bits.h"
#include "units/build/build_orders.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"

namespace {

// What the refusals must leave as it was: the unit's kind, hit points and
// no change running, its team's purse and limit counters.
struct ChangeWitness {
    i32 kind = 0, hp = 0, changing = 0;
    std::array<i32, 3> purse{};
    std::array<u16, TEAM_LIMIT_COUNTERS> limits{};
    bool operator==(const ChangeWitness&) const = default;
};

ChangeWitness Witness_Of(Unit* u) {
    ChangeWitness w;
    w.kind = u->ID();
    w.hp = u->GetHP();
    w.changing = u->TestEffect(BIT_CHANGING | BIT_CHANGING_IN_PLACE, 0);
    const TeamRecord* t = Team_At(u->GetTeam());
    w.purse = {t->GetKi(), t->GetOre(), t->GetFood()};
    for (i32 i = 0; i < TEAM_LIMIT_COUNTERS; ++i) w.limits[i] = t->limitCounters[i];
    return w;
}

Unit* First_Worker(i32 team) {
    const i32 worker = Demo_Tribes()[static_cast<std::size_t>(team)].worker;
    for (i32 i = 0; i < MAX_INSTANCES; ++i) {
        auto* u = dynamic_cast<Unit*>(InstTbl[i]);
        if (u && u->ID() == worker && u->GetTeam() == team && u->GetLifeState() == 0) return u;
    }
    return nullptr;
}

// A unit kind id of the range the demo leaves undefined.
i32 Undefined_Unit_Kind() {
    for (i32 id = 1001; id < 1500; ++id)
        if (!Find_Definition(id)) return id;
    return 0;
}

TEST(ChangeKindRefusal, AChangeIntoNoDefinedKindIsRefusedAndTheBattleGoesOn) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const ChildResult result = Run_In_Child([&] {
        Sim_Battle battle;
        Begin_Demo_Battle(battle, dir.file("demo"));
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Fatal_Report_Hooks.sendErrorReport = [](i32 code, const char*) {
            throw test_support::Fatal{code};
        };
        const std::vector<Cmd> none;
        std::size_t next = 0;
        Unit* worker = First_Worker(0);
        const i32 undefined = Undefined_Unit_Kind();
        if (!worker || undefined == 0) std::_Exit(3);
        try {
            for (i32 k = 0; k < 5; ++k) battle.Tick(none, &next);
            const ChangeWitness before = Witness_Of(worker);
            std::string seen;
            // Into the kind the demo leaves out and into a weapon's
            // definition: refused. Into the tribe's fighter, which the demo
            // defines: the change starts ('c').
            const struct {
                i32 code, kind;
            } orders[] = {{ORDER_CHANGE, undefined},
                          {ORDER_CHANGE_IN_PLACE, undefined},
                          {ORDER_CHANGE, Demo_Tribes()[0].weapon},
                          {ORDER_CHANGE_IN_PLACE, Demo_Tribes()[0].weapon},
                          {ORDER_CHANGE, Demo_Tribes()[0].fighter}};
            for (const auto& o : orders) {
                Cmd c{};
                c.delivery = CMD_REPLACE;
                c.code = o.code;
                c.team = 0;
                c.unit = worker->InstanceIndex();
                c.param1 = o.kind;
                SetCmd2Instance(&c);
                for (i32 k = 0; k < 3; ++k) battle.Tick(none, &next);
                const ChangeWitness now = Witness_Of(worker);
                seen += now == before ? '=' : now.changing ? 'c' : 'x';
            }
            seen +=
                worker->ChangeElements(undefined) == 0 && worker->ID() == before.kind ? '=' : 'x';
            for (i32 k = 0; k < 200; ++k) battle.Tick(none, &next);
            std::printf("%s %u\n", seen.c_str(), GameTick);
        } catch (const test_support::Fatal& f) {
            std::printf("fatal %d at tick %u\n", f.code, GameTick);
        }
        std::fflush(stdout);
        std::_Exit(0);
    });
    ASSERT_TRUE(result.exited && result.status == 0) << result.status << result.err;
    char seen[16] = {};
    unsigned tick = 0;
    ASSERT_EQ(std::sscanf(result.out.c_str(), "%15s %u", seen, &tick), 2) << result.out;
    EXPECT_STREQ(seen, "====c=") << result.out << result.err;
    EXPECT_GE(tick, 218u);
}

}  // namespace
