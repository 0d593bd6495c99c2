// What the battle executor calls of the rest of the battle interface, the
// network step, sound, options and the screens. Each owner fills its hooks
// at start-up. Empty, a query answers no (nothing shown, nothing active, no
// point inside) and an action does nothing.
#pragma once

#include "platform/types.h"

struct UserCmd;

struct UserCmdHooks {
    // Pointer state the ring's reset clears.
    void (*clearDragSelection)() = nullptr;
    void (*resetDoubleClicks)() = nullptr;

    // The game cursor around a pointer movement.
    void (*hideGameCursor)() = nullptr;
    void (*showGameCursor)() = nullptr;
    // The battle panel and the view.
    i32 (*panelContainsPoint)(i32 x, i32 y) = nullptr;
    void (*viewTopLeft)(i32* x, i32* y) = nullptr;
    void (*informBattlePanel)(const UserCmd* cmd, i32 event) = nullptr;
    i32 (*helpBalloonShown)() = nullptr;
    // The building placement cursor.
    i32 (*placementCursorActive)() = nullptr;
    void (*movePlacementGhost)(i32 x, i32 y) = nullptr;
    // The drag selection.
    void (*dragDisarm)() = nullptr;
    i32 (*dragActive)() = nullptr;
    void (*dragExtend)(const UserCmd* cmd) = nullptr;
    // Tests the drag threshold and starts a drag when it is passed.
    void (*dragTryStart)(const UserCmd* cmd) = nullptr;
    void (*dragEnd)(const UserCmd* cmd) = nullptr;
    // Scrolling: edge scroll start and the keyboard scroll request.
    void (*checkScrollStart)() = nullptr;
    void (*keyScroll)(i32 direction) = nullptr;
    // The minimap.
    i32 (*miniMapContains)(i32 x, i32 y) = nullptr;
    void (*miniMapMouse)(const UserCmd* cmd) = nullptr;
    void (*miniMapReleaseMouse)() = nullptr;
    // The command cursor and the map clicks.
    void (*resetCursor)() = nullptr;
    void (*updateCommandCursor)() = nullptr;
    void (*leftPressAction)(const UserCmd* cmd) = nullptr;
    void (*rightPressAction)(const UserCmd* cmd) = nullptr;
    void (*enterAttackMode)() = nullptr;
    i32 (*unitsSelected)() = nullptr;
    // Message lines: typed text in progress, messages by id.
    i32 (*textEntryActive)() = nullptr;
    void (*showMessage)(i32 id) = nullptr;
    // The battle panel's command buttons and unit palette.
    void (*panelPressSlotKey)(i32 code) = nullptr;
    void (*panelScrollPage)(i32 step) = nullptr;
    // Selection and groups, view positions, selection commands: (code, param).
    void (*selectionCommand)(i32 code, i32 param) = nullptr;
    // Order issuers of the unit-list and key commands: (user code, map point).
    void (*issueKeyCommand)(i32 code, i32 x, i32 y) = nullptr;
    // The view and the local team's last event.
    void (*centreOnLastEvent)() = nullptr;
    void (*debugDumpCell)(i32 x, i32 y) = nullptr;
    // The network step.
    i32 (*netWaitFlag)() = nullptr;
    void (*raiseNetWaitPanel)() = nullptr;
    void (*netTogglePause)() = nullptr;
    // Screens and menus.
    void (*openScreen)(i32 screen) = nullptr;
    void (*openGameMenu)() = nullptr;
    void (*openItemShop)() = nullptr;
    // Options and speed.
    void (*toggleOptionSwitch)() = nullptr;
    i32 (*gameSpeed)() = nullptr;
    void (*setGameSpeed)(i32 ticksPerSecond) = nullptr;
    // Sound.
    i32 (*soundAvailable)() = nullptr;
    i32 (*musicOn)() = nullptr;
    void (*setMusic)(i32 on) = nullptr;
    i32 (*effectsOn)() = nullptr;
    void (*setEffects)(i32 on) = nullptr;
    void (*reloadSoundList)() = nullptr;
};
extern UserCmdHooks User_Cmd_Hooks;
