// Drawing a dialog in the look of the system's classic dialogs: a grey face,
// sunken edit fields and progress bars, raised push buttons, text in the
// template's font.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "platform/dialog_record.h"
#include "platform/gdi_font.h"

namespace {
constexpr u32 FACE = 0xD4D0C8;
constexpr u32 WHITE = 0xFFFFFF;
constexpr u32 BLACK = 0x000000;
constexpr u32 SHADOW = 0x808080;
constexpr u32 DARK = 0x404040;
constexpr u32 BAR = 0x0A246A;
constexpr int DEFAULT_BASE_X = 6;
constexpr int DEFAULT_BASE_Y = 13;

struct Font {
    HDC dc = nullptr;
    int ascent = 0;
    int height = 0;
    int averageWidth = 0;
};

// One device context per face and size, for the life of the process (never
// destroyed, so that no dialog outlives its font at exit).
Font& Font_Of(const char* name, u16 pointSize) {
    static auto* fonts = new std::map<std::pair<std::string, u16>, Font>();
    Font& font = (*fonts)[{name ? name : "", pointSize}];
    // A set dc marks an entry as already filled. The reference stays valid while other fonts are
    // added, since a std::map does not move its elements.
    if (font.dc) return font;
    LOGFONTA description{};
    // A negative height asks for the character height without internal leading, here at 96 pixels
    // an inch. Adding 36 rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11, so -11.
    description.lfHeight = -((pointSize * 96 + 36) / 72);
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = ANSI_CHARSET;
    // The structure starts zeroed, so copying at most LF_FACESIZE - 1 bytes leaves a terminator
    // after a long name.
    std::strncpy(description.lfFaceName, name ? name : "", LF_FACESIZE - 1);
    font.dc = CreateCompatibleDC(nullptr);
    if (HFONT made = CreateFontIndirectA(&description)) SelectObject(font.dc, made);
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(font.dc, &metrics)) {
        font.ascent = metrics.tmAscent;
        font.height = metrics.tmHeight;
        font.averageWidth = metrics.tmAveCharWidth;
    }
    return font;
}

struct Canvas {
    ScreenPicture& picture;
    void Fill(int left, int top, int right, int bottom, u32 colour) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, picture.width);
        bottom = std::min(bottom, picture.height);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) Put(x, y, colour);
    }
    void Put(int x, int y, u32 colour) {
        if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
        // Rows run from the top without padding. In a picture 200 wide, pixel (5, 2) starts at
        // byte (2 * 200 + 5) * 3 = 1215.
        u8* p = &picture.rgb[(static_cast<std::size_t>(y) * picture.width + x) * 3];
        p[0] = static_cast<u8>(colour >> 16);
        p[1] = static_cast<u8>(colour >> 8);
        p[2] = static_cast<u8>(colour);
    }
    // A frame: light on the top and left, dark on the bottom and right.
    void Edge(const RECT& r, u32 light, u32 dark) {
        // The order settles the corners: the dark strokes come last and so own the top right and
        // bottom left pixels.
        Fill(r.left, r.top, r.right, r.top + 1, light);
        Fill(r.left, r.top, r.left + 1, r.bottom, light);
        Fill(r.left, r.bottom - 1, r.right, r.bottom, dark);
        Fill(r.right - 1, r.top, r.right, r.bottom, dark);
    }
};

// How far the pen moves after one character. The fallback is the one Draw_Text uses, so measured
// and drawn widths agree.
int Advance(Font& font, u8 code) {
    GLYPHMETRICS metrics{};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    if (GetGlyphOutlineA(font.dc, code, GGO_METRICS, &metrics, 0, nullptr, &identity) == GDI_ERROR)
        return font.averageWidth;
    return metrics.gmCellIncX;
}

int Text_Width(Font& font, const std::string& text) {
    int width = 0;
    for (char c : text) width += Advance(font, static_cast<u8>(c));
    return width;
}

// Draws text with its cell's top at (x, top), clipped to clip.
void Draw_Text(Canvas& canvas, Font& font, int x, int top, const std::string& text,
               const RECT& clip, u32 colour) {
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    std::vector<u8> bits;
    for (char ch : text) {
        const u8 code = static_cast<u8>(ch);
        GLYPHMETRICS m{};
        // With no buffer this call returns only the size needed. Zero means a glyph without
        // pixels, such as a space, which still moves x below.
        const DWORD size = GetGlyphOutlineA(font.dc, code, GGO_BITMAP, &m, 0, nullptr, &identity);
        if (size != GDI_ERROR && size > 0) {
            bits.assign(size, 0);
            if (GetGlyphOutlineA(font.dc, code, GGO_BITMAP, &m, size, bits.data(), &identity) !=
                GDI_ERROR) {
                // Bitmap rows are padded to 32 bits: a glyph 9 pixels wide takes 4 bytes a row,
                // one 33 wide takes 8.
                const UINT pitch = ((m.gmBlackBoxX + 31) / 32) * 4;
                const int left = x + m.gmptGlyphOrigin.x;
                // The origin's y is the height of the glyph's box above the baseline, which lies
                // ascent pixels below top. With ascent 11 and y 8 the first row lands at top + 3.
                const int glyphTop = top + font.ascent - m.gmptGlyphOrigin.y;
                for (UINT row = 0; row < m.gmBlackBoxY; ++row)
                    for (UINT col = 0; col < m.gmBlackBoxX; ++col) {
                        // The leftmost pixel is the highest bit: column 10 is tested with 0x20 in
                        // the row's second byte.
                        if (!(bits[row * pitch + col / 8] & (0x80 >> (col % 8)))) continue;
                        const int px = left + static_cast<int>(col);
                        const int py = glyphTop + static_cast<int>(row);
                        if (px >= clip.left && px < clip.right && py >= clip.top &&
                            py < clip.bottom)
                            canvas.Put(px, py, colour);
                    }
            }
        }
        x += size == GDI_ERROR ? font.averageWidth : m.gmCellIncX;
    }
}

// Picks the look by the control's class name; an unknown kind draws nothing. Only an edit looks at
// focused and only a button at pressed. Backgrounds go first, as text is drawn over them without
// clearing.
void Paint_Control(Canvas& canvas, Font& font, const DialogControl& c, bool focused, bool pressed) {
    const RECT& r = c.rect;
    const int textTop = r.top + (r.bottom - r.top - font.height) / 2;
    if (c.kind == DIALOG_STATIC) {
        Draw_Text(canvas, font, r.left, r.top, c.text, r, BLACK);
    } else if (c.kind == DIALOG_EDIT) {
        canvas.Fill(r.left, r.top, r.right, r.bottom, WHITE);
        canvas.Edge(r, SHADOW, WHITE);
        canvas.Edge(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, DARK, FACE);
        const RECT inside{r.left + 3, r.top + 2, r.right - 3, r.bottom - 2};
        // Scrolled so that the end of the text, where typing goes, shows.
        const int width = Text_Width(font, c.text);
        const int room = inside.right - inside.left - 2;
        // With room 100, a text 60 wide starts at the left edge, while one 130 wide starts 30
        // pixels before it and loses its beginning to the clip. The 2 pixels kept out of room
        // leave space for the caret.
        const int x = inside.left + std::min(0, room - width);
        Draw_Text(canvas, font, x, textTop, c.text, inside, BLACK);
        if (focused) {
            const int caret = std::min(x + width, inside.right - 1);
            canvas.Fill(caret, textTop, caret + 1, textTop + font.height, BLACK);
        }
    } else if (c.kind == DIALOG_BUTTON) {
        RECT face = r;
        if (c.style & BS_DEFPUSHBUTTON) {
            canvas.Edge(r, BLACK, BLACK);
            face = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        }
        canvas.Fill(face.left, face.top, face.right, face.bottom, FACE);
        if (pressed) {
            canvas.Edge(face, SHADOW, SHADOW);
        } else {
            canvas.Edge(face, WHITE, DARK);
            canvas.Edge(RECT{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1}, FACE,
                        SHADOW);
        }
        const int shift = pressed ? 1 : 0;
        const int x = r.left + (r.right - r.left - Text_Width(font, c.text)) / 2 + shift;
        Draw_Text(canvas, font, x, textTop + shift, c.text, face, BLACK);
    } else if (c.kind == DIALOG_LISTBOX) {
        canvas.Fill(r.left, r.top, r.right, r.bottom, WHITE);
        canvas.Edge(r, SHADOW, WHITE);
        canvas.Edge(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, DARK, FACE);
        const RECT inside{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
        int y = inside.top;
        for (std::size_t i = static_cast<std::size_t>(c.top); i < c.items.size(); ++i) {
            if (y >= inside.bottom) break;
            const bool chosen = static_cast<int>(i) == c.selected;
            if (chosen)
                canvas.Fill(inside.left, y, inside.right, std::min(y + font.height, inside.bottom),
                            BAR);
            Draw_Text(canvas, font, inside.left + 2, y, c.items[i], inside, chosen ? WHITE : BLACK);
            y += font.height;
        }
    } else if (c.kind == PROGRESS_CLASS) {
        canvas.Edge(r, SHADOW, WHITE);
        const RECT inside{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
        // An empty or reversed range shows an empty bar. With range 0 to 200, position 50 and 96
        // pixels inside, width is 96 * 50 / 200 = 24.
        const int span = c.high - c.low;
        const int done = span <= 0 ? 0 : (c.position - c.low);
        const int width = span <= 0 ? 0 : (inside.right - inside.left) * done / span;
        // Blocks, as the classic bar draws them.
        const int block = std::max(2, (inside.bottom - inside.top) * 2 / 3);
        // Twelve pixels of inner height make blocks 8 wide with gaps of 2, so a width of 24 gives
        // blocks at 0, 10 and 20, the last cut to 4 pixels.
        for (int x = inside.left; x < inside.left + width; x += block + 2)
            canvas.Fill(x, inside.top, std::min(x + block, inside.left + width), inside.bottom,
                        BAR);
    }
}
}  // namespace

// Takes the lock itself because Font_Of reads and fills a shared map. The mutex is recursive, so a
// caller already holding it may call this.
void Dialog_Base_Units(const char* fontName, u16 pointSize, int* baseX, int* baseY) {
    std::lock_guard<std::recursive_mutex> hold(Dialog_Lock());
    Font& font = Font_Of(fontName, pointSize);
    *baseX = font.averageWidth > 0 ? font.averageWidth : DEFAULT_BASE_X;
    *baseY = font.height > 0 ? font.height : DEFAULT_BASE_Y;
}

void Paint_Dialog(DialogRecord* d) {
    ScreenPicture& picture = d->picture;
    picture.width = d->width;
    picture.height = d->height;
    // Must come before any drawing: Put derives its offsets from width and height and relies on
    // this buffer matching them.
    picture.rgb.assign(static_cast<std::size_t>(d->width) * d->height * 3, 0);
    Canvas canvas{picture};
    canvas.Fill(0, 0, d->width, d->height, FACE);
    Font& font = Font_Of(d->fontName.c_str(), d->pointSize);
    for (std::size_t i = 0; i < d->controls.size(); ++i)
        Paint_Control(canvas, font, *d->controls[i], static_cast<int>(i) == d->focus,
                      static_cast<int>(i) == d->pressed);
    d->dirty = false;
    d->drawn = true;
}
