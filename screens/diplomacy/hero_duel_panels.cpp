// Panels 64 and 65: a player challenges another player's hero with one of
// his own, and the challenged player picks his hero and accepts, or
// refuses. Both answers travel as commands so that every machine starts or
// forgets the duel on the same tick.
#include <cstdio>
#include <cstring>

#include "control/duel/hero_duel.h"
#include "control/message/message_lines.h"
#include "control/minimap/minimap.h"
#include "control/select/issue_commands.h"
#include "control/text/text_tables.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "screens/diplomacy/diplomacy_panels.h"
#include "screens/diplomacy/row_controls.h"
#include "screens/ingame/ingame_panels.h"
#include "ui/controls/control.h"
#include "ui/panel/panel_manager.h"
#include "units/unit/hero_fight.h"
#include "units/unit/unit_hooks.h"
#include "world/map/map_view_hooks.h"

// Both panels share this choice: each create function resets it to null and DuelHero_OnSelect sets
// it. Null at closing time means no hero row was picked, and both flush functions then reload the
// panel instead of sending.
K2Object* Selected_Hero = nullptr;

namespace {

constexpr i32 TEXT_CHALLENGE_TITLE = 4816;
constexpr i32 TEXT_CHALLENGE_SEND = 4815;
constexpr i32 TEXT_ANSWER_TITLE = 4812;
constexpr i32 TEXT_ACCEPT = 4811;
constexpr i32 TEXT_REFUSE = 4813;
constexpr i32 HERO_ROW_STEP = 24;
// Eight partner rows at this step stay inside their 168-pixel column.
constexpr i32 PARTNER_ROW_TIGHT = 21;
constexpr i32 DUEL_QUESTION_SIZE = 257;

// Row_Text stores only the pointer to its text, so the question lives in a static buffer rather
// than in a local one.
char Duel_Question[DUEL_QUESTION_SIZE];

// Without game info or a local team the answer is team 0, so a caller can't tell that case from a
// real team 0.
i32 Local_Team_Number() {
    const GameInfoManager* g = GetGameInfoManager();
    return g && g->localTeam ? g->localTeam->Number() : 0;
}

// The request holds an instance index, not a pointer, so the object is looked up afresh on each
// call. An index outside 0.._gMaxInstances - 1 gives null, and callers must expect that.
K2Object* Duel_Hero_Object() {
    const i32 h = Duel_Request_Hero;
    return h >= 0 && h < _gMaxInstances ? Index2Ptr(h) : nullptr;
}

// The actor goes into the command's unit field, but both callers pass the challenger's team number
// there, not a unit. The command's own team is the answering player's.
void Issue_Answer(i32 code, i32 actor, i32 param1, i32 param2) {
    Cmd c{};
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    c.team = static_cast<u8>(Local_Team_Number());
    c.unit = actor;
    c.param1 = param1;
    c.param2 = param2;
    IssuePlayerCommand(&c, 1);
}

// The question's text comes with the game's data: its first two "%s" take
// the challenger's name and his hero's, everything else stays as written,
// so that no text can make the format read what it was not given.
void Format_Question(const char* format, const char* player, const char* hero) {
    const char* args[] = {player, hero};
    i32 used = 0;
    std::size_t n = 0;
    // One byte is kept back for the terminator in both loops, so at most 256 characters are stored
    // and longer text is cut.
    for (const char* p = format; *p && n + 1 < sizeof Duel_Question; ++p) {
        // Looking at p[1] is fine because p[0] isn't the terminator. Once both arguments are used,
        // a further "%s" is copied as written: "%s, %s, %s" with Ann and Rex gives "Ann, Rex, %s".
        if (p[0] == '%' && p[1] == 's' && used < 2) {
            for (const char* a = args[used++]; *a && n + 1 < sizeof Duel_Question; ++a)
                Duel_Question[n++] = *a;
            // This steps onto the "s"; the loop's own increment then passes it.
            ++p;
        } else {
            Duel_Question[n++] = *p;
        }
    }
    Duel_Question[n] = 0;
}

void Fill_Question() {
    // Emptied first, so that a hero who is gone leaves a blank line and not the question of an
    // earlier challenge.
    Duel_Question[0] = 0;
    K2Object* hero = Duel_Hero_Object();
    if (!hero) return;
    const GameInfoManager* g = GetGameInfoManager();
    const i32 team = hero->GetTeam();
    // The hero's team number is checked against the team count before it indexes the table; a
    // missing team or name becomes an empty string.
    const Team* t = g && team >= 0 && team < g->teamCount ? g->teams[team] : nullptr;
    const char* player = t && t->PlayerName() ? t->PlayerName() : "";
    const char* name = GetUnitNameOf(hero);
    Format_Question(GetErrorMsg(TEXT_DUEL_QUESTION), player, name ? name : "");
}

const char* Hero_Name(i32 i) {
    const char* name = GetUnitNameOf(HeroRows_Get(i));
    return name ? name : "";
}

void Clear_Challenge_Rows() {
    PartnerRows_Clear();
    HeroRows_Clear();
}

}  // namespace

// Both panels number their hero buttons from ID_FIRST_ROW in the order of the hero rows, so the id
// gives the row back: ID_FIRST_ROW + 2 picks row 2. The rows must therefore stay as they were when
// the panel was built.
i32 DuelHero_OnSelect(const InputEvent*, Control* control, i32 code) {
    if (code != CODE_ACTIVATED) return 0;
    const i32 k = control->id - ID_FIRST_ROW;
    if (k >= 0 && k < DIPLOMACY_ROWS_SHOWN) Selected_Hero = HeroRows_Get(k);
    return 1;
}

Control* Create_Duel_Challenge_Panel(i32) {
    HeroRows_Fill();
    const i32 h = HeroRows_Count();
    // A challenge needs a hero to send, so the player gets a message and no panel opens.
    if (h == 0) {
        ShowMessageById(MSG_NO_LIVE_HERO);
        return nullptr;
    }
    Selected_Hero = nullptr;
    ControlDesc heroRadios[2 * HERO_ROW_MAX];
    ControlDesc heroNames[HERO_ROW_MAX];
    for (i32 i = 0; i < h; ++i) {
        const i32 y = HERO_ROW_STEP * i;
        // Button and frame alternate in one array, which is why the group below takes 2 * h
        // children.
        heroRadios[2 * i] = Row_Radio(static_cast<u16>(ID_FIRST_ROW + i), 0, y, DuelHero_OnSelect);
        heroRadios[2 * i + 1] = Row_Frame(0, y);
        heroNames[i] = Row_Text(0, y, 115, 13, Hero_Name(i));
    }
    if (!PartnerRows_Fill()) return nullptr;
    if (PartnerRows_Count() > PLAYER_ROW_MAX) {
        PartnerRows_Clear();
        return nullptr;
    }
    const i32 n = Rows_Shown(PartnerRows_Count());
    // Eight rows at the normal step would need 8 * 24 = 192 pixels; the tight step makes that 8 *
    // 21 = 168, the height of the group.
    const i32 step = Row_Step(n, HERO_ROW_STEP, PARTNER_ROW_TIGHT);
    ControlDesc partnerRadios[2 * DIPLOMACY_ROWS_SHOWN];
    ControlDesc partnerNames[DIPLOMACY_ROWS_SHOWN];
    for (i32 i = 0; i < n; ++i) {
        partnerRadios[2 * i] =
            Row_Radio(static_cast<u16>(ID_FIRST_ROW + i), 0, step * i, Partner_OnSelect);
        partnerRadios[2 * i + 1] = Row_Frame(0, step * i);
        partnerNames[i] = Row_Text(40, step * i, 115, 13, Player_Row_Name(i, PartnerRows_Get(i)));
    }
    Selected_Partner = nullptr;
    // The six extra places are the two buttons and the four row groups.
    ControlDesc children[FRAME_CHILD_COUNT + 6];
    Standard_Frame(children, 0, 0, 370, 320);
    i32 c = FRAME_CHILD_COUNT;
    children[c++] =
        Panel_Button(ID_PANEL_CLOSE, "MSGoBwd", 104, 225, GetErrorMsg(TEXT_DIPLOMACY_BACK));
    children[c++] =
        Panel_Button(ID_PANEL_OK, "MSGoFwd", 238, 225, GetErrorMsg(TEXT_CHALLENGE_SEND));
    children[c++] = Row_Group(ID_ROW_GROUP, 205, 36, 40, 168, heroRadios, 2 * h);
    children[c++] = Row_Group(ID_HERO_NAMES, 245, 36, 40, 168, heroNames, h);
    // The partner names share this group's origin and carry their own offset of 40, so they start
    // at x 120. The hero names have offset 0 and get a group of their own at 245 instead.
    children[c++] = Row_Group(ID_PARTNER_GROUP, 80, 36, 40, 168, partnerRadios, 2 * n);
    children[c++] = Row_Group(ID_PARTNER_NAMES, 80, 36, 40, 168, partnerNames, n);
    return Build_Row_Panel(TEXT_CHALLENGE_TITLE, children, c);
}

void Flush_Duel_Challenge_Panel() {
    const i32 result = Close_Panel(Main_Board());
    if (result == ID_PANEL_OK) {
        // Both choices are needed. With either one missing nothing is sent and the panel is loaded
        // again.
        if (!Selected_Hero || !Selected_Partner) {
            ReloadPanel();
        } else {
            // The index is stored as well as sent, because Duel_Hero_Object finds the challenger's
            // hero through it.
            Duel_Request_Hero = Selected_Hero->InstanceIndex();
            RequestHeroDuel(Selected_Partner->team, Duel_Request_Hero);
        }
    } else if (result == ID_PANEL_CLOSE) {
        SetNextPanel(PANEL_DIPLOMACY_HUB, 0);
    } else {
        ReturnToCallerPanel();
    }
    // The lists are emptied on every path, after the branches have read the selection.
    Clear_Challenge_Rows();
}

// Unlike the challenge panel, this one opens even with no hero row: the radio group is then empty
// and the refuse button still works.
Control* Create_Duel_Answer_Panel(i32) {
    Fill_Question();
    HeroRows_Fill();
    const i32 h = HeroRows_Count();
    Selected_Hero = nullptr;
    ControlDesc radios[HERO_ROW_MAX];
    // Four places for the two buttons, the question and the radio group, then two per hero for his
    // name and frame.
    ControlDesc children[FRAME_CHILD_COUNT + 4 + 2 * HERO_ROW_MAX];
    Standard_Frame(children, 0, 0, 370, 320);
    i32 c = FRAME_CHILD_COUNT;
    children[c++] = Panel_Button(ID_PANEL_CLOSE, "MSGoBwd", 104, 225, GetErrorMsg(TEXT_REFUSE));
    children[c++] = Panel_Button(ID_PANEL_OK, "MSGoFwd", 238, 225, GetErrorMsg(TEXT_ACCEPT));
    children[c++] = Row_Text(62, 200, 235, 13, Duel_Question);
    for (i32 i = 0; i < h; ++i)
        radios[i] =
            Row_Radio(static_cast<u16>(ID_FIRST_ROW + i), 0, HERO_ROW_STEP * i, DuelHero_OnSelect);
    children[c++] = Row_Group(ID_ROW_GROUP, 108, 36, 30, 168, radios, h);
    for (i32 i = 0; i < h; ++i) {
        // Names and frames are children of the panel itself, so they add the 36 that the radio
        // buttons get from their group: row 1 lies at 36 + 24 = 60 for all three.
        children[c++] = Row_Text(155, 36 + HERO_ROW_STEP * i, 115, 13, Hero_Name(i));
        children[c++] = Row_Frame(107, 36 + HERO_ROW_STEP * i);
    }
    if (battleRunning) MiniMap_ReleaseMouse();
    return Build_Row_Panel(TEXT_ANSWER_TITLE, children, c);
}

void Flush_Duel_Answer_Panel() {
    const i32 result = Close_Panel(Main_Board());
    K2Object* challenger = Duel_Hero_Object();
    // A challenger's hero that is gone leaves nobody to answer.
    const i32 team = challenger ? challenger->GetTeam() : -1;
    if (result == ID_PANEL_OK) {
        // Tested before the challenger, so an OK without a chosen hero reloads the panel even when
        // the challenger's hero is gone.
        if (!Selected_Hero) {
            ReloadPanel();
        } else if (team >= 0) {
            // The first parameter is the challenger's hero, the second the hero picked here, both
            // as instance indices.
            Issue_Answer(CMD_DUEL_ACCEPT, team, Duel_Request_Hero, Selected_Hero->InstanceIndex());
            // The duel manager keeps the local request's flag.
            gHeroFightManager.request[0] = 1;
        }
    } else if (result == ID_PANEL_CLOSE && team >= 0) {
        // A refusal names no hero: the first parameter is 0 and the second holds DUEL_REFUSED in
        // place of an index.
        Issue_Answer(CMD_DUEL_REFUSE, team, 0, DUEL_REFUSED);
    }
    HeroRows_Clear();
}
