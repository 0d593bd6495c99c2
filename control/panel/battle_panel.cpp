// The battle panel's controls: loading the pictures and building the upper
// and lower panels with their areas and fixed buttons for the video mode,
// the strip's drawing, and the small queries on the panel's state.
#include "control/panel/battle_panel.h"

#include "control/panel/panel_hooks.h"
#include "control/panel/panel_tables.h"
#include "control/repaint/refresh_regions.h"
#include "core/shell/graphics_mode.h"
#include "effects/shapes/hinfo.h"
#include "engine/base/game_services.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "engine/files/pack.h"
#include "ui/controls/control.h"
#include "ui/text/help_line.h"
#include "ui/ui_hooks.h"

BattlePanelState Battle_Panel = {.palettePageFlag = 1};
BattlePanelControls Panel_Controls = {};
u32 Panel_Colours_Standard[8] = {};
u32 Panel_Colours_Highlight[8] = {};
u32 Panel_Colours_Corner[8] = {};
u8 UnitListFlag = 0;
PanelHooks Panel_Hooks;

namespace {

// Upper and lower panel of the 640 x 480 modes, then of the 800 x 600 ones.
struct PanelPlacement {
    i32 x;
    i32 upperY;
    i32 lowerY;
};
PanelPlacement Placements[2] = {{-80, 0, 0}, {0, 0, 0}};

constexpr i32 UPPER_PANEL_OFFSET = 32;
constexpr i32 FIXED_BUTTON_TAG_BASE = 8;

struct FixedButton {
    i32 row;
    i32 x, y, width, height;
};
constexpr FixedButton FIXED_BUTTONS[] = {
    {1, 89, 3, 61, 26},   // game menu
    {4, 142, 3, 70, 22},  // communication
    {7, 205, 4, 61, 22},  // alliance
};

const PanelPlacement& Placement_For_Mode(i32 mode) {
    return (mode == 5 || mode == 11) ? Placements[1] : Placements[0];
}

u32 Make_Colour(i32 r, i32 g, i32 b) {
    return Driver_Table.Drv_Make_Color ? Driver_Table.Drv_Make_Color(r, g, b) : 0;
}

void Make_Colour_Sets() {
    const u32 shadow = Make_Colour(0, 0, 0);
    for (u32* set : {Panel_Colours_Standard, Panel_Colours_Highlight, Panel_Colours_Corner})
        for (i32 i = 0; i < 8; ++i) set[i] = 0;
    Panel_Colours_Standard[0] = Panel_Colours_Standard[1] = Make_Colour(200, 200, 200);
    Panel_Colours_Highlight[0] = Make_Colour(100, 200, 100);
    Panel_Colours_Corner[0] = Make_Colour(255, 255, 0);
    Panel_Colours_Standard[6] = Panel_Colours_Highlight[6] = Panel_Colours_Corner[6] = shadow;
}

Container* Make_Panel_Picture(const char* shape, i32 x, i32 y) {
    ControlDesc desc;
    desc.type = CT_CONTAINER;
    desc.picType = PT_SHAPE;
    desc.param = -1;
    desc.x = x;
    desc.y = y;
    desc.fNameToLoad = shape;
    return static_cast<Container*>(desc.CreateControl(0));
}

Container* Make_Area(Container* upper, i32 x, i32 y, i32 width, i32 height, i32 tag) {
    ControlDesc desc;
    desc.type = CT_CONTAINER;
    desc.param = -1;
    desc.x = x;
    desc.y = y;
    desc.width = width;
    desc.height = height;
    auto* area = static_cast<Container*>(desc.CreateControl(tag));
    area->ownedByParent = 1;
    if (!upper->AddChild(area, static_cast<u8>(tag))) {
        delete area;
        return nullptr;
    }
    return area;
}

void Delete_Panel(Container*& panel) {
    if (!panel) return;
    Panel_DeleteChildren(panel);
    delete panel;
    panel = nullptr;
}

}  // namespace

const ImageEntry* Panel_Image_Of(const PanelButtonDef* row) {
    if (!row || row->image < 0 || row->image >= IMAGE_COUNT) return nullptr;
    return &ImageList[row->image];
}

void Panel_HideBalloon() {
    if (Balloon_Shown && Ui_Hooks.balloonHide) Ui_Hooks.balloonHide();
    Balloon_Shown = 0;
    Battle_Panel.balloonShown = 0;
}

i32 Panel_MapAllows(i32 team, i32 id) {
    return Panel_Hooks.isAllowedByMapSettings ? Panel_Hooks.isAllowedByMapSettings(team, id) : 1;
}

i32 Panel_MapPresets(i32 team, i32 id) {
    return Panel_Hooks.isPresetByMapSettings ? Panel_Hooks.isPresetByMapSettings(team, id) : 0;
}

// The image table's pictures come from the packs "icon2", "BatPnl2" and
// "icon" (the first two missing are fatal, the third fails the load).
i32 Panel_LoadResources() {
    if (!Panel_Load_Images()) return 0;
    if (!Build_Page_Index()) {
        Panel_Free_Images();
        return 0;
    }
    Battle_Panel.pageGroupCount = PageIndexCount;
    if (Panel_Hooks.createBalloon) Panel_Hooks.createBalloon();
    return 1;
}

void Panel_FreeResources() {
    Delete_Panel(Panel_Controls.upper);
    Delete_Panel(Panel_Controls.lower);
    Panel_Controls = {};
    if (Panel_Hooks.deleteBalloon) Panel_Hooks.deleteBalloon();
    Panel_Free_Images();
}

// From the battle's layout, not the screen's present height: the panel loads
// while the front end's mode (800 x 600) is still set, before the switch to
// a 640 x 480 battle mode.
void SetBattlePanelY() {
    const i32 lower = Layout_Height - PANEL_HEIGHT;
    for (PanelPlacement& p : Placements) {
        p.lowerY = lower;
        p.upperY = lower + UPPER_PANEL_OFFSET;
    }
}

i32 Load_Battle_Panel() {
    SetBattlePanelY();
    const PanelPlacement& place = Placement_For_Mode(Game_Graphics_Mode);
    Delete_Panel(Panel_Controls.upper);
    Delete_Panel(Panel_Controls.lower);
    Panel_Controls = {};
    // The panel's pictures load whole, not as texture tiles.
    const u8 tiling = Frame_Texture_Mode;
    Frame_Texture_Mode = 0;
    if (!Open_Pack("BatPnl2")) Report_System_Error(3726161, "Can't Find BatPnl2.PAK");
    Panel_Controls.upper = Make_Panel_Picture("K2PANTK1", place.x, place.upperY);
    Panel_Controls.lower = Make_Panel_Picture("K2PANTK0", place.x, place.lowerY);
    Close_Pack("BatPnl2");
    Frame_Texture_Mode = tiling;
    Container* upper = Panel_Controls.upper;
    Panel_Controls.buttonArea = Make_Area(upper, 90, 37, 165, 100, 0);
    Panel_Controls.infoArea = Make_Area(upper, 262, 32, 294, 87, 1);
    if (!Panel_Controls.buttonArea || !Panel_Controls.infoArea) {
        Panel_Free_Images();
        return 0;
    }
    i32 tag = FIXED_BUTTON_TAG_BASE;
    for (const FixedButton& b : FIXED_BUTTONS) {
        const PanelButtonDef* row = &ButtonList[b.row];
        RegisterButton2Panel(b.row, row, Panel_Image_Of(row), upper, b.x, b.y, b.width, b.height,
                             tag++);
    }
    Panel_FitPage();
    RebuildPanelAreas(0, nullptr);
    Make_Colour_Sets();
    return 1;
}

bool Panel_ContainsPoint(u32 point) {
    const Container* upper = Panel_Controls.upper;
    return upper && Rect_HasPoint(upper->TopLeft(), upper->BottomRight(), point);
}

i32 GetFirstSelectedType() {
    for (const SelectionKind& k : Battle_Panel.summary)
        if (k.count > 0) return k.id;
    return 0;
}

void Panel_ClearUpdateFlags() {
    Battle_Panel.targetCommand = 0;
}

void Panel_SetUpdateFlags(i32 bits) {
    Battle_Panel.targetCommand |= bits;
}

i32 Panel_TestUpdateFlags(i32 bits) {
    return Battle_Panel.targetCommand & bits;
}

void RebuildPanelAreas(i32 event, const float* values) {
    if (Battle_Panel.balloonShown || Balloon_Shown) Panel_HideBalloon();
    Reset_Battle_Panel(event, values);
    InfoArea_Rebuild(event, values);
}

void Panel_RefreshArea(Container* area) {
    if (area) AddRefreshRect(area->TopLeft(), area->BottomRight());
}

// The strip below the view, in the repaint list's rectangles only: the
// lower picture and the upper panel over it. Drawing the lower picture over
// the whole strip would wipe, on the pages that keep their pixels from frame
// to frame, the upper panel's buttons and the minimap wherever nothing
// asked for them to be drawn again.
void Panel_DrawMiniInfo(u32, u32) {
    const i32 x0 = 0, y0 = ViewBottom + 1;
    const i32 x1 = Screen_Width - 1, y1 = Screen_Height - 1;
    if (!Panel_Controls.lower || x1 < x0 || y1 < y0) return;
    const u32 stripMin = Pack_Point(x0, y0), stripMax = Pack_Point(x1, y1);
    for (i32 i = 0; i < GetRefreshRectCount(); ++i) {
        const RefreshRect* r = GetRefreshRect(i);
        u32 a, b;
        if (!Rect_Intersect(r->topLeft, r->bottomRight, stripMin, stripMax, &a, &b)) continue;
        if (Driver_Table.Drv_Set_Viewport)
            Driver_Table.Drv_Set_Viewport(Point_X(a), Point_Y(a), Point_X(b), Point_Y(b));
        Panel_Controls.lower->DrawClipped(Point_X(a), Point_Y(a), Point_X(b), Point_Y(b));
        if (Panel_Controls.upper)
            Panel_Controls.upper->DrawClipped(Point_X(a), Point_Y(a), Point_X(b), Point_Y(b));
    }
}
