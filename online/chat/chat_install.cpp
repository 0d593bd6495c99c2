/*
 * Connects the lobby chat to the hook tables of the room, the online chat, the lobby client and
 * the shell. What the client receives goes into the inbox, and the room's step hook empties it.
 */
#include "core/shell/shell_hooks.h"
#include "netgame/room/room_front_hooks.h"
#include "online/chat/ignore_list.h"
#include "online/chat/lobby_chat.h"
#include "online/chat/lobby_inbox.h"
#include "online/chat/notice_ticker.h"
#include "online/chat/word_filter.h"
#include "online/client/lobby_client.h"
#include "online/requests/online_requests.h"

void Install_Lobby_Chat() {
    RoomFrontHooks& room = Room_Front_Hooks;
    room.sendLobbyChat = [](const char* line) { Send_Lobby_Chat(0, line); };
    // Lines from this hook are never highlighted, so they take the alternating plain colours.
    room.addChatLine = [](const char* line) { Add_Chat_Line(line, 0); };
    room.wordFilter = Chat_Word_Filter;

    OnlineChatHooks& chat = Online_Chat_Hooks;
    chat.chatShown = Lobby_Chat_Shown;
    chat.isIgnored = Is_Ignored;
    chat.addChatLine = [](const char* line, i32 highlighted) { Add_Chat_Line(line, highlighted); };

    // The receive thread leaves its lines and notices for the boards' steps.
    Lobby_Client_Hooks.chatLine = Lobby_Inbox_Chat;
    Lobby_Client_Hooks.noticeSet = Lobby_Inbox_Notice_Set;
    Lobby_Client_Hooks.noticeRemove = Lobby_Inbox_Notice_Remove;
    room.lobbyStep = Lobby_Inbox_Take;

    // Adapts a void function to a hook with an argument and a result; 1 comes back even when the
    // list was already empty.
    Shell_Hooks.Clear_Ignore_List = [](i32) {
        Clear_Ignore_List();
        return 1;
    };
}
