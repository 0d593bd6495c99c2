// The in-game item shop: one entry per row of the definitions' item table,
// what a village sells and buys back. Buying and selling become orders of
// the customer (5019, 5020) so that every machine runs them.
#pragma once

#include "platform/types.h"

class K2Object;
struct ItemDef;

// The entry's bytes in the shop table: id, kind, name, ki and ore costs.
constexpr i32 ITEM_SHOP_NAME_SIZE = 257;

struct ItemShopEntry {
    i32 id;
    u8 kind;
    char name[ITEM_SHOP_NAME_SIZE];
    i32 kiCost;
    i32 oreCost;
};

// What the shop calls of the code above the units. Empty: the local team
// can pay, no order is issued, no message is shown and nothing is selected.
struct ItemShopHooks {
    i32 (*localTeamHasResources)(i32 ki, i32 ore, i32 food) = nullptr;
    void (*showMessage)(i32 message) = nullptr;
    void (*issueBuyItem)(i32 unitIndex, i32 item) = nullptr;
    void (*issueSellItem)(i32 unitIndex, i32 item) = nullptr;
    // The instance index of the first selected unit, -1 without one.
    i32 (*firstSelectedUnit)() = nullptr;
};
extern ItemShopHooks Item_Shop_Hooks;

// 1 for the village kinds, which keep a shop.
i32 IsVillageKind(i32 id);

// Fills the item definition from its table row, then the shop entry at the
// position from it: 1, or 0 when the row cannot be read.
i32 ItemShop_SetEntry(i32 position, const u8* row, i32 size, ItemDef* item);
// The entry at the index; false when out of the table.
bool ItemShop_Entry(i32 index, ItemShopEntry* out);
// The entry index of the item, -1 when the shop has none.
i32 FindItemDef(i32 itemId);
i32 ItemShop_Buy(i32 entry, i32 unitIndex);
i32 ItemShop_Sell(i32 n, i32 unitIndex);
// The shop names of the first selected unit's sellable items, in slot
// order, as consecutive strings of ITEM_SHOP_NAME_SIZE bytes: their number.
i32 ItemShop_ListUnitItems(char* buffer);

// Points the item table's loader at ItemShop_SetEntry.
void Install_Item_Shop();
