// What the panel's command handlers share: the first selected unit checked
// against the instance table, one command for one unit, message lines and
// sounds, and the page and flags a press leaves for the rebuild after it.
#pragma once

#include "platform/types.h"

class K2Object;
struct InputEvent;

// Codes given to the fatal report of each check of the first selected unit.
enum PanelUnitSite : i32 {
    SITE_PATROL = 2053004,
    SITE_HOLD,
    SITE_SELL,
    SITE_RALLY,
    SITE_STOP,
    SITE_CANCEL,
    SITE_HERO_WEAPON,
    SITE_HERO_ARMOUR,
    SITE_BRIDGE,
    SITE_STEALTH,
    SITE_CARGO,
    SITE_UNLOAD_ALL,
    SITE_PRODUCE,
    SITE_PRODUCE_CAPTURED,
    SITE_SUMMON,
    SITE_SPELL,
    SITE_CHANGE_KIND,
    SITE_RESEARCH,
    SITE_UPGRADE,
    SITE_REPAIR,
    SITE_CLONE,
    SITE_KI_TO_ORE,
    SITE_ORE_TO_KI,
    SITE_TYPE_ICON,
    SITE_BUILD_BOMB,
    SITE_STEAL,
    SITE_RECYCLE,
    SITE_DIVIDE,
    SITE_MERGE,
    SITE_LOAD_KI,
    SITE_LOAD_ORE,
    SITE_LOAD_FOOD,
    SITE_LOAD_VIRUS,
    SITE_EQUIP_WEAPON,
    SITE_ATTACK,
    SITE_DROP_WEAPON,
    SITE_TAKE_OFF,
    SITE_LANDING,
    SITE_SUB_MENU,
};
static_assert(SITE_SUB_MENU <= 2053042);

constexpr i32 KEEP = -1;
// Ids whose number within their thousand is this or more are structures.
constexpr i32 FIRST_STRUCTURE_IN_THOUSAND = 501;

// The first selected unit; null when nothing is selected. An index outside
// the instance table, or no object there, is fatal with the site's code.
K2Object* Panel_First_Unit(i32 site);
// Command code for the unit alone (delivery 0, the next execute tick, the
// unit's team and index, param1); 1 when issued.
i32 Panel_Issue_For_Unit(K2Object* unit, i32 code, i32 param1);
void Panel_Show_Message(i32 id);
void Panel_Play_Sound(i32 id);
// The page (KEEP leaves it), the two rebuild flags and the pending event
// (KEEP leaves it) for the rebuild that follows the press.
void Panel_After_Press(i32 page, bool buttons, bool info, i32 event);
// The right button, or modifier bits 0x30 held.
bool Panel_Cancel_Press(const InputEvent* event);
