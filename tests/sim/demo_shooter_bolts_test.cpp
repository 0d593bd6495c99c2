// The two shooters' bolts end their flights at their target: each shooter
// stands within its range of an enemy that stays put and lives, fires, and
// every bolt that leaves the map does so at the target. (In the scripted
// demo the shooters' targets fall to other units before slow bolts arrive,
// and a bolt whose target fell goes with it.)
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/listen/ai_issue_command.h"
#include "core/instance/instance_table.h"
#include "effects/bullet/bullet.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/demo/demo_defs.h"
#include "units/unit/unit.h"
#include "units/unit/unit_factory.h"
#include "world/map/map.h"

namespace {

using namespace control_battle;

constexpr i32 BOLT_NEAR = 64;
constexpr i32 BOLT_TICKS = 900;
constexpr i32 BOLT_SPOT_X = 600, BOLT_SPOT_Y = 1200, BOLT_APART = 150;

class DemoShooterBolts : public DemoBattleFixture {};

TEST_F(DemoShooterBolts, EachShootersBoltsEndTheirFlightsAtItsTarget) {
    std::string out;
    // One battle a shooter, so that no other bolt flies.
    for (i32 k = 0; k < 2; ++k)
        out += In_Battle([k](Sim_Battle& battle) {
            const i32 kinds[2] = {DEMO_ARC_SHOOTER, DEMO_HOMING_SHOOTER};
            const i32 bolts[2] = {DEMO_ARC_BULLET, DEMO_HOMING_BULLET};
            i32 landed = 0, ended = 0;
            {
                // A target of the other team where it stands.
                const i32 tx = BOLT_SPOT_X + 400 * k, ty = BOLT_SPOT_Y;
                Unit* target = CreateUnit(-1, kinds[1 - k], Pack_XY(tx, ty),
                                          CurrentMap->GetGroundHeight(tx, ty), 1);
                Unit* shooter = CreateUnit(-1, kinds[k], Pack_XY(tx - BOLT_APART, ty),
                                           CurrentMap->GetGroundHeight(tx - BOLT_APART, ty), 0);
                if (!target || !shooter) std::_Exit(4);
                i16 at[3] = {};
                target->GetPosition(at);
                AI_IssueCommand(2008, 0, shooter->InstanceIndex(), target->InstanceIndex(),
                                Pack_XY(at[0], at[1]), at[2]);
                std::vector<Bullet*> flying(MAX_INSTANCES, nullptr);
                std::vector<std::array<i16, 3>> last(MAX_INSTANCES);
                for (i32 t = 0; t < BOLT_TICKS; ++t) {
                    // Both kept whole, so that the target stays and the shooter fires on.
                    for (Unit* u : {target, shooter}) u->ChangeHP(u->GetMaxHP() - u->GetHP());
                    Run_For(battle, 1);
                    for (i32 i = 0; i < MAX_INSTANCES; ++i) {
                        auto* b = dynamic_cast<Bullet*>(InstTbl[i]);
                        if (flying[i] && flying[i] != b) {
                            ++ended;
                            if (std::abs(last[i][0] - at[0]) <= BOLT_NEAR &&
                                std::abs(last[i][1] - at[1]) <= BOLT_NEAR)
                                ++landed;
                            flying[i] = nullptr;
                        }
                        if (b && b->ID() == bolts[k]) {
                            flying[i] = b;
                            b->GetPosition(last[i].data());
                        }
                    }
                }
            }
            std::printf("%s %d of %d\n", k == 0 ? "arc" : "homing", landed, ended);
        });
    i32 la = 0, ea = 0, lh = 0, eh = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "arc %d of %d\nhoming %d of %d", &la, &ea, &lh, &eh), 4)
        << out;
    EXPECT_GT(ea, 0) << out;
    EXPECT_GT(eh, 0) << out;
    EXPECT_EQ(la, ea) << out;
    EXPECT_EQ(lh, eh) << out;
}

}  // namespace
