// The construction step of a structure (job 1703, every 10 ticks while it
// is under construction): its progress, the pause without a builder, the
// wait for room under the team's limits, its completion and its sale.
#include <cstdio>

#include "core/defs/object_def.h"
#include "core/instance/instance_table.h"
#include "core/sched/job_registry.h"
#include "core/shell/fatal_error.h"
#include "core/tables/game_tables.h"
#include "core/tables/sfx_tables.h"
#include "engine/base/game_services.h"
#include "units/build/build_bits.h"
#include "units/build/build_hooks.h"
#include "units/build/construction.h"
#include "units/unit/construction_list.h"
#include "units/unit/unit.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_place_hooks.h"
#include "world/events/map_events.h"
#include "world/world_hooks.h"

namespace {

constexpr u32 STEP_PERIOD = 10;
constexpr i32 STEP_AMOUNT = 10;
constexpr i32 FAST_STEP_AMOUNT = 100;
constexpr i32 CONSTRUCTION_REF = 10;
constexpr u32 CONSTRUCTION_RELEASE_SITE = 99995101;
constexpr u32 STEP_RELEASE_SITE = 99995143;
constexpr u32 SALE_RELEASE_SITE = 99995144;
constexpr i32 ANIMATION_HOLD = 10;
constexpr i32 SALE_IMAGE = 30120;
constexpr i32 SALE_IMAGE_RISE = 3;
constexpr i32 COMMAND_CENTER = 1555;

void Construction_Panel(i32 event) {
    if (Unit_Hooks.panelEvent) Unit_Hooks.panelEvent(event);
}

bool Locally_Selected(K2Object* o) {
    return Unit_Hooks.isLocallySelected && Unit_Hooks.isLocallySelected(o);
}

void Post(i32 kind, i32 value, i32 unit, i32 other, i32 x, i32 y, i32 z) {
    if (!World_Hooks.PostGmEvent) return;
    const GmEvent e{kind, value, unit, other, x, y, z};
    World_Hooks.PostGmEvent(&e);
}

void Effect_At(i32 code, u32 xy, i32 z) {
    if (Unit_Place_Hooks.createSFXAt) Unit_Place_Hooks.createSFXAt(GetSFXDefByCode(code), xy, z);
}

void Effect_On(i32 code, K2Object* o) {
    if (Unit_Place_Hooks.createSFX) Unit_Place_Hooks.createSFX(GetSFXDefByCode(code), o);
}

void Sound(i32 sound, K2Object* o) {
    if (Unit_Place_Hooks.playUnitSound) Unit_Place_Hooks.playUnitSound(sound, o);
}

i32 Dust_Effect(i32 tribe) {
    return tribe == 1 ? 12 : tribe == 2 ? 16 : 20;
}

}  // namespace

// Lets the builder go and gives back the reference held on it. The flag picks which builders
// refresh the panel: with it, those not of kind 1555; without it, those that are not structures.
void Unit::Free_Builder(bool panelUnlessKind1555) {
    if (builder == -1) return;
    K2Object* b = Index2Ptr(builder);
    // Cleared before the rest, so a second call returns at once and cannot release the reference
    // twice.
    builder = -1;
    if (!b) return;
    b->ClearEffect(BIT_BUILDING, 0);
    const bool panel = panelUnlessKind1555 ? b->ID() != COMMAND_CENTER : !b->IsStructure();
    if (panel && Locally_Selected(b)) Construction_Panel(PANEL_SHOWN_CHANGED);
    b->Release(0, STEP_RELEASE_SITE);
}

// Returns 1 to be run again and 0 to end the job. The checks come in order of weight: end of life,
// sale, waiting, builder, limits; progress is made when none of them stops the step.
i32 Unit::ConstructionStep(i32 total) {
    if (lifeState == 1) {
        Free_Builder(false);
        RemoveFromConstructionList(this);
        return 0;
    }
    // A cleared bit is the request to sell, as CmdCancelWork makes it. It is tested before the
    // waiting bit, so a paused structure can still be sold.
    if (!TestEffect(BIT_UNDER_CONSTRUCTION, 0)) {
        Sell();
        return 0;
    }
    if (TestEffect(0, BIT_WAITS_FOR_BUILDER)) return 1;
    K2Object* b = builder != -1 ? Index2Ptr(builder) : nullptr;
    // The builder is let go and the structure waits from the next step on. A builder index of -1
    // does not pause the work.
    if (b && b->GetLifeState() == 1) {
        Free_Builder(false);
        SetEffect(0, BIT_WAITS_FOR_BUILDER);
        return 1;
    }
    // The step is skipped but the builder is kept, so work goes on by itself once the bit is gone.
    if (b && b->TestEffect(BIT_STUNNED, 0)) return 1;
    // Asked again at each step that gets this far, so a full team delays the structure without
    // losing its progress. With no hook there is always room.
    const i32 room = Build_Hooks.checkUnitLimit ? Build_Hooks.checkUnitLimit(team, ID()) : 1;
    if (room != 1) {
        Post(GM_EVENT_UNIT_LIMIT, team, ID(), builder, 0, 0, 0);
        if (Unit_Hooks.showMessageToPlayer)
            Unit_Hooks.showMessageToPlayer(currentOrder.team, Limit_Message(room));
        return 1;
    }
    Advance_Construction(total);
    if (buildProgress < 1.0f) {
        if (Locally_Selected(this)) Construction_Panel(PANEL_BUILD_PROGRESS);
        return 1;
    }
    Complete_Construction();
    return 0;
}

// A total of 0 (a build time of 0, or below 10 with fast production) has
// no steps to share the hit points out over: it completes at once, whole.
void Unit::Advance_Construction(i32 total) {
    if (total <= 0) {
        constructionCounter = 0;
        ChangeHP(GetMaxHP());
        buildProgress = 1.0f;
    } else {
        // The counter runs down to 0. With a total of 600 and a counter of 300, a normal step
        // leaves 290, a progress of about 0.52; a fast one leaves 200, about 0.67.
        constructionCounter = static_cast<i16>(constructionCounter -
                                               (FastProduction ? FAST_STEP_AMOUNT : STEP_AMOUNT));
        // The division truncates, so the 1 added keeps the share above zero for a long build. A
        // maximum of 500 over a total of 600 gives 8 + 1 = 9.
        ChangeHP(GetMaxHP() * 10 / total + 1);
        // A total that is no multiple of the step would pass zero, such as 5 to -5. Stopping at 0
        // makes the progress exactly 1, which ends the construction.
        if (constructionCounter < 0) constructionCounter = 0;
        buildProgress = 1.0f - static_cast<float>(constructionCounter) / static_cast<float>(total);
    }
    // The picture climbs with the progress and never runs ahead of it.
    const i32 shown = static_cast<i32>(static_cast<float>(GetFrameCount()) * buildProgress);
    Effect_At(Dust_Effect(GetTribeById(ID())), Pack_XY(x, y), z);
    // With 20 frames and a progress of 0.52, shown is 10, so a picture at frame 10 or later is
    // held.
    if (shown <= GetFrame()) SetAnimationHold(ANIMATION_HOLD);
}

// The step that calls this returns 0 and ends the job, so the bit cleared here is not taken for a
// sale by a later step.
void Unit::Complete_Construction() {
    Post(GM_EVENT_UNIT_CREATED, team, InstanceIndex(), 0, x, y, z);
    built = 1;
    pulseCounter = 0;
    RemoveFromConstructionList(this);
    ClearEffect(BIT_UNDER_CONSTRUCTION, 0);
    if (IsTurretKind() && Unit_Hooks.addDeStealthUnit) Unit_Hooks.addDeStealthUnit(this);
    Select();
    Construction_Panel(Locally_Selected(this) ? PANEL_SHOWN_CHANGED : PANEL_STRUCTURE_DONE);
    ResetBuildTimer();
    Free_Builder(true);
    switch (GetTribeById(ID())) {
        case 1:
            Sound(419, this);
            Effect_On(11, this);
            break;
        case 2:
            Sound(420, this);
            Effect_On(15, this);
            break;
        default:
            Sound(421, this);
            Effect_On(19, this);
            break;
    }
    const i32 image = definition->GetParamAB();
    // An image of 0 means no overlay. A missing hook is passed over, but an overlay that fails to
    // start is fatal.
    if (image != 0 && Unit_Place_Hooks.startStructOverlay &&
        !Unit_Place_Hooks.startStructOverlay(this, image)) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "new FXImg(%d) ERROR in Unit::ProcessBuild(%d)\n", image, ID());
        System_Error_Msg(5002);
    }
    if (ID() == 1503) Effect_On(87, this);
    if (ID() == 1535) Effect_On(88, this);
    if (ID() == 1534) Effect_On(89, this);
    // The qualified name calls the K2Object test directly, without virtual dispatch. Stopping
    // first makes the watch start afresh.
    if (K2Object::IsTurretKind()) {
        StopWatch();
        StartWatch();
    }
}

// Sold before it was 3/10 built, it gives its ki and ore back whole, later
// half; food never comes back.
void Unit::Sell() {
    Free_Builder(false);
    const i32 ki = definition->GetKiCost();
    const i32 ore = definition->GetOreCost();
    const bool early = buildProgress < 0.3f;
    // A ki cost of 75 returns 75 at a progress of 0.29 and 37 at 0.5, as the half is truncated.
    if (Build_Hooks.addResources)
        Build_Hooks.addResources(team, early ? ki : ki / 2, early ? ore : ore / 2, 0);
    // The image is started at a map position and not on the structure, which is about to go.
    if (Build_Hooks.startImageAt &&
        !Build_Hooks.startImageAt(SALE_IMAGE, Pack_XY(x, y), z + SALE_IMAGE_RISE)) {
        std::snprintf(SystemErrorText, sizeof SystemErrorText,
                      "new FXImg ERROR [%d] in Unit::CmdSell\n", ID());
        System_Error_Msg(12002);
    }
    RemoveFromConstructionList(this);
    // It goes with the reference its creator gave it; the task's own keeps
    // it until the task ends.
    Destroy();
    Release(0, SALE_RELEASE_SITE);
}

// Here word0 carries the total build time. Moving the due time on from its old value, not from the
// present, keeps the steps evenly spaced.
i32 Unit::ConstructionJob(Task* t) {
    auto* u = static_cast<Unit*>(static_cast<K2Object*>(t->firstArg));
    if (u->ConstructionStep(t->word0)) {
        t->due += STEP_PERIOD;
        return 1;
    }
    // Comes last because after a sale this may be the final reference: the unit must not be used
    // beyond this line.
    u->Release(CONSTRUCTION_REF, CONSTRUCTION_RELEASE_SITE);
    return 0;
}

i32 Register_Construction_Job() {
    return Register_Job(JOB_CONSTRUCTION_STEP, Unit::ConstructionJob);
}
