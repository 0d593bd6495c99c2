// The single-line text entry: a row of character cells with a blinking caret
// after the last one. Text is appended and removed at the end only. Bitmap
// fonts take keys from the engine keyboard (composed into Hangul in Korean
// mode); GDI fonts take the input method's characters through PutChar.
#pragma once

#include "engine/memory/heap.h"
#include "platform/types.h"

enum CellMark : u8 {
    MARK_NONE = 0,  // empty or still composing
    MARK_COMMIT = 1,
    MARK_DELETE = 2,  // remove the previous character
};

// A character cell: code lead byte x 256 + trail byte for a double-byte
// character (or a Johab syllable), 0xFF00 + byte for a single byte, 0 empty.
struct EditCell {
    u16 code;
    u8 mark;
    i16 x, y;
    i16 advance;
    i16 glyphOffset;  // negative when the glyph reaches left of x
};

constexpr u8 LANGUAGE_ENGLISH = 0;
constexpr u8 LANGUAGE_KOREAN = 1;
constexpr u32 CARET_BLINK_MS = 600;
// The modifier value with which the Hangul/English key reaches InputKey.
constexpr u16 LANGUAGE_TOGGLE_FLAG = 2;
// Composition flag of a committed input-method character.
constexpr u32 GCS_RESULT = 0x0800;
// InputKey and OnKey results.
constexpr i32 KEY_NOTHING = 1;
constexpr i32 KEY_ENTER = 13;
constexpr i32 KEY_ESCAPE = 27;
constexpr i32 KEY_BACKSPACE = 8;

class EditBox {
  public:
    EditBox();
    ~EditBox();
    EditBox(const EditBox&) = delete;
    EditBox& operator=(const EditBox&) = delete;

    i32 Create(MemHandle font, i32 x, i32 y, i32 width, i32 maximum, u32 textColor, u32 backColor,
               u8 inputMode);
    void Destroy();
    i32 SetFocus(i32 on);
    i32 OnKey();
    // The key of a key event that names its scan code (0: the last key, as
    // OnKey reads it).
    i32 OnKey(u16 scanCode);
    i32 InputKey(i32 key, u16 flags);
    i32 PutChar(u32 character, u32 flags);
    i32 SetText(const char* text);
    i32 GetText(char* out, i32 size) const;
    i32 Draw();
    i32 DrawClip(i32 x0, i32 y0, i32 x1, i32 y1);
    i32 MoveBy(i32 dx, i32 dy);
    void BlinkCaret();

    i32 maximum = 0;
    i32 caret = 0;
    EditCell* cells = nullptr;
    u8 language = LANGUAGE_ENGLISH;
    u8 toggleEnabled = 1;
    i32 x = 0, y = 0, width = 0;
    i32 lineHeight = 0;
    u8 imeMode = 0;
    u32 lastCaretToggle = 0;
    u8 caretShown = 1;
    MemHandle font = -1;
    u32 textColor = 0, backColor = 0;
    u16 page = 0;

  private:
    bool Usable() const;
    bool Password() const;
    void Prepare();
    void ApplyKey(i32 key, u16 flags);
    void ApplyChar(u32 character, u32 flags);
    void Layout(u16 pending, u8 pendingMark, bool keyboard);
    void ResetCaretCell(i32 cx, i32 cy, i32 advance);
    i32 StarAdvance() const;
    i32 CellWidth() const;
    i32 Measure(u16 code) const;
    void DrawCaret();
    void EraseCaret();
    void DrawCells(bool clipped, i32 x0, i32 y0, i32 x1, i32 y1);
};

// The box that takes the input method's characters, and the box that takes
// the Hangul/English key.
extern EditBox* Focused_Edit_Box;
extern EditBox* Primary_Edit_Box;
// The character the window procedure last handed over (1: nothing new).
extern i32 Pending_Ime_Char;

i32 Set_Input_Language(u8 language);
u8 Get_Input_Language();
i32 EditBox_ToggleLanguage();
i32 Edit_Box_Count();
