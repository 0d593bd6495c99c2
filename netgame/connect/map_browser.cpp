/*
 * Fills the map list, answers presses on its lines and on the start button, and leaves the outcome
 * in Setup_Buffers. The board init scans the folder through Connect_Front_Hooks, adds radio lines
 * and presses the first map, so the opening selection takes the same path as a click:
 * MapBrowser_OnSelect, Line_Selected, MapBrowser_ShowSelection. The start button turns the marked
 * line into a full path and closes the board. The init returns 0 when the list container is
 * missing or the scan fails.
 */
#include "netgame/connect/map_browser.h"

#include <strings.h>

#include <cstring>

#include "core/shell/fatal_error.h"
#include "netgame/connect/connect_hooks.h"
#include "netgame/connect/connect_layout.h"
#include "netgame/connect/setup_buffers.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"
#include "ui/ui_hooks.h"

namespace {

constexpr i32 FATAL_MAP_PATH = 698869;
constexpr char MAP_EXTENSION[] = ".MAP";
constexpr std::size_t MAP_EXTENSION_LENGTH = 4;
// A line shows frame 1 (the marked colour) once it is marked.
constexpr u8 LINE_STATE_MAP[STATE_MAP_SIZE] = {0, 1, 0, 0, 0, 0, 0, 0, 0};

// Used when the front end gives no folder. It is writable and of full buffer size because
// following a folder entry appends to the folder text in place.
char Empty_Folder[SETUP_BUFFER_SIZE];

bool Is_Folder_Entry(const char* text) {
    return std::strcmp(text, ENTRY_DIRECTORY_UP) == 0 || std::strcmp(text, ENTRY_ROOT_OF_MAP) == 0;
}

Control* Map_List(Control* root) {
    Control* panel = FindCtrl(root, ID_CONNECT_PANEL);
    Control* list = panel ? FindCtrl(panel, ID_CONNECT_LIST) : nullptr;
    return list && list->type == CT_CONTAINER ? list : nullptr;
}

// A press at the line's top-left corner: it marks the line and runs its
// selection, as the player's click would.
void Press_Line(Control* line) {
    InputEvent e;
    e.kind = IK_LEFT_DOWN;
    e.x = static_cast<i16>(line->Left());
    e.y = static_cast<i16>(line->Top());
    line->HandleEvent(&e, CODE_PASS);
}

void Close_Board_With(Control* control, i32 result) {
    Control* root = control->GetRoot();
    root->result = result;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

// The text of a field of the board, when the board has that field.
void Take_Field(Control* root, u16 id, char* buffer) {
    const Control* field = FindCtrl(root, id);
    if (field && field->picture && field->picture->type == PT_TEXT)
        Setup_Copy(buffer, SETUP_BUFFER_MAX, static_cast<const TextPicture*>(field->picture)->text);
}

// With no marked line the map path is emptied and the board still closes. A marked "[Directory
// Up]" or "[Root of Map]" leaves the board open and the buffers as they were.
void Start_Action(Control* button) {
    Control* root = button->GetRoot();
    const Control* line = Find_Checked_Item(Map_List(root));
    if (line == nullptr) {
        Setup_Buffers.mapPath[0] = 0;
    } else {
        const char* text = MapBrowser_LineText(line);
        if (Is_Folder_Entry(text)) return;
        // Written again here with the extension, since MapBrowser_ShowSelection cuts the name at
        // its last dot.
        Setup_Copy(Setup_Buffers.mapName, SETUP_BUFFER_MAX, text);
        MapBrowser_SetMapPath(text);
    }
    Take_Field(root, ID_CONNECT_GAME_NAME, Setup_Buffers.gameName);
    Take_Field(root, ID_CONNECT_SECOND_TEXT, Setup_Buffers.secondText);
    Close_Board_With(button, ID_CONNECT_HOST);
}

void Line_Selected(Control* line) {
    if (line->type != CT_RADIO_BUTTON || static_cast<StateButton*>(line)->stateIndex != 1 ||
        Setup_Buffers.lastLine == line)
        return;
    // Set before MapBrowser_ShowSelection, which may follow a folder and reset this to null. Set
    // afterwards, it would keep pointing at a line of the board being closed.
    Setup_Buffers.lastLine = line;
    const char* text = MapBrowser_LineText(line);
    // On a screen without an information list the bare line text stays in mapPath until the start
    // button builds the full path. A text of 256 characters or more empties the path instead.
    if (std::strlen(text) > SETUP_BUFFER_MAX - 1)
        Setup_Buffers.mapPath[0] = 0;
    else
        Setup_Copy(Setup_Buffers.mapPath, SETUP_BUFFER_MAX, text);
    MapBrowser_ShowSelection(line);
}

}  // namespace

bool Is_Map_File_Name(const char* name) {
    if (name == nullptr) return false;
    const std::size_t n = std::strlen(name);
    // "a.map" has 5 characters and passes; ".MAP" alone has 4 and fails, as no name would be left.
    return n > MAP_EXTENSION_LENGTH &&
           strcasecmp(name + n - MAP_EXTENSION_LENGTH, MAP_EXTENSION) == 0;
}

const char* MapBrowser_LineText(const Control* line) {
    if (line && line->picture && line->picture->type == PT_TEXT)
        return static_cast<const TextPicture*>(line->picture)->text;
    return "";
}

char* MapBrowser_Folder() {
    char* folder = Connect_Front_Hooks.mapFolder ? Connect_Front_Hooks.mapFolder() : nullptr;
    return folder ? folder : Empty_Folder;
}

void MapBrowser_SetMapPath(const char* name) {
    const char* folder = MapBrowser_Folder();
    const std::size_t folderLength = std::strlen(folder), nameLength = std::strlen(name);
    // The 1 counts the "\". A folder of 200 characters and a name of 55 give exactly 256 and fit,
    // with the terminator in the last byte; one more character is fatal.
    if (folderLength + 1 + nameLength > SETUP_BUFFER_MAX) System_Error(FATAL_MAP_PATH);
    std::memcpy(Setup_Buffers.mapPath, folder, folderLength);
    Setup_Buffers.mapPath[folderLength] = '\\';
    std::memcpy(Setup_Buffers.mapPath + folderLength + 1, name, nameLength + 1);
}

i32 MapBrowser_FillList(const ControlDesc*, Control* root) {
    Control* list = Map_List(root);
    const ConnectFrontHooks& h = Connect_Front_Hooks;
    if (list == nullptr || !h.mapListScan || !h.mapListScan()) return 0;
    const i32 count = h.mapListCount ? h.mapListCount() : 0;
    for (i32 i = 0; i < count; ++i) {
        const char* name = h.mapListGet ? h.mapListGet(i) : nullptr;
        if (name)
            List_AddTextLine(list, name, 0, 0, MenuFont, Connect_Line_Colours, LINE_STATE_MAP,
                             MapBrowser_OnSelect, CT_RADIO_BUTTON);
    }
    // Folder entries and files with other endings are passed over. If no line is a map, nothing is
    // marked and the init still succeeds.
    for (Control* line = list->FirstChild(); line; line = line->next) {
        const char* text = MapBrowser_LineText(line);
        if (!Is_Folder_Entry(text) && Is_Map_File_Name(text)) {
            Press_Line(line);
            break;
        }
    }
    if (h.mapListFree) h.mapListFree();
    return 1;
}

i32 MapBrowser_Fill(const ControlDesc* desc, Control* root) {
    if (!MapBrowser_FillList(desc, root)) return 0;
    SetupBuffers& b = Setup_Buffers;
    // A game name from an earlier visit is kept. Take_Field reads the field back when the start
    // button is pressed.
    if (b.gameName[0] == 0) Setup_Copy(b.gameName, SETUP_BUFFER_MAX, b.playerName);
    Control* field = FindCtrl(root, ID_CONNECT_GAME_NAME);
    if (field && field->picture && field->picture->type == PT_TEXT) {
        static_cast<TextPicture*>(field->picture)->SetText(b.gameName);
        field->Invalidate();
    }
    return 1;
}

i32 MapBrowser_OnIdle() {
    InputEvent e;
    if (!Ui_Hooks.popInput || !Ui_Hooks.popInput(&e)) return 0;
    // Every other kind of event, the close request too, is dropped.
    Route_Menu_Pointer_Or_Key(e);
    return 1;
}

i32 MapBrowser_OnSelect(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || code != CODE_ACTIVATED) return 1;
    // Lines are numbered from 1: a long list has a line 1015 of its own.
    if (control->parent && control->parent->id == ID_CONNECT_LIST)
        Line_Selected(control);
    else if (control->id == ID_CONNECT_HOST)
        Start_Action(control);
    return 1;
}
