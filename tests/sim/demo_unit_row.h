// A definition row for a test's own ground unit kind in the looks of the
// demo's first tribe's worker (its motions, shadow and selection marker), so
// that it loads and draws like the demo's own kinds.
#pragma once

#include "core/defs/def_rows.h"
#include "tools/demo/demo_defs.h"
#include "tools/formats/def_row_writer.h"

inline DefRow Worker_Looks_Row(i32 id, i32 hp) {
    const DemoTribe& t = Demo_Tribes()[0];
    DefRow row = Unit_Row(id, "WK1");
    row.i32_at(UNIT_SHADOW_OFFSET, t.shadow)
        .i32_at(UNIT_SELECTOR_OFFSET, t.selector)
        .i32_at(137, 1)
        .i32_at(149, 7)
        .i32_at(153, 1)
        .i32_at(13, 2)
        .i32_at(21, 60)
        .i32_at(29, DEMO_TURN_RATE)
        .i32_at(49, hp);
    return row;
}
