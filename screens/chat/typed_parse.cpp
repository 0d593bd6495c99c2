/*
 * Turns a line from the chat bar into a test aid or a queued command. TypedCommand_Parse first
 * compares the whole line with a table of fixed phrases and runs the matching entry, then lets
 * TypedSetShow_Parse try the line as words and a number. Some effects act at once on this machine,
 * while the others are packed by Issue_Typed into a command for a later tick. A return of 0 leaves
 * the line to be treated as chat.
 */
#include <cctype>
#include <cstring>

#include "ai/team/team.h"
#include "ai/trigger/mission_script.h"
#include "control/panel/battle_panel.h"
#include "control/select/issue_commands.h"
#include "core/object/cmd.h"
#include "core/shell/game_info.h"
#include "engine/base/engine_clock.h"
#include "screens/chat/typed_commands.h"
#include "screens/chat/typed_ranges.h"
#include "units/unit/unit_hooks.h"
#include "world/fog/fog_grid.h"

namespace {

constexpr i32 TYPED_GIFT = 10000;
// "FFULL SPEED" goes to 1000 from any lower rate and to 30 otherwise; it does not remember the
// rate that was in use before.
constexpr u32 FULL_SPEED_RATE = 1000;
constexpr u32 NORMAL_RATE = 30;

// Compares without regard to case. The cast to unsigned char is needed because toupper is
// undefined for negative char values.
bool Same(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) !=
            std::toupper(static_cast<unsigned char>(*b)))
            return false;
    // The loop stops at the end of the shorter string, so the two are equal only if both ended:
    // "KI" against "KIT" compares 0 with 'T' and fails.
    return *a == *b;
}

i32 Local_Team_Index() {
    const TeamRecord* t = Typed_Local_Team();
    return t ? t->Number() : 0;
}

i32 Game_Type() {
    const GameInfoManager* g = GetGameInfoManager();
    return g ? g->gameType : GAME_NONE;
}

i32 Issue_Typed(i32 code, i32 actor, i32 selector, i32 value) {
    // Value initialization zeroes the fields that are not set below.
    Cmd c{};
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    c.team = static_cast<u8>(Local_Team_Index());
    c.unit = actor;
    c.param1 = selector;
    c.param2 = value;
    return IssuePlayerCommand(&c, 1);
}

// Reads the next whitespace-separated word into out; false when a word is
// longer than TYPED_WORD_MAX. An absent word reads as empty.
bool Next_Word(const char*& p, char (&out)[TYPED_WORD_MAX + 1]) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    i32 n = 0;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) {
        // A word of 31 characters fits; a 32nd fails the call before the terminator is written, so
        // the caller must not use out after false.
        if (n == TYPED_WORD_MAX) return false;
        out[n++] = *p++;
    }
    out[n] = 0;
    return true;
}

// The decimal number at the start of text, as "%d" reads it: 0 without
// digits; false when it does not fit 32 bits.
bool Leading_Number(const char* p, i32* out) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    // The sum is kept in 64 bits so that a value past the 32-bit range can be seen before it is
    // narrowed.
    i64 v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        v = v * 10 + (*p - '0');
        // The limit here is 2147483648, one more than the largest i32, because the sign is applied
        // later and -2147483648 is valid. Leaving inside the loop also keeps a long digit string
        // from overflowing v.
        if (v > i64{1} << 31) return false;
    }
    if (negative) v = -v;
    // Catches the one value the loop lets through that does not fit: 2147483648 without a minus
    // sign.
    if (v > INT32_MAX) return false;
    *out = static_cast<i32>(v);
    return true;
}

// Codes in these tables must not be 0, since Code_Of returns 0 for an unknown word.
struct WordCode {
    const char* word;
    i32 code;
};
constexpr WordCode UNIT_SELECTORS[] = {{"HP", SELECT_HP},       {"MP", SELECT_MP},
                                       {"SPEED", SELECT_SPEED}, {"KI", SELECT_KI},
                                       {"ORE", SELECT_ORE},     {"FOOD", SELECT_FOOD}};
// "SPEED" is in both selector tables, as 3 for a unit and 9 for a weapon's bullet, so the id has
// to pick the table.
constexpr WordCode WEAPON_SELECTORS[] = {{"DAMAGE", SELECT_DAMAGE},
                                         {"RANGE", SELECT_RANGE},
                                         {"SPEED", SELECT_BULLET_SPEED},
                                         {"RELOAD", SELECT_RELOAD},
                                         {"IMPACT", SELECT_IMPACT}};
constexpr WordCode ACTIONS[] = {{"KI", TYPED_KI},       {"ORE", TYPED_ORE},
                                {"FOOD", TYPED_FOOD},   {"LEVEL", TYPED_LEVEL},
                                {"DELAY", TYPED_DELAY}, {"ITEM", TYPED_ITEM}};

template <std::size_t N>
i32 Code_Of(const WordCode (&table)[N], const char* word) {
    for (const WordCode& w : table)
        if (Same(w.word, word)) return w.code;
    return 0;
}

// The selector of a definition id's word, 0 when the id or word has none.
i32 Definition_Selector(i32 id, const char* word) {
    if (id >= TYPED_FIRST_UNIT_DEF && id <= TYPED_LAST_UNIT_DEF)
        return Code_Of(UNIT_SELECTORS, word);
    // Id 2000 lies between the two ranges and gets no selector.
    if (id >= TYPED_FIRST_WEAPON_DEF && id <= TYPED_LAST_WEAPON_DEF)
        return Code_Of(WEAPON_SELECTORS, word);
    return 0;
}

// A NOT_CONSUMED line still has its effect, but afterwards it goes on as chat.
enum LineEffect { CONSUMED, NOT_CONSUMED };

struct TypedLine {
    const char* text;
    LineEffect effect;
    void (*run)();
};

void Toggle(i32& flag) {
    flag = !flag;
}

void Next_Mission() {
    // Outside a campaign the phrase is still consumed, without effect.
    if (Game_Type() == GAME_CAMPAIGN) Mission_SetVictory();
}

void Give(void (TeamRecord::*add)(i32)) {
    // The gift is added directly to the local team and does not pass through the command queue.
    if (TeamRecord* t = Typed_Local_Team()) (t->*add)(TYPED_GIFT);
}

// A phrase must match the whole line, with single spaces. The lambdas capture nothing, which lets
// them convert to the plain function pointer in run.
const TypedLine TYPED_LINES[] = {
    {"UUNMASK ALL", CONSUMED, [] { Toggle(FogRevealFlag); }},
    {"NNEXT MISSION", CONSUMED, Next_Mission},
    {"PPRODUCTION SPEED", CONSUMED,
     [] { Issue_Typed(CMD_TYPED_SET, TYPED_PRODUCTION_SPEED, 0, 0); }},
    {"RRESEARCH SPEED", CONSUMED, [] { Issue_Typed(CMD_TYPED_SET, TYPED_RESEARCH_SPEED, 0, 0); }},
    {"I NEED KI", NOT_CONSUMED, [] { Give(&TeamRecord::AddKi); }},
    {"I NEED ORE", NOT_CONSUMED, [] { Give(&TeamRecord::AddOre); }},
    {"I NEED FOOD", NOT_CONSUMED, [] { Give(&TeamRecord::AddFood); }},
    {"FFULL SPEED", NOT_CONSUMED,
     [] { Set_Frame_Rate(Get_Frame_Rate() < FULL_SPEED_RATE ? FULL_SPEED_RATE : NORMAL_RATE); }},
    {"RRESEARCH ALL", CONSUMED, [] { Issue_Typed(CMD_TYPED_SET, TYPED_RESEARCH_ALL, 0, 0); }},
    {"RRESEARCH BEFORE", CONSUMED, [] { Issue_Typed(CMD_TYPED_SET, TYPED_RESEARCH_BEFORE, 0, 0); }},
    {"SSHOW TORV UNIT LIST", CONSUMED, [] { UnitListFlag = !UnitListFlag; }},
    {"SSHOW ALL TEAM INFO", NOT_CONSUMED, [] { Toggle(ShowAllTeamInfoFlag); }},
};

}  // namespace

i32 ShowAllTeamInfoFlag = 0;

TeamRecord* Typed_Local_Team() {
    GameInfoManager* g = GetGameInfoManager();
    // The cast gives null both for a missing local team and for one that is not a TeamRecord.
    return g ? dynamic_cast<TeamRecord*>(g->localTeam) : nullptr;
}

i32 TypedCommand_Parse(const char* line) {
    // The network check comes before the table because several entries change this machine's state
    // directly.
    if (!line || !*line || Game_Type() == GAME_NETWORK) return 0;
    for (const TypedLine& t : TYPED_LINES) {
        if (!Same(t.text, line)) continue;
        t.run();
        if (t.effect == CONSUMED) return 1;
        // Leaving the loop sends the line on to the set and show parser. "SSHOW ALL TEAM INFO"
        // does begin with a show word, but "ALL" is no action, so the result is still 0.
        break;
    }
    return TypedSetShow_Parse(line);
}

// "SSET 1001 HP 300" gives code 2002, actor 1001, selector 1 and value 300; "SSET KI 500" gives
// actor 3, selector 0 and value 500.
i32 TypedSetShow_Parse(const char* line) {
    if (!line) return 0;
    char word1[TYPED_WORD_MAX + 1], word2[TYPED_WORD_MAX + 1], word3[TYPED_WORD_MAX + 1];
    const char* p = line;
    if (!Next_Word(p, word1) || !Next_Word(p, word2) || !Next_Word(p, word3)) return 0;
    i32 value = 0;
    // A missing fourth word reads as 0, which lets "SSHOW 1001 HP" through.
    if (!Leading_Number(p, &value)) return 0;
    i32 code = 0;
    if (Same(word1, "SSET"))
        code = CMD_TYPED_SET;
    else if (Same(word1, "SSHOW"))
        code = CMD_TYPED_SHOW;
    else
        return 0;
    i32 actor = 0, selector = 0;
    // A leading digit means a definition id; otherwise the second word must be an action name.
    if (std::isdigit(static_cast<unsigned char>(word2[0]))) {
        if (!Leading_Number(word2, &actor)) return 0;
        selector = Definition_Selector(actor, word3);
        if (selector == 0) return 0;
    } else {
        actor = Code_Of(ACTIONS, word2);
        if (actor == 0) return 0;
        i32 number = 0;
        if (!Leading_Number(word3, &number)) return 0;
        if (actor == TYPED_ITEM) {
            // An item needs both an item number and a receiving team, so the number moves to the
            // selector and the team takes the value field.
            selector = number;
            value = Local_Team_Index();
        } else {
            // In the action form the third word is the amount and replaces whatever was read from
            // the fourth.
            value = number;
        }
    }
    Issue_Typed(code, actor, selector, value);
    return 1;
}
