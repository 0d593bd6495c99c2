// The ignore list: five users at most, oldest pushed out by a sixth, names
// compared without case, the whole 20-character field, and the toggle the
// user rows use.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/shell/shell_hooks.h"
#include "netgame/room/room_front_hooks.h"
#include "online/chat/ignore_list.h"
#include "online/chat/lobby_chat.h"
#include "online/chat/word_filter.h"
#include "online/client/lobby_client.h"
#include "online/requests/online_requests.h"

namespace {

// The list and the chat hooks are global and outlive a test. The list is therefore cleared on both
// sides of each test, and the hooks go back to their defaults so that no recorder set by one test
// is called in the next.
class ChatIgnoreList : public ::testing::Test {
  protected:
    void SetUp() override { Clear_Ignore_List(); }
    void TearDown() override {
        Clear_Ignore_List();
        Lobby_Chat_Hooks = LobbyChatHooks{};
    }
};

TEST_F(ChatIgnoreList, ASixthUserPushesOutTheFirstAndReportsIt) {
    const char* names[] = {"ann", "ben", "cid", "dee", "eve"};
    for (i32 k = 0; k < 5; ++k) {
        // -7 is none of the accounts added here (100 to 104), so a write to the out arguments
        // would show even when it wrote a listed user.
        i32 account = -7;
        char name[IGNORE_NAME_SIZE + 1] = "untouched";
        ASSERT_EQ(Ignore_List.Add(100 + k, names[k], &account, name), 1);
        EXPECT_EQ(account, -7) << "nobody is pushed out while five fit";
        EXPECT_STREQ(name, "untouched");
    }
    i32 account = 0;
    char name[IGNORE_NAME_SIZE + 1] = {};
    // The return value is 1 here as well: it tells that fay is listed, not whether somebody had to
    // go. Only the out arguments tell that.
    ASSERT_EQ(Ignore_List.Add(105, "fay", &account, name), 1);
    EXPECT_EQ(account, 100);
    EXPECT_STREQ(name, "ann");
    EXPECT_EQ(Ignore_List.Count(), 5);
    EXPECT_EQ(Is_Ignored(100, "ann"), 0);
    EXPECT_EQ(Is_Ignored(105, "fay"), 1);
    EXPECT_EQ(Is_Ignored(101, "ben"), 1);
    // Without out arguments the oldest still goes.
    ASSERT_EQ(Ignore_List.Add(106, "gus", nullptr, nullptr), 1);
    // Account -1 matches by name alone, so this fails to find ben under any account. The list now
    // runs cid, dee, eve, fay, gus.
    EXPECT_EQ(Is_Ignored(-1, "ben"), 0);
    EXPECT_EQ(Ignore_List.Count(), 5);
}

TEST_F(ChatIgnoreList, MatchingTakesTheNameWithoutCaseAndTheAccountUnlessMinusOne) {
    ASSERT_EQ(Ignore_List.Add(42, "Mallory", nullptr, nullptr), 1);
    // Adding a listed user again returns 1 like a first add, so the count is what shows that no
    // second entry was made.
    ASSERT_EQ(Ignore_List.Add(42, "MALLORY", nullptr, nullptr), 1) << "listed already";
    EXPECT_EQ(Ignore_List.Count(), 1);
    // Both parts must match: 43 fails on the account although the name is right. The name must
    // match over its full length, so neither the shorter "Mallor" nor the longer "Mallory2" finds
    // the entry.
    struct Case {
        i32 account;
        const char* name;
        i32 listed;
    } cases[] = {{42, "mallory", 1}, {-1, "mAlLoRy", 1},  {43, "Mallory", 0},
                 {42, "Mallor", 0},  {-1, "Mallory2", 0}, {-1, "", 0}};
    for (const Case& c : cases) EXPECT_EQ(Is_Ignored(c.account, c.name), c.listed) << c.name;
    EXPECT_EQ(Is_Ignored(-1, nullptr), 0);
}

TEST_F(ChatIgnoreList, ATwentyCharacterNameIsKeptWhole) {
    const std::string twenty = "abcdefghijklmnopqrst";
    ASSERT_EQ(Ignore_List.Add(7, twenty.c_str(), nullptr, nullptr), 1);
    EXPECT_EQ(Is_Ignored(-1, twenty.c_str()), 1);
    EXPECT_EQ(Is_Ignored(-1, "ABCDEFGHIJKLMNOPQRST"), 1);
    // One letter short of the stored name: a comparison that stopped at the end of the shorter
    // name would wrongly match.
    EXPECT_EQ(Is_Ignored(-1, "abcdefghijklmnopqrs"), 0);
    // Pushed out later, the name comes back whole and terminated.
    for (i32 k = 0; k < 4; ++k)
        Ignore_List.Add(k, ("u" + std::to_string(k)).c_str(), nullptr, nullptr);
    i32 account = 0;
    char name[IGNORE_NAME_SIZE + 1];
    // Filled with 'x' so that a missing terminator shows: the string built from the buffer would
    // then run past the twenty letters. The four users added above make five with account 7, so
    // "last" is the one that pushes it out.
    std::memset(name, 'x', sizeof name);
    ASSERT_EQ(Ignore_List.Add(9, "last", &account, name), 1);
    EXPECT_EQ(account, 7);
    EXPECT_EQ(std::string(name), twenty);
}

TEST_F(ChatIgnoreList, EmptyNamesAreRefusedAndRemovalKeepsTheOrder) {
    EXPECT_EQ(Ignore_List.Add(1, "", nullptr, nullptr), 0);
    EXPECT_EQ(Ignore_List.Add(1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Ignore_List.Count(), 0);
    for (const char* n : {"a1", "b2", "c3", "d4", "e5"}) Ignore_List.Add(-1, n, nullptr, nullptr);
    // The oldest, a middle one and the youngest leave; the rest stay linked
    // oldest first, as the next push-out shows.
    Ignore_List.Remove(-1, "A1");
    Ignore_List.Remove(-1, "c3");
    Ignore_List.Remove(-1, "e5");
    // Removing a name that is not listed changes nothing: five less three leaves two.
    Ignore_List.Remove(-1, "nobody");
    EXPECT_EQ(Ignore_List.Count(), 2);
    // These fill the list to b2, d4, f6, g7, h8. The next two adds must then push out b2 and d4,
    // in that order, which fails if a removal broke a link or changed the order.
    for (const char* n : {"f6", "g7", "h8"}) Ignore_List.Add(-1, n, nullptr, nullptr);
    i32 account = 0;
    char name[IGNORE_NAME_SIZE + 1] = {};
    Ignore_List.Add(-1, "i9", &account, name);
    EXPECT_STREQ(name, "b2");
    Ignore_List.Add(-1, "j10", &account, name);
    EXPECT_STREQ(name, "d4");
    Clear_Ignore_List();
    EXPECT_EQ(Ignore_List.Count(), 0);
    EXPECT_EQ(Is_Ignored(-1, "f6"), 0);
}

// The hook's lambda captures nothing, so it records into this variable. It outlives the test,
// which is why the test empties it first.
std::vector<std::pair<i32, std::string>> Chat_Ignore_Unmarked;

TEST_F(ChatIgnoreList, TheToggleRemovesAListedUserAndUnmarksTheOnePushedOut) {
    Chat_Ignore_Unmarked.clear();
    Lobby_Chat_Hooks.unmarkIgnoredRow = [](Control*, i32 account, const char* name) {
        Chat_Ignore_Unmarked.emplace_back(account, name);
    };
    // The toggle returns 1 when the user ends up listed, and 0 when he was freed or refused.
    for (i32 k = 0; k < 5; ++k)
        EXPECT_EQ(Toggle_Ignored_User(nullptr, 10 + k, ("user" + std::to_string(k)).c_str()), 1);
    EXPECT_TRUE(Chat_Ignore_Unmarked.empty());
    EXPECT_EQ(Toggle_Ignored_User(nullptr, 12, "USER2"), 0) << "a second right click frees";
    EXPECT_EQ(Is_Ignored(12, "user2"), 0);
    // Freeing account 12 left four, so user5 takes the free place and nobody goes. Only user6 is a
    // sixth, and pushes out user0, the oldest.
    EXPECT_EQ(Toggle_Ignored_User(nullptr, 15, "user5"), 1);
    EXPECT_TRUE(Chat_Ignore_Unmarked.empty()) << "five fit again";
    EXPECT_EQ(Toggle_Ignored_User(nullptr, 16, "user6"), 1);
    ASSERT_EQ(Chat_Ignore_Unmarked.size(), 1u);
    EXPECT_EQ(Chat_Ignore_Unmarked[0], std::make_pair(10, std::string("user0")));
    EXPECT_EQ(Toggle_Ignored_User(nullptr, 1, ""), 0);
}

TEST(ChatInstall, TheShellsResetClearsTheListAndTheRoomReachesTheChat) {
    // Installing changes hook tables the whole test program shares, so they are copied first and
    // put back at the end. The checks between are EXPECT, which carries on after a failure; an
    // ASSERT would return before the tables were restored.
    const ShellHooks savedShell = Shell_Hooks;
    const RoomFrontHooks savedRoom = Room_Front_Hooks;
    const LobbyClientHooks savedClient = Lobby_Client_Hooks;
    const OnlineChatHooks savedChat = Online_Chat_Hooks;
    Install_Lobby_Chat();
    Ignore_List.Add(-1, "pest", nullptr, nullptr);
    EXPECT_EQ(Run_Hook(Shell_Hooks.Clear_Ignore_List), 1);
    EXPECT_EQ(Ignore_List.Count(), 0);
    EXPECT_EQ(Room_Front_Hooks.wordFilter, Chat_Word_Filter);
    EXPECT_NE(Room_Front_Hooks.sendLobbyChat, nullptr);
    EXPECT_NE(Room_Front_Hooks.addChatLine, nullptr);
    EXPECT_EQ(Online_Chat_Hooks.isIgnored, Is_Ignored);
    EXPECT_NE(Lobby_Client_Hooks.noticeSet, nullptr);
    EXPECT_NE(Lobby_Client_Hooks.noticeRemove, nullptr);
    Shell_Hooks = savedShell;
    Room_Front_Hooks = savedRoom;
    Lobby_Client_Hooks = savedClient;
    Online_Chat_Hooks = savedChat;
}

}  // namespace
