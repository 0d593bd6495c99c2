// The production queue's saved block, the task it names turned back into
// the task after a load, and the ring check that every production task
// belongs to the one producer that names it.
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "units/build/producer.h"
#include "units/unit/unit.h"
#include "units/unit/unit_death_hooks.h"
#include "units/unit/unit_hooks.h"

namespace {

bool Is_Unit_Kind(i32 id) {
    return id >= 1001 && id <= 1999 && Is_Unit_Definition(id);
}

K2Object* Producer_Owner_Of(void* component) {
    return static_cast<ProductionRecord*>(static_cast<Producer*>(component))->owner;
}

ProductionRecord* Record_Of(K2Object* o) {
    if (!o || !o->IsUnit() || !o->GetProducer()) return nullptr;
    return dynamic_cast<ProductionRecord*>(static_cast<Producer*>(o->GetProducer()));
}

}  // namespace

// A loaded block must describe a queue the task can work: at most 30
// items, each a unit kind there is a definition for, a known state, an
// owner that is the unit loading it and a period.
i32 ProductionRecord::SL(SaveLoadManager* s) {
    for (u16& id : queue)
        if (!s->SL2(&id)) return 0;
    i32 ownerIndex = owner ? owner->InstanceIndex() : -1;
    i32 taskIndex = s->IsLoading() ? -1 : (task ? Task2Index(task) : -1);
    if (!s->SL1(&count) || !s->SL2(&remaining) || !s->SL2(&total) || !s->SL2(&spare[0]) ||
        !s->SL2(&spare[1]) || !s->SL4(&state) || !s->SL4(&rate) || !s->SL4(&ownerIndex) ||
        !s->SL4(&taskIndex))
        return 0;
    if (!s->IsLoading()) return 1;
    task = nullptr;
    savedTask = -1;
    if (count > PRODUCER_QUEUE_SIZE || state < PRODUCER_IDLE || state > PRODUCER_BUILDING) return 0;
    if ((state == PRODUCER_START || state == PRODUCER_BUILDING) && count == 0) return 0;
    for (i32 i = 0; i < count; ++i)
        if (!Is_Unit_Kind(queue[i])) return 0;
    if (rate <= 0 || !owner || ownerIndex != owner->InstanceIndex()) return 0;
    if (taskIndex < -1 || (taskIndex != -1 && state == PRODUCER_IDLE)) return 0;
    savedTask = taskIndex;
    return 1;
}

i32 ProductionRecord::ResolveTask() {
    const i32 index = savedTask;
    savedTask = -1;
    if (index == -1) return 1;
    if (!MajorScheduler || index >= MajorScheduler->taskCount) return 0;
    Task* t = Index2Task(index);
    if (!t || t->job != Job || t->firstArg != static_cast<Producer*>(this)) return 0;
    task = t;
    return 1;
}

namespace {

// Each production task in the ring is the one its producer saved, and a
// producer that saved one finds it there: a task its producer does not
// know would work the queue twice and give back a reference never taken.
i32 Check_Production_Tasks() {
    const JobFn jobs[] = {ProductionRecord::Job};
    i32 named = 0;
    for (i32 i = 0; i < _gMaxInstances; ++i) {
        ProductionRecord* p = Record_Of(InstTbl[i]);
        if (!p) continue;
        if (!p->SavedTaskValid()) return 0;
        const i32 tasks = Count_Tasks_Naming(static_cast<Producer*>(p), jobs, 1);
        if (tasks != (p->HasSavedTask() ? 1 : 0)) return 0;
        named += tasks;
    }
    i32 inRing = 0;
    Task* t = MajorScheduler ? MajorScheduler->head : nullptr;
    for (i32 i = 0; t && i < MajorScheduler->taskCount; ++i, t = t->next)
        inRing += t->job == ProductionRecord::Job;
    return inRing == named;
}

}  // namespace

bool ProductionRecord::SavedTaskValid() const {
    if (savedTask == -1) return true;
    if (!MajorScheduler || savedTask >= MajorScheduler->taskCount) return false;
    Task* t = Index2Task(savedTask);
    return t && t->job == Job && t->firstArg == static_cast<const Producer*>(this);
}

i32 Install_Production() {
    Unit_Hooks.createProducer = [](i32 id) -> Producer* { return ProductionRecord::Create(id); };
    Unit_Death_Hooks.releaseProducerQueue = [](Unit* unit) {
        if (ProductionRecord* p = Record_Of(unit)) p->ReleaseQueue();
    };
    Add_Ring_Load_Check(Check_Production_Tasks);
    return Register_Job(JOB_PRODUCTION, ProductionRecord::Job, Producer_Owner_Of);
}
