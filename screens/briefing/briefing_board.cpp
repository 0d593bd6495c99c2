/*
 * Builds, fills and closes the one board that the briefing and objectives pages share.
 * Open_Briefing_Board turns a BriefingPage into static control descriptions, hands them to the
 * side frame and passes Briefing_Text_Init to Init_Menu_Board to put the text into the list. That
 * text is read from Campaign_Game_Settings.briefingText, so the caller sets it before opening. The
 * descriptions and the speech id are single file-wide objects, so the code serves one board at a
 * time, and Close_Briefing_Board ends both the speech and the board.
 */
#include "screens/briefing/briefing_board.h"

#include <string>

#include "audio/speech/briefing_speech.h"
#include "control/text/text_tables.h"
#include "screens/briefing/briefing_screens.h"
#include "screens/campaign/campaign_screens.h"
#include "screens/campaign/campaign_state.h"
#include "screens/campaign/mission_lines.h"
#include "screens/frame/front_frame.h"
#include "screens/lists/setup_lists.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/scroll/scroll_bar.h"

namespace {

constexpr u32 BRIEFING_GREY = 0xEBEBEB;
constexpr u32 BRIEFING_BLACK = 0x000000;
constexpr u32 BRIEFING_HIGHLIGHT = 0xFF2D01;
constexpr i32 BRIEFING_BACKGROUND_ENTRY = 6;
// Or-ed into a width, above its low 16 bits: 11 with this flag is 0x2000B.
constexpr i32 BRIEFING_SPLIT_MODE_2 = 2 << 16;
constexpr i32 BRIEFING_V_CENTRED = 2;
constexpr i32 BRIEFING_SIDE_X = 414, BRIEFING_SIDE_Y = 150;
constexpr i32 BRIEFING_SIDE_W = 386, BRIEFING_SIDE_H = 450;
constexpr i32 BRIEFING_LIST_X = 104, BRIEFING_LIST_W = 250;
constexpr i32 BRIEFING_TRACK_X = 79, BRIEFING_BAR_X = 80;
constexpr i32 BRIEFING_LINE_MARGIN = 4;
constexpr i32 BRIEFING_LINE_BUFFER = 256;
constexpr i32 BRIEFING_WINDOW_CHILDREN = 9;
constexpr char BRIEFING_WINDOW_LABEL[] = "MENU BAR";
constexpr i32 BRIEFING_NO_SPEECH = -1;

// The control descriptions point at these tables, so they have to outlive the functions that fill
// them.
u32 Briefing_Window_Colours[COLOR_COUNT];
u32 Briefing_Heading_Colours[COLOR_COUNT];
u32 Briefing_Text_Colours[COLOR_COUNT];

ControlDesc Briefing_Thumb[1];
ControlDesc Briefing_Window_Children[BRIEFING_WINDOW_CHILDREN];
ControlDesc Briefing_Window;
// The speech of the open page, stopped when it closes.
i32 Briefing_Speech = BRIEFING_NO_SPEECH;

void Fill_Briefing_Colours() {
    Make_Choice_Colours(Briefing_Window_Colours, BRIEFING_GREY, BRIEFING_GREY);
    Make_Choice_Colours(Briefing_Text_Colours, BRIEFING_BLACK, BRIEFING_BLACK);
    Make_Choice_Colours(Briefing_Heading_Colours, BRIEFING_BLACK, BRIEFING_HIGHLIGHT);
    // Replaces one entry of the finished table, so it has to follow the call that fills it.
    Briefing_Heading_Colours[BRIEFING_BACKGROUND_ENTRY] = Menu_Colour(BRIEFING_GREY);
}

ControlDesc Briefing_Heading(const BriefingPage& page) {
    ControlDesc d = Plain_Desc(0, CT_CONTROL, PT_TEXT, page.headingX, page.headingY, 150, 17);
    d.loaded = &LargeMenuFont;
    d.colours = Briefing_Heading_Colours;
    d.vAlign = BRIEFING_V_CENTRED;
    d.label = page.heading;
    return d;
}

// The value names the bar to move, and the bar's own value names the list, so the scroll controls
// are linked by id alone. Any id other than ID_BRIEFING_UP gets the downward callback.
ControlDesc Briefing_Arrow(u16 id, i32 y) {
    ControlDesc d = Plain_Desc(id, CT_PUSH_BUTTON, PT_NONE, BRIEFING_TRACK_X, y, 10, 4);
    d.callback = id == ID_BRIEFING_UP ? ScrollUp_Callback : ScrollDown_Callback;
    d.value = ID_BRIEFING_BAR;
    return d;
}

ControlDesc Briefing_Button(u16 id, const char* shape, i32 x, i32 help) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, 324, 26, 26);
    d.label = GetErrorMsg(help);
    d.callback = Default_Button_Callback;
    return d;
}

void Declare_Briefing_Window(const BriefingPage& page) {
    Fill_Briefing_Colours();
    ControlDesc list = Plain_Desc(ID_BRIEFING_LIST, CT_CONTAINER, PT_NONE, BRIEFING_LIST_X,
                                  page.listY, BRIEFING_LIST_W, page.listH);
    list.callback = List_OnWheel;
    Briefing_Thumb[0] = Shape_Desc(0, CT_CONTROL, "mjiscrb", 0, 0, SIZE_FROM_SHAPE, 0);
    // The bar is inset by 2 at both ends of the track, which spans the list's full height: a list
    // at 183 with height 121 gives a bar at 185 with height 117.
    ControlDesc bar = Plain_Desc(ID_BRIEFING_BAR, CT_CONTAINER, PT_NONE, BRIEFING_BAR_X,
                                 page.listY + 2, 11, page.listH - 4);
    bar.callback = ScrollBar_OnEvent;
    bar.value = ID_BRIEFING_LIST;
    bar.childCount = 1;
    bar.children = Briefing_Thumb;
    const ControlDesc children[BRIEFING_WINDOW_CHILDREN] = {
        Shape_Desc(0, CT_CONTAINER, "mjscs", 0, 0, 129, 150),
        Briefing_Heading(page),
        list,
        Shape_Desc(0, CT_CONTROL, "mjirkln", BRIEFING_TRACK_X, page.listY,
                   11 | BRIEFING_SPLIT_MODE_2, page.listH),
        bar,
        Briefing_Arrow(ID_BRIEFING_UP, page.upY),
        Briefing_Arrow(ID_BRIEFING_DOWN, page.downY),
        Briefing_Button(ID_BRIEFING_BACK, "mjscex", 79, TEXT_HELP_BACK),
        Briefing_Button(ID_BRIEFING_START, "mjscok", 139, TEXT_HELP_START),
    };
    // The window keeps a pointer to its children, so they are copied out of the local array, which
    // ends with this call.
    for (i32 i = 0; i < BRIEFING_WINDOW_CHILDREN; ++i) Briefing_Window_Children[i] = children[i];
    Briefing_Window = Plain_Desc(ID_BRIEFING_WINDOW, CT_CONTAINER, PT_COLOR, 0, 0, 367, 375);
    Briefing_Window.colours = Briefing_Window_Colours;
    Briefing_Window.label = BRIEFING_WINDOW_LABEL;
    Briefing_Window.childCount = BRIEFING_WINDOW_CHILDREN;
    Briefing_Window.children = Briefing_Window_Children;
}

void Add_Briefing_Line(Control* list, const std::string& line) {
    List_AddWrappedText(list, line.c_str(), MenuFont, Briefing_Text_Colours, CHOICE_STATE_MAP,
                        nullptr, BRIEFING_LINE_MARGIN, BRIEFING_LINE_BUFFER);
}

}  // namespace

i32 Briefing_Text_Init(const ControlDesc*, Control* root) {
    if (!root || root->type != CT_CONTAINER) return 0;
    Control* list = FindCtrl(root, ID_BRIEFING_LIST);
    if (!list || list->type != CT_CONTAINER) return 0;
    const char* text = Campaign_Game_Settings.briefingText;
    // A missing text is no failure: the board opens with an empty list.
    if (!text) return 1;
    // One row (or more, wrapped) per line; CR LF ends a line once, and a
    // break at the very end adds no empty last row.
    std::string line;
    // "A", CR LF, CR LF, "B", CR LF gives the rows "A", an empty one and "B": a blank line inside
    // the text is kept. A lone CR or a lone LF also ends a line.
    for (const char* p = text; *p; ++p) {
        if (*p != '\r' && *p != '\n') {
            line += *p;
            continue;
        }
        Add_Briefing_Line(list, line);
        line.clear();
        // Steps onto the LF, and the loop's own increment then passes it. At the end of the text
        // p[1] is the terminating zero, which fails the test.
        if (p[0] == '\r' && p[1] == '\n') ++p;
    }
    if (!line.empty()) Add_Briefing_Line(list, line);
    return 1;
}

Control* Open_Briefing_Board(const BriefingPage& page, i32 speechId) {
    // Has to come first: the side frame is given the address of the window filled here.
    Declare_Briefing_Window(page);
    Set_Side_Frame(BRIEFING_SIDE_X, BRIEFING_SIDE_Y, BRIEFING_SIDE_W, BRIEFING_SIDE_H,
                   &Briefing_Window, 1);
    Control* root = Init_Menu_Board(Front_Frame_Root(), Briefing_Text_Init, nullptr);
    // A refused board leaves the mode values, the hot keys and the speech untouched.
    if (!root) return nullptr;
    Front_End_Modes[1] = 2;
    Bind_Choice_Hot_Keys();
    Briefing_Speech = speechId;
    PlayBriefingSpeech(speechId);
    return root;
}

i32 Close_Briefing_Board() {
    // The id is reset after the stop, so closing again does not stop the same speech twice.
    if (Briefing_Speech != BRIEFING_NO_SPEECH) StopBriefingSpeech(Briefing_Speech);
    Briefing_Speech = BRIEFING_NO_SPEECH;
    Set_Front_End_Modes(0, 0, 0);
    return Close_Panel(Main_Board());
}
