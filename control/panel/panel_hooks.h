// What the battle panel calls of code built after it: the help balloon's
// object, the map settings' technology lists and the units' voices. Empty:
// there is no balloon object, every technology is allowed and none is
// preset, and a selected unit says nothing.
#pragma once

#include "platform/types.h"

// Status bit of the second effect mask that shows a unit's buttons to a
// player who may not command it.
constexpr i32 EFFECT2_SHOWS_PANEL = 0x8000;
// The unit palette's page group and its pages.
constexpr i32 PALETTE_GROUP = 1000;
constexpr i32 PALETTE_PAGES = 48;

struct ImageEntry;
struct PanelButtonDef;

class K2Object;

struct PanelHooks {
    // The selection voice of the unit's kind; 0 for none.
    i32 (*selectSound)(K2Object* unit) = nullptr;
    void (*createBalloon)() = nullptr;
    void (*deleteBalloon)() = nullptr;
    i32 (*isAllowedByMapSettings)(i32 team, i32 id) = nullptr;
    i32 (*isPresetByMapSettings)(i32 team, i32 id) = nullptr;
};
extern PanelHooks Panel_Hooks;

// 1 unless the map settings forbid the id to the team.
i32 Panel_MapAllows(i32 team, i32 id);
// 1 when the map settings give the team the id from the start.
i32 Panel_MapPresets(i32 team, i32 id);
// Hides the help balloon when it is shown and clears the panel's flag.
void Panel_HideBalloon();
// The image-table entry a button row shows; null for an index outside it.
const ImageEntry* Panel_Image_Of(const PanelButtonDef* row);
// The unit-list mode, by either of its switches.
bool Panel_UnitListOn();
// The definitions whose work leaves the panel page as it is.
bool Panel_KeepsPageWhileWorking(i32 defId);
// Empties the selection summary and fills it from the selection.
void Panel_FillSummary();
// After a load or a change of video mode: the summary follows the
// selection again and a page outside the selection's group becomes 0.
void Panel_FitPage();
