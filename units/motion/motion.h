// Motion tables: the shapes of one object kind by action, minor and frame,
// loaded from a .MOT file or built from a skeleton record's unit shapes.
#pragma once

#include "core/shape/shape.h"
#include "platform/types.h"

struct SkeletonRec;

constexpr i32 MOTION_HEADER_SIZE = 16;
constexpr i32 MOTION_NAME_SIZE = 8;
constexpr i32 SKELETON_MOTION_ACTIONS = 13;
constexpr i32 DIRECT_SHAPES = 42;
constexpr i32 DIRECT_ATTACK_SHAPES = 37;  // action 3; action 9 has the other 5
constexpr i32 UNLIMITED_MINORS = 2147483647;

struct MotionMinor {
    i32 frameCount;
    Shape** frames;
};

struct MotionAction {
    i32 minorCount;
    MotionMinor* minors;
};

class Motion {
  public:
    // Loads the motion file; one that cannot be opened leaves the motion
    // empty. A malformed file is fatal.
    Motion(i32 id, const char* fileName);
    // Builds the motion of a skeleton record.
    Motion(i32 skeletonId, const SkeletonRec& record);
    ~Motion();
    Motion(const Motion&) = delete;
    Motion& operator=(const Motion&) = delete;

    Shape* GetShape(i32 action, i32 minor, i32 frame) const;
    Shape* GetDirectShape(i32 action, i32 number) const;
    i32 GetMinorCount(i32 action) const;
    i32 GetFrameCount(i32 action, i32 minor) const;
    i32 GetActionCount() const { return actionCount; }
    // Built from a skeleton record: its attack rows follow the weapon held.
    bool IsSkeleton() const { return directShapes != nullptr; }

  private:
    void Load(i32 id, const char* fileName);
    MotionAction* Alloc_Actions(i32 count);

    i32 actionCount = 0;
    i32 nameCount = 0;
    i32 headerWord8 = 0;
    i32 headerWord12 = 0;
    MotionAction* actions_ = nullptr;
    Shape** directShapes = nullptr;
};

// The unit shape name "U%03d%s%02d" of a skeleton, action (1..13) and number.
void Unit_Shape_Name(char* out, i32 size, i32 skeletonId, i32 action, i32 number);

// Motions live in the game heap.
Motion* New_Motion_From_File(i32 id, const char* fileName);
Motion* New_Skeleton_Motion(i32 skeletonId, const SkeletonRec& record);
void Delete_Motion(Motion* motion);
