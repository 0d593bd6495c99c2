// Groups whose record gives only some of their units something to do: the
// others are done with it at once, so the group goes on when the busy ones
// are. An attack that only the fighters take (the workers refuse it) and
// the TEMPLE KNIGHTs' special order in a wave that mixes them with other
// fighters once held such a group until the idle units moved again.
#include "tests/ai/cmd_group_fixture.h"
#include "tools/demo/demo_unit_rows.h"

using namespace cmd_group_test;

namespace {

constexpr i32 TEMPLE_KNIGHT = 1002;
constexpr i32 REFUSING_WORKER = 1080;  // team 0's worker: throws ki, aims at nothing else
constexpr i32 KNIGHT_HP = 120;
constexpr i32 KNIGHT_COST = 60;

class CmdGroupMixed : public CmdGroupBattle {
  protected:
    // TEMPLE KNIGHTs of team 0, defined as the demo defines its computer
    // players' fighters, in the looks of the tribe group's fighter.
    std::vector<K2Object*> Knights(i32 n) {
        const DemoTribe& t = Demo_Tribes()[0];
        const DefRow row =
            Demo_Unit(TEMPLE_KNIGHT, "FT" + std::to_string(t.group), t, KNIGHT_HP, KNIGHT_COST)
                .i32_at(UNIT_WEAPON_IDS_OFFSET, t.weapon);
        EXPECT_EQ(Create_Definition(TEMPLE_KNIGHT, row.str().data(), UNIT_ROW_SIZE), 1);
        std::vector<K2Object*> out;
        for (i32 k = 0; k < n; ++k) {
            const i32 x = 300 + 40 * k;
            Unit* u =
                CreateUnitAt(TEMPLE_KNIGHT, Pack_Point(x, 300), Map_GroundHeight(x, 300), 0, 1, 0);
            EXPECT_NE(u, nullptr);
            if (u) out.push_back(u);
        }
        return out;
    }
};

TEST_F(CmdGroupMixed, AnAttackSomeUnitsRefuseGoesOnWhenTheOthersAreDone) {
    std::vector<K2Object*> fighters = Fighters();
    const std::vector<K2Object*> workers = Units_Of(0, REFUSING_WORKER);
    ASSERT_GE(fighters.size(), 2u);
    ASSERT_FALSE(workers.empty());
    fighters.resize(2);
    std::vector<K2Object*> mixed = fighters;
    mixed.insert(mixed.end(), workers.begin(), workers.end());
    for (K2Object* u : mixed) Take_Orders(u);
    K2Object* enemy = Units_Of(1, Demo_Tribes()[1].fighter).at(0);
    CmdGroup* g = Group_Of(mixed, {{CMD_ATTACK_OBJECT, enemy->InstanceIndex(), 0, 0},
                                   {CMD_MOVE, 500, 600, 0},
                                   {CMD_WAIT, 100, 0, 0}});
    g->Start();
    EXPECT_EQ(g->current, 0) << "the fighters' attack did not hold the group";
    for (K2Object* w : workers) EXPECT_EQ(Last_Code(w), 0) << "a worker took the attack";
    Idle(g, fighters[0]);
    EXPECT_EQ(g->current, 0) << "went on before every attacker was done";
    Idle(g, fighters[1]);
    EXPECT_EQ(g->current, 1) << "the refusing workers held the group";
    for (K2Object* u : mixed) EXPECT_EQ(Last_Code(u), GROUP_ORDER_MOVE) << u->ID();
}

TEST_F(CmdGroupMixed, AWaveOfKnightsAndFightersFinishesTheKnightsRecord) {
    std::vector<K2Object*> knights = Knights(2);
    ASSERT_EQ(knights.size(), 2u);
    std::vector<K2Object*> fighters = Fighters();
    ASSERT_GE(fighters.size(), 3u);
    fighters.resize(3);
    std::vector<K2Object*> wave = fighters;
    wave.insert(wave.end(), knights.begin(), knights.end());
    for (K2Object* u : wave) Take_Orders(u);
    CmdGroup* g = Group_Of(
        wave, {{CMD_KNIGHTS_SPECIAL, 0, 0, 0}, {CMD_MOVE, 500, 600, 0}, {CMD_WAIT, 100, 0, 0}});
    g->Start();
    EXPECT_EQ(g->current, 0) << "the knights' order did not hold the group";
    for (K2Object* k : knights) EXPECT_EQ(Last_Code(k), GROUP_ORDER_KNIGHT_SPECIAL);
    for (K2Object* f : fighters) EXPECT_EQ(Last_Code(f), 0) << "a fighter was given the order";
    Idle(g, knights[0]);
    EXPECT_EQ(g->current, 0) << "went on before both knights were done";
    Idle(g, knights[1]);
    EXPECT_EQ(g->current, 1) << "the fighters held the group";
    for (K2Object* u : wave) EXPECT_EQ(Last_Code(u), GROUP_ORDER_MOVE) << u->ID();
}

}  // namespace
