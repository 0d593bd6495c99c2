// The definition values and id classes the manufacturing list plans with.
#pragma once

#include "core/defs/definitions.h"
#include "core/shell/shell_globals.h"
#include "platform/types.h"

// A definition the list names; a missing one is fatal.
inline const ObjectDef* Mfg_Def(i32 id) {
    return Load_Definition(static_cast<u16>(id));
}
inline i32 Mfg_BuildTime(i32 id) {
    return Mfg_Def(id)->GetBuildTime();
}
inline i32 Mfg_Population(i32 id) {
    return Mfg_Def(id)->GetPopulation();
}
inline i32 Mfg_Now() {
    return static_cast<i32>(GameTick);
}

// A structure made by converting another structure.
constexpr u8 REQ_KIND_CONVERTED = 3;
// Tribe 0's centre needs its gate beside it.
constexpr i32 CENTRE_GATE = 1548;

inline bool Mfg_IsUnit(i32 id) {
    return id >= 1001 && id <= 1500;
}
inline bool Mfg_IsStructure(i32 id) {
    return id >= 1501 && id <= 1999;
}
// The ordinary housings of the three tribes and the lair.
inline bool Mfg_IsHousing(i32 id) {
    return id == 1507 || id == 1510 || id == 1541 || id == 1524;
}

// The number saturated into 32 bits.
inline i32 Mfg_Saturate(i64 v) {
    if (v > 2147483647) return 2147483647;
    if (v < -2147483647 - 1) return -2147483647 - 1;
    return static_cast<i32>(v);
}
// Whole units toward zero; NaN gives 0, the rest saturates.
inline i32 Mfg_Trunc(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<i32>(v);
}
