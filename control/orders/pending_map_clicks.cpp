/*
 * Gives every function of the header an inert body: orders report 0 and cursor questions get a
 * fixed shape. It cannot be linked beside the real definitions.
 */
#include "control/orders/map_clicks.h"

void LeftPressOnMap() {}
void RightPressOnMap() {}
i32 IssueTargetedOrderAt(u32) {
    return 0;
}
void MoveSelectionTo(u32) {}
i32 DefaultCommand(u32, K2Object*, i32) {
    return 0;
}
i32 AttackCommand(u32, K2Object*, i32) {
    return 0;
}
void UpdateCommandCursor() {}
void ResetCommandCursor() {}
void RefreshCommandCursor() {}
i32 CursorForObject(K2Object*) {
    return CURSOR_OWN;
}
i32 CursorForDefaultCommand(i32) {
    return CURSOR_PLAIN;
}
void ShowTargetMarker(u32) {}
