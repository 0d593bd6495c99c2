// The team's hero items: kept between battles, given to its heroes as they
// are created and announced when a battle starts; and its table of the kinds
// it re-educated.
#include <cstring>
#include <string>

#include "ai/team/team.h"
#include "ai/team/team_hooks.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"

namespace {

// Keeps a team's hero items in heroItems, a table with one row per hero kind. SetHeroItems and
// AddHeroItem fill it, and EquipHeroItems moves items out of it onto a hero, so the table holds
// only what has not been handed out. CollectItems joins that remainder with what the units hold,
// and AnnounceHeroItems prints the result. The table of re-educated kinds is separate from all
// this.
constexpr i32 ITEM_WEAPON_SLOTS = 7;
constexpr i32 TEXT_HERO_ITEM = 28234;

// The message text with its first two "%s" replaced by the names. The text
// comes from the data files, so it is never used as a format string.
std::string Fill_Names(const char* text, const char* first, const char* second) {
    std::string out;
    const char* names[2] = {first ? first : "", second ? second : ""};
    i32 used = 0;
    for (const char* p = text; *p; ++p) {
        // Inserted names are not scanned again, and a third "%s" stays as it is. With a null
        // second name, "%s: %s" and "A" give "A: ".
        if (p[0] == '%' && p[1] == 's' && used < 2) {
            out += names[used++];
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

void TeamRecord::SetHeroItems(const HeroItemInventory* inventory) {
    std::memcpy(heroItems.items, inventory->items, sizeof heroItems.items);
}

i32 TeamRecord::AddHeroItem(i32 item, i32 heroId) {
    return heroItems.Add(heroId, item);
}

i32 TeamRecord::EquipHeroItems(K2Object* unit) {
    const i32 kind = GetHeroKindIndex(unit->ID());
    if (!unit->IsHero() || kind == NO_HERO_KIND) return 0;
    // The row of the hero's own kind is offered first, then row 0, which is open to a hero of any
    // kind.
    for (i16* row : {heroItems.items[kind], heroItems.items[0]})
        for (i32 i = 0; i < HERO_ITEM_ROW_SLOTS; ++i) {
            i32 weapon = 0;
            i32 mask = 0;
            if (!GetSpecialWeaponOfItem(row[i], &weapon, &mask)) continue;
            // A slot is emptied only once the weapon was taken; a refused item stays for a later
            // hero.
            if (Hero_Item_Hooks.addWeaponById && Hero_Item_Hooks.addWeaponById(unit, weapon, mask))
                row[i] = 0;
        }
    for (i32 i = 0; i < ITEM_WEAPON_SLOTS; ++i) {
        K2Object* w = unit->GetItemWeapon(i);
        // Only the first item weapon with charge flags set is equipped.
        if (w && w->IsWeapon() && w->GetChargeFlags() != 0 && w->InstanceIndex() != -1) {
            unit->EquipWeaponById(w->ID());
            break;
        }
    }
    unit->ChangeHP(unit->GetMaxHP());
    return 1;
}

void TeamRecord::CollectItems(HeroItemInventory* inventory) {
    // The copy overwrites the caller's whole table, so it must come before the units' items are
    // collected or it would wipe them.
    if (inventory) std::memcpy(inventory->items, heroItems.items, sizeof heroItems.items);
    UnitContainer::CollectItems(inventory);
}

i32 TeamRecord::ReapplyItemWeapons() {
    UnitContainer::ReapplyItemWeapons();
    heroItems.Clear();
    return 0;
}

void TeamRecord::AnnounceHeroItems() {
    // Works on a local copy, so announcing takes nothing from the team.
    HeroItemInventory all{};
    CollectItems(&all);
    const char* text = Team_Hooks.messageText ? Team_Hooks.messageText(TEXT_HERO_ITEM) : nullptr;
    if (!text || !Team_Hooks.showMessageText) return;
    for (i32 kind = 0; kind < HERO_ITEM_ROWS; ++kind)
        for (i16 item : all.items[kind]) {
            i32 weapon = 0;
            i32 mask = 0;
            if (item == 0 || !GetSpecialWeaponOfItem(item, &weapon, &mask)) continue;
            const HeroItemHooks& h = Hero_Item_Hooks;
            const std::string line =
                Fill_Names(text, h.heroNameByKind ? h.heroNameByKind(kind) : nullptr,
                           h.specialWeaponName ? h.specialWeaponName(weapon) : nullptr);
            Team_Hooks.showMessageText(line.c_str(), teamNumber);
        }
}

void TeamRecord::ReportReEducated(i32 id) {
    ReEducatedEntry* free = nullptr;
    for (ReEducatedEntry& e : reEducated) {
        if (e.id == id) {
            ++e.count;
            return;
        }
        // The first free entry is only remembered, because the id may still follow: with ids 0 and
        // 1051, reporting 1051 raises the second entry's count instead of filling the first.
        if (e.id == 0 && !free) free = &e;
    }
    if (!free) Report_System_Error(891528, "FULL SLOT in ReportReEducated");
    free->id = id;
    free->count = 1;
}
