// Skeleton records: which unit shape numbers make each action, minor and
// frame of a kind whose motion table is built from shape names.
#pragma once

#include "platform/types.h"

constexpr i32 SKELETON_ACTIONS = 13;
constexpr i32 SKELETON_MINORS = 10;
constexpr i32 SKELETON_FRAMES = 4;
constexpr i32 MAX_SKELETONS = 50;

// Where each action's minors lie in a skeleton row, how many minors it has
// and how many frame codes each minor holds.
struct SkeletonActionLayout {
    i32 offset;
    i32 minors;
    i32 frames;
};
constexpr SkeletonActionLayout SKELETON_ROW_LAYOUT[SKELETON_ACTIONS] = {
    {4, 1, 1},  {5, 2, 1},  {7, 10, 4}, {47, 4, 1}, {51, 4, 1}, {55, 1, 1}, {56, 1, 1},
    {57, 1, 1}, {58, 1, 1}, {59, 1, 1}, {60, 1, 1}, {61, 1, 1}, {62, 1, 1},
};

struct SkeletonRec {
    i32 id;
    i32 actionCount;
    i32 minorCount[SKELETON_ACTIONS];
    i32 frameCount[SKELETON_ACTIONS][SKELETON_MINORS];
    i32 frameCode[SKELETON_ACTIONS][SKELETON_MINORS][SKELETON_FRAMES];
};

// Decodes a row of the skeleton table; a row that is not SKELETON_ROW_SIZE
// long gives its id and no actions. The row holds at least the id.
void Decode_Skeleton_Row(const u8* row, i32 size, SkeletonRec* out);

extern SkeletonRec* SkeletonTable[MAX_SKELETONS];
// 1 and the slot of the first record with the id; 0 and -1 when none has it.
i32 FindSkeletonIndex(i32 skeletonId, i32* index);
