// One run of the production task: the next item started, the limits and
// pauses it waits for, its work and the finished unit set down beside the
// producer.
#include <cstdio>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/shell/fatal_error.h"
#include "core/tables/game_tables.h"
#include "engine/base/game_services.h"
#include "units/build/build_bits.h"
#include "units/build/build_hooks.h"
#include "units/build/producer.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_factory.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/events/map_events.h"
#include "world/map/map.h"
#include "world/place/placement.h"
#include "world/world_hooks.h"

namespace {

constexpr i32 FLYER_RISE = 120;
constexpr i32 KIND_MOBILE_PRODUCER = 1104;
constexpr i32 ESCORT_PART = 2;

// Tribes 1 to 3 take three consecutive sounds and any other value shares the third: from 410,
// tribe 2 gives 411 and tribe 0 gives 412.
i32 Faction_Sound(i32 kind, i32 first) {
    const i32 tribe = GetTribeById(kind);
    return first + (tribe >= 1 && tribe <= 3 ? tribe - 1 : 2);
}

void Sound_If_Local(K2Object* owner, i32 first) {
    if (owner->GetTeam() == Build_Local_Team() && Unit_Place_Hooks.playUnitSound)
        Unit_Place_Hooks.playUnitSound(Faction_Sound(owner->ID(), first), owner);
}

bool Selected(K2Object* o) {
    return Unit_Hooks.isLocallySelected && Unit_Hooks.isLocallySelected(o);
}

}  // namespace

// Sets up the front item; the queue must not be empty. The entry stays in place until its unit has
// been made.
void ProductionRecord::Start_Item() {
    Sound_If_Local(owner, 410);
    ObjectDef* d = Load_Definition(queue[0]);
    if (!d) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "Load_Definition ERROR(%d) in Producer::Process\n", queue[0]);
        System_Error_Msg(4000);
    }
    // Work is counted in thirtieths of the build time's unit: a build time of 20 gives 600. The
    // field is 16 bits wide, which holds build times up to 1092 (32760).
    remaining = total = static_cast<i16>(d->GetBuildTime() * 30);
    state = PRODUCER_BUILDING;
    // The attached image belongs to structures, so the mobile producer leaves here with its item
    // already started.
    if (!owner->IsStructure()) return;
    ObjectDef* own = owner->GetDefinition();
    if (!own) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "Load_Definition Error in Producer::Process(%d)\n", owner->ID());
        System_Error_Msg(13011);
    }
    const i32 image = own->GetParamBG();
    if (image != 0 && Build_Hooks.startImageAttached &&
        !Build_Hooks.startImageAttached(owner, image, BIT_PRODUCING)) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "new FXImg(%d) ERROR in Unit::ProcessBuild(%d)\n", image, owner->ID());
        System_Error_Msg(5002);
    }
}

// A new item passes from fetch through start to building within one run and is worked in that same
// run. At rate 10, 600 becomes 590 at once and reaches 0 on the 60th unhindered run, or on the 6th
// with FastProduction.
i32 ProductionRecord::Process() {
    if (state == PRODUCER_FETCH) {
        if (count == 0) {
            // This is where production really ends: the idle state set below makes Job drop the
            // task and its reference.
            owner->ClearEffect(BIT_PRODUCING, 0);
            if (Selected(owner) && Unit_Hooks.panelEvent)
                Unit_Hooks.panelEvent(PANEL_PRODUCTION_DONE);
            state = PRODUCER_IDLE;
            return 0;
        }
        state = PRODUCER_START;
    }
    if (state == PRODUCER_START) Start_Item();
    const i32 team = owner->GetTeam();
    // Asked on every run, not just at the start, so an item half built also stops when the limit
    // is reached. Any answer but 1 means no room and selects the message.
    const i32 room = Build_Hooks.checkUnitLimit ? Build_Hooks.checkUnitLimit(team, queue[0]) : 1;
    if (room != 1) {
        if (World_Hooks.PostGmEvent) {
            const GmEvent e{GM_EVENT_UNIT_LIMIT, team, queue[0], owner->InstanceIndex(), 0, 0, 0};
            World_Hooks.PostGmEvent(&e);
        }
        if (team == Build_Local_Team() && Unit_Hooks.showMessageToPlayer)
            Unit_Hooks.showMessageToPlayer(team, Limit_Message(room));
        // State and remaining time are untouched, so work resumes where it stopped once there is
        // room.
        return 0;
    }
    // A pause, not a cancel: no time is taken off while one of these conditions holds.
    if (owner->TestEffect(BIT_STUNNED | BIT_CHANGING, 0) || owner->ID() == KIND_STILL_PRODUCER)
        return 0;
    if (state != PRODUCER_BUILDING) return state;
    remaining = static_cast<i16>(remaining - (FastProduction ? rate * 10 : rate));
    Panel_Progress();
    if (remaining >= 1) return state;
    Finish_Item();
    return state;
}

// The finished item leaves the queue once its unit stands on the map; with
// no free spot it stays first, finished, and is tried again each run.
void ProductionRecord::Finish_Item() {
    // Holds the time at 0 between tries. Otherwise each run without a free spot would push it
    // further below zero.
    remaining = 0;
    Unit* made = Complete(queue[0]);
    if (!made) return;
    const i32 team = owner->GetTeam();
    if (Build_Hooks.addBuiltStats) Build_Hooks.addBuiltStats(team, made);
    // Takes back the mark Make set for a hero; it has to wait until the unit exists, so that a
    // blocked hero stays marked.
    if (Is_Kind_Of(owner->ID(), {1509, 1522, 1547}) && Build_Hooks.heroInProductionRemove)
        Build_Hooks.heroInProductionRemove(team, made->ID());
    // The mobile producer keeps its unit with it: Complete has set it down on the map, so it is
    // taken off again, marked as loaded and tied to the producer by part and carrier index.
    if (owner->ID() == KIND_MOBILE_PRODUCER) {
        made->ClearOrders();
        made->RemoveIfInserted();
        made->SetLoaded(1);
        if (Build_Hooks.attachPart) Build_Hooks.attachPart(owner, made, ESCORT_PART);
        made->SetCarrierIndex(owner->InstanceIndex());
    }
    RemoveAt(0);
    // The next run, not this one, starts the following item or finds the queue empty.
    state = PRODUCER_FETCH;
}

// Null means only that no place was found; Finish_Item then leaves the item at the front.
Unit* ProductionRecord::Complete(i32 id) {
    Sound_If_Local(owner, 413);
    const ObjectDef* d = Load_Definition(static_cast<u16>(id));
    const i32 movement = d ? d->GetMovementKind() : 0;
    // Movement kinds 3 and 4 are placed 120 above the ground: over ground at 50, the search runs
    // at 170.
    const i32 rise = movement == 3 || movement == 4 ? FLYER_RISE : 0;
    u32 ul = 0, lr = 0;
    owner->GetOccupyRect(&ul, &lr);
    i16 at[3];
    owner->GetPosition(at);
    // The search starts at the owner's x and the lower edge of its footprint, so units come out on
    // that side. For an owner at (40, 30) whose footprint ends at y 33, it starts from (40, 33).
    const i32 sx = at[0], sy = Packed_Y(lr);
    // Without a map the owner's own height stands in for the ground.
    const i32 ground = CurrentMap ? Map_GroundHeight(sx, sy) : at[2];
    MapPos spawn{};
    if (!Map_FindPlaceNear(Pack_XY(sx, sy), static_cast<i16>(ground + rise), id, &spawn, 0))
        return nullptr;
    const i32 team = owner->GetTeam();
    i16 rally[3];
    if (owner->GetRallyPoint(rally)) {
        MapPos dest{Pack_XY(rally[0], rally[1]), rally[2]};
        MapPos free{};
        // The unit is sent to a free place near the rally point, so that units do not all head for
        // one spot. If there is none, it is sent to the point itself, at its plain height without
        // the rise.
        if (Map_FindPlaceNear(dest.xy, static_cast<i16>(rally[2] + rise), id, &free, 0))
            dest = free;
        return CreateUnitForTeam(spawn.xy, spawn.z, dest.xy, dest.z, id, team);
    }
    return CreateUnit(-1, id, spawn.xy, spawn.z, team);
}
