// The device's render and texture-stage states, and the triangle rasteriser
// that draws with them.
#pragma once

#include "platform/d3d.h"

constexpr int kD3DStages = 8;

struct D3DStage {
    DWORD colorOp = D3DTOP_DISABLE;
    DWORD colorArg1 = D3DTA_TEXTURE;
    DWORD colorArg2 = D3DTA_CURRENT;
    DWORD alphaOp = D3DTOP_DISABLE;
    DWORD alphaArg1 = D3DTA_TEXTURE;
    DWORD alphaArg2 = D3DTA_CURRENT;
    DWORD address = D3DTADDRESS_WRAP;
    DWORD magFilter = D3DTFG_POINT;
    DWORD minFilter = D3DTFN_POINT;
};

struct D3DDeviceState {
    DWORD zEnable = D3D_FALSE;
    DWORD shadeMode = D3DSHADE_GOURAUD;
    DWORD zWrite = D3D_TRUE;
    DWORD alphaTest = D3D_FALSE;
    DWORD srcBlend = D3DBLEND_ONE;
    DWORD destBlend = D3DBLEND_ZERO;
    DWORD cull = D3DCULL_CCW;
    DWORD zFunc = D3DCMP_LESSEQUAL;
    DWORD alphaRef = 0;
    DWORD alphaFunc = D3DCMP_ALWAYS;
    DWORD blendEnable = D3D_FALSE;
    DWORD colorKey = D3D_FALSE;
    D3DStage stages[kD3DStages];
    bool alphaPalette = true;  // the device draws palette alphas
};

// The slot of a render state, null for a state the device does not know;
// whether a value is one the state takes.
DWORD* D3D_State_Slot(D3DDeviceState& state, D3DRENDERSTATETYPE type);
DWORD* D3D_Stage_Slot(D3DStage& stage, D3DTEXTURESTAGESTATETYPE type);
bool D3D_State_Value_Valid(D3DRENDERSTATETYPE type, DWORD value);
bool D3D_Stage_Value_Valid(D3DTEXTURESTAGESTATETYPE type, DWORD value);

// Where and how one draw call draws.
struct D3DDrawContext {
    IDirectDrawSurface4* target;
    IDirectDrawSurface4* depth;    // null: no depth buffer
    IDirectDrawSurface4* texture;  // null: none bound
    RECT clip;                     // viewport cut to the target
    const D3DDeviceState* state;
};

// Draws one triangle; flat shading takes the colours of `flat`.
void D3D_Raster_Triangle(const D3DDrawContext& context, const D3DTLVERTEX& a, const D3DTLVERTEX& b,
                         const D3DTLVERTEX& c, const D3DTLVERTEX& flat);
