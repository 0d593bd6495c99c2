// The start operations of the timed status effects, and the dispel that
// clears a set of them at once.
#include "units/status/status_effect.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hit.h"

namespace {

// Mask 1: confusion, charm, stun, root, weakness, boost or haste, mana burn,
// the display bit 0x400000 and mind link; mask 2: shrink and possessing.
constexpr i32 DISPELLED_1 = 0xF80069;
constexpr i32 DISPELLED_2 = 0x90;
constexpr i32 PANEL_DISPELLED = 6;  // the shown unit's information is redrawn
constexpr u32 LINK_SOURCE_RELEASE_SITE = 99995142;

// The table holds a row for every start's job.
const StatusEffect& Row(i32 job) {
    return *Find_Status_Effect(job);
}

}  // namespace

i32 Unit::StartWeakness() {
    const StatusEffect& e = Row(JOB_WEAKNESS);
    return Start_Status(e, e.count);
}

i32 Unit::StartStrength() {
    const StatusEffect& e = Row(JOB_STRENGTH);
    return Start_Status(e, e.count);
}

i32 Unit::StartProtection() {
    const StatusEffect& e = Row(JOB_PROTECTION);
    return Start_Status(e, e.count);
}

i32 Unit::StartAbsorption() {
    const StatusEffect& e = Row(JOB_ABSORPTION);
    return Start_Status(e, e.count);
}

i32 Unit::StartManaBurn() {
    const StatusEffect& e = Row(JOB_MANA_BURN);
    return Start_Status(e, e.count);
}

i32 Unit::StartSilence() {
    const StatusEffect& e = Row(JOB_SILENCE);
    return Start_Status(e, e.count);
}

i32 Unit::StartRoot() {
    const StatusEffect& e = Row(JOB_ROOT);
    return Start_Status(e, e.count);
}

i32 Unit::StartGroundRoot() {
    const StatusEffect& e = Row(JOB_GROUND_ROOT);
    return Start_Status(e, e.count);
}

i32 Unit::StartStun(i32 count) {
    return Start_Status(Row(JOB_STUN), count);
}

i32 Unit::StartGiant() {
    const StatusEffect& e = Row(JOB_GIANT);
    return Start_Status(e, e.count);
}

i32 Unit::StartShrink() {
    const StatusEffect& e = Row(JOB_SHRINK);
    return Start_Status(e, e.count);
}

i32 Unit::StartSlow() {
    const StatusEffect& e = Row(JOB_SLOW);
    return Start_Status(e, e.count);
}

i32 Unit::StartReflection() {
    const StatusEffect& e = Row(JOB_REFLECTION);
    return Start_Status(e, e.count);
}

i32 Unit::StartDamageShield() {
    const StatusEffect& e = Row(JOB_DAMAGE_SHIELD);
    return Start_Status(e, e.count);
}

i32 Unit::StartHaste() {
    const StatusEffect& e = Row(JOB_HASTE);
    return Start_Status(e, e.count);
}

i32 Unit::Dispel() {
    ClearEffect(DISPELLED_1, DISPELLED_2);
    if (K2Object* source = attachedObject) {
        attachedObject = nullptr;
        source->Release(0, LINK_SOURCE_RELEASE_SITE);
    }
    Panel_Event_If_Selected(this, PANEL_DISPELLED);
    return 1;
}
