/*
 * Turns skeleton rows into counted records of actions, minors and frame codes, and finds a record
 * in the shared table by scanning for its id.
 */
#include "core/defs/skeleton.h"

#include <cstring>

#include "core/defs/def_rows.h"
#include "core/defs/le_bytes.h"

SkeletonRec* SkeletonTable[MAX_SKELETONS];

void Decode_Skeleton_Row(const u8* row, i32 size, SkeletonRec* out) {
    std::memset(out, 0, sizeof *out);
    out->id = Peek_I32(row);
    if (size != SKELETON_ROW_SIZE) return;
    for (i32 a = 0; a < SKELETON_ACTIONS; ++a) {
        const SkeletonActionLayout& layout = SKELETON_ROW_LAYOUT[a];
        if (row[layout.offset] == 0) continue;
        ++out->actionCount;
        for (i32 m = 0; m < layout.minors; ++m) {
            // Minors lie back to back, layout.frames bytes each: minor 3 of action 2 starts at 7 +
            // 3 * 4 = 19.
            const u8* minor = row + layout.offset + m * layout.frames;
            if (minor[0] == 0) continue;
            ++out->minorCount[a];
            for (i32 f = 0; f < layout.frames; ++f) {
                if (minor[f] == 0) continue;
                ++out->frameCount[a][m];
                out->frameCode[a][m][f] = minor[f];
            }
        }
    }
}

i32 FindSkeletonIndex(i32 skeletonId, i32* index) {
    for (i32 i = 0; i < MAX_SKELETONS; ++i) {
        // An empty slot is passed over rather than taken as the end, so records may have gaps
        // between them.
        if (SkeletonTable[i] && SkeletonTable[i]->id == skeletonId) {
            *index = i;
            return 1;
        }
    }
    *index = -1;
    return 0;
}
