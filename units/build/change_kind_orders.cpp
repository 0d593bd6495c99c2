// Orders 5000 (change into another kind through the Mutate work) and 5003
// (change in place through the Clone work), what a change shows and plays,
// and the limit message of a refused change.
#include <cstdio>

#include "core/defs/definitions.h"
#include "core/defs/object_def.h"
#include "core/shell/fatal_error.h"
#include "core/tables/game_tables.h"
#include "engine/base/game_services.h"
#include "units/build/build_bits.h"
#include "units/build/build_hooks.h"
#include "units/build/build_orders.h"
#include "units/unit/kind_sets.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hit.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/map/map.h"
#include "world/place/placement.h"

namespace {

constexpr i32 MSG_CHANGE_BLOCKED = 28071;
constexpr i32 CLONE_DONE = 3;
constexpr i32 SOUND_IN_PLACE = 450;
constexpr i32 EFFECT_IN_PLACE_START = 26;
constexpr i32 EFFECT_IN_PLACE_DONE = 82;
constexpr i32 KIND_CHANGE_CENTRE = 1555;
constexpr i32 CHANGE_STRUCTURE_KINDS = 1500;

bool Changes_Free(i32 kind) {
    return Is_Kind_Of(
        kind, {1024, 1026, 1109, 1116, 1117, 1126, 1127, 1129, 1135, 1518, 1529, 1535, 1555});
}

bool Is_Plain_Unit(i32 kind) {
    return kind >= 1001 && kind <= 1499 && kind != KIND_COPIER;
}

i32 Population_Of(i32 kind) {
    const ObjectDef* d = Find_Definition(kind);
    return d ? d->GetPopulation() : 0;
}

void Add_Limit(i32 team, i32 kind, i32 delta) {
    if (Build_Hooks.addLimitCount) Build_Hooks.addLimitCount(team, kind, delta);
}

void Change_Panel(i32 event) {
    if (Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(event);
}

// Mask 2: the unit is shrunk or grown; the tall giant's definition flags.
constexpr i32 CHANGED_SHRUNK = 0x10;
constexpr i32 CHANGED_GROWN = 0x2;
constexpr i32 TALL_CHANGED_FLAGS = 32;
constexpr float CHANGED_SHRINK = 0.7f;
constexpr i32 CHANGE_DONE_EFFECT_FIRST = 78;

void Change_Sound(Unit* u, i32 sound) {
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(sound, u);
}

// The image over a changing unit; one that cannot be made is fatal.
void Change_Image(Unit* u, i32 image) {
    if (!Build_Hooks.startImageAt) return;
    i16 at[3];
    u->GetPosition(at);
    if (Build_Hooks.startImageAt(image, Pack_XY(at[0], at[1]), at[2])) return;
    std::snprintf(SystemErrorText, sizeof SystemErrorText,
                  "new Unit(%d) ERROR in Unit::cmdChange(%d)\n", 0, u->ID());
    System_Error_Msg(50051);
}

i32 Tribe3_Image(i32 kind) {
    if (Is_Kind_Of(kind, {1109, 1135})) return 14109;
    if (Is_Kind_Of(kind, {1126, 1129})) return 14126;
    if (Is_Kind_Of(kind, {1127, 1555})) return 14127;
    return 0;
}

void Change_Start_Effects(Unit* u) {
    const i32 kind = u->ID();
    const bool unit = kind < CHANGE_STRUCTURE_KINDS;
    switch (GetTribeById(kind)) {
        case 1:
            Change_Sound(u, 434);
            Show_Effect_Code(u, 7);
            break;
        case 2:
            if (Is_Kind_Of(kind, {1116, 1117})) {
                Change_Image(u, 14117);
                Change_Sound(u, 436);
                break;
            }
            Change_Sound(u, unit ? 436 : 435);
            Show_Effect_Code(u, unit ? 8 : 10);
            break;
        case 3: {
            const i32 copy = u->GetKindCopy();
            Change_Sound(u, Is_Kind_Of(copy, {1126, 1129})   ? 467
                            : Is_Kind_Of(copy, {1127, 1555}) ? 438
                                                             : 437);
            if (const i32 image = Tribe3_Image(kind)) Change_Image(u, image);
            break;
        }
        default:
            break;
    }
}

void Change_Done_Effect(Unit* u) {
    const i32 tribe = GetTribeById(u->ID());
    if (tribe >= 1 && tribe <= 3) Show_Effect_Code(u, CHANGE_DONE_EFFECT_FIRST + tribe - 1);
}

void Change_Done_Unit(Unit* u) {
    const i32 team = u->GetTeam();
    if (u->ID() == KIND_CHANGE_CENTRE) {
        if (Build_Hooks.addBuildingToBase) Build_Hooks.addBuildingToBase(team, u);
        if (Build_Hooks.letDoWork) Build_Hooks.letDoWork(team);
        if (Build_Hooks.refreshPlacementCursor) Build_Hooks.refreshPlacementCursor();
    }
    if (u->TestEffect(0, CHANGED_SHRUNK))
        u->SetScale(u->GetScaleX() * CHANGED_SHRINK, u->GetScaleY() * CHANGED_SHRINK);
    if (u->TestEffect(0, CHANGED_GROWN)) {
        const ObjectDef* d = u->GetDefinition();
        const float factor = d && d->GetFlags() == TALL_CHANGED_FLAGS ? 2.0f : 1.5f;
        u->SetScale(u->GetScaleX() * factor, u->GetScaleY() * factor);
    }
}

}  // namespace

void ShowLimitMessage(i32 team, i32 result) {
    const i32 message = Limit_Message(result);
    if (message != 0 && Unit_Hooks.showMessageToPlayer)
        Unit_Hooks.showMessageToPlayer(team, message);
}

// The limit counts move from the unit's kind to the target's while the
// change runs, and back when it ends or is interrupted.
void Unit::Move_Change_Limits(i32 target, i32 sign) {
    Add_Limit(team, ID(), -sign * Population_Of(ID()));
    Add_Limit(team, target, sign * Population_Of(target));
}

i32 Unit::Change_Refused() {
    newOrder = 1;
    if (holdCount == 0) End_Order_Now();
    return 1;
}

i32 Unit::cmdChange() {
    const i32 target = currentOrder.param1;
    changeFlag = 0;
    if ((effects1 & BIT_PRODUCING) && Is_Kind_Of(ID(), {1518, 1529, 1535})) {
        if (Unit_Hooks.showMessageToPlayer)
            Unit_Hooks.showMessageToPlayer(currentOrder.team, MSG_CHANGE_BLOCKED);
        newOrder = 1;
    }
    if (newOrder || ID() == target) return Change_Interrupted();
    if (orderPhase == 1) return Start_Change(target);
    return Finish_Change(target);
}

// What the start of a change into the target took: the limit counts (a
// unit's change only) and the price of a target that costs anything.
void Unit::Give_Back_Change(i32 target) {
    if (Is_Plain_Unit(ID()) && target) Move_Change_Limits(target, -1);
    const ObjectDef* d = target ? Find_Definition(target) : nullptr;
    if (d && !Changes_Free(target) && Build_Hooks.addResources)
        Build_Hooks.addResources(team, d->GetKiCost(), d->GetOreCost(), d->GetFoodCost());
}

// The change ends unmade: what its start took comes back.
i32 Unit::Change_Interrupted() {
    if (effects1 & BIT_CHANGING) {
        WorkOrder* m = workOrders[WORK_MUTATE];
        Give_Back_Change(m ? static_cast<u16>(m->TargetId()) : 0);
    }
    ClearEffect(BIT_CHANGING, 0);
    if (holdCount != 0) return 0;
    End_Order_Now();
    Select();
    return 1;
}

// A change into a structure puts the new footprint where the unit stands,
// on the build grid when it is a structure already: it must fit there with
// the unit itself out of the way, or the structure would stand over what
// blocks it.
bool Unit::Change_Fits(i32 target) {
    const ObjectDef* d = Find_Definition(target);
    if (!CurrentMap || !d || target <= CHANGE_STRUCTURE_KINDS) return true;
    i16 at[3];
    GetPosition(at);
    u32 spot = Pack_XY(at[0], at[1]);
    if (IsStructure()) spot = Build_Grid_Spot(spot, d->GetFootprintFlags());
    MapPos position{spot, at[2]};
    const i32 noBlock = GetNoBlock();
    SetNoBlock(1);
    const bool fits = CurrentMap->CanPlace(target, &position, this) != 0;
    SetNoBlock(noBlock);
    return fits;
}

i32 Unit::Start_Change(i32 target) {
    // An order that reached the unit without the command list's check (a
    // struck worker's own request, a paired change) may name a kind with
    // no definition: refused before anything is paid or counted, as is a
    // structure whose footprint has no room here.
    if (!Is_Unit_Definition(target) || !Change_Fits(target)) return Change_Refused();
    const ObjectDef* d = Find_Definition(target);
    const i32 own = ID();
    if (Is_Plain_Unit(own) && Population_Of(own) < d->GetPopulation()) {
        Add_Limit(team, own, -Population_Of(own));
        const i32 room = Build_Hooks.checkUnitLimit ? Build_Hooks.checkUnitLimit(team, target) : 1;
        Add_Limit(team, own, Population_Of(own));
        if (room != 1) {
            ShowLimitMessage(currentOrder.team, room);
            return Change_Refused();
        }
    }
    const bool free = Changes_Free(target);
    if (!free) {
        if (Unit_Place_Hooks.hasResources &&
            !Unit_Place_Hooks.hasResources(team, d->GetKiCost(), d->GetOreCost(), d->GetFoodCost()))
            return Change_Refused();
        if (Unit_Place_Hooks.spendResources)
            Unit_Place_Hooks.spendResources(team, d->GetKiCost(), d->GetOreCost(),
                                            d->GetFoodCost());
    }
    orderPhase = 2;
    WorkOrder* m = workOrders[WORK_MUTATE];
    const bool changeable = own >= 1001 && own <= 1999;
    if (changeable && (!m || !m->Start(0))) {
        // Nothing was changed: what was paid comes back.
        if (!free && Build_Hooks.addResources)
            Build_Hooks.addResources(team, d->GetKiCost(), d->GetOreCost(), d->GetFoodCost());
        return Change_Refused();
    }
    Deselect();
    if (changeable) {
        m->SetTargetId(target);
        SetEffect(BIT_CHANGING, 0);
        if (Is_Plain_Unit(own)) Move_Change_Limits(target, 1);
    }
    if (markerShown) Change_Panel(PANEL_SHOWN_CHANGED);
    if (changeable) Change_Start_Effects(this);
    return 1;
}

i32 Unit::Finish_Change(i32 target) {
    WorkOrder* m = workOrders[WORK_MUTATE];
    if (m && m->GetState() != 0) return 1;
    // What moved into the new footprint while the change ran undoes it.
    if (!Is_Unit_Definition(target) || !Change_Fits(target)) {
        Give_Back_Change(target);
        newOrder = 1;
        return Change_Interrupted();
    }
    const bool structure = IsStructure() != 0;
    if (!structure && ID() != KIND_COPIER) Move_Change_Limits(target, -1);
    ClearEffect(BIT_CHANGING, 0);
    if (!structure) Change_Done_Effect(this);
    i16 at[3];
    GetPosition(at);
    // Off the map it leaves the local selection; it comes back to it.
    const bool shown = markerShown != 0;
    RemoveIfInserted();
    // Out of its group while it changes, so the group counts it by its old
    // kind going and by its new kind coming back.
    void* group = Build_Hooks.leaveGroup ? Build_Hooks.leaveGroup(this) : nullptr;
    kindCopy = static_cast<u16>(ID());
    id = static_cast<u16>(target);
    ChangeElements(target);
    if (structure)
        ProcessBuild(Pack_XY(at[0], at[1]), at[2], 0, 1);
    else
        PlaceEx(Pack_XY(at[0], at[1]), at[2]);
    if (group && Build_Hooks.joinGroup) Build_Hooks.joinGroup(group, this);
    if (shown) JoinSelection();
    Select();
    if (!structure) Change_Done_Unit(this);
    if (markerShown) Change_Panel(PANEL_KIND_CHANGED);
    return Change_Refused();
}

i32 Unit::CmdChangeInPlace() {
    if (newOrder) {
        ClearEffect(BIT_CHANGING_IN_PLACE, 0);
        if (holdCount == 0) End_Order_Now();
        Select();
        return 1;
    }
    if (orderPhase == 1) {
        if (!Is_Unit_Definition(currentOrder.param1)) return Change_Refused();
        i16 at[3];
        GetPosition(at);
        if (CurrentMap && CurrentMap->CellHasRaisedTile(at[0] / 64, at[1] / 32))
            return Change_Refused();
        orderPhase = 2;
        WorkOrder* clone = workOrders[WORK_CLONE];
        if (!clone || !clone->Start(currentOrder.param1)) return Change_Refused();
        Deselect();
        SetEffect(BIT_CHANGING_IN_PLACE, 0);
        if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(SOUND_IN_PLACE, this);
        Show_Effect_Code(this, EFFECT_IN_PLACE_START);
        return 1;
    }
    WorkOrder* clone = workOrders[WORK_CLONE];
    if (!clone || clone->GetState() != CLONE_DONE) return 1;
    if (!Is_Unit_Definition(currentOrder.param1)) {
        ClearEffect(BIT_CHANGING_IN_PLACE, 0);
        Select();
        return Change_Refused();
    }
    Show_Effect_Code(this, EFFECT_IN_PLACE_DONE);
    const i16 keptHP = hp, keptMP = mp;
    i16 at[3];
    GetPosition(at);
    const bool shown = markerShown != 0;
    RemoveIfInserted();
    kindCopy = static_cast<u16>(ID());
    id = static_cast<u16>(currentOrder.param1);
    ChangeElements(id);
    hp = keptHP;
    mp = keptMP;
    PlaceEx(Pack_XY(at[0], at[1]), GetLayer() == 1 ? at[2] + AIR_RISE : at[2]);
    if (shown) JoinSelection();
    SetEffect(BIT_CHANGED_IN_PLACE, 0);
    ClearEffect(BIT_CHANGING_IN_PLACE, 0);
    Select();
    if (markerShown) Change_Panel(PANEL_CHANGED_IN_PLACE);
    if (Is_Kind_Of(ID(), {1121, 1105})) Start_Item_Refill(0);
    return Change_Refused();
}
