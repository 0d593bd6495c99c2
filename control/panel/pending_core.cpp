// Placeholder until the panel itself lands.
#include "control/panel/battle_panel.h"

BattlePanelState Battle_Panel = {};
BattlePanelControls Panel_Controls = {};
u32 Panel_Colours_Standard[8] = {};
u32 Panel_Colours_Highlight[8] = {};
u32 Panel_Colours_Corner[8] = {};
u8 UnitListFlag = 0;

i32 Panel_LoadResources() {
    // Reports success without loading anything, so there is nothing for Panel_FreeResources to
    // release.
    return 1;
}
void Panel_FreeResources() {}
i32 Load_Battle_Panel() {
    return 1;
}
void SetBattlePanelY() {}
i32 Battle_Panel_Event(i32, const float*) {
    return 1;
}
i32 Inform_Battle_Panel(const InputEvent*, i32) {
    return 1;
}
void ResetInformGuard() {}
bool IsHeroBuilding(i32 defId) {
    return defId == 1509 || defId == 1522 || defId == 1547;
}
bool Panel_ContainsPoint(u32) {
    return false;
}
void Panel_PressSlotKey(i32) {}
void Panel_ScrollPage(i32) {}
i32 GetFirstSelectedType() {
    // With 0, the panelShowsKind hook answers that no kind is selected.
    return 0;
}
void Panel_DrawMiniInfo(u32, u32) {}
i32 SLBattlePanelVar(SaveLoadManager*) {
    // Success, although no byte is read or written.
    return 1;
}
void Panel_ClearUpdateFlags() {
    Battle_Panel.targetCommand = 0;
}
void Panel_SetUpdateFlags(i32 bits) {
    // Bits add up until Panel_ClearUpdateFlags: setting 1 and then 4 leaves 5.
    Battle_Panel.targetCommand |= bits;
}
i32 Panel_TestUpdateFlags(i32 bits) {
    // Gives the matching bits, not 1: with 5 stored, testing 4 gives 4.
    return Battle_Panel.targetCommand & bits;
}
void RebuildPanelAreas(i32, const float*) {}
void Panel_RefreshArea(Container*) {}
void Reset_Battle_Panel(i32, const float*) {}
void Panel_BuildPalette() {}
