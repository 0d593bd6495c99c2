// Which Thai characters may follow which (code page 874): a typed character
// that cannot stand after the previous one is refused.
#pragma once

#include "platform/types.h"

// The class 0..15 of a byte.
i32 Thai_Class(u8 byte);
// Whether c may follow the text before the caret: p is the byte before the
// caret (0x31 when the caret is 0), beforeP the byte before p (used only
// when caret >= 2).
bool Thai_Input_Allowed(u8 beforeP, u8 p, u8 c, i32 caret);
