// A full redraw of the skirmish set-up room (screen 37, built by its own
// create function on the demo installation's DEMO.MAP, 800 x 600, 16-bit):
// the room's 367 x 375 box put in the refresh list and the board drawn
// again there and copied to the screen; against memcpy of the box's pixels.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ai/trigger/trigger_data.h"
#include "bench/demo_folder.h"
#include "bench/ratio.h"
#include "control/menu/ui_install.h"
#include "control/repaint/refresh_regions.h"
#include "control/text/text_install.h"
#include "core/defs/data_file.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "effects/shapes/load_shape.h"
#include "engine/display/display_core.h"
#include "engine/files/pack.h"
#include "engine/memory/heap.h"
#include "netgame/connect/setup_buffers.h"
#include "platform/message.h"
#include "screens/frame/front_frame.h"
#include "screens/lists/setup_lists.h"
#include "screens/room/local_room_screen.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_screen.h"
#include "ui/panel/panel_manager.h"

namespace {

// Passes window messages to the default handler for the display that the fixture creates. The
// fixture brings up the game's menu system in order: heap, display, hooks, data, fonts, set-up
// buffers and finally the room's panel, aborting if a checked step fails. It keeps the room's
// control, whose corners the benchmark adds to the refresh list before each Update_Menu_Screen
// call. The reference copies between two buffers of the same pixel count and never touches the
// screen.
LRESULT Room_Bench_Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

struct RoomFixture {
    RoomFixture() {
        setenv("TORV_BACKEND", "headless", 1);
        const std::string folder = Demo_Bench_Folder();
        // The pack names and the map path below are relative, so the demo folder must be the
        // current directory first.
        if (folder.empty() || chdir(folder.c_str()) != 0) std::abort();
        if (!Init_Mem(32 << 20, 32 << 20, 20000)) std::abort();
        ApplicationRecord app{Room_Bench_Proc, nullptr, nullptr, "bench"};
        if (!Create_Display(DisplayParams{5, &app, nullptr, 2, 0})) std::abort();
        ResetRefreshRegions();
        Install_Ui_Hooks();
        Install_Shape_Hooks();
        Install_Text_Tables();
        Install_Trigger_Hooks();
        // This pack is needed only while the data file loads and is closed again; the menu pack
        // opened next stays open.
        if (!Open_Pack("res") || !LoadDataFile()) std::abort();
        Close_Pack("res");
        if (!Open_Pack("menu") || !Init_Menu_Resources()) std::abort();
        // The face name has to be in place before the fonts are created from it.
        std::strcpy(Menu_Font_Face, "NanumGothic");
        if (!MenuFonts_Create()) std::abort();
        CreateGameInfoManager();
        Install_LocalRoom();
        // The map and player are filled in before the panel starts, so the room is built with
        // them.
        Setup_Copy(Setup_Buffers.mapPath, SETUP_BUFFER_MAX, ".\\Map\\DEMO.MAP");
        Setup_Copy(Setup_Buffers.mapName, SETUP_BUFFER_MAX, "DEMO.MAP");
        Setup_Copy(Setup_Buffers.playerName, PLAYER_NAME_MAX, "Player1");
        SetNextPanel(SCREEN_LOCAL_ROOM, SCREEN_SKIRMISH);
        if (!PanelManagerStartPanel()) std::abort();
        room = FindCtrl(Main_Board(), ID_ROOM_WINDOW);
        if (room == nullptr) std::abort();
        Update_Menu_Screen();
        // Both edges belong to the control, hence the + 1. A box of 367 x 375 gives 137,625
        // pixels, or 275,250 bytes for each reference copy.
        const size_t pixels = static_cast<size_t>(room->Right() - room->Left() + 1) *
                              static_cast<size_t>(room->Bottom() - room->Top() + 1);
        box.resize(pixels);
        copy.resize(pixels);
    }
    Control* room = nullptr;
    std::vector<u16> box, copy;
};

void BM_RoomRedraw(benchmark::State& state) {
    // Static, so the screen is built once however often the library calls this function.
    static RoomFixture f;
    Run_With_Ratio(
        state,
        [&] {
            AddRefreshRect(f.room->TopLeft(), f.room->BottomRight());
            Update_Menu_Screen();
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(f.copy.data(), f.box.data(), f.box.size() * sizeof(u16));
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_RoomRedraw);

}  // namespace
