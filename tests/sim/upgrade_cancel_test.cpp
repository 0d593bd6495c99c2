// The upgrade orders of the demo battle's centre given as its player gives
// them, through the command lists on the wire: a cancelled upgrade (6005)
// is run and refunded, an upgrade replaced by another order ends as a
// cancel does, and each upgrade after them is paid, run and counted. The
// team pays for each copy its base cost plus the step of the copies made
// before, and a cancel or a replacing order gives back only the base cost.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "core/tables/game_tables.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/sim/demo_units.h"
#include "tests/sim/wire_lists.h"
#include "tools/demo/demo_ai_kinds.h"
#include "tools/demo/demo_defs.h"
#include "units/build/build_bits.h"
#include "units/unit/unit.h"

namespace {

constexpr i32 TEAM = 0;
constexpr i32 UPGRADE = 5001;
constexpr i32 RESEARCH = 5002;
constexpr i32 CANCEL_UPGRADE = 6005;
constexpr i32 STOP = 6012;
constexpr i32 FIRST = DEMO_AI_FIRST_RESEARCH;
constexpr i32 SECOND = DEMO_AI_FIRST_RESEARCH + 1;
constexpr i32 PURSE = 1000;

i32 Centre() {
    return Demo_Unit_Index(Demo_Tribes()[TEAM].commandCentre, TEAM);
}

// An order of the centre (its index is filled in the battle), due at the
// tick.
Cmd At(u32 tick, i32 code, i32 param1 = 0) {
    Cmd c = wire_lists::Order(code, -1, param1);
    c.executeTick = static_cast<i32>(tick);
    return c;
}

class UpgradeCancel : public DemoBattleFixture {
  protected:
    std::string Run_Orders(const std::vector<Cmd>& orders, const std::vector<u32>& looks);
};

// The battle with the orders: first the base cost of the two upgrades and
// the step of a further copy, then at each of the ticks the purse, whether
// the centre upgrades, the two upgrades' counts and the reports.
std::string UpgradeCancel::Run_Orders(const std::vector<Cmd>& orders,
                                      const std::vector<u32>& looks) {
    return In_Battle([&](Sim_Battle& battle) {
        std::vector<Cmd> given = orders;
        for (Cmd& c : given) c.unit = Centre();
        TeamRecord* t = Team_At(TEAM);
        t->SetKi(PURSE);
        t->SetOre(PURSE);
        t->SetFood(PURSE);
        for (i32 id : {FIRST, SECOND}) {
            const ObjectDef* d = Find_Definition(id);
            std::printf("%d %d %d ", d->GetKiCost(), d->GetOreCost(), d->GetFoodCost());
        }
        K2Object* centre = InstTbl[Centre()];
        std::printf("%d\n", GetUpgradeCostStep(centre->GetDefinition()->GetSizeClass(), 0));
        wire_lists::Count_Reports();
        std::size_t next = 0;
        for (u32 look : looks) {
            while (GameTick < look) battle.Tick(given, &next);
            std::printf("%u: ki %d ore %d food %d upgrading %d copies %d %d reports %d\n", look,
                        t->GetKi(), t->GetOre(), t->GetFood(),
                        centre->TestEffect(BIT_UPGRADING, 0) != 0, t->GetTechCount(FIRST),
                        t->GetTechCount(SECOND), wire_lists::Reports());
        }
    });
}

struct Purse {
    i32 ki = PURSE, ore = PURSE, food = PURSE;
};

// The costs the battle printed first: each upgrade's base and the step.
struct Costs {
    Purse first, second;
    i32 step = 0;
};

Costs Costs_Of(const std::string& out) {
    Costs c;
    EXPECT_EQ(std::sscanf(out.c_str(), "%d %d %d %d %d %d %d", &c.first.ki, &c.first.ore,
                          &c.first.food, &c.second.ki, &c.second.ore, &c.second.food, &c.step),
              7)
        << out;
    return c;
}

std::string Line(u32 tick, const Purse& p, bool upgrading, i32 first, i32 second) {
    char line[128];
    std::snprintf(line, sizeof line,
                  "%u: ki %d ore %d food %d upgrading %d copies %d %d reports 0\n", tick, p.ki,
                  p.ore, p.food, upgrading ? 1 : 0, first, second);
    return line;
}

// The purse after paying a copy made after `copies` others, or after a
// refund of the base.
void Pay(Purse* p, const Purse& base, i32 step, i32 copies) {
    p->ki -= base.ki + step * copies;
    p->ore -= base.ore + step * copies;
    p->food -= base.food;
}

void Refund(Purse* p, const Purse& base) {
    p->ki += base.ki;
    p->ore += base.ore;
    p->food += base.food;
}

std::string Looks(const std::string& out) {
    return out.substr(out.find('\n') + 1);
}

// Upgrade, cancel, upgrade, replace, upgrade: every list runs; the cancel
// and the replacing order each give back the base cost and keep the step of
// the copy made before; the last upgrade runs to its end.
TEST_F(UpgradeCancel, CancelAndReplaceGiveBackTheBaseAndTheNextUpgradeRuns) {
    const std::vector<Cmd> orders = {At(100, UPGRADE, FIRST), At(700, UPGRADE, FIRST),
                                     At(750, CANCEL_UPGRADE), At(800, UPGRADE, FIRST),
                                     At(850, STOP),           At(900, UPGRADE, FIRST)};
    const std::string out = Run_Orders(orders, {150, 690, 740, 790, 840, 890, 940, 1800});
    const Costs costs = Costs_Of(out);
    const Purse& base = costs.first;
    Purse p;
    std::string expected;
    Pay(&p, base, costs.step, 0);
    expected += Line(150, p, true, 0, 0);
    expected += Line(690, p, false, 1, 0);
    Pay(&p, base, costs.step, 1);
    expected += Line(740, p, true, 1, 0);
    Refund(&p, base);
    expected += Line(790, p, false, 1, 0);
    Pay(&p, base, costs.step, 1);
    expected += Line(840, p, true, 1, 0);
    Refund(&p, base);
    expected += Line(890, p, false, 1, 0);
    Pay(&p, base, costs.step, 1);
    expected += Line(940, p, true, 1, 0);
    expected += Line(1800, p, false, 2, 0);
    EXPECT_EQ(Looks(out), expected);
}

// An upgrade replaced by a research (the trade of ki for ore) gives back
// its cost, and the next upgrade is paid and runs to its end.
TEST_F(UpgradeCancel, AReplacedUpgradeNeverBlocksTheNextOne) {
    const std::vector<Cmd> orders = {At(100, UPGRADE, FIRST), At(150, RESEARCH, DEMO_KI_TRADE),
                                     At(2500, UPGRADE, SECOND)};
    const std::string out = Run_Orders(orders, {2400, 2550, 3400});
    const Costs costs = Costs_Of(out);
    // The trade takes its 200 ki and gives back half as much ore.
    Purse p;
    p.ki -= 200;
    p.ore += 100;
    std::string expected = Line(2400, p, false, 0, 0);
    Pay(&p, costs.second, costs.step, 0);
    expected += Line(2550, p, true, 0, 0);
    expected += Line(3400, p, false, 0, 1);
    EXPECT_EQ(Looks(out), expected);
}

}  // namespace
