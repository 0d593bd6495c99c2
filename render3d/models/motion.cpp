/*
 * Poses frames by copying keys into their matrices. Motion3D_Build_Skeleton sorts tracks by name
 * into the fixed skeleton order, and Model_Apply_Shared_Motion pairs that table with a model's
 * bones by index. Set_Frame goes that way when the motion has both a model and a base; otherwise
 * it writes to each track's own target.
 */
#include "render3d/models/motion.h"

#include <strings.h>

#include <cstring>

#include "engine/memory/heap.h"

const char* const SkeletonNames[SKELETON_SIZE] = {
    "frm-head",    "frm-body_U",  "frm-body_L",  "frm-R_arm_U", "frm-R_arm_L",
    "frm-R_Hand",  "frm-L_arm_U", "frm-L_arm_L", "frm-L_hand",  "frm-R_leg_U",
    "frm-R_leg_L", "frm-L_leg_U", "frm-L_leg_L", "NECK"};

namespace {

// Frames beyond the last key repeat it; negative frames use key 0.
const MotionKey& Key_At(const MotionTrack& track, i32 frame) {
    i32 k = frame < 0 ? 0 : frame;
    // With 10 keys, frame 12 uses key 9. Callers rule out an empty track first, as it would give
    // index -1.
    if (k > track.keyCount - 1) k = track.keyCount - 1;
    return track.keys[k];
}

// A null part leaves that part of the target as it was. Floats 0..8 are the rotation, 9..11 the
// translation.
void Apply_Key(const MotionKey& key, Matrix34* target) {
    if (key.rotation) std::memcpy(target->m, key.rotation, 9 * sizeof(float));
    if (key.translation) std::memcpy(target->m + 9, key.translation, 3 * sizeof(float));
}

}  // namespace

i32 Motion3D::Set_Frame(i32 frame) {
    currentFrame = frame;
    if (model && base) {
        Model_Apply_Shared_Motion(model, base, frame);
        return 1;
    }
    for (i32 t = 0; t < trackCount; ++t) {
        const MotionTrack& track = tracks[t];
        if (!track.target || track.keyCount < 1) continue;
        Apply_Key(Key_At(track, frame), track.target);
    }
    return 1;
}

i32 Motion3D::Get_Key(Matrix34* out) {
    if (trackCount < 1 || !tracks || tracks[0].keyCount < 1) return 0;
    Apply_Key(Key_At(tracks[0], currentFrame), out);
    return 1;
}

MotionTrack* Motion3D::Get_Tracks() {
    return trackCount > 0 ? tracks : nullptr;
}

i32 Model_Apply_Shared_Motion(Model* model, Motion3D* motion, i32 frame) {
    if (!motion || !motion->skeletonTracks) return 0;
    for (i32 i = 0; i < SKELETON_SIZE; ++i) {
        const MotionTrack* track = motion->skeletonTracks[i];
        Matrix34* bone = model->bones[i];
        // A bone without a track or keys keeps its present pose.
        if (!track || !bone || track->keyCount < 1) continue;
        Apply_Key(Key_At(*track, frame), bone);
    }
    return 1;
}

// Entries point into motion->tracks, so the table must be rebuilt when that array is replaced. The
// first of several tracks with the same name wins; a name without a track stays null.
i32 Motion3D_Build_Skeleton(Motion3D* motion) {
    auto* table =
        static_cast<MotionTrack**>(New_Mem(static_cast<u32>(SKELETON_SIZE * sizeof(MotionTrack*))));
    if (!table) return 0;
    for (i32 i = 0; i < SKELETON_SIZE; ++i) {
        table[i] = nullptr;
        for (i32 t = 0; t < motion->trackCount; ++t) {
            if (strcasecmp(motion->tracks[t].name, SkeletonNames[i]) == 0) {
                table[i] = &motion->tracks[t];
                break;
            }
        }
    }
    motion->skeletonTracks = table;
    return 1;
}

void MotionTrack_Free_Keys(MotionTrack* track) {
    if (track->keys) {
        // Runs to keysHeld, since keys past keyCount can own blocks too.
        for (i32 k = 0; k < track->keysHeld; ++k) {
            if (track->keys[k].rotation) Free_Mem(track->keys[k].rotation);
            if (track->keys[k].translation) Free_Mem(track->keys[k].translation);
        }
        Free_Mem(track->keys);
    }
    track->keys = nullptr;
    track->keyCount = 0;
    track->keysHeld = 0;
}

// Empties the motion but leaves the Motion3D block itself to the caller.
void Motion3D_Destroy(Motion3D* motion) {
    if (motion->tracks) {
        for (i32 t = 0; t < motion->trackCount; ++t) MotionTrack_Free_Keys(&motion->tracks[t]);
        Free_Mem(motion->tracks);
    }
    motion->tracks = nullptr;
    motion->trackCount = 0;
    if (motion->skeletonTracks) Free_Mem(motion->skeletonTracks);
    motion->skeletonTracks = nullptr;
}
