// The messages the game sends: their lengths against the test lobby's table
// of the protocol, their fields as the test lobby reads them.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/defs/le_bytes.h"
#include "online/protocol/lobby_requests.h"
#include "tools/lobby/lobby_handler.h"
#include "tools/lobby/lobby_request_bytes.h"

namespace {

// One row of the length table: a label for failure messages, a call that writes the message into
// the given frame and returns its length, and the length it must return.
struct BuiltRequest {
    const char* what;
    std::function<i32(u8*)> build;
    i32 length;
};

// Runs each builder once and holds its return value, the length in the frame and the test lobby's
// own table against one another.
TEST(LobbyProtocol, EveryRequestHasTheLengthTheLobbyExpects) {
    RankingRecord local{};
    std::strcpy(local.userId, "alice");
    HeroItemInventory items{};
    u8 details[LOBBY_RATING_DETAILS_SIZE] = {};
    u8 result[LOBBY_GAME_RESULT_RECORD_SIZE] = {};
    // The null here is the contact text. The "new account" row sends this same request, so a
    // missing contact must be accepted there and leave the length at 152.
    LoginRequest login{false, "alice", "secret", "alice", nullptr, 0, 1252};
    LoginRequest arena = login;
    arena.arena = true;
    GameStartRecord start{};
    DropReportRecord drop{};
    ChatLineOut chat{1, 0, "alice", 0, "hello"};
    // Every length includes the 7-byte header: four bytes of -1, the type, and a 16-bit length. A
    // message with one 32-bit value is thus 7 + 4 = 11, and the chat line is 36 bytes before the
    // text, 5 for "hello" and 1 for the terminator, 42 in all. The captured records are locals of
    // this test, so the rows must run inside it.
    const std::vector<BuiltRequest> table = {
        {"result", [&](u8* f) { return Build_Game_Result(1, local, items, details, result, f); },
         686},
        {"ladder record", [](u8* f) { return Build_Ladder_Record_Request(3, "bob", f); }, 24},
        {"page 3", [](u8* f) { return Build_Ladder_Page(3, 1, 10, f); }, 15},
        {"page 47", [](u8* f) { return Build_Ladder_Page(47, 1, 10, f); }, 15},
        {"user info", [](u8* f) { return Build_Lobby_Value(5, 1001, f); }, 11},
        {"chat", [&](u8* f) { return Build_Chat_Line(chat, f); }, 42},
        {"logout", [](u8* f) { return Build_Lobby_Empty(9, f); }, 7},
        {"login", [&](u8* f) { return Build_Login(12, login, f); }, 152},
        {"arena login", [&](u8* f) { return Build_Login(12, arena, f); }, 162},
        {"new account", [&](u8* f) { return Build_Login(48, login, f); }, 152},
        {"users", [](u8* f) { return Build_Lobby_Empty(13, f); }, 7},
        {"announce", [](u8* f) { return Build_Announce_Game(LobbyGameRecord{}, f); }, 186},
        {"join game", [](u8* f) { return Build_Lobby_Value(15, 501, f); }, 11},
        {"games", [](u8* f) { return Build_Lobby_Empty(16, f); }, 7},
        {"leave game", [](u8* f) { return Build_Lobby_Value(17, 501, f); }, 11},
        {"start", [&](u8* f) { return Build_Game_Start(start, f); }, 157},
        {"threads", [](u8* f) { return Build_Lobby_Threads(LOBBY_THREADS_STOP, f); }, 8},
        {"create channel", [](u8* f) { return Build_Create_Channel(ChannelRecord{}, f); }, 292},
        {"join channel", [](u8* f) { return Build_Lobby_Value(31, 2, f); }, 11},
        {"channels", [](u8* f) { return Build_Lobby_Empty(33, f); }, 7},
        {"member 38", [](u8* f) { return Build_Guild_Member(38, "bob", f); }, 23},
        {"member 39", [](u8* f) { return Build_Guild_Member(39, "bob", f); }, 23},
        {"create guild", [](u8* f) { return Build_Create_Guild(GuildRecord{}, f); }, 126},
        {"join guild", [](u8* f) { return Build_Lobby_Value(41, 301, f); }, 11},
        {"leave guild", [](u8* f) { return Build_Lobby_Value(42, 301, f); }, 11},
        {"guilds", [](u8* f) { return Build_Lobby_Empty(43, f); }, 7},
        {"guild info", [](u8* f) { return Build_Lobby_Value(44, 301, f); }, 11},
        {"guild ladder record",
         [](u8* f) { return Build_Guild_Ladder_Record_Request(45, "Iron Hand", f); }, 49},
        {"channel users", [](u8* f) { return Build_Lobby_Value(51, 1, f); }, 11},
        {"guild password", [](u8* f) { return Build_Guild_Password(301, "pw", f); }, 22},
        {"drop", [&](u8* f) { return Build_Drop_Report(drop, f); }, 172},
        {"server info", [](u8* f) { return Build_Lobby_Empty(58, f); }, 7},
    };
    for (const BuiltRequest& r : table) {
        u8 frame[LOBBY_SLOT_SIZE];
        // Filled with a byte that is neither 0 nor 0xFF, so a header field the builder left out
        // cannot pass by chance.
        std::memset(frame, 0xEE, sizeof frame);
        ASSERT_EQ(r.build(frame), r.length) << r.what;
        EXPECT_EQ(Peek_I32(frame), -1) << r.what;
        EXPECT_EQ(Peek_U16(frame + 5), r.length) << r.what;
        int expected = testlobby::Expected_Length(frame[4], r.length);
        // A zero from the lobby's table is accepted only from 37 bytes on, which is the size of a
        // chat line with an empty text: 36 bytes before the text and the terminator. For any
        // shorter message the table must give the exact length.
        EXPECT_TRUE(expected == r.length || (expected == 0 && r.length >= 37)) << r.what;
    }
}

// A refusal is a return value of 0. The first two cases have too many players, the others a
// message type that does not belong to the builder.
TEST(LobbyProtocol, BuildersRefuseWhatTheProtocolCannotCarry) {
    u8 frame[LOBBY_SLOT_SIZE];
    GameStartRecord start{};
    // The message has room for eight players, so nine is the first count that cannot fit.
    start.count = 9;
    DropReportRecord drop{};
    drop.count = 9;
    LoginRequest login{false, "alice", "pw", "alice", nullptr, 0, 0};
    EXPECT_EQ(Build_Game_Start(start, frame), 0);
    EXPECT_EQ(Build_Drop_Report(drop, frame), 0);
    EXPECT_EQ(Build_Login(LOBBY_MSG_LOGOUT, login, frame), 0);
    EXPECT_EQ(Build_Lobby_Value(LOBBY_MSG_LOGIN, 1, frame), 0);
    // Joining a game carries the game's id, so the builder for messages without a body must not
    // accept that type.
    EXPECT_EQ(Build_Lobby_Empty(LOBBY_MSG_JOIN_GAME, frame), 0);
    EXPECT_EQ(Build_Ladder_Page(LOBBY_MSG_LOGIN, 1, 2, frame), 0);
    EXPECT_EQ(Build_Guild_Member(LOBBY_MSG_LOGIN, "bob", frame), 0);
}

// The text starts at byte 36 and ends with a terminator, so 993 characters give 36 + 993 + 1 =
// 1030 bytes. One character more must yield 0, not a shortened line.
TEST(LobbyProtocol, ChatLineOf993CharactersIs1030BytesAnd994IsRefused) {
    u8 frame[LOBBY_SLOT_SIZE];
    std::string text(993, 'x');
    ChatLineOut line{12, 1, "alice", 1002, text.c_str()};
    ASSERT_EQ(Build_Chat_Line(line, frame), 1030);
    EXPECT_EQ(Peek_U16(frame + 5), 1030);
    EXPECT_EQ(Peek_I32(frame + 7), 12);
    EXPECT_EQ(frame[11], 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(frame + 12), "alice");
    // The name field is 16 bytes wide, 12 to 27; the four bytes after it go out as zero, ahead of
    // the addressee at 32.
    EXPECT_EQ(Peek_I32(frame + 28), 0);
    EXPECT_EQ(Peek_I32(frame + 32), 1002);
    EXPECT_EQ(frame[36 + 992], 'x');
    EXPECT_EQ(frame[1029], 0);
    text += 'y';
    // Appending may move the string's storage, so the pointer taken before it must not be used
    // again.
    line.text = text.c_str();
    EXPECT_EQ(Build_Chat_Line(line, frame), 0);
    // Not a whisper: no addressee goes out.
    line = ChatLineOut{12, 0, "alice", 1002, "hi"};
    // 36 bytes before the text, 2 for "hi" and 1 for the terminator. The request still names 1002,
    // so the zero below comes from the whisper flag alone.
    ASSERT_EQ(Build_Chat_Line(line, frame), 39);
    EXPECT_EQ(Peek_I32(frame + 32), 0);
}

// The two forms differ in the width of the password field, 11 or 21 bytes, and everything after it
// moves by those 10 bytes. The message type decides whether the contact fields are filled.
TEST(LobbyProtocol, LoginFormsPlaceTheirFieldsAsTheLobbyReadsThem) {
    struct Case {
        bool arena;
        u8 type;
        const char* password;
        i32 length;
        i32 passwordWidth;
    };
    const std::string twenty(20, 'p');
    // Each password is the longest its field can hold with a terminator: 10 characters in 11
    // bytes, 20 in 21. Both forms are tried with both types.
    for (const Case& c :
         {Case{false, 12, "tenletters", 152, 11}, Case{true, 12, twenty.c_str(), 162, 21},
          Case{true, 48, twenty.c_str(), 162, 21}, Case{false, 48, "tenletters", 152, 11}}) {
        LoginRequest request{c.arena, "alice", c.password, "Alice's", "mail me", 5, 1250};
        u8 frame[LOBBY_SLOT_SIZE];
        std::memset(frame, 0xEE, sizeof frame);
        ASSERT_EQ(Build_Login(c.type, request, frame), c.length);
        // The password starts at byte 23, so the third field starts at 34 in the short form and at
        // 44 in the arena form.
        const i32 third = 23 + c.passwordWidth;
        EXPECT_STREQ(reinterpret_cast<const char*>(frame + 7), "alice");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame + 23)), c.password);
        // The last byte of the password field. Without this terminator the password would run on
        // into the third field when read as a string.
        EXPECT_EQ(frame[third - 1], 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(frame + third), "Alice's");
        // A plain login is given the same contact and the same 5 as a new account, but must send
        // an empty text and a 0 in their place.
        const bool account = c.type == LOBBY_MSG_NEW_ACCOUNT;
        EXPECT_STREQ(reinterpret_cast<const char*>(frame + third + 16), account ? "mail me" : "");
        // The contact field is 41 bytes wide, so the bytes checked are 91 to 146 in the short form
        // and 101 to 156 in the arena form. The frame was filled with 0xEE, so they are zero only
        // if the builder wrote them.
        for (i32 i = third + 16 + 41; i < c.length - 5; ++i) ASSERT_EQ(frame[i], 0) << i;
        EXPECT_EQ(frame[c.length - 5], account ? 5 : 0);
        EXPECT_EQ(Peek_I32(frame + c.length - 4), 1250);

        // The test lobby reads the same fields, and its log never shows the
        // password.
        testlobby::World world = testlobby::Default_World();
        testlobby::Behaviour behaviour;
        // The handler works on a world made anew for each case, so an account registered by one
        // case is not there for the next.
        testlobby::Handler handler(world, behaviour);
        testlobby::Session session;
        std::string log;
        testlobby::Bytes bytes(frame, frame + c.length);
        handler.Answer(session, bytes, &log);
        EXPECT_NE(log.find("user=alice"), std::string::npos) << log;
        EXPECT_EQ(log.find(c.password), std::string::npos) << log;
        EXPECT_NE(log.find("****"), std::string::npos) << log;
        if (account) {
            EXPECT_NE(log.find("contact=mail me"), std::string::npos) << log;
            ASSERT_NE(world.FindUser("alice"), nullptr);
        }
    }
}

// Pins fields to fixed offsets, so a change in the width of any field shows as a shift of those
// behind it.
TEST(LobbyProtocol, GameResultAndDropReportLayOutTheirRecords) {
    RankingRecord local{};
    std::strcpy(local.userId, "alice");
    local.wins = 7;
    HeroItemInventory items{};
    items.items[0][0] = 0x1234;
    u8 details[LOBBY_RATING_DETAILS_SIZE];
    // The details and the result record get different fill bytes, so the border between them can
    // be seen in the frame.
    std::memset(details, 0xD1, sizeof details);
    u8 result[LOBBY_GAME_RESULT_RECORD_SIZE];
    std::memset(result, 0xA7, sizeof result);
    u8 frame[LOBBY_SLOT_SIZE];
    std::memset(frame, 0xEE, sizeof frame);
    // The result code is at byte 7, the ranking record starts at 8, the hero items at 109, the
    // rating details at 263 and the result record at 299, running to the end at 685.
    ASSERT_EQ(Build_Game_Result(LOBBY_RESULT_DRAW, local, items, details, result, frame), 686);
    EXPECT_EQ(frame[4], 1);
    EXPECT_EQ(frame[7], LOBBY_RESULT_DRAW);
    EXPECT_STREQ(reinterpret_cast<const char*>(frame + 8), "alice");
    EXPECT_EQ(Peek_U16(frame + 8 + 57), 7);
    for (i32 i = 105; i < 109; ++i) EXPECT_EQ(frame[i], 0);
    EXPECT_EQ(Peek_U16(frame + 109), 0x1234);
    // The 24 bytes between the items and the rating details are zero; since the frame held 0xEE
    // before, the builder must have cleared them.
    for (i32 i = 239; i < 263; ++i) EXPECT_EQ(frame[i], 0);
    EXPECT_EQ(frame[263], 0xD1);
    EXPECT_EQ(frame[298], 0xD1);
    EXPECT_EQ(frame[299], 0xA7);
    EXPECT_EQ(frame[685], 0xA7);

    // Slots 0 and 7 are filled although the count is 2: all eight slots go out whatever the count
    // says. The last name is then at 12 + 7 * 16 = 124 and the last account at 140 + 7 * 4 = 168.
    DropReportRecord drop{};
    drop.count = 2;
    drop.executeFrame = 4321;
    std::strcpy(drop.names[0], "bob");
    std::strcpy(drop.names[7], "erin");
    drop.accounts[0] = 1002;
    drop.accounts[7] = 1005;
    ASSERT_EQ(Build_Drop_Report(drop, frame), 172);
    EXPECT_EQ(frame[7], 2);
    EXPECT_EQ(Peek_I32(frame + 8), 4321);
    EXPECT_STREQ(reinterpret_cast<const char*>(frame + 12), "bob");
    EXPECT_STREQ(reinterpret_cast<const char*>(frame + 12 + 7 * 16), "erin");
    EXPECT_EQ(Peek_I32(frame + 140), 1002);
    EXPECT_EQ(Peek_I32(frame + 168), 1005);
    DropReportRecord back{};
    // The record begins behind the 7-byte header, with the count as its first byte. Reading it
    // back shows that reader and writer agree up to the last slot.
    Read_Drop_Report_Record(frame + 7, &back);
    EXPECT_EQ(back.accounts[7], 1005);
    EXPECT_STREQ(back.names[7], "erin");

    // Here the count takes two bytes, so the names start at 9. Eight names of 16 bytes end at 137,
    // where the 16-bit teams begin, and the game's id follows them at 153.
    GameStartRecord start{};
    start.count = 2;
    std::strcpy(start.userIds[1], "carol");
    start.teams[1] = 3;
    start.gameId = 501;
    ASSERT_EQ(Build_Game_Start(start, frame), 157);
    EXPECT_EQ(Peek_U16(frame + 7), 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(frame + 9 + 16), "carol");
    EXPECT_EQ(Peek_U16(frame + 137 + 2), 3);
    EXPECT_EQ(Peek_I32(frame + 153), 501);
}

// Each frame goes straight to the lobby's handler and the effect is read from its world, so
// builder and handler must agree on every field checked. The requests run in one session and build
// on each other.
TEST(LobbyProtocol, RecordRequestsReachTheLobbysWorldAsBuilt) {
    testlobby::World world = testlobby::Default_World();
    testlobby::Behaviour behaviour;
    testlobby::Handler handler(world, behaviour);
    testlobby::Session session{true, "alice", 1001, 1, 0};
    std::string log;
    u8 frame[LOBBY_SLOT_SIZE];

    LobbyGameRecord game{};
    std::strcpy(game.name, "My Battle");
    std::strcpy(game.password, "hush");
    game.port = 2301;
    game.maxPlayers = 6;
    game.players = 1;
    game.flags = 2;
    game.codePage = 1251;
    i32 n = Build_Announce_Game(game, frame);
    handler.Answer(session, testlobby::Bytes(frame, frame + n), &log);
    // Refers to the entry inside the world's list, so it is read before the next request can
    // change that list.
    const testlobby::Game& announced = world.games.back();
    EXPECT_EQ(announced.name, "My Battle");
    EXPECT_EQ(announced.password, "hush");
    EXPECT_EQ(announced.port, 2301);
    EXPECT_EQ(announced.maxPlayers, 6);
    EXPECT_EQ(announced.flags, 2);
    EXPECT_EQ(announced.codePage, 1251);
    EXPECT_EQ(log.find("hush"), std::string::npos) << log;

    ChannelRecord channel{};
    std::strcpy(channel.name, "New Room");
    std::strcpy(channel.password, "knock");
    channel.codePage = 1250;
    n = Build_Create_Channel(channel, frame);
    handler.Answer(session, testlobby::Bytes(frame, frame + n), &log);
    EXPECT_EQ(world.channels.back().name, "New Room");
    EXPECT_EQ(world.channels.back().password, "knock");
    EXPECT_EQ(world.channels.back().codePage, 1250);
    // Creating a channel also moves the session into it.
    EXPECT_EQ(session.channel, world.channels.back().id);

    GuildRecord guild{};
    std::strcpy(guild.name, "Red Banner");
    std::strcpy(guild.password, "flag");
    n = Build_Create_Guild(guild, frame);
    handler.Answer(session, testlobby::Bytes(frame, frame + n), &log);
    EXPECT_EQ(world.guilds.back().name, "Red Banner");
    EXPECT_EQ(world.guilds.back().password, "flag");
    // The request sets only a name and a password; the master is the user of the session.
    EXPECT_EQ(world.guilds.back().master, "alice");

    // Uses the id the lobby gave the guild just created, so this step must come after the
    // creation.
    n = Build_Guild_Password(world.guilds.back().id, "newflag", frame);
    handler.Answer(session, testlobby::Bytes(frame, frame + n), &log);
    EXPECT_EQ(world.guilds.back().password, "newflag");
    EXPECT_EQ(log.find("newflag"), std::string::npos) << log;
}

}  // namespace

namespace {

// A refused request has length 0 and gives an empty vector, which fails the comparison instead of
// comparing old bytes. In calls such as Built(frame, Build_Login(...)) the builder has filled the
// frame before the copy is made, because arguments are evaluated before the function runs.
testlobby::Bytes Built(const u8* frame, i32 length) {
    return testlobby::Bytes(frame, frame + length);
}

// Compares whole messages with those the test lobby's own writers make from the same values, which
// also covers padding and unused slots that checks at single offsets pass over.
TEST(LobbyProtocol, SentMessagesEqualTheTestLobbysBytes) {
    u8 frame[LOBBY_SLOT_SIZE];
    const std::string twenty = "abcdefghijklmnopqrst";
    struct LoginCase {
        u8 type;
        bool arena;
        const char* password;
        std::size_t length;
    };
    for (const LoginCase& c :
         {LoginCase{12, false, "tenletters", 152}, LoginCase{12, true, twenty.c_str(), 162},
          LoginCase{48, false, "pw", 152}, LoginCase{48, true, twenty.c_str(), 162}}) {
        LoginRequest request{c.arena,      "alice", c.password, c.type == 12 ? "Alice" : "alice",
                             "by the sea", 3,       1251};
        // Both sides get the contact and the 3 for the plain login too, so they must leave them
        // out in the same way.
        testlobby::Bytes expected = testlobby::Login_Bytes(c.type, c.arena, "alice", c.password,
                                                           request.thirdId, "by the sea", 3, 1251);
        ASSERT_EQ(expected.size(), c.length);
        EXPECT_EQ(Built(frame, Build_Login(c.type, request, frame)), expected)
            << int(c.type) << (c.arena ? " arena" : "");
    }

    RankingRecord local{};
    std::strcpy(local.userId, "alice");
    std::strcpy(local.guildName, "Iron Hand");
    local.wins = 9;
    local.points = 1234;
    local.rank = 3;
    HeroItemInventory items{};
    items.items[4][2] = 77;
    testlobby::Bytes ranking(RANKING_RECORD_SIZE), itemBytes(HERO_ITEM_INVENTORY_SIZE);
    Write_Ranking_Record(local, ranking.data());
    Write_Hero_Items(items, itemBytes.data());
    testlobby::Bytes details(LOBBY_RATING_DETAILS_SIZE), result(LOBBY_GAME_RESULT_RECORD_SIZE);
    for (std::size_t i = 0; i < details.size(); ++i) details[i] = static_cast<u8>(i + 1);
    // The cast keeps the low byte, so index 37 gives 259 - 256 = 3. Steps of 7 do not repeat
    // within 256 bytes, so a record copied from the wrong place shows up.
    for (std::size_t i = 0; i < result.size(); ++i) result[i] = static_cast<u8>(i * 7);
    testlobby::Bytes expected =
        testlobby::Game_Result_Bytes(LOBBY_RESULT_LOSS, ranking, itemBytes, details, result);
    ASSERT_EQ(expected.size(), 686u);
    EXPECT_EQ(Built(frame, Build_Game_Result(LOBBY_RESULT_LOSS, local, items, details.data(),
                                             result.data(), frame)),
              expected);

    DropReportRecord drop{};
    drop.count = 2;
    drop.executeFrame = 880;
    std::strcpy(drop.names[0], "bob");
    std::strcpy(drop.names[1], "carol");
    drop.accounts[0] = 1002;
    drop.accounts[1] = 1003;
    // Gets only the two names and accounts in use. The empty slots of the zeroed record must match
    // the lobby's padding, or the 172 bytes differ.
    expected = testlobby::Drop_Report_Bytes(880, {"bob", "carol"}, {1002, 1003});
    ASSERT_EQ(expected.size(), 172u);
    EXPECT_EQ(Built(frame, Build_Drop_Report(drop, frame)), expected);

    GameStartRecord start{};
    start.count = 3;
    std::strcpy(start.userIds[0], "alice");
    std::strcpy(start.userIds[1], "bob");
    std::strcpy(start.userIds[2], "erin");
    start.teams[0] = 1;
    start.teams[1] = 2;
    start.teams[2] = 1;
    start.gameId = 701;
    expected = testlobby::Game_Start_Bytes({"alice", "bob", "erin"}, {1, 2, 1}, 701);
    EXPECT_EQ(Built(frame, Build_Game_Start(start, frame)), expected);

    // The longest text that is accepted, so the comparison covers a chat line at its full 1030
    // bytes.
    const std::string longest(993, 'w');
    ChatLineOut chat{4, 1, "alice", 1005, longest.c_str()};
    expected = testlobby::Chat_Request_Bytes(4, 1, "alice", 1005, longest);
    ASSERT_EQ(expected.size(), 1030u);
    EXPECT_EQ(Built(frame, Build_Chat_Line(chat, frame)), expected);
}

}  // namespace
