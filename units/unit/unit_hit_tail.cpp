// The end of a damaging hit: the fire and wound visuals that the unit's
// state before the hit calls for, the shooter's mana burn, and the damage
// taken from HP (or MP, or turned into healing).
#include <algorithm>

#include "core/defs/object_def.h"
#include "core/tables/sfx_tables.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hit.h"
#include "units/unit/unit_place_hooks.h"

namespace {

constexpr u32 WOUNDED = 0x200;
constexpr u32 MANA_BURN = 0x200000;
constexpr u32 DAMAGE_HEALS = 0x4000000;
constexpr u32 TRANSFORMED = 0x10000000;
constexpr i32 FIRE_CODE = 34;         // + the stage
constexpr i32 TURRET_FIRE_CODE = 67;  // + the stage

// The stage of a structure's HP: 3 at a fifth of the maximum or less, 2 at
// 35%, 1 at 60%, else 0.
u8 Stage_Of(i32 hp, i32 maximum) {
    if (hp * 5 <= maximum) return 3;
    if (hp * 20 <= maximum * 7) return 2;
    if (hp * 5 <= maximum * 3) return 1;
    return 0;
}

}  // namespace

void Unit::Show_Damage_Stage() {
    const u8 stage = Stage_Of(hp, definition ? definition->GetMaxHP() : 0);
    if (stage == 0) {
        damageStage = 0;
        return;
    }
    if (stage <= damageStage) return;
    effects1 |= WOUNDED;
    damageStage = stage;
    Show_Effect_Code(
        this,
        (Is_Kind_Of(ID(), {1517, 1526, 1531, 1539, 1545, 1546}) ? TURRET_FIRE_CODE : FIRE_CODE) +
            stage);
}

i32 Unit::Damage_Tail(const HitContext& c, i32 d) {
    if (c.owner == this) return 0;
    const i32 maximum = definition ? definition->GetMaxHP() : 0;
    if (IsStructure()) {
        Show_Damage_Stage();
    } else if (hp * 5 <= maximum * 3 && !(effects1 & WOUNDED)) {
        effects1 |= WOUNDED;
        if (Unit_Place_Hooks.createSFX && definition)
            Unit_Place_Hooks.createSFX(
                GetSFXDefByScenario(c.weapon->GetParamBC(), definition->GetParamBB(), 2), this);
    }
    const i32 dealt = std::min(d, hp + mp);
    if (c.owner && c.owner->GetLifeState() == 0 && c.owner->TestEffect(MANA_BURN, 0))
        c.owner->ChangeMP(-dealt, 0);
    if (effects1 & TRANSFORMED) d = static_cast<i32>(static_cast<float>(d) * 0.6f);
    *c.damage = dealt;
    if (effects1 & DAMAGE_HEALS)
        ChangeHP(d);
    else if (c.bullet->ID() == MANA_BULLET)
        ChangeMP(-d, 1);
    else
        ChangeHP(-d);
    return dealt;
}
