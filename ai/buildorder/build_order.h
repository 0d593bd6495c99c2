// Where a computer team's build orders come from: the AI library's function
// of each tribe, and the order id of the game being played.
#pragma once

#include "platform/vantrel.h"

constexpr i32 BUILD_ORDER_TRIBES = 3;

// The library's functions of tribes 0..2. They are the linked library's;
// tests put recording stand-ins in their place.
struct BuildOrderLibrary {
    GmAIBuildOrderFn tribes[BUILD_ORDER_TRIBES];
};
extern BuildOrderLibrary Build_Order_Library;
BuildOrderLibrary BuildOrderLibrary_Linked();

// The campaign and the mission being played; empty, both 0 (no campaign
// has been chosen).
struct BuildOrderHooks {
    void (*campaignPlayed)(i32* campaign, i32* mission) = nullptr;
};
extern BuildOrderHooks Build_Order_Hooks;

// The order id of the game being played: campaign x 5 + mission + 301 in a
// campaign game, else 0.
i32 BuildOrder_OrderId();
// 1 when the game has exactly one computer and one human team, neither
// neutral.
i32 BuildOrder_IsOneOnOne();
