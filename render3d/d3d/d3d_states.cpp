// The engine's render states and blend modes on the current device. The
// depth and filter states are cached so that repeated requests cost no
// device call.
#include "render3d/d3d/d3d_device_states.h"
#include "render3d/d3d/d3d_driver.h"
#include "render3d/math/render_state.h"
#include "render3d/math/render_state_ids.h"

namespace {

constexpr i32 STATE_CULL = 2;
constexpr i32 STATE_SHADING = 6;
constexpr i32 STATE_ADDRESS = 13;
constexpr i32 STATE_DRAW_PAGE = 14;

// The frame buffer receives source colour × first factor + destination colour × second factor.
// Only the factors are set here; blending itself is switched on by Set_Default_Blend.
void Blend(DWORD source, DWORD destination) {
    State(D3DRENDERSTATE_SRCBLEND, source);
    State(D3DRENDERSTATE_DESTBLEND, destination);
}

// Modulate multiplies the two arguments, so a texel of 0.5 under a diffuse of 0.5 gives 0.25. The
// alpha arguments are separate and follow STATE_ALPHA_SOURCE.
void Texture_Times_Colour() {
    Stage0(D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Stage0(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Stage0(D3DTSS_COLOROP, D3DTOP_MODULATE);
}

// SELECTARG1 ignores the second argument, so COLORARG2 can keep whatever an earlier mode left
// there.
void Colour_Only() {
    Stage0(D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    Stage0(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
}

// Without destination-colour blending: the nearest look, drawn over
// without depth writes at a fixed alpha.
void Blend_Mode_9_Fallback() {
    D3DDriverState& s = D3D_State;
    State(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
    State(D3DRENDERSTATE_ZWRITEENABLE, D3D_FALSE);
    // The result is source + destination × source: 0.5 drawn over 0.5 gives 0.75.
    Blend(D3DBLEND_ONE, D3DBLEND_SRCCOLOR);
    BlendFactor = 0x6f000000u;
    s.colour = D3D_Compose(s.red, s.green, s.blue);
}

void Set_Depth(u32 value) {
    D3DDriverState& s = D3D_State;
    switch (value) {
        case 0:
            if (s.onShowPage || s.depthState == DEPTH_OFF) return;
            // Depth is turned off by a comparison that passes every pixel together with disabled
            // writes; the device's ZENABLE state is not touched.
            State(D3DRENDERSTATE_ZFUNC, D3DCMP_ALWAYS);
            State(D3DRENDERSTATE_ZWRITEENABLE, D3D_FALSE);
            s.depthState = DEPTH_OFF;
            return;
        case 1:
            if (s.onShowPage || s.depthState == DEPTH_WRITE) return;
            // LESSEQUAL lets a pixel at exactly the stored depth through, so geometry drawn again
            // at the same depth still shows.
            State(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
            State(D3DRENDERSTATE_ZWRITEENABLE, D3D_TRUE);
            s.depthState = DEPTH_WRITE;
            return;
        case 3:
            State(D3DRENDERSTATE_ZWRITEENABLE, D3D_TRUE);
            return;
        case 4:
            State(D3DRENDERSTATE_ZWRITEENABLE, D3D_FALSE);
            return;
        case 5:
            if (s.depthState == DEPTH_TEST) return;
            State(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
            State(D3DRENDERSTATE_ZWRITEENABLE, D3D_FALSE);
            s.depthState = DEPTH_TEST;
            return;
        default:
            return;
    }
}

void Set_Filter(u32 value) {
    D3DDriverState& s = D3D_State;
    // 1 asks for linear filtering; every other value falls back to point sampling.
    const i32 wanted = value == 1 ? 1 : 0;
    // On the show page the cache is neither read nor written, so a request there always reaches
    // the device and leaves the remembered filter of the back device intact.
    if (!s.onShowPage) {
        if (s.filterState == wanted) return;
        s.filterState = wanted;
    }
    // Minification and magnification have separate enumerations in Direct3D 6, so each needs its
    // own constant.
    Stage0(D3DTSS_MINFILTER, wanted ? D3DTFN_LINEAR : D3DTFN_POINT);
    Stage0(D3DTSS_MAGFILTER, wanted ? D3DTFG_LINEAR : D3DTFG_POINT);
}

}  // namespace

// Takes the device as an argument instead of using D3D_State.device, so it can prepare a device
// that is not the current one. The factors match those of blend mode 0.
void Set_Default_Blend(IDirect3DDevice3* device) {
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, D3D_TRUE);
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// Reaches only the current device. Texture-stage and render states belong to each device, so a
// value set while one page is selected does not carry over to the other.
void Stage0(D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    D3D_State.device->SetTextureStageState(0, state, value);
}

void State(D3DRENDERSTATETYPE state, DWORD value) {
    D3D_State.device->SetRenderState(state, value);
}

// Runs after a blend-mode change and after each successful D3D_Bind_Texture, because the stage
// setup depends on both blendMode and textureBound.
void D3D_Apply_Blend_Mode() {
    D3DDriverState& s = D3D_State;
    // Without a texture the mode's blend factors are not sent; blendMode stays stored and takes
    // effect when a texture is next bound.
    if (!s.textureBound) {
        Stage0(D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        Stage0(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        Stage0(D3DTSS_COLOROP, D3DTOP_MODULATE);
        return;
    }
    switch (s.blendMode) {
        case 0:
        case 11:
            Texture_Times_Colour();
            Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            break;
        case 1:
            Texture_Times_Colour();
            // ONE and ZERO replace the destination outright, so alpha has no influence on the
            // result.
            Blend(D3DBLEND_ONE, D3DBLEND_ZERO);
            break;
        case 2:
            Texture_Times_Colour();
            Blend(D3DBLEND_ONE, D3DBLEND_ONE);
            break;
        case 3:
            // Both products are source × destination, so the result is twice that: a source of 0.5
            // leaves the destination unchanged, 0.25 halves it and 1.0 doubles it up to the clamp.
            Blend(D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR);
            break;
        case 4:
            Blend(D3DBLEND_ONE, D3DBLEND_ONE);
            break;
        case 5:
            Colour_Only();
            Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            break;
        case 6:
            Colour_Only();
            break;
        case 8:
            Colour_Only();
            Blend(D3DBLEND_ONE, D3DBLEND_ZERO);
            break;
        case 9:
            Texture_Times_Colour();
            if (s.destColorBlend)
                Blend(D3DBLEND_DESTCOLOR, D3DBLEND_ONE);
            else
                Blend_Mode_9_Fallback();
            break;
        case 10:
            Stage0(D3DTSS_COLORARG1, D3DTA_TEXTURE);
            Stage0(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            // Texture alpha weighs the two arguments: at 0.25 the result is a quarter texel and
            // three quarters diffuse.
            Stage0(D3DTSS_COLOROP, D3DTOP_BLENDTEXTUREALPHA);
            Blend(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
            break;
        case 12:
            Colour_Only();
            Blend(D3DBLEND_ONE, D3DBLEND_ZERO);
            // With GREATER and a reference of 8, alpha 8 is rejected and 9 is drawn. The other
            // modes leave this test alone, except 13, which turns it off.
            State(D3DRENDERSTATE_ALPHATESTENABLE, D3D_TRUE);
            State(D3DRENDERSTATE_ALPHAREF, 8);
            State(D3DRENDERSTATE_ALPHAFUNC, D3DCMP_GREATER);
            break;
        case 13:
            Texture_Times_Colour();
            Blend(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
            State(D3DRENDERSTATE_ALPHATESTENABLE, D3D_FALSE);
            break;
        case 14:
            Texture_Times_Colour();
            Blend(D3DBLEND_SRCALPHA, D3DBLEND_ONE);
            break;
        default:  // 7 and above 14 change nothing
            break;
    }
}

// Returns 1 in every case, including unknown states and values that are ignored.
i32 D3D_Set_Render_State(i32 state, u32 value) {
    D3DDriverState& s = D3D_State;
    switch (state) {
        case STATE_CULL:
            // The value is unsigned, so this one comparison also keeps a converted negative number
            // out of the table.
            if (value <= 2) {
                const DWORD modes[3] = {D3DCULL_NONE, D3DCULL_CCW, D3DCULL_CW};
                State(D3DRENDERSTATE_CULLMODE, modes[value]);
            }
            break;
        case STATE_DEPTH:
            Set_Depth(value);
            break;
        case STATE_SHADING:
            s.shading = value == 1 ? 1 : 0;
            State(D3DRENDERSTATE_SHADEMODE, s.shading ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
            break;
        case STATE_FILTER:
            Set_Filter(value);
            break;
        case STATE_ADDRESS:
            if (value <= 1) Stage0(D3DTSS_ADDRESS, value ? D3DTADDRESS_WRAP : D3DTADDRESS_CLAMP);
            break;
        case STATE_DRAW_PAGE:
            // Value 0 selects the show device and any other the back device. Later State and
            // Stage0 calls go to the chosen one; nothing is copied between them.
            s.onShowPage = value == 0;
            s.device = s.onShowPage ? s.showDevice : s.backDevice;
            break;
        case STATE_ALPHA_SOURCE:
            if (value == 1) {
                Stage0(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
                Stage0(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            } else if (value == 0 || value == 2) {
                Stage0(D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
                Stage0(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
                Stage0(D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            }
            break;
        case STATE_BLEND_MODE:
            // Stored first, because D3D_Apply_Blend_Mode reads the mode from the shared state.
            s.blendMode = value;
            D3D_Apply_Blend_Mode();
            break;
        default:
            break;
    }
    return 1;
}
