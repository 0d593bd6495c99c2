// The battle panel: the strip under the battle view with the three fixed
// buttons, the command buttons of the selection and the information area.
// Game code tells it of changes by numbered events; input reaches its
// controls through Inform_Battle_Panel.
#pragma once

#include "control/select/unit_control.h"
#include "platform/types.h"

class Container;
class Control;
class K2Object;
class SaveLoadManager;
struct InputEvent;
struct PanelButtonDef;
struct ImageEntry;

constexpr i32 PANEL_HEIGHT = 156;
constexpr i32 SUMMARY_KINDS = 9;

// Target-command word bits: the order a button waits for a map click for.
enum PanelTargetBits : i32 {
    TC_RALLY = 1,
    TC_PATROL = 2,
    TC_SPELL_2123 = 4,
    TC_SPELL_2080 = 8,
    TC_SPELL = 16,
    TC_CLONE = 32,
    TC_SPELL_2508 = 64,
    TC_REPAIR = 128,
    TC_STEAL = 256,
    TC_UNLOAD = 512,
    TC_SPELL_2262 = 1024,
    TC_ATTACK = 2048,
    TC_SPELL_2451 = 4096,
};

// What the panel keeps across frames; saved with the game in this order.
struct BattlePanelState {
    SelectionKind summary[SUMMARY_KINDS];
    i32 pageGroupCount;
    i32 page;
    i32 rebuildButtons;
    i32 rebuildInfo;
    i32 pendingEvent;
    i32 palettePageFlag;
    i32 palettePage;
    i32 balloonShown;
    i32 targetCommand;
};
extern BattlePanelState Battle_Panel;

// The panel's controls (not saved).
struct BattlePanelControls {
    Container* upper;
    Container* lower;
    Container* buttonArea;
    Container* infoArea;
};
extern BattlePanelControls Panel_Controls;

// The three colour sets: standard text, highlighted (the unit name), the
// yellow corner labels.
extern u32 Panel_Colours_Standard[8];
extern u32 Panel_Colours_Highlight[8];
extern u32 Panel_Colours_Corner[8];

// The unit-list mode byte (a chat code): with nothing selected the button
// area shows the unit palette.
extern u8 UnitListFlag;

i32 Panel_LoadResources();
void Panel_FreeResources();
i32 Load_Battle_Panel();
void SetBattlePanelY();
Control* RegisterButton2Panel(i32 id, const PanelButtonDef* row, const ImageEntry* image,
                              Container* container, i32 x, i32 y, i32 width, i32 height, i32 tag);
void Panel_DeleteChildren(Container* container);
i32 Battle_Panel_Event(i32 event, const float* values);
i32 Inform_Battle_Panel(const InputEvent* event, i32 code);
void ResetInformGuard();
bool IsHeroBuilding(i32 defId);
bool Panel_ContainsPoint(u32 point);
void Panel_PressSlotKey(i32 userCode);
void Panel_ScrollPage(i32 step);
i32 GetFirstSelectedType();
void Panel_DrawMiniInfo(u32 min, u32 max);
i32 SLBattlePanelVar(SaveLoadManager* stream);
void Panel_ClearUpdateFlags();
void Panel_SetUpdateFlags(i32 bits);
i32 Panel_TestUpdateFlags(i32 bits);
// Hides the balloon, then rebuilds the button and information areas.
void RebuildPanelAreas(i32 event, const float* values);
// Adds an area's rectangle to the refresh list.
void Panel_RefreshArea(Container* area);

// The button area, for the current selection, event and page.
void Reset_Battle_Panel(i32 event, const float* values);
void Panel_BuildPalette();

// The information area.
void InfoArea_Rebuild(i32 event, const float* values);
Control* InfoArea_AddText(Container* container, i32 x, i32 y, i32 width, i32 height,
                          const char* text, i32 font, const u32* colours);
Control* InfoArea_AddPicture(i32 id, const PanelButtonDef* row, const ImageEntry* image,
                             Container* container, i32 x, i32 y, i32 width, i32 height, i32 frame);
const PanelButtonDef* Panel_EffectIcon(i64 effects1, i64 effects2);
