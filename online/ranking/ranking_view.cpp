/*
 * Runs the ranking view's controls and rebuilds what it shows. A button changes the shared
 * RankingFirstRank, RankingKind or RankingTab, and Fill_Ranking_List then fetches the matching
 * page and builds controls from it. The fetch comes first because the list is built from
 * RankingRows. Buttons replace just the list, while the hook set by Install_Ranking_View rebuilds
 * the whole view.
 */
#include "online/ranking/ranking_view.h"

#include <strings.h>

#include <cstdio>

#include "control/panel/battle_panel.h"
#include "engine/base/rect.h"
#include "online/lists/list_snapshots.h"
#include "online/lobbylists/lobby_lists_view.h"
#include "online/lobbystate/lobby_ui_state.h"
#include "online/ranking/ranking_layout.h"
#include "online/requests/online_requests.h"
#include "online/search/lobby_search_hooks.h"
#include "ui/controls/control.h"
#include "ui/pictures/picture.h"

namespace {

constexpr i32 LOBBY_PANE_RANKING = 1;

// Own position: the logged-in user in a fresh snapshot of the user list,
// letter case ignored, made the selected id; 0 when he is not there.
i32 Ranking_Select_Own_User() {
    i32 count = 0;
    const LobbyUserEntry* users = Online_TakeList2(&count);
    for (i32 i = 0; users && i < count; ++i) {
        if (strncasecmp(users[i].userId, LoginUserId, LOBBY_USER_ID_FIELD) != 0) continue;
        Lobby_View.selectedId = users[i].account;
        return 1;
    }
    return 0;
}

void Ranking_Own_Position() {
    if (!Ranking_Select_Own_User()) return;
    if (RankingTab != RANKING_TAB_GUILDS) {
        // A failed request leaves the rank last stored in the local record.
        Online_SendRequest2(RankingKind, LoginUserId);
        // Read from the local record, because playerRanking may hold another player looked up
        // through the search line.
        RankingFirstRank = Online_Records.localRanking.rank;
        return;
    }
    UserInfoRecord info{};
    // The guild ladder is asked by name, and the user's guild name comes from this user
    // information; without it the first rank stays as it was.
    if (!Online_SendRequest5(Lobby_View.selectedId, &info)) return;
    // A failed guild request leaves the guild answer received last.
    Online_SendText(info.guildName, RankingKind);
    RankingFirstRank = Online_Records.guildRanking.rank;
}

void Ranking_Set_Range(Container* view) {
    Control* range = FindCtrl(view, ID_RANKING_RANGE);
    if (range == nullptr || range->picture == nullptr || range->picture->type != PT_TEXT) return;
    char text[32];
    // The last rank is worked out in 64 bits, since a 32-bit sum could overflow near the top of
    // the range. First rank 41 gives 41~50.
    std::snprintf(text, sizeof text, "%d~%lld", RankingFirstRank,
                  static_cast<long long>(RankingFirstRank) + RANKING_PAGE_SIZE - 1);
    static_cast<TextPicture*>(range->picture)->SetText(text);
}

// Replaces the list of the shown view by one built from RankingRows.
i32 Ranking_Replace_List(Container* view) {
    // The parent is taken from the list before RemoveChild, as the new list must go into the same
    // container.
    Control* list = FindCtrl(view, ID_RANKING_LIST);
    Container* parent = list ? list->parent : nullptr;
    if (parent == nullptr || parent->type != CT_CONTAINER) return 0;
    parent->RemoveChild(list);
    return parent->CreateChild(0, Ranking_List_Desc());
}

}  // namespace

Control* Ranking_View_Container() {
    // The type check here is what lets Fill_Ranking_List cast the result to Container.
    if (!Lobby_View.lobbyOpen || Lobby_View.activePane != LOBBY_PANE_RANKING) return nullptr;
    Control* view = Lobby_View.paneControls[LOBBY_PANE_RANKING];
    return view && view->type == CT_CONTAINER ? view : nullptr;
}

void Install_Ranking_View() {
    // Each switch to the ranking view builds the whole view afresh.
    Lobby_List_Hooks.fillRanking = [](i32) { return Fill_Ranking_List(0); };
}

i32 Fill_Ranking_List(i32 rebuild) {
    Lobby_Init_Menu_Resources();
    if (!Ranking_FetchPage()) return 0;
    Control* shown = Ranking_View_Container();
    if (shown == nullptr) return 1;
    auto* view = static_cast<Container*>(shown);
    if (rebuild) {
        if (!Ranking_Replace_List(view)) return 0;
    } else {
        Panel_DeleteChildren(view);
        if (!view->CreateChild(0, Ranking_View_Desc())) return 0;
    }
    Ranking_Set_Range(view);
    view->Invalidate();
    return 1;
}

i32 Ranking_OnControl(const InputEvent* event, Control* control, i32 code) {
    if (code != CODE_ACTIVATED || control == nullptr) return 1;
    // An event outside the control's area changes nothing; a call without an event skips this
    // test.
    if (event && !control->HitTest(Pack_Point(event->x, event->y))) return 1;
    switch (control->id) {
        case ID_RANKING_PREVIOUS:
            // Stops at rank 1: from 25 back to 15, from 8 to 1.
            RankingFirstRank =
                RankingFirstRank <= RANKING_PAGE_SIZE ? 1 : RankingFirstRank - RANKING_PAGE_SIZE;
            break;
        case ID_RANKING_NEXT:
            // Stops at the last first rank: 999980 moves to 999990, while 999981 and above give
            // 999991.
            RankingFirstRank = RankingFirstRank >= RANKING_LAST_FIRST_RANK - RANKING_PAGE_SIZE
                                   ? RANKING_LAST_FIRST_RANK
                                   : RankingFirstRank + RANKING_PAGE_SIZE;
            break;
        case ID_RANKING_KIND_0:
        case ID_RANKING_KIND_1:
        case ID_RANKING_KIND_2:
            // The three ids are consecutive, so 1254 gives kind 2. The first rank stays, so the
            // same ranks appear under the new criterion.
            RankingKind = control->id - ID_RANKING_KIND_0;
            break;
        case ID_RANKING_PLAYERS:
            RankingTab = RANKING_TAB_PLAYERS;
            break;
        case ID_RANKING_GUILDS:
            RankingTab = RANKING_TAB_GUILDS;
            break;
        case ID_RANKING_TOP:
            RankingFirstRank = 1;
            break;
        case ID_RANKING_OWN:
            Ranking_Own_Position();
            break;
        default:
            break;
    }
    Fill_Ranking_List(1);
    return 1;
}
