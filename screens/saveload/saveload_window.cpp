/*
 * Builds the window for loading or saving during play and the steps the screens share around it.
 * Declare_SaveLoad_Window fills static descriptors, Build_SaveLoad_Board makes live controls of
 * them, and the lookup functions find the window and list inside. battleRunning decides whether
 * the root is the window itself or a container around it, so it must not change between building a
 * board and searching it. The saved games must be scanned before the list lines are added.
 */
#include "control/text/text_tables.h"
#include "core/shell/game_state.h"
#include "engine/display/display_state.h"
#include "screens/campaign/mission_lines.h"
#include "screens/frame/front_frame.h"
#include "screens/lists/setup_lists.h"
#include "screens/saveload/saveload_parts.h"
#include "screens/saveload/saveload_screens.h"
#include "ui/controls/control.h"
#include "ui/edit/text_field.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "ui/scroll/scroll_bar.h"

namespace {

constexpr i32 SL_WINDOW_Y = 50;
constexpr i32 SL_WINDOW_W = 370, SL_WINDOW_H = 320;
// Or-ed into a width above its low 16 bits, so the width itself must stay below 65536: 14 with
// this value becomes 131086.
constexpr i32 SL_SPLIT_ENDS = 2 << 16;
constexpr i32 SL_SPLIT_CORNERS = 3 << 16;
constexpr i32 SL_TRANSLUCENT = 1;
constexpr i32 SL_ALIGN_CENTRED = 2;
constexpr i32 SL_BAR_PICTURE_PARAM = 1;
constexpr i16 SL_KEY_ESC = 1, SL_KEY_1 = 2, SL_KEY_2 = 3, SL_KEY_ENTER = 28;
constexpr i16 SL_ANY_MODIFIERS = 0;

constexpr u32 SL_BLACK = 0x000000, SL_WHITE = 0xFFFFFF;
constexpr u32 SL_LOAD_LINE = 0x757474, SL_LOAD_LINE_CHOSEN = 0x013F94;
constexpr u32 SL_SAVE_LINE = 0xFB8A04, SL_SAVE_LINE_CHOSEN = 0x048AC9;
constexpr u32 SL_FIELD_TEXT = 0xFB8A04, SL_FIELD_BACK = 0xFC9A23;

// The descriptors hold pointers to these blocks, so they need static storage.
u32 SL_Black_Colours[COLOR_COUNT];
u32 SL_Help_Colours[COLOR_COUNT];
u32 SL_Load_Line_Colours[COLOR_COUNT];
u32 SL_Save_Line_Colours[COLOR_COUNT];
u32 SL_Field_Colours[COLOR_COUNT];

ControlDesc SL_Thumb[1];
// The save window fills all 14 slots: four for the frame and help line, two buttons, six for the
// list part and two for the name field. The load window uses 12. Another child needs a larger
// array.
ControlDesc SL_Window_Children[14];
ControlDesc SL_Window;

// A load line needs no action of its own: Load_Select_Callback later looks for the checked one.
i32 SL_Always_True(const InputEvent*, Control*, i32) {
    return 1;
}

ControlDesc SL_Button(u16 id, const char* shape, i32 x, i32 y, i32 help, ControlCallback callback) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, y, SIZE_FROM_SHAPE, 0);
    d.label = GetErrorMsg(help);
    d.callback = callback;
    return d;
}

// The list window, its track, the list, its bar and the two arrows; the
// save screen's are 40 pixels lower and shorter, under the name field.
ControlDesc* SL_Declare_List_Part(ControlDesc* c, bool save) {
    // Tops move down by dy and heights shrink by it, so the bottom edge stays put: the list runs
    // from 32 for 172 pixels or from 72 for 132, and ends at 204 either way.
    const i32 dy = save ? 40 : 0;
    *c++ = Shape_Desc(0, CT_CONTROL, "MWinOut", 56, 25 + dy, 257 | SL_SPLIT_CORNERS, 187 - dy);
    *c++ = Shape_Desc(1, CT_CONTROL, "MVscrlBr", 282, 47 + dy, 14 | SL_SPLIT_ENDS, 139 - dy);
    ControlDesc list =
        Plain_Desc(ID_SAVELOAD_LIST, CT_CONTAINER, PT_NONE, 67, 32 + dy, 215, 172 - dy);
    list.callback = List_OnWheel;
    *c++ = list;
    SL_Thumb[0] = Shape_Desc(0, CT_CONTROL, "MScrlBtn", 0, 0, SIZE_FROM_SHAPE, 0);
    SL_Thumb[0].stateMap = CHOICE_STATE_MAP;
    ControlDesc bar =
        Plain_Desc(ID_SAVELOAD_BAR, CT_CONTAINER, PT_NONE, 283, 47 + dy, 20, 139 - dy);
    bar.param = SL_BAR_PICTURE_PARAM;
    bar.callback = ScrollBar_OnEvent;
    // The controls are linked by id: the bar names the list it scrolls, and both arrows name the
    // bar.
    bar.value = ID_SAVELOAD_LIST;
    bar.childCount = 1;
    bar.children = SL_Thumb;
    *c++ = bar;
    ControlDesc up = Shape_Desc(ID_SAVELOAD_SCROLL_UP, CT_PUSH_BUTTON, "MVScrlUp", 284, 32 + dy,
                                SIZE_FROM_SHAPE, 0);
    up.callback = ScrollUp_Callback;
    up.value = ID_SAVELOAD_BAR;
    *c++ = up;
    // No dy here, because the bottom does not move: the bar ends at 47 + 139 = 186, or 87 + 99 =
    // 186, right where this arrow starts.
    ControlDesc down = Shape_Desc(ID_SAVELOAD_SCROLL_DOWN, CT_PUSH_BUTTON, "MVScrlDn", 284, 186,
                                  SIZE_FROM_SHAPE, 0);
    down.callback = ScrollDown_Callback;
    down.value = ID_SAVELOAD_BAR;
    *c++ = down;
    return c;
}

// Writes two descriptors from c on and returns the next free slot, which the caller needs for its
// child count.
ControlDesc* SL_Declare_Name_Field(ControlDesc* c) {
    *c++ = Shape_Desc(0, CT_CONTROL, "MWinOut", 56, 31, 257 | SL_SPLIT_CORNERS, 30);
    ControlDesc field = Plain_Desc(ID_SAVELOAD_NAME, CT_EDIT, PT_TEXT, 67, 38, 235, 16);
    field.loaded = &MenuFont;
    field.colours = SL_Field_Colours;
    field.label = "";
    field.callback = TextField_OnEvent;
    *c++ = field;
    return c;
}

}  // namespace

const ControlDesc* Declare_SaveLoad_Window(bool save) {
    Make_Choice_Colours(SL_Black_Colours, SL_BLACK, SL_BLACK);
    Make_Choice_Colours(SL_Help_Colours, SL_WHITE, SL_WHITE);
    Make_Choice_Colours(SL_Field_Colours, SL_FIELD_TEXT, SL_FIELD_BACK);
    ControlDesc* c = SL_Window_Children;
    ControlDesc block = Plain_Desc(0, CT_CONTROL, PT_COLOR, 31, 5, 310, 311);
    block.colours = SL_Black_Colours;
    block.param = SL_TRANSLUCENT;
    *c++ = block;
    *c++ = Shape_Desc(0, CT_CONTROL, "MWoodFr", 0, 0, SL_WINDOW_W | SL_SPLIT_CORNERS, SL_WINDOW_H);
    ControlDesc help = Plain_Desc(0, CT_CONTROL, PT_TEXT, 61, 267, 247, 22);
    help.loaded = &MenuFont;
    help.colours = SL_Help_Colours;
    help.param = SL_ALIGN_CENTRED;
    help.vAlign = SL_ALIGN_CENTRED;
    help.label = Label_Code(LABEL_HELP_LINE);
    *c++ = help;
    *c++ = Shape_Desc(0, CT_CONTROL, "MWinOut", 56, 221, 257 | SL_SPLIT_CORNERS, 36);
    if (save) {
        // Save_Game_Callback serves both save buttons and tells them apart by id.
        // Load_Select_Callback acts on the load button alone, so the load window's back button
        // uses the default callback.
        ControlDesc back = SL_Button(ID_SAVELOAD_BACK, "MSGoBwd", 135, 225, TEXT_HELP_SAVE_BACK,
                                     Save_Game_Callback);
        back.stateMap = CHOICE_STATE_MAP;
        *c++ = back;
        *c++ = SL_Button(ID_SAVELOAD_SAVE, "MSGoFwd", 197, 225, TEXT_HELP_SAVE, Save_Game_Callback);
    } else {
        ControlDesc back = SL_Button(ID_SAVELOAD_BACK, "MSGoBwd", 104, 225,
                                     TEXT_HELP_INGAME_LOAD_BACK, Default_Button_Callback);
        back.stateMap = CHOICE_STATE_MAP;
        *c++ = back;
        *c++ =
            SL_Button(ID_SAVELOAD_LOAD, "MSGoFwd", 238, 225, TEXT_HELP_LOAD, Load_Select_Callback);
    }
    c = SL_Declare_List_Part(c, save);
    if (save) c = SL_Declare_Name_Field(c);
    SL_Window = Plain_Desc(ID_SAVELOAD_WINDOW, CT_CONTAINER, PT_NONE, CENTRED, SL_WINDOW_Y,
                           SL_WINDOW_W, SL_WINDOW_H);
    // Counted from the write position, so the number follows whichever parts were declared.
    SL_Window.childCount = static_cast<i32>(c - SL_Window_Children);
    SL_Window.children = SL_Window_Children;
    return &SL_Window;
}

Control* Build_SaveLoad_Board(const ControlDesc* window, const char* label, BoardInitFn init) {
    if (battleRunning) return Init_Menu_Board(window, init, nullptr);
    // This container is a local that ends with the call; the window it points to is static.
    ControlDesc screen = Plain_Desc(0, CT_CONTAINER, PT_NONE, 0, 0, Screen_Width, Screen_Height);
    screen.label = label;
    screen.childCount = 1;
    screen.children = window;
    return Init_Menu_Board(&screen, init, nullptr);
}

Control* SaveLoad_Window_Of(Control* root) {
    if (root == nullptr) return nullptr;
    if (battleRunning) return root;
    Control* window = FindCtrl(root, ID_SAVELOAD_WINDOW);
    // A control with the right id that is no container counts as missing, so callers can rely on
    // the type of what they get.
    return window && window->type == CT_CONTAINER ? window : nullptr;
}

Control* SaveLoad_List_Of(Control* window) {
    Control* list = window ? FindCtrl(window, ID_SAVELOAD_LIST) : nullptr;
    return list && list->type == CT_CONTAINER ? list : nullptr;
}

Control* Add_Saved_Game_Lines(Control* list, bool save) {
    // Each kind has its own static block, because the lines are given a pointer to it.
    u32* colours = save ? SL_Save_Line_Colours : SL_Load_Line_Colours;
    if (save)
        Make_Choice_Colours(colours, SL_SAVE_LINE, SL_SAVE_LINE_CHOSEN);
    else
        Make_Choice_Colours(colours, SL_LOAD_LINE, SL_LOAD_LINE_CHOSEN);
    Control* first = nullptr;
    for (i32 i = 0; i < SaveList_Count(); ++i) {
        Control* line =
            List_AddTextLine(list, SaveList_Get(i), 0, 0, MenuFont, colours, CHOICE_STATE_MAP,
                             save ? Save_Line_Callback : SL_Always_True, CT_RADIO_BUTTON);
        // Keeps the first line that was really added, which Load_List_Init then presses to choose
        // it.
        if (first == nullptr) first = line;
    }
    return first;
}

const char* SaveLoad_Line_Text(const Control* line) {
    // An empty string instead of null lets callers copy the result without a check. Otherwise the
    // text belongs to the line's picture, so it must be copied before the board closes.
    if (line == nullptr || line->PictureType() != PT_TEXT) return "";
    return static_cast<const TextPicture*>(line->picture)->text;
}

void Set_SaveLoad_Modes() {
    if (battleRunning) {
        // During a battle entry 0 is left as it is; only the other two are set.
        Front_End_Modes[1] = 1;
        Front_End_Modes[2] = 1;
    } else {
        Set_Front_End_Modes(1, 2, 1);
    }
}

void Bind_Window_Hot_Keys(Control* root, u16 id, i16 first, i16 firstMask, i16 second) {
    Control* button = FindCtrl(SaveLoad_Window_Of(root), id);
    // With no such button or no picture, nothing is bound and the board still opens.
    if (button == nullptr || button->picture == nullptr) return;
    button->picture->hotKey = first;
    button->picture->hotMask = firstMask;
    button->picture->hotKey2 = second;
    button->picture->hotMask2 = SL_ANY_MODIFIERS;
}

void Bind_Load_Hot_Keys(Control* root) {
    // Digits work without a modifier here because the load window has no name field to type them
    // into.
    Bind_Window_Hot_Keys(root, ID_SAVELOAD_BACK, SL_KEY_1, SL_ANY_MODIFIERS, SL_KEY_ESC);
    Bind_Window_Hot_Keys(root, ID_SAVELOAD_LOAD, SL_KEY_2, SL_ANY_MODIFIERS, SL_KEY_ENTER);
}
