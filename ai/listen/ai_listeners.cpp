// The reflexes every unit on the map has, whatever team leads it: a unit
// struck by what it cannot fight steps away, one that can fight turns on
// its attacker, and a watching unit engages an enemy coming near.

#include "ai/gmai/ai_callbacks.h"
#include "ai/listen/ai_issue_command.h"
#include "ai/search/ai_targets.h"
#include "ai/team/team.h"
#include "core/instance/instance_table.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "units/unit/unit_target.h"
#include "world/events/map_events.h"
#include "world/map/map.h"
#include "world/world_hooks.h"

namespace {
constexpr i32 REFLEX_ORDER_ATTACK = 2000;
constexpr i32 REFLEX_ORDER_ATTACK_B = 2008;
constexpr i32 REFLEX_ORDER_MOVE = 3000;
constexpr i32 REFLEX_ORDER_STAND = 3002;
constexpr i32 REFLEX_ORDER_MOVE_B = 3004;
constexpr i32 REFLEX_ORDER_GUARD = 6000;

constexpr i32 EVENT_UNIT_HIT = 6;
constexpr i32 EVENT_UNIT_WATCHED = 7;
constexpr i32 REFLEX_ATTACKS_ALL = 0x1;
constexpr i32 REFLEX_ATTACKS_ALLIES = 0x8;
constexpr i32 REFLEX_UNDER_CONSTRUCTION = 0x1000;
constexpr i32 REFLEX_CONTROL = 0x80 | 0x8000;
constexpr i32 REFLEX_ORDERS_LOCKED = 0x800;

// An index outside the table and an empty slot both come back as null, so callers test only the
// pointer, for event units and for carrier indices alike.
K2Object* Event_Unit(i32 index) {
    return index >= 0 && index < _gMaxInstances ? InstTbl[index] : nullptr;
}

Cmd Current_Of(K2Object* u) {
    Cmd c{};
    u->GetOrder(&c);
    return c;
}

bool Is_Resting(i32 code) {
    return code == 0 || code == REFLEX_ORDER_STAND || code == REFLEX_ORDER_GUARD;
}

// A resting unit that rides rests only while its carrier does too.
bool Rests_With_Carrier(K2Object* u) {
    if (!u->IsRiding()) return true;
    K2Object* carrier = Event_Unit(u->GetCarrierIndex());
    return carrier && Is_Resting(Current_Of(carrier).code);
}

bool Allied(K2Object* a, K2Object* b) {
    return Team_IsAllied(a->GetTeam(), b->GetTeam()) != 0;
}

// Whether u's charm or confusion lets it fight other.
bool May_Fight(K2Object* u, K2Object* other) {
    // The attack-all bit is tested first and wins over the allies bit. With only 0x8 set the
    // alliance test is turned round: the unit may fight an ally but not an enemy.
    if (u->TestEffect(REFLEX_ATTACKS_ALL, 0)) return true;
    return u->TestEffect(REFLEX_ATTACKS_ALLIES, 0) ? Allied(u, other) : !Allied(u, other);
}

// The attacker's unit in u's first target holder; null for a ground target.
K2Object* Held_Target(K2Object* u) {
    auto* holder = static_cast<UnitTarget*>(u->GetTarget1());
    return holder && holder->inUse ? holder->unit : nullptr;
}

// Starts from a copy of the given order, so the fields not set here, such as the position, carry
// over from it. The code becomes 2008 and the team is cut to its low byte.
Cmd Attack_On(const Cmd& from, K2Object* u, K2Object* target, i32 team) {
    Cmd c = from;
    c.code = REFLEX_ORDER_ATTACK_B;
    c.team = static_cast<u8>(team);
    c.unit = u->InstanceIndex();
    c.param1 = target->InstanceIndex();
    c.param3 = 0;
    return c;
}

// The point mirrored away from the attacker, kept on the map so that the
// move and the ground height are asked of a real place.
void Evade(K2Object* u, K2Object* r) {
    i32 x = 0;
    i32 y = 0;
    AI_MirroredOnMap(u, r, &x, &y);
    const Cmd current = Current_Of(u);
    // Two pushes in this order: first the order u already had, then the move, so that stepping
    // away does not cost u its old order.
    u->PushCmd(&current);
    Cmd move = current;
    move.code = REFLEX_ORDER_MOVE;
    // The parameters belong to the copied order; without clearing them its target would travel
    // along in the move.
    move.param1 = move.param2 = move.param3 = 0;
    move.x = static_cast<i16>(x);
    move.y = static_cast<i16>(y);
    move.z = static_cast<i16>(CurrentMap ? CurrentMap->GetGroundHeight(x, y) : 0);
    u->PushCmd(&move);
}

bool Should_Evade(K2Object* u, K2Object* r) {
    if (u->GetLifeState() == LIFE_DEAD || u->IsStructure()) return false;
    if (u->TestEffect(REFLEX_ATTACKS_ALL | REFLEX_ATTACKS_ALLIES, REFLEX_CONTROL)) return false;
    return r->IsCloaked() || !u->CanAttack(REFLEX_ORDER_ATTACK, r, 0);
}

// Reacts by the order u has now: at rest it attacks, during a 2008 attack it may change target,
// and during a 3004 move that move is pushed again ahead of the attack. Other orders, a plain 3000
// move for one, run on undisturbed.
void Retaliate(const GmEvent* e, K2Object* u, K2Object* r) {
    if (!u->CanAttack(REFLEX_ORDER_ATTACK, r, 0)) return;
    if (u->IsStructure() && !u->IsTurretKind()) return;
    if (!May_Fight(u, r) || r->IsCloaked()) return;
    const Cmd current = Current_Of(u);
    if (Is_Resting(current.code)) {
        if (Rests_With_Carrier(u))
            AI_IssueCommand(REFLEX_ORDER_ATTACK_B, e->value, u->InstanceIndex(), r->InstanceIndex(),
                            0, 0);
    } else if (current.code == REFLEX_ORDER_ATTACK_B) {
        K2Object* c = Held_Target(u);
        if (!u->IsAttacking() || !c || c == r) return;
        const bool harmless = !c->CanAttack(REFLEX_ORDER_ATTACK, u, 0);
        // Distance counts only while the held target is out of range: with it 300 away and out of
        // range, an attacker at 120 takes over. Once it is in range, only its being harmless to u
        // causes a switch.
        const bool nearer = !u->IsTargetInRange() && AI_FlatDistance(u, r) < AI_FlatDistance(u, c);
        if (harmless || nearer) {
            const Cmd attack = Attack_On(current, u, r, e->value);
            u->PushCmd(&attack);
        }
    } else if (current.code == REFLEX_ORDER_MOVE_B) {
        u->PushCmd(&current);
        const Cmd attack = Attack_On(current, u, r, e->value);
        u->PushCmd(&attack);
    }
}

bool Is_Computer_Team(i32 team) {
    const TeamRecord* t = Team_At(team);
    return t && t->isComputer == 1;
}

void Engage_As_Unit(const GmEvent* e, K2Object* p, K2Object* q) {
    if ((p->IsLoaded() && !p->IsRiding()) || p->IsDormant() || !p->IsUnit() || !q->IsUnit()) return;
    if (!May_Fight(p, q) || q->IsCloaked()) return;
    const Cmd current = Current_Of(p);
    Cmd attack = Attack_On(current, p, q, e->value);
    // Only a computer team's unit chooses its weapon, and a refusal ends the reflex. The order
    // goes in by pointer, so the next test uses attack.code, which the choice may have changed.
    if (Is_Computer_Team(p->GetTeam()) && !p->ChooseWeaponOrder(&attack)) return;
    if (!p->CanAttack(attack.code, q, 0)) return;
    if (Is_Resting(current.code)) {
        if (!Rests_With_Carrier(p)) return;
        p->PushCmd(&current);
        p->PushCmd(&attack);
    } else if (current.code == REFLEX_ORDER_ATTACK_B) {
        K2Object* c = Held_Target(p);
        // The comparison is strict, so equal priorities keep the held target and two similar
        // enemies do not make p swing back and forth. A held unit that cannot strike p (1) gives
        // way to one that can (2).
        if (p->IsAttacking() && c && c != q && AI_TargetPriority(p, c) < AI_TargetPriority(p, q))
            p->PushCmd(&attack);
    }
}

}  // namespace

i32 AI_IsAttackEvent(const GmEvent* event, GmAI*) {
    return event->kind == EVENT_UNIT_HIT ? 1 : 0;
}

i32 AI_IsEvent7Open(const GmEvent* event, GmAI*) {
    return event->kind == EVENT_UNIT_WATCHED && event->unit != event->other ? 1 : 0;
}

void AI_OnUnitAttacked(const GmEvent* event, GmAI*) {
    K2Object* u = Event_Unit(event->unit);
    K2Object* r = Event_Unit(event->other);
    if (!u || !r || u->HasNewOrder()) return;
    // Evading needs an attacker that is cloaked or cannot be attacked, and Retaliate gives up on
    // both, so a hit leads to one reaction or the other.
    if (Should_Evade(u, r) && Is_Resting(Current_Of(u).code) && !Allied(u, r)) Evade(u, r);
    if (u->TestEffect(0, REFLEX_CONTROL)) return;
    Retaliate(event, u, r);
}

void AI_OnEvent7(const GmEvent* event, GmAI*) {
    K2Object* p = Event_Unit(event->unit);
    K2Object* q = Event_Unit(event->other);
    if (!p || !q || p->HasNewOrder()) return;
    if (p->TestEffect(0, REFLEX_ORDERS_LOCKED) || q->TestEffect(0, REFLEX_ORDERS_LOCKED)) return;
    if (AI_FlatDistance(p, q) >= static_cast<float>(p->GetWatchRadius())) return;
    if (!p->IsTurretKind()) {
        Engage_As_Unit(event, p, q);
        return;
    }
    // A turret does not go through May_Fight, and its current order does not matter: it must be
    // finished, leaves allies alone, and otherwise gets the attack at once.
    if (p->TestEffect(REFLEX_UNDER_CONSTRUCTION, 0) || Allied(p, q) ||
        !p->CanAttack(REFLEX_ORDER_ATTACK, q, 0))
        return;
    const Cmd attack = Attack_On(Current_Of(p), p, q, event->value);
    p->PushCmd(&attack);
}
