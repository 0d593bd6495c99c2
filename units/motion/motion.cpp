/*
 * Builds, looks up and frees the table of shapes that belongs to one object kind. A table comes
 * either from a motion file, with one shape per minor, or from a skeleton record, with several
 * frames per minor and a separate flat array for actions 3 and 9. Blocks come zero-filled from the
 * game heap, and both the lookups and the destructor rely on those zero counts and null pointers.
 * Actions, minors and frames count from 1 for callers and from 0 in the arrays. Running out of
 * memory or meeting malformed data is fatal, but a motion file that cannot be opened leaves an
 * empty table.
 */
#include "units/motion/motion.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "core/defs/definitions.h"
#include "core/defs/le_bytes.h"
#include "core/defs/skeleton.h"
#include "core/shell/fatal_error.h"
#include "engine/base/game_services.h"
#include "engine/files/file_layer.h"
#include "engine/memory/game_alloc.h"

namespace {

// The position in this list is the action number less one, so the order must not change: action 3
// is "a0" and action 9 is "sa".
constexpr const char* ACTION_CODES[SKELETON_MOTION_ACTIONS] = {
    "s0", "m0", "a0", "d0", "r0", "w0", "sm", "ms", "sa", "as", "b0", "rd", "sr"};
constexpr i32 ATTACK_ACTION = 3;
constexpr i32 SPECIAL_ACTION = 9;

// Declared apart from its body because GCC does not accept a trailing attribute on a definition.
// The attribute makes the compiler check the arguments against the format.
[[noreturn]] void Fatal(i32 code, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Fatal(i32 code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(SystemErrorText, sizeof SystemErrorText, format, args);
    va_end(args);
    System_Error_Msg(code);
}

// Null for no bytes.
void* Alloc_Or_Fatal(u64 bytes, i32 code, const char* text) {
    if (bytes == 0) return nullptr;
    // A size over 32 bits counts as a failed allocation, since the cast would otherwise cut it
    // down to a small block.
    void* block = bytes <= 0xFFFFFFFFu ? Game_New(static_cast<u32>(bytes)) : nullptr;
    if (!block) Fatal(code, "%s", text);
    // The zeros let a partly filled table be read: an untouched minor has no frames and a null
    // pointer.
    std::memset(block, 0, bytes);
    return block;
}

// A file whose counts are negative, run past its end, or whose names do not
// cover every minor is refused before anything is allocated for it.
void Check_Counts(FileHandle h, const char* fileName, i32 actions, i32 names) {
    const i64 length = File_Length(h);
    // The sum is done in 64 bits so that large counts cannot wrap. Two actions and five names need
    // 16 + 8 + 40 = 64 bytes.
    bool sound = actions >= 0 && names >= 0 &&
                 MOTION_HEADER_SIZE + 4 * i64(actions) + MOTION_NAME_SIZE * i64(names) <= length;
    i64 minors = 0;
    for (i32 a = 0; sound && a < actions; ++a) {
        u8 word[4];
        sound = Read_File_Any(h, word, 4) == 4 && Peek_I32(word) >= 0;
        minors += sound ? Peek_I32(word) : 0;
    }
    // Load takes one name for each minor, so more minors than names would carry it past the end of
    // the name buffer.
    if (!sound || minors > names) {
        Close_File(h);
        Fatal(7762330, "Broken MOT file[%s]\n", fileName);
    }
    // The counts were read only to be checked; Load reads them again from the same place.
    Seek_File(h, MOTION_HEADER_SIZE, 0);
}

// Null while no shape library is hooked in.
Shape* Load_Shape(const char* name, i32 textured) {
    return LoadShape_Hook ? LoadShape_Hook(name, textured) : nullptr;
}

// The minor is used only in the error text; the name is made from the number. A null shape is
// accepted only while no shape library is hooked in.
Shape* Load_Unit_Shape(i32 skeletonId, i32 action, i32 minor, i32 number) {
    char name[16];
    Unit_Shape_Name(name, sizeof name, skeletonId, action, number);
    Shape* shape = Load_Shape(name, 0);
    if (!shape && LoadShape_Hook)
        Fatal(3827262, "Can't Load shape( ID:%d, major:%d, minor:%d )", skeletonId, action - 1,
              minor);
    return shape;
}

}  // namespace

// Skeleton 5, action 3 and number 12 give "U005a012". Only the last three digits of the skeleton
// id are used, and the action must be 1 to 13 because it indexes the code list.
void Unit_Shape_Name(char* out, i32 size, i32 skeletonId, i32 action, i32 number) {
    std::snprintf(out, static_cast<std::size_t>(size), "U%03d%s%02d", skeletonId % 1000,
                  ACTION_CODES[action - 1], number);
}

MotionAction* Motion::Alloc_Actions(i32 count) {
    return static_cast<MotionAction*>(Alloc_Or_Fatal(u64(count) * sizeof(MotionAction), 77636552,
                                                     "major Alloc_Mem_Ptr failed\n"));
}

Motion::Motion(i32 id, const char* fileName) {
    Load(id, fileName);
}

void Motion::Load(i32 id, const char* fileName) {
    // Only ids 0 to 999, the motion cache's category 0, can load textured, and three of them are
    // excepted.
    const i32 textured =
        Textured_Shapes && id >= 0 && id <= 999 && id != 10 && id != 110 && id != 210;
    FileHandle h = Open_File(fileName, nullptr);
    // Not fatal: the text is left in SystemErrorText and the action count stays 0, so GetShape
    // returns null for every request.
    if (h == -1) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText, "Motion File Opening failed[%s]\n",
                      fileName);
        return;
    }
    u8 header[MOTION_HEADER_SIZE];
    i32 got = Read_File_Any(h, header, MOTION_HEADER_SIZE);
    if (got != MOTION_HEADER_SIZE) {
        Close_File(h);
        Fatal(7762325, "_read MOTFileHeader Failed - readCount : %d '%s'\n", got, fileName);
    }
    const i32 actions = Peek_I32(header);
    const i32 names = Peek_I32(header + 4);
    Check_Counts(h, fileName, actions, names);
    actionCount = actions;
    nameCount = names;
    headerWord8 = Peek_I32(header + 8);
    headerWord12 = Peek_I32(header + 12);
    actions_ = Alloc_Actions(actions);
    // The extra byte keeps the size above zero, so a file without actions still gets a block for
    // Game_Delete below. The name buffer does the same.
    u8* minorCounts = static_cast<u8*>(
        Alloc_Or_Fatal(4 * u64(actions) + 1, 7746887, "minorCountBuf Alloc_Mem_Ptr failed\n"));
    got = Read_File_Any(h, minorCounts, 4 * static_cast<u32>(actions));
    if (got != 4 * actions) Fatal(7968574, "_read minorCountBuf failed - readCount: %d \n", got);
    u8* shapeNames = static_cast<u8*>(Alloc_Or_Fatal(u64(MOTION_NAME_SIZE) * names + 1, 47736552,
                                                     "shapeNameBuf Alloc_Mem_Ptr failed\n"));
    if (Read_File_Any(h, shapeNames, MOTION_NAME_SIZE * static_cast<u32>(names)) !=
        MOTION_NAME_SIZE * names)
        Fatal(47736265, "_read shapeNameBuf failed\n");

    // Names lie in one flat run, by action and then minor, so this index is never reset. Counts of
    // 2, 0 and 1 give names 0 and 1 to the first action and name 2 to the third.
    i32 next = 0;
    for (i32 a = 0; a < actions; ++a) {
        MotionAction& action = actions_[a];
        action.minorCount = Peek_I32(minorCounts + 4 * a);
        if (action.minorCount == 0) continue;
        action.minors =
            static_cast<MotionMinor*>(Alloc_Or_Fatal(u64(action.minorCount) * sizeof(MotionMinor),
                                                     47337262, "Can't Alloc Mem. Motion, 1356\n"));
        for (i32 m = 0; m < action.minorCount; ++m) {
            MotionMinor& minor = action.minors[m];
            minor.frameCount = 1;
            minor.frames = static_cast<Shape**>(
                Alloc_Or_Fatal(sizeof(Shape*), 47337263, "shape Alloc_Mem_Ptr failed \n"));
            // The extra zero byte ends a name that fills all eight characters.
            char name[MOTION_NAME_SIZE + 1] = {};
            std::memcpy(name, shapeNames + MOTION_NAME_SIZE * next++, MOTION_NAME_SIZE);
            Shape* shape = Load_Shape(name, textured);
            if (!shape && LoadShape_Hook) Fatal(47772643, "Create_Shape failed\n");
            // The definition holds a percentage, so 80 scales the shape's box by 0.8.
            if (shape)
                shape->ScaleBox(static_cast<float>(
                                    Load_Definition(static_cast<u16>(id))->GetShapeScalePercent()) *
                                0.01f);
            minor.frames[0] = shape;
        }
    }
    Close_File(h);
    Game_Delete(minorCounts);
    Game_Delete(shapeNames);
}

Motion::Motion(i32 skeletonId, const SkeletonRec& record) {
    actionCount = SKELETON_MOTION_ACTIONS;
    actions_ = Alloc_Actions(SKELETON_MOTION_ACTIONS);
    directShapes = static_cast<Shape**>(
        Alloc_Or_Fatal(DIRECT_SHAPES * sizeof(Shape*), 77636552, "major Alloc_Mem_Ptr failed\n"));
    // Slots 0 to 36 hold attack numbers 1 to 37, and slots 37 to 41 hold special numbers 1 to 5.
    // Slot 40, for example, is special number 40 - 37 + 1 = 4. GetDirectShape reverses this
    // mapping.
    for (i32 k = 0; k < DIRECT_SHAPES; ++k) {
        const bool attack = k < DIRECT_ATTACK_SHAPES;
        const i32 action = attack ? ATTACK_ACTION : SPECIAL_ACTION;
        const i32 number = attack ? k + 1 : k - DIRECT_ATTACK_SHAPES + 1;
        directShapes[k] = Load_Unit_Shape(skeletonId, action, number - 1, number);
    }
    for (i32 a = 1; a <= SKELETON_MOTION_ACTIONS; ++a) {
        // These two rows keep a minor count of 0, so GetShape finds nothing in them; their shapes
        // are reached through GetDirectShape.
        if (a == ATTACK_ACTION || a == SPECIAL_ACTION) continue;
        MotionAction& action = actions_[a - 1];
        action.minorCount = record.minorCount[a - 1];
        if (action.minorCount == 0) continue;
        action.minors = static_cast<MotionMinor*>(Alloc_Or_Fatal(
            u64(action.minorCount) * sizeof(MotionMinor), 372661, "minor Alloc_Mem_Ptr failed\n"));
        for (i32 m = 0; m < action.minorCount; ++m) {
            MotionMinor& minor = action.minors[m];
            minor.frameCount = record.frameCount[a - 1][m];
            if (minor.frameCount == 0) continue;
            minor.frames = static_cast<Shape**>(Alloc_Or_Fatal(
                u64(minor.frameCount) * sizeof(Shape*), 3726655, "frame Alloc_Mem_Ptr failed\n"));
            // The record's frame code, not the frame's position, is the number in the shape name.
            for (i32 f = 0; f < minor.frameCount; ++f)
                minor.frames[f] = Load_Unit_Shape(skeletonId, a, m, record.frameCode[a - 1][m][f]);
        }
    }
}

// Deletes every entry of the table, so each one must be a shape of its own. The null tests cover
// an empty motion, actions without minors and minors without frames.
Motion::~Motion() {
    for (i32 a = 0; actions_ && a < actionCount; ++a) {
        MotionAction& action = actions_[a];
        for (i32 m = 0; action.minors && m < action.minorCount; ++m) {
            MotionMinor& minor = action.minors[m];
            for (i32 f = 0; minor.frames && f < minor.frameCount; ++f) delete minor.frames[f];
            if (minor.frames) Game_Delete(minor.frames);
        }
        if (action.minors) Game_Delete(action.minors);
    }
    if (actions_) Game_Delete(actions_);
    if (directShapes) {
        for (i32 k = 0; k < DIRECT_SHAPES; ++k) delete directShapes[k];
        Game_Delete(directShapes);
    }
}

// Anything out of range gives null instead of an error, so callers can probe for optional
// pictures. Action 2, minor 1, frame 3 reads actions_[1].minors[0].frames[2].
Shape* Motion::GetShape(i32 action, i32 minor, i32 frame) const {
    if (action <= 0 || action > actionCount || minor <= 0 || frame <= 0) return nullptr;
    const MotionAction& a = actions_[action - 1];
    if (minor > a.minorCount) return nullptr;
    const MotionMinor& m = a.minors[minor - 1];
    return frame <= m.frameCount ? m.frames[frame - 1] : nullptr;
}

// A zero action or number, or an action past the count, quietly gives null. Other misuse is an
// error: a motion without direct shapes, an action other than 3 or 9, a number outside 1 to 37 or
// 1 to 5, or an empty slot. Action 9 with number 2 reads slot 37 + 2 - 1 = 38.
Shape* Motion::GetDirectShape(i32 action, i32 number) const {
    if (action == 0 || action > actionCount || number == 0) return nullptr;
    if (!directShapes) System_Error(8769876);
    i32 slot = 0;
    if (action == ATTACK_ACTION) {
        if (number < 1 || number > DIRECT_ATTACK_SHAPES) System_Error(9786987);
        slot = number - 1;
    } else if (action == SPECIAL_ACTION) {
        if (number < 1 || number > DIRECT_SHAPES - DIRECT_ATTACK_SHAPES) System_Error(9786987);
        slot = DIRECT_ATTACK_SHAPES + number - 1;
    } else {
        System_Error(897550);
    }
    if (!directShapes[slot]) System_Error(32150);
    return directShapes[slot];
}

i32 Motion::GetMinorCount(i32 action) const {
    // The rows of these actions are empty in a skeleton motion, so their stored count would
    // wrongly say there is nothing to show. GetDirectShape checks the number instead.
    if (directShapes && (action == ATTACK_ACTION || action == SPECIAL_ACTION))
        return UNLIMITED_MINORS;
    return action >= 1 && action <= actionCount ? actions_[action - 1].minorCount : 0;
}

i32 Motion::GetFrameCount(i32 action, i32 minor) const {
    if (action < 1 || action > actionCount) return 0;
    const MotionAction& a = actions_[action - 1];
    return minor >= 1 && minor <= a.minorCount ? a.minors[minor - 1].frameCount : 0;
}

Motion* New_Motion_From_File(i32 id, const char* fileName) {
    void* block = Alloc_Or_Fatal(sizeof(Motion), 77636552, "major Alloc_Mem_Ptr failed\n");
    // Built in a game heap block because Delete_Motion returns the memory with Game_Delete; a
    // motion from plain new must not be passed there.
    return new (block) Motion(id, fileName);
}

Motion* New_Skeleton_Motion(i32 skeletonId, const SkeletonRec& record) {
    void* block = Alloc_Or_Fatal(sizeof(Motion), 77636552, "major Alloc_Mem_Ptr failed\n");
    return new (block) Motion(skeletonId, record);
}

// The motion must not be null. A cache slot that points to it has to be cleared by the caller, as
// Free_Category does.
void Delete_Motion(Motion* motion) {
    motion->~Motion();
    Game_Delete(motion);
}
