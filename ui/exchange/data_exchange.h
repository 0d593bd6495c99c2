// Copying values between controls and the variables they mirror: each
// exchange function takes a control, the variable and a direction (read
// copies the control into the variable, write puts the variable into the
// control); a binding entry remembers which control belongs to which
// variable. Every function returns 1 when it acted, 0 when the control is
// not of its kind.
#pragma once

#include "platform/types.h"

class Control;
class Container;

constexpr i32 EXCHANGE_WRITE = 0;
constexpr i32 EXCHANGE_READ = 1;

struct BindingEntry {
    Control* control = nullptr;
    void* data = nullptr;
    i32 size = 0;
    i32 dirty = 0;
};

// The entry takes the container's direct child of that id, dirty; without
// such a child the entry is left as it is.
i32 Bind_Ctrl_Data(BindingEntry* entry, Container* container, u16 id, void* data, i32 size);

// A button's state index and shown frame.
i32 Update_Data_State(Control* control, i32* data, i32 flag);
// A text picture's text, at most length bytes either way.
i32 Update_Data_String(Control* control, char* buffer, i32 length, i32 flag);
// A text picture showing entry *index of count fixed-width texts. An index
// outside the table shows an empty text; a selection outside it reads
// nothing.
i32 Update_Data_String_Table(Control* control, i32* index, const char* table, i32 stride, i32 count,
                             i32 flag);
// A colour, text or gauge picture coloured with entry *index of count
// colours. An index outside the table leaves the colours as they are; a
// selection outside it reads nothing.
i32 Update_Data_Color_Table(Control* control, i32* index, const u32* colours, i32 count, i32 flag);
// A text picture showing a decimal number; zero shows as an empty text, and a
// text that is no 32-bit number reads 0.
i32 Update_Data_String_Int(Control* control, i32* value, i32 flag);
// A slider's bound value (0..255).
i32 Update_Data_Slider(Control* slider, i32* value, i32 flag);
