// Opening motion files (.MDM, else the animation of NAME.X): the .MDM reader, the cache of base
// motions named by bone sets, and binding a motion to a model's frames.
#include <strings.h>

#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/files/file_layer.h"
#include "engine/memory/heap.h"
#include "render3d/models/model_file_reader.h"
#include "render3d/models/motion.h"
#include "render3d/models/x_load.h"

namespace {

constexpr u32 MOTION_PATH_LIMIT = 256;
// Smallest records on disk: a track is its name and key count, a key its two
// flags.
constexpr u32 MDM_TRACK_MIN = MOTION_NAME_SIZE + 4;
constexpr u32 MDM_KEY_MIN = 2;
// No single array of records may pass this size.
constexpr u32 MDM_RECORD_LIMIT = 0x7FFFFFFF;

struct BaseEntry {
    char* name;
    Motion3D* motion;
};

BaseEntry BaseCache[MOTION_BASE_CACHE_SIZE];
i32 BaseCount = 0;

// The motion files being opened right now, outermost first. A bone set that
// names one of them would open it again without end.
char Opening[MOTION_BASE_CACHE_SIZE][MOTION_PATH_LIMIT + 1];
i32 OpeningCount = 0;
// Set when an open ran into a bone-set cycle; every open of the chain fails.
bool CycleFound = false;

bool Is_Opening(const char* name) {
    for (i32 i = 0; i < OpeningCount; ++i)
        if (strcasecmp(Opening[i], name) == 0) return true;
    return false;
}

float* Read_Floats(ModelFileReader& in, i32 count) {
    auto* block = static_cast<float*>(New_Mem(static_cast<u32>(count * sizeof(float))));
    if (!block) return nullptr;
    for (i32 i = 0; i < count; ++i) {
        if (!in.F32(&block[i])) {
            Free_Mem(block);
            return nullptr;
        }
    }
    return block;
}

bool Read_Key(ModelFileReader& in, MotionKey* key) {
    u8 flag;
    if (!in.U8(&flag)) return false;
    if (flag && !in.Fits(1, 9 * sizeof(float))) return false;
    if (flag && !(key->rotation = Read_Floats(in, 9))) return false;
    if (!in.U8(&flag)) return false;
    if (flag && !in.Fits(1, 3 * sizeof(float))) return false;
    if (flag && !(key->translation = Read_Floats(in, 3))) return false;
    return true;
}

bool Read_Track(ModelFileReader& in, MotionTrack* track) {
    u32 keys;
    if (!in.Name(track->name, MOTION_NAME_SIZE) || !in.U32(&keys)) return false;
    if (!in.Fits(keys, MDM_KEY_MIN) || keys > MDM_RECORD_LIMIT / sizeof(MotionKey)) return false;
    if (keys == 0) return true;
    u32 bytes = keys * static_cast<u32>(sizeof(MotionKey));
    track->keys = static_cast<MotionKey*>(New_Mem(bytes));
    if (!track->keys) return false;
    std::memset(track->keys, 0, bytes);
    track->keyCount = static_cast<i32>(keys);
    track->keysHeld = track->keyCount;
    for (u32 k = 0; k < keys; ++k)
        if (!Read_Key(in, &track->keys[k])) return false;
    return true;
}

bool Read_MDM(ModelFileReader& in, Motion3D* motion) {
    char magic[7] = {};
    if (!in.Bytes(magic, 6) || strcasecmp(magic, "MDM3D") != 0) return false;
    if (!in.Name(motion->boneSetName, MOTION_NAME_SIZE)) return false;
    if (motion->boneSetName[0]) {
        if (Is_Opening(motion->boneSetName)) CycleFound = true;
        if (CycleFound) return false;
        motion->base = Motion3D_Base(motion->boneSetName);
        if (CycleFound) return false;
    }
    u32 frames, tracks;
    if (!in.U32(&frames) || !in.U32(&tracks)) return false;
    if (frames > 0x7FFFFFFFu || !in.Fits(tracks, MDM_TRACK_MIN) ||
        tracks > MDM_RECORD_LIMIT / sizeof(MotionTrack))
        return false;
    motion->frameCount = static_cast<i32>(frames);
    if (tracks == 0) return true;
    u32 bytes = tracks * static_cast<u32>(sizeof(MotionTrack));
    motion->tracks = static_cast<MotionTrack*>(New_Mem(bytes));
    if (!motion->tracks) return false;
    std::memset(motion->tracks, 0, bytes);
    motion->trackCount = static_cast<i32>(tracks);
    for (u32 t = 0; t < tracks; ++t)
        if (!Read_Track(in, &motion->tracks[t])) return false;
    return true;
}

Motion3D* Load_MDM(const char* name) {
    auto* motion = static_cast<Motion3D*>(New_Mem(sizeof(Motion3D)));
    if (!motion) return nullptr;
    std::memset(motion, 0, sizeof(Motion3D));
    FileHandle h = Open_File(name, "MDM");
    bool ok = false;
    if (h != -1) {
        ModelFileReader in(h);
        ok = Read_MDM(in, motion);
        Close_File(h);
    }
    if (ok) return motion;
    Motion3D_Destroy(motion);
    Free_Mem(motion);
    return nullptr;
}

}  // namespace

Motion3D* Motion3D_Open(const char* name, i32 withSkeleton) {
    if (!name || std::strlen(name) > MOTION_PATH_LIMIT) return nullptr;
    if (OpeningCount == 0) CycleFound = false;
    // A chain of bone sets deeper than the base cache could never be cached.
    if (OpeningCount == MOTION_BASE_CACHE_SIZE) {
        CycleFound = true;
        return nullptr;
    }
    char* path = Opening[OpeningCount];
    std::strcpy(path, name);
    Strip_Extension(path);
    Motion3D* motion = nullptr;
    if (File_Exist(path, "MDM")) {
        ++OpeningCount;
        motion = Load_MDM(path);
        --OpeningCount;
    } else if (File_Exist(path, "X")) {
        // Its tracks are bound by name when the motion is bound to a model.
        motion = X_Load_Motion(nullptr, path);
    }
    if (motion && withSkeleton && !Motion3D_Build_Skeleton(motion)) {
        Motion3D_Destroy(motion);
        Free_Mem(motion);
        return nullptr;
    }
    return motion;
}

Motion3D* Motion3D_Base(const char* name) {
    for (i32 i = 0; i < BaseCount; ++i)
        if (strcasecmp(BaseCache[i].name, name) == 0) return BaseCache[i].motion;
    if (BaseCount == MOTION_BASE_CACHE_SIZE) Abort_With_Lib(2000008);
    // Base motions pose a model through its skeleton, so they get skeleton
    // tracks.
    Motion3D* motion = Motion3D_Open(name, 1);
    if (!motion) return nullptr;
    auto* copy = static_cast<char*>(New_Mem(static_cast<u32>(std::strlen(name) + 1)));
    if (!copy) {
        Motion3D_Destroy(motion);
        Free_Mem(motion);
        return nullptr;
    }
    std::strcpy(copy, name);
    BaseCache[BaseCount++] = BaseEntry{copy, motion};
    return motion;
}

Motion3D* Motion3D_Load(Model* model, const char* name) {
    if (!model || !name) return nullptr;
    Motion3D* motion = Motion3D_Open(name, 0);
    if (!motion) return nullptr;
    for (i32 t = 0; t < motion->trackCount; ++t) {
        ModelFrame* frame = Model_Find_Frame(model, motion->tracks[t].name);
        motion->tracks[t].target = frame ? &frame->current : nullptr;
    }
    motion->model = model;
    return motion;
}
