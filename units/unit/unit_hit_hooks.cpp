/*
 * Holds the table of calls that hit handling makes into other code, with two helpers that show an
 * effect or raise a panel event only when the needed hooks are set.
 */
#include "units/unit/unit_hit_hooks.h"

#include "core/tables/sfx_tables.h"
#include "units/unit/unit_hit.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"

UnitHitHooks Unit_Hit_Hooks;

void Show_Effect_Code(K2Object* unit, i32 code) {
    if (Unit_Place_Hooks.createSFX) Unit_Place_Hooks.createSFX(GetSFXDefByCode(code), unit);
}

void Panel_Event_If_Selected(K2Object* unit, i32 event) {
    if (Unit_Hooks.isLocallySelected && Unit_Hooks.isLocallySelected(unit) && Unit_Hooks.panelEvent)
        Unit_Hooks.panelEvent(event);
}
