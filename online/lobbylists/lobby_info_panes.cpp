/*
 * Fills the info pane with a user's record, a channel's member count or a guild's record and
 * members. The Show functions empty the pane, send a request and add lines from the reply; they
 * return 0 if the pane is missing or the request fails. For the player's own guild the lines also
 * get callbacks, and the master, member count and clicked member are kept in Lobby_View. The guild
 * buttons' handler decides from that state whether a command may be posted.
 */
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "control/text/text_tables.h"
#include "online/client/lobby_client.h"
#include "online/lobbylists/lobby_lists_internal.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/requests/online_requests.h"
#include "ui/controls/control.h"

namespace {

constexpr i32 CHANNEL_MEMBERS_MAX = 50;
constexpr i32 GUILD_MEMBERS_MAX = 100;
constexpr i32 GUILD_LADDER_KIND = 0;
constexpr u16 GUILD_BUTTONS[] = {LOBBY_BTN_GUILD_LEAVE, LOBBY_BTN_GUILD_INFO,
                                 LOBBY_BTN_GUILD_EXPEL};

// The pane emptied; null when the board has none.
Control* Info_Pane(Control* board) {
    Control* pane = Lobby_Find(board, LOBBY_CTRL_INFO_PANE);
    if (pane == nullptr || pane->type != CT_CONTAINER) return nullptr;
    // Emptied before the request is sent, so a failed request does not leave another user's or
    // guild's lines in the pane.
    Lobby_Empty(pane);
    return pane;
}

// A name may fill its whole field without a terminator, so the length is limited to the field's
// size.
std::string Field(const char* field, size_t size) {
    return std::string(field, strnlen(field, size));
}

void Line(Control* pane, const std::string& text, i32 colours = LOBBY_COLOURS_NORMAL,
          ControlCallback callback = nullptr) {
    Lobby_Pane_Line(pane, text.c_str(), colours, callback);
}

// A missing message becomes an empty string, because a std::string must not be built from null.
std::string Text(i32 id) {
    const char* text = GetErrorMsg(id);
    return text ? text : "";
}

// Hides the button as well as making it inactive; enabling undoes both.
void Guild_Button(Control* board, u16 id, bool enabled) {
    Control* button = Lobby_Find(board, id);
    if (button == nullptr) return;
    button->shown = enabled ? 1 : 0;
    button->SetState(enabled ? STATE_NORMAL : STATE_INACTIVE,
                     enabled ? CODE_ENABLED : CODE_INACTIVE);
    button->Invalidate();
}

}  // namespace

i32 Show_User_Info(Control* board, i32 account) {
    Control* pane = Info_Pane(board);
    if (pane == nullptr) return 0;
    UserInfoRecord info{};
    if (!Online_SendRequest5(account, &info)) return 0;
    Line(pane, " " + Field(info.userId, sizeof info.userId));
    Line(pane, " " + Text(TEXT_INFO_WINS) + std::to_string(info.wins));
    Line(pane, Text(TEXT_INFO_LOSSES) + std::to_string(info.losses));
    Line(pane, Text(TEXT_INFO_DRAWS) + std::to_string(info.draws));
    Line(pane, Text(TEXT_INFO_POINTS) + std::to_string(info.points));
    Line(pane, " Ranking: " + std::to_string(info.ladderRank));
    Line(pane, " " + Text(TEXT_INFO_GUILD) + Field(info.guildName, sizeof info.guildName));
    pane->Invalidate();
    return 1;
}

i32 Show_Channel_Users(Control* board, i32 channelId) {
    Control* pane = Info_Pane(board);
    if (pane == nullptr) return 0;
    char names[CHANNEL_MEMBERS_MAX][LOBBY_USER_ID_FIELD] = {};
    i32 count = 0;
    if (!Online_SendRequest51(channelId, names, &count, CHANNEL_MEMBERS_MAX)) return 0;
    // The heading takes its name from the current selection, not from the reply, so channelId must
    // already be the selected channel.
    Line(pane, Text(TEXT_CHANNEL_USERS) +
                   Field(Lobby_View.selectedChannelName, sizeof Lobby_View.selectedChannelName));
    Line(pane, "Number of Members: " + std::to_string(count));
    pane->Invalidate();
    return 1;
}

i32 Show_Guild_Info(Control* board, i32 guildId) {
    Control* pane = Info_Pane(board);
    if (pane == nullptr) return 0;
    // State from the last guild is dropped before the request. If it fails, no member is selected
    // and the guild buttons stay hidden.
    Lobby_View.selectedMember[0] = 0;
    Lobby_View.shownMaster[0] = 0;
    Lobby_View.shownMemberCount = 0;
    for (u16 id : GUILD_BUTTONS) Guild_Button(board, id, false);

    GuildInfoRecord info{};
    // One static buffer serves every call, so it is cleared each time and must not be used by two
    // calls at once.
    static char names[GUILD_MEMBERS_MAX][LOBBY_USER_ID_FIELD];
    std::memset(names, 0, sizeof names);
    i32 count = 0;
    if (!Online_SendRequest44(guildId, &info, names, &count, GUILD_MEMBERS_MAX)) return 0;
    // The test for 0 matters: a player without a guild has 0 as well, and would otherwise own
    // guild 0.
    const bool own = guildId != 0 && guildId == Lobby_GetValue7();
    const ControlCallback infoLine = own ? Guild_Info_Line_Callback : nullptr;
    const std::string guildName = Field(info.guildName, sizeof info.guildName);
    Line(pane, " " + Text(TEXT_GUILD_NAME) + guildName, LOBBY_COLOURS_NORMAL, infoLine);
    Line(pane, " " + Text(TEXT_INFO_WINS) + std::to_string(info.wins), LOBBY_COLOURS_NORMAL,
         infoLine);
    Line(pane, Text(TEXT_INFO_LOSSES) + std::to_string(info.losses), LOBBY_COLOURS_NORMAL,
         infoLine);
    Line(pane, Text(TEXT_INFO_DRAWS) + std::to_string(info.draws), LOBBY_COLOURS_NORMAL, infoLine);
    Line(pane, Text(TEXT_INFO_POINTS) + std::to_string(info.points), LOBBY_COLOURS_NORMAL,
         infoLine);
    // The rank needs a second request, made by guild name. Its answer is read from Online_Records
    // only on success; otherwise the line shows 0.
    const i32 rank = Online_SendText(guildName.c_str(), GUILD_LADDER_KIND)
                         ? Online_Records.guildRanking.rank
                         : 0;
    Line(pane, Text(TEXT_GUILD_RANK) + std::to_string(rank), LOBBY_COLOURS_NORMAL, infoLine);
    Line(pane, "Number of Members: " + std::to_string(count), LOBBY_COLOURS_NORMAL, infoLine);
    Line(pane, " ", LOBBY_COLOURS_NORMAL, infoLine);

    const std::string master = Field(info.masterId, sizeof info.masterId);
    const ControlCallback memberLine = own ? Guild_Member_Line_Callback : nullptr;
    // The master comes first in the highlight colours, and the loop skips him whatever the case.
    // Master "Ann" with members "ann" and "Bob" gives the lines Ann and Bob.
    Line(pane, master, LOBBY_COLOURS_HIGH, memberLine);
    for (i32 i = 0; i < count; ++i) {
        const std::string member = Field(names[i], LOBBY_USER_ID_FIELD);
        if (strcasecmp(member.c_str(), master.c_str()) != 0)
            Line(pane, member, LOBBY_COLOURS_NORMAL, memberLine);
    }
    if (own) {
        // Set for the player's own guild only, which keeps the leave and expel tests false while
        // another guild is shown.
        std::snprintf(Lobby_View.shownMaster, sizeof Lobby_View.shownMaster, "%s", master.c_str());
        Lobby_View.shownMemberCount = count;
        const bool isMaster = strcasecmp(master.c_str(), LoginUserId) == 0;
        // The master gets all three buttons, any other member just the leave button.
        for (u16 id : GUILD_BUTTONS)
            Guild_Button(board, id, isMaster || id == LOBBY_BTN_GUILD_LEAVE);
    }
    pane->Invalidate();
    return 1;
}

i32 Guild_Member_Line_Callback(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || code != CODE_ACTIVATED) return 1;
    // The line's text is taken as the member's id, so member lines must hold the bare name with
    // nothing added.
    std::snprintf(Lobby_View.selectedMember, sizeof Lobby_View.selectedMember, "%s",
                  Lobby_Control_Text(control));
    return 1;
}

i32 Guild_Info_Line_Callback(const InputEvent*, Control*, i32 code) {
    if (code != CODE_ACTIVATED) return 1;
    // A click on a line that names no member drops the selection, so leave and expel are refused
    // until a member is clicked again.
    Lobby_View.selectedMember[0] = 0;
    Lobby_View.shownMemberCount = 0;
    return 1;
}
