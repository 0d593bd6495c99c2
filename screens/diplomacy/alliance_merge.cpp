// Panel 75: the player asks to join the alliance of another player. The
// partner he picks here is shared with the trade and duel panels, each of
// which clears it when it opens.
#include "ai/team/team_alliance.h"
#include "control/text/text_tables.h"
#include "core/shell/game_info.h"
#include "screens/diplomacy/diplomacy_panels.h"
#include "screens/diplomacy/row_controls.h"
#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "world/map/map_view_hooks.h"

const PlayerRow* Selected_Partner = nullptr;

namespace {

constexpr i32 TEXT_MERGE_TITLE = 4851;
constexpr PartnerLayout MERGE_ROWS = {40, 18, 143, 17};

}  // namespace

i32 Partner_OnSelect(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED) return 0;
    // Row buttons are numbered upward from ID_FIRST_ROW, so id 1062 is row 2.
    const i32 k = control->id - ID_FIRST_ROW;
    if (k < 0 || k >= DIPLOMACY_ROWS_SHOWN) return 0;
    Selected_Partner = PartnerRows_Get(k);
    // A row without a record leaves the choice null and the event unhandled.
    return Selected_Partner ? 1 : 0;
}

Control* Create_Alliance_Merge_Panel(i32) {
    // Cleared before the rows are filled again, so that a choice from an earlier panel cannot be
    // confirmed here.
    Selected_Partner = nullptr;
    if (!PartnerRows_Fill()) return nullptr;
    // With more rows than PLAYER_ROW_MAX the panel is refused and the rows just filled are
    // cleared.
    if (PartnerRows_Count() > PLAYER_ROW_MAX) {
        PartnerRows_Clear();
        return nullptr;
    }
    ControlDesc radios[DIPLOMACY_ROWS_SHOWN];
    ControlDesc children[FRAME_CHILD_COUNT + 3 + PARTNER_ROW_CONTROLS * DIPLOMACY_ROWS_SHOWN];
    Standard_Frame(children, 0, 0, 370, 320);
    i32 c = FRAME_CHILD_COUNT;
    children[c++] =
        Panel_Button(ID_PANEL_CLOSE, "MSGoBwd", 104, 225, GetErrorMsg(TEXT_DIPLOMACY_BACK));
    children[c++] =
        Panel_Button(ID_PANEL_OK, "MSGoFwd", 238, 225, GetErrorMsg(TEXT_DIPLOMACY_CONFIRM));
    // The row controls are written from c + 1 because slot c is kept for the group, which needs
    // the row count n this call returns.
    const i32 n = Partner_Row_Controls(radios, children + c + 1, MERGE_ROWS);
    children[c++] = Row_Group(ID_ROW_GROUP, 81, 41, 30, 168, radios, n);
    // Steps over the row controls already written behind the group.
    c += PARTNER_ROW_CONTROLS * n;
    return Build_Row_Panel(TEXT_MERGE_TITLE, children, c);
}

void Flush_Alliance_Merge_Panel() {
    const i32 result = Close_Panel(Main_Board());
    if (result == ID_PANEL_OK) {
        // Without a choice made on this screen the list is offered again.
        if (!Selected_Partner) {
            ReloadPanel();
            return;
        }
        const GameInfoManager* g = GetGameInfoManager();
        // Without a local team, -1 is passed on.
        const i32 local = g && g->localTeam ? g->localTeam->Number() : -1;
        // The partner's team is read before PartnerRows_Clear empties the rows it was chosen from.
        Issue_Alliance_Merge(Selected_Partner->team, local);
        PartnerRows_Clear();
    } else if (result == ID_PANEL_CLOSE) {
        SetNextPanel(PANEL_DIPLOMACY_HUB, 0);
    } else {
        ReturnToCallerPanel();
    }
}
