/*
 * Loads sprite sets and draws them as pictures: plain, mirrored, or split so that one image fills
 * a box of another size. Init takes a set from a named file, which the picture then owns, or
 * borrows one through the descriptor, and then settles the box size. DrawClipped cuts the visible
 * area into up to four pieces and draws the same frame for each from a different origin. The
 * disabled variants draw as usual and lay a half fill on top.
 */
#include <algorithm>
#include <cstring>
#include <new>

#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "engine/files/file_layer.h"
#include "engine/sprites/hmx.h"
#include "engine/sprites/hmx_draw.h"
#include "ui/pictures/picture.h"

namespace {

// The flags byte of a set the mirrored blitter refuses.
constexpr u8 HMX_NOT_MIRRORABLE = 0x88;

// Parameters 0..3 mirror the image, unless the mirrored blitter refuses
// the set: a paletted one is drawn as it is.
bool Mirrored(i32 param, const HMXSprite* set) {
    return param >= 0 && param <= 3 && set->flags != HMX_NOT_MIRRORABLE;
}

}  // namespace

// Mode 1 stretches across: a usable width is kept and the height comes from the image, so a 300
// wide box with a 200 by 40 image becomes 300 by 40. Mode 2 does the same downwards. In the other
// modes the width alone decides whether both sizes are replaced.
void Size_By_Split_Mode(Picture* p, i32 imageWidth, i32 imageHeight) {
    const bool tooWide = p->width == 0 || p->width > Screen_Width;
    if (p->splitMode == 1) {
        if (tooWide) p->width = imageWidth;
        p->height = imageHeight;
    } else if (p->splitMode == 2) {
        p->width = imageWidth;
        if (p->height <= 0 || p->height > Screen_Height) p->height = imageHeight;
    } else if (tooWide) {
        p->width = imageWidth;
        p->height = imageHeight;
    }
}

i32 Split_Parts(const Picture* p, i32 iw, i32 ih, i32 cx0, i32 cy0, i32 cx1, i32 cy1,
                SplitPart parts[4]) {
    const i32 midx = p->x + p->width / 2, midy = p->y + p->height / 2;
    // Origins that line the image up with the far edges of the box. With x = 10, width 300 and an
    // image 200 wide, midx is 160 and rx is 110, so the image's last column lands on 309, the last
    // of the box. A box up to twice the image's size is filled without a gap.
    const i32 rx = p->x + p->width - iw, by = p->y + p->height - ih;
    i32 n = 0;
    auto add = [&](i32 x0, i32 y0, i32 x1, i32 y1, i32 x, i32 y) {
        // Corners are inclusive, and a piece the clip area does not reach is dropped.
        if (x0 <= x1 && y0 <= y1) parts[n++] = {x0, y0, x1, y1, x, y};
    };
    switch (p->splitMode) {
        case 1:
            add(cx0, cy0, std::min(cx1, midx), cy1, p->x, p->y);
            add(std::max(cx0, midx), cy0, cx1, cy1, rx, p->y);
            break;
        case 2:
            add(cx0, cy0, cx1, std::min(cy1, midy), p->x, p->y);
            add(cx0, std::max(cy0, midy), cx1, cy1, p->x, by);
            break;
        case 3:
            add(cx0, cy0, std::min(cx1, midx), std::min(cy1, midy), p->x, p->y);
            add(std::max(cx0, midx), cy0, cx1, std::min(cy1, midy), rx, p->y);
            add(cx0, std::max(cy0, midy), std::min(cx1, midx), cy1, p->x, by);
            add(std::max(cx0, midx), std::max(cy0, midy), cx1, cy1, rx, by);
            break;
        default:
            add(cx0, cy0, cx1, cy1, p->x, p->y);
    }
    return n;
}

// Gives null when the file is missing or cannot be loaded, or when memory runs out. The caller
// owns the set and must call HMX_Free before deleting it.
HMXSprite* LoadPictureFile(i32, const char* name) {
    // The length check has to precede the copy, as path has a fixed size.
    if (std::strlen(name) > MAX_LABEL) Report_System_Error(338696, "%.200s\n", name);
    char path[MAX_LABEL + 8];
    std::strcpy(path, name);
    Strip_Extension(path);
    if (!File_Exist(path, "HMX")) return nullptr;
    auto* set = new (std::nothrow) HMXSprite;
    if (set == nullptr) return nullptr;
    HMX_Init(set);
    if (!HMX_Load_Screen(set, path)) {
        HMX_Free(set);
        delete set;
        return nullptr;
    }
    return set;
}

ImagePicture::~ImagePicture() {
    if (owned && set) {
        HMX_Free(set);
        delete set;
    }
}

i32 ImagePicture::Init(i32 tag, const ControlDesc* desc) {
    Picture::Init(tag, desc);
    type = desc->picType == PT_IMAGE_B ? PT_IMAGE_B : PT_IMAGE;
    param = desc->param;
    if (desc->fNameToLoad) {
        set = LoadPictureFile(tag, desc->fNameToLoad);
        if (set == nullptr) return 0;
        owned = 1;
    } else {
        // The descriptor points to a variable that holds the set, and it is read once, here. The
        // variable must be filled by now, and the set must outlive the picture, which does not
        // free it.
        set = desc->loaded ? *static_cast<HMXSprite* const*>(desc->loaded) : nullptr;
        if (set == nullptr) return 0;
    }
    frameCount = set->frameCount;
    Size_By_Split_Mode(this, set->width, set->height);
    return 1;
}

// Ignores the split mode: the image is drawn once at x, y.
i32 ImagePicture::Draw(i32 frame) {
    if (set == nullptr || !FrameOk(frame)) return 0;
    const i32 r = Mirrored(param, set) ? HMX_Draw_Flipped(set, UI_Draw_Page, x, y, frame)
                                       : HMX_Draw(set, UI_Draw_Page, x, y, frame);
    if (numberLabel[0]) DrawNumberLabel();
    return r;
}

i32 ImagePicture::DrawClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) {
    if (set == nullptr) return 0;
    i32 cx0, cy0, cx1, cy1;
    if (!Clip(x0, y0, x1, y1, &cx0, &cy0, &cx1, &cy1)) return 0;
    if (!FrameOk(frame)) return 0;
    SplitPart parts[4];
    const i32 n = Split_Parts(this, set->width, set->height, cx0, cy0, cx1, cy1, parts);
    // The result is that of the last piece drawn, or 1 if there was none.
    i32 r = 1;
    for (i32 i = 0; i < n; ++i) {
        const SplitPart& p = parts[i];
        r = Mirrored(param, set) ? HMX_Draw_Flipped_Clipped(set, UI_Draw_Page, p.x, p.y, p.x0, p.y0,
                                                            p.x1, p.y1, frame, 255, 255, 255)
                                 : HMX_Draw_Clipped(set, UI_Draw_Page, p.x, p.y, p.x0, p.y0, p.x1,
                                                    p.y1, frame, 255, 255, 255);
    }
    if (numberLabel[0]) DrawNumberLabel();
    return r;
}

i32 ImagePicture::DrawDisabled(i32 frame) {
    if (!FrameOk(frame)) return 0;
    const i32 r = Draw(frame);
    // The fill covers the whole box, not just the image; with x = 10 and width 50 it ends at 59.
    UI_Fill_Half(x, y, x + width - 1, y + height - 1, UI_Color(80, 80, 80));
    return r;
}

i32 ImagePicture::DrawDisabledClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) {
    if (!FrameOk(frame)) return 0;
    i32 cx0, cy0, cx1, cy1;
    // An area outside the picture counts as success here, while DrawClipped gives 0 for it.
    if (!Clip(x0, y0, x1, y1, &cx0, &cy0, &cx1, &cy1)) return 1;
    const i32 r = DrawClipped(frame, x0, y0, x1, y1);
    // Filling only the clipped area keeps pixels outside the request from being darkened.
    UI_Fill_Half(cx0, cy0, cx1, cy1, UI_Color(80, 80, 80));
    return r;
}
