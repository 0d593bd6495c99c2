// What a click on the battle view means, the targeted orders the battle
// panel's buttons leave waiting for a map point, and the command cursor's
// shape. Points are packed map pixels (x low, y high).
#pragma once

#include "platform/types.h"

class K2Object;

// Cursor slots of the game mouse the battle chooses from.
enum CursorSlot : i32 {
    CURSOR_PLAIN = 1,
    CURSOR_PLACING = 2,
    CURSOR_TARGET_OK = 3,
    CURSOR_TARGET_REFUSED = 4,
    CURSOR_OWN = 5,
    CURSOR_ATTACK = 6,
    CURSOR_MOVE = 7,
    CURSOR_ATTACK_MOVE = 8,
    CURSOR_OUTSIDE = 17,
    CURSOR_WAIT = 18,
    CURSOR_ENEMY = 19,
    CURSOR_NEUTRAL = 20,
};

void LeftPressOnMap();
void RightPressOnMap();
// 1 when a waiting targeted order was issued at a point the minimap gave.
i32 IssueTargetedOrderAt(u32 point);
// Each selected unit's default ground command for the point (alt: 3004).
void MoveSelectionTo(u32 point);
i32 DefaultCommand(u32 point, K2Object* object, i32 allowMessage);
i32 AttackCommand(u32 point, K2Object* object, i32 fromMiniMap);
void UpdateCommandCursor();
void ResetCommandCursor();
void RefreshCommandCursor();
i32 CursorForObject(K2Object* object);
i32 CursorForDefaultCommand(i32 allowMessage);
// The target marker (image effect 14070) at the ground under a map point.
void ShowTargetMarker(u32 point);
