/*
 * Works out what to do with a pixel from its diffuse colour and texel, then carries that out on
 * the page. Shade looks the pair up and runs Compute on a miss; Put and Row act on the outcome.
 * The constructor already runs Compute to seed the first memo, so the members Compute uses must
 * stay declared before shades_. States, stage, sampler and layout are held by reference: they must
 * outlive the object and stay unchanged, or remembered results go stale.
 */
#include "platform/d3d_fragment.h"

D3DFragments::D3DFragments(const D3DDeviceState& state, const D3DStage& stage,
                           const D3DSampler& sampler, bool textured, bool storedTexels,
                           const D3DLayout& layout)
    : state_(state),
      stage_(stage),
      sampler_(sampler),
      layout_(layout),
      kind_(D3D_Stage_Kind(stage)),
      textured_(textured),
      storedTexels_(storedTexels),
      alphaTest_(state.alphaTest == D3D_TRUE),
      blend_(state.blendEnable == D3D_TRUE),
      // The usual blend, source over the page by its alpha, gives the source
      // at alpha 255 and leaves the page at alpha 0: only alphas between
      // read the page.
      overByAlpha_(state.srcBlend == D3DBLEND_SRCALPHA && state.destBlend == D3DBLEND_INVSRCALPHA),
      shades_(storedTexels ? sampler.Texel(0, 0) : 0xffffffff,
              Compute(storedTexels ? sampler.Texel(0, 0) : 0xffffffff)) {}

D3DShaded D3DFragments::Compute(u64 key) const {
    const u32 diffuse = static_cast<u32>(key >> 32), t = static_cast<u32>(key);
    u32 texel = 0xffffffff;
    if (storedTexels_) {
        // The key test takes the stored value, so it is made on t and not on the converted colour.
        if (sampler_.Keyed(t)) return {0, 0, D3DShaded::Drop};
        texel = sampler_.Colour(t);
    } else if (textured_) {
        texel = t;
    }
    const u32 colour = D3D_Stage_Colour(kind_, stage_, diffuse, texel);
    const u32 alpha = colour >> 24;
    if (alphaTest_ && !D3D_Compare(state_.alphaFunc, alpha, state_.alphaRef))
        return {0, 0, D3DShaded::Drop};
    if (blend_ && overByAlpha_ && alpha == 0) return {0, 0, D3DShaded::Depth_Only};
    // For the usual blend, alpha 255 falls through to a plain write, while 128 needs the page.
    // packed stays 0 for Blend because the result depends on the page.
    if (blend_ && !(overByAlpha_ && alpha == 255)) return {colour, 0, D3DShaded::Blend};
    return {colour, layout_.Pack(colour), D3DShaded::Write};
}

u32 D3DFragments::Blend_With_Page(u64 key) const {
    const u32 colour = static_cast<u32>(key >> 32), page = static_cast<u32>(key);
    return layout_.Pack(D3D_Blend(state_.srcBlend, state_.destBlend, colour, layout_.Unpack(page)));
}

void D3DFragments::Put(u8* out, const D3DShaded& shaded) {
    const int bytes = layout_.bytes;
    if (shaded.outcome == D3DShaded::Write) {
        D3D_Write_Pixel(out, bytes, shaded.packed);
    } else if (shaded.outcome == D3DShaded::Blend) {
        const u64 key = u64{shaded.colour} << 32 | D3D_Read_Pixel(out, bytes);
        const u32* kept = blends_ ? blends_->Find(key) : nullptr;
        if (!kept) {
            const u32 blended = Blend_With_Page(key);
            if (!blends_) blends_.emplace(key, blended);
            kept = &blends_->Keep(key, blended);
        }
        D3D_Write_Pixel(out, bytes, *kept);
    }
}

void D3DFragments::Row(u8* out, const u32* texels, int count, u32 diffuse) {
    if (count <= 0) return;
    const int bytes = layout_.bytes;
    // Neighbours often share a texel (one drawn larger than a pixel, a flat
    // part of a picture): it is looked up once.
    u32 last = texels[0];
    // The pointer leads into shades_. Put adds entries only to blends_, so the pointer stays good
    // while a run of equal texels is drawn.
    const D3DShaded* shaded = &Shade(diffuse, last);
    for (int i = 0; i < count; ++i, out += bytes) {
        if (texels[i] != last) last = texels[i], shaded = &Shade(diffuse, last);
        if (shaded->outcome == D3DShaded::Write)
            D3D_Write_Pixel(out, bytes, shaded->packed);
        else if (shaded->outcome == D3DShaded::Blend)
            Put(out, *shaded);
    }
}
