// The demo's neutral flyer killed as an impact kills it: its wreck drops
// 3 pixels a step to the ground or, with mirror 1, breaks apart where it
// is; a battle saved while it falls, or while a ground unit's wreck breaks
// up past its death animation, loads and goes on as the unbroken one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/shell/shell_globals.h"
#include "effects/wreck/shadow_fximg.h"
#include "tests/sim/save_run.h"
#include "tools/demo/demo_fight.h"
#include "world/map/impact_death.h"

namespace {

constexpr i32 NEUTRAL_FLYER = 1131;
constexpr i32 FLYER_KILLER_WEAPON = 2003;
constexpr i32 WRECK_HOLD_SITE = 7;

ShadowFXImg* Wreck_Of(i32 kind) {
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = Index2Ptr(i);
        if (!o || o->GetMajorType() != MAJOR_SHADOWFXIMG) continue;
        auto* w = static_cast<ShadowFXImg*>(o);
        K2Object* unit = w->GetAttachedTarget();
        if (unit && unit->ID() == kind) return w;
    }
    return nullptr;
}

// The flyer's death as an impact deals it: its hit points gone, then its
// death effect, the unit held meanwhile.
void Kill_Flyer() {
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        K2Object* o = Index2Ptr(i);
        if (!o || o->ID() != NEUTRAL_FLYER || o->GetLifeState() != 0) continue;
        o->AddRef(0, WRECK_HOLD_SITE);
        o->ChangeHP(-o->GetHP());
        Start_Death(o, FLYER_KILLER_WEAPON);
        o->Release(0, WRECK_HOLD_SITE);
        return;
    }
}

std::string g_trace;

// "mirror m:" and the wreck's z at each tick while it lives.
void Trace_Wreck() {
    ShadowFXImg* w = Wreck_Of(NEUTRAL_FLYER);
    if (!w) return;
    i16 p[3];
    w->GetPosition(p);
    if (g_trace.empty()) g_trace = " mirror " + std::to_string(w->Mirror()) + ":";
    g_trace += " " + std::to_string(p[2]);
}

TEST(WreckSave, AKilledFlyerFallsOrBreaksInPlaceAndItsSavedWreckGoesOn) {
    struct Case {
        u32 killTick;
        i32 mirror;
    };
    // The kill ticks draw both mirrors from the game's generator.
    for (const Case c : {Case{50, 0}, Case{40, 1}}) {
        save_run::SaveRun run;
        run.saveTick = c.killTick + 8;
        run.endTick = c.killTick + 300;
        run.seedName = c.mirror == 0 ? "wreck_falling.sav" : "";
        run.atSave = [] {
            g_trace.clear();
            return Wreck_Of(NEUTRAL_FLYER) ? 0 : 4;
        };
        const u32 saveTick = run.saveTick;
        run.beforeTick = [c, saveTick] {
            if (GameTick == c.killTick) Kill_Flyer();
            if (GameTick >= saveTick) Trace_Wreck();
            return 0;
        };
        run.report = [] { return g_trace; };
        const std::string first = save_run::Expect_Loaded_Battle_Goes_On(run);
        ASSERT_FALSE(first.empty()) << c.killTick;
        const std::string trace = first.substr(first.find(' '));
        ASSERT_EQ(trace.rfind(" mirror " + std::to_string(c.mirror) + ":", 0), 0u) << trace;
        std::vector<i32> zs;
        std::istringstream in(trace.substr(trace.find(':') + 1));
        for (i32 z = 0; in >> z;) zs.push_back(z);
        ASSERT_GT(zs.size(), 10u);
        // Each step (every second tick) drops 3 pixels until the ground, or
        // none at all in place.
        for (std::size_t k = 1; k < zs.size(); ++k) {
            const i32 drop = zs[k - 1] - zs[k];
            if (c.mirror == 1)
                EXPECT_EQ(drop, 0) << trace;
            else
                EXPECT_TRUE(drop == 0 || drop == 3) << trace;
        }
        if (c.mirror == 0) EXPECT_LT(zs.back(), zs.front()) << trace;
    }
}

// The demo fight kills ground units: their wrecks land at once and count
// their break-up on the frame past the death animation. Saved then, the
// battle goes on as the unbroken one.
TEST(WreckSave, AFightSavedWhileWrecksBreakUpLoadsAndGoesOn) {
    save_run::SaveRun run;
    run.orders = Demo_Fight_Orders();
    run.saveTick = 700;
    run.endTick = 900;
    // Some wreck is past its death animation, shattering.
    run.atSave = [] {
        for (i32 i = 0; i < _gMaxInstances; ++i) {
            K2Object* o = Index2Ptr(i);
            if (o && o->GetMajorType() == MAJOR_SHADOWFXIMG &&
                static_cast<ShadowFXImg*>(o)->DrawMode() == 3)
                return 0;
        }
        return 4;
    };
    EXPECT_FALSE(save_run::Expect_Loaded_Battle_Goes_On(run).empty());
}

}  // namespace
