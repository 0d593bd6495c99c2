// The custom game screen on the shared front-end frame: the demo's menu art,
// database and map folder, the screen table with the main menu, screen 36
// and stand-ins for the skirmish room (37) and the error box (72) that
// record how they were opened and return to their caller when closed.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ai/trigger/trigger_data.h"
#include "control/text/text_install.h"
#include "control/text/text_tables.h"
#include "core/defs/data_file.h"
#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "netgame/connect/connect_hooks.h"
#include "netgame/connect/connect_layout.h"
#include "netgame/connect/custom_game_screen.h"
#include "netgame/connect/map_browser.h"
#include "netgame/connect/setup_buffers.h"
#include "platform/clock.h"
#include "screens/install/connect_front_hooks.h"
#include "screens/lists/setup_lists.h"
#include "screens/menu/main_menu.h"
#include "tests/screens/front_frame_fixture.h"
#include "ui/controls/control.h"
#include "ui/lists/tree_helpers.h"
#include "units/motion/motion_cache.h"
#include "world/map/map_file.h"

namespace customtest {

// How a stand-in screen was opened.
struct Opened {
    i32 screen;
    i32 argument;
    std::string pendingText;
    bool operator==(const Opened&) const = default;
};
inline std::vector<Opened> opened;

inline ControlDesc Stand_In_Board() {
    ControlDesc d;
    d.type = CT_CONTAINER;
    d.width = 800;
    d.height = 600;
    return d;
}

template <i32 Screen>
Control* Open_Stand_In(i32 argument) {
    const char* text = PanelManager.pendingErrorText;
    opened.push_back({Screen, argument, text ? text : ""});
    static const ControlDesc board = Stand_In_Board();
    return Init_Menu_Board(&board, nullptr, nullptr);
}

inline void Leave_Stand_In() {
    Close_Panel(Main_Board());
    ReturnToCallerPanel();
}

class CustomGameTest : public frametest::FrameTest {
  protected:
    static constexpr u32 CLOCK_START = 100000, CLICK_GAP = 1000;
    void SetUp() override {
        FrameTest::SetUp();
        Free_All_Motions();
        Clear_Definitions();
        // The message texts come with the database.
        savedLoadHooks = Data_Load_Hooks;
        Install_Text_Tables();
        ASSERT_NE(Open_Pack("res"), 0);
        ASSERT_EQ(LoadDataFile(), 1);
        Close_Pack("res");
        Install_Trigger_Hooks();
        // List lines take the menu font's height: without it none could be
        // clicked.
        std::strcpy(Menu_Font_Face, "NanumGothic");
        ASSERT_EQ(MenuFonts_Create(), 1);
        std::copy(std::begin(ScreenTable), std::end(ScreenTable), std::begin(savedTable));
        Install_MainMenu();
        Install_Connect_Front_Hooks();
        Install_CustomGame();
        Register_Screen(CUSTOM_TO_SKIRMISH_ROOM, Open_Stand_In<CUSTOM_TO_SKIRMISH_ROOM>,
                        Leave_Stand_In);
        Register_Screen(SCREEN_ERROR_BOX, Open_Stand_In<SCREEN_ERROR_BOX>, Leave_Stand_In);
        SetupBuffers_Reset();
        SetupLists_Reset();
        opened.clear();
        Platform_Clock_Drive(CLOCK_START);
    }
    void TearDown() override {
        if (Control* board = Main_Board()) Close_Panel(board);
        _mainPanel = _subPanel = nullptr;
        std::copy(std::begin(savedTable), std::end(savedTable), std::begin(ScreenTable));
        Connect_Front_Hooks = ConnectFrontHooks{};
        Map_Trigger_Hooks = MapTriggerHooks{};
        MapList_Free();
        // What the map check left of the last map it read.
        Free_Start_Section();
        Triggers_Free();
        Clear_Definitions();
        Data_Load_Hooks = savedLoadHooks;
        ErrorMsgCount = 0;
        SetupBuffers_Reset();
        PanelManager = PanelManagerState{};
        MenuFonts_Free();
        Menu_Font_Face[0] = 0;
        Platform_Clock_Release();
        FrameTest::TearDown();
    }

    // One turn of the front-end loop: the closed board's exit, then the
    // screen it asked for.
    static void Turn() {
        if (Main_Board()) {
            ASSERT_EQ(Main_Board()->state, STATE_CLOSED);
            PanelManagerEndPanel();
        }
        if (NextPanelId != NO_PANEL) PanelManagerStartPanel();
    }
    static void Open(i32 screen, i32 argument = 0) {
        SetNextPanel(screen, argument);
        ASSERT_EQ(PanelManagerStartPanel(), 1);
    }
    static void Key(i16 scanCode, i16 modifiers = 0) {
        InputEvent e;
        e.kind = IK_KEY;
        e.key = scanCode;
        e.modifiers = modifiers;
        frametest::pending.push_back(e);
        Run_Input();
    }
    // Clicks apart enough not to make a double click.
    static void Click(const Control* c) {
        Platform_Clock_Advance(CLICK_GAP);
        FrameTest::Click(c);
    }
    static Control* List() { return FindCtrl(Main_Board(), ID_CONNECT_LIST); }
    static std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        if (Control* list = List())
            for (Control* c = list->FirstChild(); c; c = c->next)
                lines.push_back(MapBrowser_LineText(c));
        return lines;
    }
    static std::string Marked() {
        const Control* line = Find_Checked_Item(List());
        return line ? MapBrowser_LineText(line) : "";
    }
    static Control* Line(const std::string& text) {
        for (Control* c = List()->FirstChild(); c; c = c->next)
            if (text == MapBrowser_LineText(c)) return c;
        return nullptr;
    }
    static bool Board_Closed() { return Main_Board() && Main_Board()->state == STATE_CLOSED; }

    ScreenRow savedTable[SCREEN_COUNT];
    DataLoadHooks savedLoadHooks;
};

}  // namespace customtest
