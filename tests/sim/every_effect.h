// One row of every screen effect kind as one list, started on every unit of
// the demo battle now and then: the tests of running and saving effects on
// real units share it.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/shell_globals.h"
#include "core/tables/sfx_tables.h"
#include "effects/sfx/sfx.h"
#include "effects/sfx/sfx_rows.h"
#include "tools/formats/sfx_row_writer.h"

namespace every_effect {

constexpr u32 EFFECT_EVERY = 250;

// One row of every kind that has a starter or an empty one, all on the owner.
inline std::vector<SFXDef> Every_Kind() {
    const std::string bytes = Sfx_List({
        SfxRow(SFX_LIGHT)
            .variety(SFX_LIGHT_MAP)
            .owner(SFX_OWNER_THIS)
            .id(SFX_GLOW_DEFINITION)
            .loop(SFX_LOOP_TIME, 40)
            .size(80, 20)
            .color(255, 200, 100, 20, 40, 255)
            .intensity(1, 3),
        SfxRow(SFX_LIGHT)
            .variety(SFX_LIGHT_LOCAL)
            .owner(SFX_OWNER_THIS)
            .loop(SFX_LOOP_DIE, 0)
            .size(120, 120)
            .color(200, 255, 200, 200, 255, 200)
            .intensity(1, 1),
        SfxRow(SFX_FADE_OUT)
            .owner(SFX_OWNER_UNIT)
            .loop(SFX_LOOP_TIME, 30)
            .color(255, 255, 255, 64, 64, 96)
            .intensity(1, 1),
        SfxRow(SFX_FADE_IN)
            .owner(SFX_OWNER_MAP)
            .loop(SFX_LOOP_TIME, 20)
            .color(64, 64, 96, 255, 255, 255)
            .intensity(1, 1),
        SfxRow(SFX_FLICKER)
            .owner(SFX_OWNER_THIS)
            .loop(SFX_LOOP_COUNT, 5)
            .color(255, 80, 80, 0, 0, 0)
            .intensity(4, 0)
            .delay(3),
        SfxRow(SFX_TEXTURE_ANIM)
            .owner(SFX_OWNER_THIS)
            .loop(SFX_LOOP_TIME, 60)
            .tex(SFX_GLOW_DEFINITION)
            .cut_delay(3)
            .color(255, 255, 120, 0, 0, 0)
            .light_blend(1),
        SfxRow(SFX_KEY_ANIM)
            .owner(SFX_OWNER_THIS)
            .loop(SFX_LOOP_COUNT, 4)
            .key_id(SFX_GLOW_DEFINITION)
            .key_shape(1, 1, 0),
        SfxRow(SFX_SMOKE).owner(SFX_OWNER_THIS),
        SfxRow(SFX_FIRE),
        SfxRow(SFX_ANIMATION),
        SfxRow(SFX_MOTION_BLUR),
        SfxRow(SFX_UNIT_STATE),
        // Trailing fountain drops for 30 ticks; sunlight rays that fade over
        // 20 steps.
        SfxRow(SFX_BATCH_ANIM)
            .variety(SFX_TRAIL_BLUR)
            .owner(SFX_OWNER_THIS)
            .id(SFX_GLOW_DEFINITION)
            .loop(SFX_LOOP_TIME, 30)
            .size(6, 2)
            .size_y(3, 0)
            .color(255, 220, 120, 255, 80, 0)
            .batch(SFX_BATCH_TYPE_FOUNTAIN, 6, 3)
            .spread(80, 0)
            .delay(7),
        SfxRow(SFX_BATCH_ANIM)
            .variety(SFX_BATCH_LIGHT_EXPLOSION)
            .owner(SFX_OWNER_THIS)
            .id(SFX_GLOW_DEFINITION)
            .loop(SFX_LOOP_TIME, 20)
            .size(24, 8)
            .color(255, 255, 255, 80, 80, 255)
            .batch(SFX_BATCH_TYPE_SUNLIGHT, 8, 4)
            .spread(120, 0)
            .start_spread(6),
    });
    std::vector<SFXDef> rows(bytes.size() / sizeof(SFXDef));
    std::memcpy(rows.data(), bytes.data(), bytes.size());
    return rows;
}

// Starts the list on every unit on the ticks it is due.
inline void Start_Effects_If_Due(const std::vector<SFXDef>& rows) {
    if (GameTick % EFFECT_EVERY != 10) return;
    for (i32 i = 0; i < MAX_INSTANCES; ++i)
        if (InstTbl[i] && InstTbl[i]->IsUnit()) Create_SFX(rows.data(), InstTbl[i]);
}

}  // namespace every_effect
