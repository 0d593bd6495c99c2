// The battle panel's information area: the selection's portrait, name,
// points and bars, and for one unit its details or the progress of its
// work. Rebuilt from nothing on every panel event about the information.
#include "control/panel/info_area.h"

#include <cstdio>

#include "control/panel/battle_panel.h"
#include "control/panel/panel_tables.h"
#include "control/select/player_control.h"
#include "control/select/unit_control.h"
#include "control/text/text_tables.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "engine/base/game_services.h"
#include "units/unit/item_shop.h"
#include "units/unit/work_state.h"
#include "world/world_hooks.h"

namespace info_area {
namespace {

constexpr i32 INDEX_OUT_OF_TABLE = 2053039;
constexpr i32 INDEX_EMPTY = 2053040;
// Kinds that show only their name when idle.
constexpr i32 EAGLE = 1131;
constexpr i32 CIVILIAN_MAN = 1132;

// The events whose progress values the caller gives.
bool Carries_Progress(i32 event) {
    switch (event) {
        case WORKEV_CONSTRUCTION:
        case WORKEV_RESEARCH:
        case WORKEV_UPGRADE:
        case WORKEV_MUTATION:
        case WORKEV_CLONING:
        case WORKEV_PRODUCTION:
        case WORKEV_STEALING:
        case WORKEV_RECYCLING:
            return true;
        default:
            return false;
    }
}

// The first selected object, which must stand in the instance table.
K2Object* First_Shown() {
    K2Object* u = GetFirstSelected();
    // No selected object gives -1, which the range test below turns into the fatal error.
    const i32 index = u ? u->InstanceIndex() : -1;
    if (index < 0 || index >= _gMaxInstances)
        Report_System_Error(INDEX_OUT_OF_TABLE, "Invalid Index[%d] in InfoArea_Rebuild\n", index);
    if (InstTbl[index] != u)
        Report_System_Error(INDEX_EMPTY, "Invalid Object[%d] in InfoArea_Rebuild\n", index);
    return u;
}

// Whose work the area tells: the local team's, the neutral team's, every
// team's with the all-teams display, and those the local player commands.
bool Shows_Work(K2Object* u) {
    const i32 team = u->GetTeam();
    if (team == Local_Team() || CanUsePlayerControl(team)) return true;
    if (Game_Info_Hooks.showAllTeams && Game_Info_Hooks.showAllTeams()) return true;
    GameInfoManager* info = GetGameInfoManager();
    Team* neutral = info ? info->FindNeutralTeam() : nullptr;
    return neutral && neutral->Number() == team;
}

void Portrait(Container* area, K2Object* u) {
    const PanelButtonDef* row = Find_Portrait_Button(u->ID());
    // Without a usable row the area simply has no portrait. The bounds test has to come before
    // ImageList is indexed.
    if (row == nullptr || row->image < 0 || row->image >= IMAGE_COUNT) return;
    InfoArea_AddPicture(row->id, row, &ImageList[row->image], area, PORTRAIT.x, PORTRAIT.y,
                        PORTRAIT.width, PORTRAIT.height, 0);
}

void Percent(Container* area, Rect r, float progress, const char* sign) {
    char text[32];
    // Cuts towards zero: 0.999 makes 99.9 and shows 99. The sign goes in as an argument, so its
    // percent character needs no doubling.
    std::snprintf(text, sizeof text, "%d%s", static_cast<i32>(progress * 100.0f), sign);
    Text(area, r, text, Style::LARGE);
}

void Common(Container* area, K2Object* u) {
    Name(area, u);
    Hit_Points(area, u);
    Mana(area, u);
    Experience(area, u);
    Level(area, u);
    Effects(area, u);
}

// Everything but the count describes the first selected object alone; level, effects and work are
// left out for a group.
void Several(Container* area, K2Object* u, i32 count) {
    Name(area, u);
    Hit_Points(area, u);
    Mana(area, u);
    Experience(area, u);
    char text[16];
    std::snprintf(text, sizeof text, "%d", count);
    Text(area, SELECTED_LABEL, "Selected");
    Text(area, SELECTED_COUNT, text, Style::LARGE);
}

void Idle(Container* area, K2Object* u) {
    Name(area, u);
    if (u->ID() == EAGLE || u->ID() == CIVILIAN_MAN) return;
    Mana(area, u);
    Weapon_And_Damage(area, u);
    Experience(area, u);
    Level(area, u);
    if (u->IsStructure())
        Structure_Yield(area, u);
    else
        Speed_And_Sight(area, u);
    Effects(area, u);
    Status_Line(area, u);
    // The || stops at the first true answer, so Ore_Place is not called once Resource_Site has
    // accepted the object. Hit points are added only when all three say no.
    if (Resource_Site(area, u) || Ore_Place(area, u) || IsVillageKind(u->ID())) return;
    Hit_Points(area, u);
}

const char* Work_Text(i32 work) {
    switch (work) {
        case WORKEV_CONSTRUCTION:
            return "Building...";
        case WORKEV_MUTATION:
            return "Mutating...";
        case WORKEV_STEALING:
            return "Steal...";
        case WORKEV_CLONING:
            return "Cloning...";
        // One calls this for the four works above and for recycling, so a further kind of work
        // passed here would be labelled as recycling until it gets its own case.
        default:
            return "Recycling..";
    }
}

void One(Container* area, K2Object* u, i32 work, const float* values) {
    // Decides the work lines alone. The unit's own details are added before it is tested, so a
    // player who may not follow the work still sees those.
    const bool told = Shows_Work(u);
    switch (work) {
        case WORKEV_CONSTRUCTION:
            Common(area, u);
            if (!told) return;
            Text(area, WORK_TEXT, Work_Text(work));
            Percent(area, WORK_PERCENT, values[0], "%");
            return;
        case WORKEV_RESEARCH:
        case WORKEV_UPGRADE: {
            Common(area, u);
            Weapon_And_Damage(area, u);
            if (!told) return;
            // For research and upgrade the second value carries the id as a float, which the cast
            // turns back into a whole number. A null name drops only the name line; the percentage
            // still shows.
            const i32 id = static_cast<i32>(values[1]);
            const char* name = work == WORKEV_RESEARCH ? GetResearchName(id) : GetUpgradeName(id);
            if (name) Text(area, WORK_NAME, name);
            Percent(area, NAMED_WORK_PERCENT, values[0], " %");
            return;
        }
        case WORKEV_MUTATION:
        case WORKEV_CLONING:
        case WORKEV_STEALING:
        case WORKEV_RECYCLING:
            Common(area, u);
            Weapon_And_Damage(area, u);
            if (!told) return;
            Text(area, WORK_TEXT, Work_Text(work));
            Percent(area, WORK_PERCENT, values[0], " %");
            return;
        case WORKEV_PRODUCTION:
            Common(area, u);
            // The product icons do not depend on told; only the percentage is held back.
            Product_Icons(area, u);
            if (told) Percent(area, PRODUCT_PERCENT, values[0], " %");
            return;
        default:
            // Also reached when GetWorkState returns a kind not listed above.
            Idle(area, u);
    }
}

}  // namespace
}  // namespace info_area

void InfoArea_Rebuild(i32 event, const float* values) {
    using namespace info_area;
    Container* area = Panel_Controls.infoArea;
    if (area == nullptr) return;
    // The old controls go before the selection is looked at, so an empty selection leaves an empty
    // area.
    Panel_DeleteChildren(area);
    const i32 count = GetSelectedCount();
    if (count <= 0) return;
    K2Object* u = First_Shown();
    Portrait(area, u);
    if (count > 1) {
        Several(area, u, count);
        return;
    }
    float work[2] = {0.0f, 0.0f};
    i32 kind = event;
    // The caller's values count only for a progress event that really brings them, and must then
    // hold two numbers, since both are copied even where the second goes unused. Any other call
    // asks GetWorkState for the kind and the numbers. So a production event with 0.5 shows 50 %
    // where the work may be told, and the same event with null takes the state GetWorkState
    // reports.
    if (values && Carries_Progress(event)) {
        work[0] = values[0];
        work[1] = values[1];
    } else {
        kind = GetWorkState(u, work);
    }
    One(area, u, kind, work);
}
