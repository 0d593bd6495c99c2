// What the definitions loader hands to the subsystems that keep texts,
// buttons, items and the glow image, and to the motion tables. Filled at
// start-up by the owners; an empty hook accepts the row.
#pragma once

#include "platform/types.h"

struct ButtonDef;
struct ItemDef;
struct SkeletonRec;
class Motion;
class Shape;

struct DataLoadHooks {
    // The loading screen's progress bar.
    i32 (*drawProgress)(i32 percent) = nullptr;
    // Keeps a button entry; empty, the entry is only filled from the row.
    i32 (*addButtonList)(i32 buttonId, const u8* row, i32 size, ButtonDef* entry) = nullptr;
    i32 (*addUnitName)(i32 unitId, const u8* row, i32 size) = nullptr;
    i32 (*addResearchName)(i32 rowNumber, i32 id, const u8* row, i32 size) = nullptr;
    i32 (*addResearchName2)(i32 rowNumber, i32 id, const u8* row, i32 size) = nullptr;
    i32 (*addErrorMsgList)(i32 rowNumber, i32 id, const u8* row, i32 size) = nullptr;
    // Fills the item and its shop entry; empty, only the item is filled.
    i32 (*itemShopSetEntry)(i32 position, const u8* row, i32 size, ItemDef* item) = nullptr;
    // Empty counts as loaded.
    i32 (*loadGlowImage)() = nullptr;
    // Releases what loadGlowImage kept, when the data is freed.
    void (*freeGlowImage)() = nullptr;
};
extern DataLoadHooks Data_Load_Hooks;

// The motion tables, above this library. Empty: nothing is cleared, a
// skeleton motion counts as built, and no kind has a motion.
struct MotionHooks {
    void (*clearMotionTables)() = nullptr;
    Motion* (*createSkeletonMotion)(i32 skeletonId, const SkeletonRec* record) = nullptr;
    Motion* (*getMotion)(i32 id, const char* fileName) = nullptr;
    // The shape of a motion's action, minor and frame; empty: none.
    Shape* (*getShape)(Motion* motion, i32 action, i32 minor, i32 frame) = nullptr;
    // Drops the cached tile motions (category 0); empty: nothing cached.
    void (*freeTileMotions)() = nullptr;
    // The load lock: while set, no uncached motion is loaded. Empty: unlocked.
    i32 (*getLoadLock)() = nullptr;
    void (*setLoadLock)(i32 value) = nullptr;
};
extern MotionHooks Motion_Hooks;
