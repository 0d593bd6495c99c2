// Tracks built from the timed keys of animation files: every frame gets a
// complete key, so that setting a frame needs no interpolation.
#include <cstring>

#include "engine/memory/heap.h"
#include "render3d/models/motion.h"

namespace {

// The first key whose time is not less than the frame, else the last key.
const TimedKey& Key_For_Frame(const TimedKeyList* list, i32 frame) {
    // With times 0, 10 and 20, frame 4 takes the key at 10 and frame 25 the one at 20. The list
    // must not be empty.
    for (i32 i = 0; i < list->count; ++i)
        if (list->keys[i].time >= frame) return list->keys[i];
    return list->keys[list->count - 1];
}

bool Has_Keys(const TimedKeyList* list) {
    return list && list->count > 0 && list->keys;
}

float* New_Floats(i32 count) {
    return static_cast<float*>(New_Mem(static_cast<u32>(count * sizeof(float))));
}

// Expects a unit quaternion in the order w, x, y, z; 1, 0, 0, 0 gives the identity.
void Quaternion_Rows(const float* q, float* r) {
    float w = q[0], x = q[1], y = q[2], z = q[3];
    r[0] = 1 - 2 * (y * y + z * z);
    r[1] = 2 * (x * y - w * z);
    r[2] = 2 * (x * z + w * y);
    r[3] = 2 * (x * y + w * z);
    r[4] = 1 - 2 * (x * x + z * z);
    r[5] = 2 * (y * z - w * x);
    r[6] = 2 * (x * z - w * y);
    r[7] = 2 * (y * z + w * x);
    r[8] = 1 - 2 * (x * x + y * y);
}

i32 Last_Time(const TimedKeyList* list) {
    // The -1 makes the key count come out as 0 when no list has keys.
    return Has_Keys(list) ? list->keys[list->count - 1].time : -1;
}

}  // namespace

void MotionTrack_Build(MotionTrack* track, const char* name, Matrix34* target,
                       const TimedKeyList* rotation, const TimedKeyList* position,
                       const TimedKeyList* scale) {
    // Reads the old key pointer, so a new track must be zeroed before its first build.
    MotionTrack_Free_Keys(track);
    track->target = target;
    u32 bytes = MOTION_BUILT_KEYS * static_cast<u32>(sizeof(MotionKey));
    track->keys = static_cast<MotionKey*>(New_Mem(bytes));
    if (track->keys) {
        // Zeroed so that a part without keys, or without memory, stays null and is skipped when
        // applied or freed.
        std::memset(track->keys, 0, bytes);
        for (i32 j = 0; j < MOTION_BUILT_KEYS; ++j) {
            MotionKey& key = track->keys[j];
            if (Has_Keys(rotation) && (key.rotation = New_Floats(9)))
                Quaternion_Rows(Key_For_Frame(rotation, j).values, key.rotation);
            if (Has_Keys(position) && (key.translation = New_Floats(3)))
                std::memcpy(key.translation, Key_For_Frame(position, j).values, 3 * sizeof(float));
        }
        // The latest time of the three lists sets the count: 40 and 25 give 41 keys, while 200
        // gives 201, cut to 130. Scale only affects this length; its values are not stored.
        i32 last = Last_Time(rotation);
        if (Last_Time(position) > last) last = Last_Time(position);
        if (Last_Time(scale) > last) last = Last_Time(scale);
        bool any = rotation || position || scale;
        // In 64 bits: a last time of 2^31 - 1 is allowed.
        i64 count = any ? static_cast<i64>(last) + 1 : 0;
        if (count < 0) count = 0;
        track->keyCount = count > MOTION_BUILT_KEYS ? MOTION_BUILT_KEYS : static_cast<i32>(count);
        track->keysHeld = MOTION_BUILT_KEYS;
    }
    std::strncpy(track->name, name ? name : "", MOTION_NAME_SIZE - 1);
    // strncpy adds no terminator when the name fills the space.
    track->name[MOTION_NAME_SIZE - 1] = 0;
}

// Takes over the array, which is later freed with Free_Mem. It must not be the motion's present
// array, since that is freed first.
void Motion3D_Set_Tracks(Motion3D* motion, i32 count, MotionTrack* tracks) {
    if (motion->tracks) {
        for (i32 t = 0; t < motion->trackCount; ++t) MotionTrack_Free_Keys(&motion->tracks[t]);
        Free_Mem(motion->tracks);
    }
    motion->tracks = tracks;
    motion->trackCount = count;
    // The old table points into the freed tracks. A motion that had no table gets none here.
    if (motion->skeletonTracks) {
        Free_Mem(motion->skeletonTracks);
        motion->skeletonTracks = nullptr;
        Motion3D_Build_Skeleton(motion);
    }
}

void Motion3D_Equalize(Motion3D* motion) {
    i32 largest = 0;
    for (i32 t = 0; t < motion->trackCount; ++t)
        if (motion->tracks[t].keyCount > largest) largest = motion->tracks[t].keyCount;
    motion->frameCount = largest;
    // A track never claims more keys than it holds.
    for (i32 t = 0; t < motion->trackCount; ++t) {
        MotionTrack& track = motion->tracks[t];
        // Tracks of 41 and 60 keys both end at 60 if they hold that many. Built tracks have their
        // later keys filled with the last values, so raising the count is enough.
        track.keyCount = largest < track.keysHeld ? largest : track.keysHeld;
    }
}
