// What the selection and the issue path call of the battle interface, the
// effects and the teams. Each owner points its hook at its operation at
// start-up. Empty: no panel, cursor, sound, message or effect; no team is
// defeated.
#pragma once

#include "platform/types.h"

class K2Object;

struct UnitControlHooks {
    // Battle panel: an event, and whether its selection summary shows a kind.
    void (*panelEvent)(i32 event) = nullptr;
    i32 (*panelShowsKind)() = nullptr;
    // The targeted-order word of the map clicks.
    void (*clearTargetCommand)() = nullptr;
    // The selection became empty: a building placement under way ends (its
    // range display, its ghost, the cursor shape).
    void (*cancelPlacement)() = nullptr;
    void (*playSound)(i32 id) = nullptr;
    // The order voice of the unit's definition.
    i32 (*orderSound)(K2Object* unit) = nullptr;
    // The marks on a command's target: a flicker on a structure, a texture
    // animation on another object that may show it; registered: the effect
    // is kept in the instance table (outside network games).
    void (*startFlicker)(K2Object* target, i32 effect, i32 registered) = nullptr;
    void (*startTextureAnim)(K2Object* target, i32 effect, i32 registered) = nullptr;
    void (*showMessageById)(i32 id) = nullptr;
    // The neighbours a new battle resets with the unit control: the
    // placement tool and marker, the resource-transfer offer, the cursor
    // shape, the hero duels and the unit-list and typed-command switches.
    void (*resetNeighbours)() = nullptr;
};
extern UnitControlHooks Unit_Control_Hooks;
