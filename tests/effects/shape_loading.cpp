/*
 * Resets the global hooks, palettes and motions of shape loading, so that tests do not share them.
 */
#include "tests/effects/shape_loading.h"

#include "effects/shapes/load_shape.h"
#include "engine/sprites/palette.h"
#include "render3d/models/motion.h"

void Free_Shared_Model_Motions() {
    Motion3D_Free_All();
}

void Free_Shape_Loading() {
    Shape_Class_Hooks = {};
    LoadShape_Hook = nullptr;
    Palette_Free_All();
    Motion3D_Free_All();
}
