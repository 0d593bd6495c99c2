// Model-level operations: freeing, motions and poses, texture frames, frame
// search, and the draw order computed after each load.
#include "render3d/models/model.h"

#include <cstring>

#include "engine/memory/heap.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/models/motion.h"

// Zeroing makes the new record an empty model: no root, no motions and no motion selected.
Model* Model_New() {
    auto* model = static_cast<Model*>(New_Mem(sizeof(Model)));
    if (model) std::memset(model, 0, sizeof(Model));
    return model;
}

void Model_Finish_Load(Model* model) {
    MatrixStack.top = 0;
    Model_Compute_Draw_Order(model);
    Model_Bind_Skeleton(model);
}

// Frees the motions and the frame tree but not the model record, which stays with the caller.
void Model_Free(Model* model) {
    for (i32 i = 0; i < MODEL_MOTION_SLOTS; ++i) {
        if (!model->motions[i]) continue;
        Motion3D_Destroy(model->motions[i]);
        Free_Mem(model->motions[i]);
        model->motions[i] = nullptr;
    }
    if (model->root) model->root->Destroy(1);
    model->root = nullptr;
}

i32 Model_Add_Motion(Model* model, const char* name) {
    // Slot 0 is never filled, so 0 can be returned for failure.
    i32 slot = 1;
    while (slot < MODEL_MOTION_SLOTS && model->motions[slot]) ++slot;
    // A full model loads nothing.
    if (slot == MODEL_MOTION_SLOTS) return 0;
    Motion3D* motion = Motion3D_Load(model, name);
    if (!motion) return 0;
    model->motions[slot] = motion;
    return slot;
}

i32 Model_Select_Motion(Model* model, i32 n) {
    // A shared id is only recorded; whether it names a loaded motion is found out in
    // Model_Set_Frame.
    if (n >= MOTION_FIRST_SHARED_ID && n < MOTION_FIRST_SHARED_ID + MOTION_REGISTRY_SIZE) {
        model->selectedMotion = n;
        return 1;
    }
    if (n < 1 || n >= MODEL_MOTION_SLOTS || !model->motions[n]) return 0;
    // Selecting the current motion again does not rewind it to frame 0.
    if (n != model->selectedMotion) {
        model->selectedMotion = n;
        model->selectedFrameCount = model->motions[n]->frameCount;
        model->motions[n]->Set_Frame(0);
    }
    return 1;
}

i32 Model_Set_Frame(Model* model, i32 frame) {
    i32 n = model->selectedMotion;
    if (n >= MOTION_FIRST_SHARED_ID) {
        // The pose is reset first, so an id without a shared motion leaves the model in its reset
        // pose. Either way 0 is returned.
        Model_Reset_Pose(model);
        Motion3D* shared = Motion3D_Shared(n);
        if (shared) Model_Apply_Shared_Motion(model, shared, frame);
        return 0;
    }
    if (n < 1 || n >= MODEL_MOTION_SLOTS || !model->motions[n]) return 0;
    Model_Reset_Pose(model);
    return model->motions[n]->Set_Frame(frame);
}

i32 Model_Reset_Pose(Model* model) {
    if (!model->root) return 0;
    model->root->Reset_Pose();
    return 1;
}

i32 Model_Set_Texture_Frame(Model* model, i32 n) {
    if (!model->root) return 0;
    if (n >= 0 && n != model->textureFrame) {
        model->root->Set_Texture_Frame(n);
        model->textureFrame = n;
    }
    return 1;
}

i32 Model_Get_Texture_Frames(Model* model) {
    i32 most = 0;
    if (model->root) model->root->Get_Texture_Frames(&most);
    return most;
}

void Model_Set_Texture_Override(Texture* texture) {
    TextureOverride = texture;
}

void Model_Clear_Texture_Override() {
    TextureOverride = nullptr;
}

ModelFrame* Model_Find_Frame(Model* model, const char* name) {
    return model->root ? model->root->Find(name) : nullptr;
}

i32 Model_Find_Frame_Matrix(Model* model, const char* name, Matrix34** out) {
    // The pointer handed out leads into the frame itself, so it follows later pose changes and
    // lasts only as long as the frame.
    ModelFrame* frame = Model_Find_Frame(model, name);
    *out = frame ? &frame->current : nullptr;
    return frame ? 1 : 0;
}

namespace {

void For_Each(ModelFrame* frame, void (*fn)(ModelFrame*, void*), void* context) {
    // Parents come before their children. The links are read after fn returns, so fn must not free
    // the frame.
    for (ModelFrame* f = frame; f; f = f->sibling) {
        fn(f, context);
        if (f->child) For_Each(f->child, fn, context);
    }
}

}  // namespace

void Model_For_Each_Frame(Model* model, void (*fn)(ModelFrame*, void*), void* context) {
    if (fn && model->root) For_Each(model->root, fn, context);
}

// Threads the tree into a parent-first list without recursion, and gives each frame the number of
// matrix levels to pop after it. For a root R with children A and B, where A has a child C, the
// order is R, A, C, B and the pop counts are 0, 0, 2, 1.
void Model_Compute_Draw_Order(Model* model) {
    ModelFrame* prev = nullptr;
    i32 prevDepth = 0;
    ModelFrame* f = model->root;
    i32 depth = 0;
    while (f) {
        if (prev) {
            prev->next = f;
            // Leaves pop back to the level of the next frame's parent.
            prev->popCount = prev->child ? 0 : prevDepth - depth + 1;
        }
        prev = f;
        prevDepth = depth;
        if (f->child) {
            f = f->child;
            ++depth;
            continue;
        }
        // Climbs from a leaf to the nearest ancestor with a sibling; stopping at the root keeps
        // the root's own siblings out.
        while (f && f != model->root && !f->sibling) {
            f = f->parent;
            --depth;
        }
        f = (f && f != model->root) ? f->sibling : nullptr;
    }
    if (prev) {
        prev->next = nullptr;
        // The last frame pops back to the root's level.
        prev->popCount = prevDepth;
    }
}

void Model_Bind_Skeleton(Model* model) {
    for (i32 i = 0; i < SKELETON_SIZE; ++i) {
        // A missing bone gets a null matrix, and one match is enough to mark the skeleton as
        // bound.
        ModelFrame* frame = model->root ? model->root->Find(SkeletonNames[i]) : nullptr;
        model->bones[i] = frame ? &frame->current : nullptr;
        if (frame) {
            frame->boneFlag = 1;
            model->skeletonBound = 1;
        }
    }
}
