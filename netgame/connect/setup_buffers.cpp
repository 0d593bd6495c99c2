/*
 * Holds the shared set-up state and the bounded copy that fills its text buffers.
 */
#include "netgame/connect/setup_buffers.h"

#include <cstring>

#include "control/text/text_tables.h"
#include "netgame/connect/connect_hooks.h"
#include "ui/edit/text_field.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/panel_manager.h"

SetupBuffers Setup_Buffers{};

void Setup_Copy(char* buffer, i32 max, const char* text) {
    // One byte past the limit shows whether a double-byte character would be
    // split there.
    char room[SETUP_BUFFER_SIZE + 1];
    // At the largest max, 256, up to 257 bytes are read and the terminator takes the last of the
    // room's 258.
    const std::size_t n = text ? strnlen(text, static_cast<std::size_t>(max) + 1) : 0;
    std::memcpy(room, text ? text : "", n);
    room[n] = 0;
    Truncate_DBCS_String(room, max + 1);
    std::memcpy(buffer, room, std::strlen(room) + 1);
}

void Set_Setup_Status(i32 messageId) {
    PanelManager.pendingErrorText = GetErrorMsg(messageId);
}

void Setup_Take_Typed_Name() {
    // Empty means no name was committed, so the current one stays.
    if (SharedEntryText[0] == 0) return;
    Setup_Copy(Setup_Buffers.playerName, PLAYER_NAME_MAX, SharedEntryText);
    // Stores the cut name, so the profile and the buffer agree.
    if (Connect_Front_Hooks.storePlayerName)
        Connect_Front_Hooks.storePlayerName(Setup_Buffers.playerName);
}

void SetupBuffers_Reset() {
    Setup_Buffers = SetupBuffers{};
}
