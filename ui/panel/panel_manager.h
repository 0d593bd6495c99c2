// The panel manager: the screen table and the small state machine that
// starts the requested screen, drives its board and ends it; and the
// services screens use on the open board.
#pragma once

#include "core/shell/game_state.h"
#include "platform/types.h"

class Control;

constexpr i32 SCREEN_COUNT = 97;
constexpr i32 SCREEN_ERROR_BOX = 72;
constexpr i32 SCREEN_SOUND_OPENED = 10;

using ScreenCreateFn = Control* (*)(i32 argument);
using ScreenExitFn = void (*)();

struct ScreenRow {
    i32 id = -1;
    ScreenCreateFn create = nullptr;
    ScreenExitFn exit = nullptr;
};
// Libraries that own screens fill their rows at start-up.
extern ScreenRow ScreenTable[SCREEN_COUNT];
// 1, or 0 for an id outside the table.
i32 Register_Screen(i32 id, ScreenCreateFn create, ScreenExitFn exit);

// The manager's state. The next request lives in the shell (NextPanelId and
// NextPanelArgument), and so do the open board and the capture (_mainPanel,
// _subPanel): the shell's loops read them.
struct PanelManagerState {
    i32 currentId = 0;
    ScreenCreateFn currentCreate = nullptr;
    i32 currentArgument = 0;
    Control* openDropDown = nullptr;
    const char* pendingErrorText = nullptr;
};
extern PanelManagerState PanelManager;
extern ScreenExitFn _mainFlushFPtr;

// The open board and the control that captured the mouse, as controls.
Control* Main_Board();
Control* Sub_Panel();
void Set_Sub_Panel(Control* c);

i32 SetNextPanel(i32 id, i32 argument);
i32 ReloadPanel();
i32 ReturnToCallerPanel();
Control* CreatePanelById(i32 id, i32 argument);
i32 PanelManagerStartPanel();
i32 PanelManagerEndPanel();
void Redraw_Panel(u32 corner0, u32 corner1);

Control* FindCtrl(Control* root, u16 id);
i32 Panel_SetHotKey(u16 id, i16 key, i16 mask);
i32 Panel_SetHotKey2(u16 id, i16 key, i16 mask);

constexpr i32 CTRL_SLOT_FIRST = 14;
constexpr i32 CTRL_SLOT_LAST = 39;
struct CtrlSlot {
    u16 id;
    i16 x;
    i16 y;
    u8 used;
};
extern CtrlSlot CtrlTable[CTRL_SLOT_LAST - CTRL_SLOT_FIRST + 1];
i32 Register_Ctrl_Slot(i32 slot, u16 id);
void Clear_Ctrl_Table();
i32 Send_Ctrl_Click(i32 slot);
// Takes the registered positions from a new board; unknown ids free their slot.
void Refresh_Ctrl_Slots(Control* root);

// The shell's hooks: starting, ending and updating screens, the menu sound.
void Install_Panel_Manager();
