// Screen 9: the running battle saved under the name in the name field,
// typed or taken from a listed game. A save that fails shows the notice
// box, which comes back here with the list scanned again.
#include <cstring>

#include "control/text/text_tables.h"
#include "core/shell/game_state.h"
#include "engine/base/rect.h"
#include "screens/campaign/mission_lines.h"
#include "screens/frame/front_frame.h"
#include "screens/ingame/ingame_panels.h"
#include "screens/lists/setup_lists.h"
#include "screens/saveload/saveload_parts.h"
#include "screens/saveload/saveload_screens.h"
#include "ui/controls/control.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/text_field.h"
#include "ui/lists/tree_helpers.h"
#include "ui/panel/menu_board.h"
#include "ui/panel/panel_manager.h"
#include "ui/pictures/picture.h"

char Save_Name[SAVELOAD_NAME_SIZE];
// Changes only when a clicked line's name differs from the text the name field shows; picking the
// same name again leaves it alone.
char Save_Line_Name[SAVELOAD_NAME_SIZE];

namespace {

// Ctrl or Alt: a plain digit is typed into the name field.
constexpr i16 SAVE_CTRL_OR_ALT = 60;
constexpr i16 SAVE_KEY_ESC = 1, SAVE_KEY_1 = 2, SAVE_KEY_3 = 4, SAVE_KEY_ENTER = 28;

// Checks both the control type and the picture type, because the cast below and the one in
// Save_Field_Text depend on them. A null window gives null.
EditControl* Save_Field_Of(Control* window) {
    Control* field = window ? window->FindChildById(ID_SAVELOAD_NAME) : nullptr;
    if (field == nullptr || field->type != CT_EDIT || field->PictureType() != PT_TEXT)
        return nullptr;
    return static_cast<EditControl*>(field);
}

TextPicture* Save_Field_Text(EditControl* field) {
    return static_cast<TextPicture*>(field->picture);
}

// What the field shows: its open box's text, which the field copies only
// after the box took each key.
void Save_Take_Field(EditControl* field, char* out) {
    if (field->editBox) {
        // Zeroed first, so the name is empty should the box write nothing.
        char typed[SAVELOAD_NAME_SIZE] = {};
        field->editBox->GetText(typed, sizeof typed);
        Cut_At_Line_Break(typed);
        Copy_Limited_String(out, typed, SAVELOAD_NAME_SIZE);
        return;
    }
    Copy_Limited_String(out, Save_Field_Text(field)->text, SAVELOAD_NAME_SIZE);
}

}  // namespace

i32 Save_List_Init(const ControlDesc*, Control* root) {
    Control* window = SaveLoad_Window_Of(root);
    Control* list = SaveLoad_List_Of(window);
    EditControl* field = Save_Field_Of(window);
    if (list == nullptr || field == nullptr) return 0;
    // The result is ignored: with no saved games the screen still opens, since a new name can be
    // typed.
    Add_Saved_Game_Lines(list, true);
    // Create_Save_Game_Panel empties Save_Name before it builds the board, so the field starts
    // empty.
    Save_Field_Text(field)->SetText(Save_Name);
    return 1;
}

i32 Save_Line_Callback(const InputEvent* event, Control* line, i32) {
    if (event == nullptr || line == nullptr || event->kind != IK_LEFT_DOWN) return 1;
    // Only a press whose point lies on this line takes its name.
    if (!line->HitTest(Pack_Point(event->x, event->y))) return 1;
    Copy_Limited_String(Save_Name, SaveLoad_Line_Text(line), SAVELOAD_NAME_SIZE);
    // The line sits in the list and the list in the window, so the name field is looked up two
    // parents above. With no field found, Save_Name has changed but nothing is shown.
    Control* window = line->parent ? line->parent->parent : nullptr;
    EditControl* field = Save_Field_Of(window);
    if (field == nullptr) return 1;
    TextPicture* text = Save_Field_Text(field);
    if (std::strcmp(text->text, Save_Name) != 0) {
        Copy_Limited_String(Save_Line_Name, Save_Name, SAVELOAD_NAME_SIZE);
        text->SetText(Save_Name);
        // An open edit box keeps its own text and Save_Take_Field reads that first. Without this
        // the save would still use what was typed before the click.
        if (field->editBox) field->editBox->SetText(Save_Name);
    }
    field->Invalidate();
    return 1;
}

i32 Save_Game_Callback(const InputEvent*, Control* control, i32 code) {
    if (control == nullptr || code != CODE_ACTIVATED) return 1;
    if (control->id == ID_SAVELOAD_BACK) {
        Close_Board_With(control, ID_SAVELOAD_BACK);
    } else if (control->id == ID_SAVELOAD_SAVE) {
        EditControl* field = Save_Field_Of(control->parent);
        if (field == nullptr) return 1;
        // Taken while the board is still open, because the field belongs to it;
        // Flush_Save_Game_Panel reads Save_Name only after the board has closed.
        Save_Take_Field(field, Save_Name);
        Close_Board_With(control, ID_SAVELOAD_SAVE);
    }
    return 1;
}

Control* Create_Save_Game_Panel(i32) {
    const ControlDesc* window = Declare_SaveLoad_Window(true);
    // The scan comes before the board, since Save_List_Init makes its lines from it.
    SaveList_Scan();
    Save_Name[0] = 0;
    Control* root = Build_SaveLoad_Board(window, GetErrorMsg(TEXT_SAVE_SCREEN), Save_List_Init);
    if (root == nullptr) {
        if (!battleRunning) Free_Panel_Image();
        return nullptr;
    }
    Set_SaveLoad_Modes();
    Bind_Window_Hot_Keys(root, ID_SAVELOAD_BACK, SAVE_KEY_1, SAVE_CTRL_OR_ALT, SAVE_KEY_ESC);
    // Enter and Esc put no character into a name, so as second keys they need no modifier, unlike
    // the digits.
    Bind_Window_Hot_Keys(root, ID_SAVELOAD_SAVE, SAVE_KEY_3, SAVE_CTRL_OR_ALT, SAVE_KEY_ENTER);
    return root;
}

i32 Flush_Save_Game_Panel() {
    Set_Front_End_Modes(0, 0, 0);
    Clear_Ctrl_Table();
    Free_Panel_Image();
    const i32 result = Close_Panel(Main_Board());
    // The game is written only after a close by the save button. A failed save returns through
    // Create_Save_Game_Panel, which empties Save_Name, so the name has to be given again.
    if (result == ID_SAVELOAD_SAVE && !SaveGame_Save(Save_Name)) {
        PanelManager.pendingErrorText = GetErrorMsg(TEXT_SAVE_FAILED);
        SetNextPanel(SCREEN_NOTICE_BOX, SCREEN_SAVE_GAME);
    } else {
        ReturnToCallerPanel();
    }
    // Frees the scan on every path, whether the save worked, failed or was left by the back
    // button.
    SaveList_Free();
    return 1;
}
