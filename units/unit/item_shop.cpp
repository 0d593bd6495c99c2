/*
 * Keeps the shop's items as packed bytes and handles buying, selling and listing them.
 * ItemShop_SetEntry writes an entry as item data loads, and later reads go through Shop_Bytes,
 * which bounds the index. Buying and selling change no unit here: the request is checked and
 * passed on through Item_Shop_Hooks.
 */
#include "units/unit/item_shop.h"

#include <cstring>

#include "core/defs/data_file.h"
#include "core/defs/data_hooks.h"
#include "core/defs/le_bytes.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "units/unit/hero_item_inventory.h"
#include "units/unit/hero_kinds.h"

ItemShopHooks Item_Shop_Hooks;

namespace {

constexpr i32 VILLAGE_KINDS[] = {1567, 1711, 1806};
constexpr i32 TEXT_CANNOT_PAY = 28030;
constexpr i32 TEXT_NOT_A_HERO = 28031;
constexpr i32 UNIT_ITEM_SLOTS = 7;
// A count the unit came with: such an item is not for sale.
constexpr i32 BUILT_IN_COUNT = 255;
// The item kinds the shop sells.
constexpr i32 FIRST_SOLD_KIND = 1;
constexpr i32 LAST_SOLD_KIND = 4;

// Entry layout in the table's bytes.
constexpr i32 SHOP_ID = 0;
constexpr i32 SHOP_KIND = 4;
constexpr i32 SHOP_NAME = 5;
constexpr i32 SHOP_KI = SHOP_NAME + ITEM_SHOP_NAME_SIZE;
constexpr i32 SHOP_ORE = SHOP_KI + 4;
// With a name of N bytes the costs start at 5 + N and 9 + N, and an entry takes 13 + N bytes.
static_assert(SHOP_ORE + 4 == ITEM_SHOP_ENTRY_SIZE);

u8* Shop_Bytes(i32 index) {
    if (!ItemShopTable || index < 0 || index >= ItemCount) return nullptr;
    return ItemShopTable + static_cast<std::size_t>(index) * ITEM_SHOP_ENTRY_SIZE;
}

K2Object* Customer(i32 unitIndex) {
    return unitIndex >= 0 && unitIndex < MAX_INSTANCES ? InstTbl[unitIndex] : nullptr;
}

// Requiring a table entry here also means that the listing's later lookup of the same item
// succeeds.
bool Sellable(K2Object* unit, i32 item) {
    return item != 0 && unit->GetItemCount(item) != BUILT_IN_COUNT && FindItemDef(item) >= 0;
}

}  // namespace

i32 IsVillageKind(i32 id) {
    for (i32 v : VILLAGE_KINDS)
        if (v == id) return 1;
    return 0;
}

// The table and ItemCount must be set up first: a position outside them returns 0, though item has
// been filled by then.
i32 ItemShop_SetEntry(i32 position, const u8* row, i32 size, ItemDef* item) {
    if (!item->SetRes(row, size)) return 0;
    u8* at = Shop_Bytes(position);
    if (!at) return 0;
    // Clears what an earlier entry left, so a shorter name is followed by zeros.
    std::memset(at, 0, ITEM_SHOP_ENTRY_SIZE);
    Poke_I32(at + SHOP_ID, item->id);
    at[SHOP_KIND] = static_cast<u8>(item->kind);
    // A row's name need not end in a zero: it ends with its field.
    std::memcpy(at + SHOP_NAME, item->name, strnlen(item->name, ITEM_NAME_SIZE));
    Poke_I32(at + SHOP_KI, item->kiCost);
    Poke_I32(at + SHOP_ORE, item->oreCost);
    return 1;
}

bool ItemShop_Entry(i32 index, ItemShopEntry* out) {
    const u8* at = Shop_Bytes(index);
    if (!at) return false;
    out->id = Peek_I32(at + SHOP_ID);
    out->kind = at[SHOP_KIND];
    std::memcpy(out->name, at + SHOP_NAME, ITEM_SHOP_NAME_SIZE);
    // Ends the name even when it fills the whole field, at the cost of its last byte.
    out->name[ITEM_SHOP_NAME_SIZE - 1] = 0;
    out->kiCost = Peek_I32(at + SHOP_KI);
    out->oreCost = Peek_I32(at + SHOP_ORE);
    return true;
}

i32 FindItemDef(i32 itemId) {
    // The first match wins if an id is listed twice.
    for (i32 i = 0; i < ItemCount; ++i) {
        const u8* at = Shop_Bytes(i);
        if (at && Peek_I32(at + SHOP_ID) == itemId) return i;
    }
    return -1;
}

i32 ItemShop_Buy(i32 entry, i32 unitIndex) {
    ItemShopEntry e{};
    if (!ItemShop_Entry(entry, &e)) return 0;
    const ItemShopHooks& h = Item_Shop_Hooks;
    if (h.localTeamHasResources && !h.localTeamHasResources(e.kiCost, e.oreCost, 0)) {
        if (h.showMessage) h.showMessage(TEXT_CANNOT_PAY);
        return 0;
    }
    // Only kinds 1 to 4 are ordered. Another kind issues nothing, yet the result is still 1.
    if (e.kind >= FIRST_SOLD_KIND && e.kind <= LAST_SOLD_KIND && h.issueBuyItem)
        h.issueBuyItem(unitIndex, e.id);
    return 1;
}

i32 ItemShop_Sell(i32 n, i32 unitIndex) {
    K2Object* unit = Customer(unitIndex);
    if (!unit) return 0;
    if (!unit->IsHero()) {
        if (Item_Shop_Hooks.showMessage) Item_Shop_Hooks.showMessage(TEXT_NOT_A_HERO);
        return 0;
    }
    for (i32 slot = 0; slot < UNIT_ITEM_SLOTS; ++slot) {
        const i32 item = unit->GetActiveItem(slot);
        // Only sellable slots use up n, matching the rows of ItemShop_ListUnitItems for the same
        // unit. With sellable items in slots 1 and 3 and n = 1, slot 1 lowers n to 0 and slot 3 is
        // sold.
        if (!Sellable(unit, item) || n-- != 0) continue;
        if (Item_Shop_Hooks.issueSellItem) Item_Shop_Hooks.issueSellItem(unitIndex, item);
        break;
    }
    return 1;
}

// Rows are packed without gaps, so the buffer needs room for up to seven names of
// ITEM_SHOP_NAME_SIZE bytes.
i32 ItemShop_ListUnitItems(char* buffer) {
    K2Object* unit =
        Customer(Item_Shop_Hooks.firstSelectedUnit ? Item_Shop_Hooks.firstSelectedUnit() : -1);
    if (!unit) return 0;
    i32 count = 0;
    for (i32 slot = 0; slot < UNIT_ITEM_SLOTS; ++slot) {
        const i32 item = unit->GetActiveItem(slot);
        if (!Sellable(unit, item)) continue;
        ItemShopEntry e{};
        ItemShop_Entry(FindItemDef(item), &e);
        std::memcpy(buffer + static_cast<std::size_t>(count) * ITEM_SHOP_NAME_SIZE, e.name,
                    ITEM_SHOP_NAME_SIZE);
        ++count;
    }
    return count;
}

void Install_Item_Shop() {
    Data_Load_Hooks.itemShopSetEntry = ItemShop_SetEntry;
    // Until this is set, GetHeroKindIndex knows no hero kind and special items go to row 0.
    Hero_Item_Hooks.heroKindIndex = Hero_Kind_Table_Index;
}
