// The test lobby's fuller ladders: pages that run past ten ranks and end
// short, the empty answer past the end, and guilds with passwords and
// masters, read by the game's own page readers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/protocol/lobby_answers.h"
#include "online/protocol/lobby_message.h"
#include "tools/lobby/lobby_handler.h"
#include "tools/lobby/lobby_ladders.h"

namespace {

using testlobby::Bytes;

// Asks the lobby's handler directly, without a connection. The session, logged in as alice, and
// the default behaviour are made anew for each request, and only the world carries over between
// calls.
std::vector<Bytes> Field_Answers(testlobby::World& world, const Bytes& request) {
    testlobby::Behaviour behaviour;
    testlobby::Handler handler(world, behaviour);
    testlobby::Session session{true, "alice", 1001, 1, 0};
    std::string log;
    return handler.Answer(session, request, &log);
}

Bytes Field_Page_Request(u8 type, i32 first, i32 last) {
    ByteWriter w;
    w.i32(first).i32(last);
    return testlobby::Frame(type, w);
}

TEST(RankingLadderField, PagesRunPastTenRanksEndShortAndAreEmptyPastTheEnd) {
    testlobby::World world = testlobby::Default_World();
    testlobby::Add_Ladder_Field(world);
    // These minimums stop the test early if the field shrinks, before the table's exact ranks
    // would fail one by one.
    ASSERT_GE(world.users.size(), 25u);
    ASSERT_GE(world.guilds.size(), 15u);
    // The expected counts follow from the ladder's length. With 27 players a page from 21 holds 27
    // - 21 + 1 = 7 records, and one from 31 lies past the end. With 15 guilds the page from 11
    // holds five.
    struct Case {
        u8 type;
        i32 first;
        i32 records;  // -1: the empty answer 147
        i32 lastRank;
    } cases[] = {
        {LOBBY_MSG_LADDER_PAGE_0, 11, 10, 20},      {LOBBY_MSG_LADDER_PAGE_0, 21, 7, 27},
        {LOBBY_MSG_LADDER_PAGE_0, 31, -1, 0},       {LOBBY_MSG_GUILD_LADDER_PAGE_0, 1, 10, 10},
        {LOBBY_MSG_GUILD_LADDER_PAGE_0, 11, 5, 15}, {LOBBY_MSG_GUILD_LADDER_PAGE_0, 16, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " from " + std::to_string(c.first));
        const auto answers = Field_Answers(world, Field_Page_Request(c.type, c.first, c.first + 9));
        ASSERT_EQ(answers.size(), 1u);
        const Bytes& a = answers[0];
        // The empty answer is a type of its own and not a page with no records, so it doesn't go
        // through the page readers.
        if (c.records < 0) {
            EXPECT_EQ(a[4], LOBBY_ANS_LADDER_EMPTY);
            continue;
        }
        ASSERT_EQ(a[4], LOBBY_ANS_LADDER_PAGE);
        i32 count = 0;
        i32 last = 0;
        if (c.type == LOBBY_MSG_LADDER_PAGE_0) {
            RankingRecord page[10];
            ASSERT_TRUE(Read_Ladder_Page(a.data(), static_cast<i32>(a.size()), page, 10, &count));
            // The checks on count keep page[count - 1] from reading ahead of the array when a page
            // comes back empty. The first and last rank together show that the page starts and
            // stops where asked.
            last = count ? page[count - 1].rank : 0;
            EXPECT_EQ(count ? page[0].rank : 0, c.first);
        } else {
            GuildRankingRecord page[10];
            ASSERT_TRUE(
                Read_Guild_Ladder_Page(a.data(), static_cast<i32>(a.size()), page, 10, &count));
            last = count ? page[count - 1].rank : 0;
            EXPECT_EQ(count ? page[0].rank : 0, c.first);
        }
        EXPECT_EQ(count, c.records);
        EXPECT_EQ(last, c.lastRank);
    }
}

TEST(RankingLadderField, FieldGuildsHavePasswordsAndMastersAmongTheirMembers) {
    testlobby::World world = testlobby::Default_World();
    const size_t before = world.guilds.size();
    testlobby::Add_Ladder_Field(world);
    // Starting at the old size limits the checks to the guilds the field added.
    for (size_t i = before; i < world.guilds.size(); ++i) {
        const testlobby::Guild& g = world.guilds[i];
        SCOPED_TRACE(g.name);
        EXPECT_FALSE(g.password.empty());
        EXPECT_LE(g.password.size(), 10u);
        // Asserted, not just expected, because the next line dereferences the same lookup.
        ASSERT_NE(world.FindUser(g.master), nullptr);
        EXPECT_EQ(world.FindUser(g.master)->guild, g.id);
        // The master must be the guild's one listed member, and the user's own guild number has to
        // agree with that list.
        EXPECT_EQ(g.members, std::vector<std::string>{g.master});
    }
    // The default world's ranks stay where they were.
    EXPECT_EQ(world.FindUser("alice")->rank, 1);
    EXPECT_EQ(world.FindGuild(302)->rank, 2);
}

}  // namespace
