// Screen 2: the campaign choice in the shared front-end frame. The campaign
// list offers each campaign once the one before is completed; the mission
// list shows the won missions and the next one to play.
#include "control/panel/battle_panel.h"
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

constexpr u32 SELECT_WINDOW_GREY = 0xEBEBEB;
constexpr u32 SELECT_LINE_GREY = 0x757474;
constexpr u32 SELECT_LINE_BLUE = 0x013F94;
constexpr u32 SELECT_BLACK = 0x000000;
// Sits above the low 16 bits of a width, so the width itself stays readable there: 11 becomes
// 0x2000B.
constexpr i32 SELECT_SPLIT_MODE_2 = 2 << 16;
constexpr i32 SELECT_RADIO_HEIGHT = 15;
constexpr i32 SELECT_SIDE_X = 414, SELECT_SIDE_Y = 150, SELECT_SIDE_W = 386, SELECT_SIDE_H = 450;
constexpr char SELECT_WINDOW_LABEL[] = "MENU BAR";

u32 Select_Window_Colours[COLOR_COUNT];
u32 Select_Line_Colours[COLOR_COUNT];
u32 Select_Heading_Colours[COLOR_COUNT];

// The window tree points into these arrays, so they are static and are rewritten each time the
// screen is declared.
ControlDesc Select_Radios[CAMPAIGN_COUNT];
ControlDesc Select_Campaign_Thumb[1];
ControlDesc Select_Mission_Thumb[1];
ControlDesc Select_Window_Children[15];
ControlDesc Select_Window;

// The campaign heading sits centred in its 17 rows, the mission heading at
// their top.
ControlDesc Select_Heading(const char* text, i32 x, i32 y, i32 w, i32 vAlign) {
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_TEXT, x, y, w, 17);
    d.loaded = &LargeMenuFont;
    d.colours = Select_Heading_Colours;
    d.vAlign = vAlign;
    d.label = text;
    return d;
}

ControlDesc Select_List(u16 id, i32 x, i32 y, i32 w, i32 h) {
    ControlDesc d = Plain_Desc(id, CT_CONTAINER, PT_NONE, x, y, w, h);
    d.callback = List_OnWheel;
    return d;
}

// Fills the caller's thumb and keeps a pointer to it as the bar's only child, so each bar needs a
// static thumb of its own.
ControlDesc Select_Bar(u16 id, u16 list, i32 x, i32 y, ControlDesc* thumb) {
    *thumb = Shape_Desc(0, CT_CONTROL, "mjiscrb", 0, 0, SIZE_FROM_SHAPE, 0);
    ControlDesc d = Plain_Desc(id, CT_CONTAINER, PT_NONE, x, y, 11, 92);
    d.callback = ScrollBar_OnEvent;
    d.value = list;
    d.childCount = 1;
    d.children = thumb;
    return d;
}

// Both lists use the same two arrow ids, and the value alone tells which bar an arrow moves. Any
// id other than ID_SCROLL_UP scrolls down.
ControlDesc Select_Arrow(u16 id, u16 bar, i32 x, i32 y) {
    ControlDesc d = Plain_Desc(id, CT_PUSH_BUTTON, PT_NONE, x, y, 10, 4);
    d.callback = id == ID_SCROLL_UP ? ScrollUp_Callback : ScrollDown_Callback;
    d.value = bar;
    return d;
}

ControlDesc Select_Button(u16 id, const char* shape, i32 x, i32 text, ControlCallback callback) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, 324, 26, 26);
    d.label = GetErrorMsg(text);
    d.callback = callback;
    return d;
}

// The window of the side frame; the campaign list shows campaigns
// 0..shown - 1.
void Declare_Select_Window(i32 shown) {
    Make_Choice_Colours(Select_Window_Colours, SELECT_WINDOW_GREY, SELECT_WINDOW_GREY);
    Make_Choice_Colours(Select_Line_Colours, SELECT_LINE_GREY, SELECT_LINE_BLUE);
    Make_Choice_Colours(Select_Heading_Colours, SELECT_BLACK, SELECT_BLACK);
    // A radio's id, row and label all follow from its number: campaign 2 gets id 1026, y 30 and
    // text 5022. Fill_Mission_List turns the id back into the number, so the ids have to stay
    // consecutive.
    for (i32 n = 0; n < CAMPAIGN_COUNT; ++n) {
        ControlDesc& r = Select_Radios[n];
        r = Plain_Desc(static_cast<u16>(ID_FIRST_CAMPAIGN + n), CT_RADIO_BUTTON, PT_TEXT, 0,
                       n * SELECT_RADIO_HEIGHT, 150, SELECT_RADIO_HEIGHT);
        r.loaded = &MenuFont;
        r.colours = Select_Line_Colours;
        r.stateMap = CHOICE_STATE_MAP;
        r.label = GetErrorMsg(TEXT_FIRST_CAMPAIGN + n);
        r.callback = Campaign_Select_Callback;
    }
    ControlDesc campaigns = Select_List(ID_CAMPAIGN_LIST, 199, 53, 150, 96);
    // All radios are described, but only the first ones are counted as children, which is what
    // hides the campaigns not yet open.
    campaigns.childCount = shown;
    campaigns.children = Select_Radios;
    const ControlDesc children[] = {
        Shape_Desc(0, CT_CONTAINER, "mjscs", 0, 0, 129, 150),
        Select_Heading("Campaign", 174, 33, 150, 2),
        campaigns,
        Shape_Desc(0, CT_CONTROL, "mjirkln", 174, 53, 11 | SELECT_SPLIT_MODE_2, 96),
        Select_Bar(ID_CAMPAIGN_BAR, ID_CAMPAIGN_LIST, 175, 55, Select_Campaign_Thumb),
        Select_Arrow(ID_SCROLL_UP, ID_CAMPAIGN_BAR, 174, 53),
        Select_Arrow(ID_SCROLL_DOWN, ID_CAMPAIGN_BAR, 174, 145),
        Select_Heading("Mission", 79, 176, 250, 0),
        Select_List(ID_MISSION_LIST, 104, 196, 280, 96),
        Shape_Desc(0, CT_CONTROL, "mjirkln", 79, 196, 11 | SELECT_SPLIT_MODE_2, 96),
        Select_Bar(ID_MISSION_BAR, ID_MISSION_LIST, 80, 198, Select_Mission_Thumb),
        Select_Arrow(ID_SCROLL_UP, ID_MISSION_BAR, 79, 196),
        Select_Arrow(ID_SCROLL_DOWN, ID_MISSION_BAR, 79, 288),
        Select_Button(ID_BACK, "mjscex", 79, TEXT_HELP_BACK, Default_Button_Callback),
        Select_Button(ID_START, "mjscok", 139, TEXT_HELP_START, Campaign_Select_Callback),
    };
    static_assert(sizeof children / sizeof children[0] == 15);
    // The window outlives this call and the local array does not, so the entries are copied. The
    // static_assert ties the literal 15 here and in childCount to the list above; a new control
    // means changing them together.
    for (i32 i = 0; i < 15; ++i) Select_Window_Children[i] = children[i];
    Select_Window = Plain_Desc(ID_CAMPAIGN_WINDOW, CT_CONTAINER, PT_COLOR, 0, 0, 367, 375);
    Select_Window.colours = Select_Window_Colours;
    Select_Window.label = SELECT_WINDOW_LABEL;
    Select_Window.childCount = 15;
    Select_Window.children = Select_Window_Children;
}

// The first campaign not yet completed (5 when all are): it and those
// before it are offered.
i32 First_Open_Campaign() {
    // With campaign 0 completed and campaign 1 not, this gives 1, and the caller then shows two
    // radios.
    for (i32 c = 0; c < CAMPAIGN_COUNT; ++c)
        if (Campaign_Progress(c) < CAMPAIGN_COMPLETE) return c;
    // Giving the last campaign, not one past it, keeps the caller's open + 1 within the radio
    // array.
    return FINAL_CAMPAIGN;
}

}  // namespace

i32 Fill_Mission_List(Control* radio) {
    // The control and the list are checked before anything changes, so a result of 0 leaves the
    // current choice and the old lines alone.
    if (!radio || radio->id < ID_FIRST_CAMPAIGN || radio->id > ID_LAST_CAMPAIGN) return 0;
    Control* list = FindCtrl(radio->GetRoot(), ID_MISSION_LIST);
    if (!list || list->type != CT_CONTAINER) return 0;
    // The old mission belongs to the campaign shown before, so it is cleared until a line is taken
    // for the new one.
    CurrentMission = NO_MISSION;
    CurrentCampaign = radio->id - ID_FIRST_CAMPAIGN;
    // The old lines go first, or the new campaign's missions would be added below them.
    Panel_DeleteChildren(static_cast<Container*>(list));
    // The line handed back is pressed, so a choice is already made when the list appears; null
    // means there is nothing to press.
    if (Control* last = Add_Mission_Lines(list, CurrentCampaign, Select_Line_Colours, 5439878))
        Press_Control(last);
    list->Invalidate();
    return 1;
}

i32 Campaign_Select_Callback(const InputEvent*, Control* control, i32 code) {
    if (!control || !control->GetRoot()) return 0;
    // Other codes are answered with 1 and change nothing; 0 is kept for a control that is missing
    // or has no root.
    if (code != CODE_ACTIVATED) return 1;
    if (control->id == ID_START) {
        // The mission list is looked up from the button's parent, as both are children of the same
        // window.
        Control* list = control->parent ? FindCtrl(control->parent, ID_MISSION_LIST) : nullptr;
        // The completion line names no mission: it starts nothing.
        Take_Chosen_Mission(list);
        // The campaign is checked before it is passed to Campaign_StageCount. When either number
        // is out of range the board stays open, so the flush function does not receive ID_START
        // from here with such a pair.
        if (CurrentCampaign >= 0 && CurrentCampaign < CAMPAIGN_COUNT && CurrentMission >= 0 &&
            CurrentMission < Campaign_StageCount(CurrentCampaign))
            Close_Board_With(control, ID_START);
    } else if (control->id >= ID_FIRST_CAMPAIGN && control->id <= ID_LAST_CAMPAIGN) {
        Fill_Mission_List(control);
    }
    return 1;
}

Control* Create_Campaign_Select_Panel(i32) {
    Reset_Panel_Layout();
    // The number of the newest open campaign serves twice: plus one as the count of radios, and
    // below as the radio chosen at the start.
    const i32 open = First_Open_Campaign();
    Declare_Select_Window(open + 1);
    Set_Menu_Bar_Row();
    Set_Side_Frame(SELECT_SIDE_X, SELECT_SIDE_Y, SELECT_SIDE_W, SELECT_SIDE_H, &Select_Window, 1);
    // Clears what an earlier visit chose, so the screen starts with no mission even if the radio
    // below is not found.
    CurrentCampaign = NO_CAMPAIGN;
    CurrentMission = NO_MISSION;
    Control* root = Init_Menu_Board(Front_Frame_Root(), nullptr, nullptr);
    // A refused board returns before the mode values and the hot keys are touched.
    if (!root) return nullptr;
    Front_End_Modes[0] = 1;
    Front_End_Modes[2] = 1;
    if (Control* radio = FindCtrl(root, static_cast<u16>(ID_FIRST_CAMPAIGN + open))) {
        Press_Control(radio);
        // Fills the mission list for the preselected campaign, so the player sees its missions
        // without a click.
        Fill_Mission_List(radio);
    }
    Bind_Choice_Hot_Keys();
    return root;
}

i32 Flush_Campaign_Select_Panel() {
    Set_Front_End_Modes(0, 0, 0);
    // The board's result decides the next screen: start, back, or a command left to
    // MainMenu_Command.
    const i32 result = Close_Panel(Main_Board());
    if (result == ID_START) {
        Set_Campaign_Map(CurrentCampaign, CurrentMission, 698869);
        // Continue_Campaign and Save_Campaign_Progress work from this pair after the battle, so it
        // is recorded here, where the mission is settled.
        LastCampaign = CurrentCampaign;
        LastMission = CurrentMission;
        // Without the hook the movie counts as played, and the briefing follows.
        const i32 movie = Campaign_Hooks.playIntroMovie
                              ? Campaign_Hooks.playIntroMovie(CurrentCampaign, CurrentMission)
                              : 1;
        // The retry prompt needs both a movie that was not found and code page 949; under other
        // code pages a missing movie is passed over and the briefing opens.
        SetNextPanel(movie == -1 && Get_Code_Page() == 949 ? SCREEN_MOVIE_RETRY : SCREEN_BRIEFING,
                     0);
    } else if (result == ID_BACK) {
        SetNextPanel(SCREEN_MAIN_MENU, 0);
    } else if (!MainMenu_Command(result)) {
        // Reached when the result is neither button and MainMenu_Command does not take it either.
        ReloadPanel();
    }
    return 1;
}
