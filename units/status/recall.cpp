// The recall spell: a unit of the caster's team goes to a free place by the
// caster at once, with a flash where it leaves and where it lands.
#include "core/tables/sfx_tables.h"
#include "units/unit/unit.h"
#include "units/unit/unit_place_hooks.h"
#include "world/place/placement.h"

namespace {

constexpr i32 RECALL_FLASH = 90;
constexpr i32 RECALL_SOUND = 451;
constexpr i32 NOT_STRICT = 0;

void Flash_At(u32 xy, i32 z) {
    if (Unit_Place_Hooks.createSFXAt)
        Unit_Place_Hooks.createSFXAt(GetSFXDefByCode(RECALL_FLASH), xy, z);
}

}  // namespace

i32 Unit::RecallToOwner(K2Object* owner) {
    if (IsStructure() || !owner || owner->GetLifeState() == LIFE_DEAD ||
        owner->GetTeam() != GetTeam() || IsRiding())
        return 0;
    Flash_At(Pack_XY(x, y), z);
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(RECALL_SOUND, this);
    i16 at[3];
    owner->GetPosition(at);
    MapPos place{};
    // The flash and the sound have told the player; the unit stays.
    if (!Map_FindPlaceNear(Pack_XY(at[0], at[1]), at[2], ID(), &place, NOT_STRICT)) return 0;
    SetPosition(place.xy, place.z);
    Flash_At(Pack_XY(x, y), z);
    return 1;
}
