// Update_Menu_Screen of a board of 100 buttons at 800 x 600 on the work page
// after one button changed its frame: the board drawn again inside the
// button's box and the box copied to the screen; against a plain copy of
// the same box's pixels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/ratio.h"
#include "bench/work_dir.h"
#include "control/menu/ui_install.h"
#include "control/repaint/refresh_regions.h"
#include "core/shell/game_state.h"
#include "engine/display/display_core.h"
#include "engine/memory/heap.h"
#include "platform/message.h"
#include "ui/controls/control.h"
#include "ui/panel/menu_screen.h"
#include "ui/pictures/picture.h"

namespace {

// Builds one display and one control tree for the process, then times how a single button's change
// reaches the screen. The fixture fills the descriptors, creates the board from them, makes it the
// main panel and draws everything once, which keeps the first full repaint out of the timing. Each
// measured pass then changes one button and updates, while the reference copies a buffer of the
// same pixel count.
constexpr i32 BUTTON_W = 70, BUTTON_H = 40;

LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

struct MenuFixture {
    MenuFixture() {
        setenv("TORV_BACKEND", "headless", 1);
        Enter_Bench_Dir("menu_screen");
        if (!Init_Mem(16 << 20, 16 << 20, 4000)) std::abort();
        ApplicationRecord app{Proc, nullptr, nullptr, "bench"};
        if (!Create_Display(DisplayParams{5, &app, nullptr, 2, 0})) std::abort();
        ResetRefreshRegions();
        Install_Ui_Hooks();
        for (i32 i = 0; i < COLOR_COUNT; ++i) colours[i] = UI_Color(30 * i, 200 - 20 * i, 90);
        // Ten rows of ten buttons over a background.
        for (i32 i = 0; i < 100; ++i) {
            ControlDesc d;
            d.id = static_cast<u16>(i + 1);
            d.type = CT_PUSH_BUTTON;
            d.picType = PT_COLOR;
            // Steps of 78 and 52 pixels keep the grid inside 800 x 600: the last button starts at
            // 722, 508 and ends at 792, 548.
            d.x = 20 + (i % 10) * (BUTTON_W + 8);
            d.y = 40 + (i / 10) * (BUTTON_H + 12);
            d.width = BUTTON_W;
            d.height = BUTTON_H;
            d.colours = colours;
            buttons.push_back(d);
        }
        ControlDesc root;
        root.type = CT_CONTAINER;
        root.picType = PT_COLOR;
        root.width = 800;
        root.height = 600;
        root.colours = colours;
        root.childCount = 100;
        // Taken only once the vector is complete, since a push_back that reallocates would leave
        // this pointer dangling.
        root.children = buttons.data();
        board.reset(root.CreateControl(0));
        _mainPanel = board.get();
        AddRefreshRect(Pack_Point(0, 0), Pack_Point(799, 599));
        Update_Menu_Screen();
        box.resize(static_cast<size_t>(BUTTON_W * BUTTON_H));
        copy.resize(box.size());
    }
    u32 colours[COLOR_COUNT] = {};
    std::vector<ControlDesc> buttons;
    // Declared after the colours and descriptors, so it is destroyed before them.
    std::unique_ptr<Control> board;
    std::vector<u16> box, copy;
};

void BM_UpdateMenuScreen(benchmark::State& state) {
    static MenuFixture f;
    Control* button = f.board->FindChildById(45);
    i32 frame = 0;
    Run_With_Ratio(
        state,
        [&] {
            // Runs 1, 2, 3, 0, so within a run each pass sets a frame different from the one
            // before.
            button->SetFrame(frame = (frame + 1) % 4);
            Update_Menu_Screen();
            benchmark::ClobberMemory();
        },
        [&] {
            std::memcpy(f.copy.data(), f.box.data(), f.box.size() * sizeof(u16));
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_UpdateMenuScreen);

}  // namespace
