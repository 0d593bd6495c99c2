// Connects the message lines, their surfaces and the help balloon to the
// code that posts, resets, saves and draws them.
#include "control/command/user_cmd_hooks.h"
#include "control/message/balloon.h"
#include "control/message/batch.h"
#include "control/message/message_lines.h"
#include "control/panel/battle_panel.h"
#include "control/panel/panel_hooks.h"
#include "control/repaint/repaint_layers.h"
#include "control/select/unit_control_hooks.h"
#include "core/save/save_hooks.h"
#include "core/sched/job_registry.h"
#include "core/shell/shell_hooks.h"
#include "ui/text/help_line.h"
#include "ui/ui_hooks.h"
#include "units/unit/item_shop.h"
#include "units/unit/unit_hooks.h"
#include "world/map/msg_table.h"
#include "world/registry/sdi_registry.h"

namespace {

// Shared by the four hooks below that post a message by its number alone.
void Show_By_Id(i32 id) {
    ShowMessageById(id);
}

// The hook's owner is an i32 and the line's a byte: only the low 8 bits pass, so 256 would arrive
// as 0.
void Show_Text(const char* text, i32 owner) {
    ShowMessageText(text, static_cast<u8>(owner));
}

void Install_Message_Posting() {
    Unit_Control_Hooks.showMessageById = Show_By_Id;
    User_Cmd_Hooks.showMessage = Show_By_Id;
    SDI_Hooks.showMessageById = Show_By_Id;
    Item_Shop_Hooks.showMessage = Show_By_Id;
    Map_Message_Hooks.showMessageText = Show_Text;
    Unit_Hooks.showMessageToPlayer = [](i32 team, i32 id) { ShowMessageToPlayer(team, id); };
}

// The surface's pointer changes only under the lock that every user holds.
i32 Create_Batches(i32) {
    std::lock_guard<std::recursive_mutex> hold(Message_Line_Lock);
    // Each maker frees its earlier surface first, so the hook can run again without leaking one.
    Create_Batch_MessageLines();
    Create_Batch_TeamStatus();
    Create_Batch_PlaceCursor();
    return 1;
}

i32 Free_Batches_Hook(i32) {
    std::lock_guard<std::recursive_mutex> hold(Message_Line_Lock);
    // The lock also keeps the shared scratch buffer from going while DrawMessageLines is uploading
    // a tile.
    Free_Batches();
    return 1;
}

void Install_Balloon() {
    Panel_Hooks.createBalloon = [] { Balloon_Create(); };
    Panel_Hooks.deleteBalloon = Balloon_Delete;
    Ui_Hooks.balloonPresent = [] { return Help_Balloon ? 1 : 0; };
    Ui_Hooks.balloonSetText = [](i32 x, i32 y, u16 kind, u16 length, const char* text, u8 flags,
                                 std::intptr_t value) {
        // balloonShown is raised only when the text was accepted; an empty or overlong one leaves
        // the flag as it was.
        if (Balloon_SetText(x, y, kind, length, text, flags, value)) Battle_Panel.balloonShown = 1;
    };
    Ui_Hooks.balloonHide = [] { Balloon_Hide(); };
    Repaint_Layers.Balloon_Draw = Balloon_Draw;
    User_Cmd_Hooks.helpBalloonShown = Balloon_Shown_Now;
}

}  // namespace

void Install_Message_Lines() {
    // Records the calling thread as the main one, so this has to run on the thread that draws and
    // runs the jobs. Otherwise that thread's own posts would only be noted as pending work.
    MessageLines_Set_Main_Thread();
    Register_Job(JOB_MESSAGE_LINE_AGE, MessageLine_Age);
    Install_Message_Posting();
    Shell_Hooks.Create_Batches = Create_Batches;
    Shell_Hooks.Free_Batches = Free_Batches_Hook;
    // Fits the reset to the hook's shape: the argument is ignored and the result is 1 each time.
    Shell_Hooks.ResetMessageLines = [](i32) {
        ResetMessageLines();
        return 1;
    };
    Save_Game_Hooks.SLMessageLineVar = SLMessageLineVar;
    Repaint_Layers.DrawMessageLines = DrawMessageLines;
    Install_Balloon();
}
