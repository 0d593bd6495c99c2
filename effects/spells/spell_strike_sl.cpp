// The striking spells' saved blocks.
#include "core/save/save_load_manager.h"
#include "effects/spells/spell_strike.h"

i32 Lightning::SL_Own(SaveLoadManager* s) {
    // The chain stops at the first field that fails, and its order is the layout of the saved
    // block. The unused byte keeps its place there too.
    return s->SL2(&startX) && s->SL2(&startY) && s->SL2(&startZ) && s->SL4(&stretch) &&
                   s->SL1(&unused)
               ? 1
               : 0;
}

i32 Lightning::SL(SaveLoadManager* s) {
    const char* e0 = "Lightning::SL ERROR0";
    // Numbers and texts pair up by position; only the fourth pair has a text of its own.
    return SL_Reporting(s,
                        {{441623, 441623, 441623, 441623}, {e0, e0, e0, "Lightning::SL ERROR1"}});
}

// 0 before the strikes, 1 waiting for the delayed hit.
i32 MultiLightning::SL_Own(SaveLoadManager* s) {
    // The range test comes after the transfer, so a block holding phase 2 or more is refused.
    if (!s->SL1(&phase)) return 0;
    return phase <= 1 ? 1 : 0;
}

i32 MultiLightning::SL(SaveLoadManager* s) {
    const char* e0 = "MultiLightning::SL ERROR0";
    return SL_Reporting(s,
                        {{77777, 77777, 77777, 77077}, {e0, e0, e0, "MultiLightning::SL ERROR1"}});
}

i32 ZigZag::SL_Own(SaveLoadManager* s) {
    // A parity other than 0 or 1 makes the block fail.
    if (!s->SL1(&parity)) return 0;
    return parity <= 1 ? 1 : 0;
}

i32 ZigZag::SL(SaveLoadManager* s) {
    const char* e0 = "ZigZag::SL ERROR0";
    return SL_Reporting(s,
                        {{5532527, 5532527, 5532527, 50032517}, {e0, e0, e0, "ZigZag::SL ERROR1"}});
}
