// The battle's on-screen message lines: up to five short notices near the
// top left of the view that fade after some seconds. Any thread may post;
// ageing, removal and drawing belong to the main thread.
#pragma once

#include "platform/types.h"

class SaveLoadManager;

// The owner byte of a system notice (yellow); others take their team's
// colour.
constexpr u8 MESSAGE_OWNER_SYSTEM = 255;

// Posts a literal text (cut to 256 bytes); the index of the line used.
i32 ShowMessageText(const char* text, u8 owner);
// Posts the message table's text of the id, "%s %s" after a prefix when one
// is given; a repeat of a shown line only renews it. The line's index, or 0.
i32 ShowMessageById(i32 id, const char* prefix = nullptr);
// A message for team n: plainly for the local team, else only to its allies
// in the team mode, prefixed by the player's name; 0 when nothing is shown.
i32 ShowMessageToPlayer(i32 team, i32 id);
