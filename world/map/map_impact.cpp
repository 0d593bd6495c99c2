// A bullet's impact on the units around it: who is reached, what each hit
// deals, and what the shooter gains. The hit list takes every unit found;
// only the caller's list of ImpactAndCollect is bounded.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/object/k2object.h"
#include "core/shell/fatal_error.h"
#include "world/map/impact_death.h"
#include "world/map/impact_hooks.h"
#include "world/map/map.h"
#include "world/map/map_walk.h"

ImpactHooks Impact_Hooks;

namespace {

constexpr i32 BOX_MARGIN = 6;
constexpr i32 AIMED_HIGH_LIFT = 30;
constexpr i32 SELF_HEALER_ID = 1120;
constexpr i32 SELF_HEAL_PER_UNIT = 10;
constexpr i32 SPARING_BULLET_ID = 3080;
constexpr i32 REPORT_OVER = 99;
constexpr i32 REPORT_CODE = 3736525;
constexpr u32 HOLD_SITE = 12004;

struct ImpactRules {
    bool alwaysSingle = false;
    bool sparesOwnTeam = false;
    K2Object** list = nullptr;  // the caller's list, or none
    i32 listed = 0;
};

// With a single hit and a target, the result is that target or nothing: if it is dead, not a unit
// or not on the map, no other unit is looked for. Otherwise the box around the bullet is searched.
void Find_Hit_Units(Map& map, K2Object* bullet, const ImpactRules& rules,
                    std::vector<K2Object*>& found) {
    const i32 r = bullet->GetSplashRadius();
    const bool single = r == 0 || rules.alwaysSingle;
    const i32 team = bullet->GetTeam();
    K2Object* target = bullet->GetTargetUnit();
    // Dropping a target of the bullet's own team sends even a single hit to the box search below.
    if (target && rules.sparesOwnTeam && target->GetTeam() == team) target = nullptr;
    if (single && target) {
        if (target->IsUnit() && target->GetLifeState() != 1 && target->IsInserted())
            found.push_back(target);
        return;
    }
    i16 p[3];
    bullet->GetPosition(p);
    // The margin gives a bullet without splash a box to hit with: at x 100, radius 0 covers 94 to
    // 106 and radius 20 covers 74 to 126.
    const i32 left = p[0] - r - BOX_MARGIN;
    const i32 right = p[0] + r + BOX_MARGIN;
    const i32 top = p[1] - r - BOX_MARGIN;
    const i32 bottom = p[1] + r + BOX_MARGIN;
    const bool aimedHigh = bullet->IsAimedHigh() != 0;
    Walk(map, Cells_Of(map, left, top, right, bottom, 1), [&](K2Object* o) {
        if (!o->IsUnit()) return false;
        if (rules.sparesOwnTeam && o->GetTeam() == team) return false;
        i16 u[3];
        o->GetPosition(u);
        i32 ty = u[1];
        // A unit outside the low list is tested 30 higher, so one at y 100 is compared as 70; the
        // result does not go below 0.
        if (aimedHigh && !Is_Low_Unit(o->ID())) ty = std::max(ty - AIMED_HIGH_LIFT, 0);
        if (u[0] < left || u[0] > right || ty < top || ty > bottom) return false;
        found.push_back(o);
        // Returning true ends the walk, so a single hit takes the first unit that fits.
        return single;
    });
}

// The units are gathered before the first hit, so hits and deaths cannot disturb the walk over the
// map's cells.
i32 Apply_Impact(Map& map, K2Object* bullet, ImpactRules& rules) {
    std::vector<K2Object*> found;
    found.reserve(64);
    Find_Hit_Units(map, bullet, rules, found);
    K2Object* owner = bullet->GetOwner();
    i32 total = 0;
    for (K2Object* unit : found) {
        // One killed earlier in this impact (by what the hits did to the
        // shooter) has had its death already.
        if (unit->GetLifeState() == 1) continue;
        // The reference keeps the unit alive through its hit and death, since it is still used
        // after both.
        unit->AddRef(0, HOLD_SITE);
        i32 damage = 0;
        const i32 hit = unit->Hit(bullet, &damage);
        total += damage;
        // Only units whose hit reports success are listed. Those beyond the list's room still take
        // their damage and count in the total.
        if (hit && rules.list && rules.listed < IMPACT_LIST_MAX) rules.list[rules.listed++] = unit;
        // The shooter is healed for each unit struck, whatever the hit reports: three units give
        // three calls of 10.
        if (owner && owner->ID() == SELF_HEALER_ID) owner->ChangeHP(SELF_HEAL_PER_UNIT);
        if (unit->GetHP() < 1) {
            // The kill is credited before the death starts; without an owner the unit dies with no
            // credit given.
            if (owner) Credit_Kill(owner, unit, damage);
            Start_Death(unit, bullet->GetWeaponId());
        }
        unit->Release(0, HOLD_SITE);
    }
    return total;
}

}  // namespace

// Units in this list keep their true y in the test for bullets aimed high.
bool Is_Low_Unit(i32 id) {
    static constexpr i32 LOW[] = {1101, 1102, 1103, 1104, 1105, 1106, 1108, 1109,
                                  1110, 1113, 1115, 1119, 1123, 1129, 1135};
    return std::find(std::begin(LOW), std::end(LOW), id) != std::end(LOW);
}

i32 Map::Impact(K2Object* bullet) {
    ImpactRules rules;
    return Apply_Impact(*this, bullet, rules);
}

i32 Map::ImpactAndCollect(K2Object* bullet, K2Object** list, i32* count) {
    ImpactRules rules;
    // This one bullet id both stops at a single unit and spares its own team; any other follows
    // the same rules as Impact.
    rules.alwaysSingle = rules.sparesOwnTeam = bullet->ID() == SPARING_BULLET_ID;
    rules.list = list;
    const i32 total = Apply_Impact(*this, bullet, rules);
    *count = rules.listed;
    if (rules.listed > REPORT_OVER && Fatal_Report_Hooks.sendErrorReport) {
        char text[64];
        std::snprintf(text, sizeof text, "Map::Impact, n = %d,bulletID = %d", rules.listed,
                      static_cast<i32>(bullet->ID()));
        Fatal_Report_Hooks.sendErrorReport(REPORT_CODE, text);
    }
    return total;
}
