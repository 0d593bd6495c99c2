/*
 * Maps each supported render state and texture stage state to the field that holds it, and
 * separately decides which values are accepted for it. The slot functions return a pointer into
 * the caller's structure, so one lookup serves both reading and writing. The value checks keep no
 * state and do not consult the slots. A state type without a slot can therefore still pass its
 * value check, and a caller needs both answers before it writes.
 */
#include "platform/d3d_raster.h"

// The pointer aims into s and is good only as long as s lives; a type without a field gives null,
// so test it before dereferencing.
DWORD* D3D_State_Slot(D3DDeviceState& s, D3DRENDERSTATETYPE type) {
    switch (type) {
        case D3DRENDERSTATE_ZENABLE:
            return &s.zEnable;
        case D3DRENDERSTATE_SHADEMODE:
            return &s.shadeMode;
        case D3DRENDERSTATE_ZWRITEENABLE:
            return &s.zWrite;
        case D3DRENDERSTATE_ALPHATESTENABLE:
            return &s.alphaTest;
        case D3DRENDERSTATE_SRCBLEND:
            return &s.srcBlend;
        case D3DRENDERSTATE_DESTBLEND:
            return &s.destBlend;
        case D3DRENDERSTATE_CULLMODE:
            return &s.cull;
        case D3DRENDERSTATE_ZFUNC:
            return &s.zFunc;
        case D3DRENDERSTATE_ALPHAREF:
            return &s.alphaRef;
        case D3DRENDERSTATE_ALPHAFUNC:
            return &s.alphaFunc;
        case D3DRENDERSTATE_ALPHABLENDENABLE:
            return &s.blendEnable;
        case D3DRENDERSTATE_COLORKEYENABLE:
            return &s.colorKey;
    }
    return nullptr;
}

// Works like D3D_State_Slot, but for the one stage passed in; picking the right stage is up to the
// caller.
DWORD* D3D_Stage_Slot(D3DStage& s, D3DTEXTURESTAGESTATETYPE type) {
    switch (type) {
        case D3DTSS_COLOROP:
            return &s.colorOp;
        case D3DTSS_COLORARG1:
            return &s.colorArg1;
        case D3DTSS_COLORARG2:
            return &s.colorArg2;
        case D3DTSS_ALPHAOP:
            return &s.alphaOp;
        case D3DTSS_ALPHAARG1:
            return &s.alphaArg1;
        case D3DTSS_ALPHAARG2:
            return &s.alphaArg2;
        case D3DTSS_ADDRESS:
            return &s.address;
        case D3DTSS_MAGFILTER:
            return &s.magFilter;
        case D3DTSS_MINFILTER:
            return &s.minFilter;
    }
    return nullptr;
}

namespace {
// These six factors are the whole accepted set, for source and destination alike; any other factor
// is refused.
bool Is_Blend(DWORD v) {
    return v == D3DBLEND_ZERO || v == D3DBLEND_ONE || v == D3DBLEND_SRCCOLOR ||
           v == D3DBLEND_SRCALPHA || v == D3DBLEND_INVSRCALPHA || v == D3DBLEND_DESTCOLOR;
}

bool Is_Op(DWORD v) {
    return v == D3DTOP_DISABLE || v == D3DTOP_SELECTARG1 || v == D3DTOP_SELECTARG2 ||
           v == D3DTOP_MODULATE || v == D3DTOP_BLENDTEXTUREALPHA;
}
}  // namespace

bool D3D_State_Value_Valid(D3DRENDERSTATETYPE type, DWORD v) {
    switch (type) {
        case D3DRENDERSTATE_SHADEMODE:
            return v == D3DSHADE_FLAT || v == D3DSHADE_GOURAUD;
        case D3DRENDERSTATE_SRCBLEND:
        case D3DRENDERSTATE_DESTBLEND:
            return Is_Blend(v);
        case D3DRENDERSTATE_CULLMODE:
            // The range test relies on the cull constants being consecutive, with both ends
            // accepted.
            return v >= D3DCULL_NONE && v <= D3DCULL_CCW;
        case D3DRENDERSTATE_ZFUNC:
        case D3DRENDERSTATE_ALPHAFUNC:
            return v >= D3DCMP_NEVER && v <= D3DCMP_ALWAYS;
        case D3DRENDERSTATE_ALPHAREF:
            // The reference is compared as an 8-bit alpha, so 255 passes and 256 does not.
            return v <= 255;
        default:
            // Every type not named above lands here, including ones D3D_State_Slot does not know,
            // and must be exactly true or false.
            return v == D3D_TRUE || v == D3D_FALSE;
    }
}

bool D3D_Stage_Value_Valid(D3DTEXTURESTAGESTATETYPE type, DWORD v) {
    switch (type) {
        case D3DTSS_COLOROP:
        case D3DTSS_ALPHAOP:
            return Is_Op(v);
        case D3DTSS_ADDRESS:
            return v == D3DTADDRESS_WRAP || v == D3DTADDRESS_CLAMP;
        case D3DTSS_MAGFILTER:
            return v == D3DTFG_POINT || v == D3DTFG_LINEAR;
        case D3DTSS_MINFILTER:
            return v == D3DTFN_POINT || v == D3DTFN_LINEAR;
        default:
            // The remaining types are treated as colour or alpha arguments. The match is exact, so
            // an argument combined with a modifier bit fails.
            return v == D3DTA_DIFFUSE || v == D3DTA_CURRENT || v == D3DTA_TEXTURE;
    }
}
