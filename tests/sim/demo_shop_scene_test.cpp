// The shop scene of the demo's order script, run from the DEMO.ORD file
// torv-mkdemo writes: a magic hero trained by the west centre after the
// tribute van walks to the west camp's village, buys a teleport scroll
// there, paying its price from the camp's ki, and reads it, landing where
// it was sent and spending its MP.
#include "tools/demo/demo_shop_scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "sim/sim_orders.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_gather.h"
#include "tools/demo/demo_orders.h"
#include "units/unit/unit.h"

namespace {

class DemoShopScene : public DemoBattleFixture {
  protected:
    template <class F>
    std::string Run_Script(F watch) {
        const std::string script = dir.file("demo/") + DEMO_ORDERS;
        return In_Battle([&](Sim_Battle& battle) {
            std::vector<Cmd> orders;
            std::string error;
            if (!Load_Sim_Orders(script, &orders, &error)) std::_Exit(4);
            std::size_t next = 0;
            while (GameTick < static_cast<u32>(DEMO_ORDER_TICKS)) {
                battle.Tick(orders, &next);
                watch();
            }
        });
    }
};

Unit* Shopper() {
    K2Object* o = InstTbl[DEMO_SHOPPER_INDEX];
    return o && o->ID() == DEMO_MAGIC_HERO ? dynamic_cast<Unit*>(o) : nullptr;
}

i32 Distance_To_Village(Unit* u) {
    i16 a[3], b[3];
    u->GetPosition(a);
    InstTbl[DEMO_WEST_VILLAGE_INDEX]->GetPosition(b);
    return std::max(std::abs(a[0] - b[0]), std::abs(a[1] - b[1]));
}

// Sent to the village, it walks there from the centre, well within the
// shop's reach; the purchase takes the scroll's 10 ki from the camp in the
// tick it lands in the hero's hands.
TEST_F(DemoShopScene, TheHeroWalksToTheVillageAndPaysForTheScroll) {
    const std::string out = Run_Script([] {
        static i32 startDistance = -1, shopDistance = -1, kiBefore = -1, paid = -1;
        static u32 bought = 0;
        Unit* hero = Shopper();
        if (!hero) return;
        if (GameTick == static_cast<u32>(DEMO_SHOP_VISIT_TICK))
            startDistance = Distance_To_Village(hero);
        if (GameTick + 1 == static_cast<u32>(DEMO_SHOP_BUY_TICK))
            shopDistance = Distance_To_Village(hero);
        const i32 ki = Team_At(0)->GetKi();
        if (!bought && hero->GetItemCount(DEMO_TELEPORT) == 1) {
            bought = GameTick;
            paid = kiBefore - ki;
        }
        kiBefore = ki;
        if (GameTick == static_cast<u32>(DEMO_ORDER_TICKS))
            std::printf("came from afar %d | at the village %d | bought %d paid %d\n",
                        startDistance > 150, shopDistance >= 0 && shopDistance < 100,
                        bought >= static_cast<u32>(DEMO_SHOP_BUY_TICK), paid);
    });
    EXPECT_EQ(out, "came from afar 1 | at the village 1 | bought 1 paid 10\n");
}

// Read, the scroll carries the hero to where it was sent, costs it MP and
// is used up.
TEST_F(DemoShopScene, TheHeroReadsTheScrollAndLandsWhereItWasSent) {
    const std::string out = Run_Script([] {
        static i32 mpBefore = -1, mpSpent = -1, heldBefore = -1;
        static bool landed = false;
        Unit* hero = Shopper();
        if (!hero) return;
        if (GameTick + 1 == static_cast<u32>(DEMO_SHOP_TELEPORT_TICK)) {
            mpBefore = hero->GetMP();
            heldBefore = hero->GetItemCount(DEMO_TELEPORT);
        }
        i16 at[3];
        hero->GetPosition(at);
        if (!landed && at[0] == DEMO_SHOP_TELEPORT_TO[0] && at[1] == DEMO_SHOP_TELEPORT_TO[1]) {
            landed = GameTick >= static_cast<u32>(DEMO_SHOP_TELEPORT_TICK);
            mpSpent = mpBefore - hero->GetMP();
        }
        if (GameTick == static_cast<u32>(DEMO_ORDER_TICKS))
            std::printf("held %d | landed %d spent MP %d | held after %d\n", heldBefore, landed,
                        mpSpent > 0, hero->GetItemCount(DEMO_TELEPORT));
    });
    EXPECT_EQ(out, "held 1 | landed 1 spent MP 1 | held after 0\n");
}

}  // namespace
