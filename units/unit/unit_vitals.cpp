// The only ways hit points and magic points change during play. The sums
// are taken in 32 bits and kept within 0..the maximum, the maximum itself
// within what the 16-bit fields hold, so a huge hit kills and never heals.
#include <algorithm>

#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_hooks.h"

namespace {
constexpr i32 VITAL_CEILING = 32767;
constexpr i32 PANEL_HP_CHANGED = 6;
constexpr i32 PANEL_MP_CHANGED = 30;
constexpr u32 DEATH_RELEASE_SITE = 99995993;

i32 Vital_Maximum(i32 maximum) {
    return std::clamp(maximum, 0, VITAL_CEILING);
}

void Refresh_Marker(Unit* unit) {
    if (unit->IsMarkerShown() && Unit_Death_Hooks.refreshMarker)
        Unit_Death_Hooks.refreshMarker(unit);
}

void Panel_If_Changed(Unit* unit, i32 before, i32 after, i32 event) {
    if (before == after || !Unit_Hooks.isLocallySelected || !Unit_Hooks.panelEvent) return;
    if (Unit_Hooks.isLocallySelected(unit)) Unit_Hooks.panelEvent(event);
}
}  // namespace

i32 Unit::IsUnkillable() {
    return Is_Kind_Of(ID(), {1567, 1711, 1806}) ? 1 : 0;
}

// A dead unit is not changed, not even healed back to its maximum.
void Unit::ChangeHP(i32 delta) {
    const i32 old = hp;
    if (old <= 0) return;
    const i32 maximum = Vital_Maximum(GetMaxHP());
    const i64 sum = static_cast<i64>(old) + delta;
    if (sum > maximum) {
        hp = static_cast<i16>(maximum);
        return;
    }
    if (sum <= 0) {
        if (IsUnkillable()) {
            hp = 1;
        } else {
            hp = 0;
            Destroy();
            Release(0, DEATH_RELEASE_SITE);
        }
    } else {
        hp = static_cast<i16>(sum);
        Refresh_Marker(this);
    }
    Panel_If_Changed(this, old, hp, PANEL_HP_CHANGED);
}

// What MP cannot pay, HP pays unless only MP is asked for.
void Unit::ChangeMP(i32 delta, i32 mpOnly) {
    const i32 old = mp;
    const i32 maximum = Vital_Maximum(GetMaxMP());
    const i64 sum = static_cast<i64>(old) + delta;
    if (sum > maximum) {
        mp = static_cast<i16>(maximum);
        return;
    }
    if (sum < 0) {
        mp = 0;
        if (!mpOnly) ChangeHP(static_cast<i32>(std::max<i64>(sum, INT32_MIN)));
        return;
    }
    mp = static_cast<i16>(sum);
    Refresh_Marker(this);
    Panel_If_Changed(this, old, mp, PANEL_MP_CHANGED);
}
