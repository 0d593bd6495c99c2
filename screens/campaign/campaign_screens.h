// The campaign choice (screen 2) in the shared front-end frame, and the
// full-screen mission list (screen 49) that the screen table keeps.
#pragma once

#include <cstddef>

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

// Control ids of the two boards.
constexpr u16 ID_CAMPAIGN_WINDOW = 1396;
constexpr u16 ID_CAMPAIGN_LIST = 1200;
constexpr u16 ID_MISSION_LIST = 1201;
constexpr u16 ID_CAMPAIGN_BAR = 1232;
constexpr u16 ID_MISSION_BAR = 1233;
constexpr u16 ID_SCROLL_UP = 1230;
constexpr u16 ID_SCROLL_DOWN = 1231;
constexpr u16 ID_START = 1000;
constexpr u16 ID_BACK = 1002;
constexpr u16 ID_FIRST_CAMPAIGN = 1024;
constexpr u16 ID_LAST_CAMPAIGN = 1029;

// Message texts of the boards.
constexpr i32 TEXT_FIRST_CAMPAIGN = 5020;
constexpr i32 TEXT_NEXT_MISSION = 5010;
constexpr i32 TEXT_CAMPAIGN_DONE = 5011;
constexpr i32 TEXT_MISSION_FRAME = 5013;
constexpr i32 TEXT_HELP_BACK = 4021;
constexpr i32 TEXT_HELP_START = 4002;
// The longest mission name the next-mission text still fits behind.
constexpr std::size_t NEXT_MISSION_NAME_MAX = 239;

i32 Fill_Mission_List(Control* radio);
i32 Campaign_Select_Callback(const InputEvent* event, Control* control, i32 code);
Control* Create_Campaign_Select_Panel(i32 argument);
i32 Flush_Campaign_Select_Panel();

i32 Mission_List_Init(const ControlDesc* desc, Control* root);
i32 Mission_List_Callback(const InputEvent* event, Control* control, i32 code);
Control* Create_Mission_List_Panel(i32 argument);
i32 Flush_Mission_List_Panel();
