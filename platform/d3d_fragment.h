// What a pixel's diffuse colour and texel come to on the page under the
// device's states: stage 0, the alpha test, the blend and the page's
// layout. Within a triangle that depends on the two colours (and, for a
// blend that reads the page, on the page's value) alone, so results are
// remembered: a picture has few distinct texels and page colours.
#pragma once

#include <optional>

#include "platform/d3d_memo.h"
#include "platform/d3d_sample.h"
#include "platform/d3d_shade.h"

// A pixel left out (keyed out or failing the alpha test), kept off the
// page but not out of the depth buffer (an over-by-alpha blend at alpha
// 0), written as `packed`, or blended with the page.
struct D3DShaded {
    enum Outcome : u8 { Drop, Depth_Only, Write, Blend };
    u32 colour;
    u32 packed;
    Outcome outcome;
};

class D3DFragments {
  public:
    // With `storedTexels` the texels passed are the texture's stored values,
    // keyed and converted here; otherwise they are colours (white when
    // `textured` is false).
    D3DFragments(const D3DDeviceState& state, const D3DStage& stage, const D3DSampler& sampler,
                 bool textured, bool storedTexels, const D3DLayout& layout);

    [[gnu::always_inline]] const D3DShaded& Shade(u32 diffuse, u32 texel) {
        const u64 key = u64{diffuse} << 32 | texel;
        if (const D3DShaded* kept = shades_.Find(key)) return *kept;
        return shades_.Keep(key, Compute(key));
    }
    // The same without the memo, for texels that seldom repeat (filtered).
    D3DShaded Shade_Once(u32 diffuse, u32 texel) const {
        return Compute(u64{diffuse} << 32 | texel);
    }
    // Puts a shaded pixel that is not dropped on the page at `out`.
    void Put(u8* out, const D3DShaded& shaded);
    // A row of `count` pixels of one diffuse colour from `out` on.
    void Row(u8* out, const u32* texels, int count, u32 diffuse);

  private:
    D3DShaded Compute(u64 key) const;
    u32 Blend_With_Page(u64 key) const;

    const D3DDeviceState& state_;
    const D3DStage& stage_;
    const D3DSampler& sampler_;
    const D3DLayout& layout_;
    D3DStageKind kind_;
    bool textured_, storedTexels_, alphaTest_, blend_, overByAlpha_;
    D3DMemo<D3DShaded> shades_;
    std::optional<D3DMemo<u32>> blends_;  // made at the first blend that reads the page
};
