/*
 * Turns clicks and keys into text held by a text picture. Each of the three handlers opens an
 * EditBox on a click, hands it keys and copies its text back into the picture; they differ in what
 * commits the text and what closes the box. A field counts as open exactly while its editBox is
 * non-null, and here only Open_Box and Close_Box change that pointer. Copy_Back reads the box, so
 * it must run before Close_Box deletes it.
 */
#include "ui/edit/text_field.h"

#include <cstring>
#include <new>

#include "core/shell/game_wndproc.h"
#include "engine/base/rect.h"
#include "engine/input/keyboard_api.h"
#include "engine/text/font.h"
#include "ui/edit/edit_box.h"
#include "ui/edit/ime_link.h"
#include "ui/pictures/picture.h"

char SharedEntryText[ENTRY_TEXT_SIZE + 1] = {};

namespace {

constexpr i32 SCAN_ENTER = 28;
constexpr i32 SCAN_PAD_ENTER = 156;
constexpr u8 FIELD_FONT_FLAG = 1;
// The scratch page, on which the fields' boxes draw.
constexpr u16 FIELD_PAGE = 1;

EditControl* As_Field(Control* control) {
    if (control == nullptr || control->type != CT_EDIT || control->picture == nullptr ||
        control->picture->type != PT_TEXT)
        return nullptr;
    return static_cast<EditControl*>(control);
}

TextPicture* Field_Text(EditControl* field) {
    return static_cast<TextPicture*>(field->picture);
}

bool Inside(Control* control, const InputEvent* event) {
    return control->HitTest(Pack_Point(event->x, event->y)) != 0;
}

i32 Open_Box(EditControl* field) {
    if (field->editBox) return 1;
    TextPicture* text = Field_Text(field);
    auto* box = new (std::nothrow) EditBox;
    if (box == nullptr) return 0;
    Primary_Edit_Box = box;
    if (!box->Create(text->font, text->x, text->y, text->width, ENTRY_TEXT_SIZE + 1,
                     text->colours[0], text->colours[6], text->textFlags)) {
        delete box;
        return 0;
    }
    box->page = FIELD_PAGE;
    box->SetText(text->text);
    // Stored only once Create has succeeded, so a failed open leaves the field closed and a later
    // click tries again.
    field->editBox = box;
    field->Invalidate();
    return 1;
}

void Close_Box(EditControl* field) {
    delete field->editBox;
    field->editBox = nullptr;
    field->Invalidate();
}

// The box's text into the field, cut at its first line break; and into the
// entered-text buffer when asked.
void Copy_Back(EditControl* field, bool shared) {
    char text[ENTRY_TEXT_SIZE + 1] = {};
    field->editBox->GetText(text, sizeof text);
    Cut_At_Line_Break(text);
    Field_Text(field)->SetText(text);
    if (shared) std::memcpy(SharedEntryText, text, sizeof SharedEntryText);
}

bool Candidates_Open() {
    return Window_Hooks.candidatesOpen && Window_Hooks.candidatesOpen() != 0;
}

// The scan code a key event names: its own key is read, so that keys typed
// faster than their events are handled each keep their character.
u16 Event_Scan_Code(const InputEvent* event) {
    return event->kind == IK_KEY ? static_cast<u16>(event->key) : 0;
}

// One key of a chat or search line: the key's result, or -1 when no key was
// there to read.
i32 Line_Key(EditControl* field, const InputEvent* event, bool* enter) {
    *enter = event->kind == IK_KEY && (event->key == SCAN_ENTER || event->key == SCAN_PAD_ENTER);
    const u16 scanCode = Event_Scan_Code(event);
    if (scanCode == 0 && !Keyboard_Has_Input() && !*enter) return -1;
    // A hidden field still takes the key off the keyboard and drops it, so that it is not left for
    // a later read.
    if (!field->IsShown()) {
        u16 flags = 0;
        scanCode ? Keyboard_Read_Key_Of(scanCode, &flags) : Keyboard_Read_Key(&flags);
        return -1;
    }
    Font* font = Font_Record(Field_Text(field)->font);
    if (font) font->flags = static_cast<u8>(font->flags & ~FIELD_FONT_FLAG);
    const i32 key = field->editBox->OnKey(scanCode);
    if (font) font->flags = static_cast<u8>(font->flags | FIELD_FONT_FLAG);
    return key;
}

}  // namespace

i32 Cut_At_Line_Break(char* text) {
    if (text == nullptr) return 0;
    // The second search sees only what the first cut left: "ab\ncd\r\n" becomes "ab\ncd", then
    // "ab".
    if (char* cr = std::strchr(text, '\r')) *cr = 0;
    if (char* lf = std::strchr(text, '\n')) *lf = 0;
    return 1;
}

// A press inside opens the box; a press elsewhere commits and closes it. Enter has no special
// meaning here, and a key result of 0 does not close the box as it does in the other two handlers.
i32 TextField_OnEvent(const InputEvent* event, Control* control, i32) {
    EditControl* field = As_Field(control);
    if (event == nullptr || field == nullptr) return 0;
    if (event->kind == IK_LEFT_DOWN) {
        if (Inside(field, event)) return Open_Box(field);
        if (field->editBox) {
            Copy_Back(field, true);
            Close_Box(field);
        }
        return 1;
    }
    if (event->kind == IK_KEY && field->editBox) {
        const i32 key = field->editBox->OnKey(Event_Scan_Code(event));
        // Copying after each effective key keeps the picture and SharedEntryText current, so a
        // screen can read them while the box is still open.
        if (key != 0 && key != KEY_NOTHING && field->IsShown()) Copy_Back(field, true);
    }
    return 1;
}

i32 LineEdit_OnEvent(const InputEvent* event, Control* control, i32) {
    EditControl* field = As_Field(control);
    if (event == nullptr || field == nullptr) return 0;
    if (event->kind == IK_LEFT_DOWN) {
        if (Inside(field, event)) return Open_Box(field);
        if (!field->editBox) return 1;
        Copy_Back(field, false);
        Close_Box(field);
        return FIELD_COMMITTED;
    }
    // Keys are read only with their key event: the idle steps of the board
    // must not take a key the line would then close on.
    if (!field->editBox || event->kind != IK_KEY) return 1;
    bool enter = false;
    const i32 key = Line_Key(field, event, &enter);
    if (key < 0) return 1;
    // While the candidate list is open Enter commits nothing; the key result then still passes
    // through the tests below.
    if ((key == KEY_ENTER || enter) && field->parent && !Candidates_Open()) {
        // The text is taken out before the box's own text is replaced; in the other order the
        // typed line would be lost. The box stays open for the next line.
        Copy_Back(field, false);
        field->editBox->SetText("");
        Ime_Composition_Clear();
        field->Invalidate();
        Cancel_IME_Composition();
        return FIELD_COMMITTED;
    }
    if (key == 0) {
        Close_Box(field);
        return FIELD_COMMITTED;
    }
    if (key != KEY_NOTHING) Copy_Back(field, false);
    return 1;
}

i32 SearchEdit_OnEvent(const InputEvent* event, Control* control, i32) {
    EditControl* field = As_Field(control);
    if (event == nullptr || field == nullptr) return 0;
    // There is no hit test: any left press that reaches this handler opens the box, and none
    // closes it.
    if (event->kind == IK_LEFT_DOWN) return Open_Box(field);
    if (!field->editBox) return 1;
    bool enter = false;
    const i32 key = Line_Key(field, event, &enter);
    if (key < 0) return 1;
    if ((key == KEY_ENTER || enter) && field->parent && !Candidates_Open()) {
        // Both steps come before the parent is told, so its handler finds the line in
        // SharedEntryText and the box already closed.
        Copy_Back(field, true);
        Close_Box(field);
        Container* parent = field->parent;
        InputEvent entered;
        entered.kind = IK_MOUSE_MOVE;
        entered.x = static_cast<i16>(parent->Left());
        entered.y = static_cast<i16>(parent->Top());
        parent->HandleEvent(&entered, CODE_LINE_ENTERED);
        Cancel_IME_Composition();
        return FIELD_COMMITTED;
    }
    if (key == 0) {
        Close_Box(field);
        Control* root = field->GetRoot();
        root->Refresh();
        // SetState may write the board's result, so the value from before closing is put back.
        const i32 kept = root->result;
        root->SetState(STATE_CLOSED, CODE_CLOSED);
        root->result = kept;
        return 1;
    }
    if (key != KEY_NOTHING) Copy_Back(field, false);
    return 1;
}

i32 Focus_Next_Edit(Control* field) {
    if (field == nullptr) return 0;
    Container* parent = field->parent;
    Control* target = field;
    if (parent) {
        Control* c = field->next ? field->next : parent->firstChild;
        // The walk wraps from the last child to the first and takes at most childCount - 1 steps,
        // one per sibling: from the second of three it visits the third, then the first.
        for (i32 n = 0; c && n < parent->childCount - 1; ++n) {
            if (As_Field(c) && c != field) {
                target = c;
                break;
            }
            c = c->next ? c->next : parent->firstChild;
        }
    }
    Cancel_IME_Composition();
    Control* board = field->GetRoot();
    InputEvent click;
    click.kind = IK_LEFT_DOWN;
    click.x = static_cast<i16>(target->Left());
    click.y = static_cast<i16>(target->Top());
    // The click enters at the board, so a form or chat field that receives it outside its own area
    // commits and closes, as with a real press.
    board->HandleEvent(&click, CODE_PASS);
    board->Invalidate();
    return 1;
}

EditControl* Find_Active_Edit(Control* root) {
    if (root == nullptr) return nullptr;
    if (root->type == CT_EDIT && static_cast<EditControl*>(root)->editBox)
        return static_cast<EditControl*>(root);
    for (Control* c = root->FirstChild(); c; c = c->next)
        if (EditControl* found = Find_Active_Edit(c)) return found;
    return nullptr;
}
