// What a selection shows on a screen with an information list: the chosen
// map's header data, or, for a line that names no readable file, the folder
// it stands for.
#include <cstring>

#include "control/text/text_tables.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "engine/files/file_layer.h"
#include "netgame/connect/connect_layout.h"
#include "netgame/connect/map_browser.h"
#include "netgame/connect/message_format.h"
#include "netgame/connect/setup_buffers.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/lists/text_list.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"

namespace {

constexpr i32 FATAL_FOLDER_TOO_LONG = 698869;
constexpr i32 FATAL_PATH_TOO_LONG = 4332145;
constexpr i32 MAP_HEADER_MAGIC = 123456789;
constexpr i32 WRAPPED_PATH_BYTES = SETUP_BUFFER_SIZE * 2;
constexpr u8 INFO_STATE_MAP[STATE_MAP_SIZE] = {};

struct MapHeader {
    i32 columns = 0, rows = 0, players = 0, worldType = 0;
};

i32 Read_Header_Word(FileHandle file, i32* out) {
    u32 word = 0;
    if (!Read_Dword(file, &word)) return 0;
    *out = static_cast<i32>(word);
    return 1;
}

// 1 when the whole header could be read: a file too short for it shows its
// path only, rather than numbers nobody wrote.
i32 Read_Header(FileHandle file, MapHeader* h) {
    i32 first = 0, second = 0;
    if (!Read_Header_Word(file, &first) || !Read_Header_Word(file, &second)) return 0;
    if (first == MAP_HEADER_MAGIC) {
        if (!Read_Header_Word(file, &h->columns) || !Read_Header_Word(file, &h->rows)) return 0;
    } else {
        h->columns = first;
        h->rows = second;
    }
    return Read_Header_Word(file, &h->players) && Read_Header_Word(file, &h->worldType);
}

i32 World_Text(i32 worldType) {
    switch (worldType) {
        case 1:
            return TEXT_WORLD_1;
        case 2:
            return TEXT_WORLD_2;
        case 4:
            return TEXT_WORLD_4;
        default:
            return TEXT_WORLD_OTHER;
    }
}

void Add_Info_Line(Control* info, const char* text) {
    List_AddTextLine(info, text, 0, 0, MenuFont, Connect_Line_Colours, INFO_STATE_MAP, nullptr,
                     CT_CONTROL);
}

void Add_Numbers_Line(Control* info, i32 textId, i64 a, i64 b, i32 count) {
    const i64 numbers[2] = {a, b};
    char text[SETUP_BUFFER_SIZE];
    Format_Message_Numbers(text, sizeof text, GetErrorMsg(textId), numbers, count);
    Add_Info_Line(info, text);
}

void Show_Map(Control* info, FileHandle file) {
    MapHeader h;
    const i32 whole = Read_Header(file, &h);
    Close_File(file);
    List_AddWrappedText(info, Setup_Buffers.mapPath, MenuFont, Connect_Line_Colours, INFO_STATE_MAP,
                        nullptr, 0, WRAPPED_PATH_BYTES);
    if (whole) {
        Add_Numbers_Line(info, TEXT_MAP_SIZE, static_cast<i64>(h.columns) * 2, h.rows, 2);
        Add_Numbers_Line(info, TEXT_MAP_PLAYERS, static_cast<i64>(h.players) - 1, 0, 1);
        Add_Info_Line(info, GetErrorMsg(World_Text(h.worldType)));
    }
    info->Invalidate();
}

// Appends "\" and name to the map folder.
void Enter_Folder(char* folder, const char* name) {
    const std::size_t n = std::strlen(folder), add = std::strlen(name);
    if (n + 1 + add > SETUP_BUFFER_MAX) System_Error(FATAL_FOLDER_TOO_LONG);
    folder[n] = '\\';
    std::memcpy(folder + n + 1, name, add + 1);
}

// A line whose file does not open names a folder: the browser moves there
// and closes the board with the line's id, so that the screen lists it.
void Follow_Folder(Control* info, Control* line, const char* text) {
    char* folder = MapBrowser_Folder();
    if (std::strcmp(text, ENTRY_ROOT_OF_MAP) == 0) {
        info->Invalidate();
        return;
    }
    if (std::strcmp(text, ENTRY_DIRECTORY_UP) == 0) {
        if (char* cut = std::strrchr(folder, '\\')) *cut = 0;
    } else {
        // "[name]" names the subfolder name.
        char name[SETUP_BUFFER_SIZE] = {};
        const std::size_t n = std::strlen(text);
        if (n >= 2) std::memcpy(name, text + 1, n - 2);
        Enter_Folder(folder, name);
    }
    Setup_Buffers.lastLine = nullptr;
    Setup_Buffers.mapPath[0] = 0;
    Control* root = line->GetRoot();
    root->result = line->id;
    root->Refresh();
    root->SetState(STATE_CLOSED, CODE_CLOSED);
}

}  // namespace

void MapBrowser_ShowSelection(Control* line) {
    Control* info = FindCtrl(line->GetRoot(), ID_CONNECT_INFO);
    if (info == nullptr) return;
    Ctrl_RemoveChildren(info);
    const char* text = MapBrowser_LineText(line);
    const char* folder = MapBrowser_Folder();
    const std::size_t folderLength = std::strlen(folder), textLength = std::strlen(text);
    // The lines come from the listing, which leaves out what does not fit.
    if (folderLength + textLength > SETUP_BUFFER_MAX) System_Error(FATAL_FOLDER_TOO_LONG);
    if (folderLength + 1 + textLength > SETUP_BUFFER_MAX)
        Report_System_Error(FATAL_PATH_TOO_LONG, "Error: %s,%d\n", "MNRunNet", 819);
    Setup_Copy(Setup_Buffers.mapName, SETUP_BUFFER_MAX, text);
    if (char* dot = std::strrchr(Setup_Buffers.mapName, '.')) *dot = 0;
    MapBrowser_SetMapPath(text);
    const FileHandle file = Open_File(Setup_Buffers.mapPath, "MAP");
    if (file != -1)
        Show_Map(info, file);
    else
        Follow_Folder(info, line, text);
}
