// Placeholder until the command handlers land.
#include "control/panel/panel_commands.h"

// Each handler ignores its input and returns 1, which Panel_PressSlotKey takes as an accepted
// press.
#define PANEL_PENDING_HANDLER(name)              \
    i32 name(const InputEvent*, Control*, i32) { \
        return 1;                                \
    }
PANEL_BUTTON_HANDLERS(PANEL_PENDING_HANDLER)
#undef PANEL_PENDING_HANDLER

i32 ProduceUnit(i32, i32) {
    // ProduceUnit and the functions below it return 0 without issuing a command or changing any
    // state.
    return 0;
}
i32 HDL_Summon(i32, i32) {
    return 0;
}
i32 CancelProduceUnit(i32, i32) {
    return 0;
}
i32 Panel_CastSpell(i32, i32) {
    return 0;
}
i32 Panel_ChangeKind(i32, i32) {
    return 0;
}
i32 Panel_Research(i32, i32) {
    return 0;
}
i32 Panel_Upgrade(i32, i32) {
    return 0;
}
i32 Panel_CancelWork(i32, i32) {
    return 0;
}
