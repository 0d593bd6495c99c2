/*
 * Switches a user between ignored and not ignored, and has the row of a user evicted by the
 * addition restored.
 */
#include "online/chat/ignore_list.h"
#include "online/chat/lobby_chat.h"

i32 Toggle_Ignored_User(Control* board, i32 account, const char* name) {
    if (name == nullptr || name[0] == 0) return 0;
    if (Ignore_List.Contains(account, name)) {
        Ignore_List.Remove(account, name);
        return 0;
    }
    i32 evictedAccount = -1;
    char evictedName[IGNORE_NAME_SIZE + 1] = {};
    if (!Ignore_List.Add(account, name, &evictedAccount, evictedName)) return 0;
    // Add refuses empty names, so an evictedName still empty means that nobody was pushed out.
    if (evictedName[0] && Lobby_Chat_Hooks.unmarkIgnoredRow)
        Lobby_Chat_Hooks.unmarkIgnoredRow(board, evictedAccount, evictedName);
    return 1;
}
