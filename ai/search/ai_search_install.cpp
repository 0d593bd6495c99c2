/*
 * Fills the units' hook tables with small forwarders to the computer's searches. It has to run
 * before those hooks are needed; running it again only stores the same forwarders.
 */
#include "ai/search/ai_search_install.h"

#include "ai/search/ai_targets.h"
#include "units/autoorder/auto_order.h"
#include "units/unit/unit.h"
#include "units/unit/unit_death_hooks.h"

void Install_AI_Search_Hooks() {
    Unit_Death_Hooks.findTargetFor = [](Unit* unit, i32 radius) {
        return AI_FindTargetFor(unit, radius);
    };
    Unit_Death_Hooks.findTargetInRange = [](Unit* unit, i32 radius, i32 weaponRange) {
        return AI_FindTargetInRange(unit, radius, weaponRange);
    };
    Auto_Order_Hooks.findHealTarget = [](Unit* unit, i32 range) {
        return AI_FindHealTarget(unit, range);
    };
}
