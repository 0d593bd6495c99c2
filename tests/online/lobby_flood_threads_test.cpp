// The lobby window drawing while the service floods it with chat lines and
// long notices, over loopback: the receive thread never changes the board
// the main thread draws (the sanitizers watch), and the notices' glyphs,
// drawn through the string cache as the 3D drivers draw them, never use up
// the heap's handles.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/display/driver_table.h"
#include "engine/textures/texture.h"
#include "tests/online/chat_fixture.h"

using namespace chattest;

namespace {

constexpr int NOTICES = 80;
constexpr int NOTICE_LENGTH = 244;
constexpr int CHAT_BURST = 50;

// A driver that takes textures and draws nothing, so that every text goes
// through the string cache.
void Install_Glyph_Driver() {
    font_test::Install_Recording_Driver();
    Driver_Table.Drv_Set_Color = [](float, float, float, i32) {};
    Driver_Table.Drv_Set_Render_State = [](i32, u32) -> i32 { return 1; };
    Driver_Table.Drv_Draw_Sprite = [](DriverTexture*, i32, i32) -> i32 { return 1; };
    Driver_Table.Drv_Bind_Texture = [](DriverTexture*) -> i32 { return 1; };
}

std::string Long_Notice(int n) {
    std::string text = "notice " + std::to_string(n) + " ";
    text.resize(NOTICE_LENGTH, static_cast<char>('a' + n % 26));
    return text;
}

class LobbyFloodThreads : public ChatLobbyTest {
  protected:
    void SetUp() override {
        ChatLobbyTest::SetUp();
        if (HasFatalFailure()) return;
        savedDriver = Driver_Table;
        Install_Glyph_Driver();
        Hardware_3D = 1;
        OpenAndLogIn("alice", "wonder1");
    }
    void TearDown() override {
        ChatLobbyTest::TearDown();
        Driver_Table = savedDriver;
        Hardware_3D = 0;
    }
    // The window's frames: the board's step takes what the receive thread
    // left, then the whole board is drawn; until the state is reached, for
    // at most two minutes.
    template <class F>
    static bool Draw_Until(F reached) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < end) {
            Lobby_Inbox_Take();
            Main_Board()->DrawClipped(0, 0, Screen_Width - 1, Screen_Height - 1);
            if (reached()) return true;
        }
        return false;
    }

    DriverTable savedDriver;
};

TEST_F(LobbyFloodThreads, AChatFloodWhileTheWindowDraws) {
    constexpr int BURSTS = 100;
    for (int n = 0; n < BURSTS; ++n) {
        for (int k = 0; k < CHAT_BURST; ++k)
            lobby.PushChat(static_cast<u8>(k % 3), "flood",
                           "line " + std::to_string(n * CHAT_BURST + k));
        ASSERT_TRUE(Draw_Until([] { return true; }));
    }
    lobby.PushChat(0, "flood", "the end");
    ASSERT_TRUE(Draw_Until([] { return Shown("flood> the end"); }));
    EXPECT_LT(ChatScreen::Chat_List()->ChildCount(), LOBBY_CHAT_LINES_MAX + 2);
    EXPECT_LE(String_Cache_Glyphs(), String_Cache_Glyph_Budget());
}

TEST_F(LobbyFloodThreads, ANoticeFloodWhileTheWindowDraws) {
    for (int n = 0; n < NOTICES; ++n) {
        // Each notice replaces the one running, and each is drawn whole.
        const std::string notice = Long_Notice(n);
        lobby.PushNotice(NOTICE_OP_SET, 0, notice);
        ASSERT_TRUE(Draw_Until([&] { return ChatScreen::Ticker_Text() == notice; })) << n;
    }
    EXPECT_GT(String_Cache_Glyphs(), 0);
    EXPECT_LE(String_Cache_Glyphs(), String_Cache_Glyph_Budget());
    EXPECT_LT(Mem_Get_Used_Blocks(), Mem_Get_Handle_Count() / 2);
}

}  // namespace
