/*
 * Compares the row by address, so a copy of row 24 would not match; a null object shows nothing.
 */
#include "units/unit/can_show_sfx.h"

#include "core/object/k2object.h"
#include "core/tables/sfx_tables.h"

namespace {
constexpr u32 LIMITED_EFFECTS_BIT = 32;
constexpr i32 ALWAYS_SHOWN_CODE = 24;
}  // namespace

i32 CanShowSFXOn(K2Object* object, const SFXDef* row) {
    if (!object) return 0;
    if (!object->TestEffect(LIMITED_EFFECTS_BIT, 0)) return 1;
    return row == GetSFXDefByCode(ALWAYS_SHOWN_CODE) ? 1 : 0;
}
