// The motion cache: one motion per definition id, shared by every object of
// the kind, in per-category tables like the definitions'.
#pragma once

#include "platform/types.h"
#include "units/motion/motion.h"

// The motion of the id: cached, else loaded from the file and cached. None
// for "NULL.MOT" (any case), and none for an uncached id while loading is
// locked.
Motion* Get_Motion(i32 id, const char* fileName);
Motion* Create_Skeleton_Motion(i32 skeletonId, const SkeletonRec* record);
Motion* Find_Motion(i32 id);
i32 Add_Motion(Motion* motion, i32 id);

void Clear_Motion_Tables();
void Free_Tile_Motions();
void Free_All_Motions();

i32 Lock_Motion_Loading();
void Set_Motion_Load_Lock(i32 value);
i32 Get_Motion_Load_Lock();
void Reset_Motion_Globals();
// A scratch block some drawing code may park here; freed with the lock reset.
extern void* MotionScratch;
void Free_Motion_Scratch();

// Lets the definitions loader reach the motion cache.
void Install_Motion_Hooks();
