// Prepared lists of the other players for the in-game screens (alliances,
// chat recipients, trade, tribute, hero hand-over), the set-up rooms'
// faction choice list and the random faction pick, and the briefing texts.
#pragma once

#include "netgame/room/room_tables.h"
#include "netgame/setup/net_setup_records.h"

class K2Object;

struct PlayerRow {
    i32 team;
    i32 playerId;
    const char* name;
    // The player's colour index; a recipient row keeps its set-up slot's
    // position here.
    i32 colour;
    u8 flag;
};
constexpr i32 PLAYER_ROW_MAX = 9;
constexpr i32 HERO_ROW_MAX = 7;

i32 DiplomacyRows_Fill();
i32 DiplomacyRows_Count();
const PlayerRow* DiplomacyRows_Get(i32 i);
void DiplomacyRows_Clear();

i32 RecipientRows_Fill();
i32 RecipientRows_Count();
const PlayerRow* RecipientRows_Get(i32 i);
i32 RecipientRows_SetChecked(i32 i, i32 on);
void RecipientRows_Commit();

i32 PartnerRows_Fill();
i32 PartnerRows_Count();
const PlayerRow* PartnerRows_Get(i32 i);
void PartnerRows_Clear();

i32 HeroRows_Fill();
i32 HeroRows_Count();
K2Object* HeroRows_Get(i32 i);
void HeroRows_Clear();

// The network set-up slot holding the player id; null outside network games
// or when none does.
NetSlot* Find_Net_Slot_By_Player(i32 playerId);
i32 Value_In_List(i32 value, const i32* list, i32 n);
bool Is_Online_Game();

// A faction 1..6 the sides mask allows (0 allows all), entry n modulo the
// candidates.
i32 Pick_Allowed_Faction(i32 sideMask, i32 n);

const char* Get_Briefing_Title();
const char* Get_Briefing_Text();
