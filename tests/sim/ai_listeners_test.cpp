// The reflexes of demo units to the events of the built-in listeners: a
// struck unit that cannot fight steps away and stands again, one that can
// turns on an enemy, and a watcher engages what comes near.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd_refs.h"
#include "sim/sim_state_hash.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/demo/demo_defs.h"
#include "tools/demo/demo_fight.h"
#include "tools/demo/demo_orders.h"
#include "units/unit/structure_turret.h"
#include "units/unit/unit_parts.h"
#include "world/events/map_events.h"

namespace {

using namespace control_battle;

class AiListeners : public DemoBattleFixture {};

struct ReflexAccess : StructureTurret {
    static Cmd& Current(Unit* u) { return u->*(&ReflexAccess::currentOrder); }
    static u8& Fresh(Unit* u) { return u->*(&ReflexAccess::newOrder); }
    static const Cmd& Front(Unit* u) { return (u->*(&ReflexAccess::queue))[0]; }
    static i32& Phase(Unit* u) { return u->*(&ReflexAccess::orderPhase); }
    static UnitTarget& Held(Unit* u) { return u->*(&ReflexAccess::target1); }
    static u8& Queued(Unit* u) { return u->*(&ReflexAccess::queuedCount); }
    static const Cmd& At(Unit* u, i32 i) { return (u->*(&ReflexAccess::queue))[i]; }
};

// A unit of the kind for the team at (x, y): made on a free spot of the
// map's bottom rows, then moved there.
Unit* Reflex_Place(i32 id, i32 team, i32 x, i32 y) {
    static i32 made = 0;
    const i32 k = made++;
    const i32 fx = 150 + 120 * (k % 11);
    const i32 fy = 1450 - 100 * (k / 11);
    Unit* u = CreateUnit(-1, id, Pack_XY(fx, fy), CurrentMap->GetGroundHeight(fx, fy), team);
    if (!u) std::_Exit(4);
    u->SetPosition(Pack_XY(x, y), CurrentMap->GetGroundHeight(x, y));
    return u;
}

// Settled: its current order as given, nothing queued or pending.
inline void Settle(Unit* u, i32 code) {
    Cmd c{};
    while (u->PopOrder(&c)) Cmd_ReleaseTargetRefs(&c);
    ReflexAccess::Current(u).code = code;
    ReflexAccess::Fresh(u) = 0;
}

// Attacking c: the order, its phase, the holder and a weapon at work.
void Attacking(Unit* u, Unit* c) {
    Settle(u, 2008);
    ReflexAccess::Current(u).param1 = c->InstanceIndex();
    ReflexAccess::Phase(u) = 2;
    ReflexAccess::Held(u).SetUnit(c, 1);
    static_cast<WeaponSet*>(u->GetAttacker())->SetCurrentWeaponMode(3);
}

GmEvent Event(i32 kind, Unit* a, Unit* b) {
    return GmEvent{kind, a->GetTeam(), a->InstanceIndex(), b->InstanceIndex(), 0, 0, 0};
}

void Hit(Unit* u, Unit* by) {
    const GmEvent e = Event(6, u, by);
    if (AI_IsAttackEvent(&e, nullptr)) AI_OnUnitAttacked(&e, nullptr);
}

void Watched(Unit* p, Unit* q) {
    const GmEvent e = Event(7, p, q);
    if (AI_IsEvent7Open(&e, nullptr)) AI_OnEvent7(&e, nullptr);
}

// The queue, front first, as "code" or "code>target" with the target's
// name when it names one of the two units; the queue is emptied.
std::string Queue(Unit* u, Unit* a = nullptr, Unit* b = nullptr) {
    std::string s;
    Cmd c{};
    while (u->PopOrder(&c)) {
        s += (s.empty() ? "" : " ") + std::to_string(c.code);
        if (c.code == 2008) s += c.param1 == (a ? a->InstanceIndex() : -2) ? ">a" : ">?";
        if (c.code == 3000) s += "@" + std::to_string(c.x) + "," + std::to_string(c.y);
        if (b && c.param1 == b->InstanceIndex() && c.code == 2008) s.back() = 'b';
        Cmd_ReleaseTargetRefs(&c);
    }
    return s.empty() ? "-" : s;
}

i32 Reflex_Fighter() {
    return Demo_Tribes().front().fighter;
}
i32 Reflex_Worker() {
    return Demo_Tribes().front().worker;
}

TEST_F(AiListeners, AStruckWorkerStepsAwayFromItsAttackerAndStandsAgain) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* w = Reflex_Place(Reflex_Worker(), 0, 1000, 1000);
        Unit* r = Reflex_Place(Reflex_Worker(), 1, 1060, 1030);
        Run_For(battle, 4);
        Cmd c{};
        w->GetOrder(&c);
        std::printf("before %d\n", c.code);
        Hit(w, r);
        const Cmd first = ReflexAccess::Front(w);
        std::printf("front %d at %d,%d\n", first.code, first.x, first.y);
        Run_For(battle, 300);
        i16 p[3];
        w->GetPosition(p);
        w->GetOrder(&c);
        std::printf("after %d near %d\n", c.code, std::abs(p[0] - 940) + std::abs(p[1] - 970) < 40);
    });
    EXPECT_EQ(out, "before 6000\nfront 3000 at 940,970\nafter 6000 near 1\n");
}

TEST_F(AiListeners, AnEvasionPointPastTheMapEdgeIsClamped) {
    const std::string out = In_Battle([](Sim_Battle&) {
        const i32 right = CurrentMap->objectColumns * 64;
        Unit* w = Reflex_Place(Reflex_Worker(), 0, 30, 700);
        Unit* r = Reflex_Place(Reflex_Worker(), 1, 130, 780);
        Settle(w, 3002);
        Hit(w, r);
        std::printf("%s|", Queue(w).c_str());
        Unit* e = Reflex_Place(Reflex_Worker(), 0, right - 20, 40);
        Unit* s = Reflex_Place(Reflex_Worker(), 1, right - 120, 100);
        Settle(e, 3002);
        Hit(e, s);
        std::printf("%s %d", Queue(e).c_str(), right - 1);
    });
    EXPECT_NE(out.find("3000@0,620 3002|3000@"), std::string::npos) << out;
    const std::string right = out.substr(out.rfind(' ') + 1);
    EXPECT_NE(out.find("3000@" + right + ",0 3002"), std::string::npos) << out;
}

struct AllyHitCase {
    const char* what;
    i32 effect;
    i32 attackerTeam;
    const char* queue;
};

TEST_F(AiListeners, AnAlliedHitIsIgnoredUnlessCharmedOrConfused) {
    const AllyHitCase cases[] = {
        {"allied", 0, 0, "-"},
        {"allied, attacks allies", 0x8, 0, "2008>a"},
        {"allied, attacks all", 0x1, 0, "2008>a"},
        {"enemy", 0, 1, "2008>a"},
        {"enemy, attacks allies", 0x8, 1, "-"},
    };
    for (const AllyHitCase& c : cases) {
        const std::string out = In_Battle([&](Sim_Battle&) {
            Unit* u = Reflex_Place(Reflex_Fighter(), 0, 1000, 1000);
            Unit* r = Reflex_Place(Reflex_Fighter(), c.attackerTeam, 1050, 1000);
            Settle(u, 3002);
            u->SetEffect(c.effect, 0);
            Hit(u, r);
            std::printf("%s", Queue(u, r).c_str());
        });
        EXPECT_EQ(out, c.queue) << c.what;
    }
}

TEST_F(AiListeners, AUnitMovingOnPushesItsMoveBehindTheAttack) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Unit* u = Reflex_Place(Reflex_Fighter(), 0, 1000, 1000);
        Unit* r = Reflex_Place(Reflex_Fighter(), 1, 1050, 1000);
        Settle(u, 3004);
        Hit(u, r);
        std::printf("%s", Queue(u, r).c_str());
    });
    EXPECT_EQ(out, "2008>a 3004");
}

struct SwitchCase {
    const char* what;
    bool harmlessTarget;
    i32 targetGap;    // from u to the target it attacks
    i32 attackerGap;  // from u to the one that strikes it
    const char* queue;
};

// Attacking c and struck by r: u turns on r only when c cannot strike back,
// or when c is beyond its weapon and r is the nearer.
TEST_F(AiListeners, AnAttackerSwitchesOnlyFromAHarmlessOrFarTargetToANearerAttacker) {
    const SwitchCase cases[] = {
        {"harmless target in reach", true, 20, 60, "2008>b"},
        {"armed target in reach", false, 20, 60, "-"},
        {"armed target beyond reach, attacker nearer", false, 250, 60, "2008>b"},
        {"armed target beyond reach, attacker farther", false, 250, 280, "-"},
    };
    for (const SwitchCase& c : cases) {
        const std::string out = In_Battle([&](Sim_Battle&) {
            Unit* u = Reflex_Place(Reflex_Fighter(), 0, 1000, 1000);
            Unit* target = Reflex_Place(c.harmlessTarget ? Reflex_Worker() : Reflex_Fighter(), 1,
                                        1000 + c.targetGap, 1000);
            Unit* r = Reflex_Place(Reflex_Fighter(), 1, 1000, 1000 - c.attackerGap);
            Attacking(u, target);
            std::printf("%d %d|", u->IsAttacking(), u->IsTargetInRange());
            Hit(u, r);
            std::printf("%s", Queue(u, target, r).c_str());
        });
        const std::string reach = c.targetGap < 100 ? "1 1|" : "1 0|";
        EXPECT_EQ(out, reach + c.queue) << c.what;
    }
}

// A tower whose construction has not finished, or one that carries the
// mark of it, lets a unit walk into its watch; a finished one engages.
TEST_F(AiListeners, ATurretEngagesWhatComesNearOnlyOnceBuilt) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Unit* q = Reflex_Place(Reflex_Fighter(), 1, 1000, 1000);
        for (const i32 state : {0, 1, 2}) {  // placed, built, built but marked
            Unit* p = nullptr;
            for (i32 y = 1300; !p && y > 700; y -= 60)
                for (i32 x = 700; !p && x < 1400; x += 60)
                    p = state ? CreateUnitAt(DEMO_PULSE_PHASER, Pack_XY(x, y),
                                             CurrentMap->GetGroundHeight(x, y), 0, 0, 0)
                              : CreateUnit(-1, DEMO_PULSE_PHASER, Pack_XY(x, y),
                                           CurrentMap->GetGroundHeight(x, y), 0);
            if (!p) std::_Exit(4);
            if (state == 2) p->SetEffect(0x1000, 0);
            i16 at[3];
            p->GetPosition(at);
            const i32 x = at[0] + p->GetWatchRadius() / 2;
            q->SetPosition(Pack_XY(x, at[1]), CurrentMap->GetGroundHeight(x, at[1]));
            Settle(p, 3002);
            Watched(p, q);
            std::printf("%s ", Queue(p, q).c_str());
        }
    });
    EXPECT_EQ(out, "- 2008>a - ");
}

TEST_F(AiListeners, AWatcherEngagesAnEnemyInItsWatchRadiusOnly) {
    const std::string out = In_Battle([](Sim_Battle&) {
        Unit* p = Reflex_Place(Reflex_Fighter(), 0, 1000, 1000);
        const i32 r = p->GetWatchRadius();
        Unit* inside = Reflex_Place(Reflex_Fighter(), 1, 1000 + r - 5, 1000);
        Unit* outside = Reflex_Place(Reflex_Fighter(), 1, 1000, 1000 + r);
        Unit* friendly = Reflex_Place(Reflex_Fighter(), 0, 1000, 990);
        for (Unit* q : {outside, friendly, inside}) {
            Settle(p, 3002);
            Watched(p, q);
            std::printf("%s ", Queue(p, q).c_str());
        }
        // Locked orders on either side end it.
        inside->SetEffect(0, 0x800);
        Settle(p, 3002);
        Watched(p, inside);
        std::printf("%s", Queue(p, inside).c_str());
    });
    EXPECT_EQ(out, "- - 2008>a 3002 -");
}

// What the hit listener did in a battle: moves pushed in front of a unit
// (it stepped away) and attacks given or pushed (it turned on its
// attacker).
i32 g_evasions = 0;
i32 g_retaliations = 0;

// The attacks on the unit of the index in u's queue.
i32 Attacks_On(Unit* u, i32 index) {
    i32 n = 0;
    for (i32 i = 0; i < ReflexAccess::Queued(u); ++i)
        n += ReflexAccess::At(u, i).code == 2008 && ReflexAccess::At(u, i).param1 == index;
    return n;
}

void Counting_OnUnitAttacked(const GmEvent* e, GmAI* hook) {
    Unit* u =
        e->unit >= 0 && e->unit < _gMaxInstances ? dynamic_cast<Unit*>(InstTbl[e->unit]) : nullptr;
    const u8 queued = u ? ReflexAccess::Queued(u) : 0;
    const i32 attacks = u ? Attacks_On(u, e->other) : 0;
    AI_OnUnitAttacked(e, hook);
    if (!u) return;
    if (ReflexAccess::Queued(u) > queued && ReflexAccess::Front(u).code == 3000)
        ++g_evasions;
    else if (Attacks_On(u, e->other) > attacks)
        ++g_retaliations;
}

struct ScriptCase {
    const char* what;
    std::vector<Cmd> (*orders)();
    u32 seed;
    u32 ticks;
    const char* reflexes;  // evaded, retaliated
};

// The demo's scripts as torv-sim runs them, with the hit listener watched
// until the reflex each shows has happened: in the scripted orders standing
// units turn on their attackers, in the fight unarmed workers step away.
// Two runs of each end on the same tick and game state.
TEST(AiListenersDemoRuns, StruckUnitsRetaliateAndEvadeTheSameEachRun) {
    TempDir dir;
    Copy_Demo_Installation(dir.file("demo"));
    const ScriptCase cases[] = {
        {"DEMO.ORD", Demo_Orders, 7, DEMO_ORDER_TICKS, "0 1"},
        {"FIGHT.ORD", Demo_Fight_Orders, 3, DEMO_FIGHT_TICKS, "1 0"},
    };
    for (const ScriptCase& c : cases) {
        auto run = [&] {
            ChildResult r = Run_In_Child([&] {
                Sim_Battle battle;
                SimOptions options = Demo_Battle_Options(dir.file("demo"));
                options.seed = c.seed;
                if (!battle.Begin(options, stderr)) std::_Exit(2);
                // The hooks listening to kind 6, a unit hit, watched while
                // the script runs; a saved hook must name a callback of its
                // table.
                auto watch = [](AIRunFn from, AIRunFn to) {
                    for (GmAINode* n = GmAI_Manager->lists[6]; n; n = n->next)
                        if (n->hook->run == from) n->hook->run = to;
                };
                watch(AI_OnUnitAttacked, Counting_OnUnitAttacked);
                const std::vector<Cmd> orders = c.orders();
                std::size_t next = 0;
                while (GameTick < c.ticks && !g_evasions && !g_retaliations)
                    battle.Tick(orders, &next);
                watch(Counting_OnUnitAttacked, AI_OnUnitAttacked);
                std::printf("%d %d at %u %llu", g_evasions > 0, g_retaliations > 0, GameTick,
                            static_cast<unsigned long long>(Hash_Game_State()));
                std::fflush(stdout);
                std::_Exit(0);
            });
            EXPECT_TRUE(r.exited && r.status == 0) << r.status << r.err;
            return r.out;
        };
        const std::string first = run();
        EXPECT_EQ(first.substr(0, 3), c.reflexes) << c.what << ": " << first;
        EXPECT_EQ(run(), first) << c.what;
    }
}

}  // namespace
