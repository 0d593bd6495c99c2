// The help balloon: a one-line box above the button under the mouse with
// the button's text and, in a battle, the costs of what it makes.
#pragma once

#include <cstdint>

#include "platform/types.h"

struct Balloon {
    i32 left;
    i32 top;
    i32 right;
    i32 bottom;
    char text[257];  // shown while text[0] is not 0
    u16 fillColour;
    u16 page;
    i32 textColour;
};

// The one balloon, made with the panel's resources; null without them.
extern Balloon* Help_Balloon;

// Value flags of a button's balloon.
constexpr u8 BALLOON_ORE = 2;
constexpr u8 BALLOON_KI = 4;
constexpr u8 BALLOON_MANA = 8;

Balloon* Balloon_Create();
void Balloon_Delete();
// The text of a button whose top-left corner is (x, y): 1 when shown, 0 for
// an empty text or one longer than 256 bytes.
i32 Balloon_SetText(i32 x, i32 y, i32 kind, i32 length, const char* text, i32 flags,
                    std::intptr_t objectId);
// 1 when a shown balloon was hidden (its rectangle is repainted).
i32 Balloon_Hide();
void Balloon_Clear();
i32 Balloon_Shown_Now();
void Balloon_Draw(u32 min, u32 max);

// The first single-byte character c in text, over double-byte characters of
// the current code page; null when absent.
char* Text_FindChar(char* text, char c);
// Cuts the text after its last byte that is not c (double-byte aware).
void Text_TrimTrailing(char* text, char c);
