// The hit points, magic points and site amounts a map sets on its preset
// units. The percentages come from the map file: results stay inside the
// range the record holds rather than wrap.
#include "core/defs/object_def.h"
#include "units/unit/unit.h"

namespace {

constexpr i32 DEFAULT_SITE_AMOUNT = 4000;
constexpr i32 KI_ORE_LARGE = 1559;

i16 Clamp_I16(i64 v) {
    return static_cast<i16>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}

}  // namespace

void Unit::ScaleHP(i32 percent) {
    const i64 scaled = static_cast<i64>(hp) * percent / 100;
    hp = Clamp_I16(scaled < 1 ? 1 : scaled);
}

void Unit::SetMPPercent(i32 percent) {
    const i32 maximum = definition ? definition->GetMaxMP() : 0;
    mp = Clamp_I16(static_cast<i64>(percent) * maximum / 100);
}

void Unit::SetSiteAmount(i32 amount) {
    i32 kiOre = amount;
    i32 orePlace = amount;
    if (amount == DEFAULT_SITE_AMOUNT) {
        kiOre = ID() == KI_ORE_LARGE ? 2000 : 1800;
        orePlace = 2000;
    }
    SetKiOreAmount(kiOre);
    SetOrePlaceAmount(orePlace);
}
