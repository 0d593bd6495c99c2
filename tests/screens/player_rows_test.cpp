// The other players' rows for the in-game screens, the faction list and the
// random faction pick, the network slot lookup and the briefing texts.
#include "screens/rows/player_rows.h"

#include <array>

#include "control/text/text_tables.h"
#include "netgame/setup/net_setup_block.h"
#include "screens/frame/front_frame.h"
#include "tests/ai/team_fixture.h"
#include "tests/screens/local_room_fixture.h"

namespace {

using team_test::TeamEnv;

// The draw is passed in as n, which makes the pick repeatable. A draw that is negative or beyond
// the candidates is wrapped into the list, not refused.
TEST(FactionPick, CandidatesFollowTheSidesMaskInPowerTechMagicOrder) {
    struct Case {
        i32 mask, n, faction;
    };
    // Mask value 2 admits factions 1 and 2, value 1 admits 3 and 4, value 4 admits 5 and 6, and
    // the candidates stay in ascending order. Mask 6 gives 1, 2, 5, 6, so n = 3 picks 6. A mask
    // with none of these bits, such as 0 or 8, admits all six: 32767 leaves 1 after division by 6
    // and picks 2.
    const Case cases[] = {{1, 5, 4}, {0, 7, 2}, {6, 3, 6},  {2, 0, 1},    {2, 1, 2}, {4, 0, 5},
                          {4, 3, 6}, {7, 0, 1}, {7, 2, 3},  {7, 5, 6},    {5, 2, 5}, {3, 3, 4},
                          {0, 0, 1}, {8, 4, 5}, {1, -1, 4}, {0, 32767, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(Pick_Allowed_Faction(c.mask, c.n), c.faction) << c.mask << " " << c.n;
}

TEST(FactionPick, TheListAndValueLookups) {
    ASSERT_EQ(Fill_Faction_List(), 1);
    EXPECT_EQ(Faction_List.count, 7);
    const char* names[] = {"Random", "POWER1", "POWER2", "TECH1", "TECH2", "MAGIC1", "MAGIC2"};
    // A name's position in the list is also its faction value, with 0 for the random choice.
    for (i32 i = 0; i < 7; ++i) {
        EXPECT_STREQ(Faction_List.names[i], names[i]);
        EXPECT_EQ(Faction_List.values[i], i);
    }
    const i32 list[] = {4, -1, 9};
    struct Case {
        i32 value, n, in;
    };
    // Only the first n entries are searched, so 9 is found with n = 3 but not with n = 2. The -1
    // inside the list is an ordinary value and does not end the search.
    const Case cases[] = {{4, 3, 1}, {9, 3, 1}, {9, 2, 0}, {-1, 3, 1}, {5, 3, 0}, {4, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(Value_In_List(c.value, list, c.n), c.in) << c.value;
    // A null list counts as empty even when the count says otherwise.
    EXPECT_EQ(Value_In_List(1, nullptr, 3), 0);
}

using PlayerRows = TeamEnv;

// Both row lists leave out the local team. The steps below change one condition at a time and
// refill, because the rows are only rebuilt by a fill.
TEST_F(PlayerRows, OtherPlayersInGameOrderWithTheirAllyFlag) {
    using team_test::Slot;
    Teams({Slot(0, 0, 0, 1), Slot(1, 1), Slot(2, 1)});
    TeamRecord* local = Team_At(0);
    local->SetAlly(2, 0);
    ASSERT_EQ(DiplomacyRows_Fill(), 1);
    ASSERT_EQ(DiplomacyRows_Count(), 2);
    for (i32 k = 0; k < 2; ++k) {
        const PlayerRow* r = DiplomacyRows_Get(k);
        EXPECT_EQ(r->team, k + 1);
        // No network slot stands behind these teams, so the rows carry a null name and no colour,
        // which a caller has to allow for.
        EXPECT_EQ(r->name, nullptr);
        EXPECT_EQ(r->colour, SLOT_COLOUR_NONE);
        EXPECT_EQ(r->flag, k == 1 ? 1 : 0);
    }
    EXPECT_EQ(DiplomacyRows_Get(2), nullptr);
    EXPECT_EQ(DiplomacyRows_Get(-1), nullptr);
    ASSERT_EQ(PartnerRows_Fill(), 1);
    ASSERT_EQ(PartnerRows_Count(), 2);
    // Row 1 is team 2, the ally, yet its partner flag starts at 0: the alliance sets the flag in
    // the diplomacy rows only.
    EXPECT_EQ(PartnerRows_Get(1)->flag, 0);

    // A team the local player has bound into his alliance is no partner.
    local->boundAllies[1] = 1;
    ASSERT_EQ(PartnerRows_Fill(), 1);
    ASSERT_EQ(PartnerRows_Count(), 1);
    EXPECT_EQ(PartnerRows_Get(0)->team, 2);
    local->boundAllies[1] = 0;

    // Bound into another team's alliance, or only watching: no rows.
    Team_At(1)->boundAllies[0] = 1;
    // A fill that yields no rows still returns 1, so an empty list has to be read from the count.
    ASSERT_EQ(DiplomacyRows_Fill(), 1);
    EXPECT_EQ(DiplomacyRows_Count(), 0);
    Team_At(1)->boundAllies[0] = 0;
    local->outOfPlay = 1;
    ASSERT_EQ(DiplomacyRows_Fill(), 1);
    EXPECT_EQ(DiplomacyRows_Count(), 0);
    ASSERT_EQ(PartnerRows_Fill(), 1);
    EXPECT_EQ(PartnerRows_Count(), 0);
    DiplomacyRows_Clear();
    PartnerRows_Clear();
}

TEST_F(PlayerRows, ANetworkPlayerSlotGivesNameAndColour) {
    using team_test::Slot;
    Game(GAME_NETWORK, 0);
    MakeTeamInfo other = Slot(1);
    other.playerId = 77;
    other.colour = static_cast<i32>(Player_Colors[4]);
    Teams({Slot(0, 0, 0, 1), other});
    NetSlot* slots = Get_Net_Slot_Table();
    // The slot index differs from the team number on purpose: the row must find its slot through
    // player id 77, not through its position.
    slots[5] = NetSlot{};
    slots[5].playerId = 77;
    std::strcpy(slots[5].name, "Remote");
    ASSERT_EQ(DiplomacyRows_Fill(), 1);
    ASSERT_EQ(DiplomacyRows_Count(), 1);
    EXPECT_EQ(DiplomacyRows_Get(0)->playerId, 77);
    EXPECT_STREQ(DiplomacyRows_Get(0)->name, "Remote");
    // The team stores the colour value itself, and the row turns it back into its index in
    // Player_Colors, here 4.
    EXPECT_EQ(DiplomacyRows_Get(0)->colour, 4);
    EXPECT_EQ(Find_Net_Slot_By_Player(77), &slots[5]);
    EXPECT_EQ(Find_Net_Slot_By_Player(78), nullptr);
    Net_Setup.connectionKind = CONNECT_COMPUTER;
    EXPECT_FALSE(Is_Online_Game());
    Net_Setup.connectionKind = CONNECT_ONLINE;
    EXPECT_TRUE(Is_Online_Game());
    Game(GAME_SKIRMISH, 0);
    EXPECT_FALSE(Is_Online_Game());
    // Slot 5 still holds id 77, but outside a network game the lookup finds nothing.
    EXPECT_EQ(Find_Net_Slot_By_Player(77), nullptr);
    slots[5] = NetSlot{};
}

TEST_F(PlayerRows, RecipientsChangeOnlyWhenARowChanged) {
    using team_test::Slot;
    Teams({Slot(0, 0, 0, 1)});
    // With no other team there are no rows, so a commit that rebuilt the recipients from the rows
    // would wipe out 5 and 6.
    const std::array<i32, CHAT_RECIPIENT_COUNT> kept = {5, 6, -1, -1, -1, -1, -1, -1, -1};
    std::copy(kept.begin(), kept.end(), Chat_Recipients);
    ASSERT_EQ(RecipientRows_Fill(), 1);
    EXPECT_EQ(RecipientRows_Count(), 0);
    EXPECT_EQ(RecipientRows_SetChecked(0, 1), 0);
    RecipientRows_Commit();
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), Chat_Recipients));
    for (i32& r : Chat_Recipients) r = -1;
}

// A team thing that reports itself as a hero with a life state chosen by the test, the two answers
// the hero rows depend on.
class Hero final : public team_test::TeamThing {
  public:
    Hero(i32 team, i32 life) : TeamThing(team), life(life) {}
    i32 IsHero() override { return 1; }
    i32 GetLifeState() override { return life; }
    i32 life;
};

TEST_F(PlayerRows, HeroRowsHoldTheLocalTeamsLivingHeroesUpToSeven) {
    using team_test::Slot;
    Teams({Slot(0, 0, 0, 1), Slot(1, 1)});
    new Hero(1, 0);
    new Hero(0, LIFE_DEAD);
    Hero* first = new Hero(0, 0);
    new team_test::TeamThing(0);
    // With the first hero these make eight that qualify, one more than the rows hold. Life state 2
    // counts as living. The other team's hero, the dead one and the plain thing take no row.
    for (i32 i = 0; i < 7; ++i) new Hero(0, 2);
    ASSERT_EQ(HeroRows_Fill(), 1);
    EXPECT_EQ(HeroRows_Count(), 7);
    EXPECT_EQ(HeroRows_Get(0), first);
    EXPECT_EQ(HeroRows_Get(7), nullptr);
    HeroRows_Clear();
    EXPECT_EQ(HeroRows_Count(), 0);
}

using Briefing = room_test::LocalRoomTest;

TEST_F(Briefing, TheMapsOwnTextsOnlyOnItsOwnSettings) {
    Prepare_Starts({{0}, {0}});
    GetGameInfoManager()->gameType = GAME_SKIRMISH;
    EXPECT_STREQ(Get_Briefing_Title(), " ");
    // EXPECT_EQ compares the pointers here, so the fallback must be the message table's own text
    // and not a copy.
    EXPECT_EQ(Get_Briefing_Text(), GetErrorMsg(28091));
    GetGameInfoManager()->subType = 1;
    EXPECT_STREQ(Get_Briefing_Title(), "Demo Valley");
    EXPECT_STREQ(Get_Briefing_Text(),
                 "Two camps face each other across a line of boulders. Hold the plateau.");
    // The subtype stays 1, but the path now names another map and the loaded texts are released,
    // so the title falls back to a single space.
    std::strcpy(Get_Local_Game_Settings()->mapPath, "MAP/NONE.MAP");
    MsgTable_Release();
    EXPECT_STREQ(Get_Briefing_Title(), " ");
}

}  // namespace
