// The technology table: counts and running marks, the upgrade rows and the
// bonuses they give, the detectors three researches grant, the events that
// move the table and the battle panel's selected-unit checks.
#include "ai/team/team_tech.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "ai/team/team_events.h"
#include "ai/team/team_install.h"
#include "ai/team/team_slots.h"
#include "control/select/unit_control.h"
#include "control/tech/mfg_tech.h"
#include "core/defs/definitions.h"
#include "tests/ai/team_fixture.h"
#include "tools/formats/def_row_writer.h"
#include "units/build/build_hooks.h"
#include "units/unit/unit_hooks.h"
#include "world/events/map_events.h"
#include "world/map/team_id_list.h"
#include "world/registry/destealth_units.h"

namespace {

using namespace team_test;

// A team unit that keeps its hit points, mana and detector mark.
class TechThing : public TeamThing {
  public:
    using TeamThing::TeamThing;
    // Adds to the total instead of storing the last value, so that two finished levels show up as
    // two additions: 25 and 25 leave hp at 50.
    void ChangeHP(i32 n) override { hp += n; }
    void ChangeMP(i32 n, i32 mpOnly) override {
        mp += n;
        mpOnlyArg = mpOnly;
    }
    i32 IsDeStealthRegistered() override { return detector; }
    void MarkDeStealthRegistered() override { detector = 1; }
    void ClearDeStealthRegistered() override { detector = 0; }
    i32 hp = 0;
    i32 mp = 0;
    // Starts at -1, which tells a call that passed 0 from no call at all.
    i32 mpOnlyArg = -1;
    i32 detector = 0;
};

class TeamTech : public TeamEnv {
  protected:
    void SetUp() override {
        TeamEnv::SetUp();
        // The detector list and the selection are globals that outlive a test, so they are cleared
        // here and again in TearDown.
        DeStealth_Reset();
        std::memset(&Unit_Control, 0, sizeof Unit_Control);
        Teams({Slot(0), Slot(1)});
        // Has to come after Teams, which builds the records. The tests act on index 1 and use
        // index 0 as the other side.
        team = Team_At(1);
    }
    void TearDown() override {
        // The list nodes and the selection hold plain pointers to units, so both are emptied
        // before the base fixture is taken down.
        DeStealth_FreeAll();
        std::memset(&Unit_Control, 0, sizeof Unit_Control);
        TeamEnv::TearDown();
    }
    // Writes the size class at offset 9 of an otherwise default unit row; the upgrade bonuses
    // scale with it. The return type is void because ASSERT_EQ needs that, and a failure leaves
    // this helper but not the test that called it.
    static void Define(u16 kind, i32 sizeClass) {
        const DefRow row = Unit_Row(kind, "U").i32_at(9, sizeClass);
        ASSERT_EQ(Create_Definition(kind, row.str().data(), UNIT_ROW_SIZE), 1);
    }
    // A unit of the kind that has joined team index t.
    static TechThing* Joined(i32 t, u16 kind) {
        auto* u = new TechThing(t);
        u->At(kind, 100, 100);
        // The event names the unit by its instance index, not by a pointer. The team's own event
        // handler puts it into the list.
        const GmEvent e{GM_EVENT_JOINED, t, u->InstanceIndex(), 0, 0, 0, 0};
        PostGmEvent_To_Team(&e);
        return u;
    }
    // For the technology events the id is the research or upgrade, in the same field where Joined
    // puts an instance index.
    static void Post(i32 kind, i32 t, i32 id) {
        const GmEvent e{kind, t, id, 0, 0, 0, 0};
        PostGmEvent_To_Team(&e);
    }
    // Copies the linked list into a vector so that tests can compare its contents without
    // depending on its order.
    static std::vector<K2Object*> Detectors() {
        std::vector<K2Object*> out;
        for (DeStealthNode* n = DeStealthHead; n; n = n->next) out.push_back(n->object);
        return out;
    }
    TeamRecord* team = nullptr;
};

TEST_F(TeamTech, CountsAndMarksOnlyIdsOfTheTable) {
    struct Case {
        i32 id;
        bool inTable;
    };
    // The table holds two runs of ids, 20000 to 20468 and 21001 to 21085. The cases take both ends
    // of each run and the ids just outside them.
    const Case cases[] = {
        {20000, true},  {20468, true},  {21001, true},  {21085, true},  {19999, false},
        {20469, false}, {21000, false}, {21086, false}, {21999, false}, {22000, false},
    };
    for (const Case& c : cases) {
        TechEntry before[TEAM_TECH_COUNT];
        std::memcpy(before, team->techTable, sizeof before);
        team->AddTechCount(c.id, 1);
        // Added twice so that the expected 2 shows a sum; a plain store would leave 1.
        team->AddTechCount(c.id, 1);
        team->SetTechState(c.id, 1);
        EXPECT_EQ(team->GetTechCount(c.id), c.inTable ? 2 : 0) << c.id;
        EXPECT_EQ(team->GetTechState(c.id), c.inTable ? 1 : 0) << c.id;
        // Compares the whole table with the snapshot. An id outside the runs must change no entry,
        // not even a neighbour. A valid id changes exactly one, because its count and its running
        // mark lie in the same entry.
        i32 changed = 0;
        for (i32 i = 0; i < TEAM_TECH_COUNT; ++i)
            if (std::memcmp(&before[i], &team->techTable[i], sizeof(TechEntry)) != 0) ++changed;
        EXPECT_EQ(changed, c.inTable ? 1 : 0) << c.id;
        team->SetTechState(c.id, 0);
        EXPECT_EQ(team->GetTechState(c.id), 0) << c.id;
    }
    // Other teams keep their own table.
    EXPECT_EQ(Team_At(0)->GetTechCount(20000), 0);
}

TEST_F(TeamTech, ThreeResearchesMakeTheTeamsLiveUnitsOfTheirKindsDetectors) {
    struct Case {
        i32 research;
        std::vector<u16> detecting;  // of the kinds below, in the team
    };
    const Case cases[] = {
        {20001, {1521, 1023}},
        {20022, {1539}},
        {20043, {1517}},
        {20002, {}},
    };
    const u16 kinds[] = {1521, 1023, 1539, 1517, 1001};
    for (const Case& c : cases) {
        DeStealth_FreeAll();
        std::vector<TechThing*> ours;
        for (u16 k : kinds) ours.push_back(Joined(1, k));
        // This unit joins team 0 and then takes the case's first detecting kind. For 20022 it
        // joins as a 1521 and becomes a 1539, so its team is the one thing that keeps it out of
        // the list.
        TechThing* foreign = Joined(0, c.research == 20002 ? 1001 : kinds[0]);
        foreign->At(c.detecting.empty() ? 1001 : c.detecting[0], 0, 0);
        TechThing* dead = Joined(1, c.detecting.empty() ? 1001 : c.detecting[0]);
        // The right team and the right kind, but life state 1, so it must be passed over.
        dead->SetLifeState(1);

        Post(GM_EVENT_TECH_FINISHED, 1, c.research);
        // Works out the expected units from the kinds: 20001 gives two, the 1521 and the 1023,
        // while 20002 gives none.
        std::vector<K2Object*> expected;
        for (TechThing* u : ours)
            for (u16 k : c.detecting)
                if (u->ID() == k) expected.push_back(u);
        std::vector<K2Object*> got = Detectors();
        EXPECT_EQ(got.size(), expected.size()) << c.research;
        for (K2Object* e : expected)
            EXPECT_NE(std::find(got.begin(), got.end(), e), got.end()) << c.research;

        // A second completion registers nobody again.
        Post(GM_EVENT_TECH_FINISHED, 1, c.research);
        // The research count still rises to 2, although the list of detectors stays as it was.
        EXPECT_EQ(Detectors().size(), expected.size()) << c.research;
        EXPECT_EQ(team->GetTechCount(c.research), 2) << c.research;
        // The team keeps its units from case to case. A 1539 left alive from the first case would
        // be registered by 20022 as well, giving two detectors where one is expected.
        for (TechThing* u : ours) u->SetLifeState(1);  // out of the next case
    }
}

TEST_F(TeamTech, AnAlreadyDetectingDancerIsNotRegisteredTwice) {
    TechThing* dancer = Joined(1, 1023);
    // Registers the dancer by hand first. Research 20001 covers kind 1023 too, so registering
    // without looking at the mark would make the count 2.
    AddDeStealthUnit(dancer);
    Post(GM_EVENT_TECH_FINISHED, 1, 20001);
    EXPECT_EQ(DeStealthCount, 1);
}

TEST_F(TeamTech, FindUpgradeRowTakesTheFirstRowNamingTheId) {
    struct Case {
        i32 id;
        i32 found, unit, column;
    };
    // Id 21062 also serves kind 1135, as the bonus test shows, but the search stops at the row of
    // 1109. Base researches such as 20001 are in the technology table yet have no upgrade row.
    const Case cases[] = {
        {21003, 1, 1001, UPGRADE_DAMAGE},
        {21001, 1, 1001, UPGRADE_HIT_POINTS},
        {21002, 1, 1001, UPGRADE_MANA},
        {21062, 1, 1109, UPGRADE_HIT_POINTS},
        {21063, 1, 1109, UPGRADE_DAMAGE},
        {21069, 1, 1126, UPGRADE_MANA},
        {21085, 1, 1077, UPGRADE_HIT_POINTS},
        {21084, 1, 1077, UPGRADE_DAMAGE},
        {21016, 1, 1102, UPGRADE_HIT_POINTS},
        {0, 0, -1, -1},
        {21086, 0, -1, -1},
        {20001, 0, -1, -1},
    };
    for (const Case& c : cases) {
        // Both outputs are expected to read -1 after a miss.
        i32 unit = -1;
        i32 column = -1;
        EXPECT_EQ(FindUpgradeRow(c.id, &unit, &column), c.found) << c.id;
        EXPECT_EQ(unit, c.unit) << c.id;
        EXPECT_EQ(column, c.column) << c.id;
    }
}

TEST_F(TeamTech, FinishedUpgradesRaiseTheUnitsOfTheFirstRowsKind) {
    Define(1109, 1);
    Define(1135, 1);
    Define(1123, 2);
    Define(1001, 0);
    TechThing* a = Joined(1, 1109);
    // Kind 1135 shares upgrade 21062 with 1109 and has the same size class, so its untouched hit
    // points below show that live units are picked by the first row's kind alone.
    TechThing* shared = Joined(1, 1135);
    TechThing* mage = Joined(1, 1123);
    TechThing* soldier = Joined(1, 1001);
    TechThing* enemy = Joined(0, 1109);

    Post(GM_EVENT_TECH_STARTED, 1, 21062);
    EXPECT_EQ(team->GetTechState(21062), 1);
    Post(GM_EVENT_TECH_FINISHED, 1, 21062);
    Post(GM_EVENT_TECH_FINISHED, 1, 21062);
    EXPECT_EQ(team->GetTechState(21062), 0);
    EXPECT_EQ(team->GetTechCount(21062), 2);
    EXPECT_EQ(a->hp, 50);  // two levels of size class 1
    EXPECT_EQ(shared->hp, 0);
    EXPECT_EQ(enemy->hp, 0);

    // One mana level is worth 40 for size class 2. The second argument must arrive as 0, not as
    // the -1 it starts with.
    Post(GM_EVENT_TECH_FINISHED, 1, 21065);  // 1123's mana, size class 2
    EXPECT_EQ(mage->mp, 40);
    EXPECT_EQ(mage->mpOnlyArg, 0);
    EXPECT_EQ(mage->hp, 0);

    Post(GM_EVENT_TECH_FINISHED, 1, 21003);  // damage: nothing on the field
    EXPECT_EQ(soldier->hp, 0);
    EXPECT_EQ(soldier->mp, 0);
    // The level is counted all the same, and GetDamageUpgrade works from that count when asked.
    EXPECT_EQ(team->GetTechCount(21003), 1);

    // A kind without a definition is left alone.
    TechThing* undefined = Joined(1, 1077);
    Post(GM_EVENT_TECH_FINISHED, 1, 21085);
    EXPECT_EQ(undefined->hp, 0);
    EXPECT_EQ(team->GetTechCount(21085), 1);

    // An ended work only clears the mark.
    Post(GM_EVENT_TECH_STARTED, 1, 20010);
    Post(GM_EVENT_TECH_ENDED, 1, 20010);
    EXPECT_EQ(team->GetTechState(20010), 0);
    EXPECT_EQ(team->GetTechCount(20010), 0);
}

TEST_F(TeamTech, UpgradeBonusesFollowLevelAndSizeClass) {
    Define(1109, 1);
    Define(1135, 1);
    Define(1001, 0);
    Define(1120, 2);
    // Sets the levels directly instead of posting events, so only the getters are under test here.
    team->AddTechCount(21062, 2);
    team->AddTechCount(21063, 3);
    team->AddTechCount(21002, 1);
    team->AddTechCount(21026, 1);
    struct Case {
        const char* name;
        i32 (TeamRecord::*get)(i32) const;
        i32 unit;
        i32 bonus;
    };
    // Each bonus is the level times a step for the size class: 2 x 25 hit points for 1109, 3 x 3
    // damage for 1109, 1 x 10 mana for 1001 and 1 x 6 damage for 1120.
    const Case cases[] = {
        {"hit points, level 2, class 1", &TeamRecord::GetHitPointUpgrade, 1109, 50},
        {"shared row of 1135", &TeamRecord::GetHitPointUpgrade, 1135, 50},
        {"damage, level 3, class 1", &TeamRecord::GetDamageUpgrade, 1109, 9},
        {"mana, level 1, class 0", &TeamRecord::GetManaUpgrade, 1001, 10},
        {"damage, class 2", &TeamRecord::GetDamageUpgrade, 1120, 6},
        {"no mana column", &TeamRecord::GetManaUpgrade, 1120, 0},
        {"level 0", &TeamRecord::GetHitPointUpgrade, 1001, 0},
        {"no row", &TeamRecord::GetHitPointUpgrade, 1500, 0},
    };
    // The parentheses around the member access are required, since a call binds tighter than ->*.
    for (const Case& c : cases) EXPECT_EQ((team->*c.get)(c.unit), c.bonus) << c.name;
    EXPECT_EQ(Team_At(0)->GetHitPointUpgrade(1109), 0);
    EXPECT_FLOAT_EQ(UnitFactorOne(1, 1109), 1.0f);
}

TEST_F(TeamTech, SelectedUnitChecksLookAtTheFirstSelectedKind) {
    // SetUp has emptied the selection, and without a selected unit both checks answer 0.
    EXPECT_EQ(IsUpgradeOfSelectedUnit(21062), 0);
    EXPECT_EQ(IsResearchOfSelectedUnit(20004), 0);
    struct Case {
        u16 selected;
        i32 id;
        i32 upgrade, research;
    };
    const Case cases[] = {
        {1135, 21062, 1, 0}, {1135, 21063, 1, 0}, {1120, 0, 0, 0},
        {1120, 21027, 0, 0}, {1113, 20004, 0, 1}, {1123, 20021, 0, 1},
        {1002, 20034, 0, 1}, {1001, 20004, 0, 0}, {1002, 20999, 0, 0},
    };
    for (const Case& c : cases) {
        auto* u = new TechThing(1);
        u->At(c.selected, 0, 0);
        // Slot 3 is filled while the slots before it stay null, so the checks must skip empty
        // slots and not just read the first. Here 1135 counts for 21062, unlike in FindUpgradeRow,
        // because the selected kind's own row is used.
        Unit_Control.selected[3] = u;
        EXPECT_EQ(IsUpgradeOfSelectedUnit(c.id), c.upgrade) << c.selected << " " << c.id;
        EXPECT_EQ(IsResearchOfSelectedUnit(c.id), c.research) << c.selected << " " << c.id;
    }
}

TEST_F(TeamTech, AStartPurseIsTheTribesCommandCentreCostAndAHundredKi) {
    const struct {
        i32 tribe;
        i32 ki, ore;
    } cases[] = {{2, 310, 105}, {1, 420, 205}, {0, 530, 305}, {3, 530, 305}};
    // Kind, ki and ore. Tribe 2 gets 210 + 100 = 310 ki and an unchanged 105 ore; tribes 0 and 3
    // both take the cost of 1548.
    const i32 centres[][3] = {{1515, 210, 105}, {1550, 320, 205}, {1548, 430, 305}};
    for (const auto& c : centres) {
        const DefRow row = Unit_Row(c[0], "U").i32_at(109, c[1]).i32_at(113, c[2]);
        ASSERT_EQ(Create_Definition(c[0], row.str().data(), UNIT_ROW_SIZE), 1);
    }
    for (const auto& c : cases) {
        MakeTeamInfo team{};
        team.tribe = c.tribe;
        // Set beforehand to show that the call leaves food alone.
        team.food = 700;
        SetStartResourcesByTribe(&team);
        // The record is packed: its fields are read into aligned values.
        const i32 ki = team.ki, ore = team.ore, food = team.food;
        EXPECT_EQ(ki, c.ki) << c.tribe;
        EXPECT_EQ(ore, c.ore) << c.tribe;
        EXPECT_EQ(food, 700);
    }
}

TEST_F(TeamTech, TheUnitsAndTheMapSettingsReachTheTableByTeamIndex) {
    Define(1109, 1);
    Define(1123, 0);
    Install_Team_Hooks();
    // Levels go in through one hook table and are read back through two others, all by team index.
    // One level gives 25 hit points for size class 1 and 10 mana for class 0.
    Team_Id_Hooks.addTechCount(1, 21062, 1);
    Team_Id_Hooks.addTechCount(1, 21065, 1);
    Team_Id_Hooks.addTechCount(1, 20002, 1);
    Team_Id_Hooks.addTechCount(7, 20002, 1);  // no such team
    EXPECT_EQ(Unit_Hooks.hitPointUpgrade(1, 1109), 25);
    EXPECT_EQ(Unit_Hooks.manaUpgrade(1, 1123), 10);
    EXPECT_EQ(Build_Hooks.techCount(1, 20002), 1);
    EXPECT_EQ(Unit_Hooks.hitPointUpgrade(0, 1109), 0);
    EXPECT_EQ(Build_Hooks.techCount(0, 20002), 0);
    EXPECT_EQ(Build_Hooks.techCount(7, 20002), 0);
    EXPECT_EQ(Unit_Hooks.checkTech, MFG_CheckTech);
    // The hook tables are globals, so they are emptied to keep later tests from calling into the
    // teams.
    Unit_Hooks = {};
    Build_Hooks = {};
    Team_Id_Hooks = {};
}

}  // namespace
