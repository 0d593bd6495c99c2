// One step of a ground journey: the stopping conditions, the goal followed,
// the stuck rule, the choice of a new destination, the plan and the walk,
// then arrival or the pace of the next step.
#include <cmath>

#include "core/object/k2object.h"
#include "core/shell/game_random.h"
#include "core/shell/shell_globals.h"
#include "units/move/move_land.h"
#include "units/unit/unit.h"
#include "units/unit/unit_consts.h"
#include "units/unit/unit_hooks.h"
#include "units/unit/unit_target.h"
#include "world/map/map.h"
#include "world/path/pick_dest.h"
#include "world/place/placement.h"

namespace {
// Effects that hold a unit where it stands.
constexpr i32 EFFECT1_ROOT = 0x40;
constexpr i32 EFFECT1_MIND_LINK = 0x800000;
constexpr i32 EFFECT1_STUN = 0x20;
constexpr i32 EFFECT2_HELD = 0x1000;
// Tested apart from the effects above, through Unit's own lock test, so it applies to units only.
constexpr u32 EFFECT2_START_LOCK = 0x200;

constexpr i32 ACTION_ATTACK = 3;
constexpr u32 GOAL_CHECK_TICKS = 30;
constexpr u32 DECISION_TICKS = 10;
constexpr float NEAR_DISTANCE = 200.0f;
constexpr i32 STUCK_FAILS = 4;
constexpr i32 STUCK_SEARCH_RANGE = 150;
constexpr i32 STUCK_TRIES = 5;

// Kinds that walk through units once a plan has failed: the one that
// always does, and the orders under which any unit does.
constexpr i32 KIND_WALKS_THROUGH = 1128;
constexpr i32 ORDER_WORKER_A = 4001;
constexpr i32 ORDER_WORKER_B = 4002;
// Counts only when the owner's team is run by the computer.
constexpr i32 ORDER_COMPUTER_BUILD = 9000;
constexpr i32 KIND_BURST_WALKER = 1021;

// The IsUnit test must come first, since it is what allows the cast to Unit.
bool Start_Locked(K2Object* o) {
    return o->IsUnit() && static_cast<Unit*>(o)->TestEffectLock(0, EFFECT2_START_LOCK);
}

// Tells Retarget whether the owner's first target can supply a position for the group searches; no
// target counts as no.
bool Holder_Has_Position(K2Object* o) {
    auto* holder = static_cast<UnitTarget*>(o->GetTarget1());
    return holder && holder->GetPosition();
}

// Takes the object out of the way for a search and puts it back after.
class NoBlockDuring {
  public:
    // The previous flag is kept rather than assumed to be 0, so an object that was already not
    // blocking stays so afterwards. Copying is deleted because a second destructor would restore
    // the flag again.
    explicit NoBlockDuring(K2Object* o) : o_(o), saved_(o->GetNoBlock()) { o->SetNoBlock(1); }
    ~NoBlockDuring() { o_->SetNoBlock(saved_); }
    NoBlockDuring(const NoBlockDuring&) = delete;
    NoBlockDuring& operator=(const NoBlockDuring&) = delete;

  private:
    K2Object* o_;
    i32 saved_;
};
}  // namespace

// Each case leaves the state idle and makes Step return 0 before any planning. Holding effects
// also put the unit in its standing action, a riding or locked unit keeps the action it has, and a
// target whose life state is no longer 0 ends the journey through OnPlaced.
bool MoveLand::Stopped_By_Owner_State() {
    K2Object* o = owner;
    if (o->TestEffect(EFFECT1_ROOT | EFFECT1_MIND_LINK | EFFECT1_STUN,
                      EFFECT2_POSSESSING | EFFECT2_HELD) ||
        o->GetMotionFlag()) {
        o->SetAction(ACTION_STAND);
        state = MOVE_STATE_IDLE;
        return true;
    }
    if (o->IsRiding() || Start_Locked(o)) {
        state = MOVE_STATE_IDLE;
        return true;
    }
    if (target && target->GetLifeState() != 0) {
        state = MOVE_STATE_IDLE;
        o->OnPlaced();
        return true;
    }
    return false;
}

// Runs at most once in 30 ticks. With a target it moves the goal and leaves MOVELAND_NEAR as it
// was; without one it only updates that flag.
void MoveLand::Refresh_Goal() {
    if (GameTick - lastTargetCheck < GOAL_CHECK_TICKS) return;
    lastTargetCheck = GameTick;
    if (target) {
        i16 p[3] = {0, 0, 0};
        if (useRidePoint) {
            target->GetRidePoint(p);
        } else {
            target->GetPosition(p);
        }
        const float dx = static_cast<float>(p[0] - goalX);
        const float dy = static_cast<float>(p[1] - goalY);
        // The goal follows only once the target has strayed farther than the range from it, which
        // saves a plan for each small move. With range 100, a shift of 60 by 80 is exactly 100 and
        // changes nothing.
        if (std::sqrt(dx * dx + dy * dy) > static_cast<float>(range)) {
            goalX = p[0];
            goalY = p[1];
            goalZ = static_cast<i16>(Map_GroundHeight(p[0], p[1]));
            destX = goalX;
            destY = goalY;
            destZ = goalZ;
            rePlan = 1;
        }
        return;
    }
    i16 p[3] = {0, 0, 0};
    owner->GetPosition(p);
    const float dx = static_cast<float>(goalX - p[0]);
    const float dy = static_cast<float>(goalY - p[1]);
    float d = std::sqrt(dx * dx + dy * dy);
    i32 weaponRange = 0;
    // An attacker is near once its weapon almost reaches: 450 pixels away with a weapon range of
    // 250 leaves 200, which counts as near. Without the hook the plain distance is used.
    if (owner->IsAttacking() && PickDest_Hooks.CurrentWeaponRange &&
        PickDest_Hooks.CurrentWeaponRange(owner, &weaponRange))
        d -= static_cast<float>(weaponRange);
    if (d <= NEAR_DISTANCE) {
        flags |= MOVELAND_NEAR;
    } else {
        flags &= static_cast<u8>(~MOVELAND_NEAR);
    }
}

// After four failures the unit looks for a free spot next to itself; five
// searches in a row without one end the journey where it stands.
void MoveLand::Handle_Stuck(StepState& st) {
    if (failCount < STUCK_FAILS) return;
    i16 p[3] = {0, 0, 0};
    owner->GetPosition(p);
    // The old goal is given up here: the unit's own position becomes the goal, whether or not a
    // spot is found.
    goalX = p[0];
    goalY = p[1];
    goalZ = p[2];
    PickDestPoint spot{};
    if (PickDest_NearObject(Pack_XY(p[0], p[1]), owner, &spot, STUCK_SEARCH_RANGE)) {
        failCount = 0;
        rePlan = 1;
        // A nonzero count makes Retarget return early, so the spot just found is not replaced. It
        // also counts as the first try toward the limit.
        freeSpotTries = 1;
        destX = spot.x;
        destY = spot.y;
        destZ = spot.z;
    } else {
        // failCount stays at its limit, so the next step searches again, and the wait reason keeps
        // Plan_And_Walk from running in this one.
        st.waitReason = 1;
        ++freeSpotTries;
    }
    if (freeSpotTries >= STUCK_TRIES) st.arrived = true;
}

// Checks near the end of a journey whether the destination can still be taken, and picks another
// if not. groupMode steers the search: 1 forces a new one, 2 marks a spot from PickDest_ForGroup
// and 3 one from PickDest_ForGroup2.
void MoveLand::Retarget(StepState& st) {
    const bool near = (flags & MOVELAND_NEAR) || groupMode != 0;
    // Due on the last two route points, after 10 ticks, or when a plan is wanted anyway. For a
    // route of 8 points that means from index 6 on.
    const bool due =
        routeIndex >= routeCount - 2 || GameTick - lastRePlan >= DECISION_TICKS || rePlan;
    if (due) lastRePlan = GameTick;
    if (freeSpotTries != 0 || !near || !due) return;
    K2Object* o = owner;
    MapPos at{Pack_XY(destX, destY), destZ};
    // A destination that passes the map test is kept. Only mode 2 still tries for a second group
    // spot, and failing to find one costs nothing.
    if (groupMode != 1 && CurrentMap && CurrentMap->TestObjectPosition(o, &at, 0, nullptr)) {
        if (groupMode != 2 || !Holder_Has_Position(o)) return;
        PickDestPoint spot{};
        bool found;
        {
            // The inner scope ends the guard right after the search, so the owner's blocking flag
            // is back before anything else runs.
            NoBlockDuring away(o);
            found = PickDest_ForGroup2(o, &spot);
        }
        if (found) {
            Set_Destination_On_Ground(spot.x, spot.y);
            groupMode = 3;
            rePlan = 1;
        }
        return;
    }
    const bool attacking = o->IsAttacking() != 0;
    bool found = false;
    {
        NoBlockDuring away(o);
        // An attacker whose target gives no position runs neither search and goes on with nothing
        // found.
        if (attacking && Holder_Has_Position(o)) {
            PickDestPoint spot{};
            if (groupMode != 0) {
                found = PickDest_ForGroup2(o, &spot);
                if (found) groupMode = 3;
            } else {
                found = PickDest_ForGroup(o, &spot);
                if (found) groupMode = 2;
            }
            if (found) Set_Destination_On_Ground(spot.x, spot.y);
        } else if (!attacking) {
            MapPos out{};
            // The search starts from the goal, not from the destination that has just failed.
            found = Map_FindPlaceNearObject(Pack_XY(goalX, goalY), goalZ, o, &out);
            if (found) {
                destX = Packed_X(out.xy);
                destY = Packed_Y(out.xy);
                destZ = out.z;
            }
        }
    }
    if (found) {
        // An attacker outside group mode walks on toward its old destination without a penalty.
        // Others wait and count a failure, and four failures bring in Handle_Stuck.
        rePlan = 1;
    } else if (!(attacking && groupMode == 0)) {
        st.waitReason = 1;
        if (failCount < 255) ++failCount;
    }
}

// Does nothing if an earlier part already decided to wait or to end. Otherwise it plans when asked
// and then takes one walking step, unless the plan leaves nowhere to go.
void MoveLand::Plan_And_Walk(StepState& st) {
    if (st.waitReason || st.arrived) return;
    if (rePlan) {
        planned = static_cast<u8>(PlanRoute());
        if (planned) {
            failCount = 0;
            if (routeCount > 0) {
                const u32 last = route[routeCount - 1];
                // The route may end beside the wanted point. Taking its last point as the
                // destination keeps later checks on the place the unit will really reach.
                if (Packed_X(last) != destX || Packed_Y(last) != destY)
                    Set_Destination_On_Ground(Packed_X(last), Packed_Y(last));
            }
        } else {
            if (failCount < 255) ++failCount;
            // The failed plan stands for this step; the flag takes effect from here on, and MoveTo
            // clears it for a new journey.
            if (!(flags & MOVELAND_NO_UNIT_BLOCK)) {
                const i32 code = Owner_Order_Code();
                const bool computer =
                    Unit_Hooks.isComputerTeam && Unit_Hooks.isComputerTeam(owner->GetTeam());
                if (owner->ID() == KIND_WALKS_THROUGH || code == ORDER_WORKER_A ||
                    code == ORDER_WORKER_B || (computer && code == ORDER_COMPUTER_BUILD))
                    flags |= MOVELAND_NO_UNIT_BLOCK;
            }
        }
        // One point, or two equal ones, leaves no distance to walk. That is arrival after a full
        // plan, but a wait after a failed one.
        if (routeCount <= 1 || (routeCount == 2 && route[0] == route[1])) {
            if (planned) {
                st.arrived = true;
            } else {
                st.waitReason = 2;
            }
            return;
        }
    }
    switch (GoPathLand()) {
        case LAND_ROUTE_DONE:
            // A route from a failed plan can still be walked, but its end is not the destination,
            // so reaching it asks for a new plan.
            if (planned == 1) {
                st.arrived = true;
            } else {
                rePlan = 1;
            }
            break;
        case LAND_WAIT:
            st.waitReason = 3;
            break;
        case LAND_REPLAN:
            rePlan = 1;
            break;
        default:
            break;
    }
}

// Returning 1 keeps the journey alive, with arrival decided afresh by the next Step; only the last
// return ends it.
i32 MoveLand::Arrive() {
    K2Object* o = owner;
    // A unit already standing, or with an attack motion queued, is not interrupted.
    if (o->GetSubKind() != ACTION_STAND && !o->IsMotionQueued(ACTION_ATTACK)) {
        o->SetAction(ACTION_STAND);
        o->OnPlaced();
    }
    if (useRidePoint && target) {
        // A boarding unit waits until its carrier's ride point is under it.
        i16 ride[3] = {0, 0, 0};
        i16 p[3] = {0, 0, 0};
        target->GetRidePoint(ride);
        o->GetPosition(p);
        if (ride[0] != p[0] || ride[1] != p[1]) {
            period = 2;
            return 1;
        }
    }
    // The controller stays in place and looks again after a longer period, so it can set off once
    // more if the goal moves.
    if (holdAtEnd) {
        period = 30;
        return 1;
    }
    state = MOVE_STATE_IDLE;
    return 0;
}

// Sets the delay before the next Step: 1 while walking, longer when waiting. A wait reason
// overrides the pause at the burst walker's last frame.
i32 MoveLand::Continue_Journey(const StepState& st) {
    period = 1;
    if (owner->ID() == KIND_BURST_WALKER && owner->GetFrame() == owner->GetFrameCount() - 1)
        period = 6;
    if (!st.waitReason) return 1;
    owner->SetAction(ACTION_STAND);
    if (st.waitReason != 3) {
        period = 10;
    } else if (groupMode != 0) {
        // Gives 2 or 4 in group mode and 5, 10 or 15 otherwise: a random 7 yields 4 here and 10
        // below. The spread makes it less likely that units blocking each other retry together.
        period = 2 * (GameRandom() % 2) + 2;
    } else {
        period = 5 * (GameRandom() % 3 + 1);
    }
    return 1;
}

// Handle_Stuck must come before Retarget, which leaves the destination alone once freeSpotTries is
// set, and both before the walk, which obeys their wait or arrival.
i32 MoveLand::Step() {
    if (Stopped_By_Owner_State()) return 0;
    Refresh_Goal();
    StepState st;
    Handle_Stuck(st);
    // The target stops blocking only for the search and the walk. The pointer is held separately
    // so that the saved flag goes back to the same object, and no return may be added between the
    // two calls.
    K2Object* shielded = targetNoBlock && target ? target : nullptr;
    const i32 savedNoBlock = shielded ? shielded->GetNoBlock() : 0;
    if (shielded) shielded->SetNoBlock(1);
    Retarget(st);
    Plan_And_Walk(st);
    if (shielded) shielded->SetNoBlock(savedNoBlock);
    return st.arrived ? Arrive() : Continue_Journey(st);
}
