// Starting, ending and finishing a placement: the builder's range display,
// the click that checks the site and issues the build command, with the
// refusals' messages and the builders' voices.
#include "control/place/build_orders.h"

#include <iterator>

#include "control/place/place_cursor.h"
#include "control/place/place_hooks.h"
#include "control/place/place_kinds.h"
#include "control/select/issue_commands.h"
#include "control/select/player_control.h"
#include "control/select/unit_control.h"
#include "control/select/unit_control_hooks.h"
#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/object/cmd.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"
#include "engine/input/keyboard_api.h"
#include "units/orders/order_codes.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"

namespace {

constexpr i32 PANEL_WORK_CHANGED = 19;
constexpr i32 UNCONTROLLED_BIT = 0x8000;  // second effect mask

constexpr i32 MSG_MCC_NO_ROOM = 28057;
constexpr i32 MSG_AREA_NO_ROOM = 28076;
constexpr i32 MSG_TEMPLE_OUT_OF_REACH = 28058;
constexpr i32 MSG_CASTLE_OUT_OF_REACH = 28059;
constexpr i32 MSG_CENTRE_OUT_OF_REACH = 28060;
constexpr i32 MSG_SITE_REFUSED = 28067;

constexpr i32 SOUND_MCC_PLACED = 418;
constexpr i32 SOUND_AREA_PLACED = 465;
constexpr i32 SOUND_TEMPLE_OUT_OF_REACH = 173;
constexpr i32 SOUND_CASTLE_OUT_OF_REACH = 174;
constexpr i32 SOUND_CENTRE_OUT_OF_REACH = 175;
// The build voice of each tribe of the builder's team.
constexpr i32 TRIBE_BUILD_VOICES[] = {418, 417, 416};

// Starting and ending the range display share this test, so the end of a placement by another kind
// of builder leaves the marker alone.
bool Shows_Build_Range(i32 id) {
    return id == PLACE_COMMAND_CENTER || id == PLACE_TEMPLE || id == PLACE_GOBLIN;
}

// The command issue's control test: a unit under another's control answers
// its selection alone, any other also needs the local player's control.
bool Builder_Passes_Control(K2Object* unit) {
    if (unit->TestEffect(0, UNCONTROLLED_BIT)) return unit->IsSelected() != 0;
    return unit->IsSelected() && CanUsePlayerControl(unit->GetTeam());
}

// Through the unit control's message hook, as the battle panel's refusals.
void Show_Placement_Message(i32 id) {
    if (Unit_Control_Hooks.showMessageById) Unit_Control_Hooks.showMessageById(id);
}

void Play_Placement_Sound(i32 sound) {
    if (Unit_Control_Hooks.playSound) Unit_Control_Hooks.playSound(sound);
}

void Play_Builder_Sound(i32 sound, K2Object* unit) {
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(sound, unit);
}

void End_Placement() {
    // The builder's index is read from the cursor, so this has to come before the cursor is
    // cleared.
    EndBuildRangeDisplay(Place_Cursor.builder);
    Place_Cursor.Clear();
}

void Clear_Target_And_Refresh_Panel() {
    // With the battle panel installed, this empties its target-command word, and the event then
    // returns it to page 0 and rebuilds both areas.
    if (Unit_Control_Hooks.clearTargetCommand) Unit_Control_Hooks.clearTargetCommand();
    if (Unit_Control_Hooks.panelEvent) Unit_Control_Hooks.panelEvent(PANEL_WORK_CHANGED);
}

// The build command at the ground under the ghost; shift queues it behind
// the builder's orders.
void Issue_Build(K2Object* builder, i32 code) {
    const bool shift = (Keyboard_Get_Modifiers() & (MOD_RIGHT_SHIFT | MOD_LEFT_SHIFT)) != 0;
    // Stays 0 when there is no map to ask for the ground height.
    i32 z = 0;
    const u32 at = Pack_XY(Place_Cursor.x, Place_Cursor.y);
    if (CurrentMap) CurrentMap->GroundPoint(at, &z);
    Cmd c{};
    // The modifiers are read as the order is made, and either shift key is enough to append.
    c.delivery = shift ? CMD_APPEND : CMD_REPLACE;
    c.executeTick = Net_Get_Execute_Frame();
    c.code = code;
    c.team = static_cast<u8>(builder->GetTeam());
    c.unit = builder->InstanceIndex();
    c.param1 = Place_Cursor.structureId;
    c.x = Place_Cursor.x;
    c.y = Place_Cursor.y;
    c.z = static_cast<i16>(z);
    // A builder that fails the control test gets no command. The callers are not told and end the
    // placement either way.
    if (Builder_Passes_Control(builder)) IssuePlayerCommand(&c, 1);
}

// The mobile centre and the area builder place without cost or centre.
i32 Place_Special(K2Object* builder, i32 noRoomMessage, i32 sound) {
    // Returning 0 here leaves the cursor active, so the player can click another spot.
    if (!Place_Cursor.result) {
        Show_Placement_Message(noRoomMessage);
        return 0;
    }
    Issue_Build(builder, ORDER_MOVE_THEN_CHANGE);
    End_Placement();
    Play_Builder_Sound(sound, builder);
    return 1;
}

void Refuse_Out_Of_Reach(K2Object* centre) {
    // Chooses the sound and message by the kind of centre that was too far away; a kind without a
    // case gets the general pair.
    switch (centre->ID()) {
        case PLACE_TEMPLE:
            Play_Placement_Sound(SOUND_TEMPLE_OUT_OF_REACH);
            Show_Placement_Message(MSG_TEMPLE_OUT_OF_REACH);
            break;
        case PLACE_CASTLE:
            Play_Placement_Sound(SOUND_CASTLE_OUT_OF_REACH);
            Show_Placement_Message(MSG_CASTLE_OUT_OF_REACH);
            break;
        default:
            Play_Placement_Sound(SOUND_CENTRE_OUT_OF_REACH);
            Show_Placement_Message(MSG_CENTRE_OUT_OF_REACH);
            break;
    }
}

}  // namespace

// Gives the cursor its structure and builder. The range marker is set only for a builder the local
// player may command and whose kind shows a range.
void StartStructurePlacement(i32 builder, i32 structureId) {
    K2Object* b = PlaceObjectAt(builder);
    if (!b)
        Report_System_Error(30000, "Index2Ptr ERROR in ProduceUnit( %d, %d )\n", builder,
                            structureId);
    Place_Cursor.SetOwner(structureId, builder);
    if (CanUsePlayerControl(b->GetTeam()) && Shows_Build_Range(b->ID()))
        Unit_Control.rangeMarkerOwner = builder;
}

// Takes the marker away under the same conditions that set it, with -1 for no owner. An index
// without an object changes nothing, so a builder that has vanished is accepted here.
void EndBuildRangeDisplay(i32 index) {
    K2Object* o = PlaceObjectAt(index);
    if (o && CanUsePlayerControl(o->GetTeam()) && Shows_Build_Range(o->ID()))
        Unit_Control.rangeMarkerOwner = -1;
}

void CancelPlacementFor(i32 index) {
    // Only the builder that owns the active placement can cancel it; a call for another index
    // leaves the cursor as it is.
    if (!Place_Cursor.active || Place_Cursor.builder != index) return;
    End_Placement();
}

i32 UpdatePlacementCursor() {
    if (!Place_Cursor.active) return 0;
    Place_Cursor.Update();
    // Read again after Update, so that the answer is the state it leaves behind.
    return Place_Cursor.active;
}

// Handles the click that places a structure. The result is 1 when the placement is over or there
// was none, and 0 when the spot was refused and the cursor stays for another try. The tests run
// from the builder itself through the cost to the site, and the first failure decides the answer.
i32 DoBuildStruct() {
    if (Place_Cursor.builder == -1) return 1;
    K2Object* builder = PlaceObjectAt(Place_Cursor.builder);
    if (!builder || builder->GetLifeState() == LIFE_DEAD) {
        End_Placement();
        return 1;
    }
    // These two builders leave before the definition is looked up, so neither cost nor reach is
    // tested for them.
    if (builder->ID() == PLACE_MCC)
        return Place_Special(builder, MSG_MCC_NO_ROOM, SOUND_MCC_PLACED);
    if (builder->ID() == PLACE_AREA_BUILDER)
        return Place_Special(builder, MSG_AREA_NO_ROOM, SOUND_AREA_PLACED);

    const i32 id = Place_Cursor.structureId;
    const ObjectDef* def = Find_Definition(id);
    if (!def) Report_System_Error(200000, "Load_Defifnition( %d ) ERROR in DoBuildStruct\n", id);
    const i32 team = builder->GetTeam();
    // Without the hook the cost is not checked. A lack of resources ends the placement, unlike a
    // refused site, because another spot would not help.
    if (Unit_Place_Hooks.hasResources &&
        !Unit_Place_Hooks.hasResources(team, def->GetKiCost(), def->GetOreCost(),
                                       def->GetFoodCost())) {
        End_Placement();
        Clear_Target_And_Refresh_Panel();
        return 1;
    }
    // Starts as null, so that a centre found here afterwards was named by IsPlayerBuildSite. The
    // refusal is then about reach; otherwise the general message is shown.
    K2Object* centre = nullptr;
    if (!IsPlayerBuildSite(team, builder->ID(), id, Pack_XY(Place_Cursor.x, Place_Cursor.y),
                           &centre)) {
        if (centre)
            Refuse_Out_Of_Reach(centre);
        else
            Show_Placement_Message(MSG_SITE_REFUSED);
        return 0;
    }
    // The site test alone is not enough: the cursor's own result must agree, and a refusal again
    // keeps the placement open.
    if (!Place_Cursor.result) {
        Show_Placement_Message(MSG_SITE_REFUSED);
        return 0;
    }
    // Must come before End_Placement, because Issue_Build takes the structure and position from
    // the cursor.
    Issue_Build(builder, ORDER_BUILD);
    End_Placement();
    Clear_Target_And_Refresh_Panel();
    // Without the hook the tribe is 0 and voice 418 is played. Tribe 1 gives 417, and a number
    // outside 0 to 2 stays silent while the order still stands.
    const i32 tribe = Place_Hooks.teamTribe ? Place_Hooks.teamTribe(team) : 0;
    if (tribe >= 0 && tribe < static_cast<i32>(std::size(TRIBE_BUILD_VOICES)))
        Play_Builder_Sound(TRIBE_BUILD_VOICES[tribe], builder);
    return 1;
}
