/*
 * Fills a list with a campaign's missions and reads the choice back, with helpers for hot keys,
 * colours, simulated clicks and closing a board. Add_Mission_Lines appends lines in mission order,
 * and Take_Chosen_Mission turns the checked line's id back into a mission index, so the two must
 * agree on that order and on the list holding nothing else.
 */
#include "screens/campaign/mission_lines.h"

#include <cstdio>
#include <cstring>

#include "control/text/text_tables.h"
#include "core/shell/fatal_error.h"
#include "engine/display/display_state.h"
#include "screens/campaign/campaign_screens.h"
#include "screens/campaign/campaign_state.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i16 SCAN_ESC = 1, SCAN_1 = 2, SCAN_2 = 3, SCAN_ENTER = 28;
constexpr i16 ANY_MODIFIERS = 0;

i32 Always_True(const InputEvent*, Control*, i32) {
    return 1;
}

Control* Add_Line(Control* list, const char* text, const u32* colours) {
    return List_AddTextLine(list, text, 0, 0, MenuFont, colours, CHOICE_STATE_MAP, Always_True,
                            CT_RADIO_BUTTON);
}

}  // namespace

void Bind_Choice_Hot_Keys() {
    Panel_SetHotKey(ID_BACK, SCAN_1, ANY_MODIFIERS);
    Panel_SetHotKey2(ID_BACK, SCAN_ESC, ANY_MODIFIERS);
    Panel_SetHotKey(ID_START, SCAN_2, ANY_MODIFIERS);
    Panel_SetHotKey2(ID_START, SCAN_ENTER, ANY_MODIFIERS);
}

u32 Menu_Colour(u32 rgb) {
    const i32 r = static_cast<i32>((rgb >> 16) & 0xFF);
    const i32 g = static_cast<i32>((rgb >> 8) & 0xFF);
    const i32 b = static_cast<i32>(rgb & 0xFF);
    // Without a driver routine the 0x00RRGGBB value is used unchanged.
    return Driver_Table.Drv_Make_Color ? Driver_Table.Drv_Make_Color(r, g, b) : rgb;
}

void Make_Choice_Colours(u32* block, u32 normal, u32 chosen) {
    for (i32 i = 0; i < COLOR_COUNT; ++i) block[i] = Menu_Colour(normal);
    // Entry 1 is overwritten after the fill because CHOICE_STATE_MAP holds a 1 at index 1 and 0
    // elsewhere.
    block[1] = Menu_Colour(chosen);
}

Control* Add_Mission_Lines(Control* list, i32 campaign, const u32* colours, i32 code) {
    // Progress past the last mission still means every mission is won.
    i32 won = Campaign_Progress(campaign);
    if (won > CAMPAIGN_COMPLETE) won = CAMPAIGN_COMPLETE;
    Control* last = nullptr;
    // Progress 2 gives lines for missions 0, 1 and 2, and mission 3 follows as the next one.
    // Progress -1 skips the loop, so mission 0 is the next one.
    for (i32 m = 0; m <= won; ++m)
        if (Control* line = Add_Line(list, Get_Mission_Name(campaign, m), colours)) last = line;
    if (won + 1 < CAMPAIGN_STAGES) {
        const char* name = Get_Mission_Name(campaign, won + 1);
        const char* suffix = GetErrorMsg(TEXT_NEXT_MISSION);
        char text[SETUP_TEXT_BYTES];
        if (std::strlen(name) > NEXT_MISSION_NAME_MAX) System_Error(code);
        std::snprintf(text, sizeof text, "%s%s", name, suffix);
        if (Control* line = Add_Line(list, text, colours)) last = line;
    } else if (Control* line = Add_Line(list, GetErrorMsg(TEXT_CAMPAIGN_DONE), colours)) {
        last = line;
    }
    return last;
}

void Press_Control(Control* control) {
    InputEvent e;
    e.kind = IK_LEFT_DOWN;
    e.x = static_cast<i16>(control->Left());
    e.y = static_cast<i16>(control->Top());
    control->HandleEvent(&e, CODE_PASS);
}

void Close_Board_With(Control* control, i32 result) {
    Control* root = control->GetRoot();
    // The result is stored before the state changes, so whatever reacts to the closing finds it
    // set.
    root->result = result;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

void Take_Chosen_Mission(Control* list) {
    if (!list || list->type != CT_CONTAINER) return;
    const Control* line = Find_Checked_Item(list);
    if (!line) return;
    // Line ids count from 1, so id 3 is mission 2. In a campaign of 8 missions the completion line
    // has id 9, which gives 8, is not below the count and becomes NO_MISSION.
    const i32 mission = line->id - 1;
    CurrentMission = mission < Campaign_StageCount(CurrentCampaign) ? mission : NO_MISSION;
}
