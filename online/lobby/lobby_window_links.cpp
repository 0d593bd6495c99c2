#include <cstring>

#include "online/chat/ignore_list.h"
#include "online/chat/lobby_chat.h"
#include "online/lobby/lobby_window.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/protocol/lobby_records.h"
#include "ui/panel/panel_manager.h"

namespace {

// The lists hand a buffer of a user id's size; the ignore list gives back
// its own, longer name field: it is copied over, cut to the id's size.
i32 Lobby_Link_Add_Ignored(i32 account, const char* name, i32* evictedAccount, char* evictedName) {
    char evicted[IGNORE_NAME_SIZE + 1] = {};
    const i32 listed = Ignore_List.Add(account, name, evictedAccount, evicted);
    if (evictedName) {
        std::strncpy(evictedName, evicted, LOBBY_USER_ID_FIELD);
        evictedName[LOBBY_USER_ID_FIELD] = 0;
    }
    return listed;
}

}  // namespace

// The lists and the chat of the window each reach the other through hooks;
// the window, which holds both, joins them.
void Lobby_Link_Panes() {
    LobbyListHooks& lists = Lobby_List_Hooks;
    lists.isIgnored = Is_Ignored;
    lists.addIgnored = Lobby_Link_Add_Ignored;
    lists.removeIgnored = [](i32 account, const char* name) { Ignore_List.Remove(account, name); };
    lists.focusChatInput = Lobby_Focus_Input;

    LobbyChatHooks& chat = Lobby_Chat_Hooks;
    chat.onlineUserName = Get_Online_User_Name;
    chat.unmarkIgnoredRow = [](Control* board, i32 account, const char* name) {
        Unmark_Ignored_User_Row(board, account, name);
    };
}

void Install_Lobby_Window() {
    Register_Screen(SCREEN_LOBBY_MAIN, Create_Lobby_Panel, [] { Exit_Lobby_Panel(); });
    Lobby_Link_Panes();
}
