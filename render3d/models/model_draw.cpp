/*
 * Draws a model by walking its frames along their next links, with one matrix-stack entry per
 * hierarchy level. The entry points share one routine that places the screen centre, sets the
 * render states and picks a walk: normal, effect or silhouette. Each walk enters a frame,
 * transforms the vertices through CombinedMatrix, draws the materials and leaves the frame again.
 * The links and pop counts must have been computed by Model_Compute_Draw_Order before. The normal
 * and effect walks draw attached frame trees after the model's own frames.
 */
#include "render3d/models/model_draw.h"

#include "engine/display/display_state.h"
#include "engine/textures/texture.h"
#include "render3d/math/light.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/math/render_state.h"
#include "render3d/math/render_state_ids.h"
#include "render3d/math/view.h"
#include "render3d/models/model_draw_pass.h"
#include "render3d/models/model_draw_walk.h"

i32 ModelDrawMode = MODEL_DRAW_NORMAL;
void* ScreenVertices = nullptr;
ShadowListRec ShadowList;

namespace {

void Draw_Frames(Model* model) {
    if (!model->root) return;
    if (ModelDrawMode == MODEL_DRAW_NORMAL)
        ModelFrame_Draw(model->root, 1);
    else
        ModelFrame_Draw_Effect(model->root, model->skeletonBound, 0, 1);
}

enum class Variant { Normal, Silhouette };

// The clip rectangle and the scene calls are used with the software driver only; with the others
// the clip is ignored here, no scene is opened and the result is 1.
i32 Draw(Model* model, const i32* clip, i32 x, i32 y, float depth, Variant variant) {
    SetScreenCentre(x, y, depth);
    // A silhouette is drawn with the depth state at 0; the next normal draw sets it back to 1.
    Driver_Table.Drv_Set_Render_State(STATE_DEPTH, variant == Variant::Silhouette ? 0 : 1);
    Driver_Table.Drv_Set_Render_State(STATE_FILTER, 1);
    bool software = Get_Driver_Type() == DRIVER_SOFTWARE;
    if (software) {
        if (clip) Driver_Table.Drv_Set_Viewport(clip[0], clip[1], clip[2], clip[3]);
        Driver_Table.Drv_Begin_Scene();
    }
    if (variant == Variant::Silhouette) {
        if (model->root) ModelFrame_Draw_Shadow(model->root);
    } else {
        Draw_Frames(model);
    }
    if (software) return Driver_Table.Drv_End_Scene() ? 1 : 0;
    return 1;
}

}  // namespace

i32 Model_Draw(Model* model, i32 x, i32 y, float depth) {
    return Draw(model, nullptr, x, y, depth, Variant::Normal);
}

i32 Model_Draw_Clipped(Model* model, i32 left, i32 top, i32 right, i32 bottom, i32 x, i32 y,
                       float depth) {
    const i32 clip[4] = {left, top, right, bottom};
    return Draw(model, clip, x, y, depth, Variant::Normal);
}

i32 Model_Draw_Shadow(Model* model, i32 left, i32 top, i32 right, i32 bottom, i32 x, i32 y,
                      float depth) {
    const i32 clip[4] = {left, top, right, bottom};
    return Draw(model, clip, x, y, depth, Variant::Silhouette);
}

void Model_Add_Shadow(i32 f0, i32 f1, i32 f2, i32 left, i32 top, i32 right, i32 bottom, i32 f7,
                      Texture* texture) {
    // A full list drops further shadows silently until Model_Clear_Shadows resets the count.
    if (ShadowList.count > SHADOW_LIST_SIZE - 1) return;
    ShadowList.entry[ShadowList.count++] =
        ShadowEntry{{f0, f1, f2, left, top, right, bottom, f7}, texture};
}

void Model_Clear_Shadows() {
    ShadowList.count = 0;
}

namespace {

constexpr WalkCodes NORMAL_CODES{2000030, 2000031, 2000032};
constexpr WalkCodes EFFECT_CODES{2000033, 2000034, 2000035};
constexpr WalkCodes SILHOUETTE_CODES{2000037, 2000038, 2000039};

void Transform(ModelFrame* f) {
    Driver_Table.Drv_Transform_Vertices(&CombinedMatrix, f->vertices, &ScreenVertices,
                                        f->vertexCount);
}

// Materials without textures show their own colour under the scale.
RgbFloat Scaled_Colour(const Material& m) {
    // For an untextured material with red 51, the red scale is multiplied by 0.2.
    RgbFloat c = ColorScale;
    if (!m.textures) {
        c.red *= m.red / 255.0f;
        c.green *= m.green / 255.0f;
        c.blue *= m.blue / 255.0f;
    }
    return c;
}

void Call_Back(DrawPass& pass, ModelFrame* f, Material& m) {
    m.drawCallback(&m, f->vertices, f->vertexCount, f->normals, f->normalCount);
    pass.callbackDrew = true;
}

// Attached frames are drawn after the model, the last remembered first, on
// the matrix their frame had.
void Draw_Attached(DrawPass& pass, const WalkCodes& codes, void (*draw)(ModelFrame*)) {
    for (i32 i = pass.attachedCount - 1; i >= 0; --i) {
        Walk_Push(codes);
        // The pushed entry is overwritten by the saved matrix, and CombinedMatrix is rebuilt from
        // it before the subtree is drawn.
        MatrixStack.entry[MatrixStack.top] = pass.attached[i].matrix;
        SetStackMatrix(&MatrixStack);
        draw(pass.attached[i].root);
        Walk_Pop(codes.pop);
    }
}

void Load_World(i32 loadWorld) {
    // Attached trees pass 0, so that the saved matrix on top of the stack is not replaced by the
    // world matrix.
    if (loadWorld) GetWorldMatrix(&MatrixStack.entry[MatrixStack.top]);
}

}  // namespace

void ModelFrame_Draw(ModelFrame* root, i32 loadWorld) {
    Load_World(loadWorld);
    DrawPass pass;
    for (ModelFrame* f = root; f; f = f->next) {
        Walk_Enter(f, NORMAL_CODES);
        // A hidden frame draws nothing but is still entered and left, so the stack stays in step
        // for the frames below it.
        for (i32 i = 0; f->visibility > 0 && i < f->materialCount; ++i) {
            Material& m = f->materials[i];
            Transform(f);
            // Callbacks run only while TextureSwitch is 1. At 0 every material takes LightColor
            // and no texture.
            if (m.drawCallback && TextureSwitch == 1) {
                Call_Back(pass, f, m);
                continue;
            }
            RgbFloat colour = TextureSwitch == 0 ? LightColor : Scaled_Colour(m);
            Texture* texture = TextureSwitch == 1 ? Material_Get_Texture(&m) : nullptr;
            Draw_Material(pass, f, m, colour, texture);
        }
        pass.Remember_Attached(f);
        Walk_Leave(f, NORMAL_CODES);
    }
    if (Get_Driver_Type() == DRIVER_DIRECT3D) {
        if (!pass.callbackDrew && pass.remembered)
            Texture_Bind(pass.remembered);
        else if (TextureSwitch == 0)
            Texture_Bind(nullptr);
        // Queued faces are flushed before the attached trees are drawn, since those walks bind
        // textures of their own.
        Driver_Table.Drv_Flush_Faces();
    }
    Draw_Attached(pass, NORMAL_CODES, [](ModelFrame* r) { ModelFrame_Draw(r, 0); });
    Walk_Pop(NORMAL_CODES.finalPop);
}

void ModelFrame_Draw_Effect(ModelFrame* root, i32 skeletonBound, i32 attached, i32 loadWorld) {
    Load_World(loadWorld);
    Driver_Table.Drv_Set_Render_State(STATE_ALPHA_SOURCE, 0);
    DrawPass pass;
    // Tells the transforms which piece of the model a frame belongs to. Shattering counts every
    // frame; flinging a skeleton model counts bones only, so bone, other, bone gives 1, 1, 2, and
    // a flung attached tree stays at 0 throughout.
    i32 part = 0;
    i32 position = 0;
    const bool fling = ModelDrawMode == MODEL_DRAW_FLING;
    for (ModelFrame* f = root; f; f = f->next) {
        ++position;
        Walk_Enter(f, EFFECT_CODES);
        // The frames of a skeleton model that are not bones fly with the bone
        // before them.
        if (!fling || (!attached && (!skeletonBound || f->boneFlag))) ++part;
        // A fling draws every fourth frame: of ten frames, the fourth and the eighth. Hidden
        // frames count in the position too.
        bool drawn = f->visibility > 0 && (!fling || position % 4 == 0);
        for (i32 i = 0; drawn && i < f->materialCount; ++i) {
            Material& m = f->materials[i];
            // The shatter transform works on the faces of one material, so it has to run again for
            // each material.
            if (fling)
                Driver_Table.Drv_Transform_Vertices_Fling(&CombinedMatrix, f->vertices,
                                                          &ScreenVertices, f->vertexCount, part,
                                                          skeletonBound);
            else
                Driver_Table.Drv_Transform_Vertices_Shatter(
                    &CombinedMatrix, f->vertices, &ScreenVertices, m.faces, m.faceCount, part);
            if (fling && m.drawCallback) {
                Call_Back(pass, f, m);
                continue;
            }
            Draw_Material(pass, f, m, Scaled_Colour(m), Material_Get_Texture(&m));
        }
        pass.Remember_Attached(f);
        Walk_Leave(f, EFFECT_CODES);
    }
    // Faces queued for an untextured model must not keep a texture bound
    // earlier, so the remembered texture is bound even when there is none.
    if (Get_Driver_Type() == DRIVER_DIRECT3D) {
        if (!pass.callbackDrew) Texture_Bind(pass.remembered);
        Driver_Table.Drv_Flush_Faces();
    }
    // Each attached walk sets the alpha source to 0 itself and leaves it at 1, so these run after
    // this walk's own frames.
    Draw_Attached(pass, EFFECT_CODES, [](ModelFrame* r) { ModelFrame_Draw_Effect(r, 0, 1, 0); });
    Walk_Pop(EFFECT_CODES.finalPop);
    Driver_Table.Drv_Set_Render_State(STATE_ALPHA_SOURCE, 1);
}

void ModelFrame_Draw_Shadow(ModelFrame* root) {
    // The world matrix is always loaded here, because this walk draws no attached trees.
    GetWorldMatrix(&MatrixStack.entry[MatrixStack.top]);
    for (ModelFrame* f = root; f; f = f->next) {
        Walk_Enter(f, SILHOUETTE_CODES);
        for (i32 i = 0; f->visibility > 0 && i < f->materialCount; ++i) {
            Material& m = f->materials[i];
            // Colour zero and no texture keep the material's own look out of the silhouette.
            Driver_Table.Drv_Set_Color(0, 0, 0, 0);
            Texture_Bind(nullptr);
            Transform(f);
            if (Is_3D_Driver())
                Driver_Table.Drv_Add_Faces(f->vertices, f->vertexCount, f->normals, f->normalCount,
                                           m.faces, m.faceCount);
        }
        Walk_Leave(f, SILHOUETTE_CODES);
    }
    if (Get_Driver_Type() == DRIVER_DIRECT3D) Driver_Table.Drv_Flush_Faces();
    Walk_Pop(SILHOUETTE_CODES.finalPop);
}
