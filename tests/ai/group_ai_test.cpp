// The group AI on the demo battle's real units: groups made and put in
// their modes, the hook that each group in mode 1 registers once more, the
// idle unit's choice between a random enemy and home, the group dissolving
// as its units come home, the usable weapons, the shell's resets and the
// fatal reports.
#include "ai/groupai/group_ai.h"

#include <functional>

#include "ai/gmai/ai_callbacks.h"
#include "ai/gmai/gm_ai_manager.h"
#include "ai/groupai/group_ai_install.h"
#include "ai/team/team_events.h"
#include "control/select/pending_cmd_lists.h"
#include "tests/ai/cmd_group_fixture.h"
#include "tests/support/fatal_stop.h"

namespace group_ai_test {

using namespace cmd_group_test;
using test_support::Fatal_Of;

constexpr i32 FIGHTER = 1001;  // team 0 has four, two inside its base
constexpr i32 ENEMY_TEAM = 1;
constexpr i32 NEUTRAL_TEAM = 2;

class GroupAIBattle : public CmdGroupBattle {
  protected:
    void SetUp() override {
        CmdGroupBattle::SetUp();
        // A manager of our own, without the built-in listeners.
        GmAIManager_Free();
        GmAI_Manager = new GmAIManager();
        System_Error_Msg_Hook = test_support::Throw_Fatal;
        Game_Srand(77);
    }
    void TearDown() override {
        GmAIManager_Free();
        CmdGroupBattle::TearDown();
    }

  public:
    // Team 0 allied with the teams listed (it is with the neutral team on
    // the demo map) and with no other.
    void Ally(std::initializer_list<i32> teams) {
        team->allies[ENEMY_TEAM] = 0;
        team->allies[NEUTRAL_TEAM] = 0;
        for (i32 t : teams) team->allies[t] = 1;
    }
    static i32 Hooks_Of_Kind(i32 kind) {
        i32 n = 0;
        for (GmAINode* node = GmAI_Manager->lists[kind]; node; node = node->next) ++n;
        return n;
    }
    static void Idle_Event(K2Object* unit) {
        const GmEvent e{GM_EVENT_UNIT_IDLE, unit->GetTeam(), unit->InstanceIndex(), 3002, 0, 0, 0};
        AI_PostGmEvent(&e);
    }
    // The group a unit is in.
    static Group* Group_Of_Unit(K2Object* unit) {
        return static_cast<Group*>(unit->GetGroupInfo());
    }
    bool Is_Child(const Group* g) const {
        for (UnitContainer* c = base->firstChild; c; c = c->nextSibling)
            if (c == g) return true;
        return false;
    }
    // A group-AI group of the unit kinds: the base's newest child.
    Group* Register(std::vector<i32> kinds, u8 mode = GROUP_AI_ACTIVE) {
        UnitContainer* before = base->firstChild;
        EXPECT_EQ(RegisterGroupAI(base, kinds.data(), static_cast<i32>(kinds.size()), mode), 1);
        return base->firstChild != before ? static_cast<Group*>(base->firstChild) : nullptr;
    }
    static std::vector<K2Object*> Members(const Group* g) {
        std::vector<K2Object*> out;
        Walk_Run(g, NULL_IN_RUN, [&](UnitNode* n) {
            out.push_back(n->unit);
            return false;
        });
        return out;
    }
    // The generator's state after n more draws from now.
    static u32 After_Draws(i32 n) {
        const u32 now = Game_Rand_State();
        for (i32 i = 0; i < n; ++i) GameRandom();
        const u32 then = Game_Rand_State();
        Game_Srand(now);
        return then;
    }
    // The point a unit going home is sent to: the middle of the base area
    // on the ground.
    Cmd Home_Order(K2Object* u) const {
        const u32 middle = Pack_Point((Point_X(base->area[0]) + Point_X(base->area[1])) / 2,
                                      (Point_Y(base->area[0]) + Point_Y(base->area[1])) / 2);
        i32 z = 0;
        const u32 ground = CurrentMap->GroundPoint(middle, &z);
        return Cmd{0,
                   0,
                   GROUP_ORDER_MOVE,
                   0,
                   u->InstanceIndex(),
                   0,
                   0,
                   0,
                   Point_X(ground),
                   Point_Y(ground),
                   static_cast<i16>(z)};
    }
    static void Expect_Order(K2Object* u, const Cmd& want) {
        const std::vector<Cmd> orders = Take_Orders(u);
        ASSERT_EQ(orders.size(), 1u);
        const Cmd& c = orders[0];
        EXPECT_EQ(c.code, want.code);
        EXPECT_EQ(c.unit, want.unit);
        EXPECT_EQ(c.param1, want.param1);
        EXPECT_EQ(c.param2, want.param2);
        EXPECT_EQ(c.x, want.x);
        EXPECT_EQ(c.y, want.y);
        EXPECT_EQ(c.z, want.z);
    }
    static Cmd Attack_On(K2Object* u, K2Object* target) {
        return Cmd{
            0, 0, GROUP_ORDER_ATTACK, 0, u->InstanceIndex(), target->InstanceIndex(), 0, 0, 0,
            0, 0};
    }
};

// A group of one fighter per call; the fighters are taken in run order.
TEST_F(GroupAIBattle, AnIdleEventRunsOncePerGroupInModeOne) {
    for (i32 n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        GmAIManager_Free();
        GmAI_Manager = new GmAIManager();
        std::vector<Group*> groups;
        for (i32 k = 0; k < n; ++k) groups.push_back(Register({FIGHTER}));
        ASSERT_EQ(groups.back() != nullptr, true);
        for (i32 kind : {3, 6, GM_EVENT_UNIT_IDLE}) EXPECT_EQ(Hooks_Of_Kind(kind), n);
        // The record as it is saved: kinds 3, 6 and 15, unlimited, enabled.
        const GmAI& h = *GmAI_Manager->lists[GM_EVENT_UNIT_IDLE]->hook;
        EXPECT_EQ(h.kindMask, 0x4024u);
        EXPECT_EQ(h.priority, 255);
        EXPECT_EQ(h.condition, GroupAI_Condition);
        EXPECT_EQ(h.run, GroupAI_OnEvent);
        EXPECT_EQ(h.period, 0);
        EXPECT_EQ(h.comparisonKind, GM_AI_NONZERO);
        EXPECT_EQ(h.comparisonValue, 1);
        EXPECT_EQ(h.firesLeft, -1);
        EXPECT_EQ(h.enabled, 1);
        EXPECT_EQ(h.parameter1 | h.parameter2, 0);
        // One draw of the enemy team per run; one enemy team, one target.
        K2Object* u = groups[0]->firstNode->unit;
        const u32 expected = After_Draws(n);
        Idle_Event(u);
        EXPECT_EQ(Game_Rand_State(), expected);
        Expect_Order(u, Attack_On(u, Team_At(ENEMY_TEAM)->firstNode->unit));
        // Events of the other kinds the hook listens to are not acted on
        // (offered to the hooks alone: the team would take a kind 3 for
        // the unit's death).
        const u32 quiet = Game_Rand_State();
        for (i32 kind : {3, 6}) {
            const GmEvent e{kind, 0, u->InstanceIndex(), 0, 0, 0, 0};
            GmAI_Manager->Dispatch(&e);
        }
        EXPECT_EQ(Game_Rand_State(), quiet);
        EXPECT_TRUE(Take_Orders(u).empty());
        for (Group* g : groups) g->Release();
    }
}

TEST_F(GroupAIBattle, ModesZeroAndTwoAreStoredAndIgnored) {
    Group* active = Register({FIGHTER});
    ASSERT_NE(active, nullptr);
    for (u8 mode : {GROUP_AI_NONE, GROUP_AI_HELD}) {
        SCOPED_TRACE(mode);
        const u32 before = Game_Rand_State();
        Group* g = Register({FIGHTER}, mode);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->mode, mode);
        EXPECT_EQ(Hooks_Of_Kind(GM_EVENT_UNIT_IDLE), 1);
        // Not set off, and its idle unit is not the hook's.
        K2Object* u = g->firstNode->unit;
        for (const Cmd& c : Take_Orders(u)) EXPECT_NE(c.code, GROUP_ORDER_ATTACK);
        Idle_Event(u);
        EXPECT_EQ(Game_Rand_State(), before);
        EXPECT_TRUE(Take_Orders(u).empty());
    }
    // Any other mode is stored and refused.
    Group* plain = base->NewGroupOfTypes(&FIGHTER, 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GroupAI_SetMode(plain, 3), 0);
    EXPECT_EQ(plain->mode, 3);
    EXPECT_EQ(GroupAI_SetMode(plain, 1), 1);
}

// Which teams team 0 is allied with, and what its idle group-AI unit does.
struct ChoiceCase {
    const char* name;
    std::initializer_list<i32> allies;
    i32 targetTeam;  // -1: home
};

TEST_F(GroupAIBattle, AnIdleUnitAttacksWhileAnyEnemyHasAUnitElseGoesHome) {
    const ChoiceCase cases[] = {
        {"the enemy team", {NEUTRAL_TEAM}, ENEMY_TEAM},
        {"the neutral team, not allied", {ENEMY_TEAM}, NEUTRAL_TEAM},
        {"every team allied", {ENEMY_TEAM, NEUTRAL_TEAM}, -1},
    };
    Group* g = Register({FIGHTER, FIGHTER, FIGHTER, FIGHTER});
    ASSERT_NE(g, nullptr);
    // The fighter farthest down the map is outside the base.
    K2Object* u = nullptr;
    for (K2Object* m : Members(g))
        if (!Rect_HasPoint(base->area[0], base->area[1], Unit_Point(m))) u = m;
    ASSERT_NE(u, nullptr);
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ally(c.allies);
        Idle_Event(u);
        if (c.targetTeam < 0) {
            Expect_Order(u, Home_Order(u));
            EXPECT_EQ(Group_Of_Unit(u), g);
        } else {
            Expect_Order(u, Attack_On(u, Team_At(c.targetTeam)->firstNode->unit));
        }
    }
}

// Home is the base area: a unit inside it joins the pool at once, and the
// group goes with its last unit.
TEST_F(GroupAIBattle, UnitsComingHomeLeaveTheGroupAndTheLastDeletesIt) {
    Group* g = Register({FIGHTER, FIGHTER, FIGHTER, FIGHTER});
    ASSERT_NE(g, nullptr);
    Ally({ENEMY_TEAM, NEUTRAL_TEAM});
    std::vector<K2Object*> inside, outside;
    for (K2Object* m : Members(g))
        (Rect_HasPoint(base->area[0], base->area[1], Unit_Point(m)) ? inside : outside)
            .push_back(m);
    ASSERT_EQ(inside.size(), 1u);
    ASSERT_EQ(outside.size(), 3u);
    for (K2Object* m : Members(g)) Take_Orders(m);
    Idle_Event(inside[0]);
    EXPECT_EQ(Group_Of_Unit(inside[0]), team->poolGroup);
    EXPECT_TRUE(Take_Orders(inside[0]).empty());
    EXPECT_EQ(g->count, 3);
    // The base grows over the others: each leaves in turn.
    base->area[1] = Pack_Point(1000, 1400);
    for (size_t k = 0; k < outside.size(); ++k) {
        Idle_Event(outside[k]);
        EXPECT_EQ(Group_Of_Unit(outside[k]), team->poolGroup);
        EXPECT_EQ(Is_Child(g), k + 1 < outside.size());
        if (k + 1 < outside.size()) EXPECT_EQ(g->count, static_cast<i32>(outside.size() - k - 1));
    }
    EXPECT_EQ(team->poolGroup->CountType(FIGHTER), 4);
}

// Set off with no enemy left and every unit at home, the group dissolves
// while it is being started.
TEST_F(GroupAIBattle, AGroupStartedAtHomeWithoutEnemiesDissolvesAtOnce) {
    Ally({ENEMY_TEAM, NEUTRAL_TEAM});
    base->area[1] = Pack_Point(1000, 1400);
    UnitContainer* newest = base->firstChild;
    const i32 inMain = base->mainGroup->CountType(FIGHTER);
    const i32 inPool = team->poolGroup->CountType(FIGHTER);
    const i32 kinds[] = {FIGHTER, FIGHTER};
    EXPECT_EQ(RegisterGroupAI(base, kinds, 2, GROUP_AI_ACTIVE), 1);
    EXPECT_EQ(base->firstChild, newest);
    EXPECT_EQ(base->mainGroup->CountType(FIGHTER), inMain - 2);
    EXPECT_EQ(team->poolGroup->CountType(FIGHTER), inPool + 2);
    EXPECT_EQ(Hooks_Of_Kind(GM_EVENT_UNIT_IDLE), 1);
}

TEST_F(GroupAIBattle, NoUnitOfTheTypesMakesNoGroupAndNoHook) {
    const i32 kinds[] = {1999, 1998};
    EXPECT_EQ(RegisterGroupAI(base, kinds, 2, GROUP_AI_ACTIVE), 0);
    EXPECT_EQ(Hooks_Of_Kind(GM_EVENT_UNIT_IDLE), 0);
}

// A unit the demo lacks: one with eight weapon slots, mana and a team.
class Armoury final : public K2Object {
  public:
    i32 GetWeaponCount() override { return count; }
    i32 GetWeaponIdAt(i32 slot) override { return slot >= 0 && slot < 8 ? ids[slot] : 0; }
    i32 CanUseWeaponById(i32 id) override { return id != unusable; }
    i32 GetMP() override { return mp; }
    i32 GetTeam() override { return 0; }
    i32 SetCmd(const Cmd* c) override {
        given.push_back(*c);
        return 1;
    }
    i32 count = 8;
    i32 ids[8] = {2001, 0, 2003, 2004, 2005, 2006, 2007, 2008};
    i32 unusable = 2004;
    i32 mp = 31;
    std::vector<Cmd> given;
};

TEST_F(GroupAIBattle, UsableWeaponsAreTheFireableOnesFromTheLastSlotWithMana) {
    // Every real unit of the demo has one weapon at most.
    i32 n = -1;
    GroupAI_UsableWeapons(Units_Of(0, FIGHTER)[0], &n);
    EXPECT_EQ(n, 0);
    struct Case {
        const char* name;
        std::function<void(Armoury&)> set;
        std::vector<i32> ids;
    };
    const Case cases[] = {
        {"slots 7 to 0, empty and unfireable ones left out",
         [](Armoury&) {},
         {2008, 2007, 2006, 2005, 2003, 2001}},
        {"30 mana is not enough", [](Armoury& a) { a.mp = 30; }, {}},
        {"one weapon offers none", [](Armoury& a) { a.count = 1; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Armoury a;
        c.set(a);
        const i32* list = GroupAI_UsableWeapons(&a, &n);
        EXPECT_EQ(std::vector<i32>(list, list + n), c.ids);
    }
    // The attack's second parameter is a draw over the usable count.
    Armoury a;
    const u32 start = Game_Rand_State();
    GroupAI_UnitIdle(&a);
    Game_Srand(start);
    GameRandom();  // the enemy team: team 1 is the only one
    const i32 pick = GameRandom() % 6;
    ASSERT_EQ(a.given.size(), 1u);
    EXPECT_EQ(a.given[0].code, GROUP_ORDER_ATTACK);
    EXPECT_EQ(a.given[0].param2, pick);
}

TEST_F(GroupAIBattle, Fatals) {
    struct Case {
        const char* name;
        std::function<void(GroupAIBattle&)> run;
        i32 code;
    };
    const Case cases[] = {
        {"a mode the group refuses",
         [](GroupAIBattle& t) { RegisterGroupAI(t.base, &FIGHTER, 1, 3); }, 847363},
        {"an idle unit of the hook without group",
         [](GroupAIBattle& t) {
             t.Register({FIGHTER});
             K2Object* u = t.base->mainGroup->FindType(FIGHTER);
             t.base->mainGroup->RemoveUnit(u);
             const GmEvent e{GM_EVENT_UNIT_IDLE, 0, u->InstanceIndex(), 0, 0, 0, 0};
             GmAI_Manager->Dispatch(&e);
         },
         47383626},
        {"a unit going home whose group has no base",
         [](GroupAIBattle& t) {
             t.Ally({ENEMY_TEAM, NEUTRAL_TEAM});
             K2Object* u = t.base->mainGroup->RemoveFirstOfType(FIGHTER);
             Group loose;
             loose.AddUnit(u);
             const i32 code = Fatal_Of([&] { GroupAI_UnitIdle(u); });
             loose.RemoveUnit(u);
             test_support::Throw_Fatal(code);
         },
         3486623},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Fatal_Of([&] { c.run(*this); }), c.code);
    }
}

// A structure whose construction has begun: in no group until it is done.
class Site final : public K2Object {
  public:
    i32 IsStructure() override { return 1; }
    i32 IsBuilt() override { return built; }
    i32 built = 0;
};

TEST_F(GroupAIBattle, AStructureStillBeingBuiltIsNotTheHooksButAGrouplessUnitIs) {
    ASSERT_NE(Register({FIGHTER}), nullptr);
    auto* site = new Site();
    const i32 index = New_Instance(site);
    const GmEvent e{GM_EVENT_UNIT_IDLE, 0, index, 0, 0, 0, 0};
    EXPECT_EQ(Fatal_Of([&] { EXPECT_EQ(GroupAI_Condition(&e, nullptr), 0); }), 0);
    site->built = 1;
    EXPECT_EQ(Fatal_Of([&] { GroupAI_Condition(&e, nullptr); }), 47383626);
}

// The shell's steps before and after a battle, as the install fills them.
TEST_F(GroupAIBattle, TheShellResetsReachThePendingListsAndTheGroupAI) {
    Install_GroupAI();
    std::memset(PendingCmdLists, 0xAB, sizeof PendingCmdLists);
    for (ShellHookFn hook :
         {Shell_Hooks.GroupAI_Reset, Shell_Hooks.GroupAI_Free, Shell_Hooks.PendingCmdList_Reset}) {
        ASSERT_NE(hook, nullptr);
        EXPECT_EQ(hook(0), 1);
    }
    for (const auto& record : PendingCmdLists)
        for (u8 b : record) ASSERT_EQ(b, 0);
}

}  // namespace group_ai_test
