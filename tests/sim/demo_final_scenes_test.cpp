// The final scenes of the demo's order script, run from the DEMO.ORD file
// torv-mkdemo writes: the west centre trains two AsoozelMir bombers after
// the mothership's recall. The idle one blows itself up where it stands
// 600 ticks after it came out; the one sent at the east centre walks up to
// it and blows itself up beside it, hurting it.
#include "tools/demo/demo_final_scenes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "effects/bullet/bullet.h"
#include "sim/sim_orders.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_orders.h"
#include "units/asoozel/asoozel_mir_a.h"
#include "units/unit/unit.h"
#include "units/van/trib_van.h"

namespace {

class DemoFinalScenes : public DemoBattleFixture {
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

// What the watch saw of one bomber: the tick it came out onto the map and
// where, the tick it blew up and where, and whether a blast of its kind
// flew that tick.
struct Bomber {
    u32 out = 0, blown = 0;
    i16 from[3] = {}, at[3] = {};
    bool blast = false;
};

void Watch_Bomber(Bomber& b, i32 index) {
    K2Object* o = InstTbl[index];
    auto* u = o && o->ID() == DEMO_SUMMONED ? dynamic_cast<AsoozelMirA*>(o) : nullptr;
    if (!u || b.blown) return;
    if (!b.out && u->IsInserted()) {
        b.out = GameTick;
        u->GetPosition(b.from);
    }
    if (b.out && u->GetLifeState() == 0) u->GetPosition(b.at);
    if (b.out && u->GetLifeState() != 0) {
        b.blown = GameTick;
        for (i32 i = 0; i < MAX_INSTANCES; ++i)
            if (auto* bolt = dynamic_cast<Bullet*>(InstTbl[i]))
                b.blast = b.blast || bolt->ID() == DEMO_SUMMONED_BLAST;
    }
}

i32 Distance(const i16* a, const i16* b) {
    return std::max(std::abs(a[0] - b[0]), std::abs(a[1] - b[1]));
}

// Left where it came out, it blows up there, 600 ticks later, before the
// script ends.
TEST_F(DemoFinalScenes, TheIdleBomberBlowsItselfUpWhereItStands600TicksAfterItCameOut) {
    const std::string out = Run_Script([] {
        static Bomber idle;
        Watch_Bomber(idle, DEMO_IDLE_BOMBER_INDEX);
        if (GameTick == static_cast<u32>(DEMO_ORDER_TICKS))
            std::printf("out %d | after %u moved %d blast %d\n", idle.out != 0,
                        idle.blown - idle.out, Distance(idle.from, idle.at), idle.blast);
    });
    EXPECT_EQ(out, "out 1 | after 600 moved 0 blast 1\n");
}

// Sent at the east centre, it walks across the valley, blows up beside the
// centre long before its timer would, and its blast hurts the centre at once.
TEST_F(DemoFinalScenes, TheAttackingBomberWalksUpToItsTargetAndBlowsUpThere) {
    const std::string out = Run_Script([] {
        static Bomber attacker;
        static i32 hpBefore = -1;
        static u32 hurt = 0;
        Watch_Bomber(attacker, DEMO_ATTACK_BOMBER_INDEX);
        auto* target = dynamic_cast<Unit*>(InstTbl[DEMO_BOMBER_TARGET]);
        if (!target) return;
        if (GameTick == static_cast<u32>(DEMO_BOMBER_ATTACK_TICK)) hpBefore = target->GetHP();
        if (hpBefore > 0 && !hurt && target->GetHP() < hpBefore) hurt = GameTick;
        if (GameTick == static_cast<u32>(DEMO_ORDER_TICKS)) {
            i16 t[3];
            target->GetPosition(t);
            const bool early =
                attacker.blown != 0 && attacker.blown < attacker.out + SELF_DESTRUCT_TIMER_DELAY;
            const bool hurtByIt =
                attacker.blown != 0 && hurt >= attacker.blown && hurt <= attacker.blown + 30;
            std::printf("out %d | walked far %d | near %d before its timer %d blast %d | hurt %d\n",
                        attacker.out != 0, Distance(attacker.from, attacker.at) > 400,
                        Distance(attacker.at, t) <= 64, early, attacker.blast, hurtByIt);
        }
    });
    EXPECT_EQ(out, "out 1 | walked far 1 | near 1 before its timer 1 blast 1 | hurt 1\n");
}

// Sent to fetch, it drives to its drop-off; sent east, it stays its camp's
// until its first 512 ticks are over, then goes over to the east camp
// within reach of the east centre.
TEST_F(DemoFinalScenes, TheVanFetchesThenGoesOverToTheEastCampBesideItsCentre) {
    const std::string out = Run_Script([] {
        static u32 made = 0, over = 0;
        static bool fetching = false, west = true;
        static i32 nearAtChange = -1;
        K2Object* o = InstTbl[DEMO_VAN_INDEX];
        auto* van = o && o->ID() == DEMO_VAN ? dynamic_cast<TribVan*>(o) : nullptr;
        if (!van) return;
        if (!made) made = GameTick;
        fetching = fetching || van->GetFetchKind() == FETCH_KI;
        if (!over && van->GetTeam() != 0) {
            over = GameTick;
            i16 at[3], centre[3];
            van->GetPosition(at);
            InstTbl[DEMO_BOMBER_TARGET]->GetPosition(centre);
            nearAtChange = Distance(at, centre) <= VAN_CAPTURE_REACH;
        }
        if (!over && GameTick < made + VAN_CHANGE_TEAM_DELAY) west = west && van->GetTeam() == 0;
        if (GameTick == static_cast<u32>(DEMO_ORDER_TICKS))
            std::printf("fetched %d | west at first %d | over to %d after its delay %d near %d\n",
                        fetching, west, van->GetTeam(), over >= made + VAN_CHANGE_TEAM_DELAY,
                        nearAtChange);
    });
    EXPECT_EQ(out, "fetched 1 | west at first 1 | over to 1 after its delay 1 near 1\n");
}

}  // namespace
