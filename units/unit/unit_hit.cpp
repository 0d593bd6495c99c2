// Taking a hit: whether a bullet's hit counts at all, how much damage it
// does after the target's state, the weapon's damage type and the target's
// size, and what goes with it.
#include "units/unit/unit_hit.h"

#include <cstdio>

#include "core/defs/definitions.h"
#include "core/shell/fatal_error.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "core/tables/game_tables.h"
#include "engine/base/game_services.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/events/map_events.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 GM_EVENT_UNIT_HIT = 6;
constexpr i32 WORKER_KIND = 1026;
constexpr i32 WORKER_CHANGED_KIND = 1024;
constexpr i32 MINE_BULLET = 3080;
constexpr i32 FRIENDLY_SPARED_BULLET = 3128;
constexpr i32 LIGHT_ARROW_BULLET = 3002;
constexpr i32 SHIELD_SPELL = 2313;
constexpr i32 SHIELD_BASE_CAP = 200;

// Mask 1.
constexpr u32 CHANGING_KIND = 0x800;
constexpr u32 REFLECTION = 0x8000000;
constexpr u32 DAMAGE_SHIELD = 0x40000000;
// Mask 2.
constexpr u32 FLYING = 0x2;
constexpr u32 SPELL_IMMUNE = 0x4;
constexpr u32 WEAPON_IMMUNE = 0x8;
constexpr u32 ABSORPTION = 0x40;
constexpr u32 DUEL = 0x800;

// Relations of the bullet's team to the unit's, as the weapon's mask has them.
constexpr i32 TO_ENEMY = 1;
constexpr i32 TO_NEUTRAL = 2;
constexpr i32 TO_ALLY = 4;
constexpr i32 TO_OWN = 8;
constexpr i32 AIR_CLASSES = 6;

// Charge flags of a bullet.
constexpr i32 CHARGE_TRIPLE_UNIT = 0x4;
constexpr i32 CHARGE_STUN = 0x8;
constexpr i32 CHARGE_SIGHT = 0x20;
constexpr i32 CHARGE_KILL = 0x80;
constexpr i32 CHARGE_TRIPLE_STRUCTURE = 0x100;
constexpr i32 CHARGE_CONFUSE = 0x200;
constexpr i32 STUN_FOR_EVER = 10000000;
constexpr i32 CONFUSE_FOR_EVER = 1000000;
constexpr i32 KILLING_DAMAGE = 1000000;

bool Is_Alive(K2Object* o) {
    return o && o->GetLifeState() == 0;
}

// TestEffect takes both effect masks, and the 0 for the first leaves mask 2 alone to decide. A
// null object has no effect, so the owner of an ownerless bullet can be passed as it is.
bool Effect2(K2Object* o, u32 bit) {
    return o && o->TestEffect(0, static_cast<i32>(bit));
}

// The values are single bits, so a weapon's mask can combine them: 9 takes enemies and the team's
// own units. The order of the tests settles overlaps: own before allied, allied before neutral.
// Neutral is judged by the unit's team, so a neutral bullet against an unallied team counts as
// TO_ENEMY.
i32 Relation(i32 bulletTeam, i32 unitTeam) {
    if (bulletTeam == unitTeam) return TO_OWN;
    if (Team_IsAllied(bulletTeam, unitTeam)) return TO_ALLY;
    GameInfoManager* info = GetGameInfoManager();
    Team* neutral = info ? info->FindNeutralTeam() : nullptr;
    if (neutral && neutral->Number() == unitTeam) return TO_NEUTRAL;
    return TO_ENEMY;
}

// The percentage of a damage type against a size class; the table's last
// column, and anything outside it, is 0.
i32 Damage_Factor(i32 type, i32 sizeClass) {
    if (type < 0 || type >= RESOURCE_STEPS || sizeClass < 0 || sizeClass >= 3) return 0;
    return ResourceStepTable[type][sizeClass];
}

void Post_Hit_Event(Unit* u, K2Object* owner) {
    i16 p[3];
    u->GetPosition(p);
    const GmEvent e{GM_EVENT_UNIT_HIT,
                    u->GetTeam(),
                    u->InstanceIndex(),
                    owner->InstanceIndex(),
                    p[0],
                    p[1],
                    p[2]};
    PostGmEvent(&e);
}

ObjectDef* Weapon_Of(K2Object* bullet) {
    const i32 id = bullet->GetWeaponId();
    ObjectDef* w = Find_Definition(id);
    if (!w) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "Load_Definition ERROR(%d) in Unit::Hit\n", id);
        System_Error_Msg(2914);
    }
    return w;
}

}  // namespace

// The notices (alert, event, worker change, sight) come before the refusals, so a hit that turns
// out not to count still gives them. Then the damage is summed, and last comes the bullet's own
// effect or Damage_Tail.
i32 Unit::Hit(K2Object* bullet, i32* damage) {
    // A unit killed earlier in the same impact (by its own mana burn, say)
    // is passed over, not taken for an inconsistent state.
    if (hp < 1) {
        *damage = 0;
        return 0;
    }
    K2Object* owner = bullet->GetOwner();
    const i32 bulletId = bullet->ID();

    if (owner && team == Local_Team() && owner->GetTeam() != team) Attack_Alert(this);
    // 3028 and 3223 start a charm and 3246 a possession in Bullet_Effect; these post no hit event.
    if (owner && bulletId != 3028 && bulletId != 3223 && bulletId != 3246 &&
        owner->GetLifeState() == 0 && GetLifeState() == 0)
        Post_Hit_Event(this, owner);
    if (ID() == WORKER_KIND && Is_Alive(owner) && owner->GetLayer() == 0) Ask_Worker_Change();
    // The sight opens at the struck unit's position, but with the owner's radius.
    if ((bullet->GetChargeFlags() & CHARGE_SIGHT) && owner) {
        i16 p[3];
        GetPosition(p);
        const u32 at = Pack_XY(p[0], p[1]);
        const UnitPlaceHooks& h = Unit_Place_Hooks;
        if (h.wakeInSight) h.wakeInSight(owner, at, owner->GetSightRadiusIndex());
        if (h.fogMarkSight) h.fogMarkSight(at, owner->GetSightRadiusIndex());
    }

    *damage = 0;
    // The same bullet kind and weapon are placed at the owner, and this unit takes nothing. A
    // bullet already marked as reflected goes on as an ordinary hit instead of being turned back
    // again.
    if ((effects1 & REFLECTION) && Is_Alive(owner) && owner != this && !bullet->IsReflected()) {
        if (bulletId == MINE_BULLET) return 1;
        if (Unit_Hit_Hooks.placeWeaponAtTarget)
            Unit_Hit_Hooks.placeWeaponAtTarget(this, bulletId, bullet->GetWeaponId(), owner);
        return 0;
    }
    const bool ownerDuels = Effect2(owner, DUEL);
    // Both sides must duel or neither, so an ownerless bullet, which counts as not duelling, does
    // nothing to a duelling unit. Between duellists, an odd random draw drops the hit.
    if (ownerDuels != ((effects2 & DUEL) != 0)) return 0;
    if (ownerDuels && GameRandom() % 2 != 0) return 0;
    if (bulletId == FRIENDLY_SPARED_BULLET && owner && owner->GetTeam() == team) return 0;

    const HitContext c{bullet, owner, Weapon_Of(bullet), damage};
    if (!Hit_Counts(c)) return 0;

    // The stat modifier is added before the size percentage below and so is scaled with the base
    // damage.
    i32 d = (GetLayer() != 0 ? bullet->GetAirDamage() : bullet->GetGroundDamage()) +
            bullet->GetStatModifier();
    // Replaces the sum above, modifier included: a unit with 100 MP starts from 75.
    if (bulletId == MANA_BULLET) d = static_cast<i32>(static_cast<float>(mp) * 0.75f);
    if (bulletId == LIGHT_ARROW_BULLET && owner && owner->GetLayer() != 0) d = d * 60 / 100;
    const i32 sizeClass = definition ? definition->GetSizeClass() : 0;
    // The result is cut towards zero: a factor of 50 turns 40 into 20.
    d = static_cast<i32>(static_cast<float>(Damage_Factor(c.weapon->GetParamAG(), sizeClass)) *
                         0.01f * static_cast<float>(d));
    // The shield sees the scaled damage before the charges, so a tripling charge multiplies just
    // what passes it. A hit taken whole ends here, without charges, sound or bullet effect.
    if ((effects1 & DAMAGE_SHIELD) && Shield_Absorbs(&d)) return 0;
    // The duel test above let this hit through, so the owner duels too and is not null.
    if ((effects2 & DUEL) && Unit_Hit_Hooks.onHeroHit) Unit_Hit_Hooks.onHeroHit(owner, this);
    d = Apply_Charges(c, d);

    // Absorption adds d to the HP instead of taking it. A weapon whose extra flags have bit 1
    // together with 2 or 4 gets past it: 3 and 5 pass, 1 and 6 are absorbed.
    if ((effects2 & ABSORPTION)) {
        const i32 extra = c.weapon->GetWeaponExtraFlags();
        if (!((extra & 1) && (extra & 6))) {
            ChangeHP(d);
            return 0;
        }
    }
    if (Unit_Hit_Hooks.getHitSound && Unit_Place_Hooks.playUnitSound) {
        const i32 sound = Unit_Hit_Hooks.getHitSound(definition ? definition->GetParamBK() : 0,
                                                     c.weapon->GetParamBL());
        if (sound != NO_HIT_SOUND) Unit_Place_Hooks.playUnitSound(sound, bullet);
    }
    i32 result = 0;
    // Nonzero means the bullet's kind has settled the hit; zero sends d, perhaps replaced, on to
    // Damage_Tail.
    if (Bullet_Effect(c, &d, &result)) return result;
    return Damage_Tail(c, d);
}

// The hero's immunities, the weapon's relation mask and its target classes.
i32 Unit::Hit_Counts(const HitContext& c) {
    const bool spell = c.weapon->GetParamR() != 0;
    // A unit's own bullet gets past its immunities. An ownerless one does not, since null differs
    // from this.
    if (c.owner != this &&
        (((effects2 & SPELL_IMMUNE) && spell) || ((effects2 & WEAPON_IMMUNE) && !spell)))
        return 0;
    if (!(c.weapon->GetParamAH() & Relation(c.bullet->GetTeam(), team))) return 0;
    i32 mask = c.weapon->GetTargetMask();
    // An attacker in the air can reach air targets even when its weapon's mask leaves them out.
    if (c.owner &&
        (Effect2(c.owner, FLYING) || Effect2(c.owner, AIRBORNE) || c.owner->GetLayer() == 2))
        mask |= AIR_CLASSES;
    // In the air the definition's flags drop out: a weapon with mask 1 may hit the unit on the
    // ground, but 1 & 6 is 0 once it flies. On the ground without a definition, no mask matches.
    const i32 classes = GetLayer() == 2 || (effects2 & AIRBORNE)
                            ? AIR_CLASSES
                            : (definition ? definition->GetFlags() : 0);
    return (mask & classes) != 0;
}

// A computer's worker under attack asks, on every second such hit, to
// change into the fighting kind.
void Unit::Ask_Worker_Change() {
    if (effects1 & (BUILDING | CHANGING_KIND)) return;
    // An unset isComputerTeam hook refuses the change, while an unset canTeamMake hook allows it.
    // Hits refused here do not advance the count below.
    if (!Unit_Hooks.isComputerTeam || !Unit_Hooks.isComputerTeam(team)) return;
    if (Unit_Hit_Hooks.canTeamMake && !Unit_Hit_Hooks.canTeamMake(team, WORKER_CHANGED_KIND))
        return;
    if (++changeFlag <= 1) return;
    changeFlag = 0;
    const Cmd change{CMD_REPLACE,
                     Net_Get_Execute_Frame(),
                     ORDER_CHANGE,
                     team,
                     InstanceIndex(),
                     WORKER_CHANGED_KIND,
                     0,
                     0,
                     0,
                     0,
                     0};
    SetCmd(&change);
}

// 1 when the shield takes the whole hit; else *d is what passes it. The
// sum is taken in 32 bits: a hit beyond 65535 must not wrap into the cap.
i32 Unit::Shield_Absorbs(i32* d) {
    const i32 cap = Load_Definition(SHIELD_SPELL)->GetManaCost() + SHIELD_BASE_CAP;
    if (shieldAbsorbed >= cap) return 0;
    // With a mana cost of 100 the cap is 300. After 250 absorbed, a hit of 50 is still taken
    // whole, while one of 80 makes 330, so 30 passes and the shield ends.
    const i32 sum = shieldAbsorbed + *d;
    if (sum <= cap) {
        // A negative sum is stored as 0, because the u16 field would turn it into a large total.
        shieldAbsorbed = static_cast<u16>(sum < 0 ? 0 : sum);
        return 1;
    }
    ClearEffect(static_cast<i32>(DAMAGE_SHIELD), 0);
    *d = sum - cap;
    shieldAbsorbed = static_cast<u16>(cap);
    return 0;
}

// The kill charge comes after the tripling and overrides it: 20 becomes 60, then 1000000.
// Structures are spared the stun and the kill and have a tripling flag of their own.
i32 Unit::Apply_Charges(const HitContext& c, i32 d) {
    const i32 charges = c.bullet->GetChargeFlags();
    const bool structure = IsStructure() != 0;
    if ((charges & CHARGE_STUN) && IsGroundUnit() && c.owner != this && !structure)
        StartStun(STUN_FOR_EVER);
    if ((charges & CHARGE_TRIPLE_UNIT) && !structure) d *= 3;
    if ((charges & CHARGE_TRIPLE_STRUCTURE) && structure) d *= 3;
    if ((charges & CHARGE_KILL) && !structure) d = KILLING_DAMAGE;
    // Unlike the stun, confusion has no test for structures or for the unit's own bullet.
    if ((charges & CHARGE_CONFUSE) && Unit_Hit_Hooks.startConfusion)
        Unit_Hit_Hooks.startConfusion(this, CONFUSE_FOR_EVER);
    return d;
}
