// What the order issuers share: the fill of every selection slot's pending
// command, the local team, the map point's ground and what lies under it in
// sight, their messages and the end of a targeted order.
#pragma once

#include "control/command/cmd_list.h"
#include "control/select/issue_commands.h"
#include "control/select/unit_control.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "platform/types.h"
#include "units/unit/unit_hooks.h"

// What an issuer does after issuing: nothing, clear the target-command word,
// or clear it and tell the panel that the order is over (event 19).
enum AfterIssue { NO_STEP, CLEAR_MODE, MODE_AND_EVENT };

// Units off the ground layer stand this high above the ground they order at.
constexpr i32 OFF_GROUND_RISE = 120;

i32 Orders_Local_Team();
i32 Orders_Local_Machine();
void Orders_After(AfterIssue after);
void Orders_Message(i32 id);
void Orders_Sound(i32 id);

// The ground point of a packed map point: false off the map.
bool Orders_Ground(u32 point, i16* x, i16* y, i16* z);
// The same for a unit: its z raised off the ground layer.
bool Orders_Ground_For(K2Object* unit, u32 point, i16* x, i16* y, i16* z);
bool Orders_In_Sight(u32 point);
// The object the map picks at the point; with sight asked, none where the
// point is not in sight.
K2Object* Orders_Object_At(u32 point, bool inSightOnly);
// The first selected unit, checked against the instance table (fatal with
// the code, or the issuer's "BOSS POINTER NULL" text); null when nothing is
// selected.
K2Object* Orders_Boss(i32 code, const char* issuer);

// The pending command of a slot, cleared and addressed from its unit.
void Orders_Address(Cmd& c, K2Object* unit, i32 code);

// Fills the pending command of each selected unit: fill returns false for a
// unit that does not qualify, which then gets code 0. Then issues.
template <class Fill>
void Issue_For_Selection(i32 code, AfterIssue after, Fill fill) {
    for (i32 i = 0; i < MAX_SELECTED; ++i) {
        Cmd& c = Unit_Control.pending[i];
        ClearCmd(&c);
        K2Object* unit = Unit_Control.selected[i];
        if (!unit) continue;
        Orders_Address(c, unit, code);
        if (!fill(unit, c)) c.code = 0;
    }
    FilterUserCmdAndIssue();
    Orders_After(after);
}
