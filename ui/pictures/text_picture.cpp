/*
 * Draws text pictures in a font that is either loaded by the picture or borrowed from the
 * descriptor. Both draw methods refresh a help line's text, direct the font to the drawing page
 * through FontOnPage, and place the text with TextPosition. Draw paints inside each registered
 * refresh rectangle, while DrawClipped paints inside the one it is given and shortens the text to
 * fit. The typing variant keeps the full text aside and lets Reveal copy a growing part of it into
 * the shown text.
 */
#include <algorithm>
#include <cstring>

#include "engine/base/rect.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "ui/pictures/picture.h"
#include "ui/text/help_line.h"
#include "ui/text/text_measure.h"
#include "ui/ui_hooks.h"

namespace {

// Where a clipped text is fitted before drawing.
char fitBuffer[MAX_LABEL];

// The output needs MAX_LABEL + 1 bytes. strncpy writes no terminator when the text fills the
// limit, so the last byte is always set; a null text gives an empty string.
void Copy_Text(char* out, const char* text) {
    std::strncpy(out, text ? text : "", MAX_LABEL);
    out[MAX_LABEL] = 0;
}

// One "*" per character; a double-byte character counts once.
void Password_Stars(const char* text, char* out) {
    i32 n = 0;
    // A lead byte right before the terminator advances by one only, or the loop would step past
    // the end. A double-byte character followed by "a" is three bytes and gives two stars.
    for (const auto* p = reinterpret_cast<const u8*>(text); *p && n < MAX_LABEL; ++n)
        p += UI_Is_Lead_Byte(*p) && p[1] ? 2 : 1;
    std::memset(out, '*', static_cast<size_t>(n));
    out[n] = 0;
}

// The font drawn on the drawing page for one draw, and put back after.
class FontOnPage {
  public:
    // Only the page is restored by the destructor; the transparent flag and the colour stay set.
    // With no font record nothing is changed, and callers must check Ok before drawing.
    FontOnPage(MemHandle h, u32 colour) : handle(h), font(Font_Record(h)) {
        if (font == nullptr) return;
        page = font->page;
        Set_Font_Page(handle, static_cast<u16>(UI_Draw_Page));
        Set_Font_Flags(handle, FONT_TRANSPARENT);
        font->textColor = static_cast<i32>(colour);
    }
    ~FontOnPage() {
        if (font) Set_Font_Page(handle, page);
    }
    FontOnPage(const FontOnPage&) = delete;
    FontOnPage& operator=(const FontOnPage&) = delete;
    bool Ok() const { return font != nullptr; }

  private:
    MemHandle handle;
    Font* font;
    u16 page = 0;
};

}  // namespace

TextPicture::~TextPicture() {
    if (ownedFont) Font_Free(&font);
}

void TextPicture::SetText(const char* t) {
    Copy_Text(text, t);
}

i32 TextPicture::Init(i32 tag, const ControlDesc* desc) {
    Picture::Init(tag, desc);
    type = PT_TEXT;
    if (desc->fNameToLoad) {
        if (!Font_Load_SYF(desc->fNameToLoad, &font)) return 0;
        // Set only once the load has succeeded, so the destructor frees the font even when Init
        // fails further down, and never frees a borrowed one.
        ownedFont = 1;
    } else {
        const i32* handle = static_cast<const i32*>(desc->loaded);
        if (handle == nullptr || *handle < 0) return 0;
        font = static_cast<MemHandle>(*handle);
    }
    if (desc->colours == nullptr) return 0;
    param = desc->param;
    hAlign = desc->param == 1 || desc->param == 2 ? static_cast<u8>(desc->param) : 0;
    vAlign = desc->vAlign == 1 || desc->vAlign == 2 ? static_cast<u8>(desc->vAlign) : 0;
    std::copy(desc->colours, desc->colours + COLOR_COUNT, colours);
    frameCount = 6;
    if (colours[6] == 0)
        Set_Font_Flags(font, FONT_TRANSPARENT);
    else if (Font* f = Font_Record(font))
        f->backColor = static_cast<i32>(colours[6]);
    // The label field carries either a special code or a text pointer, so it is compared as a
    // number before it is read as text.
    const auto code = reinterpret_cast<std::intptr_t>(desc->label);
    if (code == LABEL_HELP_LINE)
        helpLine = 1;
    else if (Label_Is_Text(desc->label) && desc->label)
        Copy_Text(text, desc->label);
    textFlags = static_cast<u8>(desc->textFlags);
    return 1;
}

// Alignment 1 means right or bottom, 2 means centred, and 0 keeps the picture's corner. With x =
// 10, width 100 and a text of 40 pixels the start is 70, 40 or 10. A text wider than the picture
// starts left of x when aligned by 1 or 2.
void TextPicture::TextPosition(const char* shown, i32* tx, i32* ty) const {
    const i32 tw = Font_StringWidth(font, shown);
    *tx = x;
    if (hAlign == 1) *tx = x + width - tw;
    if (hAlign == 2) *tx = x + (width - tw) / 2;
    const Font* f = Font_Record(font);
    const i32 fh = f ? f->cellHeight : 0;
    *ty = y;
    if (vAlign == 1) *ty = y + height - fh;
    if (vAlign == 2) *ty = y + (height - fh) / 2;
}

i32 TextPicture::Draw(i32 frame) {
    if (!FrameOk(frame)) return 0;
    if (helpLine) Copy_Text(text, GetHelpText());
    FontOnPage on(font, colours[frame]);
    if (!on.Ok()) return 1;
    i32 tx, ty;
    TextPosition(text, &tx, &ty);
    const i32 tw = Font_StringWidth(font, text);
    const u32 extentMin = Pack_Point(tx, ty);
    const u32 extentMax = Pack_Point(tx + tw - 1, ty + height - 1);
    // Text pictures draw during a repaint, inside each rectangle of it.
    const i32 n = UI_RefreshRectCount();
    for (i32 i = 0; i < n; ++i) {
        u32 a, b, ca, cb;
        UI_RefreshRect(i, &a, &b);
        if (tw <= 0 || !Rect_Intersect(a, b, extentMin, extentMax, &ca, &cb)) continue;
        // The clip is the overlap with this rectangle, while the cursor stays at the full text's
        // start, so the pieces line up across rectangles.
        Set_Font_Clip(font, Point_X(ca), Point_Y(ca), Point_X(cb), Point_Y(cb));
        Set_Font_Cursor(font, tx, ty);
        Draw_Text(font, text);
    }
    return 1;
}

i32 TextPicture::DrawClipped(i32 frame, i32 x0, i32 y0, i32 x1, i32 y1) {
    if (!FrameOk(frame)) return 0;
    if (helpLine) Copy_Text(text, GetHelpText());
    char shown[MAX_LABEL + 1];
    // The stars go into a local copy, which leaves the real characters in text.
    if (textFlags == TEXT_PASSWORD)
        Password_Stars(text, shown);
    else
        Copy_Text(shown, text);
    FontOnPage on(font, colours[frame]);
    if (!on.Ok()) return 1;
    i32 tx, ty;
    TextPosition(shown, &tx, &ty);
    // A text too long for its alignment is pulled back to the left edge, so that its beginning
    // stays visible.
    tx = std::max(tx, x);
    i32 cx0, cy0, cx1, cy1;
    if (!Clip(x0, y0, x1, y1, &cx0, &cy0, &cx1, &cy1)) return 1;
    Set_Font_Clip(font, cx0, cy0, cx1, cy1);
    Set_Font_Cursor(font, tx, ty);
    if (shown[0] && FitText(fitBuffer, shown, sizeof fitBuffer, font, width))
        Draw_Text(font, fitBuffer);
    return 1;
}

i32 TypingTextPicture::Init(i32 tag, const ControlDesc* desc) {
    const i32 r = TextPicture::Init(tag, desc);
    // This must follow the base Init, which sets PT_TEXT and copies the label into text. Clearing
    // text then makes the picture start out empty.
    type = PT_TYPING_TEXT;
    if (Label_Is_Text(desc->label) && desc->label) Copy_Text(fullText, desc->label);
    text[0] = 0;
    return r;
}

// Moves on by at most one character per call and rebuilds text from fullText. For "AB" two
// advancing calls give "A" and then "AB", and later ones change nothing.
i32 TypingTextPicture::Reveal(i32 frame, i32 advance) {
    if (revealed == 0 && advance == 0) return 0;
    if (!FrameOk(frame)) return 0;
    const i32 length = static_cast<i32>(std::strlen(fullText));
    if (advance && revealed < length)
        revealed += UI_Is_Lead_Byte(static_cast<u8>(fullText[revealed])) ? 2 : 1;
    revealed = std::min(revealed, length);
    std::memcpy(text, fullText, static_cast<size_t>(revealed));
    text[revealed] = 0;
    return 1;
}

i32 TypingTextPicture::Draw(i32 frame) {
    // An advance of 0 rebuilds the text already revealed without moving on; the painting is done
    // by the inherited DrawClipped.
    return Reveal(frame, 0);
}
