/*
 * Multiplies the published hook matrices into a frame's matrix as the model is posed; a frame
 * without a hook keeps its own.
 */
#include "effects/shapes/bone_hooks.h"

BoneHookState Bone_Hooks{};

void Bone_Hook_Callback(Matrix34* m, ModelFrame* frame) {
    const BoneHookState& h = Bone_Hooks;
    if (h.count <= 0) return;
    // The key shape's transform goes in once, at the root.
    if (h.extraRoot && frame == h.frames[0]) {
        Matrix34 before;
        Matrix34_Multiply(&before, h.extraRoot, &h.matrices[0]);
        Matrix34_Multiply(m, &before, m);
    }
    // With extraRoot set, hook 0 was already applied above, so starting at 1 keeps it from being
    // applied twice.
    for (i32 i = h.extraRoot ? 1 : 0; i < h.count; ++i)
        if (h.frames[i] == frame) Matrix34_Multiply(m, &h.matrices[i], m);
}
