#include "platform/d3d_sample.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// Raw 16-bit texel to ARGB, one table per layout met, kept for the run.
const u32* Table_16(const DDPIXELFORMAT& f) {
    struct Entry {
        DWORD a, r, g, b;
        std::unique_ptr<u32[]> table;
    };
    static std::vector<Entry> tables;
    DWORD a = f.dwFlags & DDPF_ALPHAPIXELS ? f.dwRGBAlphaBitMask : 0;
    for (const Entry& e : tables)
        if (e.a == a && e.r == f.dwRBitMask && e.g == f.dwGBitMask && e.b == f.dwBBitMask)
            return e.table.get();
    D3DLayout layout = D3DLayout::Of(f);
    Entry e{a, f.dwRBitMask, f.dwGBitMask, f.dwBBitMask, std::make_unique<u32[]>(65536)};
    for (u32 raw = 0; raw < 65536; ++raw) e.table[raw] = layout.Unpack(raw);
    tables.push_back(std::move(e));
    return tables.back().table.get();
}

// A texel index from a coordinate, kept far from the integer limits.
int Texel_Index(float t) {
    return static_cast<int>(std::floor(std::fmax(std::fmin(t, 1e9f), -1e9f)));
}
}  // namespace

D3DSampler::D3DSampler(IDirectDrawSurface4* texture, bool keyed, bool alphaPalette, bool wrap)
    : wrap_(wrap) {
    if (!texture) return;
    bits_ = texture->Pixels();
    pitch_ = texture->Pitch();
    width_ = texture->Width();
    height_ = texture->Height();
    const DDPIXELFORMAT& f = texture->Format();
    bytes_ = static_cast<int>(f.dwRGBBitCount) / 8;
    layout_ = D3DLayout::Of(f);
    DDCOLORKEY key{};
    keyed_ = keyed && texture->Source_Key(&key);
    keyLow_ = key.dwColorSpaceLowValue;
    keyHigh_ = key.dwColorSpaceHighValue;
    if (f.dwFlags & DDPF_PALETTEINDEXED8) {
        // Without a palette every index is opaque black.
        for (u32& p : palette_) p = 0xff000000;
        if (IDirectDrawPalette* palette = texture->Palette()) {
            bool alpha = alphaPalette && palette->Has_Alpha();
            const PALETTEENTRY* e = palette->Entries();
            for (int i = 0; i < 256; ++i)
                palette_[i] = static_cast<u32>(alpha ? e[i].peFlags : 255) << 24 |
                              static_cast<u32>(e[i].peRed) << 16 |
                              static_cast<u32>(e[i].peGreen) << 8 | e[i].peBlue;
        }
        table_ = palette_;
    } else if (bytes_ == 2) {
        table_ = Table_16(f);
    }
}

int D3DSampler::Address(int i, int size) const {
    if (wrap_) {
        i %= size;
        return i < 0 ? i + size : i;
    }
    return i < 0 ? 0 : (i >= size ? size - 1 : i);
}

u32 D3DSampler::Raw(int i, int j) const {
    const u8* p = bits_ + static_cast<size_t>(j) * pitch_ + static_cast<size_t>(i) * bytes_;
    u32 v = 0;
    std::memcpy(&v, p, static_cast<size_t>(bytes_));
    return v;
}

u32 D3DSampler::Colour(u32 raw) const {
    return table_ ? table_[raw] : layout_.Unpack(raw);
}

bool D3DSampler::Point(float u, float v, u32* argb) const {
    if (!bits_) {
        *argb = 0xffffffff;
        return true;
    }
    int i = Address(Texel_Index(u * static_cast<float>(width_)), width_);
    int j = Address(Texel_Index(v * static_cast<float>(height_)), height_);
    u32 raw = Raw(i, j);
    if (Keyed(raw)) return false;
    *argb = Colour(raw);
    return true;
}

bool D3DSampler::Linear(float u, float v, u32* argb) const {
    if (!bits_) {
        *argb = 0xffffffff;
        return true;
    }
    // The pixel is keyed out when the texel point sampling takes is; other
    // keyed texels are left out of the average.
    u32 nearest = 0;
    if (!Point(u, v, &nearest)) return false;
    float x = u * static_cast<float>(width_) - 0.5f;
    float y = v * static_cast<float>(height_) - 0.5f;
    int i0 = Texel_Index(x), j0 = Texel_Index(y);
    float fx = x - std::floor(x), fy = y - std::floor(y);
    int is[2] = {Address(i0, width_), Address(i0 + 1, width_)};
    int js[2] = {Address(j0, height_), Address(j0 + 1, height_)};
    float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    float sum[4] = {}, total = 0;
    for (int k = 0; k < 4; ++k) {
        u32 raw = Raw(is[k & 1], js[k >> 1]);
        if (Keyed(raw)) continue;
        u32 c = Colour(raw);
        for (int ch = 0; ch < 4; ++ch)
            sum[ch] += weights[k] * static_cast<float>(c >> (ch * 8) & 0xff);
        total += weights[k];
    }
    if (total <= 0) {
        *argb = nearest;
        return true;
    }
    u32 out = 0;
    for (int ch = 0; ch < 4; ++ch) {
        float value = sum[ch] / total + 0.5f;
        out |= static_cast<u32>(value > 255 ? 255 : value) << (ch * 8);
    }
    *argb = out;
    return true;
}
