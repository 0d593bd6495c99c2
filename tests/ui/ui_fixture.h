// Controls without a display: a 640 x 480 screen size, the toolkit's hooks
// recording what the controls report, descriptors made in one line and a
// callback that writes down every call.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/shell/game_state.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "platform/window.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "ui/ui_hooks.h"

namespace uitest {

// A small popup window of a class registered once under its name, made the
// game's main window; null when it cannot be made.
inline HWND Main_Test_Window(const char* className, WNDPROC proc) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    Main_Window = CreateWindowExA(0, className, "t", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                  nullptr, nullptr);
    return Main_Window;
}

struct Call {
    u16 id;
    i32 code;
    i32 kind;  // -1: no event
    bool operator==(const Call&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << "{" << c.id << ", " << c.code << ", " << c.kind << "}";
}

inline std::vector<Call> calls;
inline std::vector<i32> sounds;
inline std::vector<std::pair<u32, u32>> refreshed;
inline i32 mouseX = 0, mouseY = 0;

inline i32 Record(const InputEvent* e, Control* c, i32 code) {
    calls.push_back({c->id, code, e ? e->kind : -1});
    return 1;
}

inline const u32 GREY_BLOCK[COLOR_COUNT] = {1, 2, 3, 4, 5, 6, 7, 8};

inline ControlDesc Desc(u16 id, u8 type, i32 x, i32 y, i32 w, i32 h, u8 pic = PT_COLOR) {
    ControlDesc d;
    d.id = id;
    d.type = type;
    d.picType = pic;
    d.x = x;
    d.y = y;
    d.width = w;
    d.height = h;
    d.colours = GREY_BLOCK;
    d.callback = Record;
    return d;
}

inline ControlDesc Box_Of(u16 id, i32 x, i32 y, i32 w, i32 h, const ControlDesc* children,
                          i32 count) {
    ControlDesc d = Desc(id, CT_CONTAINER, x, y, w, h);
    d.children = children;
    d.childCount = count;
    return d;
}

inline InputEvent Event(i32 kind, i32 x = 0, i32 y = 0) {
    InputEvent e;
    e.kind = kind;
    e.x = static_cast<i16>(x);
    e.y = static_cast<i16>(y);
    return e;
}

inline void Reset_Ui_State() {
    Ui_Hooks = UiHooks{};
    Ui_Hooks.addRefreshRect = [](u32 a, u32 b) {
        refreshed.emplace_back(a, b);
        return 1;
    };
    Ui_Hooks.playSound = [](i32 id) { sounds.push_back(id); };
    Ui_Hooks.mousePosition = [](i32* x, i32* y) {
        *x = mouseX;
        *y = mouseY;
    };
    calls.clear();
    sounds.clear();
    refreshed.clear();
    mouseX = mouseY = 0;
}

class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen_Width = 640;
        Screen_Height = 480;
        Reset_Ui_State();
    }
    void TearDown() override {
        Ui_Hooks = UiHooks{};
        _mainPanel = _subPanel = nullptr;
        Screen_Width = Screen_Height = 0;
    }
};

}  // namespace uitest
