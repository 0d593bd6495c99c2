// The game's answer readers on the test lobby's frames, good and hostile:
// whole records inside the frame, texts inside their field or the frame.
#include "online/protocol/lobby_answers.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/fuzz_seed.h"
#include "tools/lobby/lobby_handler.h"
#include "tools/lobby/lobby_pushes.h"

namespace {

using testlobby::Bytes;

// Frames come from the test lobby, either as its answers to requests or from builders that damage
// them on purpose, and go to the game's readers as a pointer and a length. A reader's return value
// says whether the frame could be read; the status or count inside is checked separately. In these
// frames the type is at offset 4 and the payload starts at offset 7, which is why tests patch or
// compare those bytes directly. The last test checks no reader but gathers such frames into seed
// files.
i32 Size(const Bytes& b) {
    return static_cast<i32>(b.size());
}

// The lobby's answers to one request frame built by hand.
std::vector<Bytes> Lobby_Answers(testlobby::World& world, testlobby::Behaviour& behaviour,
                                 const Bytes& request) {
    // Handler and session are new for each call, so a session change made by one request does not
    // reach the next. The player is "alice" with account 1001, which the game answer's profile is
    // checked against later. The log is dropped.
    testlobby::Handler handler(world, behaviour);
    testlobby::Session session{true, "alice", 1001, 1, 0};
    std::string log;
    return handler.Answer(session, request, &log);
}

// The payload is the values in order, four bytes each: Request(3, {2, 4}) carries eight payload
// bytes, and an empty list gives a frame without payload.
Bytes Request(u8 type, std::vector<i32> values) {
    ByteWriter w;
    for (i32 v : values) w.i32(v);
    return testlobby::Frame(type, w);
}

// Every reader here must compare the announced count with the bytes really in the frame before it
// touches a record.
TEST(LobbyAnswerReaders, CountsPastTheFrameAreRefused) {
    i32 count = -1;
    i32 copied = -1;
    for (u8 type : {121, 127, 131, 141}) {
        // One reader serves all four list types, so the record size has to be picked to match the
        // type; it decides how many records the frame can hold.
        const i32 size = type == 121   ? USER_LIST_RECORD_SIZE
                         : type == 127 ? GAME_LIST_RECORD_SIZE
                         : type == 131 ? CHANNEL_LIST_RECORD_SIZE
                                       : GUILD_LIST_RECORD_SIZE;
        Bytes f = testlobby::Count_Past_Frame(type);
        EXPECT_FALSE(Read_List_Count(f.data(), Size(f), size, &count)) << int(type);
        // One record fewer announced: taken.
        f[7] = 2;
        // The count is a little-endian number at the start of the payload, so offset 7 is its
        // lowest byte. With 2 announced, the records fit the unchanged frame.
        EXPECT_TRUE(Read_List_Count(f.data(), Size(f), size, &count)) << int(type);
        EXPECT_EQ(count, 2);
        // With 0xFF in the count's highest byte, at offset 10, the number is negative whatever its
        // other bytes hold. A reader that checked only the upper limit would let it through.
        f[7] = 0xFF;
        f[10] = 0xFF;  // -1
        EXPECT_FALSE(Read_List_Count(f.data(), Size(f), size, &count)) << int(type);
    }
    RankingRecord page[10];
    // The same frame goes to both ladder readers. Each has room for ten records, so it is the
    // frame's own length that must cause the refusal.
    Bytes ladder = testlobby::Count_Past_Frame(120);
    EXPECT_FALSE(Read_Ladder_Page(ladder.data(), Size(ladder), page, 10, &count));
    GuildRankingRecord guildPage[10];
    EXPECT_FALSE(Read_Guild_Ladder_Page(ladder.data(), Size(ladder), guildPage, 10, &count));

    char names[8][LOBBY_USER_ID_FIELD];
    MemberPage members{};
    Bytes memberPage = testlobby::Count_Past_Frame(145);
    EXPECT_FALSE(
        Read_Member_Page(memberPage.data(), Size(memberPage), &members, names, 8, &copied));
    Bytes users = testlobby::Count_Past_Frame(testlobby::CHANNEL_USERS_TYPE);
    EXPECT_FALSE(Read_Channel_Users(users.data(), Size(users), names, 8, &count, &copied));
}

TEST(LobbyAnswerReaders, LadderPagesFromTheLobbyAreReadWhole) {
    testlobby::World world = testlobby::Default_World();
    testlobby::Behaviour behaviour;
    // The two values are the first and last rank, both included: 2 to 4 gives three records, with
    // rank 2 first.
    auto answers = Lobby_Answers(world, behaviour, Request(3, {2, 4}));
    ASSERT_EQ(answers.size(), 1u);
    RankingRecord page[10];
    i32 count = 0;
    ASSERT_TRUE(Read_Ladder_Page(answers[0].data(), Size(answers[0]), page, 10, &count));
    ASSERT_EQ(count, 3);
    EXPECT_STREQ(page[0].userId, "bob");
    EXPECT_EQ(page[0].rank, 2);
    EXPECT_STREQ(page[2].userId, "carol");
    // The caller's room bounds what is copied.
    ASSERT_TRUE(Read_Ladder_Page(answers[0].data(), Size(answers[0]), page, 1, &count));
    // For ladder pages the count is what was copied, not the three records in the frame.
    // Read_Channel_Users differs: it reports the two numbers apart.
    EXPECT_EQ(count, 1);
    // Past the ladder's end: the empty page.
    answers = Lobby_Answers(world, behaviour, Request(10, {50, 60}));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0][4], LOBBY_ANS_LADDER_EMPTY);
    // Seven bytes is the bare header: the empty page is told by its type alone and carries no
    // count.
    EXPECT_EQ(answers[0].size(), 7u);

    // Ten ranks are asked for but the world has two guilds, so the page is shorter than the range.
    answers = Lobby_Answers(world, behaviour, Request(45, {1, 10}));
    GuildRankingRecord guilds[10];
    ASSERT_TRUE(Read_Guild_Ladder_Page(answers[0].data(), Size(answers[0]), guilds, 10, &count));
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(guilds[0].guildName, "Iron Hand");
    EXPECT_STREQ(guilds[1].secondText, "NW");
}

TEST(LobbyAnswerReaders, GuildInformationAndMemberPagesStayInsideTheirFrames) {
    testlobby::World world = testlobby::Default_World();
    // 118 names added to the guild's own two make 120 members, enough to fill two pages of 60.
    for (int i = 0; i < 118; ++i) world.guilds[0].members.push_back("m" + std::to_string(i));
    testlobby::Behaviour behaviour;
    auto answers = Lobby_Answers(world, behaviour, Request(44, {301}));
    // One request brings three frames: the guild information, then the two member pages.
    ASSERT_EQ(answers.size(), 3u);
    GuildInfoRecord info{};
    ASSERT_TRUE(Read_Guild_Info_Answer(answers[0].data(), Size(answers[0]), &info));
    EXPECT_EQ(info.members, 120);
    EXPECT_STREQ(info.masterId, "alice");
    char names[100][LOBBY_USER_ID_FIELD];
    MemberPage page{};
    i32 copied = 0;
    ASSERT_TRUE(Read_Member_Page(answers[1].data(), Size(answers[1]), &page, names, 100, &copied));
    EXPECT_EQ(page.count, 60);
    EXPECT_EQ(page.lastPage, 0);
    EXPECT_EQ(copied, 60);
    EXPECT_STREQ(names[0], "alice");
    // The second page is written behind the first 60 names, so the room passed is 100 - 60 = 40.
    // The page holds 60 names; the reader must stop at 40 or it would write past the array.
    ASSERT_TRUE(
        Read_Member_Page(answers[2].data(), Size(answers[2]), &page, names + 60, 40, &copied));
    EXPECT_EQ(page.lastPage, 1);
    EXPECT_EQ(copied, 40);
    // Two members come before the added ones, so index 2 is "m0" and index 99 is "m97".
    EXPECT_STREQ(names[99], "m97");

    // Another status than 6 is no guild information.
    answers = Lobby_Answers(world, behaviour, Request(44, {999}));
    EXPECT_FALSE(Read_Guild_Info_Answer(answers[0].data(), Size(answers[0]), &info));

    answers = Lobby_Answers(world, behaviour, Request(51, {1}));
    i32 count = 0;
    // With room for two names, count still gives the channel's three users while copied gives the
    // names stored.
    ASSERT_TRUE(Read_Channel_Users(answers[0].data(), Size(answers[0]), names, 2, &count, &copied));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(copied, 2);
    EXPECT_STREQ(names[1], "bob");
}

TEST(LobbyAnswerReaders, UnterminatedTextsAreRefusedOrCutInsideTheirField) {
    ChatLineIn chat{};
    // A chat line or notice whose text never ends inside the frame is refused as a whole.
    Bytes f = testlobby::Unterminated_Chat();
    EXPECT_FALSE(Read_Chat_Line(f.data(), Size(f), &chat));
    NoticeMessage notice{};
    f = testlobby::Unterminated_Notice();
    EXPECT_FALSE(Read_Notice(f.data(), Size(f), &notice));

    f = testlobby::Unterminated_Game_Fields();
    i32 count = 0;
    // Game texts sit in fields of fixed size, so the frame is accepted and the texts are cut
    // instead. This check has to come first: the record reader below gets no frame length and
    // returns no result.
    ASSERT_TRUE(Read_List_Count(f.data(), Size(f), GAME_LIST_RECORD_SIZE, &count));
    GameListRecord game{};
    Read_Game_List_Record(List_Record_At(f.data(), 0, GAME_LIST_RECORD_SIZE), &game);
    // Equality with exactly 20 letters shows that the reader adds a terminator of its own; without
    // one the string would run on into the bytes behind the name. The password is held to the same
    // at 10.
    EXPECT_EQ(std::string(game.game.name), std::string(20, 'G'));
    EXPECT_EQ(std::string(game.game.password), std::string(10, 'P'));

    // The sender's 30 letters are stored as 23. The text after it still arrives whole, so the
    // reader must step over the full name sent, not over the shortened copy.
    f = testlobby::Chat_Frame(CHAT_KIND_WHISPER, std::string(30, 's'), "psst");
    ASSERT_TRUE(Read_Chat_Line(f.data(), Size(f), &chat));
    EXPECT_EQ(chat.kind, CHAT_KIND_WHISPER);
    EXPECT_EQ(std::string(chat.senderId), std::string(23, 's'));
    EXPECT_STREQ(chat.text, "psst");

    // A notice keeps its first 256 characters.
    f = testlobby::Notice_Frame(NOTICE_OP_SET, 9, std::string(400, 'n'));
    ASSERT_TRUE(Read_Notice(f.data(), Size(f), &notice));
    EXPECT_EQ(notice.slot, 9);
    EXPECT_EQ(std::strlen(notice.text), 256u);
}

TEST(LobbyAnswerReaders, ChunkReaderRefusesWhatLiesOutsideTheFrame) {
    struct Case {
        testlobby::ChunkFault fault;
        // The return value expected from the reader.
        bool read;
    };
    // The reader takes a chunk whose fields fit the frame; offsets against
    // the total and names are for whoever assembles the file.
    for (Case c : {Case{testlobby::ChunkFault::NegativeLength, false},
                   Case{testlobby::ChunkFault::PastFrame, false},
                   Case{testlobby::ChunkFault::UnterminatedName, false},
                   Case{testlobby::ChunkFault::PastTotal, true},
                   Case{testlobby::ChunkFault::FolderName, true},
                   Case{testlobby::ChunkFault::HugeTotal, true}}) {
        Bytes f = testlobby::Bad_Chunk(c.fault)[0];
        FileChunk chunk{};
        EXPECT_EQ(Read_File_Chunk(f.data(), Size(f), &chunk), c.read) << int(c.fault);
    }
    // Seven bytes in pieces of four give two frames, and the first one here holds the end of the
    // file. Its end offset 7 less its length 3 gives a start at 4, so its data begins with the
    // fifth byte, 5.
    std::vector<Bytes> file = testlobby::File_Frames("notes.txt", {1, 2, 3, 4, 5, 6, 7}, 4, true);
    ASSERT_EQ(file.size(), 2u);
    FileChunk chunk{};
    ASSERT_TRUE(Read_File_Chunk(file[0].data(), Size(file[0]), &chunk));
    EXPECT_EQ(chunk.endOffset, 7);
    EXPECT_EQ(chunk.totalSize, 7);
    EXPECT_EQ(chunk.chunkLength, 3);
    EXPECT_STREQ(chunk.name, "notes.txt");
    EXPECT_EQ(chunk.data[0], 5);
    EXPECT_EQ(chunk.data[2], 7);
}

// Each answer is read once whole and once with its last byte withheld. The frame itself stays the
// same, so the refusal must come from the length passed in, not from the length in the header.
TEST(LobbyAnswerReaders, FixedAnswersNeedTheirWholeLength) {
    testlobby::World world = testlobby::Default_World();
    testlobby::Behaviour behaviour;
    // The two addresses and the two ports all differ, so a reader that swapped the update and
    // report fields would fail the checks.
    behaviour.updateAddress = inet_addr("127.0.0.9");
    behaviour.updatePort = 6302;
    behaviour.reportAddress = inet_addr("127.0.0.8");
    behaviour.reportPort = 6112;
    // The frame is copied out of the returned list, which is gone at the end of this statement.
    Bytes info = Lobby_Answers(world, behaviour, testlobby::Frame(58, ByteWriter()))[0];
    ServerInfo server{};
    ASSERT_TRUE(Read_Server_Info(info.data(), Size(info), &server));
    EXPECT_EQ(server.updateAddress, inet_addr("127.0.0.9"));
    EXPECT_EQ(server.updatePort, 6302);
    EXPECT_EQ(server.reportAddress, inet_addr("127.0.0.8"));
    EXPECT_EQ(server.reportPort, 6112);
    EXPECT_FALSE(Read_Server_Info(info.data(), Size(info) - 1, &server));

    Bytes join = Lobby_Answers(world, behaviour, Request(15, {501}))[0];
    ASSERT_EQ(join.size(), static_cast<std::size_t>(LOBBY_GAME_ANSWER_LENGTH));
    GameAnswer game{};
    ASSERT_TRUE(Read_Game_Answer(join.data(), Size(join), &game));
    EXPECT_EQ(game.status, 1);
    EXPECT_EQ(game.profile.account, 1001);
    EXPECT_EQ(game.profile.values[ONLINE_PROFILE_RATING], 1500);
    EXPECT_EQ(game.game.gameId, 501);
    EXPECT_FALSE(Read_Game_Answer(join.data(), Size(join) - 1, &game));

    Bytes guild = Lobby_Answers(world, behaviour, Request(41, {302}))[0];
    GuildAnswer g{};
    ASSERT_TRUE(Read_Guild_Answer(guild.data(), Size(guild), &g));
    EXPECT_EQ(g.status, 1);
    EXPECT_STREQ(g.guild.name, "Night Watch");
    EXPECT_FALSE(Read_Guild_Answer(guild.data(), Size(guild) - 1, &g));

    Bytes channel = Lobby_Answers(world, behaviour, Request(31, {2}))[0];
    ChannelAnswer c{};
    ASSERT_TRUE(Read_Channel_Answer(channel.data(), Size(channel), &c));
    EXPECT_EQ(c.channel.channelId, 2);
    EXPECT_FALSE(Read_Channel_Answer(channel.data(), Size(channel) - 1, &c));

    Bytes user = Lobby_Answers(world, behaviour, Request(5, {1004}))[0];
    UserInfoRecord u{};
    ASSERT_TRUE(Read_User_Info_Answer(user.data(), Size(user), &u));
    EXPECT_STREQ(u.userId, "dave");
    EXPECT_STREQ(u.guildName, "Night Watch");
    // An account the lobby does not know still gets an answer of full length. The reader succeeds,
    // and the empty user id is the only sign that nobody was found; u held "dave" before, so the
    // old id must be overwritten.
    user = Lobby_Answers(world, behaviour, Request(5, {77}))[0];
    ASSERT_TRUE(Read_User_Info_Answer(user.data(), Size(user), &u));
    EXPECT_EQ(u.userId[0], '\0');
    EXPECT_FALSE(Read_User_Info_Answer(user.data(), Size(user) - 1, &u));

    // A taken guild name: refused with the lobby's number.
    GuildRecord taken{};
    std::strcpy(taken.name, "Iron Hand");
    u8 record[GUILD_RECORD_SIZE];
    // The record is written out as GUILD_RECORD_SIZE bytes in the layout sent to the lobby, rather
    // than copied from the struct's memory.
    Write_Guild_Record(taken, record);
    ByteWriter payload;
    payload.bytes(record, sizeof record);
    Bytes create = testlobby::Frame(40, payload);
    Bytes refused = Lobby_Answers(world, behaviour, create)[0];
    // Reading succeeds although the lobby refused: the return value speaks for the frame, the
    // status for the request. The number is compared with the one set in behaviour.
    ASSERT_TRUE(Read_Guild_Answer(refused.data(), Size(refused), &g));
    EXPECT_EQ(g.status, GUILD_STATUS_REFUSED);
    EXPECT_EQ(g.number, behaviour.guildRefusalNumber);
}

TEST(LobbyAnswerReaders, UnknownStatusesAreReadAsTheyCame) {
    // These four answers carry their status in the first payload byte. A status of 99 must come
    // through as a successful read, leaving the caller to decide what to do with it; guild
    // information is stricter and takes only status 6.
    for (u8 type : {126, 130, 140, 148}) {
        Bytes f = testlobby::Unknown_Status(type);
        EXPECT_EQ(f[7], 99);
        GameAnswer game{};
        ChannelAnswer channel{};
        GuildAnswer guild{};
        LoginAnswer login{};
        // Each type goes to its own reader with its own record, and any type besides the first
        // three falls to the login reader.
        bool read = type == 126   ? Read_Game_Answer(f.data(), Size(f), &game)
                    : type == 130 ? Read_Channel_Answer(f.data(), Size(f), &channel)
                    : type == 140 ? Read_Guild_Answer(f.data(), Size(f), &guild)
                                  : Read_Login_Answer(f.data(), Size(f), &login);
        EXPECT_TRUE(read) << int(type);
    }
}

// The lobby's answers to every request and its hostile frames, as seeds of
// the frame fuzz target (kept when TORV_FUZZ_SEEDS names a folder).
TEST(LobbyAnswerReaders, LobbyFramesMakeFuzzSeeds) {
    testlobby::World world = testlobby::Default_World();
    testlobby::Behaviour behaviour;
    // All frames are joined end to end into one string, so the seed is a stream of many frames
    // rather than a single one.
    std::string answers;
    for (const Bytes& request :
         {Request(2, {}), Request(3, {1, 5}), Request(45, {1, 2}), Request(5, {1001}),
          Request(13, {}), Request(16, {}), Request(33, {}), Request(43, {}), Request(15, {501}),
          Request(31, {2}), Request(41, {301}), Request(44, {301}), Request(49, {}),
          Request(51, {1}), Request(58, {})})
        for (const Bytes& a : Lobby_Answers(world, behaviour, request))
            answers.append(a.begin(), a.end());
    // Chat, notice and file frames are built directly and added to the same stream as the answers
    // to requests.
    Bytes chat = testlobby::Chat_Frame(0, "bob", "hello");
    Bytes notice = testlobby::Notice_Frame(0, 2, "news");
    answers.append(chat.begin(), chat.end());
    answers.append(notice.begin(), notice.end());
    for (const Bytes& f : testlobby::File_Frames("a.txt", {1, 2, 3, 4, 5}, 2, true))
        answers.append(f.begin(), f.end());
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("lobby_frames", "answers", answers));

    // The damaged frames get a seed of their own, apart from the good ones.
    std::string hostile;
    for (u8 type : {120, 121, 127, 131, 141, 145}) {
        Bytes f = testlobby::Count_Past_Frame(type);
        hostile.append(f.begin(), f.end());
    }
    for (const Bytes& f : {testlobby::Unterminated_Chat(), testlobby::Unterminated_Notice(),
                           testlobby::Unterminated_Game_Fields(), testlobby::Unknown_Status(126)})
        hostile.append(f.begin(), f.end());
    // Here every frame of a damaged file is added, while the chunk test above reads only the
    // first.
    for (auto fault : {testlobby::ChunkFault::PastFrame, testlobby::ChunkFault::UnterminatedName,
                       testlobby::ChunkFault::NegativeLength})
        for (const Bytes& f : testlobby::Bad_Chunk(fault)) hostile.append(f.begin(), f.end());
    EXPECT_TRUE(test_support::Keep_Fuzz_Seed("lobby_frames", "hostile", hostile));

    // Frames before one whose length closes the connection.
    for (const Bytes& end : {testlobby::Oversized_Frame(), testlobby::Short_Length_Frame(3)}) {
        // The closing frame stands between two good ones: the chat line is complete before it, and
        // the notice gives the stream bytes that follow it.
        std::string closing(chat.begin(), chat.end());
        closing.append(end.begin(), end.end());
        closing.append(notice.begin(), notice.end());
        // The size picks the seed's name, so the two streams are kept under different names: a
        // frame of more than the seven header bytes is the oversized one.
        EXPECT_TRUE(test_support::Keep_Fuzz_Seed(
            "lobby_frames", end.size() > 7 ? "oversized" : "short_length", closing));
    }
}

}  // namespace
