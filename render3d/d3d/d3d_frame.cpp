// Scenes, presenting and the viewport under Direct3D.
#include <algorithm>

#include "engine/display/dd_pages.h"
#include "render3d/d3d/d3d_driver.h"
#include "render3d/math/render_state_ids.h"

namespace {}  // namespace

// The scene flag is set only after BeginScene succeeded, so the drawing entries open their own
// scenes when it did not.
i32 D3D_Begin_Scene() {
    IDirect3DDevice3* d = D3D_State.device;
    if (!d) return DDERR_GENERIC;
    HRESULT r = d->BeginScene();
    if (FAILED(r)) return d->EndScene();
    D3D_In_Scene = 1;
    return r;
}

// The flag is cleared even when there is no device or EndScene fails, so no later draw relies on
// this scene.
i32 D3D_End_Scene() {
    D3D_In_Scene = 0;
    IDirect3DDevice3* d = D3D_State.device;
    return d && SUCCEEDED(d->EndScene()) ? 1 : 0;
}

i32 D3D_Present() {
    // The scene must be closed before its page is flipped or copied.
    if (D3D_In_Scene) D3D_End_Scene();
    if (!D3D_State.fullScreen)
        return Driver_Table.Drv_Copy_Rect(0, 1, 0, 0, static_cast<i16>(Screen_Width - 1),
                                          static_cast<i16>(Screen_Height - 1));
    HRESULT r = DD_Pages[0]->Flip(nullptr, DDFLIP_WAIT);
    if (r == DDERR_SURFACELOST) return Driver_Table.Drv_Restore();
    return r;
}

// Only the rectangle last given to D3D_Set_Viewport is cleared, not the whole page.
i32 D3D_Clear_Z() {
    D3D_Set_Render_State(STATE_DEPTH, 1);
    IDirect3DViewport3* v = D3D_State.backViewport;
    if (!v) return DDERR_GENERIC;
    return v->Clear(1, &D3D_State.clearRect, D3DCLEAR_ZBUFFER);
}

// Bounds are inclusive: x0 = -10, x1 = 99 gives an origin of 0 and a width of 100, while the
// result is the uncut width, 110.
i32 D3D_Set_Viewport(i32 x0, i32 y0, i32 x1, i32 y1) {
    D3DDriverState& s = D3D_State;
    s.clearRect = D3DRECT{x0, y0, x1 + 1, y1 + 1};
    // A rectangle reaching left of or above the page starts at its edge and
    // still ends where it ends.
    const i32 left = std::max(x0, 0), top = std::max(y0, 0);
    s.viewport.dwX = static_cast<DWORD>(left);
    s.viewport.dwY = static_cast<DWORD>(top);
    s.viewport.dwWidth = static_cast<DWORD>(std::max(x1 - left + 1, 0));
    s.viewport.dwHeight = static_cast<DWORD>(std::max(y1 - top + 1, 0));
    s.viewportDirty = true;
    return x1 - x0 + 1;
}

void D3D_Apply_Viewport() {
    D3DDriverState& s = D3D_State;
    // Without a viewport the flag stays set, so the rectangle is applied once one exists.
    if (!s.viewportDirty || !s.backViewport) return;
    s.backViewport->SetViewport2(&s.viewport);
    s.viewportDirty = false;
}
