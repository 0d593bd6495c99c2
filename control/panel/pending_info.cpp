// Placeholder until the information area lands.
#include "control/panel/battle_panel.h"

void InfoArea_Rebuild(i32, const float*) {}
Control* InfoArea_AddText(Container*, i32, i32, i32, i32, const char*, i32, const u32*) {
    // Null here means that no control was made, so a caller must test the result before using it.
    return nullptr;
}
Control* InfoArea_AddPicture(i32, const PanelButtonDef*, const ImageEntry*, Container*, i32, i32,
                             i32, i32, i32) {
    return nullptr;
}
const PanelButtonDef* Panel_EffectIcon(i64, i64) {
    // Null stands for no icon.
    return nullptr;
}
