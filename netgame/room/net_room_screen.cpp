/*
 * Builds, fills and closes the network game room. Create_Net_Game_Room_Panel resets the shared
 * block, lets a host load its map and declares the board; Init_Net_Game_Room then checks the
 * board's boxes, binds the fields, joins the game and settles the rows. When the board closes,
 * Flush_Net_Game_Room_Panel uses its result to choose between Start_Game, Leave_Room and a plain
 * return to the caller. Net_Room.open and the board pointer tell the other room code whether there
 * is a room to act on, so the failure paths clear both.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "control/text/text_tables.h"
#include "core/shell/command_line.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/net_calls.h"
#include "core/shell/shell_hooks.h"
#include "engine/base/game_services.h"
#include "engine/files/file_layer.h"
#include "netgame/connect/setup_buffers.h"
#include "netgame/join/net_join.h"
#include "netgame/mapxfer/file_checksum.h"
#include "netgame/mapxfer/map_receive.h"
#include "netgame/mapxfer/map_xfer_install.h"
#include "netgame/room/net_room.h"
#include "netgame/room/net_room_board.h"
#include "netgame/room/net_room_chat.h"
#include "netgame/room/net_room_lock.h"
#include "netgame/room/net_room_ping.h"
#include "netgame/room/net_room_rows.h"
#include "netgame/room/room_front_hooks.h"
#include "netgame/room/room_map.h"
#include "netgame/room/room_tables.h"
#include "netgame/roommsg/room_messages.h"
#include "netgame/session/net_player.h"
#include "netgame/session/net_session.h"
#include "netgame/setup/local_setup.h"
#include "netgame/setup/net_room_bindings.h"
#include "netgame/setup/net_room_slots.h"
#include "netgame/setup/net_room_state.h"
#include "netgame/setup/net_setup_block.h"
#include "netgame/setup/net_setup_lock.h"
#include "platform/net_socket.h"
#include "ui/controls/control.h"
#include "ui/lists/drop_down.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/scroll/scroll_bar.h"

namespace {

constexpr i32 FATAL_HOST_MAP = 7770415;
constexpr i32 FATAL_START_MAP_HOST = 7770111;
constexpr i32 FATAL_START_MAP_GUEST = 7770112;
constexpr i32 TEXT_ROOM_FULL = 28206;
constexpr i32 TEXT_JOIN_REFUSED = 28221;
constexpr i32 TEXT_JOIN_FAILED = 28124;
constexpr i32 TEXT_NO_FREE_START = 28239;
constexpr i32 DEFAULT_SPEED = 128;
constexpr i32 DEFAULT_LATENCY = 128;
// Hot keys: scan codes, and the mask of any Ctrl or Alt key.
constexpr i16 HOTKEY_LEAVE = 2, HOTKEY_CHAT_MODE = 3, HOTKEY_START = 4, HOTKEY_ENTER = 28;
constexpr i16 HOTKEY_UP = 200, HOTKEY_DOWN = 208;
constexpr i16 MASK_CTRL_ALT = 60;
constexpr i16 MASK_ANY_KEY = 255;
// The join screens of each connection kind, behind the screen that says
// why the room closed.
constexpr i32 JOIN_SCREEN_MODEM = 42, JOIN_SCREEN_IPX = 40, JOIN_SCREEN_TCPIP = 44,
              JOIN_SCREEN_SERIAL = 43, JOIN_SCREEN_LOBBY = 48, JOIN_SCREEN_OTHER = 4;

// The network session and the transport are shut first; a lobby game then also tells the lobby, if
// that hook is set.
void Close_Session() {
    Run_Hook(Shell_Hooks.Close_Network_Session);
    Run_Hook(Shell_Hooks.NetTransport_Close);
    if (Room_Is_Lobby_Game() && Room_Front_Hooks.sendLeaveGame) Room_Front_Hooks.sendLeaveGame();
}

// The empty slot: state 0, nothing chosen.
void Clear_Slot(i32 row) {
    NetSlot* slot = &Get_Net_Slot_Table()[row];
    Reset_Net_Slot(slot, SLOT_NONE);
    std::memset(slot->name, 0, sizeof slot->name);
}

// Every binding from its field to its control.
void Show_All_Fields() {
    for (i32 i = 0; i < NET_SLOT_COUNT; ++i) Refresh_Slot_Row(i, ROOM_FIELD_TO_CONTROL, 1);
    // Settings are refreshed by their dirty marks, so they are marked first to have them shown.
    Mark_Room_Settings_Dirty();
    Refresh_Dirty_Room_Controls(ROOM_FIELD_TO_CONTROL);
}

void Close_Room_State() {
    Net_Room.open = 0;
    Net_Room.panelExists = 0;
    Set_Room_Board(nullptr);
}

// The host's own settings from the map chosen on the host screen.
void Prepare_Host_Settings() {
    NetGameSettings* g = Get_Net_Game_Settings();
    Copy_Upper_Text(g->mapName, Setup_Buffers.mapName, NET_MAP_TEXT_SIZE);
    // Only the name loses its extension; the path stays whole because the checksum below opens the
    // file by it.
    Strip_Extension(g->mapName);
    Copy_Upper_Text(g->mapPath, Setup_Buffers.mapPath, NET_MAP_TEXT_SIZE);
    g->gameSpeed = DEFAULT_SPEED;
    g->latency = DEFAULT_LATENCY;
    if (!Read_Room_Map(g, Get_Net_Map_Starts()))
        Report_System_Error(FATAL_HOST_MAP, "!File_Read_Handle() map = [%s]\n", g->mapPath);
    g->options[OPTION_MAP_CHECKSUM] = static_cast<i32>(FileChecksum(g->mapPath));
    g->JoinStatus = 1;
    // The map has been read by now, so its starts are known when the host is added as a player.
    Add_Net_Player(Local_Slot_Record(SLOT_HUMAN), -1);
    // Counted after the host has been added, so the limit reflects the slots as they then stand.
    NetSetMaxPlayers(Count_Open_Human_Slots());
}

// Gives null for a missing parent, a missing child or a child of another type, so the cast is made
// on containers alone.
Container* Child_Box(Control* parent, u16 id) {
    Control* c = parent ? parent->FindChildById(id) : nullptr;
    return c && c->type == CT_CONTAINER ? static_cast<Container*>(c) : nullptr;
}

void Show(Control* c, bool on) {
    if (c) c->shown = on ? 1 : 0;
}

// Rows that hold neither the local player nor a computer show the standard
// slot of their state, disabled; rows past the map's starts are closed.
void Settle_Rows() {
    // The receive thread takes this lock too, so the slots cannot change under the loop.
    std::lock_guard<std::recursive_mutex> lock(Net_Setup_Lock);
    // The clamp keeps a player count outside the table from marking rows that do not exist as
    // used. With 4 players, rows from 4 on are closed.
    const i32 players = std::clamp(Get_Net_Game_Settings()->players, 0, NET_ROOM_ROWS);
    NetSlot* slots = Get_Net_Slot_Table();
    for (i32 row = 0; row < NET_ROOM_ROWS; ++row) {
        const bool used = row < players;
        // Other players' human rows are skipped as well as the local one, so their slots and
        // controls stay as the join left them.
        if (used && (Room_Own_Row(row) || slots[row].state == SLOT_COMPUTER ||
                     slots[row].state == SLOT_HUMAN))
            continue;
        if (!used)
            Room_Standard_Slot(row, SLOT_NAME_CLOSED);
        else if (slots[row].state == SLOT_NONE)
            Clear_Slot(row);
        else if (slots[row].state == SLOT_CLOSED || slots[row].state == SLOT_OPEN)
            Room_Standard_Slot(row,
                               slots[row].state == SLOT_OPEN ? SLOT_NAME_OPEN : SLOT_NAME_CLOSED);
        Refresh_Slot_Row(row, ROOM_FIELD_TO_CONTROL, 1);
        // Disabling comes after the refresh, so it is what stands; Init_Net_Game_Room later gives
        // back what the access rules allow.
        Room_Disable_Row(row);
    }
}

// Uses two sources: the room's join error picks the text for a command-line join, while JoinStatus
// picks the text for the next panel. A command-line join has no screen to fall back on here, so it
// stores its message and ends the game loop.
void Join_Failed() {
    const i32 status = Get_Net_Game_Settings()->JoinStatus;
    if (Net_Room.commandLineJoin) {
        const i32 error = Get_Room_Join_Error();
        const i32 text = error == NET_JOIN_FULL      ? TEXT_ROOM_FULL
                         : error == NET_JOIN_REFUSED ? TEXT_JOIN_REFUSED
                                                     : TEXT_JOIN_FAILED;
        std::snprintf(SystemErrorText, sizeof SystemErrorText, "%s", GetErrorMsg(text));
        Cmd_Line_Start.quitMessage = 1;
        GameLoopState = LOOP_QUIT;
    }
    // A status other than these two clears the pending text.
    PanelManager.pendingErrorText = status == NET_JOIN_NO_SIDE ? GetErrorMsg(TEXT_NO_FREE_START)
                                    : status == NET_JOIN_FULL  ? GetErrorMsg(TEXT_ROOM_FULL)
                                                               : nullptr;
}

i32 Join_Screen_Of_Kind() {
    switch (Room_Connection_Kind()) {
        case ROOM_CONNECT_MODEM:
            return JOIN_SCREEN_MODEM;
        case ROOM_CONNECT_IPX:
            return JOIN_SCREEN_IPX;
        case ROOM_CONNECT_TCPIP:
            return JOIN_SCREEN_TCPIP;
        case ROOM_CONNECT_SERIAL:
            return JOIN_SCREEN_SERIAL;
        case ROOM_CONNECT_ONLINE:
            return JOIN_SCREEN_LOBBY;
        default:
            return JOIN_SCREEN_OTHER;
    }
}

// The game starts: the map must be there (else the two diagnostic texts
// say what happened to it); MAP SETTING watches from the unused rows.
void Start_Game(i32 result) {
    const char* map = Get_Net_Map_Name();
    if (!File_Exist(map, "MAP")) {
        // Looked up for the diagnostic text alone; it does not decide whether the game starts.
        const i32 database = File_Exist("torvdata", "dbx");
        if (result == ID_ROOM_START)
            Report_System_Error(FATAL_START_MAP_HOST, "(%s)(%s)\n(%s)(%d)", map,
                                Net_Room.removedMapName, Net_Room.setupTrace, database);
        Report_System_Error(FATAL_START_MAP_GUEST, "(%s)(%s)\n(%s)([%d)", map,
                            Net_Room.removedMapName, Net_Room.setupTrace, database);
    }
    const GameInfoManager* info = GetGameInfoManager();
    if (info && info->subType == 1) {
        NetSlot* slots = Get_Net_Slot_Table();
        // Clamped because the count is used as an index limit into the slot table.
        const i32 players = std::clamp(Get_Net_Game_Settings()->players, 0, NET_SLOT_COUNT);
        for (i32 i = 0; i < players; ++i) {
            if (slots[i].state != SLOT_CLOSED && slots[i].state != SLOT_OPEN) continue;
            Room_Standard_Slot(i, SLOT_NAME_COMPUTER);
            // The team is set after the slot has been rewritten, so the observer value is the one
            // that stays.
            slots[i].team = SLOT_TEAM_OBSERVER;
        }
    }
    // ID_ROOM_STARTED skips BeginNetGame, since the test stops at the result. If the begin fails,
    // the session is closed and the lobby is not sent a player list.
    if (result == ID_ROOM_START && !BeginNetGame()) {
        Close_Session();
        ReturnToCallerPanel();
        return;
    }
    if (Room_Is_Lobby_Game()) Send_Lobby_Game_Players();
}

void Leave_Room() {
    Close_Session();
    const i32 reason = Net_Room.leaveReason;
    // Being kicked or having the game closed matters only before the start; then the screen with
    // the reason comes first and the matching join screen lies behind it.
    if (!Net_Session.gameStarted && (reason == LEAVE_KICKED || reason == LEAVE_GAME_CLOSED)) {
        SetNextPanel(SCREEN_ROOM_LEFT, Join_Screen_Of_Kind());
        return;
    }
    ReturnToCallerPanel();
    // A program started straight into a network game quits here; the kicked and closed cases have
    // returned earlier.
    if (Cmd_Line_Start.netStart) GameLoopState = LOOP_QUIT;
}

}  // namespace

Control* Create_Net_Game_Room_Panel(i32) {
    // The reset must come before Prepare_Host_Settings, which writes the map, the options and the
    // host's slot into this block.
    Net_Room_Reset_Block();
    Net_Room.leaveReason = LEAVE_NONE;
    Net_Room.panelExists = 1;
    Get_Net_Map_Starts()->Clear();
    MapXfer_New_Room();
    Room_Ping_Reset();
    RoomChatMode = ROOM_CHAT_ROOM;
    Net_Room_Chat = NetRoomChatState{};
    // Start_Game tests this value for 1, so one left by an earlier game would turn unused rows
    // into observers.
    if (GameInfoManager* info = GetGameInfoManager()) info->subType = 0;
    DropDown_Open(nullptr, nullptr, 0, 0);
    Fill_Faction_List();
    if (Room_Is_Host()) Prepare_Host_Settings();
    // Set after the host's map has been read, so host and guest both begin with the normal type.
    Get_Net_Game_Settings()->gameType = GAMETYPE_NORMAL;
    Control* board = Init_Menu_Board(NetRoom_Declare(Setup_Buffers.gameName), Init_Net_Game_Room,
                                     Room_Input_Callback);
    // Without a board there is no room: the flags and board pointer are cleared and the session is
    // closed before null goes back.
    if (board == nullptr) {
        Close_Room_State();
        Close_Session();
        return nullptr;
    }
    Panel_SetHotKey(ID_ROOM_BACK, HOTKEY_LEAVE, MASK_CTRL_ALT);
    if (Room_Is_Lobby_Game()) Panel_SetHotKey(ID_ROOM_CHAT_MODE, HOTKEY_CHAT_MODE, MASK_CTRL_ALT);
    Panel_SetHotKey(ID_ROOM_START, HOTKEY_START, MASK_CTRL_ALT);
    Panel_SetHotKey2(ID_ROOM_START, HOTKEY_ENTER, MASK_CTRL_ALT);
    Panel_SetHotKey(ID_ROOM_ANY_KEY, 0, MASK_ANY_KEY);
    // Both arrow keys lead to one control; Room_ChatScroll_Callback tells them apart by the key
    // code.
    Panel_SetHotKey(ID_ROOM_CHAT_SCROLL, HOTKEY_DOWN, 0);
    Panel_SetHotKey2(ID_ROOM_CHAT_SCROLL, HOTKEY_UP, 0);
    return board;
}

// Returns 0 when a needed box is missing or the join fails, and leaves no board registered in
// either case.
i32 Init_Net_Game_Room(const ControlDesc*, Control* board) {
    Control* window = board ? FindCtrl(board, ID_ROOM_WINDOW) : nullptr;
    if (window == nullptr || window->type != CT_CONTAINER) return 0;
    // Registered this early because Focus_Room_Chat_Input finds the chat field through Room_Board.
    Set_Room_Board(board);
    Container* players = Child_Box(window, ID_ROOM_PLAYERS);
    Container* settings = Child_Box(window, ID_ROOM_SETTINGS);
    Container* lobbyChat = Child_Box(window, ID_ROOM_LOBBY_CHAT_FRAME);
    Container* roomChat = Child_Box(window, ID_ROOM_CHAT_FRAME);
    if (!players || !settings || !lobbyChat || !roomChat) {
        Set_Room_Board(nullptr);
        return 0;
    }
    Show(roomChat, true);
    Show(lobbyChat, false);
    RoomChatMode = ROOM_CHAT_ROOM;
    Focus_Room_Chat_Input();
    Bind_Scroll_Bars(board);
    if (!Room_Is_Host()) {
        Show(FindCtrl(board, ID_ROOM_START), false);
        if (Control* type = FindCtrl(board, ID_GAME_TYPE))
            type->SetState(STATE_DISABLED, CODE_DISABLED);
    }
    if (!Room_Is_Lobby_Game()) Show(FindCtrl(board, ID_ROOM_CHAT_MODE), false);
    if (Control* bar = FindCtrl(board, ID_ROOM_CHAT_BAR))
        bar->SetState(STATE_DISABLED, CODE_DISABLED);
    Net_Room_Bind_Fields();
    Room_Ping_Bind(board);
    // Must be set before the access pass at the end, as Set_Slot_Row_Access ignores a room that is
    // not open.
    Net_Room.open = 1;
    // Cleared first so that Join_Failed does not report an error from an earlier attempt.
    Set_Room_Join_Error(0);
    if (!Join_Net_Game_Room()) {
        Join_Failed();
        Net_Room.open = 0;
        Set_Room_Board(nullptr);
        return 0;
    }
    Show_All_Fields();
    // The order matters: showing the fields and settling the rows both change control states, so
    // access is applied last. For a host, an open row within the map's player count is disabled in
    // full by Settle_Rows and then gets its name control back.
    Settle_Rows();
    for (i32 row = 0; row < NET_ROOM_ROWS; ++row)
        Set_Slot_Row_Access(row, Get_Net_Game_Settings()->gameType);
    return 1;
}

i32 Flush_Net_Game_Room_Panel() {
    // Cleared before the panel closes, so access updates stop touching the board while it goes
    // away.
    Net_Room.open = 0;
    const i32 result = Close_Panel(Main_Board());
    // From here the hooks find no board and return, instead of using controls of a closed panel.
    Close_Room_State();
    MapXfer_AbortReceive();
    if (result == ID_ROOM_START || result == ID_ROOM_STARTED) {
        Start_Game(result);
    } else {
        if (result == ID_ROOM_BACK || result == ID_ROOM_MENU_EXIT)
            Leave_Room();
        else
            ReturnToCallerPanel();
        // After a start this is not reached, so slots and settings outlive the screen; the next
        // room clears them when it is created.
        Net_Room_Reset_Block();
    }
    DropDown_Open(nullptr, nullptr, 0, 0);
    return 1;
}
