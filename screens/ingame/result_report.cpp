/*
 * Turns the end of a network game into one report call. Send_Game_Result_Report decides whether
 * the game counts and asks for the new ladder rating. Only a rated win or loss has
 * Build_Game_Result_Record fill the record from the slot table, the game settings, the clock and
 * the rating hook. A game that does not count can still be sent, with rating, details and record
 * all zero. The rating details and the hero items are laid out as bytes just before the call.
 */
#include "screens/ingame/result_report.h"

#include <chrono>
#include <cstring>
#include <ctime>

#include "ai/team/team.h"
#include "control/text/text_tables.h"
#include "core/defs/le_bytes.h"
#include "core/shell/game_info.h"
#include "core/shell/shell_globals.h"
#include "netgame/machine/net_machine.h"
#include "netgame/setup/net_setup_block.h"
#include "units/unit/hero_item_inventory.h"

ResultReportHooks Result_Report_Hooks;

namespace {

constexpr i32 MAP_TEAMS_SUB_TYPE = 1;
constexpr i32 OBSERVER_TEAM = 9;
constexpr i32 NATIONS = 6;
// Indexed by nation, but the texts are not in nation order: nation 0 gives 4212 and nation 4 gives
// 4210.
constexpr i32 NATION_TEXTS[NATIONS] = {4212, 4213, 4214, 4215, 4210, 4211};
constexpr i32 GAME_TYPES = 4;
constexpr i32 TEAMS_NAMED = 8;

// Offsets of the record and of a player entry.
constexpr i32 AT_GAME_TYPE = 1;
constexpr i32 AT_COUNT = 21;
constexpr i32 AT_ENTRIES = 23;
constexpr i32 ENTRY_SIZE = 36;
constexpr i32 ENTRY_NAME_SIZE = 16;
// Eight entries of 36 bytes from 23 end at 310, so the time starts at 311; its eight words end
// where the nation text begins at 327.
constexpr i32 AT_TIME = 311;
constexpr i32 AT_NATION = 327;
constexpr i32 AT_VERSION = 347;
constexpr i32 AT_RATING_CHANGE = 383;
constexpr i32 TEXT_FIELD = 20;
constexpr i32 VERSION_FIELD = 36;
constexpr i32 TIME_WORDS = 8;

// A text with its zero, cut to fit the field; the rest of the field zero.
void Put_Text(u8* at, i32 width, const char* text) {
    std::memset(at, 0, static_cast<size_t>(width));
    // At most width - 1 bytes are copied, so the last byte keeps the zero from the memset; a null
    // text leaves the field empty.
    std::strncpy(reinterpret_cast<char*>(at), text ? text : "", static_cast<size_t>(width - 1));
}

const char* Nation_Text(i32 nation) {
    return GetErrorMsg(nation >= 0 && nation < NATIONS ? NATION_TEXTS[nation] : TEXT_UNKNOWN_VALUE);
}

const char* Game_Type_Text(i32 type) {
    return GetErrorMsg(type >= 0 && type < GAME_TYPES ? TEXT_GAME_TYPE_FIRST + type
                                                      : TEXT_UNKNOWN_VALUE);
}

// Teams count from 1 here: team 1 gives text 4231 and team 8 gives 4238, while 0 or 9 gives the
// unknown text.
const char* Team_Text(i32 team) {
    return GetErrorMsg(team >= 1 && team <= TEAMS_NAMED ? TEXT_TEAM_FIRST + team - 1
                                                        : TEXT_UNKNOWN_VALUE);
}

void System_Local_Time(u16 out[TIME_WORDS]) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // The library counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2 and
    // is stored as 2024 and 3. The weekday stays as it is, 0 for Sunday.
    const i32 words[TIME_WORDS] = {tm.tm_year + 1900, tm.tm_mon + 1,       tm.tm_wday,
                                   tm.tm_mday,        tm.tm_hour,          tm.tm_min,
                                   tm.tm_sec,         static_cast<i32>(ms)};
    for (i32 i = 0; i < TIME_WORDS; ++i) out[i] = static_cast<u16>(words[i]);
}

// Passes over empty teams and computers. A machine that is not a NetMachine fails the cast and
// does not count as dropped.
bool Human_Machine_Voted_Out() {
    const GameInfoManager* g = GetGameInfoManager();
    for (i32 i = 0; g && i < g->teamCount && i < MAX_TEAMS; ++i) {
        const Team* t = g->teams[i];
        if (!t || t->IsComputer()) continue;
        const auto* m = dynamic_cast<const NetMachine*>(g->machines[i]);
        if (m && m->dropped) return true;
    }
    return false;
}

// Rows follow one another with two bytes to an item, so out must hold twice as many bytes as the
// table has items.
void Write_Inventory(const HeroItemInventory& inventory, u8 out[HERO_ITEM_INVENTORY_SIZE]) {
    u8* at = out;
    for (const auto& row : inventory.items)
        for (i16 item : row) {
            Poke_U16(at, static_cast<u16>(item));
            at += 2;
        }
}

}  // namespace

void Write_Rating_Details(const RatingDetails& d, u8 out[RATING_DETAILS_SIZE]) {
    // The floats go out as their raw bits, not converted to whole numbers: an expected of 0.5
    // becomes 0x3F000000.
    u32 expected = 0, k = 0;
    std::memcpy(&expected, &d.expected, 4);
    std::memcpy(&k, &d.k, 4);
    const i32 words[] = {d.ownAverage,
                         d.opponentAverage,
                         d.rating,
                         d.sessionValue,
                         static_cast<i32>(expected),
                         static_cast<i32>(k),
                         d.wins,
                         d.losses,
                         d.games};
    for (i32 i = 0; i < 9; ++i) Poke_I32(out + 4 * i, words[i]);
}

void Build_Game_Result_Record(i32 nation, u8 record[GAME_RESULT_RECORD_SIZE], i32 newRating,
                              i32 kind) {
    std::memset(record, 0, GAME_RESULT_RECORD_SIZE);
    Put_Text(record + AT_NATION, TEXT_FIELD, Nation_Text(nation));
    const NetSlot* slots = Get_Net_Slot_Table();
    i32 n = 0;
    for (i32 k = 0; k < RESULT_MAX_PLAYERS; ++k) {
        const NetSlot& s = slots[k];
        if (s.state != SLOT_HUMAN || s.team == OBSERVER_TEAM) continue;
        // Entries are packed, because n counts only those written: humans in slots 0 and 3 land in
        // entries 0 and 1, and the count is 2.
        u8* entry = record + AT_ENTRIES + ENTRY_SIZE * n;
        // The name's first 16 bytes; a long name fills them with no zero.
        const size_t length = strnlen(s.name, sizeof s.name);
        std::memcpy(entry, s.name, length < ENTRY_NAME_SIZE ? length : ENTRY_NAME_SIZE);
        Put_Text(entry + ENTRY_NAME_SIZE, TEXT_FIELD, Team_Text(s.team));
        ++n;
    }
    Poke_U16(record + AT_COUNT, static_cast<u16>(n));
    Put_Text(record + AT_GAME_TYPE, TEXT_FIELD, Game_Type_Text(Get_Net_Game_Settings()->gameType));
    Put_Text(record + AT_VERSION, VERSION_FIELD, RESULT_VERSION_TEXT);
    u16 time[TIME_WORDS] = {};
    if (Result_Report_Hooks.localTime)
        Result_Report_Hooks.localTime(time);
    else
        System_Local_Time(time);
    for (i32 i = 0; i < TIME_WORDS; ++i) Poke_U16(record + AT_TIME + 2 * i, time[i]);
    // Without the hook the old rating counts as 0 and the change is the whole new rating. With
    // 1480 before and 1500 now, the change is 20.
    const i32 before =
        Game_Info_Hooks.getLocalPlayerRating ? Game_Info_Hooks.getLocalPlayerRating() : 0;
    Poke_I32(record + AT_RATING_CHANGE, newRating - before);
    // Only the record carries the offset: after a drop a win is stored as 7 and a loss as 8, while
    // Send_Game_Result_Report still passes 1 or 2 to the service.
    record[0] = static_cast<u8>(Human_Machine_Voted_Out() ? kind + RESULT_DROPPED_OFFSET : kind);
}

i32 Send_Game_Result_Report(i32 kind) {
    const GameInfoManager* g = GetGameInfoManager();
    const TeamRecord* local = g && g->localTeam ? Team_At(g->localTeam->Number()) : nullptr;
    if (!local || g->subType == MAP_TEAMS_SUB_TYPE || g->CountHumanTeams() == 1) return 0;
    // Exactly 5400 frames is still too short; 5401 counts. This and the alliance test come before
    // the rating, so such games skip the ladder calculation.
    if (GameTick <= RESULT_MIN_FRAMES || kind == RESULT_DRAW) kind = RESULT_NOT_COUNTED;
    if (local->IsBoundByAlliance()) kind = RESULT_NOT_COUNTED;
    i32 newRating = 0;
    RatingDetails details;
    u8 record[GAME_RESULT_RECORD_SIZE] = {};
    if (kind == RESULT_WIN || kind == RESULT_LOSS) {
        LadderDetails ladder{};
        if (!Calc_Ladder_Rating(local->Number(), kind, &newRating, &ladder)) {
            kind = RESULT_NOT_COUNTED;
            // Discards whatever the failed calculation may have left, so that a game not counted
            // reports a rating of 0.
            newRating = 0;
        } else {
            details.ownAverage = ladder.ownAverage;
            details.opponentAverage = ladder.opponentAverage;
            details.rating = ladder.rating;
            details.sessionValue = ladder.sessionValue;
            details.expected = ladder.expected;
            details.k = ladder.k;
            Build_Game_Result_Record(local->nation, record, newRating, kind);
        }
    }
    HeroItemInventory inventory;
    inventory.Clear();
    inventory = local->heroItems;
    u8 detailBytes[RATING_DETAILS_SIZE];
    Write_Rating_Details(details, detailBytes);
    u8 inventoryBytes[HERO_ITEM_INVENTORY_SIZE];
    Write_Inventory(inventory, inventoryBytes);
    return Online_ReportGameResult(kind, newRating, local->CountBoundAllies(), local->duelOutcome1,
                                   detailBytes, record, inventoryBytes)
               ? 1
               : 0;
}
