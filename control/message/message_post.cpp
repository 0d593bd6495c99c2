// Posting a line, by literal text or by message number. The whole change
// of the lines happens under the lock; the notice sound plays after it.
#include <strings.h>

#include <cstring>
#include <string>

#include "control/message/message_lines_internal.h"
#include "control/text/text_tables.h"
#include "core/shell/game_info.h"
#include "core/shell/game_players.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 TEAM_MODE = 2;
constexpr i32 NO_FREE_LINE = -1;

i32 First_Free_Line() {
    for (i32 i = 0; i < MESSAGE_LINE_COUNT; ++i)
        if (!Message_Lines.lines[i].inUse) return i;
    return NO_FREE_LINE;
}

void Fill_Line(i32 i, const char* text, u8 life, u8 owner) {
    MessageLine& line = Message_Lines.lines[i];
    line.inUse = 1;
    line.life = life;
    line.owner = owner;
    Copy_Message_Text(line.text, text);
    Message_Mark_Line(i);
    Message_Lines_Changed = 1;
}

// A free line takes the text: the active count grows. With every line in
// use the oldest goes and line 4 takes it.
i32 Place_Line(const char* text, u8 freeLife, u8 owner) {
    const i32 i = First_Free_Line();
    if (i == NO_FREE_LINE) {
        Remove_Message_Line_Locked(0);
        Fill_Line(MESSAGE_LINE_COUNT - 1, text, MESSAGE_LIFE_FULL, owner);
        return NO_FREE_LINE;
    }
    Fill_Line(i, text, freeLife, owner);
    Message_Count_Refresh();
    ++Message_Lines.activeCount;
    return i;
}

// The line in use that already shows the text (any case), or -1.
i32 Shown_Line(const char* text) {
    for (i32 i = 0; i < MESSAGE_LINE_COUNT; ++i) {
        const MessageLine& line = Message_Lines.lines[i];
        if (line.inUse && strcasecmp(line.text, text) == 0) return i;
    }
    return -1;
}

}  // namespace

i32 ShowMessageText(const char* text, u8 owner) {
    if (!text) text = "";
    i32 index;
    {
        std::lock_guard<std::recursive_mutex> hold(Message_Line_Lock);
        Message_Start_Ageing_If_Idle();
        index = Place_Line(text, MESSAGE_LIFE_TEXT, owner);
    }
    Message_Play_Notice();
    return index == NO_FREE_LINE ? 0 : index;
}

i32 ShowMessageById(i32 id, const char* prefix) {
    const char* message = GetErrorMsg(id);
    std::string full = prefix ? std::string(prefix) + " " + message : std::string(message);
    char text[MESSAGE_TEXT_MAX + 1] = {};
    Copy_Message_Text(text, full.c_str());
    i32 index;
    {
        std::lock_guard<std::recursive_mutex> hold(Message_Line_Lock);
        Message_Start_Ageing_If_Idle();
        const i32 shown = Shown_Line(text);
        if (shown >= 0) {
            Message_Lines.lines[shown].life = MESSAGE_LIFE_FULL;
            return shown;
        }
        index = Place_Line(text, MESSAGE_LIFE_FULL, MESSAGE_OWNER_SYSTEM);
    }
    // A post that pushed out the oldest line stays silent.
    if (index == NO_FREE_LINE) return 0;
    Message_Play_Notice();
    return index;
}

i32 ShowMessageToPlayer(i32 team, i32 id) {
    const i32 local = Local_Team();
    if (team == local) return ShowMessageById(id);
    const GameInfoManager* gim = GetGameInfoManager();
    if (!gim || gim->subType != TEAM_MODE || team < 0 || team >= MAX_TEAMS) return 0;
    const Team* t = gim->teams[team];
    if (!t || !t->IsAllied(local)) return 0;
    return ShowMessageById(id, t->PlayerName());
}
