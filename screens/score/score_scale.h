// The arithmetic of the score screen: bar lengths measured against the best
// team of a column, and the texts of the hero columns.
#pragma once

#include "platform/types.h"

// The text slots of a team row hold 19 bytes and a terminator.
constexpr i32 SCORE_TEXT_SIZE = 20;

// Replaces each of the count values by its bar length 0..full against the
// largest of them (values of 0 or below have none); 1, or 0 for null values
// or a count below 1.
i32 Score_ScaleToMax(i32* values, i32 count, i32 full);

// "name(level)" for a hero of level 0 or more, else "0"; cut to the slot
// without splitting a double-byte character. 1.
i32 Score_Hero_Text(char out[SCORE_TEXT_SIZE], const char* name, i32 level);
