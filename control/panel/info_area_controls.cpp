// The information area's controls: text labels and picture controls at
// rectangles relative to the area, and the bars' frames.
#include <algorithm>
#include <cstring>

#include "control/panel/battle_panel.h"
#include "control/panel/info_area.h"
#include "control/panel/panel_tables.h"
#include "core/shell/game_fonts.h"
#include "engine/base/game_services.h"
#include "engine/display/display_state.h"
#include "ui/controls/control.h"
#include "ui/text/text_measure.h"

namespace info_area {
namespace {

constexpr i32 TEXT_TOO_LONG = 3318869;

// The weapon's damage: red with a white shadow.
u32 Damage_Colours[COLOR_COUNT] = {};

// The set is filled again on each call and lives in static storage, so the pointer stays good
// after the return. While the driver has no Drv_Make_Color, the entries not yet made stay zero.
const u32* Damage_Colour_Set() {
    if (Driver_Table.Drv_Make_Color) {
        Damage_Colours[0] = Driver_Table.Drv_Make_Color(255, 0, 0);
        Damage_Colours[1] = Damage_Colours[0];
        Damage_Colours[6] = Driver_Table.Drv_Make_Color(255, 255, 255);
    }
    return Damage_Colours;
}

MemHandle Font_Of(Style style) {
    return style == Style::LARGE ? MediumFont : SystemFont;
}

const u32* Colours_Of(Style style) {
    switch (style) {
        case Style::HIGHLIGHT:
            return Panel_Colours_Highlight;
        case Style::DAMAGE:
            return Damage_Colour_Set();
        default:
            return Panel_Colours_Standard;
    }
}

}  // namespace
}  // namespace info_area

// Describes a text control, creates it and hands it to the container. The result is null for a
// null text or when the container refuses the child; with no container the control comes back
// unattached.
Control* InfoArea_AddText(Container* container, i32 x, i32 y, i32 width, i32 height,
                          const char* text, i32 font, const u32* colours) {
    if (text == nullptr) return nullptr;
    if (std::strlen(text) > MAX_LABEL)
        Report_System_Error(info_area::TEXT_TOO_LONG, "Too long text in InfoArea_AddText\n");
    // The descriptor takes a pointer to the handle, so the font needs a local that lives until
    // CreateControl has run.
    const i32 handle = font;
    ControlDesc desc;
    desc.type = CT_CONTAINER;
    desc.picType = PT_TEXT;
    desc.x = x;
    desc.y = y;
    desc.width = width;
    desc.height = height;
    desc.loaded = &handle;
    desc.colours = colours;
    desc.label = text;
    Control* c = desc.CreateControl(0);
    c->ownedByParent = 1;
    if (container && !container->AddChild(c, 0)) {
        // A refused control has no parent to free it, so it is deleted here.
        delete c;
        return nullptr;
    }
    return c;
}

Control* InfoArea_AddPicture(i32 id, const PanelButtonDef* row, const ImageEntry* image,
                             Container* container, i32 x, i32 y, i32 width, i32 height, i32 frame) {
    // A picture the packs did not give leaves the element out.
    if (row == nullptr || image == nullptr || image->picture == nullptr) return nullptr;
    Control* c = RegisterButton2Panel(id, row, image, container, x, y, width, height, 0);
    c->frame = frame;
    if (row->label && row->label[0]) {
        // strncpy writes no terminator when the label fills the limit, so one is set by hand and
        // the length is taken from the copy, not from the row.
        std::strncpy(c->label, row->label, MAX_LABEL);
        c->label[MAX_LABEL] = 0;
        c->labelLength = static_cast<u16>(std::strlen(c->label));
    }
    return c;
}

namespace info_area {

Control* Text(Container* area, Rect r, const char* text, Style style) {
    return InfoArea_AddText(area, r.x, r.y, r.width, r.height, text, Font_Of(style),
                            Colours_Of(style));
}

Control* Text_Right(Container* area, Rect r, i32 right, const char* text) {
    // A text 40 wide with its right edge at 188 starts at 148. The width is measured in SystemFont
    // because the standard style draws with it; another font would miss the edge.
    r.x = right - Font_StringWidth(SystemFont, text);
    return Text(area, r, text);
}

Control* Row_Picture(Container* area, i32 row, Rect r, i32 frame) {
    // Both the row and its image number are checked before they index their tables.
    if (row < 0 || row >= BUTTON_COUNT) return nullptr;
    const PanelButtonDef* def = &ButtonList[row];
    if (def->image < 0 || def->image >= IMAGE_COUNT) return nullptr;
    return InfoArea_AddPicture(row, def, &ImageList[def->image], area, r.x, r.y, r.width, r.height,
                               frame);
}

i32 Bar_Frame(i64 value, i64 maximum) {
    if (maximum <= 0) return 0;
    // Multiplying before dividing keeps the fraction: 50 of 100 gives 1050 / 100, frame 10. A
    // negative value is held at 0 and one above the maximum at 21.
    return static_cast<i32>(std::clamp<i64>(value * BAR_FULL / maximum, 0, BAR_FULL));
}

}  // namespace info_area
