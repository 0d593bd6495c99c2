// The mission briefing (screen 10) and the objectives page (screen 87): a
// scrolling text read aloud, with a back and a start (or continue) button,
// in the shared front-end frame.
#pragma once

#include "platform/types.h"
#include "ui/controls/control_desc.h"

class Control;

// Control ids of both boards.
constexpr u16 ID_BRIEFING_WINDOW = 1396;
constexpr u16 ID_BRIEFING_LIST = 1200;
constexpr u16 ID_BRIEFING_BAR = 1232;
constexpr u16 ID_BRIEFING_UP = 1230;
constexpr u16 ID_BRIEFING_DOWN = 1231;
constexpr u16 ID_BRIEFING_BACK = 1002;
constexpr u16 ID_BRIEFING_START = 1000;

constexpr i32 TEXT_BRIEFING_HEADING = 28153;
constexpr char OBJECTIVES_HEADING[] = "Objective";

// A map path that names no file: the game's own data is broken.
constexpr i32 FATAL_NO_MAP_FILE = 1248345;

Control* Create_Mission_Objectives_Panel(i32 argument);
i32 Flush_Mission_Objectives_Panel();
Control* Create_Mission_Objectives2_Panel(i32 argument);
i32 Flush_Mission_Objectives2_Panel();
// Fills the list 1200 with the campaign settings' briefing text. 1, or 0
// (the board is refused) when the root is no container or the list is
// missing or no container.
i32 Briefing_Text_Init(const ControlDesc* desc, Control* root);

// Registers screens 10 and 87 (SCREEN_MISSION_OBJECTIVES).
void Install_Briefing();
