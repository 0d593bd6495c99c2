/*
 * Carries out typed set and show commands and reports the results as system message lines.
 * Run_Typed_Command unpacks a command's actor field and two parameters and passes them to the set
 * or the show executor. Each executor branches on the small action codes first and tries what is
 * left as a definition id. The speed, research and display switches are flags shared with other
 * modules, and Reset_Test_Aid_Flags clears them.
 */
#include <cstdio>

#include "ai/team/team.h"
#include "control/message/message_lines.h"
#include "control/orders/unit_issuers.h"
#include "control/panel/battle_panel.h"
#include "control/select/unit_control.h"
#include "control/tech/mfg_tech.h"
#include "core/defs/definitions.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "netgame/session/net_session.h"
#include "screens/chat/typed_commands.h"
#include "screens/chat/typed_ranges.h"
#include "world/fog/fog_grid.h"

namespace {

// A line of the executors is cut to this many characters.
constexpr std::size_t TYPED_LINE_MAX = 100;

template <typename... Args>
void Show_Line(const char* format, Args... args) {
    // The extra byte is for the terminator, because snprintf counts it within the size it is
    // given.
    char text[TYPED_LINE_MAX + 1];
    std::snprintf(text, sizeof text, format, args...);
    ShowMessageText(text, MESSAGE_OWNER_SYSTEM);
}

void Show_Plain(const char* text) {
    ShowMessageText(text, MESSAGE_OWNER_SYSTEM);
}

void Show_Toggle(i32 on, const char* set, const char* cleared) {
    Show_Plain(on ? set : cleared);
}

// The definition whose value the selector reads or writes; null when the id
// has none, or when a weapon's selector lives in a bullet it has not.
ObjectDef* Valued_Definition(i32 id, i32 selector) {
    ObjectDef* def = Find_Definition(id);
    // Ids below the weapon range need no bullet check, so the lookup result goes back as it is,
    // null included.
    if (!def || id < TYPED_FIRST_WEAPON_DEF) return def;
    const bool inBullet =
        selector == SELECT_DAMAGE || selector == SELECT_BULLET_SPEED || selector == SELECT_IMPACT;
    // A weapon's range or reload can be used without a bullet; damage, bullet speed and impact
    // need the bullet's definition to exist as well.
    return inBullet && !Find_Definition(def->GetBulletId()) ? nullptr : def;
}

using Getter = i32 (TeamRecord::*)() const;
using Adder = void (TeamRecord::*)(i32);
using Subber = i32 (TeamRecord::*)(i32);

// Every machine's team gets the amount: what it holds is taken away, then
// the amount added.
void Set_Every_Team(Getter get, Subber sub, Adder add, i32 value) {
    GameInfoManager* g = GetGameInfoManager();
    // The index is held below both the machine count and the array size, and empty machine slots
    // are skipped.
    for (i32 i = 0; g && i < g->machineCount && i < MAX_MACHINES; ++i) {
        if (!g->machines[i]) continue;
        TeamRecord* t = Team_At(g->machines[i]->Number());
        // With 700 held and 500 typed, the team gets a subtraction of 700 and then an addition of
        // 500.
        if (!t) continue;
        (t->*sub)((t->*get)());
        (t->*add)(value);
    }
}

void Give_Hero_Item(i32 item, i32 teamIndex) {
    const GameInfoManager* g = GetGameInfoManager();
    // The team index comes out of the command's value field, so it is checked against the team
    // count before the lookup.
    if (!g || teamIndex < 0 || teamIndex >= g->teamCount) return;
    if (TeamRecord* t = Team_At(teamIndex)) t->AddHeroItem(item, 0);
}

}  // namespace

i32 Cheat_Set_Value(i32 code, i32 selector, i32 value) {
    switch (code) {
        case TYPED_PRODUCTION_SPEED:
            // The two flags flip separately, each from its own state, and each gets its own
            // message line.
            FastProduction = !FastProduction;
            Show_Toggle(FastProduction, "Production Speed +", "Production Speed -");
            FastResearch = !FastResearch;
            Show_Toggle(FastResearch, "Research Speed +", "Research Speed -");
            return 1;
        case TYPED_RESEARCH_SPEED:
            FastResearch = !FastResearch;
            Show_Toggle(FastResearch, "Research Speed +", "Research Speed -");
            return 1;
        case TYPED_RESEARCH_ALL:
            // This is set outright, not flipped, so repeating the command changes nothing;
            // TYPED_RESEARCH_BEFORE is its opposite.
            MFG_AllowAll = 1;
            Show_Plain("All Research Possible");
            return 1;
        case TYPED_RESEARCH_BEFORE:
            MFG_AllowAll = 0;
            Show_Plain("All Research Disable");
            return 1;
        case TYPED_KI:
            Set_Every_Team(&TeamRecord::GetKi, &TeamRecord::SubKi, &TeamRecord::AddKi, value);
            Show_Line("Set ki [%d]", value);
            return 1;
        case TYPED_ORE:
            Set_Every_Team(&TeamRecord::GetOre, &TeamRecord::SubOre, &TeamRecord::AddOre, value);
            Show_Line("Set ore [%d]", value);
            return 1;
        case TYPED_FOOD:
            Set_Every_Team(&TeamRecord::GetFood, &TeamRecord::SubFood, &TeamRecord::AddFood, value);
            Show_Line("Set food [%d]", value);
            return 1;
        case TYPED_LEVEL:
            IssueSetLevelToSelected(value);
            Show_Line("Set level [%d]", value);
            return 1;
        case TYPED_DELAY:
            Net_Session.netDelay = static_cast<u32>(value);
            Show_Line("Set Delay [%d]", value);
            return 1;
        case TYPED_ITEM:
            // For an item the parser puts the item number in the selector and the team index in
            // the value.
            Give_Hero_Item(selector, value);
            return 1;
        default:
            break;
    }
    // Action codes were handled above, so a number outside the definition range is ignored, yet
    // still counts as handled.
    if (code < TYPED_FIRST_UNIT_DEF || code > TYPED_LAST_WEAPON_DEF) return 1;
    ObjectDef* def = Valued_Definition(code, selector);
    if (!def) return 1;
    // The old value must be read before the write, since the message shows both, as in "set [1001]
    // [50]->[80]".
    const i32 old = def->GetValueByKind(selector);
    def->SetValueByKind(selector, value);
    Show_Line("set [%d] [%d]->[%d]", code, old, value);
    return 1;
}

i32 Cheat_Show_Value(i32 code, i32 selector, i32) {
    // This is null while there is no local team; the resource cases then print nothing.
    const TeamRecord* t = Typed_Local_Team();
    switch (code) {
        case TYPED_KI:
            if (t) Show_Line("ki amount is %d", t->GetKi());
            return 1;
        case TYPED_ORE:
            if (t) Show_Line("ore amount is %d", t->GetOre());
            return 1;
        case TYPED_FOOD:
            if (t) Show_Line("food amount is %d", t->GetFood());
            return 1;
        case TYPED_LEVEL:
            Show_Line("unit level = %d", GetFirstSelectedLevel());
            return 1;
        default:
            break;
    }
    // Codes that can be set but have no show case, such as the delay (7) or an item (8), end here
    // without a message.
    if (code < TYPED_FIRST_UNIT_DEF || code > TYPED_LAST_WEAPON_DEF) return 1;
    if (const ObjectDef* def = Valued_Definition(code, selector))
        Show_Line("[%d]'s value is %d", code, def->GetValueByKind(selector));
    return 1;
}

i32 Run_Typed_Command(const Cmd* cmd) {
    if (cmd->code != CMD_TYPED_SET && cmd->code != CMD_TYPED_SHOW) return 0;
    // Returning 1 here marks the command as dealt with, although nothing was executed.
    if (Is_Network_Game()) return 1;
    // The fields mirror how Issue_Typed fills them: unit holds the action code or definition id,
    // param1 the selector and param2 the value.
    if (cmd->code == CMD_TYPED_SET)
        Cheat_Set_Value(cmd->unit, cmd->param1, cmd->param2);
    else
        Cheat_Show_Value(cmd->unit, cmd->param1, cmd->param2);
    return 1;
}

void Reset_Test_Aid_Flags() {
    // Several of these aids are toggles, so their next use depends on starting from a known state.
    FogRevealFlag = 0;
    ShowAllTeamInfoFlag = 0;
    UnitListFlag = 0;
    FastProduction = 0;
    FastResearch = 0;
    MFG_ResetAllowAll();
}
