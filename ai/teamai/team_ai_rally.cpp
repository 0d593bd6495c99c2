// Armed units of the victim's side near it, or in the base under attack,
// turn on the attacker unless busy with something that matters more.
#include "ai/search/ai_targets.h"
#include "ai/team/base.h"
#include "ai/team/team.h"
#include "ai/team/unit_run.h"
#include "ai/teamai/team_ai.h"
#include "ai/teamai/team_ai_orders.h"
#include "units/unit/unit_target.h"

namespace {

constexpr i32 RALLY_REACH = 200;
constexpr i32 RALLY_MAX = 40;
constexpr i32 FLAG_ARMED = 8;
constexpr i32 FLAGS_NOT_ALL = 0x1020;
// An attack on a target of this priority or below gives way to the rally.
constexpr i32 LOW_TARGET_PRIORITY = 1;

// Appends each team's units at out + n with only the remaining room as the limit, so out needs
// RALLY_MAX places; if the first team yields 30, the next can add 10 at most.
i32 Collect_Allied(TeamRecord* team, const u32* rect, K2Object** out) {
    i32 n = 0;
    for (i32 i = 0; i < MAX_TEAMS && n < RALLY_MAX; ++i) {
        const TeamRecord* other = Team_At(i);
        if (!other || other->tribe == TEAM_KIND_NEUTRAL || !team->IsAllyOf(i)) continue;
        n += CollectUnitsFiltered(other, 0, FLAG_ARMED, FLAGS_NOT_ALL, 0, rect, out + n,
                                  RALLY_MAX - n, AI_IsUnderOwnControl);
    }
    return n;
}

// A target of priority 1 gives way and one of 2 does not; without a target holder or its unit the
// current attack is left alone.
bool Busy_With_Weak_Target(K2Object* unit) {
    if (!unit->IsAttacking()) return false;
    const auto* holder = static_cast<const UnitTarget*>(unit->GetTarget1());
    return holder && holder->unit && AI_TargetPriority(unit, holder->unit) <= LOW_TARGET_PRIORITY;
}

// The order carries the victim's team number even when the unit belongs to an ally, and is dropped
// if ChooseWeaponOrder returns zero.
void Attack(K2Object* unit, K2Object* victim, K2Object* attacker) {
    Cmd attack = TeamAI_Order(TEAM_AI_ORDER_ATTACK_WITH_WEAPON, victim->GetTeam(), unit);
    attack.param1 = attacker->InstanceIndex();
    if (unit->ChooseWeaponOrder(&attack)) unit->PushCmd(&attack);
}

}  // namespace

// Returns 1 once the attacker passes the first test, even if no unit takes the order.
i32 TeamAI_RallyDefenders(TeamRecord* team, K2Object* victim, K2Object* attacker) {
    if (!attacker || attacker->GetLifeState() == LIFE_DEAD || attacker->IsCloaked()) return 0;
    u32 rect[2];
    if (Base* base = TeamAI_BaseUnderAttack(team, attacker)) {
        rect[0] = base->area[0];
        rect[1] = base->area[1];
    } else {
        // A victim at (1000, 600) gives the box (800, 400) to (1200, 800).
        const u32 at = Unit_Point(victim);
        rect[0] = Pack_Point(Point_X(at) - RALLY_REACH, Point_Y(at) - RALLY_REACH);
        rect[1] = Pack_Point(Point_X(at) + RALLY_REACH, Point_Y(at) + RALLY_REACH);
    }
    // Allies are sought for the victim's team, which need not be the one passed in.
    TeamRecord* side = Team_At(victim->GetTeam());
    K2Object* units[RALLY_MAX];
    const i32 n = Collect_Allied(side ? side : team, rect, units);
    for (i32 i = 0; i < n; ++i) {
        K2Object* u = units[i];
        if (u == victim || !u->CanAttack(TEAM_AI_ORDER_ATTACK, attacker, 0)) continue;
        const Cmd current = TeamAI_Current_Order(u);
        switch (current.code) {
            case 0:
            case TEAM_AI_ORDER_STOP:
            case TEAM_AI_ORDER_STAND:
                Attack(u, victim, attacker);
                break;
            case TEAM_AI_ORDER_ATTACK_WITH_WEAPON:
                if (Busy_With_Weak_Target(u)) Attack(u, victim, attacker);
                break;
            case TEAM_AI_ORDER_FORMATION_MOVE:
                // The current move is pushed first and the attack after it, so the move is handed
                // over again even when no weapon order follows.
                u->PushCmd(&current);
                Attack(u, victim, attacker);
                break;
            default:
                break;
        }
    }
    return 1;
}
