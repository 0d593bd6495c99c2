// DrawPrimitive and DrawIndexedPrimitive: checks, then triangles one by one.
#include "platform/d3d_internal.h"
#include "platform/d3d_raster.h"

HRESULT IDirect3DDevice3::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices,
                                        DWORD count, DWORD flags) {
    // Null indices mean the vertices are taken in order; the draw is counted once, in the called
    // method.
    return DrawIndexedPrimitive(type, fvf, vertices, count, nullptr, count, flags);
}

HRESULT IDirect3DDevice3::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, void* vertices,
                                               DWORD vertexCount, WORD* indices, DWORD indexCount,
                                               DWORD) {
    D3D_Count(counts_, &D3DCallCounts::draws);
    if (D3D_Fails(D3DCall::Draw)) return DDERR_GENERIC;
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    if (fvf != D3DFVF_TLVERTEX) return D3DERR_INVALIDVERTEXFORMAT;
    if (type != D3DPT_TRIANGLELIST && type != D3DPT_TRIANGLEFAN) return D3DERR_INVALIDPRIMITIVETYPE;
    // Without indices the vertices are read in sequence, so both counts must agree. Null vertices
    // pass only with a vertex count of 0.
    if ((!vertices && vertexCount > 0) || (!indices && indexCount != vertexCount))
        return DDERR_INVALIDPARAMS;
    if (indices) {
        // All indices are checked before a pixel is drawn, so a bad one leaves the page untouched.
        for (DWORD i = 0; i < indexCount; ++i)
            if (indices[i] >= vertexCount) return DDERR_INVALIDPARAMS;
    }
    if (!current_) return D3DERR_NOVIEWPORTS;
    // Depth is used only when the state is exactly D3D_TRUE; otherwise it stays null, and a lost
    // depth buffer does not stop the draw.
    IDirectDrawSurface4* depth = state_->zEnable == D3D_TRUE ? target_->Depth_Buffer() : nullptr;
    if (target_->Lost() || (depth && depth->Lost())) return DDERR_SURFACELOST;

    D3DDrawContext context{};
    context.target = target_;
    context.depth = depth;
    context.texture = texture_ ? texture_->Surface() : nullptr;
    context.clip = D3D_Viewport_Rect(current_->data_, *target_);
    context.state = state_;

    const auto* v = static_cast<const D3DTLVERTEX*>(vertices);
    auto at = [&](DWORD i) -> const D3DTLVERTEX& { return v[indices ? indices[i] : i]; };
    if (type == D3DPT_TRIANGLELIST) {
        // Leftover indices are ignored: with 7, triangles start at 0 and 3, and position 6 is
        // unused because 6 + 2 is not below 7. The last argument supplies the flat colour, here
        // the first vertex's.
        for (DWORD i = 0; i + 2 < indexCount; i += 3)
            D3D_Raster_Triangle(context, at(i), at(i + 1), at(i + 2), at(i));
    } else {
        // Triangle i of a fan is (0, i + 1, i + 2); its flat colour is
        // that of vertex i + 1.
        for (DWORD i = 1; i + 1 < indexCount; ++i)
            D3D_Raster_Triangle(context, at(0), at(i), at(i + 1), at(i));
    }
    target_->Drawn();
    return D3D_OK;
}
