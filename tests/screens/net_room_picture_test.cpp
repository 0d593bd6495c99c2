// The network game room's picture, drawn headless on an 800 x 600 page and
// written as a PNG: the menu bar, the rows' background with the host's row,
// and the room chat frame stand where the board puts them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/display/display_core.h"
#include "engine/display/driver_table.h"
#include "engine/display/pixel_format.h"
#include "platform/backend.h"
#include "platform/ddraw.h"
#include "platform/screen_capture.h"
#include "tests/screens/net_room_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/png_read.h"
#include "ui/pictures/picture.h"

using namespace netroomtest;

namespace {

constexpr VideoMode ROOM_PICTURE_MODE = 5;  // 800 x 600
// Exit statuses of the child that draws.
constexpr int NO_DISPLAY = 2, NO_CAPTURE = 3, NO_PNG = 4;

LRESULT Picture_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

bool Near(const ScreenPicture& p, int x, int y, int r, int g, int b) {
    const std::size_t at = (static_cast<std::size_t>(y) * p.width + x) * 3;
    return std::abs(p.rgb[at] - r) <= 8 && std::abs(p.rgb[at + 1] - g) <= 8 &&
           std::abs(p.rgb[at + 2] - b) <= 8;
}

class NetRoomPicture : public NetRoomTest {};

TEST_F(NetRoomPicture, TheRoomIsDrawnWhereItsBoardPutsIt) {
    const std::string png = std::filesystem::absolute("room.png").string();
    const ChildResult r = Run_In_Child([&] {
        setenv("TORV_BACKEND", "headless", 1);
        Platform_DD_Set_Layout(DDLayout::RGB565);
        Platform_Headless_Set_Desktop(800, 600);
        static ApplicationRecord app{Picture_Proc, nullptr, nullptr, "torv room"};
        if (!Create_Display(DisplayParams{ROOM_PICTURE_MODE, &app, nullptr, 2, 0}))
            _exit(NO_DISPLAY);
        Build_Pixel_Tables();
        Open_As_Host();
        Join(GUEST_A, "ALICE");
        Deliver(Room_Chat_Message("ALICE> hello"), GUEST_A);
        // The board draws on the scratch page; the screen shows page 0.
        Redraw_Panel(0, Pack_Point(799, 599));
        Driver_Table.Drv_Copy_Rect(0, UI_Draw_Page, 0, 0, 799, 599);
        ScreenPicture picture;
        if (!Platform_Screen_Capture(&picture)) _exit(NO_CAPTURE);
        if (!Platform_Write_Png(png, picture)) _exit(NO_PNG);
        _exit(0);
    });
    ASSERT_TRUE(r.exited) << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    ScreenPicture shown;
    ASSERT_TRUE(test_support::Read_Stored_Png(png, &shown));
    ASSERT_EQ(shown.width, 800);
    ASSERT_EQ(shown.height, 600);
    // The menu bar, the rows' background and the room chat's.
    EXPECT_TRUE(Near(shown, 300, 10, 40, 40, 48));
    EXPECT_TRUE(Near(shown, 20, 124 + 100, 208, 204, 192));
    EXPECT_TRUE(Near(shown, 700, 124 + 460, 232, 228, 216));
}

}  // namespace
