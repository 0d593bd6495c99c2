// Putting a unit or structure on the map: Place (with the purse and
// position checks, and the start of construction for a structure), PlaceEx
// without checks, and ProcessBuild at a chosen spot, complete at once.
#include <climits>
#include <cstdio>

#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/fatal_error.h"
#include "core/tables/game_tables.h"
#include "core/tables/sfx_tables.h"
#include "engine/base/game_services.h"
#include "units/unit/construction_list.h"
#include "units/unit/unit.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"
#include "world/place/placement.h"

namespace {

constexpr i32 JOB_CONSTRUCTION = 1703;
constexpr i32 JOB_ITEM_REFILL = 1730;
constexpr u32 CONSTRUCTION_DELAY = 2;
constexpr u32 REFILL_DELAY_AT_BUILD = 900;
constexpr i32 CONSTRUCTION_REF = 10;
constexpr u32 CONSTRUCTION_REF_SITE = 99995100;
constexpr i32 REFILL_REF = 39;
constexpr u32 REFILL_REF_SITE = 99995270;
constexpr i32 UNDER_CONSTRUCTION = 0x1000;  // effect mask 1
constexpr i32 BUILD_CENTRE_STRETCH = 1051;  // its range builds half again as long
constexpr i32 SITE_DROP = 50;               // ki and ore sites sit lower

bool Is_Structure_Id(i32 id) {
    return id >= 1501 && id <= 1999;
}

bool Is_Ki_Ore_Id(i32 id) {
    return id >= 1556 && id <= 1559;
}

bool Has_Refill(i32 id) {
    return id == 1121 || id == 1105;
}

bool Cloaks_For_Ever(i32 id) {
    return id == 1021 || id == 1106;
}

// A task of a registered job for the unit; null when the job is missing or
// the scheduler is full.
Task* Add_Job_Task(i32 jobId, K2Object* unit, u32 delay) {
    const JobEntry* entry = Find_Job_Entry(jobId);
    if (!entry || !entry->job || !MajorScheduler) return nullptr;
    return AddTask(entry->job, unit, nullptr, delay);
}

void Effect(i32 code, K2Object* owner) {
    if (Unit_Place_Hooks.createSFX) Unit_Place_Hooks.createSFX(GetSFXDefByCode(code), owner);
}

// Without a map there is nothing to test against.
bool Position_Fits(K2Object* unit, u32 xy, i32 z, i32 strict, K2Object* exception) {
    if (!CurrentMap) return true;
    MapPos position{xy, static_cast<i16>(z)};
    return CurrentMap->TestObjectPosition(unit, &position, strict, exception) != 0;
}

}  // namespace

void Unit::Place_Shadow(u32 xy, i32 atZ) {
    if (!shadow) return;
    // On layer 1 the shadow lies off to the side: a unit at (100, 200) has it at (105, 245), at
    // the same z.
    if (GetLayer() == 1) xy = Pack_XY(Packed_X(xy) + 5, Packed_Y(xy) + 45);
    shadow->Place(xy, atZ);
}

void Unit::Start_Item_Refill(u32 delay) {
    // The reference is taken only when the task was really added, so a failed attempt leaves the
    // count alone.
    if (Add_Job_Task(JOB_ITEM_REFILL, this, delay)) AddRef(REFILL_REF, REFILL_REF_SITE);
}

// The structure starts under construction: its build counter, task, HP,
// lists, effect bit and timed effect. 0 when no task can be had.
i32 Unit::Start_Construction(u32 xy, i32 atZ) {
    const i32 buildTime = definition->GetBuildTime();
    // Each unit of build time is 30 counts: a build time of 20 gives 600, or 900 when the
    // stretching centre is found below.
    i32 total = buildTime * 30;
    const UnitPlaceHooks& h = Unit_Place_Hooks;
    K2Object* centre = h.findNearestBuildCenter ? h.findNearestBuildCenter(team, xy, atZ) : nullptr;
    // Kind 1515 keeps its normal time even there.
    if (centre && centre->ID() == BUILD_CENTRE_STRETCH && ID() != 1515) total = total * 3 / 2;

    constructionCounter = static_cast<i16>(total);
    Task* task = Add_Job_Task(JOB_CONSTRUCTION, this, CONSTRUCTION_DELAY);
    // Leaves before the hit points, list entry, reference and effect bit are set; Place then gives
    // up as well.
    if (!task) return 0;
    task->word0 = total;
    // Starts with ten counts' share of the full hit points plus one: 900 HP over 600 counts gives
    // 16. A total of 0 would divide by zero, so it starts at full HP.
    hp = static_cast<i16>(total != 0 ? definition->GetMaxHP() * 10 / total + 1
                                     : definition->GetMaxHP());
    AddToConstructionList(this);
    AddRef(CONSTRUCTION_REF, CONSTRUCTION_REF_SITE);
    SetEffect(UNDER_CONSTRUCTION, 0);

    // Effect and time both depend on the tribe: a total of 600 passes 346, 600 or 570.
    if (definition->GetParamZ() != 0 && h.createSFXTimed) {
        switch (GetTribeById(ID())) {
            case 1:
                h.createSFXTimed(GetSFXDefByCode(14), this, total - 254);
                break;
            case 2:
                h.createSFXTimed(GetSFXDefByCode(18), this, total);
                break;
            default:
                h.createSFXTimed(GetSFXDefByCode(22), this, total - 30);
                break;
        }
    }
    Deselect();
    return 1;
}

i32 Unit::Place(u32 xy, i32 atZ) {
    const UnitPlaceHooks& h = Unit_Place_Hooks;
    const i32 ki = definition->GetKiCost();
    const i32 ore = definition->GetOreCost();
    const i32 food = definition->GetFoodCost();
    // Only structures are tested against the purse here, and only they are charged at the end.
    if (IsStructure() && h.hasResources && !h.hasResources(team, ki, ore, food)) return 0;
    // A builder of -1 means none; otherwise the builder is passed as the exception to the position
    // test.
    K2Object* exception = builder != -1 ? Index2Ptr(builder) : nullptr;
    if (!Position_Fits(this, xy, atZ, 0, exception)) return 0;

    SetAction(1);
    // The position is set ahead of the base Place because the effects and the construction start
    // below already take this unit as their owner.
    x = static_cast<i16>(Packed_X(xy));
    y = static_cast<i16>(Packed_Y(xy));
    z = static_cast<i16>(atZ);
    if (!Is_Structure_Id(ID())) {
        switch (GetTribeById(ID())) {
            case 1:
                Effect(13, this);
                break;
            case 2:
                Effect(17, this);
                break;
            default:
                // Kinds 1140 and 1141 appear without an effect.
                if (ID() != 1140 && ID() != 1141) Effect(21, this);
                break;
        }
        // A unit is finished at once; a structure goes through Start_Construction instead and is
        // not marked built here.
        built = 1;
        Select();
    } else if (!Start_Construction(xy, atZ)) {
        return 0;
    }
    Stamp_Sight(xy, GetSightRadiusIndex());

    const i32 r = K2ObjChild::Place(xy, atZ);
    Place_Shadow(xy, atZ);
    ResetBuildTimer();
    // INT_MAX as the duration gives a cloak with no practical end.
    if (Cloaks_For_Ever(ID()) && h.startCloak) h.startCloak(this, INT_MAX, 1);
    // Charged only after the base Place has succeeded, with the same three costs that were tested
    // at the top.
    if (r && IsStructure()) {
        if (h.spendResources) h.spendResources(team, ki, ore, food);
        if (h.addBuiltStats) h.addBuiltStats(team, this);
    }
    if (r && Has_Refill(ID())) Start_Item_Refill(0);
    return r;
}

i32 Unit::PlaceEx(u32 xy, i32 atZ) {
    // Action 2 is tried on layer 1 only; any other layer, or a refusal, falls back to action 1.
    if (GetLayer() != 1 || !SetAction(2)) SetAction(1);
    Stamp_Sight(xy, GetSightRadiusIndex());
    const i32 r = K2ObjChild::Place(xy, atZ);
    Place_Shadow(xy, atZ);
    OnPlaced();
    // Place and ProcessBuild reset the timer regardless; here an idle task in any state but 0 is
    // left undisturbed.
    if (idleTask && idleTask->GetState() == 0) ResetBuildTimer();
    return r;
}

// A structure snaps to the 16-pixel grid, half a cell in on the axes its
// footprint flags name.
u32 Unit::Build_Grid_Spot(u32 xy, i32 footprintFlags) {
    // Dividing and multiplying by 16 drops the remainder: x = 37 becomes 32, or 40 with flag 0x01.
    i32 px = Packed_X(xy) / 16 * 16;
    i32 py = Packed_Y(xy) / 16 * 16;
    if (footprintFlags & 0x01) px += 8;
    if (footprintFlags & 0x10) py += 8;
    return Pack_XY(px, py);
}

i32 Unit::ProcessBuild(u32 xy, i32 atZ, i32 strict, i32 flag) {
    const i32 kind = ID();
    const bool site = IsKiSite() || IsOreSite();
    if (Is_Structure_Id(kind)) {
        // Lowered before the position test, so the test, the base Place and the shadow all use the
        // same height.
        if (site) atZ -= SITE_DROP;
        xy = Build_Grid_Spot(xy, GetFootprintFlags());
    }
    // A non-zero flag skips the position test, and so do ids 1556 to 1559.
    if (flag == 0 && !Is_Ki_Ore_Id(kind) && !Position_Fits(this, xy, atZ, strict, nullptr))
        return 0;
    if (site) SetNoBlock(1);
    SetAction(1);
    Select();
    // A dormant unit uncovers nothing yet; WakeUp stamps its sight later.
    if (!IsDormant()) Stamp_Sight(xy, GetSightRadiusIndex());

    const i32 r = K2ObjChild::Place(xy, atZ);
    const UnitPlaceHooks& h = Unit_Place_Hooks;
    if (Is_Structure_Id(kind)) {
        const i32 image = definition->GetParamAB();
        // An image of 0 or an empty hook passes quietly; only a hook that answers 0 is reported as
        // an error.
        if (image != 0 && h.startStructOverlay && !h.startStructOverlay(this, image)) {
            std::snprintf(SystemErrorText, sizeof SystemErrorText,
                          "new FXImg(%d) ERROR in Unit::ProcessBuild(%d)\n", image, kind);
            System_Error_Msg(5002);
        }
        if (kind == 1503) Effect(87, this);
        if (kind == 1535) Effect(88, this);
        if (kind == 1534) Effect(89, this);
    }
    Place_Shadow(xy, atZ);
    ResetBuildTimer();
    // Complete at once: unlike Place, no construction task is started and no cost is taken.
    built = 1;
    if (Cloaks_For_Ever(kind) && h.startCloak) h.startCloak(this, INT_MAX, 1);
    // The first refill waits REFILL_DELAY_AT_BUILD, where Place starts it with no delay.
    if (r && Has_Refill(kind)) Start_Item_Refill(REFILL_DELAY_AT_BUILD);
    return r;
}
