// The compiled-in sound table: every effect sample by sound id and file
// name. Files that are not there are skipped when the table loads.
#pragma once

#include <vector>

#include "platform/types.h"

struct SoundRow {
    i32 id;
    char name[30];
};

// Id ranges of the table.
constexpr i32 SOUND_SELECT_VOICE_1 = 1000;
constexpr i32 SOUND_SELECT_VOICE_2 = 2000;
constexpr i32 SOUND_ORDER_VOICE_1 = 3000;
constexpr i32 SOUND_ORDER_VOICE_2 = 4000;
constexpr i32 SOUND_DEATH = 5000;
constexpr i32 SOUND_WEAPON_FIRE = 10000;
constexpr i32 SOUND_WEAPON_IMPACT = 20000;
constexpr i32 SOUND_UNIT_ROWS = 768;
constexpr i32 SOUND_WEAPON_ROWS = 546;
constexpr i32 SOUND_KINDS_PER_WEAPON = 10;
// The first hit sound (material 0, hit kind 0) and the status effect sounds.
constexpr i32 SOUND_HIT_FIRST = 701;
constexpr i32 SOUND_STATUS_FIRST = 801;
constexpr i32 SOUND_STATUS_LAST = 819;

// The rows in table order; built once.
const std::vector<SoundRow>& Sound_Table();
