#include "ui/panel/panel_manager.h"

#include "core/shell/fatal_error.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "ui/controls/control.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/ime_windows.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_screen.h"
#include "ui/ui_hooks.h"

ScreenRow ScreenTable[SCREEN_COUNT];
PanelManagerState PanelManager;
ScreenExitFn _mainFlushFPtr = nullptr;

Control* Main_Board() {
    return dynamic_cast<Control*>(_mainPanel);
}

Control* Sub_Panel() {
    return dynamic_cast<Control*>(_subPanel);
}

void Set_Sub_Panel(Control* c) {
    _subPanel = c;
}

i32 Register_Screen(i32 id, ScreenCreateFn create, ScreenExitFn exit) {
    if (id < 0 || id >= SCREEN_COUNT) return 0;
    ScreenTable[id] = {id, create, exit};
    return 1;
}

i32 SetNextPanel(i32 id, i32 argument) {
    NextPanelId = id;
    NextPanelArgument = argument;
    return 1;
}

i32 ReloadPanel() {
    return SetNextPanel(PanelManager.currentId, PanelManager.currentArgument);
}

i32 ReturnToCallerPanel() {
    NextPanelId = PanelManager.currentArgument ? PanelManager.currentArgument : NO_PANEL;
    NextPanelArgument = 0;
    PanelManager.currentArgument = 0;
    return 1;
}

Control* CreatePanelById(i32 id, i32 argument) {
    if (id < 0 || id >= SCREEN_COUNT) return nullptr;
    const ScreenRow& row = ScreenTable[id];
    if (row.id != id || row.create == nullptr || row.exit == nullptr) return nullptr;
    return row.create(argument);
}

namespace {

[[noreturn]] void Manager_Fatal(i32 code, const char* where) {
    Report_System_Error(code, "_mainPanel(%p), _subPanel(%p), in %s\nCurrent(%d,%d), Next(%d,%d)\n",
                        static_cast<void*>(_mainPanel), static_cast<void*>(_subPanel), where,
                        PanelManager.currentId, PanelManager.currentArgument, NextPanelId,
                        NextPanelArgument);
}

void Take_Row(i32 id) {
    NextPanelId = NO_PANEL;
    PanelManager.currentId = id;
    PanelManager.currentCreate = ScreenTable[id].create;
    _mainFlushFPtr = ScreenTable[id].exit;
    PanelManager.currentArgument = NextPanelArgument;
    NextPanelArgument = 0;
}

}  // namespace

i32 PanelManagerStartPanel() {
    if (_mainPanel || _subPanel) Manager_Fatal(3836652, "PanelManagerStartPanel");
    _subPanel = nullptr;
    const i32 requested = NextPanelId;
    // The create function builds the board and makes it the open one; its
    // result is the same root.
    if (Control* board = CreatePanelById(requested, NextPanelArgument)) {
        _mainPanel = board;
        Take_Row(requested);
        return 1;
    }
    PanelManagerState& m = PanelManager;
    if (m.pendingErrorText) {
        if (m.currentArgument == 0) {
            m.currentArgument = m.currentId;
            m.currentId = SCREEN_ERROR_BOX;
        } else {
            m.pendingErrorText = nullptr;
        }
    }
    if (Control* board = CreatePanelById(m.currentId, m.currentArgument)) {
        _mainPanel = board;
        // The fallback keeps the caller it was made with: the error box goes
        // back to the screen that was open, instead of ending the loop.
        NextPanelArgument = m.currentArgument;
        Take_Row(m.currentId);
        return 1;
    }
    m.currentId = 0;
    m.currentCreate = nullptr;
    _mainFlushFPtr = nullptr;
    m.currentArgument = 0;
    NextPanelArgument = 0;
    NextPanelId = NO_PANEL;
    return 0;
}

i32 PanelManagerEndPanel() {
    if (_subPanel) Manager_Fatal(376262, "PanelManagerEndPanel");
    if (_mainPanel == nullptr) Manager_Fatal(67623523, "PanelManagerEndPanel");
    if (_mainFlushFPtr == nullptr)
        Report_System_Error(8723625, "_mainFlushFPtr = %p\n",
                            reinterpret_cast<void*>(_mainFlushFPtr));
    // The exit function runs here and only here: it normally closes the
    // board itself and asks for the next screen.
    _mainFlushFPtr();
    if (_mainPanel) {
        // A board its exit function left open goes with its drop-down.
        DropDown_Open(nullptr, nullptr, 0, 0);
        delete _mainPanel;
    }
    _mainPanel = nullptr;
    _subPanel = nullptr;
    PanelManager.currentCreate = nullptr;
    _mainFlushFPtr = nullptr;
    return 1;
}

void Redraw_Panel(u32 corner0, u32 corner1) {
    Control* board = Main_Board();
    if (board == nullptr) return;
    if (!Is_3D_Driver()) {
        // A driver that clips its fills to the viewport (the software 3D
        // one) is given the area, whatever an earlier drawing left there.
        if (Driver_Table.Drv_Set_Viewport)
            Driver_Table.Drv_Set_Viewport(Point_X(corner0), Point_Y(corner0), Point_X(corner1),
                                          Point_Y(corner1));
        board->DrawClipped(Point_X(corner0), Point_Y(corner0), Point_X(corner1), Point_Y(corner1));
        Draw_Ime_Windows();
        return;
    }
    const u32 screenMax = Pack_Point(Screen_Width, Screen_Height);
    const i32 n = UI_RefreshRectCount();
    for (i32 i = 0; i < n; ++i) {
        u32 a, b, ca, cb;
        UI_RefreshRect(i, &a, &b);
        if (Rect_Intersect(a, b, board->TopLeft(), board->BottomRight(), &ca, &cb)) {
            if (Driver_Table.Drv_Set_Viewport)
                Driver_Table.Drv_Set_Viewport(Point_X(ca), Point_Y(ca), Point_X(cb), Point_Y(cb));
            board->DrawClipped(Point_X(ca), Point_Y(ca), Point_X(cb), Point_Y(cb));
        }
        if (Rect_Intersect(a, b, Pack_Point(0, 0), screenMax, &ca, &cb)) {
            if (Driver_Table.Drv_Set_Viewport)
                Driver_Table.Drv_Set_Viewport(Point_X(ca), Point_Y(ca), Point_X(cb), Point_Y(cb));
            Draw_Ime_Windows();
        }
    }
}

void Install_Panel_Manager() {
    // The shell hands over the request it took; the manager reads it from
    // the request fields as its own.
    Shell_Hooks.PanelManagerStartPanel = [](i32 id) {
        NextPanelId = id;
        return PanelManagerStartPanel();
    };
    Shell_Hooks.PanelManagerEndPanel = [](i32) { return PanelManagerEndPanel(); };
    Shell_Hooks.Update_Menu_Screen = [](i32) {
        Update_Menu_Screen();
        return 1;
    };
    Shell_Hooks.Refresh_Pending = [](i32) {
        return Ui_Hooks.pendingCount ? Ui_Hooks.pendingCount() : 0;
    };
    Shell_Hooks.Blink_Caret = [](i32) {
        if (Focused_Edit_Box) Focused_Edit_Box->BlinkCaret();
        return 1;
    };
    Shell_Hooks.Play_Sound = [](i32 id) {
        UI_PlaySound(id);
        return 1;
    };
}
