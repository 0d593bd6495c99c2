// Whether the unit may run an attack-type order against a target now. For a
// few computer kinds whose weapon cannot hit the target, game logic's
// question also gives the unit an order of its own: a weapon swap, or every
// third time a change into its paired kind. Game logic runs alike on every
// machine; the local player's control asks on its own machine only, so its
// question must change nothing.
#include "units/orders/order_codes.h"
#include "units/unit/attack_hooks.h"
#include "units/unit/player_attack_query.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "world/map/map.h"

namespace {
// Effects under which a unit attacks nothing.
constexpr u32 EFFECT1_BLOCKING = 0x20 | 0x4000 | 0x800 | 0x1000 | 0x20000 | 0x800000 | 0x1000000;
constexpr u32 EFFECT2_ATTACK_LOCK = 0x200;

constexpr i32 FIXED_WEAPON = 2080;
constexpr i32 LONG_RANGE = 50;  // no shot over a raised tile beyond this
constexpr i32 REQUESTS_PER_CHANGE = 3;

bool g_playerAsks = false;

bool Is_Computer(i32 team) {
    return Unit_Hooks.isComputerTeam && Unit_Hooks.isComputerTeam(team);
}

// The kind a changing kind turns into, 0 for the others.
i32 Paired_Kind(i32 kind) {
    switch (kind) {
        case 1109:
            return 1135;
        case 1135:
            return 1109;
        case 1126:
            return 1129;
        case 1129:
            return 1126;
        default:
            return 0;
    }
}
}  // namespace

i32 Unit::CanAttack(i32 code, K2Object* t, i32 slot) {
    if (lifeState == 1) return 0;
    const bool computer = Is_Computer(team);
    // A computer unit asks with the weapon it would use, a player's with the
    // one in hand.
    K2Object* w = computer ? Weapon_In_Slot(slot) : GetCurrentWeapon();
    if ((effects1 & EFFECT1_BLOCKING) || (effects2 & EFFECT2_POSSESSING) ||
        TestEffectLock(0, EFFECT2_ATTACK_LOCK) ||
        (currentOrder.code == ORDER_LAND && orderPhase != 0))
        return 0;
    if (code == ORDER_TAKE_OFF) return (effects2 & EFFECT2_AIRBORNE) ? 0 : 1;
    if (code != ORDER_ATTACK && code != ORDER_ATTACK_B) return 1;
    if (!IsHero() && w && w->GetChargeFlags() != 0) return 0;
    if (!t) return 1;
    const i32 c = Air_Class_Bits(t);
    if (CurrentMap && CurrentMap->IsUnderRaisedTile(t) && w && Weapon_Range(w) > LONG_RANGE)
        return 0;
    if (w && (Weapon_Target_Mask(w) & c)) {
        K2Object* current = GetCurrentWeapon();
        if (current && current->ID() == FIXED_WEAPON && !Weapon_Has_Uses(current)) return 0;
    } else {
        K2Object* passenger = IsCarrier() ? GetFirstPassenger() : nullptr;
        if (passenger) {
            K2Object* pw = passenger->GetCurrentWeapon();
            return Weapon_Usable(pw) && (Weapon_Target_Mask(pw) & Class_Bits(t)) ? 1 : 0;
        }
        if ((effects2 & (EFFECT2_AIR_ATTACK | EFFECT2_AIRBORNE)) && t->GetLayer() != 0) return 1;
        if (!computer) return 0;
        return Computer_Attack_Fallback();
    }
    return ID() == 1002 && GetLayer() != 0 && t->GetLayer() == 0 ? 0 : 1;
}

i32 Unit::Computer_Attack_Fallback() {
    if (!attacker || attacker->GetCurrentWeaponMode() != 0) return 0;
    if (target1.inUse && target1.unit && target1.unit->IsAttacking()) return 0;
    const i32 kind = ID();
    const i32 paired = Paired_Kind(kind);
    if (kind != 1076 && paired == 0) return 0;
    // The player's question changes nothing: a kind that needs the swap
    // first cannot attack yet.
    if (g_playerAsks) return 0;
    Cmd c{};
    c.delivery = CMD_PUSH;
    c.executeTick = Net_Get_Execute_Frame();
    c.team = team;
    c.unit = InstanceIndex();
    if (kind == 1076) {
        c.code = ORDER_SWAP_WEAPON;
        PushCmd(&c);
        return 1;
    }
    // The change flag counts the requests.
    if (++changeFlag < REQUESTS_PER_CHANGE) return 0;
    changeFlag = 0;
    c.code = ORDER_CHANGE;
    c.param1 = paired;
    PushCmd(&c);
    return 0;
}

i32 Player_Can_Attack(K2Object* unit, i32 code, K2Object* target, i32 slot) {
    g_playerAsks = true;
    const i32 answer = unit->CanAttack(code, target, slot);
    g_playerAsks = false;
    return answer;
}
