// The game's record codecs against the test lobby's, written apart from the
// same field offsets: the same entry gives the same bytes both ways.
#include "online/protocol/lobby_records.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tools/lobby/lobby_world.h"

namespace {

using testlobby::Bytes;

// Reads the lobby's bytes with the game's reader, writes them back with the
// game's writer: the result is the lobby's bytes again.
template <typename Record>
Bytes Game_Round_Trip(const Bytes& lobbyBytes, void (*read)(const u8*, Record*),
                      void (*write)(const Record&, u8*), Record* decoded) {
    *decoded = Record{};
    // The record is zeroed before the read, so a field the reader leaves alone is zero rather than
    // left over. The reader gets a bare pointer and no length: the caller must have checked that
    // the buffer holds a whole record.
    read(lobbyBytes.data(), decoded);
    // The output starts as 0xEE, not zero, so a byte the writer skips shows up as a difference
    // even where the lobby wrote 0.
    Bytes again(lobbyBytes.size(), 0xEE);
    write(*decoded, again.data());
    return again;
}

TEST(LobbyRecordBytes, EveryRecordMatchesTheTestLobbysBytes) {
    // The literal values expected below belong to the default world's entries at these indexes.
    // Reordering or editing that world changes them.
    testlobby::World world = testlobby::Default_World();
    const testlobby::User& alice = world.users[0];
    const testlobby::Game& game = world.games[1];
    const testlobby::Guild& guild = world.guilds[1];
    const testlobby::Channel& channel = world.channels[2];

    ByteWriter w;
    testlobby::Put_Channel(w, channel);
    // An assertion that ends the test, because the reader would run past the end of a buffer that
    // is too short.
    ASSERT_EQ(w.size(), static_cast<std::size_t>(CHANNEL_RECORD_SIZE));
    ChannelRecord c;
    // Equal bytes alone don't prove the layout: a reader and writer sharing the same wrong offset
    // would still reproduce them. The field checks that follow tie each value to its place.
    EXPECT_EQ(Game_Round_Trip(w.data(), Read_Channel_Record, Write_Channel_Record, &c), w.data());
    EXPECT_EQ(c.channelId, 3);
    EXPECT_STREQ(c.name, "Locked Room");
    EXPECT_STREQ(c.password, "door");
    EXPECT_EQ(c.codePage, 1250);

    // A fresh writer for each record, so that size and data cover this one alone.
    w = ByteWriter();
    testlobby::Put_Game(w, game);
    ASSERT_EQ(w.size(), static_cast<std::size_t>(LOBBY_GAME_RECORD_SIZE));
    LobbyGameRecord g;
    EXPECT_EQ(Game_Round_Trip(w.data(), Read_Lobby_Game_Record, Write_Lobby_Game_Record, &g),
              w.data());
    EXPECT_EQ(g.gameId, 502);
    EXPECT_EQ(g.state, 1);
    EXPECT_EQ(g.port, 2300);
    EXPECT_STREQ(g.name, "Closed Ranks");
    EXPECT_STREQ(g.password, "pass");
    EXPECT_EQ(g.maxPlayers, 4);
    // inet_addr gives the address in network byte order, so the decoded field has to hold it in
    // that order too, without conversion to the host's.
    EXPECT_EQ(g.hostAddress, inet_addr("127.0.0.4"));
    EXPECT_EQ(g.flags, 2);
    EXPECT_EQ(g.codePage, 1252);

    w = ByteWriter();
    testlobby::Put_Guild(w, guild);
    ASSERT_EQ(w.size(), static_cast<std::size_t>(GUILD_RECORD_SIZE));
    GuildRecord gr;
    EXPECT_EQ(Game_Round_Trip(w.data(), Read_Guild_Record, Write_Guild_Record, &gr), w.data());
    EXPECT_EQ(gr.guildId, 302);
    EXPECT_STREQ(gr.name, "Night Watch");
    EXPECT_STREQ(gr.password, "moon");

    w = ByteWriter();
    testlobby::Put_Ranking(w, alice, "Iron Hand");
    ASSERT_EQ(w.size(), static_cast<std::size_t>(RANKING_RECORD_SIZE));
    RankingRecord r;
    EXPECT_EQ(Game_Round_Trip(w.data(), Read_Ranking_Record, Write_Ranking_Record, &r), w.data());
    EXPECT_STREQ(r.userId, "alice");
    EXPECT_STREQ(r.guildName, "Iron Hand");
    EXPECT_EQ(r.wins, alice.wins);
    EXPECT_EQ(r.games, alice.games);
    EXPECT_EQ(r.points, 1500);
    EXPECT_EQ(r.rank, 1);
    EXPECT_EQ(r.guildId, 301);

    w = ByteWriter();
    testlobby::Put_Guild_Ranking(w, guild);
    ASSERT_EQ(w.size(), static_cast<std::size_t>(GUILD_RANKING_RECORD_SIZE));
    GuildRankingRecord gk;
    EXPECT_EQ(Game_Round_Trip(w.data(), Read_Guild_Ranking_Record, Write_Guild_Ranking_Record, &gk),
              w.data());
    EXPECT_STREQ(gk.secondText, "NW");
    EXPECT_EQ(gk.points, 1000);
    EXPECT_EQ(gk.rank, 2);

    w = ByteWriter();
    testlobby::Put_User_Info(w, alice, "Iron Hand");
    ASSERT_EQ(w.size(), static_cast<std::size_t>(USER_INFO_RECORD_SIZE));
    UserInfoRecord ui;
    EXPECT_EQ(Game_Round_Trip(w.data(), Read_User_Info_Record, Write_User_Info_Record, &ui),
              w.data());
    EXPECT_STREQ(ui.userId, "alice");
    EXPECT_EQ(ui.points, 1500);
    EXPECT_EQ(ui.ladderRank, 1);
    EXPECT_STREQ(ui.guildName, "Iron Hand");

    w = ByteWriter();
    // This takes the first guild, not the second one used above: its master is alice, and its name
    // is the one passed in with her records.
    testlobby::Put_Guild_Info(w, world.guilds[0]);
    ASSERT_EQ(w.size(), static_cast<std::size_t>(GUILD_INFO_RECORD_SIZE));
    GuildInfoRecord gi;
    EXPECT_EQ(Game_Round_Trip(w.data(), Read_Guild_Info_Record, Write_Guild_Info_Record, &gi),
              w.data());
    EXPECT_EQ(gi.members, 2);
    EXPECT_STREQ(gi.guildName, "Iron Hand");
    EXPECT_EQ(gi.wins, 12);
    EXPECT_STREQ(gi.masterId, "alice");

    w = ByteWriter();
    testlobby::Put_User_Op(w, alice, USER_OP_UPDATE_STATUS);
    ASSERT_EQ(w.size(), static_cast<std::size_t>(USER_LIST_RECORD_SIZE));
    UserListRecord u;
    EXPECT_EQ(Game_Round_Trip(w.data(), Read_User_List_Record, Write_User_List_Record, &u),
              w.data());
    EXPECT_EQ(u.account, 1001);
    EXPECT_EQ(u.operation, USER_OP_UPDATE_STATUS);
    EXPECT_EQ(u.address, inet_addr("127.0.0.1"));
    EXPECT_EQ(u.channelId, 1);
    EXPECT_STREQ(u.userId, "alice");
    EXPECT_EQ(u.codePage, 1252);
}

TEST(LobbyRecordBytes, ListRecordsCarryTheirOperationBeforeTheRecord) {
    GameListRecord game{};
    game.operation = LIST_OP_UPDATE;
    game.game.gameId = 77;
    ChannelListRecord channel{};
    channel.operation = LIST_OP_REMOVE;
    channel.channel.channelId = 9;
    GuildListRecord guild{};
    guild.operation = LIST_OP_UPDATE;
    guild.guildId = 5;
    std::strcpy(guild.name, "Five");
    std::strcpy(guild.password, "pw");
    // One buffer takes all three writes, so it must be as long as the longest of them. The ids
    // differ (77, 9, 5), so a byte left by the previous write can't satisfy the next check.
    u8 bytes[CHANNEL_LIST_RECORD_SIZE] = {};

    Write_Game_List_Record(game, bytes);
    EXPECT_EQ(bytes[0], LIST_OP_UPDATE);
    // The id follows the one-byte operation with its low byte first, so a value below 256 can be
    // read from this single byte.
    EXPECT_EQ(bytes[1], 77);
    Write_Channel_List_Record(channel, bytes);
    EXPECT_EQ(bytes[0], LIST_OP_REMOVE);
    EXPECT_EQ(bytes[1], 9);
    Write_Guild_List_Record(guild, bytes);
    EXPECT_EQ(bytes[0], LIST_OP_UPDATE);
    EXPECT_EQ(bytes[1], 5);
    // The name starts at 5, after one operation byte and a four-byte id. The password starts at
    // 46, which leaves the name 41 bytes: 40 characters and the terminator.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 5), "Five");
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 46), "pw");
    GuildListRecord back{};
    Read_Guild_List_Record(bytes, &back);
    EXPECT_EQ(back.guildId, 5);
    EXPECT_STREQ(back.password, "pw");
}

TEST(LobbyRecordBytes, TextsFillingTheirFieldsEndInsideThemOnRead) {
    // Every byte non-zero: each text field is read one short of its width.
    std::vector<u8> full(CHANNEL_LIST_RECORD_SIZE, 'z');
    LobbyGameRecord g;
    Read_Lobby_Game_Record(full.data(), &g);
    // With no zero in the input, the terminator has to come from the reader. A length of 20 means
    // a 21-byte field whose last byte is given up.
    EXPECT_EQ(std::strlen(g.name), 20u);
    EXPECT_EQ(std::strlen(g.password), 10u);
    ChannelRecord c;
    Read_Channel_Record(full.data(), &c);
    EXPECT_EQ(std::strlen(c.name), 40u);
    EXPECT_EQ(std::strlen(c.password), 10u);
    RankingRecord r;
    Read_Ranking_Record(full.data(), &r);
    EXPECT_EQ(std::strlen(r.userId), 15u);
    EXPECT_EQ(std::strlen(r.guildName), 40u);
    UserInfoRecord ui;
    Read_User_Info_Record(full.data(), &ui);
    // The user id is wider here: 32 bytes, against 16 in the ranking, guild info and user list
    // records.
    EXPECT_EQ(std::strlen(ui.userId), 31u);
    GuildInfoRecord gi;
    Read_Guild_Info_Record(full.data(), &gi);
    EXPECT_EQ(std::strlen(gi.masterId), 15u);
    UserListRecord u;
    Read_User_List_Record(full.data(), &u);
    EXPECT_EQ(std::strlen(u.userId), 15u);
}

TEST(LobbyRecordBytes, LongTextsAreCutAndUnusedBytesPassThrough) {
    LobbyGameRecord g{};
    std::memset(g.name, 'n', sizeof g.name);  // no terminator in memory
    // Distinct non-zero values, so a shifted or dropped byte can't go unnoticed.
    for (int i = 0; i < 127; ++i) g.passThrough[i] = static_cast<u8>(i + 1);
    u8 bytes[LOBBY_GAME_RECORD_SIZE];
    Write_Lobby_Game_Record(g, bytes);
    // The name field covers bytes 8 to 28. Its twentieth character lands at 27, and the writer
    // puts a zero at 28 although the name in memory has none.
    EXPECT_EQ(bytes[8 + 19], 'n');
    EXPECT_EQ(bytes[28], 0);
    // The passed-through bytes start at 46, so index 0 (value 1) is here and index 126 (value 127)
    // is at 46 + 126 = 172.
    EXPECT_EQ(bytes[46], 1);
    EXPECT_EQ(bytes[172], 127);
    LobbyGameRecord back;
    Read_Lobby_Game_Record(bytes, &back);
    EXPECT_EQ(std::memcmp(back.passThrough, g.passThrough, sizeof g.passThrough), 0);
}

}  // namespace
