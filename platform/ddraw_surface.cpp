/*
 * Keeps DirectDraw surfaces in ordinary memory: CreateSurface gives each a zeroed byte vector, and
 * locks, blits, flips and pixel access work straight on those bytes. The shared DDDisplay record
 * holds the live surfaces, the primary and the video memory in use, and creation and destruction
 * must keep it in step. Locking and copying first check that a surface is neither lost, locked nor
 * lent out as a device context. Operations that alter what is seen end in Changed, which tells the
 * backend only if the surface is the primary.
 */
#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/backend.h"
#include "platform/d3d_internal.h"
#include "platform/ddraw.h"
#include "platform/ddraw_internal.h"
#include "platform/window_record.h"

// A device context is no more than a link to its surface; GetDC allocates it and ReleaseDC deletes
// it.
struct PlatformDC {
    IDirectDrawSurface4* surface;
};

namespace {

// Right and bottom are exclusive, so a rectangle covering the whole surface passes, while empty or
// reversed ones fail.
bool Inside(const RECT& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height &&
           r.left < r.right && r.top < r.bottom;
}

bool Counts_As_Video(DWORD caps) {
    return (caps & (DDSCAPS_VIDEOMEMORY | DDSCAPS_PRIMARYSURFACE | DDSCAPS_BACKBUFFER)) != 0;
}

u32 Read_Pixel(const u8* p, int bytes) {
    // Pixels may be narrower than four bytes; starting from zero keeps the unread bytes of the
    // value clear.
    u32 v = 0;
    std::memcpy(&v, p, static_cast<size_t>(bytes));
    return v;
}

void Write_Pixel(u8* p, int bytes, u32 v) {
    std::memcpy(p, &v, static_cast<size_t>(bytes));
}

// A colour component of 8 bits placed into a mask, and back.
u32 To_Mask(u8 c, DWORD mask) {
    // A zero mask has no place for the component, and its bit count of 32 trailing zeros would
    // make the shift below undefined.
    if (!mask) return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    // The low bits that don't fit are dropped. Red 200 in the mask 0xF800 (5 bits, shift 11)
    // becomes 200 >> 3 = 25, stored as 0xC800.
    return (static_cast<u32>(c) >> (8 - std::min(bits, 8))) << shift & mask;
}

u8 From_Mask(u32 pixel, DWORD mask) {
    if (!mask) return 0;
    int bits = std::min(std::popcount(mask), 8);
    u32 v = (pixel & mask) >> std::countr_zero(mask);
    // The value moves to the top of the byte and its own high bits fill the gap, so that five full
    // bits give 255 and not 248. For 25: 25 << 3 = 200, 200 >> 5 = 6, together 206.
    v <<= 8 - bits;
    return static_cast<u8>(v | (v >> bits));
}
}  // namespace

// Takes the surface out of the shared record, then drops the references it holds. The size of
// memory_ is what creation charged to videoUsed; a flip doesn't upset this, because both vectors
// of a chain are equally long.
IDirectDrawSurface4::~IDirectDrawSurface4() {
    DDDisplay& d = DD_Display();
    d.live.erase(std::remove(d.live.begin(), d.live.end(), this), d.live.end());
    if (d.primary == this) d.primary = nullptr;
    if (Counts_As_Video(caps_)) d.videoUsed -= static_cast<i64>(memory_.size());
    if (backBuffer_) backBuffer_->Release();
    if (zbuffer_) zbuffer_->Release();
    if (clipper_) clipper_->Release();
    if (palette_) palette_->Release();
}

ULONG IDirectDrawSurface4::AddRef() {
    return ++refs_;
}

ULONG IDirectDrawSurface4::Release() {
    // The count is kept in a local because the object may be gone by the time it is returned.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

// A primary surface takes size and format from the display mode, any other from the descriptor.
// The refusals come before the first surface is made, so a failed call leaves the list and the
// video count as they were.
HRESULT IDirectDraw4::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface4** out, void*) {
    if (!desc || !out || !(desc->dwFlags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    DDDisplay& d = DD_Display();
    DWORD caps = desc->ddsCaps.dwCaps;
    bool primary = (caps & DDSCAPS_PRIMARYSURFACE) != 0;
    int width = 0, height = 0, bits = 0;
    DD_Current_Mode(&width, &height, &bits);
    DDPIXELFORMAT format = DD_Format_For_Bits(bits);
    bool chain = false;
    if (primary) {
        if (!d.cooperative) return DDERR_NOCOOPERATIVELEVELSET;
        // One primary at a time: the next can be created only after the destructor of the last has
        // cleared d.primary.
        if (d.primary) return DDERR_GENERIC;
        if (caps & DDSCAPS_FLIP) {
            // A flipping primary needs full screen, the complex flag and exactly one back buffer.
            if (!d.fullScreen) return DDERR_UNSUPPORTED;
            if (!(caps & DDSCAPS_COMPLEX) || !(desc->dwFlags & DDSD_BACKBUFFERCOUNT) ||
                desc->dwBackBufferCount != 1)
                return DDERR_INVALIDPARAMS;
            chain = true;
        }
    } else {
        if (!(desc->dwFlags & DDSD_WIDTH) || !(desc->dwFlags & DDSD_HEIGHT) || desc->dwWidth == 0 ||
            desc->dwHeight == 0 || desc->dwWidth > kLargestSide || desc->dwHeight > kLargestSide)
            return DDERR_INVALIDPARAMS;
        width = static_cast<int>(desc->dwWidth);
        height = static_cast<int>(desc->dwHeight);
        if (desc->dwFlags & DDSD_PIXELFORMAT) {
            format = desc->ddpfPixelFormat;
            DWORD b = format.dwRGBBitCount;
            if (caps & DDSCAPS_ZBUFFER) {
                b = format.dwZBufferBitDepth;
                if (!(format.dwFlags & DDPF_ZBUFFER) || (b != 16 && b != 32))
                    return DDERR_INVALIDPIXELFORMAT;
                // The depth is stored as the RGB bit count too, because the pitch below and the
                // format checks of the blits read that field.
                format.dwRGBBitCount = b;
            } else if (b != 8 && b != 16 && b != 24 && b != 32) {
                return DDERR_INVALIDPIXELFORMAT;
            }
        } else if (caps & DDSCAPS_ZBUFFER) {
            return DDERR_INVALIDPIXELFORMAT;
        }
        if ((caps & DDSCAPS_TEXTURE) && !D3D_Texture_Format_Offered(driver_, format))
            return DDERR_INVALIDPIXELFORMAT;
        if ((caps & DDSCAPS_ZBUFFER) && D3D_Fails(D3DCall::CreateZBuffer)) return DDERR_GENERIC;
        if ((caps & DDSCAPS_TEXTURE) && D3D_Fails(D3DCall::CreateTexture)) return DDERR_GENERIC;
    }
    int bytes = static_cast<int>(format.dwRGBBitCount) / 8;
    // Rows are rounded up to a multiple of 8 bytes: 101 pixels of 2 bytes take 202, and (202 + 7)
    // & ~7 gives 208. Walk rows by pitch, not by width.
    int pitch = (width * bytes + 7) & ~7;
    i64 size = static_cast<i64>(pitch) * height;
    // The back buffer inherits only the 3D device flag; its own back buffer flag makes it count as
    // video memory.
    DWORD chainCaps = chain ? DDSCAPS_BACKBUFFER | (caps & DDSCAPS_3DDEVICE) : 0;
    // Front and back are charged together, so either both fit or neither is made. At 640 by 480
    // and 16 bits one takes 1280 * 480 = 614400 bytes, the pair 1228800.
    i64 video = (Counts_As_Video(caps) ? size : 0) + (chain ? size : 0);
    if (d.videoLimit >= 0 && d.videoUsed + video > d.videoLimit) return DDERR_OUTOFVIDEOMEMORY;

    // Both surfaces of a chain come from here with the same size, pitch and format, which Flip
    // relies on when it swaps their memory.
    auto make = [&](DWORD surfaceCaps) {
        auto* s = new IDirectDrawSurface4();
        s->width_ = width;
        s->height_ = height;
        s->bytesPerPixel_ = bytes;
        s->pitch_ = pitch;
        s->format_ = format;
        s->caps_ = surfaceCaps;
        s->memory_.assign(static_cast<size_t>(size), 0);
        if (Counts_As_Video(surfaceCaps)) d.videoUsed += size;
        d.live.push_back(s);
        return s;
    };
    IDirectDrawSurface4* surface = make(caps);
    if (desc->dwFlags & DDSD_CKSRCBLT) {
        surface->hasKey_ = true;
        surface->key_ = desc->ddckCKSrcBlt;
    }
    // The front surface owns the back buffer and releases it in its destructor.
    if (chain) surface->backBuffer_ = make(chainCaps);
    if (primary) {
        d.primary = surface;
        // The backend is told only once d.primary is set, so that it finds the new surface.
        Platform_Backend().Screen_Changed();
    }
    *out = surface;
    return DD_OK;
}

HRESULT IDirectDrawSurface4::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD, void*) {
    if (!desc) return DDERR_INVALIDPARAMS;
    if (lost_) return DDERR_SURFACELOST;
    if (locked_ || dcTaken_) return DDERR_SURFACEBUSY;
    size_t offset = 0;
    if (rect) {
        if (!Inside(*rect, width_, height_)) return DDERR_INVALIDRECT;
        // For left 10 and top 5 at 2 bytes a pixel and a pitch of 1280 the offset is 5 * 1280 + 10
        // * 2 = 6420.
        offset = static_cast<size_t>(rect->top) * pitch_ +
                 static_cast<size_t>(rect->left) * bytesPerPixel_;
    }
    // This resets the whole descriptor, so lpSurface has to be filled in afterwards. Width and
    // height remain those of the full surface even when a rectangle is locked.
    GetSurfaceDesc(desc);
    desc->lpSurface = memory_.data() + offset;
    locked_ = true;
    return DD_OK;
}

HRESULT IDirectDrawSurface4::Unlock(RECT*) {
    if (!locked_) return DDERR_NOTLOCKED;
    locked_ = false;
    // The holder of the lock wrote through a bare pointer, so the end of the lock is the moment to
    // report a change.
    Changed();
    return DD_OK;
}

// Cuts dst to the surface and, if the clipper has a living window, to its client rectangle. The
// same amounts come off src, so the remaining pixels keep their places. False means that nothing
// is left to draw.
bool IDirectDrawSurface4::Clip_To_Clipper(RECT* dst, RECT* src) const {
    RECT limit{0, 0, width_, height_};
    HWND window = clipper_ ? clipper_->window_ : nullptr;
    if (window && IsWindow(window)) {
        limit.left = std::max(limit.left, window->client.left);
        limit.top = std::max(limit.top, window->client.top);
        limit.right = std::min(limit.right, window->client.right);
        limit.bottom = std::min(limit.bottom, window->client.bottom);
    }
    // A target from -10 to 90 against a limit of 0 gives cutLeft 10: the target becomes 0 to 90
    // and a source of 0 to 100 becomes 10 to 100.
    int cutLeft = std::max(0, limit.left - dst->left);
    int cutTop = std::max(0, limit.top - dst->top);
    int cutRight = std::max(0, dst->right - limit.right);
    int cutBottom = std::max(0, dst->bottom - limit.bottom);
    dst->left += cutLeft, dst->top += cutTop, dst->right -= cutRight, dst->bottom -= cutBottom;
    if (src) {
        src->left += cutLeft, src->top += cutTop, src->right -= cutRight, src->bottom -= cutBottom;
    }
    return dst->left < dst->right && dst->top < dst->bottom;
}

// Fills a rectangle or copies one of equal size and depth; there is no scaling and no conversion.
// A null rectangle means the whole surface.
HRESULT IDirectDrawSurface4::Blt(RECT* dstRect, IDirectDrawSurface4* src, RECT* srcRect,
                                 DWORD flags, DDBLTFX* fx) {
    if (lost_ || (src && src->lost_)) return DDERR_SURFACELOST;
    if (locked_ || dcTaken_ || (src && (src->locked_ || src->dcTaken_))) return DDERR_SURFACEBUSY;
    RECT dst = dstRect ? *dstRect : RECT{0, 0, width_, height_};
    if (flags & DDBLT_COLORFILL) {
        if (!fx) return DDERR_INVALIDPARAMS;
        // With a clipper an overhanging rectangle is trimmed, and one fully outside is a success
        // that draws nothing. Without a clipper both are errors.
        if (clipper_) {
            if (!Clip_To_Clipper(&dst, nullptr)) return DD_OK;
        } else if (!Inside(dst, width_, height_)) {
            return DDERR_INVALIDRECT;
        }
        // The first row pixel by pixel, the others copied from it.
        size_t rowBytes = static_cast<size_t>(dst.right - dst.left) * bytesPerPixel_;
        u8* first = memory_.data() + static_cast<size_t>(dst.top) * pitch_ +
                    static_cast<size_t>(dst.left) * bytesPerPixel_;
        if (bytesPerPixel_ == 2) {
            u16 value = static_cast<u16>(fx->dwFillColor);
            for (size_t i = 0; i < rowBytes; i += 2) std::memcpy(first + i, &value, 2);
        } else {
            for (size_t i = 0; i < rowBytes; i += bytesPerPixel_)
                Write_Pixel(first + i, bytesPerPixel_, fx->dwFillColor);
        }
        for (int y = dst.top + 1; y < dst.bottom; ++y)
            std::memcpy(first + static_cast<size_t>(y - dst.top) * pitch_, first, rowBytes);
        Changed();
        return DD_OK;
    }
    if (!src) return DDERR_INVALIDPARAMS;
    RECT from = srcRect ? *srcRect : RECT{0, 0, src->width_, src->height_};
    // Compared before clipping, which then trims both rectangles equally; a single row count and
    // row length can serve both below.
    if (dst.right - dst.left != from.right - from.left ||
        dst.bottom - dst.top != from.bottom - from.top)
        return DDERR_UNSUPPORTED;
    if (src->format_.dwRGBBitCount != format_.dwRGBBitCount) return DDERR_INVALIDPIXELFORMAT;
    // Clipping must precede the bounds test, since a target over the edge is allowed when there is
    // a clipper. The source is still tested after the trim.
    if (clipper_ && !Clip_To_Clipper(&dst, &from)) return DD_OK;
    if (!Inside(dst, width_, height_) || !Inside(from, src->width_, src->height_))
        return DDERR_INVALIDRECT;
    size_t rowBytes = static_cast<size_t>(dst.right - dst.left) * bytesPerPixel_;
    int rows = dst.bottom - dst.top;
    // Within one surface, a move downwards starts with the last row. Moving rows 0 to 9 down by 2
    // from the top would overwrite row 2 before it was read. Overlap inside a row is left to
    // memmove.
    bool upwards = src == this && dst.top > from.top;  // overlapping copy downwards
    for (int i = 0; i < rows; ++i) {
        int r = upwards ? rows - 1 - i : i;
        u8* to = memory_.data() + static_cast<size_t>(dst.top + r) * pitch_ +
                 static_cast<size_t>(dst.left) * bytesPerPixel_;
        const u8* fromRow = src->memory_.data() + static_cast<size_t>(from.top + r) * src->pitch_ +
                            static_cast<size_t>(from.left) * bytesPerPixel_;
        std::memmove(to, fromRow, rowBytes);
    }
    Changed();
    return DD_OK;
}

HRESULT IDirectDrawSurface4::BltFast(DWORD x, DWORD y, IDirectDrawSurface4* src, RECT* srcRect,
                                     DWORD flags) {
    if (!src) return DDERR_INVALIDPARAMS;
    RECT from = srcRect ? *srcRect : RECT{0, 0, src->width_, src->height_};
    // Tested while still unsigned, so that a huge value isn't first turned into a negative
    // coordinate by the cast.
    if (x > kLargestSide || y > kLargestSide) return DDERR_INVALIDRECT;
    RECT dst{static_cast<i32>(x), static_cast<i32>(y),
             static_cast<i32>(x) + (from.right - from.left),
             static_cast<i32>(y) + (from.bottom - from.top)};
    // Keyed_Copy doesn't check dst itself and depends on this test.
    if (!Inside(dst, width_, height_)) return DDERR_INVALIDRECT;
    if (flags & DDBLTFAST_SRCCOLORKEY) return Keyed_Copy(dst, src, from);
    IDirectDrawClipper* clipper = clipper_;
    clipper_ = nullptr;  // BltFast does not clip
    HRESULT result = Blt(&dst, src, &from, 0, nullptr);
    // The pointer was only set aside, without touching its reference count, and is put back
    // whether or not the copy succeeded.
    clipper_ = clipper;
    return result;
}

// Copies the pixels outside the source's key range and leaves the target as it is under the
// others. The caller must have checked that dst lies inside this surface.
HRESULT IDirectDrawSurface4::Keyed_Copy(const RECT& dst, IDirectDrawSurface4* src,
                                        const RECT& from) {
    if (lost_ || src->lost_) return DDERR_SURFACELOST;
    if (locked_ || dcTaken_ || src->locked_ || src->dcTaken_) return DDERR_SURFACEBUSY;
    if (!src->hasKey_) return DDERR_NOCOLORKEY;
    if (src->format_.dwRGBBitCount != format_.dwRGBBitCount) return DDERR_INVALIDPIXELFORMAT;
    if (!Inside(from, src->width_, src->height_)) return DDERR_INVALIDRECT;
    // The range includes both ends and is compared with the whole raw pixel, not with each
    // component: with low and high both 0, only pixels of value 0 are skipped.
    DWORD low = src->key_.dwColorSpaceLowValue, high = src->key_.dwColorSpaceHighValue;
    int bytes = bytesPerPixel_;
    // A copy onto itself reads every row before it is written.
    std::vector<u8> row(static_cast<size_t>(dst.right - dst.left) * bytes);
    for (int r = 0; r < dst.bottom - dst.top; ++r) {
        // The same row order as in Blt: bottom up when a surface is copied downwards onto itself.
        // The row buffer takes care of overlap within a row.
        int y = src == this && dst.top > from.top ? dst.bottom - dst.top - 1 - r : r;
        const u8* in = src->memory_.data() + static_cast<size_t>(from.top + y) * src->pitch_ +
                       static_cast<size_t>(from.left) * bytes;
        u8* out = memory_.data() + static_cast<size_t>(dst.top + y) * pitch_ +
                  static_cast<size_t>(dst.left) * bytes;
        std::memcpy(row.data(), in, row.size());
        for (size_t i = 0; i < row.size(); i += static_cast<size_t>(bytes)) {
            u32 v = Read_Pixel(row.data() + i, bytes);
            if (v < low || v > high) Write_Pixel(out + i, bytes, v);
        }
    }
    Changed();
    return DD_OK;
}

HRESULT IDirectDrawSurface4::Flip(IDirectDrawSurface4*, DWORD) {
    if (!backBuffer_) return DDERR_NOTFLIPPABLE;
    if (lost_ || backBuffer_->lost_) return DDERR_SURFACELOST;
    if (locked_ || backBuffer_->locked_) return DDERR_SURFACEBUSY;
    // No pixels are copied: the two objects trade their memory and keep their identity. A pointer
    // from an earlier Lock therefore now leads to the bytes of the other surface.
    memory_.swap(backBuffer_->memory_);
    Changed();
    return DD_OK;
}

HRESULT IDirectDrawSurface4::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface4** out) {
    if (!caps || !out) return DDERR_INVALIDPARAMS;
    IDirectDrawSurface4* found = nullptr;
    if (caps->dwCaps & DDSCAPS_BACKBUFFER) found = backBuffer_;
    // If both flags are asked for, the depth buffer wins.
    if (caps->dwCaps & DDSCAPS_ZBUFFER) found = zbuffer_;
    if (!found) return DDERR_NOTFOUND;
    // The caller receives a reference of its own and must release it.
    found->AddRef();
    *out = found;
    return DD_OK;
}

HRESULT IDirectDrawSurface4::IsLost() {
    return lost_ ? DDERR_SURFACELOST : DD_OK;
}

HRESULT IDirectDrawSurface4::Restore() {
    if (DD_Display().failRestore) return DDERR_WRONGMODE;
    // Only the flag is cleared; the memory was never freed, so the old pixels are still there.
    lost_ = false;
    return DD_OK;
}

HRESULT IDirectDrawSurface4::GetPixelFormat(DDPIXELFORMAT* format) {
    if (!format) return DDERR_INVALIDPARAMS;
    *format = format_;
    return DD_OK;
}

HRESULT IDirectDrawSurface4::GetSurfaceDesc(DDSURFACEDESC2* desc) {
    if (!desc) return DDERR_INVALIDPARAMS;
    *desc = DDSURFACEDESC2{};
    desc->dwSize = sizeof(DDSURFACEDESC2);
    // The flags name just the fields filled here. lpSurface stays null, as only Lock hands out the
    // address.
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<DWORD>(width_);
    desc->dwHeight = static_cast<DWORD>(height_);
    desc->lPitch = pitch_;
    desc->ddpfPixelFormat = format_;
    desc->ddsCaps.dwCaps = caps_;
    return DD_OK;
}

HRESULT IDirectDrawSurface4::SetClipper(IDirectDrawClipper* clipper) {
    // The new reference is taken before the old one is dropped; in the other order, setting the
    // same clipper again could destroy it.
    if (clipper) clipper->AddRef();
    if (clipper_) clipper_->Release();
    clipper_ = clipper;
    return DD_OK;
}

HRESULT IDirectDrawSurface4::SetPalette(IDirectDrawPalette* palette) {
    if (format_.dwRGBBitCount != 8) return DDERR_INVALIDPIXELFORMAT;
    if (palette) palette->AddRef();
    if (palette_) palette_->Release();
    palette_ = palette;
    // A new palette changes the colours on screen although no pixel was written.
    Changed();
    return DD_OK;
}

HRESULT IDirectDrawSurface4::GetPalette(IDirectDrawPalette** palette) {
    if (!palette) return DDERR_INVALIDPARAMS;
    if (!palette_) return DDERR_NOTFOUND;
    palette_->AddRef();
    *palette = palette_;
    return DD_OK;
}

HRESULT IDirectDrawSurface4::GetDC(HDC* dc) {
    if (!dc) return DDERR_INVALIDPARAMS;
    if (lost_) return DDERR_SURFACELOST;
    if (locked_ || dcTaken_) return DDERR_SURFACEBUSY;
    // Until ReleaseDC this bars Lock, the blits and a second GetDC.
    dcTaken_ = true;
    *dc = new PlatformDC{this};
    return DD_OK;
}

HRESULT IDirectDrawSurface4::ReleaseDC(HDC dc) {
    // The context must come from this surface; it is deleted here and can't be used again.
    if (!dc || dc->surface != this || !dcTaken_) return DDERR_INVALIDPARAMS;
    delete dc;
    dcTaken_ = false;
    Changed();
    return DD_OK;
}

void IDirectDrawSurface4::Changed() const {
    if (DD_Display().primary == this) Platform_Backend().Screen_Changed();
}

// Marks the live surfaces as lost, back buffers included. Each needs its own Restore before it can
// be locked or copied again.
void Platform_DD_Lose_Surfaces() {
    for (IDirectDrawSurface4* s : DD_Display().live) s->lost_ = true;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    if (!dc || !dc->surface) return CLR_INVALID;
    const IDirectDrawSurface4* s = dc->surface;
    if (x < 0 || y < 0 || x >= s->Width() || y >= s->Height()) return CLR_INVALID;
    int bytes = static_cast<int>(s->Format().dwRGBBitCount) / 8;
    u32 v = Read_Pixel(
        s->Pixels() + static_cast<size_t>(y) * s->Pitch() + static_cast<size_t>(x) * bytes, bytes);
    // Eight-bit pixels are palette indices; without a palette the entry stays zero and the colour
    // is black.
    if (bytes == 1) {
        PALETTEENTRY e{};
        if (s->Palette()) s->Palette()->GetEntries(0, v, 1, &e);
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    const DDPIXELFORMAT& f = s->Format();
    return RGB(From_Mask(v, f.dwRBitMask), From_Mask(v, f.dwGBitMask), From_Mask(v, f.dwBBitMask));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    if (!dc || !dc->surface) return CLR_INVALID;
    IDirectDrawSurface4* s = dc->surface;
    if (x < 0 || y < 0 || x >= s->Width() || y >= s->Height()) return CLR_INVALID;
    int bytes = static_cast<int>(s->Format().dwRGBBitCount) / 8;
    u32 v = 0;
    if (bytes == 1) {
        // The nearest palette entry; without a palette every colour is entry 0.
        PALETTEENTRY entries[256] = {};
        if (s->Palette()) s->Palette()->GetEntries(0, 0, 256, entries);
        int best = 1 << 30;
        for (u32 i = 0; i < 256; ++i) {
            int dr = entries[i].peRed - GetRValue(colour);
            int dg = entries[i].peGreen - GetGValue(colour);
            int db = entries[i].peBlue - GetBValue(colour);
            int dist = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lowest index among equally near entries. The
            // greatest distance, 3 * 255 * 255 = 195075, is well under the starting value, so some
            // entry is chosen.
            if (dist < best) best = dist, v = i;
        }
    } else {
        const DDPIXELFORMAT& f = s->Format();
        v = To_Mask(GetRValue(colour), f.dwRBitMask) | To_Mask(GetGValue(colour), f.dwGBitMask) |
            To_Mask(GetBValue(colour), f.dwBBitMask);
    }
    Write_Pixel(const_cast<u8*>(s->Pixels()) + static_cast<size_t>(y) * s->Pitch() +
                    static_cast<size_t>(x) * bytes,
                bytes, v);
    // Reading back gives the colour really stored: red 200 with a 5-bit mask returns as 206.
    return GetPixel(dc, x, y);
}
