// The animation side of the .X loader: the first animation set of a file
// becomes a motion, one track per animation, each built from the animation's
// timed rotation, scale and position keys.
#include <cstdio>
#include <cstring>

#include "engine/files/file_layer.h"
#include "engine/memory/heap.h"
#include "render3d/models/motion.h"
#include "render3d/models/x_file.h"
#include "render3d/models/x_load.h"

namespace {

enum KeyType { KEY_ROTATION = 0, KEY_SCALE = 1, KEY_POSITION = 2, KEY_TYPES = 3 };

// The time and value count of a key.
constexpr u32 KEY_MIN_BYTES = 8;

struct KeyList {
    bool present = false;
    std::vector<TimedKey> keys;
    TimedKeyList list{};

    const TimedKeyList* Get() {
        if (!present) return nullptr;
        list.count = static_cast<i32>(keys.size());
        list.keys = keys.empty() ? nullptr : keys.data();
        return &list;
    }
};

// An AnimationKey: its type, then for each key a time and up to four of its
// values. False when the data cannot be read.
bool Read_Key_List(IDirectXFileData* object, KeyList lists[KEY_TYPES]) {
    XData data(object);
    u32 type, count;
    if (!data.U32(&type) || !data.U32(&count) || !data.Fits(count, KEY_MIN_BYTES)) return false;
    std::vector<TimedKey> keys(count);
    for (TimedKey& key : keys) {
        u32 time, values;
        if (!data.U32(&time) || !data.U32(&values)) return false;
        key = TimedKey{static_cast<i32>(time), {0, 0, 0, 0}};
        for (u32 v = 0; v < values; ++v) {
            float f;
            if (!data.F32(&f)) return false;
            if (v < 4) key.values[v] = f;
        }
    }
    // Only rotation, scale and position keys move frames; others are
    // ignored.
    if ((type & 0xFF) < KEY_TYPES) {
        KeyList& list = lists[type & 0xFF];
        list.present = true;
        list.list.type = static_cast<i32>(type & 0xFF);
        list.keys = std::move(keys);
    }
    return true;
}

// Reads an Animation into the track; false when it cannot be read or names
// a frame the model does not have.
bool Read_Animation(Model* model, IDirectXFileData* object, MotionTrack* track) {
    KeyList lists[KEY_TYPES];
    char frame[MODEL_NAME_SIZE] = {};
    for (;;) {
        XRef<IDirectXFileObject> child;
        if (FAILED(object->GetNextObject(child.out()))) break;
        XRef<IDirectXFileData> data(X_As_Data(child.get()));
        if (data) {
            if (X_Is(data.get(), TID_D3DRMAnimationKey) && !Read_Key_List(data.get(), lists))
                return false;
            continue;
        }
        XRef<IDirectXFileData> target(X_Resolve(child.get()));
        if (!target || !X_Name(target.get(), frame)) return false;
        if (!frame[0]) std::fputs("Empty animation reference name\n", stdout);
    }
    Matrix34* target = nullptr;
    if (model && !Model_Find_Frame_Matrix(model, frame, &target)) return false;
    MotionTrack_Build(track, frame, target, lists[KEY_ROTATION].Get(), lists[KEY_POSITION].Get(),
                      lists[KEY_SCALE].Get());
    return true;
}

void Free_Tracks(MotionTrack* tracks, i32 count) {
    for (i32 t = 0; t < count; ++t) MotionTrack_Free_Keys(&tracks[t]);
    Free_Mem(tracks);
}

// Every child of the set must be an animation that reads; the set holds
// fewer than X_ANIMATION_TRACKS of them.
Motion3D* Read_Animation_Set(Model* model, IDirectXFileData* object) {
    constexpr u32 bytes = X_ANIMATION_TRACKS * sizeof(MotionTrack);
    auto* tracks = static_cast<MotionTrack*>(New_Mem(bytes));
    if (!tracks) return nullptr;
    std::memset(tracks, 0, bytes);
    i32 count = 0;
    bool ok = true;
    while (ok) {
        XRef<IDirectXFileObject> child;
        if (FAILED(object->GetNextObject(child.out()))) break;
        XRef<IDirectXFileData> data(X_As_Data(child.get()));
        ok = data && X_Is(data.get(), TID_D3DRMAnimation) &&
             Read_Animation(model, data.get(), &tracks[count]);
        // The track holds whatever was built, so that it is freed.
        ++count;
        if (count == X_ANIMATION_TRACKS) ok = false;
    }
    auto* motion = ok ? static_cast<Motion3D*>(New_Mem(sizeof(Motion3D))) : nullptr;
    if (!motion) {
        Free_Tracks(tracks, count);
        return nullptr;
    }
    std::memset(motion, 0, sizeof(Motion3D));
    Motion3D_Set_Tracks(motion, count, tracks);
    return motion;
}

}  // namespace

Motion3D* X_Load_Motion(Model* model, const char* name) {
    // Room for any name a motion is opened by; the rule is on the name
    // without its extension.
    char path[300];
    if (!name || std::strlen(name) + 3 > sizeof path) return nullptr;
    std::strcpy(path, name);
    Strip_Extension(path);
    std::strcat(path, ".X");
    if (std::strlen(path) >= X_MOTION_NAME_SIZE) return nullptr;
    XFileSession session;
    if (!session.Open(path)) return nullptr;
    for (;;) {
        XRef<IDirectXFileData> object;
        if (FAILED(session.objects->GetNextDataObject(object.out()))) return nullptr;
        if (!X_Is(object.get(), TID_D3DRMAnimationSet)) continue;
        Motion3D* motion = Read_Animation_Set(model, object.get());
        if (motion) Motion3D_Equalize(motion);
        return motion;
    }
}
