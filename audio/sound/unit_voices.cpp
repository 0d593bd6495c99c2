/*
 * Turns a unit's definition into the ids of its voices by adding its row to the base of an id
 * range.
 */
#include "audio/sound/unit_voices.h"

#include "audio/sound/sound_table.h"
#include "core/defs/object_def.h"
#include "core/object/k2object.h"
#include "platform/clock.h"

namespace {

constexpr i32 UNIT_ROW_BASE = 1000;

i32 Unit_Row(ObjectDef* definition) {
    if (!definition) return 0;
    const i32 row = definition->GetID() - UNIT_ROW_BASE;
    // Kind 1007 is row 7. Kinds outside 1001..1768 get 0, which the play calls take as no sound.
    return row >= 1 && row <= SOUND_UNIT_ROWS ? row : 0;
}

i32 Pick(ObjectDef* definition, i32 first, i32 second) {
    const i32 row = Unit_Row(definition);
    if (!row) return 0;
    return (timeGetTime() & 1) ? first + row : second + row;
}

}  // namespace

i32 PickSelectSound(ObjectDef* definition) {
    return Pick(definition, SOUND_SELECT_VOICE_1, SOUND_SELECT_VOICE_2);
}

i32 PickOrderSound(ObjectDef* definition) {
    return Pick(definition, SOUND_ORDER_VOICE_1, SOUND_ORDER_VOICE_2);
}

i32 Death_Sound(K2Object* unit) {
    const i32 row = unit ? Unit_Row(unit->GetDefinition()) : 0;
    return row ? SOUND_DEATH + row : 0;
}
