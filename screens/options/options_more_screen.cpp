// Screen 74: the installed font faces on a full screen in the wooden frame
// style; the face taken becomes the one the menu fonts are made from.
#include <cstring>

#include "control/text/text_tables.h"
#include "core/shell/game_state.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "screens/frame/front_frame.h"
#include "screens/lists/setup_lists.h"
#include "screens/options/options_screens.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "ui/scroll/scroll_bar.h"

namespace {

constexpr i32 FONTS_TEXT_FRAME_HELP = 4153;
constexpr i32 FONTS_TEXT_HELP_BACK = 4021;
constexpr i32 FONTS_TEXT_HELP_TAKE = 4002;

// A split mode sits above the low 16 bits of a width, so 432 | FONTS_SPLIT_MODE_2 is 432 + 131072
// = 131504 and carries both values in one i32. The pixel part has to stay below 65536 or it would
// change the mode.
constexpr i32 FONTS_SPLIT_MODE_1 = 1 << 16;
constexpr i32 FONTS_SPLIT_MODE_2 = 2 << 16;
constexpr i32 FONTS_SPLIT_MODE_3 = 3 << 16;
constexpr i32 FONTS_SIZE_FROM_SHAPE = -1;
constexpr i32 FONTS_ALIGN_CENTRED = 2;
constexpr i32 FONTS_PICTURE_PARAM_1 = 1;
constexpr i32 FONTS_FRAME_CHILD_COUNT = 9;
constexpr i32 FONTS_BACKGROUND_CHILD_COUNT = 4;
// The chosen line's state index.
constexpr i8 FONTS_LINE_CHOSEN = 1;

// Keys are given as scan codes, not characters, which is why digit 1 is 2 and digit 2 is 3.
constexpr i16 FONTS_KEY_ESC = 1;
constexpr i16 FONTS_KEY_DIGIT_1 = 2;
constexpr i16 FONTS_KEY_DIGIT_2 = 3;
constexpr i16 FONTS_KEY_ENTER = 28;
constexpr i16 FONTS_ANY_MODIFIERS = 0;

constexpr u8 FONTS_LINE_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};

// The descriptors and list lines are handed pointers to these tables, so the tables live at file
// scope and not on the stack of the function that fills them.
u32 Fonts_Black_Colours[COLOR_COUNT];
u32 Fonts_Help_Colours[COLOR_COUNT];
u32 Fonts_Line_Colours[COLOR_COUNT];

// The tree is linked by pointers: the background points to its four children, the frame among them
// to its nine, and the scroll bar among those to the thumb. All of it has to outlive
// Fonts_Declare_Font_Board.
ControlDesc Fonts_Thumb[1];
ControlDesc Fonts_Frame_Children[FONTS_FRAME_CHILD_COUNT];
ControlDesc Fonts_Background_Children[FONTS_BACKGROUND_CHILD_COUNT];
ControlDesc Fonts_Background;

// Given to each font line as its callback. It answers 1 whatever the event and does nothing else;
// the face is taken later, by Font_Select_Callback.
i32 Fonts_Always_True(const InputEvent*, Control*, i32) {
    return 1;
}

// Every entry gets the same colour, so the result does not depend on which state's entry is read.
// Font_List_Init then overwrites the single entry that has to differ.
void Fonts_Fill(u32* block, i32 r, i32 g, i32 b) {
    for (i32 i = 0; i < COLOR_COUNT; ++i) block[i] = UI_Color(r, g, b);
}

// The width of -1 leaves the size to the shape. The caller still has to set value or label on the
// returned copy where the button needs one.
ControlDesc Fonts_Shape_Button(u16 id, const char* shape, i32 x, i32 y, ControlCallback callback) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, y, FONTS_SIZE_FROM_SHAPE, 0);
    d.callback = callback;
    return d;
}

// Rebuilds the whole tree at each opening, so that the current screen size and the current texts
// go into it. It must run before Init_Menu_Board is given Fonts_Background.
void Fonts_Declare_Font_Board() {
    Fonts_Fill(Fonts_Black_Colours, 0, 0, 0);
    Fonts_Fill(Fonts_Help_Colours, 255, 255, 255);
    Fonts_Thumb[0] = Shape_Desc(0, CT_CONTROL, "MScrlBtn", 0, 0, FONTS_SIZE_FROM_SHAPE, 0);

    // The list is declared without children; Font_List_Init adds its lines once the controls
    // exist.
    ControlDesc list = Plain_Desc(ID_FONT_LIST, CT_CONTAINER, PT_NONE, 75, 79, 250, 159);
    list.callback = List_OnWheel;
    ControlDesc bar = Plain_Desc(ID_FONT_SCROLL_BAR, CT_CONTAINER, PT_NONE, 326, 94, 20, 126);
    bar.param = FONTS_PICTURE_PARAM_1;
    bar.callback = ScrollBar_OnEvent;
    // The value field names the control to be driven: the two arrow buttons carry the bar's id and
    // the bar carries the list's id. Changing one of these ids means changing the link as well.
    bar.value = ID_FONT_LIST;
    bar.childCount = 1;
    bar.children = Fonts_Thumb;
    ControlDesc up = Fonts_Shape_Button(ID_FONT_SCROLL_UP, "MVScrlUp", 327, 79, ScrollUp_Callback);
    up.value = ID_FONT_SCROLL_BAR;
    ControlDesc down =
        Fonts_Shape_Button(ID_FONT_SCROLL_DOWN, "MVScrlDn", 327, 220, ScrollDown_Callback);
    down.value = ID_FONT_SCROLL_BAR;
    ControlDesc back =
        Fonts_Shape_Button(ID_FONT_BACK, "MSGoBwd", 143, 275, Default_Button_Callback);
    back.label = GetErrorMsg(FONTS_TEXT_HELP_BACK);
    ControlDesc take = Fonts_Shape_Button(ID_FONT_TAKE, "MSGoFwd", 256, 275, Font_Select_Callback);
    take.label = GetErrorMsg(FONTS_TEXT_HELP_TAKE);
    // The locals are copied by value here, so every field of list, bar, the arrows and the two
    // buttons must be set before this point. A later change to a local would not reach the tree.
    const ControlDesc frameChildren[FONTS_FRAME_CHILD_COUNT] = {
        Shape_Desc(0, CT_CONTROL, "MWindow1", 64, 72, 292 | FONTS_SPLIT_MODE_3, 174),
        Shape_Desc(1, CT_CONTROL, "MVscrlBr", 325, 94, 14 | FONTS_SPLIT_MODE_2, 126),
        list,
        bar,
        up,
        down,
        Shape_Desc(0, CT_CONTROL, "MHBtnFr3", 63, 256, 297 | FONTS_SPLIT_MODE_1, 0),
        back,
        take,
    };
    for (i32 i = 0; i < FONTS_FRAME_CHILD_COUNT; ++i) Fonts_Frame_Children[i] = frameChildren[i];

    ControlDesc frame =
        Shape_Desc(ID_FONT_FRAME, CT_CONTAINER, "MTightFr", 114, 40, 432 | FONTS_SPLIT_MODE_2, 400);
    frame.label = GetErrorMsg(FONTS_TEXT_FRAME_HELP);
    frame.childCount = FONTS_FRAME_CHILD_COUNT;
    frame.children = Fonts_Frame_Children;
    // The black block covers x 154 to 496 and y 90 to 370, which lies inside the frame's 114 to
    // 546 and 40 to 440.
    ControlDesc block = Plain_Desc(0, CT_CONTROL, PT_COLOR, 154, 90, 342, 280);
    block.colours = Fonts_Black_Colours;
    block.param = FONTS_PICTURE_PARAM_1;
    ControlDesc help = Plain_Desc(0, CT_CONTROL, PT_TEXT, 215, 402, 217, 22);
    help.loaded = &MenuFont;
    help.colours = Fonts_Help_Colours;
    help.param = FONTS_ALIGN_CENTRED;
    help.vAlign = FONTS_ALIGN_CENTRED;
    help.label = Label_Code(LABEL_HELP_LINE);
    Fonts_Background_Children[0] =
        Shape_Desc(0, CT_CONTROL, "MPilla", 0, 0, Screen_Width, Screen_Height);
    Fonts_Background_Children[1] = block;
    Fonts_Background_Children[2] = frame;
    Fonts_Background_Children[3] = help;
    Fonts_Background = Shape_Desc(0, CT_CONTAINER, "MMnBck", 0, 0, Screen_Width, Screen_Height);
    Fonts_Background.childCount = FONTS_BACKGROUND_CHILD_COUNT;
    Fonts_Background.children = Fonts_Background_Children;
}

// Scrolls row by row until the line's top-left corner is inside the list,
// at most once per line of the list.
void Fonts_Bring_Into_View(Control* list, Control* bar, const Control* line) {
    // ScrollBar_OnEvent expects an event, so a mouse move at the bar's own top-left corner is made
    // up for it.
    InputEvent e;
    e.kind = IK_MOUSE_MOVE;
    e.x = static_cast<i16>(bar->Left());
    e.y = static_cast<i16>(bar->Top());
    // The line's position is read again on each pass, because scrolling moves it. A line below the
    // list's top edge asks for a forward step, any other for a step back. The limit ends the loop
    // when the line cannot be brought inside, and an empty list makes no step.
    const i32 tries = list->ChildCount();
    for (i32 i = 0;
         i < tries && !Rect_HasPoint(list->TopLeft(), list->BottomRight(), line->TopLeft()); ++i)
        ScrollBar_OnEvent(&e, bar,
                          line->Top() > list->Top() ? CODE_SCROLL_FORWARD : CODE_SCROLL_BACK);
}

}  // namespace

// Outside a battle the frame is looked up below the root; while one runs, the root handed in is
// taken as the frame itself. A null root ends in the same refusal as a missing frame.
i32 Font_List_Init(const ControlDesc*, Control* root) {
    Control* frame = root && !battleRunning ? root->FindChildById(ID_FONT_FRAME) : root;
    if (!frame) return 0;
    Control* bar = frame->FindChildById(ID_FONT_SCROLL_BAR);
    Control* list = frame->FindChildById(ID_FONT_LIST);
    if (!bar || !list) return 0;
    // One colour for all states, then a different one for the chosen state. The lines are given a
    // pointer to this table, so it is filled before the first is added.
    Fonts_Fill(Fonts_Line_Colours, 251, 138, 4);
    Fonts_Line_Colours[FONTS_LINE_CHOSEN] = UI_Color(4, 138, 201);
    Control* chosen = nullptr;
    for (i32 i = 0; i < FontFaces_Count(); ++i) {
        const char* face = FontFaces_Get(i);
        Control* line = List_AddTextLine(list, face, 0, 0, MenuFont, Fonts_Line_Colours,
                                         FONTS_LINE_STATE_MAP, Fonts_Always_True, CT_RADIO_BUTTON);
        // The first face that equals Menu_Font_Face exactly, case included, is chosen; a duplicate
        // name further down stays unchosen. The loop goes on after the match so that the remaining
        // faces still get their lines.
        if (!line || chosen || std::strcmp(face, Menu_Font_Face) != 0) continue;
        // The cast relies on the line having been added as CT_RADIO_BUTTON. UpdateFrame follows
        // the direct write to stateIndex so that the picture matches the new state.
        auto* button = static_cast<StateButton*>(line);
        button->stateIndex = FONTS_LINE_CHOSEN;
        button->UpdateFrame();
        chosen = line;
    }
    // Done after the loop because the scroll limit is the number of lines in the list. With no
    // matching face the list stays where it is.
    if (chosen) Fonts_Bring_Into_View(list, bar, chosen);
    return 1;
}

i32 Font_Select_Callback(const InputEvent* event, Control* control, i32 code) {
    if (code != CODE_ACTIVATED || !control || control->id != ID_FONT_TAKE) return 1;
    Control* list = control->parent ? control->parent->FindChildById(ID_FONT_LIST) : nullptr;
    const Control* line = list && list->type == CT_CONTAINER ? Find_Checked_Item(list) : nullptr;
    // The picture's type is checked before the cast to TextPicture. Without a chosen line the old
    // face is kept, yet the activation is still passed on, so the screen ends as usual and the
    // fonts are rebuilt from the old face.
    if (line && line->picture && line->picture->type == PT_TEXT)
        Copy_Limited_String(Menu_Font_Face, static_cast<const TextPicture*>(line->picture)->text,
                            SETUP_TEXT_BYTES);
    Default_Button_Callback(event, control, CODE_ACTIVATED);
    return 1;
}

Control* Create_Options_More_Panel(i32) {
    // The scan comes first because Font_List_Init, handed to Init_Menu_Board below, reads the face
    // table.
    FontFaces_Scan();
    Fonts_Declare_Font_Board();
    Control* root = Init_Menu_Board(&Fonts_Background, Font_List_Init, nullptr);
    if (!root) return nullptr;
    // Set only once the board exists, so a refused board leaves the modes alone.
    // Flush_Options_More_Panel sets them back to 0.
    Set_Front_End_Modes(1, 2, 1);
    Panel_SetHotKey(ID_FONT_BACK, FONTS_KEY_DIGIT_1, FONTS_ANY_MODIFIERS);
    Panel_SetHotKey2(ID_FONT_BACK, FONTS_KEY_ESC, FONTS_ANY_MODIFIERS);
    Panel_SetHotKey(ID_FONT_TAKE, FONTS_KEY_DIGIT_2, FONTS_ANY_MODIFIERS);
    Panel_SetHotKey2(ID_FONT_TAKE, FONTS_KEY_ENTER, FONTS_ANY_MODIFIERS);
    return root;
}

void Flush_Options_More_Panel() {
    Set_Front_End_Modes(0, 0, 0);
    // Close_Panel yields the id that ended the board. The fonts are replaced only after the close,
    // since the list lines and the help line were built with MenuFont.
    if (Close_Panel(Main_Board()) == ID_FONT_TAKE) {
        MenuFonts_Free();
        MenuFonts_Create();
    }
    SetNextPanel(SCREEN_OPTIONS, 0);
}
