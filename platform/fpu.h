// The x87 floating-point control word: it sets the precision and rounding of
// long double arithmetic and which exceptions are masked.
#pragma once

#include "platform/types.h"

constexpr u16 FPU_EXCEPTION_MASKS = 0x003F;
constexpr u16 FPU_PRECISION_MASK = 0x0300;  // 00 single (24-bit), 10 double, 11 extended
constexpr u16 FPU_ROUNDING_MASK = 0x0C00;   // 00 round to nearest

u16 Fpu_Get_Control_Word();
void Fpu_Set_Control_Word(u16 word);
