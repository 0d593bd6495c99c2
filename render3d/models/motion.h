// Keyframed motions of a model's frames: one track per animated frame, one
// complete key per animation frame. A motion is private to one model (bound to
// its frames by name) or shared: registered once by name, it poses any model
// through the 14 skeleton frames.
#pragma once

#include "platform/types.h"
#include "render3d/math/matrix.h"
#include "render3d/models/model.h"

constexpr i32 MOTION_NAME_SIZE = 30;
constexpr i32 MOTION_REGISTRY_SIZE = 1000;
constexpr i32 MOTION_REGISTRY_NAME_SIZE = 20;
constexpr i32 MOTION_FIRST_SHARED_ID = 1000;
constexpr i32 MOTION_BASE_CACHE_SIZE = 50;
// Tracks built from timed keys hold this many frames.
constexpr i32 MOTION_BUILT_KEYS = 130;

// The frames every character model names the same way, in skeleton order.
extern const char* const SkeletonNames[SKELETON_SIZE];

struct MotionKey {
    float* rotation;     // nine floats: rows 0..2 of the 3x3 part, or null
    float* translation;  // three floats, or null
};

struct MotionTrack {
    i32 keyCount;
    char name[MOTION_NAME_SIZE];  // the frame it animates
    Matrix34* target;             // that frame's current matrix, or null
    MotionKey* keys;
    i32 keysHeld;  // the length of keys, which keyCount never exceeds
};

struct Motion3D {
    i32 frameCount;
    i32 currentFrame;
    i32 trackCount;
    MotionTrack* tracks;
    Model* model;  // the model whose frames the tracks are bound to, or null
    Motion3D* base;
    char boneSetName[MOTION_NAME_SIZE];
    MotionTrack** skeletonTracks;  // SKELETON_SIZE entries, or null

    i32 Set_Frame(i32 frame);
    i32 Get_Key(Matrix34* out);
    MotionTrack* Get_Tracks();
};

// A key read from an animation: its time and up to four values.
struct TimedKey {
    i32 time;
    float values[4];
};

struct TimedKeyList {
    i32 type;
    i32 count;
    TimedKey* keys;  // sorted by time
};

Motion3D* Motion3D_Load(Model* model, const char* name);
Motion3D* Motion3D_Open(const char* name, i32 withSkeleton);
// The motion cached under a bone-set name, opened and cached on a miss.
Motion3D* Motion3D_Base(const char* name);

i32 Motion3D_Register(const char* name);
i32 Motion3D_Free_All();
// The registered motion of a shared id, or null.
Motion3D* Motion3D_Shared(i32 id);

i32 Model_Apply_Shared_Motion(Model* model, Motion3D* motion, i32 frame);
void Motion3D_Destroy(Motion3D* motion);

void MotionTrack_Build(MotionTrack* track, const char* name, Matrix34* target,
                       const TimedKeyList* rotation, const TimedKeyList* position,
                       const TimedKeyList* scale);
void Motion3D_Set_Tracks(Motion3D* motion, i32 count, MotionTrack* tracks);
void Motion3D_Equalize(Motion3D* motion);

// Frees every key block of a track and its key array.
void MotionTrack_Free_Keys(MotionTrack* track);
// Builds the skeleton tracks: 1, or 0 when memory fails.
i32 Motion3D_Build_Skeleton(Motion3D* motion);
