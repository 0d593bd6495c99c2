// Screens 3 (from the main menu) and 82 (during a battle): the saved games
// listed with the first chosen; load remembers the chosen game and the
// front end or the battle ends so that the outer loop loads it.
#include <iterator>

#include "control/text/text_tables.h"
#include "core/shell/game_state.h"
#include "screens/campaign/mission_lines.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/lists/setup_lists.h"
#include "screens/popup/message_popup.h"
#include "screens/saveload/saveload_parts.h"
#include "screens/saveload/saveload_screens.h"
#include "ui/controls/control.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/scroll/scroll_bar.h"

char Load_Name[SAVELOAD_NAME_SIZE];

namespace {

constexpr u32 LOAD_WINDOW_GREY = 0xEBEBEB;
constexpr i32 LOAD_SPLIT_ENDS = 2 << 16;
constexpr char LOAD_WINDOW_LABEL[] = "MENU BAR";
constexpr char LOAD_POPUP_BUTTON[] = "OK";

u32 Load_Window_Colours[COLOR_COUNT];
ControlDesc Load_Thumb[1];
ControlDesc Load_Window_Children[8];
ControlDesc Load_Window;

ControlDesc Load_Arrow(u16 id, i32 y, ControlCallback callback) {
    ControlDesc d = Plain_Desc(id, CT_PUSH_BUTTON, PT_NONE, 79, y, 10, 4);
    d.callback = callback;
    d.value = ID_SAVELOAD_BAR;
    return d;
}

ControlDesc Load_Button(u16 id, const char* shape, i32 x, i32 help, ControlCallback callback) {
    ControlDesc d = Shape_Desc(id, CT_PUSH_BUTTON, shape, x, 324, 26, 26);
    d.label = GetErrorMsg(help);
    d.callback = callback;
    return d;
}

// Screen 3's window, for the side frame of the shared frame.
const ControlDesc* Declare_Load_Window() {
    Make_Choice_Colours(Load_Window_Colours, LOAD_WINDOW_GREY, LOAD_WINDOW_GREY);
    ControlDesc list = Plain_Desc(ID_SAVELOAD_LIST, CT_CONTAINER, PT_NONE, 104, 174, 280, 118);
    list.callback = List_OnWheel;
    Load_Thumb[0] = Shape_Desc(0, CT_CONTROL, "mjiscrb", 0, 0, SIZE_FROM_SHAPE, 0);
    // The arrows sit at the track's two ends and the bar between them: a
    // click on an arrow that also landed on the bar would page the list as
    // well as step it.
    ControlDesc bar = Plain_Desc(ID_SAVELOAD_BAR, CT_CONTAINER, PT_NONE, 80, 178, 11, 110);
    bar.callback = ScrollBar_OnEvent;
    bar.value = ID_SAVELOAD_LIST;
    bar.childCount = 1;
    bar.children = Load_Thumb;
    const ControlDesc children[] = {
        Shape_Desc(0, CT_CONTAINER, "mjll", 0, 0, 117, 144),
        list,
        Shape_Desc(0, CT_CONTROL, "mjirkln", 79, 174, 11 | LOAD_SPLIT_ENDS, 118),
        bar,
        Load_Arrow(ID_SAVELOAD_SCROLL_UP, 174, ScrollUp_Callback),
        Load_Arrow(ID_SAVELOAD_SCROLL_DOWN, 288, ScrollDown_Callback),
        Load_Button(ID_SAVELOAD_BACK, "mjscex", 79, TEXT_HELP_LOAD_BACK, Default_Button_Callback),
        Load_Button(ID_SAVELOAD_LOAD, "mjscok", 139, TEXT_HELP_LOAD, Load_Select_Callback),
    };
    static_assert(std::size(children) == std::size(Load_Window_Children));
    for (std::size_t i = 0; i < std::size(children); ++i) Load_Window_Children[i] = children[i];
    Load_Window = Plain_Desc(ID_SAVELOAD_WINDOW, CT_CONTAINER, PT_COLOR, 0, 0, 367, 375);
    Load_Window.colours = Load_Window_Colours;
    Load_Window.label = LOAD_WINDOW_LABEL;
    Load_Window.childCount = std::size(Load_Window_Children);
    Load_Window.children = Load_Window_Children;
    return &Load_Window;
}

// Screen 3 outside a battle: the window in the side frame of the shared
// frame, in the side frame's own rectangle.
Control* Build_Load_Frame_Board(const ControlDesc* window) {
    Reset_Panel_Layout();
    Set_Menu_Bar_Row();
    const ControlDesc side = *Side_Frame_Desc();
    Set_Side_Frame(side.x, side.y, side.width, side.height, window, 1);
    return Init_Menu_Board(Front_Frame_Root(), Load_List_Init, nullptr);
}

// The board opened: its modes and keys.
Control* Load_Board_Opened(Control* root) {
    if (root == nullptr) return nullptr;
    Set_SaveLoad_Modes();
    Bind_Load_Hot_Keys(root);
    return root;
}

}  // namespace

i32 Load_List_Init(const ControlDesc*, Control* root) {
    Control* list = SaveLoad_List_Of(SaveLoad_Window_Of(root));
    if (list == nullptr) return 0;
    Control* first = Add_Saved_Game_Lines(list, false);
    if (first == nullptr) return 1;
    InputEvent press;
    press.kind = IK_LEFT_DOWN;
    press.x = static_cast<i16>(first->Left());
    press.y = static_cast<i16>(first->Top());
    root->HandleEvent(&press, CODE_PASS);
    return 1;
}

i32 Load_Select_Callback(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || code != CODE_ACTIVATED || control->id != ID_SAVELOAD_LOAD) return 1;
    Control* list = control->parent ? control->parent->FindChildById(ID_SAVELOAD_LIST) : nullptr;
    if (list == nullptr || list->type != CT_CONTAINER) return 1;
    const Control* line = Find_Checked_Item(list);
    if (line == nullptr) return 1;
    Copy_Limited_String(Load_Name, SaveLoad_Line_Text(line), SAVELOAD_NAME_SIZE);
    Close_Board_With(control, ID_SAVELOAD_LOAD);
    return 1;
}

Control* Create_Load_Game_Panel(i32) {
    const ControlDesc* window = Declare_Load_Window();
    SaveList_Scan();
    Load_Name[0] = 0;
    Control* root = battleRunning ? Init_Menu_Board(window, Load_List_Init, nullptr)
                                  : Build_Load_Frame_Board(window);
    return Load_Board_Opened(root);
}

Control* Create_Load_Game_In_Game_Panel(i32) {
    const ControlDesc* window = Declare_SaveLoad_Window(false);
    SaveList_Scan();
    Load_Name[0] = 0;
    return Load_Board_Opened(
        Build_SaveLoad_Board(window, GetErrorMsg(TEXT_LOAD_SCREEN), Load_List_Init));
}

i32 Flush_Load_Game_Panel() {
    Set_Front_End_Modes(0, 0, 0);
    const i32 result = Close_Panel(Main_Board());
    if (result == ID_SAVELOAD_LOAD) {
        const i32 loaded = SaveGame_Load(Load_Name);
        if (loaded == -1) {
            Copy_Limited_String(Popup_Message, GetErrorMsg(TEXT_NOT_A_SAVED_GAME), POPUP_TEXT_SIZE);
            Copy_Limited_String(Popup_Button_Help, LOAD_POPUP_BUTTON, POPUP_TEXT_SIZE);
            Copy_Limited_String(Popup_Cancel_Help, "", POPUP_TEXT_SIZE);
            SetNextPanel(SCREEN_MESSAGE_POPUP, SCREEN_MAIN_MENU);
        } else if (loaded <= 0) {
            ReturnToCallerPanel();
        }
    } else if (result == ID_SAVELOAD_BACK || !MainMenu_Command(result)) {
        ReturnToCallerPanel();
    }
    SaveList_Free();
    return 1;
}

i32 Flush_Load_Game_In_Game_Panel() {
    Set_Front_End_Modes(0, 0, 0);
    const i32 result = Close_Panel(Main_Board());
    if (result == ID_SAVELOAD_LOAD) {
        const i32 loaded = SaveGame_Load(Load_Name);
        if (loaded == -1) {
            // The notice goes back to the screen that opened this one: the
            // in-game menu in a game, the battle itself while no menu is
            // there to return to.
            PanelManager.pendingErrorText = GetErrorMsg(TEXT_LOAD_FAILED);
            SetNextPanel(SCREEN_NOTICE_BOX, PanelManager.currentArgument);
        } else if (loaded <= 0) {
            ReturnToCallerPanel();
        }
    } else {
        ReturnToCallerPanel();
    }
    SaveList_Free();
    return 1;
}
