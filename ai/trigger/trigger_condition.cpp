// The conditions of the mission triggers: what each condition code reads of
// the game, for the teams its player selector names.
#include "ai/gmai/ai_callbacks.h"
#include "ai/team/team.h"
#include "ai/trigger/mission_script.h"
#include "ai/trigger/trigger.h"
#include "ai/trigger/trigger_data.h"
#include "ai/trigger/trigger_select.h"
#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/shell/game_info.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "engine/base/rect.h"
#include "engine/base/saturate.h"
#include "world/events/map_events.h"

namespace {

constexpr i32 TICKS_PER_SECOND = 30;
constexpr const char* CONDITION_MODULE_PATH = "ai/trigger/trigger_condition.cpp";

// The filter of the condition being evaluated.
i32 Filter_Id = 0;
// Every bit set here must be set in the unit's flags; 0 lets any unit pass.
i32 Filter_Mask = 0;
u32 Filter_Corner1 = 0;
u32 Filter_Corner2 = 0;

// The event's unit belongs to team t, passes the unit filter and stands in
// the location (anywhere when its corners are equal).
bool Unit_In_Location(const GmEvent* e, i32 t) {
    // For these events the value is the team number. It is compared first, so the unit is looked
    // up only for a team that matches.
    if (e->value != t) return false;
    K2Object* unit = Index2Ptr(e->unit);
    // The index may no longer lead to a unit, in which case the condition does not hold.
    if (!unit) return false;
    i16 p[3];
    unit->GetPosition(p);
    // Comparing with the whole mask demands all its bits: mask 0x6 against flags 0x4 leaves 0x4
    // and fails.
    if ((unit->GetFlags() & Filter_Mask) != Filter_Mask) return false;
    if (Filter_Id != 0 && unit->ID() != Filter_Id) return false;
    if (Filter_Corner1 == Filter_Corner2) return true;
    return Rect_HasPoint(Filter_Corner1, Filter_Corner2, Pack_XY(p[0], p[1]));
}

i32 Unit_In_Location_For(const GmEvent* e, i32 p) {
    bool found = false;
    // The walk cannot be cut short from here, but once one team matches, the short circuit skips
    // the test for the rest.
    Selector_ForEachTeam(p, [&](i32 t) { found = found || Unit_In_Location(e, t); });
    return found ? 1 : 0;
}

// Resources and counts of several teams: a map may give each team as much
// as a 32-bit value holds, so the sum may not.
template <class PerTeam>
i32 Sum_Selected(i32 p, PerTeam perTeam) {
    // Summed in 64 bits and clamped once at the end, so the order in which teams are visited
    // cannot change the result.
    i64 sum = 0;
    Selector_ForEachTeam(p, [&](i32 t) { sum += perTeam(t); });
    return Saturate_I32(sum);
}

// The kind comes from the map's location field, so a number other than the three known ones reads
// as 0.
i32 Resource_Of(i32 kind, i32 t) {
    switch (kind) {
        case 0:
            return Team_GetResourceA(t);
        case 1:
            return Team_GetResourceB(t);
        case 2:
            return Team_GetResourceC(t);
        default:
            return 0;
    }
}

}  // namespace

// Codes left out use the player field in other ways: TRIGGER_RANDOM as a modulus, TRIGGER_VARIABLE
// as an index and TRIGGER_FIRST_SIGHT as a number compared directly with the event's value.
// Listing one of them would put that number through the selector check.
bool Trigger_ConditionReadsPlayer(i32 code) {
    return code == TRIGGER_UNIT_HIT || code == TRIGGER_UNIT_DESTROYED ||
           code == TRIGGER_UNIT_JOINED || code == TRIGGER_UNIT_EVENT_23 ||
           code == TRIGGER_UNIT_COUNT || code == TRIGGER_RESOURCE ||
           code == TRIGGER_UNITS_IN_LOCATION;
}

// Kind n is bit n - 1, so 0x400000, which is bit 22, stands for kind 23. Conditions that read the
// state of the game, not a particular event, share 0x1.
u32 Trigger_KindMask(i32 code) {
    switch (code) {
        case TRIGGER_ALWAYS:
        case TRIGGER_KI_LEFT:
        case TRIGGER_SECOND_VALUE_LEFT:
        case TRIGGER_CLOCK:
        case TRIGGER_COUNTDOWN:
        case TRIGGER_UNIT_COUNT:
        case TRIGGER_RANDOM:
        case TRIGGER_RESOURCE:
        case TRIGGER_VARIABLE:
        case TRIGGER_UNITS_IN_LOCATION:
            return 0x1;
        case TRIGGER_UNIT_HIT:
            return 0x20;
        case TRIGGER_UNIT_DESTROYED:
            return 0x4;
        case TRIGGER_UNIT_JOINED:
            return 0x2;
        case TRIGGER_UNIT_EVENT_23:
            return 0x400000;
        case TRIGGER_FIRST_SIGHT:
            return 0x400;
        default:
            return 0;
    }
}

// The result is a quantity for some codes, such as a sum or a clock reading, and 1 or 0 for
// others. No comparison with the trigger's own figure is made here.
i32 Trigger_Condition(const GmEvent* event, GmAI* hook) {
    // A saved hook names its trigger by index: one the map lacks has none.
    if (hook->parameter1 < 0 || hook->parameter1 >= Trigger_Count) return 0;
    const TriggerRecord& t = Trigger_Table[hook->parameter1];
    const i32 p = t.conditionPlayer;
    if (Trigger_ConditionReadsPlayer(t.conditionCode))
        Selector_Check(p, CONDITION_MODULE_PATH, __LINE__);
    // Both filters are filled before the switch because the callbacks below read them from the
    // file's variables instead of capturing them. They hold for this one evaluation and are
    // overwritten by the next.
    Trigger_UnitClassFilter(t.conditionUnitClass, &Filter_Id, &Filter_Mask);
    Trigger_LocationRect(t.conditionLocation, &Filter_Corner1, &Filter_Corner2);
    switch (t.conditionCode) {
        case TRIGGER_ALWAYS:
            return 1;
        case TRIGGER_KI_LEFT:
            return Team_SumUnitValueA();
        case TRIGGER_SECOND_VALUE_LEFT:
            return Team_SumUnitValueB();
        case TRIGGER_CLOCK:
            // Whole seconds, rounded down: tick 95 gives 3.
            return static_cast<i32>(GameTick / TICKS_PER_SECOND);
        case TRIGGER_COUNTDOWN:
            return Countdown_Get();
        case TRIGGER_UNIT_HIT:
        case TRIGGER_UNIT_DESTROYED:
        case TRIGGER_UNIT_JOINED:
        case TRIGGER_UNIT_EVENT_23:
            return Unit_In_Location_For(event, p);
        case TRIGGER_UNIT_COUNT:
            return Sum_Selected(p, [](i32 team) {
                // With a mask the units are counted by flags alone: id 0 means any type, and the
                // equal corners 0, 0 mean anywhere. Without one the team's count for the type is
                // used.
                return Filter_Mask ? Teams_Apply(team, 0, Filter_Mask, 0, 0)
                                   : Teams_SumMethod(team, Filter_Id);
            });
        case TRIGGER_RANDOM:
            // A modulus of 0 or less has no values to draw from.
            return p > 0 ? GameRandom() % p : 0;
        case TRIGGER_RESOURCE:
            // The location field is the resource kind here, so the corners looked up above go
            // unused.
            return Sum_Selected(p,
                                [&](i32 team) { return Resource_Of(t.conditionLocation, team); });
        case TRIGGER_VARIABLE:
            return p >= 0 && p < TRIGGER_VARIABLES ? Trigger_Variables[p] : 0;
        case TRIGGER_UNITS_IN_LOCATION:
            return Sum_Selected(p, [](i32 team) {
                return Teams_Apply(team, Filter_Id, Filter_Mask, Filter_Corner1, Filter_Corner2);
            });
        case TRIGGER_FIRST_SIGHT:
            // Never holds in a network game. Elsewhere the player field must equal the event's
            // value exactly, and the event's own column and row are tested, not a unit's position.
            if (Is_Network_Game()) return 0;
            return event->value == p && Rect_HasPoint(Filter_Corner1, Filter_Corner2,
                                                      Pack_XY(event->column, event->row))
                       ? 1
                       : 0;
        default:
            return 0;
    }
}
