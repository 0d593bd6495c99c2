/*
 * Switches the FPU control word to one fixed mode and puts a saved word back.
 */
#include "core/shell/outer_loop.h"
#include "platform/fpu.h"

namespace {
// Single precision, every exception masked, round to nearest.
u16 Battle_Word(u16 word) {
    return static_cast<u16>((word & ~(FPU_PRECISION_MASK | FPU_ROUNDING_MASK)) |
                            FPU_EXCEPTION_MASKS);
}
}  // namespace

// Returns 1 only on a change; saved is filled either way.
i32 Force_FPU_Single_Precision(u16* saved) {
    *saved = Fpu_Get_Control_Word();
    if (Battle_Word(*saved) == *saved) return 0;
    Fpu_Set_Control_Word(Battle_Word(*saved));
    return 1;
}

void Restore_FPU_Control(u16 saved) {
    Fpu_Set_Control_Word(saved);
}
