/*
 * Handles the search line of the ranking view. A committed line is copied out and the field
 * cleared, then the service is asked for that player or guild according to RankingTab. The answer,
 * left in Online_Records, supplies the rank that becomes RankingFirstRank, and Fill_Ranking_List
 * fetches and shows the page from there.
 */
#include <cstring>

#include "online/lists/list_snapshots.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/ranking/ranking_view.h"
#include "online/requests/online_requests.h"
#include "ui/edit/text_field.h"
#include "ui/pictures/picture.h"

namespace {

TextPicture* Ranking_Line_Text(Control* control) {
    if (control == nullptr || control->type != CT_EDIT || control->picture == nullptr ||
        control->picture->type != PT_TEXT)
        return nullptr;
    return static_cast<TextPicture*>(control->picture);
}

// strncpy writes no terminator when the line fills the room, so the last byte is set by hand; a
// size of 8 keeps at most 7 characters.
void Ranking_Copy_Line(char* to, i32 size, const char* line) {
    std::strncpy(to, line, static_cast<size_t>(size - 1));
    to[size - 1] = 0;
}

}  // namespace

i32 Ranking_Search_Line_Callback(const InputEvent* event, Control* control, i32 code) {
    if (SearchEdit_OnEvent(event, control, code) != FIELD_COMMITTED) return 1;
    TextPicture* text = Ranking_Line_Text(control);
    if (text == nullptr) return 1;
    i32 count = 0;
    Online_TakeList2(&count);
    if (text->text[0] == 0) return 1;
    char line[ENTRY_TEXT_SIZE + 1];
    // Copied before SetText empties the field, since the request still needs the typed name.
    Ranking_Copy_Line(line, sizeof line, text->text);
    text->SetText("");
    i32 position = 0;
    if (RankingTab != RANKING_TAB_GUILDS) {
        Ranking_Copy_Line(RankingSearchName, sizeof RankingSearchName, line);
        // Another player's answer leaves the local record and the current
        // guild as they are; only the own name updates them.
        if (!Online_SendRequest2(RankingKind, RankingSearchName)) return 0;
        position = Online_Records.playerRanking.rank;
    } else {
        Ranking_Copy_Line(GuildRankingSearchText, sizeof GuildRankingSearchText, line);
        if (!Online_SendText(GuildRankingSearchText, RankingKind)) return 0;
        position = Online_Records.guildRanking.rank;
    }
    RankingFirstRank = position;
    control->Invalidate();
    Fill_Ranking_List(1);
    return 1;
}
