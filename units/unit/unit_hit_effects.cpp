// The effect a bullet of a given kind brings instead of, or besides, its
// damage: timed effects started on the unit, and the kinds that act on HP,
// MP or the team at once.
#include <algorithm>

#include "core/defs/object_def.h"
#include "core/tables/sfx_tables.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hit.h"
#include "units/unit/unit_hit_hooks.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"

namespace {

// Who may cause an effect: anyone, anyone but the unit itself, or only the
// unit on itself.
enum class Caster { ANY, OTHER, SELF };

// The return value of start becomes the result of Unit::Hit when the caster rule allows the
// effect. The owner passed to it can be null.
struct EffectRow {
    i32 bulletId;
    Caster caster;
    i32 (*start)(Unit* u, K2Object* owner);
    i32 refusedResult = 0;  // the result when the caster rule refuses
};

// An unset hook gives 0, so an effect whose hook is not installed is passed over without a crash.
template <class F, class... A>
i32 Call(F f, A... args) {
    return f ? f(args...) : 0;
}

// The rows call this when they run, not when the table is built, so hooks set later still take
// effect.
const UnitHitHooks& H() {
    return Unit_Hit_Hooks;
}

i32 Cloak(Unit* u, K2Object*) {
    return Call(Unit_Place_Hooks.startCloak, u, 900, 0);
}

// An id belongs either here or in the switch of Bullet_Effect: the table is searched first and
// would hide a case with the same id. Of two rows with one id, the first would win. 3279 and 3313
// start the same shield, but 3279 does so just for the unit's own bullet.
const EffectRow EFFECT_ROWS[] = {
    {3040, Caster::ANY, [](Unit* u, K2Object*) { return u->StartManaBurn(); }},
    {3077, Caster::ANY, [](Unit* u, K2Object*) { return u->StartProtection(); }},
    {3201, Caster::ANY, [](Unit* u, K2Object*) { return u->StartWeakness(); }},
    {3202, Caster::ANY, [](Unit* u, K2Object*) { return u->StartHaste(); }},
    {3206, Caster::ANY, [](Unit* u, K2Object*) { return u->StartGroundRoot(); }},
    {3314, Caster::ANY, [](Unit* u, K2Object*) { return u->StartGroundRoot(); }},
    {3213, Caster::ANY, [](Unit* u, K2Object* o) { return u->RecallToOwner(o); }},
    {3219, Caster::OTHER, [](Unit* u, K2Object*) { return Call(H().startConfusion, u, 20); }},
    {3651, Caster::OTHER, [](Unit* u, K2Object*) { return Call(H().startConfusion, u, 20); }},
    {3224, Caster::ANY, [](Unit* u, K2Object*) { return u->Dispel(); }},
    {3234, Caster::ANY, [](Unit* u, K2Object*) { return u->StartSilence(); }},
    {3240, Caster::OTHER, [](Unit* u, K2Object*) { return u->StartRoot(); }},
    {3245, Caster::OTHER, [](Unit* u, K2Object* o) { return Call(H().startDoom, u, o); }},
    {3246, Caster::ANY, [](Unit* u, K2Object* o) { return Call(H().startPossession, u, o); }},
    {3251, Caster::OTHER, [](Unit* u, K2Object*) { return u->StartGiant(); }},
    {3254, Caster::ANY, [](Unit* u, K2Object* o) { return Call(H().startMindLink, u, o); }},
    {3321, Caster::ANY, [](Unit* u, K2Object* o) { return Call(H().startMindLink, u, o); }},
    {3256, Caster::ANY, [](Unit* u, K2Object*) { return u->StartStun(20); }},
    {3312, Caster::ANY, [](Unit* u, K2Object*) { return u->StartStun(10); }},
    {3258, Caster::SELF, [](Unit* u, K2Object*) { return u->StartReflection(); }},
    {3273, Caster::SELF, [](Unit* u, K2Object*) { return u->StartAbsorption(); }},
    {3278, Caster::OTHER, [](Unit* u, K2Object*) { return u->StartSlow(); }},
    {3279, Caster::SELF, [](Unit* u, K2Object*) { return u->StartDamageShield(); }},
    {3313, Caster::ANY, [](Unit* u, K2Object*) { return u->StartDamageShield(); }},
    {3308, Caster::OTHER, Cloak, 1},
    {3423, Caster::ANY, [](Unit* u, K2Object*) { return u->StartShrink(); }},
    {3324, Caster::ANY, [](Unit* u, K2Object*) { return Call(H().endCenterEffect, u); }},
    {3401, Caster::ANY, [](Unit* u, K2Object*) { return Call(H().endCenterEffect, u); }},
};

const EffectRow* Find_Row(i32 bulletId) {
    for (const EffectRow& r : EFFECT_ROWS)
        if (r.bulletId == bulletId) return &r;
    return nullptr;
}

constexpr i32 SHOW_HEAL = 33;
constexpr i32 SHOW_BOLT = 23;
constexpr i32 SHOW_STRIKE = 28;
constexpr i32 PANEL_VITALS = 6;
constexpr i32 PANEL_CHANGED = 19;

}  // namespace

// Returns 1 when the hit is settled here, with *result as the result of Hit, and 0 when *d goes on
// to Damage_Tail. *c.damage is what Hit reports to its caller; Hit has set it to 0, and cases that
// settle the hit without writing it report no damage.
i32 Unit::Bullet_Effect(const HitContext& c, i32* d, i32* result) {
    const i32 id = c.bullet->ID();
    // An ownerless bullet counts as someone else's: OTHER rows accept it and SELF rows refuse it.
    const bool bySelf = c.owner == this;
    const i32 classes = definition ? definition->GetFlags() : 0;
    *result = 0;

    if (const EffectRow* row = Find_Row(id)) {
        const bool allowed = row->caster == Caster::ANY ||
                             (row->caster == Caster::OTHER && !bySelf) ||
                             (row->caster == Caster::SELF && bySelf);
        *result = allowed ? row->start(this, c.owner) : row->refusedResult;
        // Allowed or refused, a row ends the hit, and the damage in *d is dropped.
        return 1;
    }
    switch (id) {
        case 3028:
        case 3223:
        case 3228:
            *result = Call(H().startCharm, this, c.bullet->GetTeam());
            return 1;
        case 3103:
            *result = ChangeTeam(c.bullet->GetTeam());
            return 1;
        case 3106:
            // *d is replaced, so the weapon's damage and charges no longer matter. Any of the
            // flags 8, 16 and 32 makes it HP plus MP, 110 for a unit with 80 and 30; other units
            // get 0. Damage_Tail follows either way.
            if (classes & 0x38) {
                hitFlag = 0;
                *d = hp + mp;
            } else {
                *d = 0;
            }
            return 0;
        case 3114:
            *d = hp + mp;
            return 0;
        case 3316:
        case 3317:
            *d = (classes & 0x20) && !IsHero() ? hp + mp : 0;
            return 0;
        case 3218:
            Show_Effect_Code(this, SHOW_BOLT);
            // Returning here rather than breaking skips the createSFX call after the switch; the
            // damage goes on unchanged.
            return 0;
        case 3222:
        case 3242:
            // The damage is handed to the delayed strike instead of going on to Damage_Tail.
            if (!bySelf && StartDelayedStrike(c.owner, *d)) Show_Effect_Code(this, SHOW_STRIKE);
            return 1;
        case 3227:
        case 3451: {
            if (bySelf || !c.owner) return 1;
            // The owner pays one MP for each HP restored. With 60 of 100 HP, an owner with 25 MP
            // gives 25 and one with 70 MP gives 40.
            const i32 h = std::min(GetMaxHP() - hp, c.owner->GetMP());
            c.owner->ChangeMP(-h, 0);
            ChangeHP(h);
            Show_Effect_Code(this, SHOW_HEAL);
            Panel_Event_If_Selected(this, PANEL_VITALS);
            return 1;
        }
        case 3231: {
            Panel_Event_If_Selected(this, PANEL_VITALS);
            // The old value is kept to measure the real loss: 50 MP drained to 0 gives -50 as both
            // damage and result. 3513 drains the same way but reports 50 as the damage and 1 as
            // the result.
            const i32 before = mp;
            ChangeMP(-before, 0);
            *result = *c.damage = -(before - mp);
            return 1;
        }
        case 3513: {
            const i32 before = mp;
            ChangeMP(-before, 0);
            *c.damage = before - mp;
            *result = 1;
            return 1;
        }
        case 3243: {
            // An owner riding on this unit does not transform it when the unit is one of these
            // four kinds. An ownerless bullet changes nothing.
            const bool ridesOnMe = c.owner && c.owner->GetCarrierIndex() == InstanceIndex() &&
                                   Is_Kind_Of(ID(), {1112, 1115, 1137, 1142});
            if (c.owner && !bySelf && !ridesOnMe) *result = Call(H().startTransformation, this);
            return 1;
        }
        case 3261:
        case 3751:
        case 3402: {
            // The division drops the remainder: 100 gives 6, and anything from 0 to 14 gives 0.
            const i32 v = id == 3402 ? *d : *d / 15;
            *result = *c.damage = std::min<i32>(hp, v);
            // HP changes after the report is taken, because the report is limited by the HP the
            // unit had: 6 damage against 4 HP reports 4.
            ChangeHP(-v);
            return 1;
        }
        case 3325:
            // A unit that has no MP at all gains nothing and reports no damage, yet the result is
            // still 1.
            if (GetMaxMP() > 0) {
                ChangeMP(*d, 1);
                *c.damage = *d;
            }
            *result = 1;
            return 1;
        case 3601:
            // A carrier's first passenger may strengthen it as the unit itself may; other
            // passengers may not. The c.owner test keeps a null owner from matching a null
            // passenger.
            if (bySelf || (IsCarrier() && c.owner && GetFirstPassenger() == c.owner))
                *result = StartStrength();
            return 1;
        case 3995:
        case 3996: {
            if (c.bullet->GetTeam() != team) return 1;
            ObjectDef* b = c.bullet->GetDefinition();
            // The amount comes from the bullet's definition, not from *d, so the size percentage
            // and the charges do not alter it. 3995 gives it as MP, 3996 as HP.
            const i32 v = b ? b->GetDamage() : 0;
            if (id == 3995)
                ChangeMP(v, 0);
            else
                ChangeHP(v);
            Show_Effect_Code(this, SHOW_HEAL);
            Panel_Event_If_Selected(this, PANEL_CHANGED);
            *result = 1;
            return 1;
        }
        default:
            break;
    }
    // Reached by kinds with neither a row nor a case: the effect is chosen from the weapon and the
    // unit's definition, and the ordinary damage follows.
    if (Unit_Place_Hooks.createSFX && definition)
        Unit_Place_Hooks.createSFX(
            GetSFXDefByScenario(c.weapon->GetParamBC(), definition->GetParamBB(), 1), this);
    return 0;
}
