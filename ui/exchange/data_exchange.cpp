/*
 * Moves values between variables and the controls that show them; a non-zero flag reads the
 * control, zero writes it. The table functions keep the chosen entry in the control's tag, one
 * byte wide, so an index goes through Selection_For before it is stored and In_Table before it is
 * used. After a read, the table and number functions also bring the picture into line with the
 * value.
 */
#include "ui/exchange/data_exchange.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>

#include "ui/controls/control.h"
#include "ui/pictures/picture.h"
#include "ui/scroll/scroll_bar.h"

namespace {

// The selection of a control whose value lies outside its table: no table
// here has this many entries, so it never reads back as an entry.
constexpr u8 NO_SELECTION = 0xFF;

TextPicture* Text_Of(Control* control) {
    if (control == nullptr || control->picture == nullptr) return nullptr;
    const u8 t = control->picture->type;
    return t == PT_TEXT || t == PT_TYPING_TEXT ? static_cast<TextPicture*>(control->picture)
                                               : nullptr;
}

bool Is_State_Button(const Control* control) {
    switch (control->type) {
        case CT_STATE_BUTTON:
        case CT_PUSH_BUTTON:
        case CT_RADIO_BUTTON:
        case CT_CHECK_BUTTON:
        case CT_DUAL_PUSH_BUTTON:
            return true;
        default:
            return false;
    }
}

// Copies up to limit bytes, stopping after a zero byte; no terminator is
// added when the limit is reached first.
void Copy_Bounded(char* out, const char* in, i32 limit) {
    for (i32 i = 0; i < limit; ++i)
        if ((out[i] = in[i]) == 0) return;
}

// Text copied into a picture never reaches its closing byte.
i32 Picture_Limit(i32 length) {
    return std::clamp(length, 0, MAX_LABEL);
}

bool In_Table(i32 index, i32 count) {
    // The last test keeps 0xFF free as the mark for no selection: index 300 of a 400-entry table
    // becomes 0xFF rather than wrapping to 44.
    return index >= 0 && index < count && index < NO_SELECTION;
}

u8 Selection_For(i32 index, i32 count) {
    return In_Table(index, count) ? static_cast<u8>(index) : NO_SELECTION;
}

void Show_Entry(TextPicture* text, const char* table, i32 stride, i32 count, i32 index) {
    // Clearing the whole text first makes an index outside the table show nothing, and ends an
    // entry that fills its stride without a zero byte.
    std::memset(text->text, 0, sizeof text->text);
    if (!In_Table(index, count)) return;
    Copy_Bounded(text->text, table + static_cast<std::ptrdiff_t>(index) * stride,
                 Picture_Limit(stride));
}

void Set_Colours(Picture* picture, u32 colour) {
    u32* colours = nullptr;
    switch (picture->type) {
        case PT_COLOR:
            colours = static_cast<ColorPicture*>(picture)->colours;
            break;
        case PT_TEXT:
        case PT_TYPING_TEXT:
            colours = static_cast<TextPicture*>(picture)->colours;
            break;
        case PT_GAUGE:
            colours = static_cast<GaugePicture*>(picture)->colours;
            break;
        default:
            return;
    }
    colours[0] = colours[1] = colour;
}

// The decimal number a text starts with (after blanks, with a sign); 0 for
// a text that is no number or one beyond 32 bits.
i32 Parse_Number(const char* text) {
    // isdigit is undefined for most negative values, which a plain char above 0x7F can be.
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    i64 n = 0;
    for (; std::isdigit(*p); ++p) {
        n = n * 10 + (*p - '0');
        // Stopping here keeps n far below the i64 limit however many digits follow. 2147483648 is
        // let through because it is valid after a minus sign; without one the range test below
        // turns it into 0.
        if (n > static_cast<i64>(std::numeric_limits<i32>::max()) + 1) return 0;
    }
    if (negative) n = -n;
    if (n > std::numeric_limits<i32>::max() || n < std::numeric_limits<i32>::min()) return 0;
    return static_cast<i32>(n);
}

}  // namespace

// The first child with the id wins. The entry keeps the data pointer itself, so the variable must
// live as long as the entry is used.
i32 Bind_Ctrl_Data(BindingEntry* entry, Container* container, u16 id, void* data, i32 size) {
    if (entry == nullptr || container == nullptr) return 0;
    for (Control* c = container->FirstChild(); c; c = c->next)
        if (c->id == id) {
            *entry = BindingEntry{c, data, size, 1};
            return 1;
        }
    return 0;
}

i32 Update_Data_State(Control* control, i32* data, i32 flag) {
    if (control == nullptr || data == nullptr || !Is_State_Button(control)) return 0;
    auto* button = static_cast<StateButton*>(control);
    if (flag) {
        *data = button->stateIndex;
    } else {
        // Only the low byte is stored, as a signed value, so the variable has to lie in -128 to
        // 127.
        button->stateIndex = static_cast<i8>(*data & 0xFF);
        button->UpdateFrame();
    }
    return 1;
}

i32 Update_Data_String(Control* control, char* buffer, i32 length, i32 flag) {
    TextPicture* text = Text_Of(control);
    if (text == nullptr || buffer == nullptr) return 0;
    // The limit of MAX_LABEL + 1 has room for the zero byte, but a shorter buffer that fills up
    // gets none: length 4 and the text "abcdef" give "abcd" alone.
    if (flag)
        Copy_Bounded(buffer, text->text, std::min(length, MAX_LABEL + 1));
    else
        Copy_Bounded(text->text, buffer, Picture_Limit(length));
    return 1;
}

i32 Update_Data_String_Table(Control* control, i32* index, const char* table, i32 stride, i32 count,
                             i32 flag) {
    TextPicture* text = Text_Of(control);
    if (text == nullptr || index == nullptr || table == nullptr) return 0;
    if (flag) {
        // DropDown_Item_OnEvent puts the chosen row into its anchor's tag, and a read takes it
        // from there. Without a valid selection *index stays as it was, though the shown text is
        // still emptied below.
        if (In_Table(control->tag, count)) *index = control->tag;
    } else {
        control->tag = Selection_For(*index, count);
    }
    Show_Entry(text, table, stride, count, control->tag);
    return 1;
}

i32 Update_Data_Color_Table(Control* control, i32* index, const u32* colours, i32 count, i32 flag) {
    if (control == nullptr || control->picture == nullptr || index == nullptr || colours == nullptr)
        return 0;
    const u8 t = control->picture->type;
    if (t != PT_COLOR && t != PT_TEXT && t != PT_TYPING_TEXT && t != PT_GAUGE) return 0;
    if (flag) {
        if (In_Table(control->tag, count)) *index = control->tag;
    } else {
        control->tag = Selection_For(*index, count);
    }
    if (In_Table(control->tag, count)) Set_Colours(control->picture, colours[control->tag]);
    return 1;
}

i32 Update_Data_String_Int(Control* control, i32* value, i32 flag) {
    TextPicture* text = Text_Of(control);
    if (text == nullptr || value == nullptr) return 0;
    if (flag)
        *value = Parse_Number(text->text);
    else
        std::snprintf(text->text, sizeof text->text, "%d", static_cast<int>(*value));
    // This step and the next follow a read too: "abc" gives 0 and the field is emptied, while 256
    // has tag 0 but keeps its text.
    control->tag = static_cast<u8>(*value & 0xFF);
    // Zero shows as an empty field; the whole value decides, not its low byte.
    if (*value == 0) text->text[0] = 0;
    return 1;
}

i32 Update_Data_Slider(Control* slider, i32* value, i32 flag) {
    if (slider == nullptr || value == nullptr || slider->type != CT_CONTAINER || slider->value == 0)
        return 0;
    // The slider's value holds the address of the i32 it is bound to; 0 means unbound and was
    // refused above.
    auto* bound = reinterpret_cast<i32*>(slider->value);
    if (flag) {
        *value = *bound;
    } else {
        *bound = *value;
        Slider_UpdateThumb(slider);
    }
    return 1;
}
