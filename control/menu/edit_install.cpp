/*
 * Connects the window procedure's hooks to the focused edit box, the IME windows and the command
 * ring. Focus and candidate window are looked up at each call, since either may be null at that
 * moment.
 */
#include "control/command/command_queue.h"
#include "control/menu/ui_install.h"
#include "core/shell/game_wndproc.h"
#include "core/tables/game_tables.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/ime_windows.h"

void Install_Edit_Hooks() {
    WindowHooks& h = Window_Hooks;
    h.editBoxFocused = [] { return Focused_Edit_Box ? 1 : 0; };
    h.inputMode = Get_Input_Mode;
    h.putChar = [](u32 character, u32 flags) {
        if (Focused_Edit_Box) Focused_Edit_Box->PutChar(character, flags);
    };
    h.toggleLanguage = [] { EditBox_ToggleLanguage(); };
    h.candidatesOpen = [] {
        return Ime_Candidate_Window && Ime_Candidate_Window->openMask ? 1 : 0;
    };
    h.candidateNotify = Ime_Notify;
    h.queueEscape = [] { QueueEscape(); };
}
