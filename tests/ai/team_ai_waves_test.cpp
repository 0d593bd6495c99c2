// Attack waves of a computer team on the demo battle with real units: who
// joins, who is attacked, when a weak wave waits, the groups' programs and
// the flank they take.
#include "ai/teamai/team_ai_waves.h"

#include <set>

#include "tests/ai/team_ai_waves_fixture.h"

using namespace waves_test;

namespace {

using Waves = WaveBattle;

constexpr i32 ALONE = 0x20;

// The teams that sent groups, and the target: the point the groups'
// programs strike (the centre's position).
std::set<i32> Teams_With_Groups() {
    std::set<i32> out;
    for (i32 i = 0; i < MAX_TEAMS; ++i)
        if (const TeamRecord* t = Team_At(i); t && !WaveBattle::Cmd_Groups(t).empty())
            out.insert(i);
    return out;
}

u32 Struck_Point() {
    for (i32 i = 0; i < MAX_TEAMS; ++i)
        if (const TeamRecord* t = Team_At(i))
            for (CmdGroup* g : WaveBattle::Cmd_Groups(t)) {
                const CmdRecord& r = g->program[g->recordCount == 8 ? 3 : 2];
                return Pack_XY(r.a, r.b);
            }
    return 0;
}

u32 Point_Of(K2Object* u) {
    i16 p[3];
    u->GetPosition(p);
    return Pack_XY(p[0], p[1]);
}

TEST_F(Waves, NoEnemyBaseWithUnitsReleasesEveryGroupAtOnce) {
    // Team 1 a human ally; team 2 an enemy without a unit.
    Ally(0, 1);
    Ally(1, 0);
    Recruits(0, 4, 100, 720);
    const i32 mainBefore = base->mainGroup->count;
    ASSERT_EQ(CmdGroup::GetNewWaitData(0, 0), 1);
    EXPECT_TRUE(Cmd_Groups(team).empty());
    EXPECT_EQ(base->mainGroup->count, mainBefore);
    for (Unit* u : recruits) EXPECT_EQ(u->GetGroupInfo(), base->mainGroup);
    EXPECT_EQ(team->waveCounter, 0);
    for (i32 s = 0; s < CMD_GROUP_WAIT_SLOTS; ++s) ASSERT_EQ(CmdGroup_WaitMembers[s], 0) << s;
}

TEST_F(Waves, AComputerTeamAloneOrAmongHumansDoesNothingWithoutATarget) {
    // Everyone allied with team 0 both ways: nobody to attack, no group.
    for (i32 i : {1, 2}) {
        Ally(0, i);
        Ally(i, 0);
    }
    EXPECT_EQ(CmdGroup::GetNewWaitData(0, 0), 1);
    EXPECT_TRUE(Teams_With_Groups().empty());
    // A human team never sends a wave.
    EXPECT_EQ(CmdGroup::GetNewWaitData(1, 0), 1);
    EXPECT_TRUE(Teams_With_Groups().empty());
}

// Who joins team 0's wave and whose base it strikes. Team 2 is the enemy
// with a base stronger than team 1's, so that a wave free to strike team 1
// would go there instead.
struct SideCase {
    const char* name;
    bool oneComputer;  // team 1 led by the computer
    bool zeroAlliesOne;
    bool oneAlliesZero;
    i32 flags;
    std::set<i32> senders;
    bool strikesTeam2;
};

const SideCase SIDE_CASES[] = {
    {"HumanAllyLetsTheTeamAttackAlone", false, true, true, 0, {0}, true},
    {"ComputerAllyJoins", true, true, true, 0, {0, 1}, true},
    {"ComputerAllyStaysHomeWithFlag0x20", true, true, true, ALONE, {0}, true},
    {"AllyOnlyInTheTeamsEyesNeitherJoinsNorIsStruck", true, true, false, 0, {0}, true},
    {"AllyOnlyInItsOwnEyesNeitherJoinsNorIsStruck", true, false, true, 0, {0}, true},
    {"AnEnemyComputerTeamIsStruckWhenWeaker", true, false, false, 0, {0}, false},
};

class WaveSides : public WaveBattle, public ::testing::WithParamInterface<SideCase> {};

TEST_P(WaveSides, JoinAndStrike) {
    const SideCase& c = GetParam();
    Recruits(0, 4, 100, 720);
    Recruits(1, 4, 900, 800);
    Base* enemy = Third_Base(20);
    ASSERT_NE(enemy, nullptr);
    Base* one = Only_Base(Team_At(1));
    ASSERT_NE(one, nullptr);
    ASSERT_LT(Value_Of(one), Value_Of(enemy));
    Team_At(1)->isComputer = c.oneComputer ? 1 : 0;
    if (c.zeroAlliesOne) Ally(0, 1);
    if (c.oneAlliesZero) Ally(1, 0);
    // Launched whatever the strength.
    GetGameInfoManager()->gameType = GAME_CAMPAIGN;
    ASSERT_EQ(CmdGroup::GetNewWaitData(0, c.flags), 1);
    EXPECT_EQ(Teams_With_Groups(), c.senders);
    K2Object* centre2 = enemy->FindTypeWithFlags(0, 0x10000);
    ASSERT_NE(centre2, nullptr);
    EXPECT_EQ(Struck_Point() == Point_Of(centre2), c.strikesTeam2);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveSides, ::testing::ValuesIn(SIDE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// A weak wave waits: how many calls postpone it before one launches.
struct PatienceCase {
    const char* name;
    bool oneOnOne;
    bool campaign;
    i32 postponed;
};

const PatienceCase PATIENCE_CASES[] = {
    {"Skirmish", false, false, 1},
    {"OneOnOne", true, false, 2},
    {"Campaign", false, true, 0},
};

class WavePatience : public WaveBattle, public ::testing::WithParamInterface<PatienceCase> {};

TEST_P(WavePatience, AWeakWaveIsPostponedThenLaunched) {
    const PatienceCase& c = GetParam();
    // Team 2 joins team 1's side so that only team 1's base is a target.
    Ally(0, 2);
    Ally(2, 0);
    Base* target = Only_Base(Team_At(1));
    ASSERT_NE(target, nullptr);
    Recruits(0, 4, 100, 720);
    ASSERT_TRUE(Reinforce(1, 896, 800, [&] { return Value_Of(target) > 2 * Recruits_Value(0); }));
    AI_OneOnOne = c.oneOnOne ? 1 : 0;
    if (c.campaign) GetGameInfoManager()->gameType = GAME_CAMPAIGN;
    const i32 mainBefore = base->mainGroup->count;
    for (i32 call = 0; call < c.postponed; ++call) {
        SCOPED_TRACE(call);
        ASSERT_EQ(CmdGroup::GetNewWaitData(0, 0), 1);
        EXPECT_TRUE(Cmd_Groups(team).empty());
        EXPECT_EQ(base->mainGroup->count, mainBefore);
        EXPECT_EQ(team->waveCounter, call + 1);
    }
    team->SetPendingWaitData(5000, 0);
    ASSERT_EQ(CmdGroup::GetNewWaitData(0, 0), 1);
    EXPECT_FALSE(Cmd_Groups(team).empty());
    EXPECT_EQ(team->waveCounter, 0);
    i32 tick = 0, flags = 0;
    EXPECT_EQ(team->GetPendingWaitData(&tick, &flags), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, WavePatience, ::testing::ValuesIn(PATIENCE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Waves, AStrongWaveLeavesAtOnce) {
    Ally(0, 2);
    Ally(2, 0);
    Base* target = Only_Base(Team_At(1));
    ASSERT_TRUE(Reinforce(0, 250, 1250, [&] { return Recruits_Value(0) > 2 * Value_Of(target); }));
    ASSERT_EQ(CmdGroup::GetNewWaitData(0, 0), 1);
    EXPECT_FALSE(Cmd_Groups(team).empty());
    EXPECT_EQ(team->waveCounter, 0);
}

TEST_F(Waves, TheGroupsRunTheMainAndSecondProgramsInOneWaitSlot) {
    Ally(0, 2);
    Ally(2, 0);
    Base* target = Only_Base(Team_At(1));
    ASSERT_NE(target, nullptr);
    Recruits(0, 4, 100, 720);
    GetGameInfoManager()->gameType = GAME_CAMPAIGN;
    ASSERT_EQ(CmdGroup::GetNewWaitData(0, 0), 1);
    const std::vector<CmdGroup*> groups = Cmd_Groups(team);
    // Both classes of recruits: a main and a second group.
    ASSERT_EQ(groups.size(), 2u);
    const u32 aim = Point_Of(target->FindTypeWithFlags(0, 0x10000));
    const u32 first = Point_Of(target->firstNode->unit);
    const i32 targets[] = {1};
    const i32 slot = groups.front()->waitSlot;
    ASSERT_GE(slot, 0);
    EXPECT_EQ(CmdGroup_WaitMembers[slot], groups.size());
    for (CmdGroup* g : groups) {
        EXPECT_EQ(g->waitSlot, slot);
        u32 s = 0, k = 0;
        TeamAI_PlanApproach(static_cast<Base*>(g->parent), target, targets, 1, &s, &k);
        std::vector<CmdRecord> want;
        if (g->recordCount == 8)
            want = {{17, 0, 0, 0}, {13, Point_X(k), Point_Y(k), 0},
                    {15, 0, 0, 0}, {13, Point_X(aim), Point_Y(aim), 0},
                    {2, 0, 0, 0},  {13, Point_X(first), Point_Y(first), 0},
                    {2, 0, 0, 0},  {8, 0, 0, 0}};
        else
            want = {{13, Point_X(s), Point_Y(s), 0},
                    {15, 0, 0, 0},
                    {13, Point_X(aim), Point_Y(aim), 0},
                    {2, 0, 0, 0},
                    {13, Point_X(first), Point_Y(first), 0},
                    {2, 0, 0, 0},
                    {8, 0, 0, 0}};
        ASSERT_EQ(g->recordCount, static_cast<i32>(want.size()));
        for (i32 i = 0; i < g->recordCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(g->program[i].type, want[i].type);
            EXPECT_EQ(g->program[i].a, want[i].a);
            EXPECT_EQ(g->program[i].b, want[i].b);
        }
        // Started: each is on its first move.
        EXPECT_EQ(g->current, g->recordCount == 8 ? 1 : 0);
    }
}

TEST_F(Waves, AWaveWithoutAFreeWaitSlotIsFatal) {
    for (u8& m : CmdGroup_WaitMembers) m = 1;
    EXPECT_EQ(test_support::Fatal_Of([] { CmdGroup::GetNewWaitData(0, 0); }), 32363);
}

TEST_F(Waves, TheFlankIsTheWeakerSideElseTheNearerOne) {
    Base* target = Only_Base(Team_At(1));
    ASSERT_NE(target, nullptr);
    const i32 teams[] = {1};
    u32 s = 0, nearer = 0;
    TeamAI_PlanApproach(base, target, teams, 1, &s, &nearer);
    // Team 1's fighters at the nearer flank turn the wave to the other one.
    ASSERT_TRUE(Reinforce(1, Point_X(nearer), Point_Y(nearer), [&] {
        i32 f = 0, g = 0;
        Team_At(1)->SumCombatValueInRect(&f, &g,
                                         Pack_XY(Point_X(nearer) - 150, Point_Y(nearer) - 150),
                                         Pack_XY(Point_X(nearer) + 150, Point_Y(nearer) + 150));
        return f >= 3000;
    }));
    u32 s2 = 0, other = 0;
    TeamAI_PlanApproach(base, target, teams, 1, &s2, &other);
    EXPECT_EQ(s2, s);
    EXPECT_NE(other, nearer);
    // Strength a team that is no target brings counts for nothing.
    const i32 noTeams[] = {2};
    u32 k = 0;
    TeamAI_PlanApproach(base, target, noTeams, 1, &s2, &k);
    EXPECT_EQ(k, nearer);
}

}  // namespace
