// The command handlers of the battle panel's buttons. Each is a control
// callback: it acts on notification code 6 only and turns the press into a
// command for the first selected unit, a targeted order waiting for a map
// click, a selection or screen change, or a page change.
#pragma once

#include "platform/types.h"

class Control;
struct InputEvent;

#define PANEL_BUTTON_HANDLERS(X)                                                                   \
    X(Btn_GameMenu)                                                                                \
    X(Btn_Chat) X(Btn_Alliance) X(Btn_LeaveGame) X(Btn_Palette) X(Btn_SubMenu) X(Btn_Patrol)       \
        X(Btn_HoldPosition) X(Btn_Sell) X(Btn_RallyPoint) X(Btn_Stop) X(Btn_Cancel)                \
            X(Btn_HeroWeapon) X(Btn_HeroArmour) X(Btn_BuildBridge) X(Btn_Stealth) X(Btn_CargoType) \
                X(Btn_UnloadAll) X(Btn_Produce) X(Btn_ProduceCaptured) X(Btn_Summon) X(Btn_Spell)  \
                    X(Btn_ChangeKind) X(Btn_Research) X(Btn_Upgrade) X(Btn_Repair) X(Btn_Clone)    \
                        X(Btn_KiToOre) X(Btn_OreToKi) X(Btn_TypeIcon) X(Btn_BuildBomb)             \
                            X(Btn_Steal) X(Btn_Recycle) X(Btn_Divide) X(Btn_Merge) X(Btn_LoadKi)   \
                                X(Btn_LoadOre) X(Btn_LoadFood) X(Btn_LoadVirus) X(Btn_EquipWeapon) \
                                    X(Btn_Attack) X(Btn_DropWeapon) X(Btn_TakeOff) X(Btn_Landing)

#define PANEL_DECLARE_HANDLER(name) i32 name(const InputEvent* event, Control* control, i32 code);
PANEL_BUTTON_HANDLERS(PANEL_DECLARE_HANDLER)
#undef PANEL_DECLARE_HANDLER

// The work behind the buttons; each returns 1 when it ordered something.
i32 ProduceUnit(i32 unitIndex, i32 id);
i32 HDL_Summon(i32 unitIndex, i32 id);
i32 CancelProduceUnit(i32 unitIndex, i32 id);
i32 Panel_CastSpell(i32 unitIndex, i32 spellId);
i32 Panel_ChangeKind(i32 unitIndex, i32 id);
i32 Panel_Research(i32 unitIndex, i32 id);
i32 Panel_Upgrade(i32 unitIndex, i32 id);
i32 Panel_CancelWork(i32 unitIndex, i32 value);
