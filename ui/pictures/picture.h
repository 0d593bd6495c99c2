// The pictures through which every control draws itself: a colour block, an
// HMX image, a SHP shape, a text, a gauge or a frame. All drawing of the
// toolkit goes to its drawing page.
#pragma once

#include "engine/memory/heap.h"
#include "platform/types.h"
#include "ui/controls/control_desc.h"

struct HMXSprite;
class Shape;

// The page every picture draws on: the scratch page the display shows at
// the next flip or copy. The shown page is 0.
extern i32 UI_Draw_Page;
// The font of the number labels (0: none, the labels are not drawn).
extern MemHandle UI_Number_Font;
// What shape pictures ask LoadShape for (the battle panel sets 1 under a 3D
// driver while it builds its buttons).
extern i32 UI_Shape_Request;

class Picture {
  public:
    virtual ~Picture() = default;
    virtual void MoveTo(u32 point);
    virtual void OffsetBy(u32 delta);
    virtual i32 Init(i32 tag, const ControlDesc* desc);
    virtual i32 Draw(i32 frame);
    virtual i32 DrawClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1);
    // Pictures keep no copy of the screen under them.
    virtual i32 RestoreBackground() { return 1; }
    virtual i32 Invalidate(i32 frame);
    virtual i32 InvalidateClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1);
    virtual i32 Refresh() { return 1; }
    virtual void Present();
    virtual void DrawNumberLabel();
    virtual i32 DrawDisabled(i32 frame) { return 0; }
    virtual i32 DrawDisabledClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) { return 0; }

    bool FrameOk(i32 frame) const { return frame >= 0 && frame < frameCount; }
    // The picture's rectangle cut to the given one; false when empty.
    bool Clip(i32 x0, i32 y0, i32 x1, i32 y1, i32* cx0, i32* cy0, i32* cx1, i32* cy1) const;

    u8 type = PT_NONE;
    i32 frameCount = -1;
    i32 x = 0, y = 0, width = 0, height = 0;
    i32 param = -1;
    i32 splitMode = 0;
    i16 hotKey = 0, hotMask = 0, hotKey2 = 0, hotMask2 = 0;
    char numberLabel[3] = {};
};

// Opaque and half-translucent fills of the drawing page, inclusive corners.
void UI_Fill(i32 x0, i32 y0, i32 x1, i32 y1, u32 colour);
void UI_Fill_Half(i32 x0, i32 y0, i32 x1, i32 y1, u32 colour);
u32 UI_Color(i32 r, i32 g, i32 b);

class ColorPicture : public Picture {
  public:
    i32 Init(i32 tag, const ControlDesc* desc) override;
    i32 Draw(i32 frame) override;
    i32 DrawClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) override;
    u32 colours[COLOR_COUNT] = {};
};

class GaugePicture : public Picture {
  public:
    i32 Init(i32 tag, const ControlDesc* desc) override;
    i32 Draw(i32 frame) override;
    i32 maximum = 100, minimum = 0, value = 0, filled = 0;
    u32 colours[COLOR_COUNT] = {};
};

class FramePicture : public Picture {
  public:
    i32 Init(i32 tag, const ControlDesc* desc) override;
    i32 Draw(i32 frame) override;
    i32 DrawClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) override;
    u32 colours[COLOR_COUNT] = {};
};

// How image and shape pictures take their size from what they draw.
void Size_By_Split_Mode(Picture* p, i32 imageWidth, i32 imageHeight);
// The parts a split picture is drawn in: each a clip rectangle and the
// position of the image in it. Returns the number of parts (at most 4).
struct SplitPart {
    i32 x0, y0, x1, y1, x, y;
};
i32 Split_Parts(const Picture* p, i32 imageWidth, i32 imageHeight, i32 cx0, i32 cy0, i32 cx1,
                i32 cy1, SplitPart parts[4]);

class ImagePicture : public Picture {
  public:
    ~ImagePicture() override;
    i32 Init(i32 tag, const ControlDesc* desc) override;
    i32 Draw(i32 frame) override;
    i32 DrawClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) override;
    i32 DrawDisabled(i32 frame) override;
    i32 DrawDisabledClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) override;
    HMXSprite* set = nullptr;
    u8 owned = 0;
};

class ShapePicture : public Picture {
  public:
    ~ShapePicture() override;
    i32 Init(i32 tag, const ControlDesc* desc) override;
    i32 Draw(i32 frame) override;
    i32 DrawClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) override;
    i32 DrawDisabled(i32 frame) override;
    i32 DrawDisabledClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) override;
    Shape* shape = nullptr;
    u8 owned = 0;
};

constexpr u8 TEXT_PASSWORD = 3;

class TextPicture : public Picture {
  public:
    ~TextPicture() override;
    i32 Init(i32 tag, const ControlDesc* desc) override;
    i32 Draw(i32 frame) override;
    i32 DrawClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) override;
    // Where the text starts for its alignments.
    void TextPosition(const char* shown, i32* tx, i32* ty) const;
    void SetText(const char* t);

    MemHandle font = 0;
    u8 ownedFont = 0;
    char text[MAX_LABEL + 1] = {};
    u32 colours[COLOR_COUNT] = {};
    u8 hAlign = 0, vAlign = 0;
    u8 helpLine = 0;
    u8 textFlags = 0;
};

class TypingTextPicture : public TextPicture {
  public:
    i32 Init(i32 tag, const ControlDesc* desc) override;
    i32 Draw(i32 frame) override;
    i32 Reveal(i32 frame, i32 advance);
    i32 revealed = 0;
    char fullText[MAX_LABEL + 1] = {};
};

// The sprite set of an HMX file converted for the screen, owned by the
// caller; null when there is no such file or it cannot be read.
HMXSprite* LoadPictureFile(i32 tag, const char* name);
