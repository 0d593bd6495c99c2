/*
 * Turns score values into bar lengths relative to the largest, and a hero's name and level into
 * text for a fixed slot.
 */
#include "screens/score/score_scale.h"

#include <cstdio>
#include <cstring>

#include "ai/team/team_result.h"
#include "ui/lists/tree_helpers.h"

// Works in place: with full at 90, the values 50, 200 and -3 become 22, 90 and 0.
i32 Score_ScaleToMax(i32* values, i32 count, i32 full) {
    if (values == nullptr || count < 1) return 0;
    i32 best = values[0];
    for (i32 i = 1; i < count; ++i)
        if (values[i] > best) best = values[i];
    for (i32 i = 0; i < count; ++i) {
        // Totals of a long game pass what 32 bits can hold once multiplied.
        values[i] = best > 0 && values[i] > 0
                        ? static_cast<i32>(static_cast<i64>(values[i]) * full / best)
                        : 0;
    }
    return 1;
}

i32 Score_Hero_Text(char out[SCORE_TEXT_SIZE], const char* name, i32 level) {
    if (level < 0) {
        std::snprintf(out, SCORE_TEXT_SIZE, "0");
        return 1;
    }
    char full[RESULT_TEXT_SIZE + 16];
    std::snprintf(full, sizeof full, "%.*s(%d)", RESULT_TEXT_SIZE - 1, name ? name : "", level);
    // The copy below relies on this cut to fit the slot.
    Truncate_DBCS_String(full, SCORE_TEXT_SIZE);
    std::memcpy(out, full, std::strlen(full) + 1);
    return 1;
}
