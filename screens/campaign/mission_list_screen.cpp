// Screen 49: the missions of the current campaign on a full screen in the
// wooden frame style. No front-end path requests it; the screen table keeps
// it.
#include "control/text/text_tables.h"
#include "engine/text/font.h"
#include "screens/campaign/campaign_screens.h"
#include "screens/campaign/campaign_state.h"
#include "screens/campaign/mission_lines.h"
#include "screens/frame/front_frame.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/scroll/scroll_bar.h"

namespace {

constexpr u32 MISSION_LINE_ORANGE = 0xFB8A04;
constexpr u32 MISSION_LINE_BLUE = 0x048AC9;
constexpr u32 MISSION_BLACK = 0x000000;
constexpr u32 MISSION_WHITE = 0xFFFFFF;
// Sits above the low 16 bits of a width, so 297 | MISSION_SPLIT_MODE still carries 297 in its
// lower half.
constexpr i32 MISSION_SPLIT_MODE = 1 << 16;

u32 Mission_Line_Colours[COLOR_COUNT];
u32 Mission_Black_Colours[COLOR_COUNT];
u32 Mission_Help_Colours[COLOR_COUNT];

// These descriptors point at one another and are read after Declare_Mission_Board has returned, so
// they have static storage instead of living in that function.
ControlDesc Mission_Thumb_Desc[1];
ControlDesc Mission_Frame_Children[9];
ControlDesc Mission_Background_Children[4];
ControlDesc Mission_Background;

ControlDesc Mission_Button(u16 id, const char* name, i32 x, i32 y, ControlCallback callback) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, name, x, y, SIZE_FROM_SHAPE, 0);
    d.callback = callback;
    return d;
}

// Runs at each opening, so the colours and texts are looked up again every time. The parts are
// built as locals and then copied into the static arrays; a field set on a local after its copy
// would not reach the board.
void Declare_Mission_Board() {
    Make_Choice_Colours(Mission_Line_Colours, MISSION_LINE_ORANGE, MISSION_LINE_BLUE);
    // Both colours are the same here, so the chosen entry looks no different from the normal one.
    Make_Choice_Colours(Mission_Black_Colours, MISSION_BLACK, MISSION_BLACK);
    Make_Choice_Colours(Mission_Help_Colours, MISSION_WHITE, MISSION_WHITE);
    Mission_Thumb_Desc[0] = Shape_Desc(0, CT_CONTROL, "MScrlBtn", 0, 0, SIZE_FROM_SHAPE, 0);
    Mission_Thumb_Desc[0].stateMap = CHOICE_STATE_MAP;

    ControlDesc list = Plain_Desc(ID_CAMPAIGN_LIST, CT_CONTAINER, PT_NONE, 75, 79, 250, 159);
    list.callback = List_OnWheel;
    ControlDesc bar = Plain_Desc(ID_CAMPAIGN_BAR, CT_CONTAINER, PT_NONE, 326, 94, 14, 126);
    bar.callback = ScrollBar_OnEvent;
    // Controls are linked by id: the bar names the list it belongs to, and the two arrow buttons
    // below name the bar.
    bar.value = ID_CAMPAIGN_LIST;
    bar.param = 1;
    bar.childCount = 1;
    bar.children = Mission_Thumb_Desc;
    ControlDesc up = Mission_Button(ID_SCROLL_UP, "MVScrlUp", 327, 79, ScrollUp_Callback);
    up.value = ID_CAMPAIGN_BAR;
    ControlDesc down = Mission_Button(ID_SCROLL_DOWN, "MVScrlDn", 327, 220, ScrollDown_Callback);
    down.value = ID_CAMPAIGN_BAR;
    ControlDesc back = Mission_Button(ID_BACK, "MSGoBwd", 143, 315, Default_Button_Callback);
    back.stateMap = CHOICE_STATE_MAP;
    back.label = GetErrorMsg(TEXT_HELP_BACK);
    // Start has its own callback because the checked line must be read before the board closes;
    // Back uses the default one.
    ControlDesc start = Mission_Button(ID_START, "MSGoFwd", 256, 315, Mission_List_Callback);
    start.stateMap = CHOICE_STATE_MAP;
    start.label = GetErrorMsg(TEXT_HELP_START);
    ControlDesc help = Plain_Desc(0, CT_CONTROL, PT_TEXT, 215, 427, 217, 22);
    help.loaded = &MenuFont;
    help.colours = Mission_Help_Colours;
    help.param = 1;
    help.label = Label_Code(LABEL_HELP_LINE);
    const ControlDesc frameChildren[] = {
        Shape_Desc(0, CT_CONTROL, "MWindow1", 64, 72, 292 | (3 << 16), 174),
        Shape_Desc(1, CT_CONTROL, "MVscrlBr", 325, 94, 14 | (2 << 16), 126),
        list,
        bar,
        up,
        down,
        Shape_Desc(0, CT_CONTROL, "MHBtnFr3", 63, 296, 297 | MISSION_SPLIT_MODE, 0),
        back,
        start,
    };
    // The count 9 appears here, in the size of Mission_Frame_Children and in frame.childCount;
    // adding or removing a child means changing all three.
    for (i32 i = 0; i < 9; ++i) Mission_Frame_Children[i] = frameChildren[i];
    ControlDesc frame =
        Shape_Desc(ID_CAMPAIGN_WINDOW, CT_CONTAINER, "MTightFr", 114, 15, 432 | (2 << 16), 450);
    frame.label = GetErrorMsg(TEXT_MISSION_FRAME);
    frame.childCount = 9;
    frame.children = Mission_Frame_Children;
    ControlDesc block = Plain_Desc(0, CT_CONTROL, PT_COLOR, 154, 65, 342, 330);
    block.colours = Mission_Black_Colours;
    block.param = 1;
    Mission_Background_Children[0] = Shape_Desc(0, CT_CONTROL, "MPilla", 0, 0, SIZE_FROM_SHAPE, 0);
    Mission_Background_Children[1] = block;
    Mission_Background_Children[2] = frame;
    Mission_Background_Children[3] = help;
    Mission_Background = Shape_Desc(0, CT_CONTAINER, "MMnBck", 0, 0, SIZE_FROM_SHAPE, 0);
    Mission_Background.childCount = 4;
    Mission_Background.children = Mission_Background_Children;
}

}  // namespace

// Returns 0 when the window or its list is not found, and then neither touches CurrentMission nor
// adds lines.
i32 Mission_List_Init(const ControlDesc*, Control* root) {
    if (!root || root->type != CT_CONTAINER) return 0;
    Control* window = root->FindChildById(ID_CAMPAIGN_WINDOW);
    Control* list = window ? window->FindChildById(ID_CAMPAIGN_LIST) : nullptr;
    if (!list || list->type != CT_CONTAINER) return 0;
    CurrentMission = 0;
    // Pressing the last line preselects the newest mission: with progress 2 that is mission 3. In
    // a completed campaign it is the completion line.
    if (Control* last = Add_Mission_Lines(list, CurrentCampaign, Mission_Line_Colours, 698869))
        Press_Control(last);
    return 1;
}

i32 Mission_List_Callback(const InputEvent*, Control* control, i32 code) {
    if (!control || code != CODE_ACTIVATED) return 1;
    if (control->id == ID_START) {
        // The list is a sibling of the button, so it is reached through the parent. The choice is
        // stored before the board closes, while its controls can still be asked.
        Take_Chosen_Mission(control->parent ? control->parent->FindChildById(ID_CAMPAIGN_LIST)
                                            : nullptr);
        Close_Board_With(control, ID_START);
    } else if (control->id >= ID_FIRST_CAMPAIGN && control->id <= ID_LAST_CAMPAIGN) {
        // Campaign ids run on from ID_FIRST_CAMPAIGN, so that id plus 2 selects campaign 2.
        CurrentCampaign = control->id - ID_FIRST_CAMPAIGN;
    }
    return 1;
}

Control* Create_Mission_List_Panel(i32) {
    Declare_Mission_Board();
    Control* root = Init_Menu_Board(&Mission_Background, Mission_List_Init, nullptr);
    // Hot keys are bound only when there is a board for them to act on.
    if (!root) return nullptr;
    Bind_Choice_Hot_Keys();
    return root;
}

i32 Flush_Mission_List_Panel() {
    Set_Front_End_Modes(0, 0, 0);
    // Gives back the result that Close_Board_With stored. Whatever is not ID_START leads back to
    // the campaign choice.
    const i32 result = Close_Panel(Main_Board());
    if (result != ID_START) {
        SetNextPanel(SCREEN_CAMPAIGN, 0);
    } else if (CurrentMission >= 0 && CurrentMission < Campaign_StageCount(CurrentCampaign)) {
        Set_Campaign_Map(CurrentCampaign, CurrentMission, 698869);
        SetNextPanel(SCREEN_BRIEFING, 0);
        // Next_Campaign_Mission works from these two words. After mission 3 is started here, a win
        // leads to mission 4 and a result of 0 leads back to 3.
        LastCampaign = CurrentCampaign;
        LastMission = CurrentMission;
    } else {
        ReloadPanel();
    }
    return 1;
}
