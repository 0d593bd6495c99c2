// The information area's details of an idle unit: its weapon and damage,
// its status effects, speed and sight or a structure's yield, the status
// line, and a producer's product icons.
#include <cstdio>

#include "control/panel/battle_panel.h"
#include "control/panel/info_area.h"
#include "control/panel/panel_tables.h"
#include "control/text/text_tables.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "units/build/producer.h"
#include "units/unit/hero_kinds.h"
#include "units/unit/work_create.h"
#include "units/weapon/sdi_lock_query.h"
#include "units/weapon/weapon_hooks.h"

namespace info_area {

namespace {

constexpr i32 MSG_REVEALS = 28138;
constexpr i32 MSG_POPULATION = 28139;
constexpr i32 MSG_MONEY = 28140;
constexpr i32 MSG_TURRETS = 28141;
constexpr i32 MSG_HERO = 28142;
constexpr i32 MSG_CARRIER = 28143;
constexpr i32 MSG_ASOOZEL_ITEMS = 28144;
constexpr i32 MSG_STEALTH_ITEMS = 28145;
constexpr i32 MSG_SPEED = 28146;
constexpr i32 MSG_SIGHT = 28147;
constexpr i32 ASOOZEL = 1121;
constexpr i32 STEALTH = 1105;
constexpr i32 HIGHLIGHTER = 1077;
constexpr i32 ASOOZEL_ITEM = 21137;
constexpr i32 STEALTH_ITEM = 21105;
constexpr i32 TICKS_PER_SECOND = 30;

// The structures that add population, money and turrets.
constexpr i32 POPULATION_KINDS[] = {1507, 1515, 1524, 1541, 1548, 1550, 1555};
constexpr i32 MONEY_KINDS[] = {1510, 1512};
constexpr i32 TURRET_KIND = 1549;
constexpr i32 CARRIER_KINDS[] = {1101, 1102, 1110};
// The towers that show their weapon as units do.
constexpr i32 WEAPON_TOWERS[] = {1517, 1526, 1531, 1539, 1545, 1546};

template <std::size_t N>
bool One_Of(i32 id, const i32 (&kinds)[N]) {
    for (i32 k : kinds)
        if (k == id) return true;
    return false;
}

void Number(Container* area, Rect r, i32 n) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    Text(area, r, text);
}

// "%s: %d" of a message and a count.
void Counted(Container* area, i32 message, i32 count) {
    // A line longer than 63 characters is cut there, with the terminator kept.
    char text[64];
    std::snprintf(text, sizeof text, "%s: %d", GetErrorMsg(message), count);
    Text(area, STATUS_LINE, text);
}

// The effect's icon (its row's picture) in the area.
void Effect_Icon(Container* area, i64 shown, i32 id, Rect r) {
    // One value packs both display lists, the first in the low 32 bits and the second in the high
    // 32. For example 0x100000000 splits into 0 and 1, which finds row 844. The lookup compares
    // whole words, so a 0 finds no row and the place stays empty.
    const PanelButtonDef* row = Panel_EffectIcon(shown & 0xFFFFFFFF, shown >> 32);
    if (row == nullptr || row->image < 0 || row->image >= IMAGE_COUNT) return;
    // The control takes the id of its place in the area, not of the row that supplied the picture,
    // so the id stays the same when the effect changes.
    InfoArea_AddPicture(id, row, &ImageList[row->image], area, r.x, r.y, r.width, r.height, 0);
}

}  // namespace

void Weapon_And_Damage(Container* area, K2Object* u) {
    // Other structures get neither icon nor numbers; units that are not structures always pass.
    if (u->IsStructure() && !One_Of(u->ID(), WEAPON_TOWERS)) return;
    Row_Picture(area, ROW_WEAPON, WEAPON);
    K2Object* weapon = u->GetCurrentWeapon();
    // The weapon picture is already placed here, so a unit whose current weapon is not the one
    // under id 0 shows the picture without numbers.
    if (weapon == nullptr || weapon != u->GetWeaponById(0)) return;
    ObjectDef* def = weapon->GetDefinition();
    // The damage belongs to the bullet's definition, not to the weapon's. If either definition is
    // missing, the damage counts as 0 and is still printed.
    ObjectDef* bullet = def ? Find_Definition(def->GetBulletId()) : nullptr;
    const i32 damage = bullet ? bullet->GetDamage() : 0;
    i32 bonus = Weapon_Hooks.damageUpgrade ? Weapon_Hooks.damageUpgrade(u->GetTeam(), u->ID()) : 0;
    // Each level adds a tenth of the damage on top of the upgrade. At level 3 with damage 25 and
    // an upgrade of 2 the sum is 7.5 + 2 = 9.5, and the cast cuts it to 9.
    if (u->GetLevel() > 0) bonus = static_cast<i32>(u->GetLevel() * damage * 0.1 + bonus);
    char text[32];
    std::snprintf(text, sizeof text, "%d", damage);
    Text(area, DAMAGE, text, Style::DAMAGE);
    if (bonus == 0) return;
    std::snprintf(text, sizeof text, "+%d", bonus);
    Text(area, BONUS, text, Style::DAMAGE);
}

void Effects(Container* area, K2Object* u) {
    Effect_Icon(area, u->GetEffectDisplay1(), ROW_EFFECT_1, EFFECT_1);
    Effect_Icon(area, u->GetEffectDisplay2(), ROW_EFFECT_2, EFFECT_2);
}

void Speed_And_Sight(Container* area, K2Object* u) {
    Text(area, SPEED_LABEL, GetErrorMsg(MSG_SPEED));
    // The multiplier is applied before the cast, so a fraction is dropped from the final speed and
    // not from its factors.
    Number(area, SPEED_VALUE, static_cast<i32>(u->GetSpeed() * u->GetStatMultiplier()));
    Text(area, SIGHT_LABEL, GetErrorMsg(MSG_SIGHT));
    Number(area, SIGHT_VALUE, u->GetSightRange());
}

// Uses the places of the speed label and value, so a caller should not show both for one unit. The
// number comes from the definition's population field for all three groups, money and turrets
// included, and is 0 without a definition.
void Structure_Yield(Container* area, K2Object* u) {
    const i32 id = u->ID();
    const char* label = One_Of(id, POPULATION_KINDS) ? "Pop:+"
                        : One_Of(id, MONEY_KINDS)    ? "Mon:+"
                        : id == TURRET_KIND          ? "Tur:+"
                                                     : nullptr;
    if (label == nullptr) return;
    ObjectDef* def = u->GetDefinition();
    Text(area, SPEED_LABEL, label);
    Number(area, SPEED_VALUE, def ? def->GetPopulation() : 0);
}

void Status_Line(Container* area, K2Object* u) {
    const i32 id = u->ID();
    i32 message = 0;
    // The first test that holds picks the message, so the order is a priority: a hero that also
    // reveals stealth shows the revealing message. The kinds with a count are looked at after all
    // these have failed.
    if (IsDeStealthUnit(u))
        message = MSG_REVEALS;
    else if (One_Of(id, POPULATION_KINDS))
        message = MSG_POPULATION;
    else if (One_Of(id, MONEY_KINDS))
        message = MSG_MONEY;
    else if (id == TURRET_KIND)
        message = MSG_TURRETS;
    else if (u->IsHero())
        message = MSG_HERO;
    else if (One_Of(id, CARRIER_KINDS))
        message = MSG_CARRIER;
    if (message) {
        Text(area, STATUS_LINE, GetErrorMsg(message));
    } else if (id == ASOOZEL) {
        Counted(area, MSG_ASOOZEL_ITEMS, u->GetItemCount(ASOOZEL_ITEM));
    } else if (id == STEALTH) {
        Counted(area, MSG_STEALTH_ITEMS, u->GetItemCount(STEALTH_ITEM));
    } else if (id == HIGHLIGHTER) {
        char text[32];
        // Whole seconds, rounded down: 95 ticks show as 3, and fewer than 30 show as 0.
        std::snprintf(text, sizeof text, "SDI: %d", SDI_Lock_Ticks_Left(u) / TICKS_PER_SECOND);
        Text(area, STATUS_LINE, text);
    }
}

void Product_Icons(Container* area, K2Object* u) {
    // The cast gives null both for a unit without a producer and for a producer of another type,
    // and either way no icons are added.
    auto* record = dynamic_cast<ProductionRecord*>(static_cast<Producer*>(u->GetProducer()));
    if (record == nullptr) return;
    const Rect places[] = {PRODUCT_NOW, PRODUCT_NEXT};
    // The order matches the places: current product first, next one second. A 0 means there is no
    // product.
    const i32 products[] = {record->CurrentItem(), record->NextItem()};
    for (i32 i = 0; i < 2; ++i) {
        const PanelButtonDef* icon = products[i] ? Find_Unit_Type_Button(products[i]) : nullptr;
        // Moves on instead of returning, so a current product without an icon does not hide the
        // next one.
        if (icon == nullptr || icon->image < 0 || icon->image >= IMAGE_COUNT) continue;
        const Rect& r = places[i];
        InfoArea_AddPicture(icon->id, icon, &ImageList[icon->image], area, r.x, r.y, r.width,
                            r.height, 0);
    }
}

}  // namespace info_area
