/*
 * Prepares two lists of other players from the game's teams, one for alliances and one for
 * dealings with partners. Both go through Fill_Team_Rows and differ only in the ally flag and in
 * whether teams on inactive machines are left out. The lists are snapshots whose names point into
 * the network slot table, so they should be filled again when teams or slots change.
 */
#include "ai/team/team.h"
#include "core/shell/game_info.h"
#include "screens/frame/front_frame.h"
#include "screens/rows/player_rows.h"

namespace {

struct RowList {
    PlayerRow rows[PLAYER_ROW_MAX];
    i32 count;
};
RowList Diplomacy_Rows{};
RowList Partner_Rows{};

void Reset_Rows(RowList* list) {
    for (PlayerRow& r : list->rows) r = PlayerRow{-1, -1, nullptr, SLOT_COLOUR_NONE, 0};
    list->count = 0;
}

// Compared as unsigned, so a colour with its top bit set still matches its table entry. A colour
// not in the table gives SLOT_COLOUR_NONE.
i32 Colour_Index(i32 colour) {
    for (i32 i = 0; i < PLAYER_COLOR_COUNT; ++i)
        if (static_cast<u32>(colour) == Player_Colors[i]) return i;
    return SLOT_COLOUR_NONE;
}

i32 Player_Id_Of(const TeamRecord* t) {
    return t->Setup() ? t->Setup()->playerId : -1;
}

// Another player the local player deals with: neither on the local machine,
// out of play, nor bound into the local team's alliance.
bool Is_Other_Player(const GameInfoManager* gim, const TeamRecord* local, const TeamRecord* t) {
    // A team with a machine is the player's own if that machine is the local one; a team without a
    // machine is own only if it is the local team itself.
    const bool ownMachine = t->machine ? t->machine == gim->localMachine : t == local;
    if (ownMachine || t->outOfPlay) return false;
    const i32 n = t->teamNumber;
    // The range check comes first because the team number indexes boundAllies; a number out of
    // range counts as not bound.
    return !(n >= 0 && n < MAX_TEAMS && local->boundAllies[n]);
}

// Both lists walk the teams alike; only the diplomacy rows carry a flag.
i32 Fill_Team_Rows(RowList* list, bool allyFlag) {
    GameInfoManager* gim = GetGameInfoManager();
    if (!gim) return 0;
    // Emptied before the next test, so a local player who is out of play or bound by an alliance
    // gets an empty list and still a result of 1. Only missing game info returns 0, and the list
    // then keeps its old rows.
    list->count = 0;
    auto* local = static_cast<TeamRecord*>(gim->localTeam);
    if (!local || local->outOfPlay || local->IsBoundByAlliance()) return 1;
    Reset_Rows(list);
    for (i32 i = 0; i < gim->teamCount && i < MAX_TEAMS; ++i) {
        const auto* t = static_cast<const TeamRecord*>(gim->teams[i]);
        if (!t || !Is_Other_Player(gim, local, t)) continue;
        // Alliances are offered to the players on other machines only.
        if (allyFlag && t->machine && t->machine->IsInactive()) continue;
        PlayerRow& r = list->rows[list->count++];
        // The row keeps the position in the teams array, while the alliance test below uses the
        // team's own number.
        r.team = i;
        r.playerId = Player_Id_Of(t);
        r.flag = allyFlag ? static_cast<u8>(local->IsAllyOf(t->teamNumber)) : 0;
        // Outside a network game no slot is found, so the name stays null and the colour
        // SLOT_COLOUR_NONE, as Reset_Rows left them.
        if (const NetSlot* slot = Find_Net_Slot_By_Player(r.playerId)) {
            r.name = slot->name;
            r.colour = Colour_Index(t->colour);
        }
    }
    return 1;
}

const PlayerRow* Row(const RowList& list, i32 i) {
    return i >= 0 && i < list.count ? &list.rows[i] : nullptr;
}

}  // namespace

i32 DiplomacyRows_Fill() {
    return Fill_Team_Rows(&Diplomacy_Rows, true);
}
i32 DiplomacyRows_Count() {
    return Diplomacy_Rows.count;
}
const PlayerRow* DiplomacyRows_Get(i32 i) {
    return Row(Diplomacy_Rows, i);
}
void DiplomacyRows_Clear() {
    // Only the count is reset; the old rows stay in memory but can no longer be reached through
    // the getter.
    Diplomacy_Rows.count = 0;
}

i32 PartnerRows_Fill() {
    return Fill_Team_Rows(&Partner_Rows, false);
}
i32 PartnerRows_Count() {
    return Partner_Rows.count;
}
const PlayerRow* PartnerRows_Get(i32 i) {
    return Row(Partner_Rows, i);
}
void PartnerRows_Clear() {
    Partner_Rows.count = 0;
}
