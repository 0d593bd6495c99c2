// Two passes over every unit of the demo battle: the animation pass gives a
// resting flyer its idle motion (a circler turns and bobs, a moving one is
// left alone, one without its idle object stops the game), and the breath
// pass wears down ground units on raised tiles and brings MP and HP back
// by kind, hero mode and tribe.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ai/team/breath_pass.h"
#include "ai/team/team_events.h"
#include "core/tables/game_tables.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/demo_install.h"
#include "tests/support/temp_dir.h"
#include "tools/demo/demo_defs.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_parts.h"
#include "world/map/terrain_tiles.h"
#include "world/tiles/tile.h"

namespace {

using namespace control_battle;

// The idle task has turned a new flyer to its moving pose by then.
constexpr u32 SETTLE_TICKS = 70;

// Each test plays its scenario inside In_Battle and compares everything the body printed with one
// string. What a body wants checked must therefore be printed, and a changed format needs the same
// change in the expected text.
class IdleBreath : public DemoBattleFixture {};

TEST_F(IdleBreath, AResting1108CirclesAndBobsAMovingOneIsLeftAlone) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* circler = Spawn(DEMO_CIRCLER, 0);
        Unit* mover = Spawn(DEMO_CIRCLER, 0, 600);
        Run_For(battle, SETTLE_TICKS);
        circler->SetAction(1);
        mover->SetAction(1);
        Cmd go{};
        go.code = ORDER_MOVE;
        go.team = 0;
        go.unit = mover->InstanceIndex();
        go.x = 1300;
        go.y = 1300;
        mover->SetCmd(&go);
        Run_For(battle, 2);
        // The cast is unchecked, so the mover's link object has to be its idle task. Counter and
        // pitch are read once the move order has run for two ticks, so the comparison at the end
        // covers only the 100 ticks that follow.
        auto* idle = static_cast<IdleTask*>(mover->GetLinkObject());
        const i32 moverCounter = idle->GetMotionCounter();
        const float moverPitch = mover->GetPitch();

        i16 at[3];
        circler->GetPosition(at);
        const i32 y0 = at[1];
        const float h0 = circler->GetHeading();
        i32 low = y0, high = y0, y30 = 0, wraps = 0;
        float top = h0, last = h0;
        // The window of 100 ticks spans one whole turn: the heading comes back to h0 within 0.001
        // and drops exactly once on the way. The bob is shorter, so its extremes are taken over
        // the first 30 ticks, after which the height must equal y0 again.
        for (i32 t = 1; t <= 100; ++t) {
            Run_For(battle, 1);
            circler->GetPosition(at);
            if (t <= 30) {
                low = std::min<i32>(low, at[1]);
                high = std::max<i32>(high, at[1]);
            }
            if (t == 30) y30 = at[1];
            const float h = circler->GetHeading();
            // The heading grows from tick to tick, so a value below the last one marks the jump at
            // the end of its range. The range ends at three quarters of pi times two, about
            // 4.71239, which is why top is held against 4.7124.
            if (h < last) ++wraps;
            top = std::max(top, h);
            last = h;
        }
        std::printf("bob %d back %d wraps %d turn %d top %d moving %d %d %d\n", high - low,
                    y30 - y0, wraps, std::fabs(last - h0) < 1e-3f ? 1 : 0, top <= 4.7124f ? 1 : 0,
                    mover->IsMoving() != 0, idle->GetMotionCounter() == moverCounter ? 1 : 0,
                    mover->GetPitch() == moverPitch ? 1 : 0);
    });
    EXPECT_EQ(out, "bob 5 back 0 wraps 1 turn 1 top 1 moving 1 1 1\n");
}

TEST_F(IdleBreath, ARestingFlyerWithoutItsIdleObjectStopsTheGame) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        // The hook is cleared before the spawn, so this flyer cannot get an idle task through it.
        // The expected text holds the fatal code alone: the game must end before the last line of
        // the body prints.
        Unit_Hooks.newIdleTask = nullptr;
        Unit* circler = Spawn(DEMO_CIRCLER, 0);
        Run_For(battle, 1);
        circler->SetAction(1);
        Run_For(battle, 2);
        std::printf("ran on\n");
    });
    EXPECT_EQ(out, "fatal 81293133\n");
}

// One of the demo map's raised cells, its tile made of the raised kind, as
// a point in it.
constexpr i32 RAISED_COLUMN = 11;
constexpr i32 RAISED_ROW = 3;

// Turns the cell's first tile into the raised kind and gives the cell's middle, here 11 * 64 + 32
// = 736 and 3 * 32 + 16 = 112. It fails when the cell has no tile, when the first one is not a
// Tile, or when the map still does not report the cell as raised.
bool Raised_Point(i32* px, i32* py) {
    const CellTiles run = Terrain_CellTiles(RAISED_COLUMN, RAISED_ROW);
    auto* tile = run.count ? dynamic_cast<Tile*>(Terrain_Tile(run.first)) : nullptr;
    if (!tile) return false;
    tile->Init(static_cast<u16>(DEMO_RAISED_TILE));
    *px = RAISED_COLUMN * 64 + 32;
    *py = RAISED_ROW * 32 + 16;
    return CurrentMap->CellHasRaisedTile(RAISED_COLUMN, RAISED_ROW) != 0;
}

TEST_F(IdleBreath, AGroundUnitOnARaisedTileLosesHPFromThe61stPassNotPastTheTeamsFirst300) {
    const std::string out = In_Battle([](Sim_Battle&) {
        i32 px = 0, py = 0;
        if (!Raised_Point(&px, &py)) std::_Exit(5);
        const i32 kind = Units_Of(0).front()->ID();
        // Joined to team 1 one after another, each standing on the cell.
        std::vector<Unit*> crowd;
        // One unit more than the pass may hurt: 301 units for a limit of 300, so exactly one is
        // spared.
        for (i32 i = 0; i < BREATH_HURT_MAX + 1; ++i) {
            auto* u = new Unit(static_cast<u16>(kind));
            u->SetTeamIndex(1);
            u->SetPositionRaw(Pack_XY(px, py), 0);
            // These units are made with new and not through Spawn, so the test posts the joining
            // event itself, after team and position are set.
            Unit_Hooks.postGmEvent(GM_EVENT_JOINED, 1, u->InstanceIndex(), px, py, 0);
            crowd.push_back(u);
        }
        Unit* first = crowd.back();  // the newest comes first in the list
        const i32 hp = first->GetHP();
        std::string lost;
        // The first 60 passes cost nothing, then each one takes a single HP, which gives 61:1 and
        // 62:2.
        for (i32 pass = 1; pass <= 62; ++pass) {
            Breath_Process();
            if (first->GetHP() != hp)
                lost += " " + std::to_string(pass) + ":" + std::to_string(hp - first->GetHP());
        }
        i32 hurt = 0, at60 = 0;
        for (Unit* u : crowd) {
            hurt += u->GetHP() < hp;
            // The counter stands at 60 after 62 passes, so it stops there while the loss goes on.
            // The spared unit counts as well: all 301 reach 60, though only 300 are hurt.
            at60 += u->GetHeroCounter() == 60;
        }
        std::printf("lost%s hurt %d counters %d oldest %d\n", lost.c_str(), hurt, at60,
                    crowd.front()->GetHP() == hp ? 1 : 0);
    });
    EXPECT_EQ(out, "lost 61:1 62:2 hurt 300 counters 301 oldest 1\n");
}

// One row of the recovery table. In hpPerTwo, -2 stands for 3 less the tribe's MP gain: 1 HP for
// tribe 1, 2 HP for the others.
struct Gain {
    i32 kind;
    i32 mode;
    i32 mpPerPass;  // -1: the tribe's 2, else 1
    i32 hpPerTwo;   // on every second pass
};

TEST_F(IdleBreath, MPAndHPComeBackByHeroModeAndKindNotWithNegativeMP) {
    const std::string out = In_Battle([](Sim_Battle&) {
        const Gain gains[] = {
            {DEMO_HERO, 0, -1, 4}, {DEMO_HERO, 3, 3, 4}, {DEMO_MAGIC_HERO, 3, 8, 3},
            {DEMO_HERO, 1, 0, 4},  {DEMO_HERO, 7, 0, 4}, {DEMO_CIRCLER, 0, -1, -2},
        };
        for (const Gain& g : gains) {
            Unit* u = Spawn(g.kind, 0);
            u->SetMode(g.mode);
            // Starting from 0 MP makes GetMP itself the gain, the 40 HP taken away leave room to
            // heal, and the cleared counter makes the next pass the first of a pair.
            u->SetMPPercent(0);
            u->ChangeHP(-40);
            u->SetHeroCounter(0);
            const i32 hp = u->GetHP();
            Breath_Process();
            const i32 mp1 = u->GetMP();
            const i32 hp1 = u->GetHP() - hp;
            Breath_Process();
            const i32 tribeGain = GetTribeById(g.kind) == 1 ? 2 : 1;
            const i32 wantMP = g.mpPerPass == -1 ? tribeGain : g.mpPerPass;
            const i32 wantHP = g.hpPerTwo == -2 ? 3 - tribeGain : g.hpPerTwo;
            // A row is right when MP rises on both passes, HP only on the second, and the counter
            // is back at 0 after the pair.
            std::printf("%d/%d %s\n", g.kind, g.mode,
                        mp1 == wantMP && u->GetMP() == 2 * wantMP && hp1 == 0 &&
                                u->GetHP() - hp == wantHP && u->GetHeroCounter() == 0
                            ? "ok"
                            : "wrong");
        }
        // Below zero nothing comes back, while the passes are counted.
        Unit* drained = Spawn(DEMO_HERO, 0);
        drained->SetMPPercent(-10);
        drained->ChangeHP(-40);
        drained->SetHeroCounter(0);
        const i32 hp = drained->GetHP();
        for (i32 i = 0; i < 4; ++i) Breath_Process();
        // The four passes leave MP at -5 and HP unchanged, and the counter reaches 4 instead of
        // returning to 0 after each pair.
        std::printf("negative %d %d %d\n", drained->GetMP(), drained->GetHP() - hp,
                    drained->GetHeroCounter());
        // Sites and villages are passed over.
        i32 skipped = 0, sites = 0;
        for (i32 i = 0; i < MAX_INSTANCES; ++i) {
            auto* s = dynamic_cast<Unit*>(InstTbl[i]);
            if (!s || !(s->IsKiSite() || s->IsUnkillable())) continue;
            ++sites;
            // Any value the pass would change will do as a mark; a counter still at 7 after a full
            // pass shows that the unit was skipped.
            s->SetHeroCounter(7);
            Breath_Process();
            skipped += s->GetHeroCounter() == 7;
        }
        // Requiring at least one site keeps the check from succeeding on a map where the loop
        // found nothing.
        std::printf("sites %d\n", sites > 0 && skipped == sites ? 1 : 0);
    });
    EXPECT_EQ(out,
              "1003/0 ok\n1003/3 ok\n1027/3 ok\n1003/1 ok\n1003/7 ok\n1108/0 ok\n"
              "negative -5 0 4\nsites 1\n");
}

}  // namespace
