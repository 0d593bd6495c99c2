// The jobs' common start and run, and the ore and food jobs' steps.
#include "units/worker/gather_jobs.h"

#include <cmath>

#include "core/math/game_trig.h"
#include "core/sched/job_registry.h"
#include "core/shell/shell_globals.h"
#include "units/unit/unit_consts.h"
#include "units/worker/gather_job_steps.h"
#include "units/worker/resource_sites.h"
#include "units/worker/worker.h"
#include "units/worker/worker_hooks.h"

namespace {

constexpr i32 JOB_REF = 0;
// Start adds its reference with this pair, and both ways of ending a job release it with the same
// pair.
constexpr u32 JOB_REF_TRACE = 99996101;
constexpr i32 FIRST_RUN_DELAY = 2;
constexpr i32 STRIKE_HOLD = 60;
constexpr i32 VILLAGE_SPELL = 180;
// The strike effect and sound by worker kind.
constexpr WorkerLook STRIKE_LOOKS[] = {{GOBLIN, 64, 425}, {MASON, 65, 426}, {STANLEY, 66, 427}};

GatherJob* Of(Task* task) {
    // Start hands the task a GatherJob pointer, so the cast back must name that same base class; a
    // pointer to a derived job could have another address.
    return static_cast<GatherJob*>(task->firstArg);
}

}  // namespace

// Only the heights are compared, and exactly: on a site at height 100 the worker must be at 150.
bool Worker_On_Site(K2Object* worker, K2Object* site) {
    i16 w[3], s[3];
    worker->GetPosition(w);
    site->GetPosition(s);
    return w[2] == s[2] + SITE_STAND_HEIGHT;
}

// The 0 marks a stay that is broken off; the steps pass 1 once the load has been taken.
void Leave_If_Docked(Worker* w, K2Object* site) {
    if (site && Docked_At(w, site)) site->LeaveDock(w, 0);
}

void Stop_Working(Worker* w) {
    w->SetAnimationHold(0);
    w->SetAction(ACTION_STAND);
}

// The turn is made at once: the worker faces the point from this step on.
void Face_Point(Worker* w, K2Object* target) {
    i16 from[3], to[3];
    w->GetPosition(from);
    target->GetPosition(to);
    // With equal x and y there is no direction to turn to, so the heading stays.
    if (from[0] == to[0] && from[1] == to[1]) return;
    const double wanted =
        Game_Atan2(static_cast<double>(to[1] - from[1]), static_cast<double>(to[0] - from[0]));
    w->SetHeading(static_cast<float>(wanted - HALF_PI));
}

i32 Event_Interval(Worker* w) {
    const i32 key = w->GetTicksToKeyFrame();
    // -2 says the shape has no event frame: no interval, not a step back.
    if (key > 0) return key;
    // A key of 0 lands here too. The result may itself be 0, which the ore step replaces with 2.
    return w->GetAnimationTicksLeft();
}

// A drop-off that died, or the mobile centre, is replaced by the team's
// nearest one: false when a dead one has none (the job ends).
bool Renew_Drop_Off(Worker* w, K2Object* site, bool* stop) {
    *stop = false;
    // The search starts from the site, not from the worker. A live mobile centre with no other
    // drop-off in its place makes the worker stand with *stop set; the job's state is unchanged,
    // so the next run tries again.
    K2Object* drop = w->DropOff().unit;
    const bool dead = !drop || drop->GetLifeState() != 0;
    if (!dead && drop->ID() != MCC) return true;
    K2Object* other = nullptr;
    if (Worker_Hooks.findDropOffAt) {
        i16 at[3];
        site->GetPosition(at);
        other = Worker_Hooks.findDropOffAt(w->GetTeam(), Pack_XY(at[0], at[1]), at[2]);
    }
    if (other && other != drop) {
        w->DropOff().Release();
        w->DropOff().SetUnit(other, 99996003);
        return true;
    }
    if (dead) return false;
    Stop_Working(w);
    *stop = true;
    return true;
}

// The flag is set even when no look matches the worker's kind, so the table is searched once per
// start; Set_Up clears it for the ore job.
void GatherJob::Play_Look(const WorkerLook (&looks)[3]) {
    if (played) return;
    played = 1;
    for (const WorkerLook& k : looks) {
        if (k.kind != worker->ID()) continue;
        if (Worker_Hooks.effectByCode) Worker_Hooks.effectByCode(worker, k.effect);
        if (Worker_Hooks.playSoundAt) Worker_Hooks.playSoundAt(worker, k.sound);
    }
}

// A state other than 0 means busy. The worker is stored before Set_Up because that uses it, and a
// failed AddTask puts the state back to 0 so that a later start is not refused. The held order and
// the reference are taken last and must be given back once when the job ends.
i32 GatherJob::Start(Worker* w) {
    if (state != 0) return 0;
    worker = w;
    state = 1;
    if (!AddTask(Job(), static_cast<GatherJob*>(this), nullptr, FIRST_RUN_DELAY)) {
        state = 0;
        return 0;
    }
    Set_Up();
    w->HoldOrder();
    w->AddRef(JOB_REF, JOB_REF_TRACE);
    return 1;
}

// The reference goes last, since it keeps the worker while its order is released.
void GatherJob::Release_Worker() {
    worker->ReleaseOrder();
    worker->Release(JOB_REF, JOB_REF_TRACE);
}

// The due tick moves before the step, so an interval set by the step counts only from the next
// run: with an interval of 2 at tick 100 the next run is at 102, and a 7 set at 100 leads from
// there to 109. A dead worker leaves the dock and frees the job without another step.
i32 Run_Gathering(Task* task, i32 processState) {
    GatherJob* job = Of(task);
    Worker* w = job->GetWorker();
    if (!w) return 0;
    if (w->GetLifeState() == LIFE_DEAD) {
        w->ClearEffect(0, GATHERING_BIT);
        Leave_If_Docked(w, w->Site().unit);
        job->SetState(0);
        job->Release_Worker();
        return 0;
    }
    task->due += static_cast<u32>(job->GetInterval());
    job->Step();
    if (job->GetState() == processState) {
        // The handler runs while the order is still held. If it leaves the state other than 0 the
        // task goes on, else the job ends below.
        w->Process();
        if (job->GetState() != 0) return 1;
    } else if (job->GetState() != 0) {
        return 1;
    }
    w->ClearEffect(0, GATHERING_BIT);
    w->ReleaseOrder();
    // The handler runs again with the order released, but only for a live worker whose job is
    // still idle; the reference is dropped after it.
    if (w->GetLifeState() == 0 && job->GetState() == 0) w->Process();
    w->Release(JOB_REF, JOB_REF_TRACE);
    return 0;
}

i32 OreJob::Run(Task* task) {
    // Step sets state 2 when the deposit is gone or empty.
    return Run_Gathering(task, 2);
}

void OreJob::Set_Up() {
    // The deadline needs no reset: Step sets it together with facing before it is first read.
    facing = facingDropOff = loadTaken = thrown = played = 0;
    worker->SetEffect(0, GATHERING_BIT);
}

// Each run first checks that work can go on: a new order, leaving the site or losing the drop-off
// ends the job with state 0, a spent deposit with 2. Then state 1 becomes 3 after a short stand,
// the worker faces the site and strikes, and at the deadline the ore is taken.
void OreJob::Step() {
    Worker* w = worker;
    K2Object* site = w->Site().unit;
    if (w->HasNewOrder()) {
        Leave_If_Docked(w, site);
        Stop_Working(w);
        state = 0;
        return;
    }
    if (!site || site->GetLifeState() != 0 || site->GetResource1() == 0) {
        Leave_If_Docked(w, site);
        Stop_Working(w);
        state = 2;
        return;
    }
    if (!Worker_On_Site(w, site)) {
        Leave_If_Docked(w, site);
        Stop_Working(w);
        state = 0;
        return;
    }
    bool stop = false;
    if (!Renew_Drop_Off(w, site, &stop)) {
        Leave_If_Docked(w, site);
        Stop_Working(w);
        state = 0;
        return;
    }
    if (stop) return;
    // A worker that gets no dock returns with its state unchanged and asks again on the next run.
    // Once facing is set it no longer asks.
    if (!Docked_At(w, site) && !facing && !site->CanDock(w)) return;
    if (state == 1) {
        Stop_Working(w);
        interval = 2;
        state = 3;
        return;
    }
    if (!facing) {
        Face_Point(w, site);
        facing = 1;
        w->SetAction(ACTION_WORK);
        // The frame count is taken off the hold: at tick 1000 with a count of 10 the deadline is
        // 1050.
        deadline = GameTick - static_cast<u32>(w->GetFrameCount()) + STRIKE_HOLD;
        const i32 events = w->GetSubKind() == ACTION_WORK ? Event_Interval(w) : 0;
        // An interval of 0 would not move the due tick on, hence the 2.
        interval = events > 0 ? events : 2;
    }
    i32 hx, hy, hz;
    if (w->ShapeTest(0, &hx, &hy, &hz)) {
        w->SetAnimationHold(STRIKE_HOLD);
        Play_Look(STRIKE_LOOKS);
    }
    // The signed difference stays right when the tick counter wraps: a deadline 2 ticks before the
    // wrap and a tick of 5 after it give 7, so it has passed.
    if (static_cast<i32>(GameTick - deadline) < 0) {
        interval = 2;
        return;
    }
    w->ClearEffect(0, GATHERING_BIT);
    // If the site gives less than a load, the state stays 3 and the next run takes again, until
    // the load is full or the deposit is empty.
    w->AddResource1(site->TakeResource1(Ore_Load()));
    if (w->GetResource1() >= Ore_Load()) {
        state = 0;
        if (Docked_At(w, site)) site->LeaveDock(w, 1);
        w->SetAnimationHold(0);
    } else {
        interval = 2;
    }
}

i32 FoodJob::Run(Task* task) {
    GatherJob* job = Of(task);
    Worker* w = job->GetWorker();
    if (!w) return 0;
    if (w->GetLifeState() == LIFE_DEAD) {
        K2Object* village = w->Site().unit;
        if (village) village->LeaveDock(w, 0);
        job->SetState(0);
        job->Release_Worker();
        return 0;
    }
    // The due tick follows the step: the spell's step sleeps to its deadline,
    // so a game loaded in between (the deadline is not saved) ends the
    // spell on the same tick as the unbroken one.
    job->Step();
    // With the spell begun at tick 1000 the next run is due at 1180, just when the deadline is
    // reached. Adding the old interval of 2 first would delay the end to 1182.
    task->due += static_cast<u32>(job->GetInterval());
    if (job->GetState() != 0) return 1;
    w->ReleaseOrder();
    w->Process();
    w->Release(JOB_REF, JOB_REF_TRACE);
    return 0;
}

void FoodJob::Set_Up() {
    facing = 0;
    // This is the wait between two tries while the village lets no worker dock.
    interval = 6;
}

void FoodJob::Step() {
    Worker* w = worker;
    K2Object* village = w->Site().unit;
    auto* v = dynamic_cast<Village*>(village);
    // The village stores its worker as an instance index. Only the linked worker leaves the dock
    // when the job breaks off, so one still waiting does not disturb another's stay.
    const bool linked = v && v->GetLinkedWorker() == w->InstanceIndex();
    if (w->HasNewOrder() || !village || village->GetLifeState() != 0) {
        if (village && linked) village->LeaveDock(w, 0);
        state = 0;
        return;
    }
    if (!linked && !village->CanDock(w)) return;
    if (state == 1) {
        w->SetAction(ACTION_STAND);
        interval = 2;
        state = 3;
        return;
    }
    if (!facing) {
        Face_Point(w, village);
        facing = 1;
        deadline = GameTick + VILLAGE_SPELL;
        // The interval equals the spell, so the worker sleeps through it in one go.
        interval = VILLAGE_SPELL;
        w->SetAction(ACTION_WORK);
        return;
    }
    if (static_cast<i32>(GameTick - deadline) < 0) return;
    village->TakeResource3(FOOD_LOAD_AMOUNT);
    w->AddResource3(FOOD_LOAD_AMOUNT);
    state = 0;
    village->LeaveDock(w, 1);
}

// Registration stops at the first failure and returns 0, leaving the jobs after it unregistered.
// The owner callback casts to GatherJob just as the runs do and gives null for a null job.
i32 Install_Gather_Jobs() {
    auto owner = [](void* job) -> K2Object* {
        return job ? static_cast<GatherJob*>(job)->GetWorker() : nullptr;
    };
    return Register_Job(JOB_ORE, OreJob::Run, owner) && Register_Job(JOB_KI, KiJob::Run, owner) &&
                   Register_Job(JOB_FOOD, FoodJob::Run, owner)
               ? 1
               : 0;
}
