// The item, shop and weapon orders: teleport (3001), visiting a village's
// shop (4016), buying (5019) and selling (5020) there, and dropping (6018)
// or swapping (6019) the picked-up weapon.
#pragma once

#include "platform/types.h"

class K2Object;

constexpr i32 ORDER_DROP_WEAPON = 6018;
constexpr i32 TELEPORT_ITEM = 2262;
// Mask 2: the unit teleports without paying.
constexpr u32 EFFECT_FREE_TELEPORT = 0x800;

// What the orders call of the code above the units. Empty: no team is led
// from this machine (the shop opens nowhere), every team has a hero, every
// team is of the first faction and there is no neutral team.
struct ItemOrderHooks {
    i32 (*canUsePlayerControl)(i32 team) = nullptr;
    // Remembers the customer when the shop has none and queues the
    // opening of the item shop screen.
    void (*openItemShop)(K2Object* customer) = nullptr;
    i32 (*teamHasHero)(i32 team) = nullptr;
    i32 (*teamFaction)(i32 team) = nullptr;
    // The neutral team's index, -1 without one.
    i32 (*neutralTeam)() = nullptr;
};
extern ItemOrderHooks Item_Order_Hooks;

// Whether the unit holds the teleport scroll, as an item or in its weapon
// set: only such a unit is given the teleport (3001).
bool Holds_Teleport(K2Object* unit);

// Puts the handlers under their codes: 0 when one of them cannot be put.
i32 Register_Item_Orders();
