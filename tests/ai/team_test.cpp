// Team slots and the teams built from them: numbering, the neutral team,
// resources that never stand plain in memory, alliances by game type, the
// team-status icons and the unit lists following the units' events.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/team/team_events.h"
#include "ai/trigger/trigger_data.h"
#include "core/defs/definitions.h"
#include "core/shell/shell_globals.h"
#include "tests/ai/team_fixture.h"
#include "tests/support/stand_in_machine.h"
#include "tools/formats/def_row_writer.h"
#include "tools/formats/mot_writer.h"
#include "world/events/map_events.h"

using namespace team_test;

namespace {

using TeamSlots = TeamEnv;

TEST_F(TeamSlots, TeamsAreNumberedInSlotOrderWithTheNeutralTeamLast) {
    // Message 4922 supplies the word inside a computer player's name, which becomes "[Computer 1]"
    // for team 1.
    Team_Hooks.messageText = [](i32 id) { return id == 4922 ? "Computer" : nullptr; };
    Teams({Slot(0, 0, 0, 1), Slot(1, 1), Slot(3, 1)});
    EXPECT_EQ(Team_Slot_Count, 4);
    // Three slots were asked for; the fourth, at index 3, is the neutral team added behind them.
    const MakeTeamInfo& n = Team_Slots[3];
    // The unary plus makes a copy. The record is packed, and the macro takes its arguments by
    // reference, which cannot bind to a packed field.
    EXPECT_EQ(+(n.teamNumber), 3);
    EXPECT_EQ(+(n.colour), 12850);
    EXPECT_EQ(+(n.tribe), 3);
    EXPECT_EQ(+(n.computer), 1);
    EXPECT_EQ(+(n.ore + n.ki + n.food), 0);

    GameInfoManager* gim = GetGameInfoManager();
    ASSERT_EQ(gim->teamCount, 4);
    for (i32 i = 0; i < 4; ++i) EXPECT_EQ(Team_At(i)->Number(), i);
    EXPECT_EQ(gim->localTeam, Team_At(0));
    EXPECT_EQ(Team_At(0)->isLocal, 1);
    EXPECT_EQ(gim->FindNeutralTeam(), Team_At(3));
    EXPECT_STREQ(Team_At(0)->playerName, "");
    EXPECT_STREQ(Team_At(1)->playerName, "[Computer 1]");
    // A team of the neutral tribe that is not the neutral team watches.
    EXPECT_EQ(Team_At(2)->IsObserver(), 1);
    EXPECT_EQ(Team_At(1)->IsObserver(), 0);
    EXPECT_EQ(Team_At(3)->finished, 1);
    // The neutral team starts both finished and out of play, and it counts as defeated from the
    // beginning.
    EXPECT_EQ(Team_At(3)->outOfPlay, 1);
    EXPECT_EQ(Team_At(0)->outOfPlay + Team_At(0)->finished, 0);
    EXPECT_EQ(gim->teams[3]->IsDefeated(), 1);
    EXPECT_EQ(gim->teams[0]->IsDefeated(), 0);

    TeamRecord* t = Team_At(0);
    EXPECT_EQ(t->GetOre(), 300);
    EXPECT_EQ(t->GetKi(), 200);
    EXPECT_EQ(t->GetFood(), 700);
    // The raw field must differ from the amount, so code has to go through the getters and AddOre.
    // A negative amount spends: 300 - 50 = 250.
    EXPECT_NE(t->ore, 300);
    EXPECT_NE(t->food, 700);
    t->AddOre(-50);
    EXPECT_EQ(t->GetOre(), 250);
    t->SetLimit(LIMIT_TOWER_CAPACITY, 7);
    EXPECT_EQ(t->GetLimit(LIMIT_TOWER_CAPACITY), 7);
    // The limit counters are held in the same disguised way and need GetLimit and SetLimit.
    EXPECT_NE(t->limitCounters[LIMIT_TOWER_CAPACITY], 7);
    EXPECT_EQ(t->GetLimit(LIMIT_POPULATION_USED), 0);
    // The two id runs lie next to each other in the table: 20468 at index 468, then 21001 at 469,
    // with nothing kept for the ids between.
    EXPECT_EQ(t->techTable[468].id, 20468);
    EXPECT_EQ(t->techTable[469].id, 21001);
    // An unused reservation has the id -1, not 0.
    EXPECT_EQ(t->reservations[29].id, -1);
}

TEST_F(TeamSlots, EachTeamTakesAMachineAndTheLocalMachineNamesTheLocalTeam) {
    // Static, so that the lambda below can reach it without a capture. It owns the machines, while
    // the hook hands out plain pointers.
    static std::vector<std::unique_ptr<StandInMachine>> made;
    made.clear();
    Game_Info_Hooks.createMachine = [](const MakeTeamInfo* slot) -> Machine* {
        const i32 number = slot->teamNumber;  // a field of the packed record
        made.push_back(std::make_unique<StandInMachine>(number));
        // The local machine is named while the teams are still being built, and team 1 becomes
        // local through it although slot 0 carries the flag.
        if (number == 1) GetGameInfoManager()->localMachine = made.back().get();
        return made.back().get();
    };
    // The slot's own local flag no longer decides once machines exist.
    Teams({Slot(0, 0, 0, 1), Slot(1, 0), Slot(3, 1)});
    GameInfoManager* gim = GetGameInfoManager();
    EXPECT_EQ(gim->localTeam, Team_At(1));
    EXPECT_EQ(Team_At(0)->isLocal, 0);
    for (i32 i = 0; i < 3; ++i) EXPECT_EQ(Team_At(i)->machine, made[i].get());
    // Clears the manager's pointer to a machine that the vector owns before the next part builds
    // teams again.
    gim->localMachine = nullptr;

    Game_Info_Hooks.createMachine = [](const MakeTeamInfo*) -> Machine* { return nullptr; };
    defs_test::Expect_Fatal([] { Teams({Slot(0)}); }, 200003,
                            "new Machine ERROR in Team::Team( MakeTeamInfo* )\n");
    Game_Info_Hooks.createMachine = nullptr;
}

TEST_F(TeamSlots, ATenthRegistrationIsFatal) {
    defs_test::Expect_Fatal(
        [] {
            const MakeTeamInfo s = Slot(0);
            // Registers slots directly, without building teams, so the limit is met at
            // registration.
            for (i32 i = 0; i < 10; ++i) RegisterTeamSlot(&s);
        },
        200000, "Register Team Slot FULL");
}

// Player ids 7 and 8 are in both player tables: 7 with a name of exactly
// 40 characters, 8 with one of 41.
const char* Table_Entry(i32 id) {
    // Static strings keep the returned pointers valid after the function ends.
    static const std::string forty(40, 'f'), fortyOne(41, 'g');
    // Every other id gives null, which stands for a player the table does not know.
    return id == 7 ? forty.c_str() : id == 8 ? fortyOne.c_str() : nullptr;
}

MakeTeamInfo Player(i32 id, i32 computer = 0) {
    MakeTeamInfo s = Slot(0, computer);
    s.playerId = id;
    return s;
}

TEST_F(TeamSlots, PlayerNamesFollowTheGameTypeAndThePlayerTables) {
    Team_Hooks.messageText = [](i32 id) { return id == 4922 ? "CPU" : nullptr; };
    Team_Hooks.networkPlayerName = Table_Entry;
    Team_Hooks.localPlayerName = Table_Entry;
    struct Case {
        i32 type;
        MakeTeamInfo slot;
        std::string name;
    };
    // A network game shows the table's name. A skirmish shows "Player 0", but only if the table
    // knows the id, while a campaign shows it without an entry. Computers get the message word in
    // both network and campaign games, even with the overlong entry of id 8, and game type none
    // leaves the name empty.
    const Case cases[] = {
        {GAME_NETWORK, Player(7), std::string(40, 'f')},
        {GAME_NETWORK, Player(3), ""},
        {GAME_NETWORK, Player(7, 1), "[CPU 0]"},
        {GAME_SKIRMISH, Player(7), "Player 0"},
        {GAME_SKIRMISH, Player(3), ""},
        {GAME_CAMPAIGN, Player(7), "Player 0"},
        // The campaign's own player, whom no set-up table names.
        {GAME_CAMPAIGN, Slot(0, 0, 0, 1), "Player 0"},
        {GAME_SKIRMISH, Slot(0, 0, 0, 1), ""},
        {GAME_CAMPAIGN, Player(8, 1), "[CPU 0]"},
        {GAME_NONE, Player(7), ""},
        {GAME_NONE, Player(7, 1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << +(c.slot.playerId));
        // Each case starts without teams or slots. Otherwise the new team would not be number 0,
        // and the names with a 0 in them would not match.
        GetGameInfoManager()->DeleteAll();
        GetGameInfoManager()->Reset();
        std::memset(Team_Slots, 0, sizeof Team_Slots);
        Team_Slot_Count = 0;
        Game(c.type, 0);
        Teams({c.slot});
        EXPECT_EQ(Team_At(0)->playerName, c.name);
    }
    // The 41-character name is fatal in a skirmish too, although that game type would show "Player
    // 0" and not the name itself.
    for (i32 type : {GAME_NETWORK, GAME_SKIRMISH}) {
        defs_test::Expect_Fatal(
            [type] {
                Game(type, 0);
                Teams({Player(8)});
            },
            4563721, "TOO LONG USER NAME.......");
    }
}

// Allies of each team, one bit per team number.
u32 Ally_Bits(i32 team) {
    u32 bits = 0;
    // Asks about every possible number, including those without a team, so a stray alliance would
    // show as an extra bit.
    for (i32 n = 0; n < MAX_TEAMS; ++n)
        if (Team_At(team)->IsAllied(n)) bits |= 1u << n;
    return bits;
}

TEST_F(TeamSlots, AlliancesFollowTheSlotGroupsOrTheMapByGameType) {
    // Two humans in group 1, two computers without a group, a computer in
    // group 2; the map's own groups pair teams 0 and 4 and teams 1 and 2.
    Team_Setup_Table[0] = {0, 5, 0};
    Team_Setup_Table[1] = {1, 6, 0};
    Team_Setup_Table[2] = {1, 6, 0};
    Team_Setup_Table[3] = {1, 0, 0};
    Team_Setup_Table[4] = {1, 5, 0};
    struct Case {
        i32 type, subType;
        // One mask for each of teams 0 to 4. By slot groups, 0x23 is 1 + 2 + 32, teams 0, 1 and
        // neutral 5; 0x2C joins the two ungrouped computers, 2 and 3; 0x30 leaves team 4 with the
        // neutral team. By map groups, 0x31 joins 0 and 4, 0x26 joins 1 and 2, and 0x28 leaves
        // team 3 with the neutral team.
        u32 allies[5];
    };
    // The neutral team is team 5 (bit 32).
    const Case cases[] = {
        {GAME_SKIRMISH, 0, {0x23, 0x23, 0x2C, 0x2C, 0x30}},
        {GAME_NETWORK, 2, {0x23, 0x23, 0x2C, 0x2C, 0x30}},
        {GAME_CAMPAIGN, 0, {0x31, 0x26, 0x26, 0x28, 0x31}},
        {GAME_SKIRMISH, 1, {0x31, 0x26, 0x26, 0x28, 0x31}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.subType);
        GetGameInfoManager()->DeleteAll();
        GetGameInfoManager()->Reset();
        std::memset(Team_Slots, 0, sizeof Team_Slots);
        Team_Slot_Count = 0;
        Game(c.type, c.subType);
        Teams({Slot(0, 0, 1), Slot(1, 0, 1), Slot(1, 1), Slot(2, 1), Slot(2, 1, 2)});
        for (i32 i = 0; i < 5; ++i) EXPECT_EQ(Ally_Bits(i), c.allies[i]) << i;
        // The neutral team is allied with all six teams, itself included: bits 0 to 5 make 0x3F.
        EXPECT_EQ(Ally_Bits(5), 0x3Fu);
        // The map's group reaches the team only when the map decides the alliances; otherwise it
        // stays 0.
        EXPECT_EQ(Team_At(4)->mapAllianceGroup, c.type == GAME_CAMPAIGN || c.subType == 1 ? 5 : 0);
    }
    // The set-up table is a global, so its groups are cleared for the tests that follow.
    for (TeamSetupEntry& e : Team_Setup_Table) e = {};
}

void Define_Icon(i32 id, const char* name) {
    const std::string row = Tag_Row(id, name).str();
    ASSERT_EQ(Create_Definition(id, row.data(), static_cast<i32>(row.size())), 1);
}

TEST_F(TeamSlots, TheResetFreesTheSlotsAndLoadsTheFiveIcons) {
    for (i32 i = 0; i < 5; ++i) {
        const std::string name = "TI" + std::to_string(i + 1);
        // Each file gets a shape named after itself, TI1a to TI5a, so an icon loaded from the
        // wrong definition would show.
        dir.write(name + ".MOT", MotWriter().action({name + "a"}).str());
        Define_Icon(26001 + i, name.c_str());
    }
    // Leaves used slots behind, so that the reset has something to clear.
    Teams({Slot(0)});
    ASSERT_EQ(TeamSlots_Reset(), 1);
    EXPECT_EQ(Team_Slot_Count, 0);
    for (const MakeTeamInfo& s : Team_Slots) EXPECT_EQ(+(s.used), 0);
    for (i32 i = 0; i < 5; ++i) {
        ASSERT_NE(Team_Status_Icons[i], nullptr);
        EXPECT_EQ(motion_test::As_Test(Team_Status_Icons[i])->name,
                  "TI" + std::to_string(i + 1) + "a");
    }
    // The first resource takes the fifth icon and the second takes the third, so the order of the
    // definitions 26001 to 26005 matters.
    EXPECT_EQ(motion_test::As_Test(GetFirstResourceIcon())->name, "TI5a");
    EXPECT_EQ(motion_test::As_Test(GetSecondResourceIcon())->name, "TI3a");
}

TEST_F(TeamSlots, AMissingIconMotionOrShapeIsFatal) {
    dir.write("TI.MOT", MotWriter().action({"t"}).str());
    dir.write("NOSHAPE.MOT", MotWriter().action({}).str());
    struct Case {
        const char* fourth;
        i32 code;
        const char* text;
    };
    // Only the fourth icon is bad, which is why both texts name 26001 + 3 = 26004. No motion file
    // is written for "NULL", while NOSHAPE has a motion whose action holds no shape.
    const Case cases[] = {{"NULL", 128734, "MotionLoad ERROR(26004)"},
                          {"NOSHAPE", 128735, "GetShape ERROR(26004)"}};
    for (const Case& c : cases) {
        // The same five ids are defined again in each case, so the earlier definitions have to go
        // first.
        Clear_Definitions();
        for (i32 i = 0; i < 5; ++i) Define_Icon(26001 + i, i == 3 ? c.fourth : "TI");
        defs_test::Expect_Fatal([] { TeamSlots_Reset(); }, c.code, c.text);
    }
}

TEST_F(TeamSlots, UnitListsFollowTheUnitsThatJoinAndLeave) {
    Teams({Slot(0), Slot(1)});
    auto* a = new TeamThing(1);
    auto* b = new TeamThing(1);
    auto post = [](i32 kind, i32 team, K2Object* o) {
        const GmEvent e{kind, team, o->InstanceIndex(), 0, 0, 0, 0};
        PostGmEvent_To_Team(&e);
    };
    post(GM_EVENT_JOINED, 1, a);
    post(GM_EVENT_JOINED, 1, b);
    post(GM_EVENT_JOINED, 1, a);  // already in the list
    post(GM_EVENT_JOINED, 7, b);  // no such team
    // A tick is no change of membership and must leave the list alone.
    post(GM_EVENT_TICK, 1, b);
    TeamRecord* t = Team_At(1);
    ASSERT_EQ(t->count, 2);
    // Newest first, in the pool group.
    EXPECT_EQ(t->poolGroup->count, 2);
    EXPECT_EQ(t->firstNode->unit, b);
    EXPECT_EQ(t->firstNode->next->unit, a);
    // Serials grow with each join, so the newest node at the head has the larger one.
    EXPECT_GT(t->firstNode->serial, t->firstNode->next->serial);
    EXPECT_EQ(Team_At(0)->count, 0);
    post(GM_EVENT_LEAVING, 1, b);
    ASSERT_EQ(t->count, 1);
    EXPECT_EQ(t->firstNode->unit, a);
    // Destruction takes a unit out just as leaving does. The pool group itself remains, empty, and
    // the unit's link to its group is cleared.
    post(GM_EVENT_DESTROYED, 1, a);
    EXPECT_EQ(t->count, 0);
    EXPECT_EQ(t->poolGroup->firstNode, nullptr);
    EXPECT_EQ(a->group, nullptr);
}

}  // namespace
