// The request layer's helpers that need no service: the fixed-size message
// builder, the chat line's formatting and the service's web pages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core/defs/le_bytes.h"
#include "online/client/lobby_settings.h"
#include "online/protocol/lobby_message.h"
#include "online/requests/online_requests.h"
#include "online/requests/service_pages.h"
#include "tests/online/lobby_client_fixture.h"
#include "tests/support/state_wait.h"

namespace {

// A length of 0 in the table marks a type the builder refuses. The others are checked for return
// value, header and copied body, with SCOPED_TRACE naming the type when one fails.
TEST(OnlineMakeRequest, FixedSizesByTypeAndRefusals) {
    struct Case {
        u8 type;
        i32 length;  // 0: refused
    };
    u8 source[LOBBY_SLOT_SIZE] = {};
    // Counting bytes make a body that was left zero or copied from the wrong offset show up. 400
    // of them cover the longest body in the table, 331 - 7 = 324 bytes.
    for (size_t i = 0; i < 400; ++i) source[i] = static_cast<u8>(i + 1);
    for (const Case c : {Case{15, 11}, Case{17, 11}, Case{31, 11}, Case{32, 11}, Case{41, 11},
                         Case{42, 11}, Case{18, 157}, Case{19, 8}, Case{38, 23}, Case{39, 23},
                         Case{126, 331}, Case{130, 293}, Case{140, 131}, Case{148, 294},
                         Case{160, 12}, Case{161, 19}, Case{12, 0}, Case{200, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        u8 message[LOBBY_SLOT_SIZE] = {};
        ASSERT_EQ(Make_OnlineRequest(c.type, source, message), c.length ? 1 : 0);
        if (!c.length) continue;
        // The header is seven bytes: -1 in the first four, the type at 4 and the whole length,
        // header included, at 5. Type 15 with length 11 therefore copies four bytes of the source.
        EXPECT_EQ(Peek_I32(message), -1);
        EXPECT_EQ(message[4], c.type);
        EXPECT_EQ(Peek_U16(message + 5), c.length);
        EXPECT_EQ(std::memcmp(message + 7, source, static_cast<size_t>(c.length - 7)), 0);
    }
    u8 message[LOBBY_SLOT_SIZE];
    // A null source is refused for a type that has a body, but accepted for type 58, whose message
    // is the bare header of 7 bytes.
    EXPECT_EQ(Make_OnlineRequest(15, nullptr, message), 0);
    ASSERT_EQ(Make_OnlineRequest(58, nullptr, message), 1);
    EXPECT_EQ(Peek_U16(message + 5), 7);
}

TEST(OnlineMakeRequest, ChatLineLengthFollowsItsText) {
    // The text starts at 29 and has 995 bytes of room, zeroed, so the 993 and 994 character lines
    // still end in a terminator. The 30 in the expected length are the 29 bytes ahead of the text
    // and that terminator.
    std::vector<u8> source(29 + 995, 0);
    u8 message[LOBBY_SLOT_SIZE];
    std::memset(source.data() + 29, 'a', 993);
    ASSERT_EQ(Make_OnlineRequest(7, source.data(), message), 1);
    EXPECT_EQ(Peek_U16(message + 5), 7 + 30 + 993);
    // Still terminated, at the last byte of the source, so this line is refused for its length
    // alone.
    std::memset(source.data() + 29, 'a', 994);
    EXPECT_EQ(Make_OnlineRequest(7, source.data(), message), 0);
    // No terminator within the longest message: refused, nothing read past it.
    std::memset(source.data() + 29, 'a', 995);
    EXPECT_EQ(Make_OnlineRequest(7, source.data(), message), 0);
}

struct ShownLine {
    std::string text;
    i32 highlighted;
};
// The hooks are lambdas without captures and can't reach a fixture member, so the lines they
// receive are collected in this global. SetUp must empty it, or lines of an earlier test would be
// counted.
std::vector<ShownLine> shownChatLines;

class OnlineChatFormat : public ::testing::Test {
  protected:
    void SetUp() override {
        shownChatLines.clear();
        Online_Chat_Hooks.chatShown = [] { return 1; };
        Online_Chat_Hooks.addChatLine = [](const char* line, i32 highlighted) {
            shownChatLines.push_back({line, highlighted});
        };
    }
    // The hooks are global too. Resetting them keeps a test's isIgnored or closed chat from
    // silencing the next one.
    void TearDown() override { Online_Chat_Hooks = OnlineChatHooks{}; }
};

// Five calls give four lines, because the unknown kind 3 shows nothing. Kind 1 is the highlighted
// one with its own prefix. The cut applies to the finished line: "bob> " and 900 characters make
// 905, and the shown text is exactly CHAT_LINE_MAX long, name included.
TEST_F(OnlineChatFormat, EachKindHasItsFormAndLinesAreCut) {
    FormatChatLine(0, "hello", "bob");
    FormatChatLine(1, "psst", "carol");
    FormatChatLine(2, "news", "admin");
    FormatChatLine(3, "unknown kind", "bob");
    FormatChatLine(0, std::string(900, 'z').c_str(), "bob");
    ASSERT_EQ(shownChatLines.size(), 4u);
    EXPECT_EQ(shownChatLines[0].text, "bob> hello");
    EXPECT_EQ(shownChatLines[0].highlighted, 0);
    EXPECT_EQ(shownChatLines[1].text, "[from: carol] psst");
    EXPECT_EQ(shownChatLines[1].highlighted, 1);
    EXPECT_EQ(shownChatLines[2].text, "admin> news");
    EXPECT_EQ(shownChatLines[3].text.size(), static_cast<size_t>(CHAT_LINE_MAX));
}

TEST_F(OnlineChatFormat, NothingShownWhenClosedOrIgnored) {
    Online_Chat_Hooks.isIgnored = [](i32, const char* name) {
        return std::strcmp(name, "pest") == 0 ? 1 : 0;
    };
    FormatChatLine(0, "buy gold", "pest");
    // The ignore hook is still set but doesn't match "bob", so this second line is held back by
    // the closed chat alone.
    Online_Chat_Hooks.chatShown = [] { return 0; };
    FormatChatLine(0, "hello", "bob");
    EXPECT_TRUE(shownChatLines.empty());
}

// A stand-in xdg-open on PATH that writes its arguments to a file.
class OnlineServicePages : public ::testing::Test {
  protected:
    void SetUp() override {
        env.set("TORV_REGISTRY", dir.file("registry"));
        // Prints a "|" after every argument, so an address split in two would show a second bar.
        // The result goes beside the script itself, where Opened looks for it.
        dir.write("xdg-open", "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/opened\"\n");
        ASSERT_EQ(chmod(dir.file("xdg-open").c_str(), 0700), 0);
        env.set("PATH", dir.path() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : ""));
    }
    // What the stand-in wrote, once it has written it whole (it ends its
    // line with "|").
    std::string Opened() {
        auto written = [&] { return dir.exists("opened") ? dir.read("opened") : std::string(); };
        // The script may still be running when the opening call returns, so the file is polled.
        // The outcome of the wait is not checked: after a timeout Opened returns what is there,
        // and the caller's comparison fails with that text.
        Eventually([&] {
            const std::string text = written();
            return !text.empty() && text.back() == '|';
        });
        return written();
    }

    // Declared before env, so env is destroyed first, while the directory its values point into
    // still stands.
    TempDir dir;
    LobbyTestEnv env;
};

TEST_F(OnlineServicePages, PagesOpenThroughXdgOpenAsOneArgument) {
    EXPECT_EQ(OpenServiceHomePage(), 0) << "no page set";
    // The semicolon and $(x) would be acted on by a shell. Coming back unchanged and with a single
    // bar, they show that the address is passed on as one plain argument.
    Lobby_Write_Setting(LOBBY_HOME_PAGE_VALUE, "https://torv.example/home?a=1;b=$(x)");
    ASSERT_EQ(OpenServiceHomePage(), 1);
    EXPECT_EQ(Opened(), "https://torv.example/home?a=1;b=$(x)|");
}

TEST_F(OnlineServicePages, OnlyWebAddressesAreOpened) {
    // A path, a file address, something that reads as an option and a script address all return 0.
    // The http address below passes through the same setting, so the refusals are due to the form
    // of the address.
    for (const char* page : {"/etc/passwd", "file:///etc/passwd", "--help", "javascript:x"}) {
        Lobby_Write_Setting(LOBBY_ACCOUNT_PAGE_VALUE, page);
        EXPECT_EQ(OpenServiceHeroPage(), 0) << page;
    }
    Lobby_Write_Setting(LOBBY_ACCOUNT_PAGE_VALUE, "http://torv.example/heroes");
    ASSERT_EQ(OpenServiceHeroPage(), 1);
    EXPECT_EQ(Opened(), "http://torv.example/heroes|");
}

}  // namespace
