// The demo's defence towers in the demo battle: a pushed order takes the
// place of a tower's whole queue, a tower watches for enemies from the
// moment it is placed or built, its stand leaves the target it holds alone,
// an empty candidate list changes no target, and its attack lasts while the
// weapon runs and ends on a target that is gone.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/object/cmd_refs.h"
#include "tests/sim/control_battle.h"
#include "tests/sim/demo_battle_fixture.h"
#include "tools/demo/demo_defs.h"
#include "units/orders/order_codes.h"
#include "units/unit/structure_turret.h"

namespace {

using namespace control_battle;

class Turret : public DemoBattleFixture {};

// The order record and phase of any unit, as a saved game gives them.
struct TowerOrderAccess : StructureTurret {
    static Cmd& Current(Unit* u) { return u->*(&TowerOrderAccess::currentOrder); }
    static i32& Phase(Unit* u) { return u->*(&TowerOrderAccess::orderPhase); }
};

UnitTarget* Tower_Test_Primary(Unit* u) {
    return static_cast<UnitTarget*>(u->GetTarget1());
}

Cmd Tower_Test_Order(Unit* u, i32 code, i32 param1 = 0, i32 px = 0) {
    Cmd c{};
    c.code = code;
    c.team = static_cast<u8>(u->GetTeam());
    c.unit = u->InstanceIndex();
    c.param1 = param1;
    c.x = static_cast<i16>(px);
    return c;
}

// The codes of the queue, taken out front first.
std::string Tower_Test_Queue(Unit* u) {
    std::string codes;
    Cmd c{};
    while (u->PopOrder(&c)) {
        codes += " " + std::to_string(c.code);
        Cmd_ReleaseTargetRefs(&c);
    }
    return codes;
}

i32 Tower_Foe_Kind() {
    return Demo_Tribes().front().fighter;
}

// A structure made by a factory at the first spot that takes it.
Unit* Tower_Test_Structure(bool built, i32 id, i32 team) {
    for (i32 y = 300; y < 1400; y += 60)
        for (i32 x = 300; x < 1400; x += 60) {
            const i32 z = CurrentMap->GetGroundHeight(x, y);
            Unit* u = built ? CreateUnitAt(id, Pack_XY(x, y), z, team, 0, 0)
                            : CreateUnit(-1, id, Pack_XY(x, y), z, team);
            if (u) return u;
        }
    std::_Exit(4);
}

TEST_F(Turret, APushedOrderReplacesATowersQueueAndGoesFirstInAUnits) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* tower = Spawn(DEMO_PULSE_PHASER, 0);
        Unit* fighter = Spawn(Tower_Foe_Kind(), 0);
        Run_For(battle, 4);
        for (Unit* u : {tower, fighter}) {
            for (i32 k = 1; k <= 3; ++k) {
                const Cmd stand = Tower_Test_Order(u, ORDER_STAND, 0, 100 * k);
                u->AppendOrder(&stand);
            }
            const Cmd move = Tower_Test_Order(u, ORDER_MOVE, 0, 700);
            u->PushCmd(&move);
            std::printf("%s:%s\n", u == tower ? "tower" : "fighter", Tower_Test_Queue(u).c_str());
        }
    });
    EXPECT_EQ(out, "tower: 3000\nfighter: 3000 3002 3002 3002\n");
}

struct TowerWatchCase {
    const char* what;
    i32 id;
    bool built;  // by the map's factory, else placed for construction
};

TEST_F(Turret, ATowerWatchesOncePlacedOrBuiltOtherStructuresAndUnitsDoNot) {
    const std::string out = In_Battle([](Sim_Battle&) {
        const TowerWatchCase cases[] = {{"placed phaser", DEMO_PULSE_PHASER, false},
                                        {"built phaser", DEMO_PULSE_PHASER, true},
                                        {"placed watchtower", DEMO_WATCHTOWER, false},
                                        {"built watchtower", DEMO_WATCHTOWER, true},
                                        {"built sdi", DEMO_SDI, true}};
        for (const TowerWatchCase& c : cases) {
            Unit* u = Tower_Test_Structure(c.built, c.id, 0);
            std::printf("%s %d %d\n", c.what, u->IsWatchRegistered(),
                        dynamic_cast<StructureTurret*>(u) != nullptr);
        }
        // Before its first order runs a unit does not watch yet.
        std::printf("fighter %d\n", Spawn(Tower_Foe_Kind(), 0)->IsWatchRegistered());
        // A saved game's tower is loaded into a tower.
        K2Object* loaded = MakeUnit(DEMO_WATCHTOWER);
        std::printf("loaded %d\n", dynamic_cast<StructureTurret*>(loaded) != nullptr);
        delete loaded;
    });
    EXPECT_EQ(out,
              "placed phaser 1 1\nbuilt phaser 1 1\nplaced watchtower 1 1\nbuilt watchtower 1 "
              "1\nbuilt sdi 0 0\nfighter 0\nloaded 1\n");
}

TEST_F(Turret, ATowersStandKeepsItsTargetAUnitsLetsItGo) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* enemy = Spawn(Tower_Foe_Kind(), 1, 900);
        Unit* tower = Tower_Test_Structure(true, DEMO_WATCHTOWER, 0);
        Unit* fighter = Spawn(Tower_Foe_Kind(), 0);
        Run_For(battle, 10);
        for (Unit* u : {tower, fighter}) {
            Tower_Test_Primary(u)->SetUnit(enemy, 0);
            // A new stand ends the running one through the idle watch.
            const Cmd stand = Tower_Test_Order(u, ORDER_GUARD);
            u->SetCmd(&stand);
            Run_For(battle, 10);
            Cmd now{};
            u->GetOrder(&now);
            std::printf("%s holds %d order %d\n", u == tower ? "tower" : "fighter",
                        Tower_Test_Primary(u)->inUse && Tower_Test_Primary(u)->unit == enemy,
                        now.code);
        }
        // Held, the tower's stand reports its order kept; a unit's does not.
        for (Unit* u : {tower, fighter}) {
            const Cmd stand = Tower_Test_Order(u, ORDER_GUARD);
            u->SetCmd(&stand);
            u->HoldOrder();
            std::printf("held %d\n", u->CmdStand(0));
            u->ReleaseOrder();
        }
    });
    EXPECT_EQ(out, "tower holds 1 order 6000\nfighter holds 0 order 6000\nheld 1\nheld 0\n");
}

TEST_F(Turret, AnEmptyCandidateListChangesNoTargetAndReleasesNothing) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* enemy = Spawn(Tower_Foe_Kind(), 1, 900);
        auto* tower =
            dynamic_cast<StructureTurret*>(Tower_Test_Structure(true, DEMO_PULSE_PHASER, 0));
        if (!tower) std::_Exit(5);
        Run_For(battle, 4);
        std::printf("empty %d %d\n", tower->ChangeCurrentTarget(),
                    Tower_Test_Primary(tower)->inUse);
        Tower_Test_Primary(tower)->SetUnit(enemy, 0);
        const i32 refs = enemy->GetRefCount();
        std::printf("holding %d %d %d\n", tower->ChangeCurrentTarget(),
                    Tower_Test_Primary(tower)->unit == enemy, enemy->GetRefCount() - refs);
        tower->ReleaseTargets();
        std::printf("released %d %d\n", tower->GetTargetCount(), enemy->GetRefCount() - refs);
        tower->Destroy();
        Run_For(battle, 4);
        std::printf("destroyed %d\n", tower->GetLifeState());
    });
    EXPECT_EQ(out, "empty 0 0\nholding 0 1 0\nreleased 0 0\ndestroyed 1\n");
}

TEST_F(Turret, AnAttackHoldsItsTargetWhileTheWeaponRunsAndEndsOnOneThatIsGone) {
    const std::string out = In_Battle([](Sim_Battle& battle) {
        Unit* tower = Tower_Test_Structure(true, DEMO_PULSE_PHASER, 0);
        i16 at[3];
        tower->GetPosition(at);
        Unit* enemy = nullptr;
        for (i32 dx = 60; !enemy && dx < 160; dx += 20)
            enemy = CreateUnit(-1, Tower_Foe_Kind(), Pack_XY(at[0] + dx, at[1]), at[2], 1);
        if (!enemy) std::_Exit(5);
        Run_For(battle, 4);
        const i32 hp = enemy->GetHP();
        const Cmd attack = Tower_Test_Order(tower, ORDER_ATTACK, enemy->InstanceIndex());
        tower->SetCmd(&attack);
        Run_For(battle, 120);
        Cmd now{};
        tower->GetOrder(&now);
        std::printf("attacking %d holds %d hurt %d\n", now.code,
                    Tower_Test_Primary(tower)->unit == enemy, enemy->GetHP() < hp);
        enemy->ChangeHP(-10000);
        Run_For(battle, 60);
        tower->GetOrder(&now);
        std::printf("after %d holds %d\n", now.code, Tower_Test_Primary(tower)->inUse);

        // A saved game whose running attack names a slot that is empty or
        // outside the table: the attack ends, the tower stands again and
        // keeps the references it had.
        const i32 refs = tower->GetRefCount();
        for (i32 gone : {MAX_INSTANCES - 1, 70000}) {
            Cmd_ReleaseTargetRefs(&TowerOrderAccess::Current(tower));
            Cmd saved = Tower_Test_Order(tower, ORDER_ATTACK, gone);
            Cmd_AddTargetRefs(&saved);
            TowerOrderAccess::Current(tower) = saved;
            TowerOrderAccess::Phase(tower) = 1;
            tower->CmdAttack();
            const i32 phase = TowerOrderAccess::Phase(tower);
            Run_For(battle, 6);
            tower->GetOrder(&now);
            std::printf("gone phase %d then %d refs %d\n", phase, now.code,
                        tower->GetRefCount() - refs);
        }
    });
    EXPECT_EQ(out,
              "attacking 2000 holds 1 hurt 1\nafter 3002 holds 0\n"
              "gone phase 0 then 3002 refs 0\ngone phase 0 then 3002 refs 0\n");
}

}  // namespace
