// Command groups that look for enemies, meet in wait slots and move in
// formation, on the demo map with its real units: the neutral team counts
// as an enemy, the nearest unit of the first populated class is the target,
// the groups of one slot leave together, and the formation move spreads
// groups larger than its buffer and finds a point in a base without width.
#include <set>
#include <utility>

#include "control/select/filter_destination.h"
#include "tests/ai/cmd_group_fixture.h"

using namespace cmd_group_test;

namespace {

using CmdGroupSearch = CmdGroupBattle;

constexpr i32 NEUTRAL_TEAM = 2;
constexpr i32 NEUTRAL_WORKER = 1124;  // property flag 0x1000, at (480, 700)

// The orders of a unit's queue that have the code.
std::vector<Cmd> Orders_Of(K2Object* u, i32 code) {
    std::vector<Cmd> out;
    for (const Cmd& c : CmdGroupBattle::Take_Orders(u))
        if (c.code == code) out.push_back(c);
    return out;
}

TEST_F(CmdGroupSearch, PickNearestByClassTriesTheClassesInOrder) {
    K2Object* worker = Units_Of(0, 1080)[0];  // 0x1000 and 4
    K2Object* fighter = Fighters()[0];        // 4
    K2Object* far = Fighters()[5];            // 4
    const u32 at = Unit_Point(fighter);
    K2Object* const list[] = {far, fighter, worker};
    // Class 0x1000 comes before class 4, however far its member is.
    EXPECT_EQ(PickNearestByClass(list, 3, at), worker);
    // Within class 4 the nearer wins.
    EXPECT_EQ(PickNearestByClass(list, 2, at), fighter);
    // On a tie the earlier unit.
    K2Object* const twice[] = {far, far};
    EXPECT_EQ(PickNearestByClass(twice, 2, at), far);
}

TEST_F(CmdGroupSearch, AdvanceFindsTheNeutralTeamsUnitsAndMovesInFormation) {
    std::vector<K2Object*> units = Fighters();
    CmdGroup* g = Group_Of(units, {{12, 480, 700, 0}, {11, 100, 0, 0}});
    g->Start();
    ASSERT_EQ(g->current, 0);
    EXPECT_EQ(g->hold, 1);
    // The neutral worker (class 0x1000) beats the nearer neutral fighter.
    for (K2Object* u : units) {
        const std::vector<Cmd> moves = Orders_Of(u, GROUP_ORDER_FORMATION_MOVE);
        ASSERT_EQ(moves.size(), 1u) << u->InstanceIndex();
        EXPECT_LT(std::abs(moves[0].x - 480) + std::abs(moves[0].y - 700), 400);
    }
    // No enemy near the point: the record is done.
    CmdGroup* none = Group_Of({Units_Of(0, 1080)[0]}, {{12, 100, 100, 0}, {11, 100, 0, 0}});
    none->Start();
    EXPECT_EQ(none->current, 1);
    EXPECT_EQ(none->hold, 0);
}

TEST_F(CmdGroupSearch, AttacksGoToTheObjectOrToTheNearestEnemyOfTheFirstClass) {
    std::vector<K2Object*> units = Fighters();
    std::vector<K2Object*> front(units.begin() + 1, units.end());
    K2Object* enemy = Units_Of(1, Demo_Tribes()[0].fighter)[0];
    CmdGroup* g = Group_Of(front, {{1, enemy->InstanceIndex(), 0, 0}, {11, 100, 0, 0}});
    g->Start();
    EXPECT_EQ(g->current, 0) << "the attack does not wait for the units";
    // A unit gets the attack its own weapon choice accepts, and nothing
    // when it refuses.
    for (K2Object* u : front) {
        const std::vector<Cmd> attacks = Orders_Of(u, GROUP_ORDER_ATTACK_WITH_WEAPON);
        Cmd offer{};
        offer.param1 = enemy->InstanceIndex();
        const bool accepts = u->ChooseWeaponOrder(&offer) != 0;
        ASSERT_EQ(attacks.size(), accepts ? 1u : 0u);
        if (accepts) EXPECT_EQ(attacks[0].param1, enemy->InstanceIndex());
    }
    // Within 600 px of the first unit stand team 1's fighters and the
    // neutral worker: the group holds on the record while enemies are near.
    CmdGroup* near = Group_Of(front, {{2, 0, 0, 0}, {11, 100, 0, 0}});
    near->Start();
    EXPECT_EQ(near->current, 0);
    EXPECT_EQ(near->hold, 1);
}

TEST_F(CmdGroupSearch, TheGroupsOfAWaitSlotLeaveTogether) {
    std::vector<K2Object*> units = Fighters();
    const i32 slot = CmdGroup_FindFreeWaitSlot();
    ASSERT_EQ(slot, 0);
    std::vector<CmdGroup*> groups;
    for (i32 k = 0; k < 3; ++k) {
        CmdGroup* g = Group_Of({units[static_cast<size_t>(k)]},
                               {{15, 0, 0, 0}, {3, 500, 600, 0}, {11, 100, 0, 0}});
        g->SetWaitSlot(slot);
        groups.push_back(g);
    }
    EXPECT_EQ(CmdGroup_WaitMembers[slot], 3);
    EXPECT_EQ(CmdGroup_FindFreeWaitSlot(), 1);
    groups[0]->Start();
    groups[1]->Start();
    EXPECT_EQ(CmdGroup_WaitArrivals[slot], 2);
    GameTick += 61;
    groups[0]->Poll();
    EXPECT_EQ(groups[0]->current, 0) << "left before the third group arrived";
    groups[2]->Start();
    EXPECT_EQ(CmdGroup_WaitArrivals[slot], 3);
    GameTick += 61;
    for (CmdGroup* g : groups) {
        g->Poll();
        EXPECT_EQ(g->current, 1);
        EXPECT_EQ(g->arrivalCounted, 0);
    }
    for (i32 k = 0; k < 3; ++k)
        EXPECT_EQ(Orders_Of(units[static_cast<size_t>(k)], GROUP_ORDER_MOVE).size(), 1u);
    EXPECT_EQ(CmdGroup_WaitArrivals[slot], 0);
    // Released groups give their slot back.
    for (CmdGroup* g : groups) g->Release();
    EXPECT_EQ(CmdGroup_WaitMembers[slot], 0);
}

TEST_F(CmdGroupSearch, AFormationMoveOfMoreThanItsBufferGivesEveryUnitAPlace) {
    std::vector<K2Object*> units;
    const i32 kind = Demo_Tribes()[0].fighter;
    for (i32 k = 0; units.size() < 129 && k < 400; ++k) {
        const u32 xy = Pack_Point(200 + (k % 20) * 24, 500 + (k / 20) * 24);
        if (Unit* u = CreateUnitAt(kind, xy, Map_GroundHeight(200, 500), 0, 1, 0))
            units.push_back(u);
    }
    ASSERT_EQ(units.size(), 129u);
    CmdGroup* g = Group_Of(units, {{13, 900, 900, 0}, {11, 100, 0, 0}});
    EXPECT_EQ(g->Start(), 1);
    // Two batches through the one buffer, each spread as a group of its
    // own: the run's first 100 units, then the other 29.
    std::vector<K2Object*> run;
    for (UnitNode* n = g->firstNode; run.size() < units.size(); n = n->next) run.push_back(n->unit);
    std::vector<Cmd> given;
    for (K2Object* u : run) {
        const std::vector<Cmd> moves = Orders_Of(u, GROUP_ORDER_FORMATION_MOVE);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].unit, u->InstanceIndex());
        given.push_back(moves[0]);
    }
    for (const auto& [from, n] : {std::pair<size_t, i32>{0, 100}, {100, 29}}) {
        std::vector<Cmd> alone(given.begin() + static_cast<long>(from),
                               given.begin() + static_cast<long>(from) + n);
        i32 z = 0;
        const u32 ground = CurrentMap->GroundPoint(Pack_Point(900, 900), &z);
        for (Cmd& c : alone) {
            c.x = Point_X(ground);
            c.y = Point_Y(ground);
            c.z = static_cast<i16>(z);
        }
        FilterDestination(alone.data(), n);
        for (i32 k = 0; k < n; ++k) {
            const Cmd& want = alone[static_cast<size_t>(k)];
            const Cmd& got = given[from + static_cast<size_t>(k)];
            EXPECT_EQ(std::make_pair(got.x, got.y), std::make_pair(want.x, want.y)) << from + k;
        }
    }
}

TEST_F(CmdGroupSearch, AMoveInABaseWithoutWidthGoesToItsCentre) {
    std::vector<K2Object*> units = Fighters();
    base->area[1] = Pack_Point(Point_X(base->area[0]), Point_Y(base->area[1]));
    const u32 before = Game_Rand_State();
    CmdGroup* g = Group_Of({units[0]}, {{8, 0, 0, 0}, {11, 100, 0, 0}});
    g->Start();
    EXPECT_EQ(Game_Rand_State(), before) << "drew a point in an area without width";
    const std::vector<Cmd> moves = Orders_Of(units[0], GROUP_ORDER_FORMATION_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_LT(std::abs(moves[0].x - base->centre[0]) + std::abs(moves[0].y - base->centre[1]), 200);
}

TEST_F(CmdGroupSearch, AMoveInABaseDrawsAReachablePoint) {
    std::vector<K2Object*> units = Fighters();
    CmdGroup* g = Group_Of({units[0]}, {{8, 0, 0, 0}, {11, 100, 0, 0}});
    const u32 before = Game_Rand_State();
    g->Start();
    EXPECT_NE(Game_Rand_State(), before);
    const std::vector<Cmd> moves = Orders_Of(units[0], GROUP_ORDER_FORMATION_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(Rect_HasPoint(base->area[0], base->area[1], Pack_Point(moves[0].x, moves[0].y)));
}

}  // namespace

namespace {

TEST_F(CmdGroupSearch, ThePollReachesOnlyTheComputerTeamsGroups) {
    std::vector<K2Object*> own = Fighters();
    CmdGroup* computer = Group_Of({own[0]}, {{11, 1, 0, 0}, {11, 100, 0, 0}});
    Base* humanBase = First_Base(Team_At(1));
    ASSERT_NE(humanBase, nullptr);
    CmdGroup* human = humanBase->NewCmdGroup();
    human->AddUnit(Units_Of(1, Demo_Tribes()[1].fighter)[0]);
    const CmdRecord wait[] = {{11, 1, 0, 0}, {11, 100, 0, 0}};
    human->AddCommand(wait, 2);
    computer->Start();
    human->Start();
    GameTick += 31;
    CmdGroup_PollAll();
    EXPECT_EQ(computer->current, 1);
    EXPECT_EQ(human->current, 0) << "a human team's groups are not polled";
    // Once its team is a computer player's, the poll reaches it too.
    Team_At(1)->isComputer = 1;
    CmdGroup_PollAll();
    EXPECT_EQ(human->current, 1);
}

}  // namespace

namespace {

// Units of the group near a hit one react only while the group advances or
// moves in formation, and only to an attacker not allied with them: each
// unit within 200 px of the victim has its current order put back in front
// of its queue (and the attack its weapon choice accepts in front of that).
TEST_F(CmdGroupSearch, UnitsNearAHitOneTurnOnItsAttackerWhileMovingInFormation) {
    std::vector<K2Object*> units = Fighters();
    std::vector<K2Object*> front(units.begin() + 1, units.end());
    K2Object* attacker = Units_Of(1, Demo_Tribes()[0].fighter)[0];
    K2Object* victim = front[0];
    CmdGroup* plain = Group_Of(front, {{3, 500, 600, 0}, {11, 100, 0, 0}});
    plain->Start();
    EXPECT_EQ(plain->OnUnitAttacked(victim, attacker), 0) << "a plain move ignores hits";
    plain->Release();
    for (K2Object* u : front) Take_Orders(u);

    CmdGroup* g = Group_Of(front, {{13, 500, 600, 0}, {11, 100, 0, 0}});
    g->Start();
    EXPECT_EQ(g->OnUnitAttacked(victim, Fighters()[0]), 0) << "an own team's hit is no attack";
    EXPECT_EQ(g->OnUnitAttacked(victim, attacker), 1);
    const u32 at = Unit_Point(victim);
    i32 reacted = 0;
    for (K2Object* u : front) {
        const u32 p = Unit_Point(u);
        const bool near = u != victim && std::abs(Point_X(p) - Point_X(at)) <= 200 &&
                          std::abs(Point_Y(p) - Point_Y(at)) <= 200;
        Cmd current{};
        u->GetOrder(&current);
        Cmd offer{};
        offer.param1 = attacker->InstanceIndex();
        const size_t attack = near && u->ChooseWeaponOrder(&offer) ? 1 : 0;
        const std::vector<Cmd> queue = Take_Orders(u);
        ASSERT_EQ(queue.size(), near ? 2 + attack : 1u) << u->InstanceIndex();
        EXPECT_EQ(queue.back().code, GROUP_ORDER_FORMATION_MOVE);
        if (near) {
            EXPECT_EQ(queue[attack].code, current.code);
            ++reacted;
        }
    }
    EXPECT_GT(reacted, 0);
}

}  // namespace
