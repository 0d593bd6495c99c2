/*
 * Holds a one-line text field as an array of cells, one character each, and applies typed keys and
 * input-method characters to the cell at the caret. Keys come through OnKey and InputKey to
 * ApplyKey, input-method characters through PutChar to ApplyChar; both may leave a commit or
 * delete mark, which Layout carries out by moving the caret. Cells 0 to caret are in use, and the
 * caret cell is empty or holds a character still being composed. Create must succeed before
 * editing and drawing have any effect. The focus, the primary box and the pending character are
 * shared between boxes.
 */
#include "ui/edit/edit_box.h"

#include <algorithm>
#include <new>

#include "core/tables/game_tables.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "engine/input/keyboard_api.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "platform/clock.h"
#include "ui/edit/hangul.h"
#include "ui/edit/ime_link.h"
#include "ui/edit/thai_check.h"
#include "ui/text/text_measure.h"
#include "ui/ui_hooks.h"

EditBox* Focused_Edit_Box = nullptr;
// The first box constructed while there is none; it receives the language toggle. When it goes, no
// surviving box takes over, but the next one constructed does.
EditBox* Primary_Edit_Box = nullptr;
// Carries the last PutChar character to OnKey, which resets it to KEY_NOTHING so that it is
// reported once.
i32 Pending_Ime_Char = KEY_NOTHING;

namespace {

// High byte that marks a one-byte character in a cell: 'A' is stored as 0xFF41, while a two-byte
// character keeps its lead byte there.
constexpr u16 SINGLE_BYTE = 0xFF00;
constexpr i32 PASSWORD_MODE = 3;
constexpr i32 THAI_CODE_PAGE = 874;
constexpr u8 THAI_DIGIT_ONE = 0x31;

u8 Input_Language = LANGUAGE_ENGLISH;
i32 Live_Boxes = 0;

// The character of a cell as the font draws it: text order, first byte low.
u32 Memory_Code(u16 code) {
    if ((code & 0xFF00) == SINGLE_BYTE) return code & 0xFF;
    // A cell of 0xB0A1 becomes 0xA1B0, whose low byte is the lead byte 0xB0.
    return (code >> 8) | ((code & 0xFFu) << 8);
}

// The character as the measuring routines take it: lead byte first.
u32 Measure_Code(u16 code) {
    return (code & 0xFF00) == SINGLE_BYTE ? code & 0xFFu : code;
}

void Fill_Column(u16 page, i32 x, i32 y, u32 colour, i32 height) {
    if (Driver_Table.Drv_Fill_Rect == nullptr || height <= 0) return;
    Driver_Table.Drv_Fill_Rect(page, static_cast<i16>(x), static_cast<i16>(y), colour, 1,
                               static_cast<u16>(height));
}

}  // namespace

EditBox::EditBox() : language(Input_Language) {
    if (Primary_Edit_Box == nullptr) Primary_Edit_Box = this;
    if (Live_Boxes++ == 0) Ime_Windows_Open();
    lastCaretToggle = timeGetTime();
}

EditBox::~EditBox() {
    Destroy();
    // The shared input-method windows stay while any box exists: a click can
    // commit one field and open another in the same event.
    if (--Live_Boxes == 0) Ime_Windows_Close();
}

// The helpers use the font record and the cells unchecked, so entry points such as InputKey and
// Draw test this first.
bool EditBox::Usable() const {
    return cells != nullptr && Font_Record(font) != nullptr;
}

bool EditBox::Password() const {
    return Get_Input_Mode() == PASSWORD_MODE;
}

i32 EditBox::CellWidth() const {
    const Font* f = Font_Record(font);
    return f ? f->cellWidth : 0;
}

i32 EditBox::StarAdvance() const {
    return Font_CharAdvance(font, '*');
}

i32 EditBox::Measure(u16 code) const {
    return Password() ? StarAdvance() : Font_CharAdvance(font, Measure_Code(code));
}

// Refuses a second call while cells exist. The count includes the caret's own cell, so 5 cells
// hold at most 4 committed characters.
i32 EditBox::Create(MemHandle fontHandle, i32 left, i32 top, i32 areaWidth, i32 cellCount, u32 text,
                    u32 back, u8 inputMode) {
    if (cells != nullptr || fontHandle < 0 || cellCount <= 0) return 0;
    const Font* f = Font_Record(fontHandle);
    if (f == nullptr) return 0;
    cells = new (std::nothrow) EditCell[static_cast<size_t>(cellCount)]();
    if (cells == nullptr) return 0;
    font = fontHandle;
    x = left;
    y = top;
    width = areaWidth;
    lineHeight = f->cellHeight + 2;
    // A GDI font takes the focus at once, since OnKey then reads the pending character and not the
    // keyboard. For other fonts the call has an effect only if this box already has the focus.
    SetFocus(f->kind == FONT_GDI ? 1 : 0);
    Set_Input_Mode(inputMode);
    maximum = cellCount;
    textColor = text;
    backColor = back;
    Keyboard_Discard_Key();
    caret = 0;
    cells[0] = EditCell{0, MARK_NONE, static_cast<i16>(x), static_cast<i16>(y), 0, 0};
    Prepare();
    return 1;
}

// The destructor runs this too; clearing cells keeps a second run from freeing them again.
void EditBox::Destroy() {
    if (cells != nullptr) {
        Ime_Candidates_Close();
        delete[] cells;
        cells = nullptr;
    }
    // A box that was never created may still be primary or focused.
    if (Primary_Edit_Box == this) Primary_Edit_Box = nullptr;
    if (Focused_Edit_Box == this) {
        SetFocus(0);
        Reset_Input_Mode();
    }
}

// Switching off does nothing unless this box has the focus, so closing one field cannot take it
// from another.
i32 EditBox::SetFocus(i32 on) {
    if (on) {
        Focused_Edit_Box = this;
        Pending_Ime_Char = KEY_NOTHING;
        imeMode = 1;
    } else if (Focused_Edit_Box == this) {
        Ime_Clear_Composition();
        imeMode = 1;
        Focused_Edit_Box = nullptr;
        Pending_Ime_Char = 0;
    }
    return 1;
}

// With a GDI font the character has already been through PutChar, so it is just reported here;
// with other fonts a key is read and passed to InputKey.
i32 EditBox::OnKey() {
    const Font* f = Font_Record(font);
    if (f == nullptr) return KEY_NOTHING;
    if (f->kind == FONT_GDI) {
        const i32 c = Pending_Ime_Char;
        Pending_Ime_Char = KEY_NOTHING;
        return c;
    }
    if (!Keyboard_Has_Input()) return KEY_NOTHING;
    u16 flags = 0;
    const u16 key = Keyboard_Read_Key(&flags);
    return InputKey(key, flags);
}

i32 EditBox::OnKey(u16 scanCode) {
    const Font* f = Font_Record(font);
    if (scanCode == 0 || f == nullptr || f->kind == FONT_GDI) return OnKey();
    u16 flags = 0;
    const u16 key = Keyboard_Read_Key_Of(scanCode, &flags);
    return InputKey(key, flags);
}

// Needs a usable box, because the font record and the caret cell are used unchecked.
void EditBox::Prepare() {
    Font* f = Font_Record(font);
    f->textColor = static_cast<i32>(textColor);
    Set_Font_Cursor(font, cells[caret].x, cells[caret].y);
    Set_Font_Page(font, page);
}

// Escape and an unusable box give 0, and Enter is returned for the caller to act on without
// touching the text. With imeMode set, other keys are handed back unapplied.
i32 EditBox::InputKey(i32 key, u16 flags) {
    if (!Usable() || key == KEY_ESCAPE) return 0;
    if (key == KEY_ENTER) return KEY_ENTER;
    if (imeMode) return key;
    Prepare();
    ApplyKey(key, flags);
    return key & 0xFFFF;
}

void EditBox::ApplyKey(i32 key, u16 flags) {
    EditCell& cell = cells[caret];
    u16 next = 0;
    u8 nextMark = MARK_NONE;
    if (key == ' ' && (flags & LANGUAGE_TOGGLE_FLAG) && toggleEnabled) {
        language = language == LANGUAGE_ENGLISH ? LANGUAGE_KOREAN : LANGUAGE_ENGLISH;
        Input_Language = language;
        // Leaving Korean marks the syllable under composition, and the Layout call at the end
        // commits it. The key is then zeroed so that the toggling space is not typed.
        if (language == LANGUAGE_ENGLISH && (cell.code & JOHAB_SYLLABLE) &&
            (cell.code & 0xFF00) != SINGLE_BYTE)
            cell.mark = MARK_COMMIT;
        Ime_Drop_Queued_Language_Key();
        key = 0;
    }
    if (key != 0 && language == LANGUAGE_KOREAN && cell.code != 0 &&
        !Hangul_Is_Syllable(cell.code)) {
        // The composer only goes on with a syllable: any other character in
        // the caret cell is committed first.
        cell.mark = MARK_COMMIT;
        Layout(0, MARK_NONE, true);
    }
    // Taken afresh because Layout may have moved the caret on, leaving cell at the committed
    // character.
    EditCell& current = cells[caret];
    // In an empty caret cell Backspace removes the previous character; with a Korean syllable in
    // progress it goes to the composer instead.
    if (current.code == 0 && key == KEY_BACKSPACE) {
        current.mark = MARK_DELETE;
        key = 0;
    }
    if (key != 0 && language == LANGUAGE_ENGLISH) {
        // A lone lead byte would leave half a double-byte character in the
        // text: it is refused.
        if (UI_Is_Lead_Byte(static_cast<u8>(key))) return;
        current.code = static_cast<u16>(SINGLE_BYTE + (key & 0xFF));
        current.mark = MARK_COMMIT;
    } else if (key != 0) {
        // The composer updates the caret cell and may hand back a second character. None leaves
        // the syllable open, a second syllable commits the first and stays open itself, and a
        // one-byte character is committed along with the first. If the caret cell is empty, that
        // one-byte character moves into it, so no empty cell is committed.
        Hangul_Compose(key, &current.code, &next);
        if (next == 0) {
            current.mark = MARK_NONE;
        } else if (next & JOHAB_SYLLABLE) {
            current.mark = MARK_COMMIT;
        } else if (UI_Is_Lead_Byte(static_cast<u8>(next))) {
            // Handed back unchanged, a lead byte would stand alone.
            next = 0;
        } else {
            current.mark = MARK_COMMIT;
            next = static_cast<u16>(SINGLE_BYTE + (next & 0xFF));
            nextMark = MARK_COMMIT;
            if (current.code == 0) {
                current.code = next;
                next = 0;
            }
        }
    }
    // The caret is erased before Layout changes its index, or its column would stay behind at the
    // old place.
    EraseCaret();
    Layout(next, nextMark, true);
    Set_Font_Cursor(font, cells[caret].x, cells[caret].y);
    DrawCaret();
}

i32 EditBox::PutChar(u32 character, u32 flags) {
    if (!Usable()) return 0;
    Prepare();
    Pending_Ime_Char = character == 0 ? KEY_NOTHING : static_cast<i32>(character);
    // Restarting the blink with the caret shown keeps it visible while text comes in.
    lastCaretToggle = timeGetTime();
    caretShown = 1;
    ApplyChar(character, flags);
    lastCaretToggle = timeGetTime();
    caretShown = 1;
    return static_cast<i32>(character);
}

void EditBox::ApplyChar(u32 character, u32 flags) {
    Ime_Composition_Clear();
    const u8 low = static_cast<u8>(character);
    if (Get_Code_Page() == THAI_CODE_PAGE) {
        // At the first cell 0x31 stands for the previous character in the Thai check, and a
        // missing second one back counts as 0.
        const u8 p = caret > 0 ? static_cast<u8>(cells[caret - 1].code) : THAI_DIGIT_ONE;
        const u8 beforeP = caret > 1 ? static_cast<u8>(cells[caret - 2].code) : 0;
        if (!Thai_Input_Allowed(beforeP, p, low, caret)) return;
    }
    EditCell& cell = cells[caret];
    cell.mark = MARK_NONE;
    if (character == 13 || character == 10 || character == KEY_ESCAPE) return;
    const bool result = (flags & GCS_RESULT) != 0;
    if (character == 0) {
        cell.code = 0;
        cell.advance = static_cast<i16>(Password() ? StarAdvance() : CellWidth());
    } else if (cell.code == 0 && character == KEY_BACKSPACE) {
        cell.mark = MARK_DELETE;
    } else if (UI_Is_Lead_Byte(low)) {
        // The lead byte arrives low with the trail byte above it: 0xA1B0 gives low 0xB0 and trail
        // 0xA1, stored as 0xB0A1.
        const u8 trail = static_cast<u8>(character >> 8);
        // Half a double-byte character is refused, never stored.
        if (trail == 0) return;
        cell.code = static_cast<u16>(low * 256 + trail);
        cell.glyphOffset = static_cast<i16>(Font_GlyphOffset(font, cell.code));
        // A final result is committed and the caret moves on. Composition text stays unmarked in
        // the caret cell, so the next composed character overwrites it.
        if (result)
            cell.mark = MARK_COMMIT;
        else
            Ime_Composition_Show(cell.x, cell.y);
    } else {
        cell.code = static_cast<u16>(SINGLE_BYTE + low);
        cell.glyphOffset = static_cast<i16>(Font_GlyphOffset(font, low));
        if (result)
            cell.mark = MARK_COMMIT;
        else
            Ime_Composition_Show(cell.x, cell.y);
    }
    EraseCaret();
    Layout(0, MARK_NONE, false);
    Set_Font_Cursor(font, cells[caret].x, cells[caret].y);
    DrawCaret();
}

void EditBox::ResetCaretCell(i32 cx, i32 cy, i32 advance) {
    cells[caret] = EditCell{
        0, MARK_NONE, static_cast<i16>(cx), static_cast<i16>(cy), static_cast<i16>(advance), 0};
}

// Carries out the caret cell's mark, then stores pending in the new caret cell and runs again for
// it, so there are at most two passes. The refresh is added first, while the cell still has its
// old extent.
void EditBox::Layout(u16 pending, u8 pendingMark, bool keyboard) {
    for (;;) {
        EditCell& cell = cells[caret];
        i32 nextX;
        if (cell.code != 0) {
            cell.advance = static_cast<i16>(Measure(cell.code));
            // A negative glyph offset draws left of the cell, so the refresh starts there.
            const i32 left = cell.x + std::min<i32>(cell.glyphOffset, 0);
            UI_AddRefreshRect(Pack_Point(left, cell.y),
                              Pack_Point(cell.x + cell.advance - 1, cell.y + lineHeight - 1));
            nextX = cell.x + cell.advance;
        } else {
            UI_AddRefreshRect(
                Pack_Point(cell.x, cell.y),
                Pack_Point(cell.x + std::max<i32>(cell.advance, 1) - 1, cell.y + lineHeight - 1));
            nextX = cell.x + cell.advance;
        }
        const i32 plainAdvance = Password() ? StarAdvance() : CellWidth();
        if (cell.mark == MARK_COMMIT) {
            // The next caret needs a free cell and a full cell width inside the field. With x 10,
            // width 100 and cell width 12, a character ending at nextX 98 fits, since 98 + 12 is
            // 110. At 99 it does not, and the caret cell is emptied, which drops the character.
            const bool room = caret < maximum - 1 && x + width >= nextX + CellWidth() &&
                              cell.advance > 0 && cell.code != 0;
            if (room) {
                ++caret;
                ResetCaretCell(nextX, cell.y, plainAdvance);
            } else {
                ResetCaretCell(cell.x, cell.y, plainAdvance);
            }
        } else if (cell.mark == MARK_DELETE) {
            if (caret > 0) {
                --caret;
                const i32 removed = cells[caret].advance;
                const i32 advance = Password() ? StarAdvance()
                                    : keyboard ? std::max(removed, CellWidth())
                                               : CellWidth();
                UI_AddRefreshRect(
                    Pack_Point(cells[caret].x + std::min<i32>(cells[caret].glyphOffset, 0),
                               cells[caret].y),
                    Pack_Point(cells[caret].x + std::max(removed, 1) - 1,
                               cells[caret].y + lineHeight - 1));
                ResetCaretCell(cells[caret].x, cells[caret].y, advance);
            } else {
                // Nothing precedes the first cell, so the mark is cleared and not acted on again.
                cell.mark = MARK_NONE;
            }
        }
        Set_Font_Cursor(font, cells[caret].x, cells[caret].y);
        if (pending == 0) return;
        cells[caret].code = pending;
        cells[caret].mark = pendingMark;
        pending = 0;
    }
}

// Replaces the text and shortens it silently. It stops at a character that would leave less than
// one cell width for the caret, at the last cell, or at a lead byte without its trail byte, and
// still returns 1. Nothing is drawn or marked for refresh here.
i32 EditBox::SetText(const char* text) {
    if (!Usable() || text == nullptr) return 0;
    caret = 0;
    cells[0] = EditCell{0, MARK_NONE, static_cast<i16>(x), static_cast<i16>(y), 0, 0};
    const bool password = Password();
    const auto* p = reinterpret_cast<const u8*>(text);
    i32 runX = x;
    while (caret < maximum - 1 && *p) {
        u16 code;
        if (UI_Is_Lead_Byte(*p)) {
            if (p[1] == 0) break;
            code = static_cast<u16>(p[0] * 256 + p[1]);
            p += 2;
        } else {
            code = static_cast<u16>(SINGLE_BYTE + *p);
            ++p;
        }
        const u32 measured = password ? '*' : Measure_Code(code);
        const i32 advance = Font_CharAdvance(font, measured);
        if (runX + advance + CellWidth() > x + width) break;
        cells[caret].code = code;
        cells[caret].advance = static_cast<i16>(advance);
        cells[caret].glyphOffset = static_cast<i16>(Font_GlyphOffset(font, measured));
        runX += advance;
        ++caret;
        cells[caret] = EditCell{0, MARK_NONE, static_cast<i16>(runX), static_cast<i16>(y), 0, 0};
    }
    return 1;
}

i32 EditBox::GetText(char* out, i32 size) const {
    if (!Usable() || out == nullptr || size <= 0) return 0;
    i32 written = 0;
    // Room is kept for two bytes and the terminator: with size 10 a two-byte character may start
    // at 7, and the string ends in out[9]. A character still being composed is included; an empty
    // caret cell writes two zero bytes, which end the string there.
    for (i32 i = 0; i <= caret && written < size - 2; ++i) {
        const u16 code = cells[i].code;
        if ((code & 0xFF00) == SINGLE_BYTE) {
            out[written++] = static_cast<char>(code & 0xFF);
        } else {
            out[written++] = static_cast<char>(code >> 8);
            out[written++] = static_cast<char>(code & 0xFF);
        }
    }
    out[std::min(written, size - 1)] = 0;
    return 1;
}

void EditBox::DrawCells(bool clipped, i32 x0, i32 y0, i32 x1, i32 y1) {
    EraseCaret();
    Set_Font_Page(font, page);
    Font_Record(font)->textColor = static_cast<i32>(textColor);
    // The clip is set on the font, so an unclipped draw has to widen it to the whole screen again.
    if (clipped)
        Set_Font_Clip(font, x0, y0, x1, y1);
    else
        Set_Font_Clip(font, 0, 0, Screen_Width - 1, Screen_Height - 1);
    const bool password = Password();
    for (i32 i = 0; i <= caret; ++i) {
        const EditCell& cell = cells[i];
        if (cell.code == 0) continue;
        if (clipped) {
            const i32 left = cell.x + std::min<i32>(cell.glyphOffset, 0);
            const i32 right = cell.x + std::max<i32>(cell.advance, 1) - 1;
            if (right < x0 || left > x1 || cell.y + lineHeight - 1 < y0 || cell.y > y1) continue;
        }
        Set_Font_Cursor(font, cell.x, cell.y);
        Draw_Char(font, password ? '*' : Memory_Code(cell.code));
    }
    Set_Font_Cursor(font, cells[caret].x, cells[caret].y);
    DrawCaret();
}

i32 EditBox::Draw() {
    if (!Usable()) return 0;
    DrawCells(false, 0, 0, 0, 0);
    return 1;
}

i32 EditBox::DrawClip(i32 x0, i32 y0, i32 x1, i32 y1) {
    if (!Usable()) return 0;
    DrawCells(true, x0, y0, x1, y1);
    return 1;
}

i32 EditBox::MoveBy(i32 dx, i32 dy) {
    if (!Usable()) return 0;
    x += dx;
    y += dy;
    // Cells past the caret need no shift, because they get their position when the caret reaches
    // them.
    for (i32 i = 0; i <= caret; ++i) {
        cells[i].x = static_cast<i16>(cells[i].x + dx);
        cells[i].y = static_cast<i16>(cells[i].y + dy);
    }
    return 1;
}

// In the hidden phase this paints the background colour, so a blink needs no separate erase.
void EditBox::DrawCaret() {
    Fill_Column(page, cells[caret].x, cells[caret].y, caretShown ? textColor : backColor,
                lineHeight);
}

void EditBox::EraseCaret() {
    Fill_Column(page, cells[caret].x, cells[caret].y, backColor, lineHeight);
}

void EditBox::BlinkCaret() {
    if (!Usable()) return;
    const u32 now = timeGetTime();
    // Unsigned subtraction gives the right interval across the timer's wrap: 5 - 0xFFFFFFFB is 10.
    if (now - lastCaretToggle < CARET_BLINK_MS) return;
    caretShown ^= 1;
    DrawCaret();
    UI_AddRefreshRect(Pack_Point(cells[caret].x, cells[caret].y),
                      Pack_Point(cells[caret].x, cells[caret].y + lineHeight - 1));
    lastCaretToggle = now;
}

// Existing boxes keep their own language, because this value is read when a box is constructed.
i32 Set_Input_Language(u8 language) {
    Input_Language = language;
    return 1;
}

u8 Get_Input_Language() {
    return Input_Language;
}

// Sends the primary box a flagged space, so the switch takes the same path as a typed one,
// including the toggleEnabled test and the commit of an open syllable. Without a primary box it
// returns 1.
i32 EditBox_ToggleLanguage() {
    if (Primary_Edit_Box == nullptr) return 1;
    const i32 result = Primary_Edit_Box->InputKey(' ', LANGUAGE_TOGGLE_FLAG);
    Keyboard_Discard_Key();
    return result;
}

// Counts constructed boxes, whether or not Create has succeeded for them.
i32 Edit_Box_Count() {
    return Live_Boxes;
}
