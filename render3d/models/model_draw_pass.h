// What one draw of a frame hierarchy remembers between its materials: the
// texture to bind under Direct3D, whether a draw callback drew, what Glide
// has bound, and the attached frames to draw afterwards.
#pragma once

#include "platform/types.h"
#include "render3d/math/matrix.h"
#include "render3d/math/rgb.h"
#include "render3d/models/model.h"

class Texture;

constexpr i32 MODEL_ATTACHED_LIMIT = 2;

struct DrawPass {
    Texture* remembered = nullptr;
    bool callbackDrew = false;
    bool glideBound = false;
    Texture* glideTexture = nullptr;
    struct Attached {
        ModelFrame* root;
        Matrix34 matrix;
    } attached[MODEL_ATTACHED_LIMIT];
    i32 attachedCount = 0;

    // Keeps the frame's attached frame with the frame's matrix, up to the limit.
    void Remember_Attached(ModelFrame* frame);
};

// Sets the colour and hands the material's faces to the bound driver.
void Draw_Material(DrawPass& pass, ModelFrame* frame, Material& m, RgbFloat colour,
                   Texture* texture);
