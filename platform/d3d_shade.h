// The per-pixel operations of the device: texture stage 0, comparisons and
// blending, on 8-bit ARGB colours.
#pragma once

#include "platform/d3d_raster.h"

// Whether stage 0 as set reads the texture.
bool D3D_Stage_Uses_Texture(const D3DStage& stage);
// Stage 0's colour and alpha from the diffuse colour and the texel.
u32 D3D_Stage_Colour(const D3DStage& stage, u32 diffuse, u32 texel);
bool D3D_Compare(DWORD func, u32 value, u32 reference);
// Source colour blended over the destination with the two factors.
u32 D3D_Blend(DWORD srcBlend, DWORD destBlend, u32 src, u32 dst);
