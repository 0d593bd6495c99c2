// Drawing models through the display-driver table: the frame hierarchy is
// walked in draw order on the matrix stack, every material's vertices are
// transformed by the driver and its faces drawn with its colour and texture.
// Variants: the normal draw, the shatter and fling effects, and a black
// silhouette.
#pragma once

#include "platform/types.h"
#include "render3d/math/mesh.h"
#include "render3d/models/model.h"

class Texture;

constexpr i32 MODEL_DRAW_NORMAL = 0;
constexpr i32 MODEL_DRAW_SHATTER = 1;
constexpr i32 MODEL_DRAW_FLING = 2;

// Set by the game around one draw, then back to 0.
extern i32 ModelDrawMode;

// The driver stores the address of its transformed vertices here.
extern void* ScreenVertices;

// A texture the Glide driver projects onto the models it draws: fields 3..6
// are the left, top, right and bottom screen coordinates it covers; the
// others are the caller's.
struct ShadowEntry {
    i32 field[8];
    Texture* texture;
};

constexpr i32 SHADOW_LIST_SIZE = 101;

struct ShadowListRec {
    ShadowEntry entry[SHADOW_LIST_SIZE];
    i32 count;
};

extern ShadowListRec ShadowList;

// Every triangle of a model as three projected vertices.
struct TriangleList {
    i32 count;
    MeshVertex triangle[MODEL_MAX_TRIANGLES][3];
};

i32 Model_Draw(Model* model, i32 x, i32 y, float depth);
i32 Model_Draw_Clipped(Model* model, i32 left, i32 top, i32 right, i32 bottom, i32 x, i32 y,
                       float depth);
i32 Model_Draw_Shadow(Model* model, i32 left, i32 top, i32 right, i32 bottom, i32 x, i32 y,
                      float depth);
void Model_Add_Shadow(i32 f0, i32 f1, i32 f2, i32 left, i32 top, i32 right, i32 bottom, i32 f7,
                      Texture* texture);
void Model_Clear_Shadows();

void ModelFrame_Draw(ModelFrame* root, i32 loadWorld);
void ModelFrame_Draw_Effect(ModelFrame* root, i32 skeletonBound, i32 attached, i32 loadWorld);
void ModelFrame_Draw_Shadow(ModelFrame* root);
