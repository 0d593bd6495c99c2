/*
 * Keeps at most one motion for each definition id, so that objects of a kind share one set of
 * shapes. An id splits into a category and a slot, both checked against the definition tables
 * before the cache is touched. Get_Motion loads a missing motion on first use unless loading is
 * locked, while skeleton motions are built and added directly. The cache owns what it holds until
 * one of the free functions deletes it.
 */
#include "units/motion/motion_cache.h"

#include <strings.h>

#include <cstdio>

#include "core/defs/data_hooks.h"
#include "core/defs/definitions.h"
#include "core/defs/skeleton.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "engine/memory/game_alloc.h"

void* MotionScratch;

namespace {

// Id 12034 is category 12, slot 34.
constexpr i32 CATEGORY_SIZE = 1000;

struct Codes {
    i32 find;
    i32 add;
};
// Fatal codes of a slot beyond a category's capacity; categories without a
// table have none.
constexpr Codes CODES[DEF_CATEGORY_COUNT] = {
    {2053193, 2053219},
    {2053190, 2053216},
    {2053191, 2053217},
    {2053192, 2053218},
    {2053194, 2053220},
    {2053195, 2053221},
    {2053197, 2053222},
    {2053198, 2053223},
    {2053199, 2053224},
    {2053200, 2053225},
    {2053201, 2053226},
    {},
    {2053208, 2053235},
    {2053206, 2053231},
    {2053202, 2053227},
    {2053203, 2053228},
    {},
    {},
    {},
    {},
    {2053209, 2053236},
    {2053210, 2053237},
    {2053211, 2053238},
    {2053212, 2053239},
    {2053207, 2053232},
    {2053213, 2053240},
    {2053214, 2053241},
    {},
    {},
    {},
    {2053204, 2053229},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {},
    {2053205, 2053230},
};

Motion* Cache[DEF_CATEGORY_COUNT][CATEGORY_SIZE];
i32 LoadLock;

// The category of an id that has a table, else -1.
i32 Category_Of(i32 id) {
    i32 category = id / CATEGORY_SIZE;
    // The sign is tested on the id because division rounds toward zero: -5 would land in category
    // 0.
    return id >= 0 && category < DEF_CATEGORY_COUNT && Definition_Capacity(category) > 0 ? category
                                                                                         : -1;
}

void Free_Category(i32 category) {
    // Taken by reference so that the slot itself becomes null and a later Find_Motion does not
    // return a deleted motion.
    for (Motion*& motion : Cache[category]) {
        if (motion) Delete_Motion(motion);
        motion = nullptr;
    }
}

// Add_Motion returns 0 only for a category without a table; a slot beyond the capacity raises its
// own code there.
void Add_Or_Fatal(Motion* motion, i32 id, i32 code) {
    if (Add_Motion(motion, id)) return;
    std::snprintf(SystemErrorText, sizeof SystemErrorText, "Can't Add motion to list");
    System_Error_Msg(code);
}

}  // namespace

// Null means not loaded yet; an id outside the tables is an error.
Motion* Find_Motion(i32 id) {
    i32 category = Category_Of(id);
    if (category < 0) System_Error(2053215);
    i32 slot = id % CATEGORY_SIZE;
    if (slot >= Definition_Capacity(category)) System_Error(CODES[category].find);
    return Cache[category][slot];
}

i32 Add_Motion(Motion* motion, i32 id) {
    i32 category = Category_Of(id);
    if (category < 0) return 0;
    i32 slot = id % CATEGORY_SIZE;
    if (slot >= Definition_Capacity(category)) System_Error(CODES[category].add);
    // The slot takes ownership and its old pointer is not deleted, so it should be empty.
    // Get_Motion makes sure by looking first.
    Cache[category][slot] = motion;
    return 1;
}

Motion* Get_Motion(i32 id, const char* fileName) {
    // This name, in upper or lower case, stands for a kind without a motion, and it is tested
    // before the id is checked.
    if (fileName && strcasecmp(fileName, "NULL.MOT") == 0) return nullptr;
    Motion* cached = Find_Motion(id);
    // While locked, or without a file name, an uncached id gives null and no file is read.
    if (cached || LoadLock || !fileName) return cached;
    Motion* motion = New_Motion_From_File(id, fileName);
    // A motion whose file could not be opened is cached too, as an empty table, so the file is not
    // tried again.
    Add_Or_Fatal(motion, id, 34762525);
    return motion;
}

// Neither looks in the cache first nor heeds the load lock; the record must not be null.
Motion* Create_Skeleton_Motion(i32 skeletonId, const SkeletonRec* record) {
    Motion* motion = New_Skeleton_Motion(skeletonId, *record);
    Add_Or_Fatal(motion, skeletonId, 37262525);
    return motion;
}

// Only forgets the pointers. Free_All_Motions is the one that deletes the motions.
void Clear_Motion_Tables() {
    for (auto& category : Cache)
        for (Motion*& motion : category) motion = nullptr;
}

void Free_Tile_Motions() {
    Free_Category(0);
}

void Free_All_Motions() {
    for (i32 category = 0; category < DEF_CATEGORY_COUNT; ++category) Free_Category(category);
}

i32 Lock_Motion_Loading() {
    LoadLock = 1;
    return 1;
}

void Set_Motion_Load_Lock(i32 value) {
    LoadLock = value;
}

i32 Get_Motion_Load_Lock() {
    return LoadLock;
}

void Reset_Motion_Globals() {
    LoadLock = 0;
}

void Free_Motion_Scratch() {
    // Also lifts the load lock, even when there is no scratch block to free.
    LoadLock = 0;
    if (MotionScratch) Game_Delete(MotionScratch);
    MotionScratch = nullptr;
}

void Install_Motion_Hooks() {
    Motion_Hooks.clearMotionTables = Clear_Motion_Tables;
    Motion_Hooks.createSkeletonMotion = Create_Skeleton_Motion;
    Motion_Hooks.getMotion = Get_Motion;
    // Wraps the member call as a function that takes the motion first; that motion must not be
    // null.
    Motion_Hooks.getShape = [](Motion* motion, i32 action, i32 minor, i32 frame) {
        return motion->GetShape(action, minor, frame);
    };
    Motion_Hooks.freeTileMotions = Free_Tile_Motions;
    Motion_Hooks.getLoadLock = Get_Motion_Load_Lock;
    Motion_Hooks.setLoadLock = Set_Motion_Load_Lock;
}
