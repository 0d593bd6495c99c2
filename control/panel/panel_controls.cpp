// Making the panel's button controls from table rows, and emptying its
// containers.
#include "control/panel/battle_panel.h"
#include "control/panel/panel_tables.h"
#include "engine/base/game_services.h"
#include "ui/controls/control.h"

Control* RegisterButton2Panel(i32 id, const PanelButtonDef* row, const ImageEntry* image,
                              Container* container, i32 x, i32 y, i32 width, i32 height, i32 tag) {
    ControlDesc desc;
    desc.param = -1;
    desc.id = static_cast<u16>(id);
    desc.type = row->controlType;
    desc.picType = Image_Picture_Type(image);
    desc.x = x;
    desc.y = y;
    desc.width = width;
    desc.height = height;
    // The control gets the address of the entry's picture slot, not the pointer held in it;
    // without an image it gets null.
    desc.loaded = image ? &image->picture : nullptr;
    desc.callback = row->callback;
    desc.value = row->param;
    Control* c = desc.CreateControl(tag);
    // The panel owns what it makes: emptying a container deletes these.
    c->ownedByParent = 1;
    // With no container the control goes to the caller unattached. The tag is cut to eight bits
    // for the child list, so 256 would arrive as 0.
    if (container && !container->AddChild(c, static_cast<u8>(tag))) {
        delete c;
        Report_System_Error(6004, "Create Panel ERROR in RegisterButton2Panel(%d)\n", id);
    }
    return c;
}

void Panel_DeleteChildren(Container* container) {
    if (container == nullptr) return;
    // The first child is fetched anew each time because removal changes the list. A refused
    // removal must end the loop, or it would meet the same child forever.
    while (Control* child = container->FirstChild()) {
        if (child->type == CT_CONTAINER) Panel_DeleteChildren(static_cast<Container*>(child));
        if (!container->RemoveChild(child)) return;
    }
}
