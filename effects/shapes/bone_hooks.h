// The bone hooks of the model being drawn or queried: frames whose matrices
// the game turns (hook 0 the model's root), published around one pose.
#pragma once

#include "platform/types.h"
#include "render3d/math/matrix.h"
#include "render3d/models/model.h"

struct BoneHookState {
    i32 count;
    ModelFrame* const* frames;
    const Matrix34* matrices;
    // The matrix of an attached key shape, applied before hook 0; or none.
    const Matrix34* extraRoot;
};

// Empty (count 0) while no model is posed.
extern BoneHookState Bone_Hooks;

// Every hooked frame's animation callback: its matrix preceded by its hook's.
void Bone_Hook_Callback(Matrix34* matrix, ModelFrame* frame);
