// Puts the renderer's global 3D state back as it is at start-up, so tests do
// not see each other's matrices, lights or settings. Lights in the lists are
// only dropped from them, not freed: tests that allocate lights delete their
// own.
#pragma once

#include "render3d/math/light.h"
#include "render3d/math/lighting.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/math/render_state.h"
#include "render3d/math/vector_ops.h"
#include "render3d/math/view.h"

inline void Restore_3D_Start_State() {
    Matrix34_Identity(&WorldMatrix);
    Matrix34_Identity(&ViewMatrix);
    Matrix34_Identity(&CombinedMatrix);
    ScreenCentre = ScreenCentre3{};
    MatrixStack = Matrix34Stack{};
    LightList = Light3DList{};
    TexturedLightList = Light3DList{};
    SunLight = SunLight3D{};
    MainLightIndex = 0;
    SunMode = 0;
    AmbientLevel = 0.5f;
    LitColor = RgbInt{};
    LitColorF = RgbFloat{};
    FaceNormal = Vec3{};
    LightColor = RgbFloat{0.0f, 0.0f, 0.0f};
    ColorScale = RgbFloat{255.0f, 255.0f, 255.0f};
    TextureSwitch = 1;
}
