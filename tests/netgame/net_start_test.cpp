// The network start: the host resolves the room's slots and sends the
// set-up; a joined machine given that message registers the same teams,
// takes the same seed, frame rate and delay. Team registration is recorded
// through the team hooks, which make a machine per team as the teams do.
#include "netgame/setup/net_start.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/defs/definitions.h"
#include "core/defs/le_bytes.h"
#include "core/shell/game_random.h"
#include "engine/base/engine_clock.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_io.h"
#include "netgame/setup/net_team_hooks.h"
#include "netgame/setup/net_team_register.h"
#include "platform/clock.h"
#include "tests/netgame/net_session_fixture.h"
#include "tools/formats/net_message_writer.h"
#include "tools/formats/net_setup_writer.h"
#include "world/map/map_file.h"

using namespace net_test;

namespace {

// The time the driven clock shows while the host starts. It is expected again as the game stamp in
// the message and as the network seed on both sides.
constexpr u32 HOST_CLOCK = 0x00C0FFEE;

// A definition that carries no resource data, just an id and two costs, so the tests can tell
// which centre a team's start resources came from.
class CentreDef : public ObjectDef {
  public:
    CentreDef(i32 id, i32 ore, i32 ki) : id(id), ore(ore), ki(ki) {}
    i32 GetID() const override { return id; }
    i32 GetResSize() const override { return 0; }
    i32 SetRes(const void*, i32) override { return 0; }
    const char* GetName() const override { return "centre"; }
    i32 GetOreCost() const override { return ore; }
    i32 GetKiCost() const override { return ki; }
    i32 id, ore, ki;
};
// The costs differ in both values, so the rows below show whose centre was looked up: 300 and 50
// come out as ore 300 and ki 150, 250 and 70 as ore 250 and ki 170. No centre is registered here
// for the TECH side.
CentreDef powerCentre(1550, 300, 50);
CentreDef magicCentre(1515, 250, 70);

// Copies of the records in the order of registration; the index is the number the hook returns and
// later the team number. It lies at namespace scope, as does g_sent, so the hook lambdas can reach
// it without capturing anything.
std::vector<MakeTeamInfo> g_registered;
std::vector<std::vector<u8>> g_sent;

// Gives each test a driven clock, two centre definitions, recording hooks and a filled room. A
// test sets Net_Session.host and calls NetStartGame, then reads g_registered and g_sent; the
// joining tests go on with Start_Joined and feed the recorded message back in.
class NetStart : public NetGame {
  protected:
    void SetUp() override {
        NetGame::SetUp();
        Platform_Clock_Drive(HOST_CLOCK);
        Clear_Definitions();
        Register_Definition(1550, &powerCentre);
        Register_Definition(1515, &magicCentre);
        g_registered.clear();
        g_sent.clear();
        Net_Team_Hooks.registerTeamSlot = [](const MakeTeamInfo* t) {
            g_registered.push_back(*t);
            return static_cast<i32>(g_registered.size()) - 1;
        };
        // The neutral team goes into the same list, so it takes the next number after the players,
        // and five records stand for four players.
        Net_Team_Hooks.registerNeutralTeamSlot = [] {
            MakeTeamInfo n{};
            n.tribe = TEAM_KIND_NEUTRAL;
            n.computer = 1;
            g_registered.push_back(n);
            return static_cast<i32>(g_registered.size()) - 1;
        };
        // As the teams do: one machine per registered team, numbered in order.
        Net_Team_Hooks.createTeams = [] {
            for (size_t i = 0; i < g_registered.size(); ++i) {
                MakeTeamInfo t = g_registered[i];
                t.teamNumber = static_cast<i32>(i);
                // The pointer is not kept here; the tests find the machines again through
                // gim->machines.
                new NetMachine(t);
            }
            return 1;
        };
        // A value that no centre cost gives, so finding 1234 in a record proves that its ore was
        // set by this hook.
        Net_Team_Hooks.setStartResourcesByTribe = [](MakeTeamInfo* t) { t->ore = 1234; };
        // The lowest bit of n picks one of the two factions of a side: with POWER allowed, an even
        // n gives FACTION_POWER1 and an odd one the value after it.
        Net_Team_Hooks.pickAllowedFaction = [](i32 mask, i32 n) {
            const i32 base = (mask & SIDE_POWER) ? FACTION_POWER1 : FACTION_TECH1;
            return base + (n & 1);
        };
        Net_Link_Hooks.sendGuaranteed = [](i32, i32 to, const u8* m, i32 length) {
            // Records just the messages addressed to id 0; others report success as well but leave
            // no trace. The bytes are copied, so they stay valid after the sender's buffer is
            // gone.
            if (to == 0) g_sent.emplace_back(m, m + length);
            return 1;
        };
        Net_Session.transport = TRANSPORT_UDP;
        Write_Room();
    }
    // Clears what SetUp put into process-wide tables before the base class takes down the game.
    // The frame rate goes back to 30 because a start changes it, here to 24 for speed level 120.
    void TearDown() override {
        Net_Team_Hooks = {};
        Net_Link_Hooks = {};
        Clear_Definitions();
        Platform_Clock_Release();
        Set_Frame_Rate(30);
        NetGame::TearDown();
    }

    // The room's slots and settings as the writer lays them out, read into
    // the set-up block: two humans naming colour 3, a computer with colour
    // 8, an observer, one human with a random faction allowed POWER only.
    void Write_Room() {
        NetSlot slots[NET_SLOT_COUNT] = {};
        // The argument a gives both the last address byte and the first node byte, so the slots
        // can be told apart in the message. The sides mask is POWER for each slot made here, which
        // matters for the one with a random faction.
        auto human = [](i32 id, i32 colour, i32 faction, i32 team, u8 a) {
            NetSlot s{};
            s.colour = colour;
            s.state = SLOT_HUMAN;
            s.playerId = id;
            s.address[0] = 127, s.address[1] = 63, s.address[2] = 3, s.address[3] = a;
            s.node[0] = a;
            s.faction = faction;
            s.team = team;
            s.sidesMask = SIDE_POWER;
            s.version = NETSLOT_VERSION;
            return s;
        };
        slots[0] = human(LOCAL_ID, 3, FACTION_RANDOM, 1, 1);
        slots[1] = human(502, 3, FACTION_MAGIC2, 2, 2);
        // Made as a human without id and then turned into a computer, so it keeps the same version
        // and sides mask as the others.
        slots[2] = human(0, SLOT_COLOUR_NONE, FACTION_TECH1, 1, 0);
        slots[2].state = SLOT_COMPUTER;
        slots[3] = human(503, 0, FACTION_TECH2, SLOT_TEAM_OBSERVER, 3);
        // The other five slots are open and take no part in the game; no team is expected for
        // them.
        for (i32 i = 4; i < NET_SLOT_COUNT; ++i) slots[i].state = SLOT_OPEN, slots[i].colour = 8;
        NetGameSettings g{};
        // This name comes back in the text of the fatal error checked in the map team test.
        std::strcpy(g.mapPath, "NOSUCH.MAP");
        g.gameSpeed = 120;
        g.latency = 60;
        g.gameType = GAMETYPE_NORMAL;
        g.options[OPTION_SHOW_GAME_CLOCK] = 1;
        g.options[OPTION_NET_DEFEAT] = 1;
        ByteWriter w;
        Write_Net_Setup_Block(w, slots, g);
        // Going through the packed form fills the room by the reader, with its range checks, so
        // the start works on a block that was accepted as a whole.
        ASSERT_TRUE(Read_Net_Setup_Block(w.data().data(), static_cast<i32>(w.size()),
                                         Get_Net_Slot_Table(), Get_Net_Game_Settings()));
    }

    // What the host must send for the room, its random faction resolved.
    std::vector<u8> Expected_Setup() const {
        // Must be called after the start: the host writes the faction it drew into the room table,
        // and the expected message takes it from there.
        const NetSlot* room = Get_Net_Slot_Table();
        NetGameSetup e{};
        e.gameStamp = HOST_CLOCK;
        // The table has nine slots but the loop copies the first eight; anything else in e stays
        // zero.
        for (i32 i = 0; i < 8; ++i) {
            e.colour[i] = static_cast<u32>(room[i].colour);
            e.playerId[i] = static_cast<u32>(room[i].playerId);
            e.state[i] = static_cast<u32>(room[i].state);
            e.address[i] = Peek_U32(room[i].address);
            std::memcpy(e.node[i], room[i].node, 6);
            e.faction[i] = static_cast<u32>(room[i].faction);
            e.team[i] = static_cast<u32>(room[i].team);
        }
        e.speed = 120;
        e.latency = 60;
        e.gameClock = 1;
        e.defeatRule = 1;
        ByteWriter payload;
        Write_Game_Setup_Payload(payload, e);
        // The header bears the fixed stamp, while the game's own stamp travels as the first four
        // bytes of the payload.
        return Net_Message(Net_Header_For(NETMSG_GAME_SETUP, NET_FIXED_STAMP), payload, false);
    }

    // Turns this process from the host into a freshly reset joined machine, so one process can
    // play both ends. It drops the machines and the recorded teams but leaves g_sent alone, so
    // callers must copy g_registered first if they need it and can still check that nothing more
    // was sent.
    void Start_Joined(i32 localId) {
        gim->DeleteAll();
        gim->Reset();
        gim->gameType = GAME_NETWORK;
        g_registered.clear();
        NetReset();
        Net_Session.host = 0;
        Net_Session.localPlayerId = localId;
    }
};

TEST_F(NetStart, TheHostSendsTheResolvedSetupAndRegistersItsTeams) {
    Net_Session.host = 1;
    ASSERT_EQ(NetStartGame(nullptr, 0), 1);
    const NetSlot* room = Get_Net_Slot_Table();
    // The slot allows POWER alone, but which of the two factions is drawn is not fixed, so both
    // are accepted here and the nation below is worked out from the result.
    EXPECT_TRUE(room[0].faction == FACTION_POWER1 || room[0].faction == FACTION_POWER2)
        << "the random faction is resolved and written back";
    ASSERT_EQ(g_sent.size(), 1u);
    const std::vector<u8> expected = Expected_Setup();
    // A header of 21 bytes and a payload of 344. The comparison that follows skips the header,
    // whose stamp is checked by itself.
    ASSERT_EQ(g_sent[0].size(), 21u + 344);
    EXPECT_EQ(std::vector<u8>(g_sent[0].begin() + 21, g_sent[0].end()),
              std::vector<u8>(expected.begin() + 21, expected.end()));
    EXPECT_EQ(Peek_U32(g_sent[0].data() + NETHDR_STAMP), NET_FIXED_STAMP);
    EXPECT_EQ(Battle_Hooks.networkSeed(), HOST_CLOCK);

    ASSERT_EQ(g_registered.size(), 5u) << "four players and the neutral team";
    struct Expect {
        i32 colour, tribe, nation, ore, ki, computer, group, spare;
    };
    // The colours depend on each other. Slot 0 keeps 3 and slot 3 has named 0, so the lowest free
    // one for slot 1 is 1, and slot 2, which named none, gets 2. The spare column is 1 just for
    // the player at this machine, unlike local, which is 1 in all four.
    const Expect rows[] = {
        {3, 1, room[0].faction == FACTION_POWER1 ? 2 : 3, 300, 150, 0, 1, 1},
        {1, 2, 5, 250, 170, 0, 2, 0},  // second to name 3: the lowest free
        {2, 0, 0, 0, 600, 1, 1, 0},    // colour 8: the next free
        {0, 3, 0, 0, 0, 0, 9, 0},      // the observer
    };
    for (i32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const MakeTeamInfo& t = g_registered[static_cast<size_t>(i)];
        // The unary plus makes a promoted copy of the field, so a byte-sized field is compared and
        // printed as a number and not as a character.
        EXPECT_EQ(+t.colour, static_cast<i32>(Net_Colour_Table[rows[i].colour]));
        EXPECT_EQ(+t.tribe, rows[i].tribe);
        EXPECT_EQ(+t.nation, rows[i].nation);
        EXPECT_EQ(+t.ore, rows[i].ore);
        EXPECT_EQ(+t.ki, rows[i].ki);
        EXPECT_EQ(+t.computer, rows[i].computer);
        EXPECT_EQ(+t.allianceGroup, rows[i].group);
        EXPECT_EQ(+t.spare, rows[i].spare);
        EXPECT_EQ(+t.local, 1);
        EXPECT_EQ(+t.food, 700);
        EXPECT_EQ(+t.playerId, room[i].playerId);
    }
    EXPECT_EQ(Get_Frame_Rate(), 24u);
    // Worked out in whole numbers: 24 * 12 is 288, and 288 / 30 gives 9 frames. Each machine, the
    // neutral one included, starts with its frameCount at that delay.
    EXPECT_EQ(Net_Session.netDelay, 24u * 12 / 30);
    for (i32 i = 0; i < gim->machineCount; ++i)
        EXPECT_EQ(dynamic_cast<NetMachine*>(gim->machines[i])->frameCount, Net_Session.netDelay);
    EXPECT_EQ(Net_Session_Switches.defeatRule, 1);
    EXPECT_EQ(NetAllLoaded(), 0) << "human slots below 100";
    // Slots 0, 1 and 3 are the human ones, the observer among them. Slot 2 is a computer and its
    // progress is not waited for.
    Net_Session.loadProgress[0] = Net_Session.loadProgress[1] = Net_Session.loadProgress[3] = 100;
    EXPECT_EQ(NetAllLoaded(), 1);
}

TEST_F(NetStart, AJoinedMachineRegistersTheSameTeamsAndSeed) {
    Net_Session.host = 1;
    ASSERT_EQ(NetStartGame(nullptr, 0), 1);
    // Copies, since Start_Joined empties the list and the joined start fills it again.
    const std::vector<MakeTeamInfo> host = g_registered;
    const std::vector<u8> message = g_sent.at(0);
    const u32 delay = Net_Session.netDelay;

    Start_Joined(502);
    // The rate and the clock are moved away from the host's values, so 24 frames and the host's
    // seed can come only from the message and not from what the first start left behind.
    Set_Frame_Rate(30);
    Platform_Clock_Set(HOST_CLOCK + 777);
    ASSERT_EQ(Net_Receive_Game_Setup(message.data(), static_cast<i32>(message.size())), 1);
    ASSERT_EQ(g_registered.size(), host.size());
    for (size_t i = 0; i < host.size(); ++i) {
        SCOPED_TRACE(i);
        MakeTeamInfo a = host[i], b = g_registered[i];
        // Only the local flag differs: each machine marks its own player.
        EXPECT_EQ(+b.spare, i == 1 ? 1 : 0);
        // With the one differing field cleared in both copies, the whole records can be compared
        // byte by byte, which also covers fields added later.
        a.spare = b.spare = 0;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    }
    EXPECT_EQ(Battle_Hooks.networkSeed(), HOST_CLOCK);
    EXPECT_EQ(Get_Frame_Rate(), 24u);
    EXPECT_EQ(Net_Session.netDelay, delay);
    for (i32 i = 0; i < gim->machineCount; ++i)
        EXPECT_EQ(dynamic_cast<NetMachine*>(gim->machines[i])->frameCount, delay);
    EXPECT_EQ(g_sent.size(), 1u) << "a joined machine sends no set-up";
}

TEST_F(NetStart, BadSetupMessagesAreRefusedAndChangeNothing) {
    Net_Session.host = 1;
    ASSERT_EQ(NetStartGame(nullptr, 0), 1);
    const std::vector<u8> good = g_sent.at(0);
    Start_Joined(502);
    struct Case {
        const char* name;
        i32 at;
        u8 value;
        i32 cut;
    };
    // Each case is one damaged byte or a shortened length; an offset of 0 means that no byte is
    // changed. The payload starts at 21, and 4, 76 and 220 in it are the colour, state and faction
    // of slot 0. One byte is enough because the low byte comes first.
    const Case cases[] = {{"short", 0, 0, 1},
                          {"game stamp where the fixed tag belongs", NETHDR_STAMP, 0x34, 0},
                          {"not type 1", NETHDR_TYPE, 2, 0},
                          {"colour 9", 21 + 4, 9, 0},
                          {"state 5", 21 + 76, 5, 0},
                          {"faction 7", 21 + 220, 7, 0},
                          {"game type 4", 21 + 336, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<u8> m = good;
        if (c.at) m[static_cast<size_t>(c.at)] = c.value;
        // The cut shortens the length that is passed on, not the buffer, so the last byte is still
        // there but must not be counted.
        EXPECT_EQ(Net_Receive_Game_Setup(m.data(), static_cast<i32>(m.size()) - c.cut), 0);
        EXPECT_TRUE(g_registered.empty());
    }
    std::vector<u8> noStamp = good;
    // The first four payload bytes are the game stamp, which is also the seed; a message with zero
    // there is refused.
    std::memset(noStamp.data() + 21, 0, 4);
    EXPECT_EQ(Net_Receive_Game_Setup(noStamp.data(), static_cast<i32>(noStamp.size())), 0);
}

// The pairs sit on both sides of the steps: 60 still gives 18 frames and 61 gives 24, 180 gives 30
// and 181 gives 34, which also holds for the highest level, 255.
TEST(NetSpeed, SpeedLevelsGiveTheFrameRates) {
    const i32 levels[][2] = {{0, 18},   {60, 18},  {61, 24}, {120, 24},
                             {180, 30}, {181, 34}, {255, 34}};
    for (const auto& l : levels) EXPECT_EQ(Speed_Level_Frame_Rate(l[0]), static_cast<u32>(l[1]));
}

TEST_F(NetStart, MapsWithTheirOwnTeamsTakeTheSlotsPlayers) {
    MapStartSection section{};
    section.playerCount = 3;
    // Points the global at a local variable, so it has to be cleared again before this test
    // returns.
    Map_Start_Section = &section;
    for (MakeTeamInfo& r : Map_Team_Setup) r = {};
    Map_Team_Setup[0].tribe = 1;
    Map_Team_Setup[0].allianceGroup = 4;
    Map_Team_Setup[1].computer = 1;
    Map_Team_Setup[1].tribe = 2;
    Map_Team_Setup[1].allianceGroup = 5;
    // Makes the start take its teams from the map's records instead of building them from the
    // room. Start_Joined resets the game, so it is set again after each such call.
    gim->subType = 1;
    NetSlot* room = Get_Net_Slot_Table();
    room[0].team = SLOT_TEAM_OBSERVER;
    room[1].state = SLOT_COMPUTER;
    Net_Session.host = 1;
    ASSERT_EQ(NetStartGame(nullptr, 0), 1);
    ASSERT_EQ(g_registered.size(), 3u) << "two map records and the neutral team";
    const MakeTeamInfo& observer = g_registered[0];
    // The observer role wins over the map's record: tribe 1 and alliance group 4 were set above,
    // and 3 and 0 are registered. The computer in record 1 keeps its group 5.
    EXPECT_EQ(+observer.tribe, 3);
    EXPECT_EQ(+observer.nation, 2);
    EXPECT_EQ(+observer.ore, 1234);
    EXPECT_EQ(+observer.allianceGroup, 0);
    EXPECT_EQ(+observer.spare, 1);
    EXPECT_EQ(+observer.playerId, LOCAL_ID);
    const MakeTeamInfo& computer = g_registered[1];
    EXPECT_EQ(+computer.computer, 1);
    EXPECT_EQ(+computer.allianceGroup, 5);
    // Slot 1 again names colour 3 after slot 0 and again ends up with colour 1, as 0 is named by
    // slot 3.
    EXPECT_EQ(+computer.colour, static_cast<i32>(Net_Colour_Table[1]));

    // From another machine the same mistake is a message to refuse.
    std::vector<u8> humanOnComputer = g_sent.at(0);
    // The states begin at payload offset 76 with four bytes for each slot, so this is the state of
    // slot 1. The map's record 1 is a computer team, and a human there does not fit.
    humanOnComputer[21 + 76 + 4] = SLOT_HUMAN;
    Start_Joined(502);
    gim->subType = 1;
    EXPECT_EQ(
        Net_Receive_Game_Setup(humanOnComputer.data(), static_cast<i32>(humanOnComputer.size())),
        0);
    EXPECT_TRUE(g_registered.empty());

    room[1].state = SLOT_HUMAN;
    // On the host the same mismatch is a fatal error and not a return value, so the start is run
    // through Fatal_In_Child and judged by the report it gives back.
    const std::string report = Fatal_In_Child([&] {
        Start_Joined(502);
        gim->subType = 1;
        Net_Session.host = 1;
        NetStartGame(nullptr, 0);
    });
    // Searching backwards from position 0 can match just at the start, so this tests how the
    // report begins and allows more text after it.
    EXPECT_EQ(
        report.rfind("fatal 7773561: An AI should cntrl team [1], not a human. [NOSUCH.MAP]\n", 0),
        0u)
        << report;
    // With the section gone but the sub-type still asking for map teams, the start gives up with 0
    // instead of falling back to the room's slots.
    Map_Start_Section = nullptr;
    Start_Joined(502);
    gim->subType = 1;
    EXPECT_EQ(NetStartGame(nullptr, 0), 0) << "no map team set-up";
    gim->subType = 0;
}

}  // namespace
