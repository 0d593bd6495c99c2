/*
 * Walks control trees to find or change controls, and fits strings into fixed buffers. The
 * searches stop at the first match, so an earlier sibling and its subtree win over a later one.
 * The string helpers count bytes, terminator included.
 */
#include "ui/lists/tree_helpers.h"

#include <cstring>

#include "ui/controls/control.h"
#include "ui/pictures/picture.h"
#include "ui/text/text_measure.h"

Control* FindCtrlEx(Control* root, u16 id, i32 controlType, i32 pictureType) {
    if (root == nullptr) return nullptr;
    if ((id == 0 || root->id == id) && (controlType == -1 || root->type == controlType) &&
        (pictureType == -1 || root->PictureType() == pictureType))
        return root;
    for (Control* c = root->FirstChild(); c; c = c->next)
        if (Control* found = FindCtrlEx(c, id, controlType, pictureType)) return found;
    return nullptr;
}

Control* Find_Checked_Item(Control* container) {
    if (container == nullptr) return nullptr;
    for (Control* c = container->FirstChild(); c; c = c->next)
        if (c->type == CT_RADIO_BUTTON && static_cast<StateButton*>(c)->stateIndex != 0) return c;
    return nullptr;
}

void Enable_Children(Control* container, i32 enable, i32 visible) {
    if (container == nullptr) return;
    const u8 wanted = enable ? STATE_NORMAL : STATE_INACTIVE;
    for (Control* c = container->FirstChild(); c; c = c->next)
        if (c->state != wanted) c->SetState(wanted, enable ? CODE_ENABLED : CODE_INACTIVE);
    for (Control* c = container->FirstChild(); c; c = c->next) c->shown = static_cast<u8>(visible);
}

i32 Ctrl_RemoveChildren(Control* control) {
    if (control == nullptr) return 0;
    if (control->type == CT_CONTAINER) {
        Control* c = control->FirstChild();
        while (c) {
            // The link is read before the removal, since the child cannot be relied on afterwards.
            Control* next = c->next;
            // A refused removal stops here: earlier children are already gone and the background
            // is not restored.
            if (!control->RemoveChild(c)) return 0;
            c = next;
        }
    }
    if (control->picture) control->picture->RestoreBackground();
    return 1;
}

i32 Copy_Limited_String(char* buffer, const char* text, i32 size) {
    if (buffer == nullptr || size < 1 || size > MAX_LABEL + 1) return 0;
    if (text == nullptr) text = "";
    // The scan is bounded, so text need not be terminated within size bytes; a size of 1 gives an
    // empty string.
    const size_t n = strnlen(text, static_cast<size_t>(size - 1));
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return 1;
}

i32 Truncate_DBCS_String(char* text, i32 size) {
    if (text == nullptr || size < 1) return 1;
    i32 at = 0;
    while (text[at]) {
        // A lead byte just before the terminator counts as one byte, so the scan cannot step over
        // the end. With size 4 and a single-byte character followed by two double-byte ones, at
        // goes 0, 1, 3 and the cut falls at 3.
        const i32 bytes = UI_Is_Lead_Byte(static_cast<u8>(text[at])) && text[at + 1] ? 2 : 1;
        if (at + bytes > size - 1) break;
        at += bytes;
    }
    text[at] = 0;
    return 1;
}
