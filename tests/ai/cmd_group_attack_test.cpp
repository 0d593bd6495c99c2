// A computer group's attack on the demo's real units: every fighter kind a
// computer team has takes the attack on each kind an enemy camp holds (a
// wave that reached a camp once stood there, its units refusing every
// target), and an attack that no unit of the group takes is done at once
// instead of holding the group where it stands.
#include "tests/ai/cmd_group_fixture.h"
#include "tools/demo/demo_ai_kinds.h"

using namespace cmd_group_test;

namespace {

using CmdGroupAttack = CmdGroupBattle;

constexpr i32 ATTACKING_WORKER = 1080;  // team 0's worker
constexpr i32 ATTACK_THEN_WAIT = 11;

// Every fighter kind of the demo: the map's tribes' and the computer
// players' own.
std::vector<i32> Every_Fighter_Kind() {
    std::vector<i32> kinds;
    for (const DemoTribe& t : Demo_Tribes()) kinds.push_back(t.fighter);
    for (const DemoAiKind& k : Demo_Ai_Kinds())
        if (k.role == DemoAiRole::Fighter) kinds.push_back(k.id);
    return kinds;
}

Unit* Put_Attacker(i32 id, i32 x, i32 y, i32 teamIndex) {
    return CreateUnit(-1, id, Pack_XY(x, y), CurrentMap->GetGroundHeight(x, y), teamIndex);
}

// The unit's queued attacks with a weapon of its choice; the queue is
// emptied.
std::vector<Cmd> Weapon_Attacks_Of(K2Object* u) {
    std::vector<Cmd> out;
    for (const Cmd& c : CmdGroupBattle::Take_Orders(u))
        if (c.code == GROUP_ORDER_ATTACK_WITH_WEAPON) out.push_back(c);
    return out;
}

TEST_F(CmdGroupAttack, EveryFighterKindTakesTheAttackOnEachKindOfAnEnemyCamp) {
    std::vector<K2Object*> fighters;
    i32 x = 300;
    for (i32 kind : Every_Fighter_Kind()) {
        Unit* u = Put_Attacker(kind, x, 300, 0);
        ASSERT_NE(u, nullptr) << kind;
        fighters.push_back(u);
        x += 40;
    }
    // Team 1's camp, of the demo's second tribe.
    const DemoTribe& east = Demo_Tribes()[1];
    const struct {
        const char* what;
        K2Object* target;
    } targets[] = {
        {"worker", Units_Of(1, east.worker).at(0)},
        {"fighter", Units_Of(1, east.fighter).at(0)},
        {"centre", Units_Of(1, east.commandCentre).at(0)},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.what);
        const i32 index = t.target->InstanceIndex();
        CmdGroup* g =
            Group_Of(fighters, {{CMD_ATTACK_OBJECT, index, 0, 0}, {ATTACK_THEN_WAIT, 9, 0, 0}});
        g->Start();
        EXPECT_EQ(g->current, 0) << "the group waits for its attackers";
        for (K2Object* u : fighters) {
            const std::vector<Cmd> attacks = Weapon_Attacks_Of(u);
            ASSERT_EQ(attacks.size(), 1u) << u->ID();
            EXPECT_EQ(attacks[0].param1, index);
            EXPECT_EQ(attacks[0].unit, u->InstanceIndex());
        }
        g->Release();
    }
}

TEST_F(CmdGroupAttack, AnAttackNoUnitTakesIsDoneAndTheProgramGoesOn) {
    // Workers throw ki and aim at nothing else.
    const std::vector<K2Object*> workers = Units_Of(0, ATTACKING_WORKER);
    ASSERT_FALSE(workers.empty());
    K2Object* enemy = Units_Of(1, Demo_Tribes()[0].fighter).at(0);
    CmdGroup* named = Group_Of(
        workers, {{CMD_ATTACK_OBJECT, enemy->InstanceIndex(), 0, 0}, {ATTACK_THEN_WAIT, 9, 0, 0}});
    named->Start();
    EXPECT_EQ(named->current, 1) << "on to the wait";
    EXPECT_EQ(named->hold, 0);
    for (K2Object* u : workers) EXPECT_TRUE(Weapon_Attacks_Of(u).empty());
    named->Release();

    // Enemies near the group, none of which the workers take: the search
    // does not hold the group on its record either.
    const i32 ex = Point_X(Unit_Point(enemy));
    const i32 ey = Point_Y(Unit_Point(enemy));
    std::vector<K2Object*> near;
    for (i32 k = 0; k < 3; ++k) {
        Unit* w = Put_Attacker(ATTACKING_WORKER, ex - 100 + 50 * k, ey - 100, 0);
        ASSERT_NE(w, nullptr);
        near.push_back(w);
    }
    CmdGroup* search =
        Group_Of(near, {{CMD_ATTACK_NEAR_GROUP, 0, 0, 0}, {ATTACK_THEN_WAIT, 9, 0, 0}});
    search->Start();
    EXPECT_EQ(search->current, 1);
    EXPECT_EQ(search->hold, 0);
    for (K2Object* u : near) EXPECT_TRUE(Weapon_Attacks_Of(u).empty());
}

}  // namespace
