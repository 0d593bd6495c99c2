/*
 * Drains the command ring and turns each record into calls on the battle interface, which is
 * reached through User_Cmd_Hooks. RunUserCommands pops the records in order and hands them to
 * ExecUserCommand, which passes pointer moves to Pointer_Moved, button changes to Button and the
 * other codes to Key_Command. A pointer move leaves the map point under it in MapPointX and
 * MapPointY, and later key commands are issued at that point, so records must run in the order
 * they were pushed. While a message line takes typed text, most codes are dropped before they
 * reach a handler.
 */
#include "control/command/user_cmd_exec.h"

#include "control/command/command_queue.h"
#include "control/command/user_cmd_hooks.h"
#include "core/save/game_save.h"
#include "core/shell/game_info.h"
#include "core/shell/game_state.h"
#include "core/shell/shell_globals.h"
#include "engine/display/display_state.h"

UserCmdHooks User_Cmd_Hooks;
i32 UnitListMode = 0;

namespace {

// A reference to the table, not a copy, so hooks installed later are still seen.
const UserCmdHooks& H = User_Cmd_Hooks;

// Messages of the sound and speed keys.
constexpr i32 MSG_MUSIC_ON = 28033;
constexpr i32 MSG_MUSIC_OFF = 28034;
constexpr i32 MSG_SFX_ON = 28035;
constexpr i32 MSG_SFX_OFF = 28036;
constexpr i32 MSG_SPEED_UP = 28037;
constexpr i32 MSG_SPEED_DOWN = 28038;

constexpr i32 PANEL_EVENT_MOUSE = 100;
constexpr i32 PANEL_EVENT_BALLOON = 101;

// An empty hook answers no, so callers need no null test of their own.
bool Ask(i32 (*hook)()) {
    return hook && hook();
}
bool Ask(i32 (*hook)(i32, i32), i32 x, i32 y) {
    return hook && hook(x, y);
}
void Call(void (*hook)()) {
    if (hook) hook();
}
// The argument types are deduced from the hook and from the arguments, and both must agree
// exactly; this is why the i16 map point is cast to i32 where it is passed.
template <typename... A>
void Call(void (*hook)(A...), A... args) {
    if (hook) hook(args...);
}

void Show_Message(i32 id) {
    Call(H.showMessage, id);
}

// Gives the mouse the whole screen again before a screen or menu opens.
void Release_Mouse() {
    Call(H.miniMapReleaseMouse);
}

// Raises the panel on every call for as long as the flag stays set; the mouse is released first.
void Net_Wait_Step() {
    if (!Ask(H.netWaitFlag)) return;
    Release_Mouse();
    Call(H.raiseNetWaitPanel);
}

bool Over_Panel(i32 x, i32 y) {
    return Ask(H.panelContainsPoint, x, y);
}

bool Over_MiniMap(i32 x, i32 y) {
    return Ask(H.miniMapContains, x, y);
}

void Pointer_Moved(const UserCmd* cmd) {
    i32 x = cmd->mouseX;
    i32 y = cmd->mouseY;
    // Hiding runs while the old position still stands and showing runs once the new one is stored,
    // so the two calls must stay on either side of the assignments.
    Call(H.hideGameCursor);
    LastPointerX = cmd->mouseX;
    LastPointerY = cmd->mouseY;
    Call(H.showGameCursor);
    PendingMoveCount.store(0);

    bool overPanel = Over_Panel(x, y);
    if (overPanel) {
        MapPointX = MAP_POINT_NONE;
        MapPointY = MAP_POINT_NONE;
    } else {
        // The offsets stay 0 without a view hook, and the map point then equals the screen point.
        // With the view's left edge at 640, a pointer at x 100 gives map x 740.
        i32 left = 0;
        i32 top = 0;
        Call(H.viewTopLeft, &left, &top);
        MapPointX = static_cast<i16>(x + left);
        MapPointY = static_cast<i16>(y + top);
    }
    if (Ask(H.placementCursorActive)) Call(H.movePlacementGhost, x, y);
    // With the left button held, a running drag takes every move, even over the panel, while a new
    // one can start only off the panel. Both cases return, so neither edge scrolling nor the
    // cursor update happens during them. Holding the button over the panel without a drag goes on
    // to the checks below.
    if (cmd->buttons & 1) {
        if (Ask(H.dragActive)) {
            Call(H.dragExtend, cmd);
            return;
        }
        if (!overPanel) {
            Call(H.dragTryStart, cmd);
            return;
        }
    }
    // The outermost pixel on each side counts as the edge: with a width of 800, x 0 and x 799 both
    // do. This comes before the minimap test, so a minimap touching the edge does not get those
    // moves.
    if (x == 0 || y == 0 || x >= Screen_Width - 1 || y >= Screen_Height - 1) {
        Call(H.checkScrollStart);
        return;
    }
    if (Over_MiniMap(x, y)) {
        Call(H.resetCursor);
        Call(H.miniMapMouse, cmd);
        return;
    }
    Call(H.updateCommandCursor);
    // Off the panel the panel still hears of the move while a help balloon is shown, but under a
    // different event number.
    if (overPanel)
        Call(H.informBattlePanel, cmd, PANEL_EVENT_MOUSE);
    else if (Ask(H.helpBalloonShown))
        Call(H.informBattlePanel, cmd, PANEL_EVENT_BALLOON);
}

void Button(const UserCmd* cmd) {
    // A left release disarms the drag first and then ends an active one wherever the pointer is,
    // so a drag released over the minimap or the panel does not count as a click there.
    if (cmd->code == UC_LEFT_UP) {
        Call(H.dragDisarm);
        if (Ask(H.dragActive)) {
            Call(H.dragEnd, cmd);
            return;
        }
    }
    // The minimap is asked before the panel and wins where both contain the point. Over the map
    // only presses act; a release that ended no drag does nothing.
    if (Over_MiniMap(cmd->mouseX, cmd->mouseY)) {
        Call(H.miniMapMouse, cmd);
    } else if (Over_Panel(cmd->mouseX, cmd->mouseY)) {
        Call(H.informBattlePanel, cmd, PANEL_EVENT_MOUSE);
    } else if (cmd->code == UC_LEFT_DOWN) {
        Call(H.leftPressAction, cmd);
    } else if (cmd->code == UC_RIGHT_DOWN) {
        Call(H.rightPressAction, cmd);
    }
}

void Key_Scroll(i32 direction) {
    Call(H.keyScroll, direction);
    Call(H.checkScrollStart);
}

void Issue_Key_Command(i32 code) {
    Call(H.issueKeyCommand, code, static_cast<i32>(MapPointX), static_cast<i32>(MapPointY));
}

void Toggle_Music(bool withMessage) {
    if (!Ask(H.soundAvailable)) return;
    // The new state is the opposite of the current one, and the message names the new state.
    i32 on = !Ask(H.musicOn);
    Call(H.setMusic, on);
    if (withMessage) Show_Message(on ? MSG_MUSIC_ON : MSG_MUSIC_OFF);
}

void Toggle_Effects(bool withMessage) {
    if (!Ask(H.soundAvailable)) return;
    i32 on = !Ask(H.effectsOn);
    Call(H.setEffects, on);
    if (withMessage) Show_Message(on ? MSG_SFX_ON : MSG_SFX_OFF);
}

// Does nothing in a network game or without a speed to read. The step is clamped to the limits: 33
// + 5 becomes 36, and 14 - 5 becomes 12. At a limit already, neither the speed nor a message
// changes.
void Change_Speed(i32 step) {
    if (Is_Network_Game() || !H.gameSpeed) return;
    i32 speed = H.gameSpeed();
    if (step > 0 && speed <= GAME_SPEED_MAX - 1) {
        Call(H.setGameSpeed, speed + step < GAME_SPEED_MAX ? speed + step : GAME_SPEED_MAX);
        Show_Message(MSG_SPEED_UP);
    } else if (step < 0 && speed >= GAME_SPEED_MIN + 1) {
        Call(H.setGameSpeed, speed + step > GAME_SPEED_MIN ? speed + step : GAME_SPEED_MIN);
        Show_Message(MSG_SPEED_DOWN);
    }
}

// Codes 1, 3 to 6 and 10 still act while a message line takes typed text.
bool Runs_In_Text_Entry(i32 code) {
    return code == UC_MOUSE_MOVE || (code >= UC_LEFT_UP && code <= UC_RIGHT_DOWN) ||
           code == UC_RETURN;
}

// The command-button slot each of A, D, E, F, Q, R, S, W presses.
bool Is_Slot_Key(i32 code) {
    switch (code) {
        case 14:
        case 17:
        case 18:
        case 19:
        case 30:
        case 31:
        case 32:
        case 36:
            return true;
        default:
            return false;
    }
}

// The codes 62 to 78 form one unbroken block; UC_CYCLE_SELECTION (111) lies outside it and is
// tested by itself. A new code put inside the block would go to the selection hook.
bool Is_Selection_Command(i32 code) {
    return (code >= UC_STORE_GROUP && code <= UC_SELECT_LISTED) || code == UC_CYCLE_SELECTION;
}

// Slot keys and selection codes are taken out before the switch, so a case added below for one of
// them would never be reached. Several of the remaining codes act differently, or only act, while
// UnitListMode is set.
void Key_Command(const UserCmd* cmd) {
    i32 code = cmd->code;
    bool ul = UnitListMode != 0;
    if (Is_Slot_Key(code)) {
        Call(H.panelPressSlotKey, code);
        return;
    }
    if (Is_Selection_Command(code)) {
        Call(H.selectionCommand, code, cmd->param);
        return;
    }
    switch (code) {
        case UC_SPACE:
            if (ul)
                Issue_Key_Command(code);
            else
                Call(H.centreOnLastEvent);
            break;
        case UC_SCROLL_LEFT:
        case UC_SCROLL_RIGHT:
            // In unit-list mode these two codes page the panel's palette by -1 or 1; otherwise
            // they scroll the view like the up and down codes.
            if (ul)
                Call(H.panelScrollPage, code == UC_SCROLL_LEFT ? -1 : 1);
            else
                Key_Scroll(code);
            break;
        case UC_SCROLL_DOWN:
        case UC_SCROLL_UP:
            Key_Scroll(code);
            break;
        case UC_RETURN:
            if (ul) {
                Issue_Key_Command(code);
            } else {
                Release_Mouse();
                Call(H.openScreen, SCREEN_CHAT_LINE);
            }
            break;
        case UC_DEBUG_DUMP_CELL:
            if (ul) Call(H.debugDumpCell, static_cast<i32>(MapPointX), static_cast<i32>(MapPointY));
            break;
        case UC_FREEZE:
            if (ul && !Is_Network_Game()) SchedulerFreeze = !SchedulerFreeze;
            break;
        case UC_NET_PAUSE:
            if (ul) Call(H.netTogglePause);
            break;
        case UC_ISSUE_6018:
            Issue_Key_Command(code);
            break;
        case UC_DESTROY_SELECTED:
            if (ul) Issue_Key_Command(code);
            break;
        case UC_ESCAPE:
            Release_Mouse();
            Call(H.openGameMenu);
            break;
        case UC_OPTION_SWITCH:
            Call(H.toggleOptionSwitch);
            break;
        case UC_ATTACK_MODE_A:
        case UC_ATTACK_MODE_B:
            // Attack mode needs a selection; both codes lead to the same mode.
            if (Ask(H.unitsSelected)) Call(H.enterAttackMode);
            break;
        case UC_RELOAD_SOUNDS:
            if (ul) Call(H.reloadSoundList);
            break;
        case UC_TOGGLE_SFX_QUIET:
            if (ul) Toggle_Effects(false);
            break;
        case UC_TOGGLE_MUSIC_QUIET:
            if (ul) Toggle_Music(false);
            break;
        case UC_QUICK_SAVE:
            if (!Is_Network_Game()) GameSave("QUICK");
            break;
        case UC_QUICK_LOAD:
            // Unlike the save, the load is not carried out here: only the loop state is set, and
            // the rest of the ring is still drained.
            if (!Is_Network_Game()) GameLoopState = LOOP_QUICK_LOAD;
            break;
        case UC_DUEL_REQUEST:
            DuelRequestArrived = 1;
            break;
        case UC_GAME_OVER:
            // A non-zero param means the game was won.
            GameLoopState = cmd->param ? LOOP_VICTORY : LOOP_DEFEAT;
            break;
        case UC_NET_WAIT:
            Release_Mouse();
            Call(H.raiseNetWaitPanel);
            break;
        case UC_TOGGLE_MUSIC:
            Toggle_Music(true);
            break;
        case UC_TOGGLE_SFX:
            Toggle_Effects(true);
            break;
        case UC_SPEED_UP:
            Change_Speed(GAME_SPEED_STEP);
            break;
        case UC_SPEED_DOWN:
            Change_Speed(-GAME_SPEED_STEP);
            break;
        case UC_ITEM_SHOP:
            Release_Mouse();
            Call(H.openItemShop);
            break;
        default:
            break;
    }
}

}  // namespace

i32 ExecUserCommand(const UserCmd* cmd) {
    // A dropped record still returns 1, so the drain carries on with the next one.
    if (Ask(H.textEntryActive) && !Runs_In_Text_Entry(cmd->code)) return 1;
    switch (cmd->code) {
        case UC_MOUSE_MOVE:
            Pointer_Moved(cmd);
            break;
        case UC_WHEEL:
            // Consumed without any effect, which also keeps the code away from Key_Command.
            break;
        case UC_LEFT_UP:
        case UC_LEFT_DOWN:
        case UC_RIGHT_UP:
        case UC_RIGHT_DOWN:
            Button(cmd);
            break;
        default:
            Key_Command(cmd);
            break;
    }
    return 1;
}

i32 RunUserCommands() {
    // The record is valid only until the next Pop, so nothing called from here may keep the
    // pointer.
    while (UserCmd* cmd = gCommandQueue.Pop()) {
        if (!ExecUserCommand(cmd)) {
            Net_Wait_Step();
            return 1;
        }
        Net_Wait_Step();
    }
    // Checked once more after the loop, so the wait panel also appears in a frame without any
    // input.
    Net_Wait_Step();
    return 0;
}
