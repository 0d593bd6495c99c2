// Placeholder until the button tables land.
#include "control/panel/panel_tables.h"

PanelButtonDef ButtonList[BUTTON_COUNT] = {};
ImageEntry ImageList[IMAGE_COUNT] = {};
const ButtonPage ButtonPages[PAGE_ROW_COUNT] = {};
const PalettePair PalettePairs[PALETTE_PAIRS] = {};
PanelButtonDef UnitTypeButtons[UNIT_TYPE_BUTTONS] = {};
PanelButtonDef PortraitButtons[PORTRAIT_BUTTONS] = {};
PageGroup PageIndex[MAX_PAGE_GROUPS] = {};
// While this is 0, the saved-game check does not compare the stored group count with it.
i32 PageIndexCount = 0;

void InitButtonTextLengths() {}
i32 AddButtonList(const u8*, i32) {
    return 1;
}
i32 Build_Page_Index() {
    return 1;
}
const PageGroup* GetPageGroup(i32) {
    // Null makes Panel_PressSlotKey return before it looks for a button.
    return nullptr;
}
const PageGroup* Find_Page_Group(i32) {
    // With no group for any id, Usable_Pages gives 0 and only page 0 passes the saved-game check.
    return nullptr;
}
i32 Palette_Unit_Of(i32) {
    return 0;
}
const PanelButtonDef* Find_Unit_Type_Button(i32) {
    return nullptr;
}
const PanelButtonDef* Find_Portrait_Button(i32) {
    return nullptr;
}
i32 Panel_Load_Images() {
    return 1;
}
void Panel_Free_Images() {}
u8 Image_Picture_Type(const ImageEntry*) {
    return PT_SHAPE;
}
