// Saving and loading the task ring: each task by its job id, its arguments
// through the serializers its job registered. Everything read is checked
// before use; a save that names what is not there fails the load, while a
// ring that cannot be written stops the game.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "core/save/save_load_manager.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "engine/base/game_services.h"
#include "engine/memory/node_pool.h"

namespace {
constexpr u8 TASK_CHECK = 'X';

std::vector<RingLoadCheck> g_ringChecks;

// The live object a saved instance index names; none for a free or
// impossible index, which a damaged save can hold.
K2Object* Live_Object(i32 index) {
    if (index < 0 || index >= _gMaxInstances) return nullptr;
    return Index2Ptr(index);
}

i32 Index_Of(K2Object* o) {
    return o ? o->InstanceIndex() : -1;
}

i32 Save_Arg(SaveLoadManager* s, const JobEntry& job, const ArgSerializer& ser, void* arg) {
    switch (ser.kind) {
        case ARG_INSTANCE_PTR: {
            i32 index = Index_Of(static_cast<K2Object*>(arg));
            return s->SL4(&index);
        }
        case ARG_UNIT_COMPONENT: {
            i32 index = Index_Of(job.ownerOf ? job.ownerOf(arg) : nullptr);
            return s->SL4(&index);
        }
        case ARG_WEAPON: {
            auto* weapon = static_cast<K2Object*>(arg);
            i32 index = weapon->InstanceIndex();
            if (!s->SL4(&index)) return 0;
            if (index != -1) return 1;
            i32 owner = Index_Of(weapon->GetOwner());
            i32 id = weapon->ID();
            return s->SL4(&owner) && s->SL4(&id);
        }
        case ARG_SFX_INSTANCE: {
            i32 index = Screen_Effect_Refs.IndexOf ? Screen_Effect_Refs.IndexOf(arg) : -1;
            return s->SL4(&index);
        }
        case ARG_VALUE32: {
            auto value = static_cast<i32>(reinterpret_cast<std::intptr_t>(arg));
            return s->SL4(&value);
        }
        case ARG_NONE:
            break;
    }
    return 1;
}

i32 Load_Arg(SaveLoadManager* s, const ArgSerializer& ser, void** arg) {
    i32 value = 0;
    if (!s->SL4(&value)) return 0;
    switch (ser.kind) {
        case ARG_INSTANCE_PTR:
            *arg = Live_Object(value);
            return *arg ? 1 : 0;
        case ARG_UNIT_COMPONENT: {
            K2Object* owner = Live_Object(value);
            *arg = owner ? (owner->*ser.getter)() : nullptr;
            return *arg ? 1 : 0;
        }
        case ARG_WEAPON: {
            if (value != -1) {
                *arg = Live_Object(value);
                return *arg ? 1 : 0;
            }
            // A carried weapon is found through its owner: an owner or id
            // that finds none is a damaged save, refused.
            i32 owner = 0;
            i32 id = 0;
            if (!s->SL4(&owner) || !s->SL4(&id)) return 0;
            K2Object* o = owner >= 0 && owner < _gMaxInstances ? Index2Ptr(owner) : nullptr;
            *arg = o ? o->FindWeaponById(id) : nullptr;
            return *arg ? 1 : 0;
        }
        case ARG_SFX_INSTANCE:
            *arg = Screen_Effect_Refs.At ? Screen_Effect_Refs.At(value) : nullptr;
            return *arg ? 1 : 0;
        case ARG_VALUE32:
            *arg = reinterpret_cast<void*>(static_cast<std::intptr_t>(value));
            return 1;
        case ARG_NONE:
            break;
    }
    return 0;
}

// One argument: a presence flag, then the value through its serializer. An
// argument whose job saves none is written as absent.
i32 SL_Arg(SaveLoadManager* s, i32 id, int which, void** arg) {
    const ArgSerializer& ser = which == 0 ? *LookupSavArg0Ptr(id) : *LookupSavArg1Ptr(id);
    i32 present = (*arg && ser.kind != ARG_NONE) ? 1 : 0;
    if (!s->SL4(&present)) return 0;
    if (!s->IsLoading()) return present ? Save_Arg(s, *Find_Job_Entry(id), ser, *arg) : 1;
    *arg = nullptr;
    if (present == 0) return 1;
    if (present != 1 || ser.kind == ARG_NONE) return 0;
    return Load_Arg(s, ser, arg);
}
}  // namespace

i32 Task::SL(SaveLoadManager* s) {
    if (!s->SL4(&word0) || !s->SL4(&word1) || !s->SL4(&due)) return 0;
    u8 check = TASK_CHECK;
    if (!s->SL1(&check)) return 0;
    if (check != TASK_CHECK) {
        if (s->IsLoading()) return 0;
        Report_System_Error(88213, "Task::SL ERROR0");
    }
    i32 id = s->IsLoading() ? 0 : LookupByJob(job);
    if (!s->SL4(&id)) return 0;
    if (s->IsLoading()) {
        const JobEntry* entry = Find_Job_Entry(id);
        if (!entry || !entry->job) return 0;
        job = entry->job;
        local = static_cast<u8>(Job_Is_Local(job));
    }
    if (!SL_Arg(s, id, 0, &firstArg) || !SL_Arg(s, id, 1, &secondArg)) return 0;
    if (s->IsLoading()) next = prev = nullptr;
    return 1;
}

i32 Scheduler::SL(SaveLoadManager* s) {
    // A digest covers the shared tasks only.
    const bool digest = s->IsDigest();
    i32 count = digest ? Shared_Count() : taskCount;
    if (!s->SL4(&count)) return 0;
    if (!s->IsLoading()) {
        Task* t = head;
        for (i32 i = 0; i < taskCount; ++i, t = t->next)
            if (!(digest && t->local) && !t->SL(s)) return 0;
        return 1;
    }
    if (count < 0 || static_cast<u32>(count) > nodeCount - static_cast<u32>(taskCount)) return 0;
    for (i32 i = 0; i < count; ++i) {
        auto* t = static_cast<Task*>(Dbg_New_Node64());
        std::memset(t, 0, sizeof *t);
        if (!t->SL(s)) {
            Dbg_Delete_Node64(t);
            return 0;
        }
        t->passStamp = uniq;
        Link_After(head ? head->prev : nullptr, t);  // at the end: the saved order stays
        ++taskCount;
    }
    taskCountToRun = taskCount;
    // Every pass starts at the start task: a ring that does not is damaged.
    return head && head->job == LookupByID(JOB_START_TASK) ? 1 : 0;
}

i32 SLTaskList(SaveLoadManager* s) {
    if (!MajorScheduler) return 0;
    if (!MajorScheduler->SL(s)) return 0;
    if (!s->IsLoading()) return 1;
    for (RingLoadCheck check : g_ringChecks)
        if (!check()) return 0;
    return InstTbl_AfterLoad();
}

void Add_Ring_Load_Check(RingLoadCheck check) {
    for (RingLoadCheck c : g_ringChecks)
        if (c == check) return;
    g_ringChecks.push_back(check);
}

i32 Count_Tasks_Naming(const void* firstArg, const JobFn* jobs, i32 jobCount) {
    if (!MajorScheduler) return 0;
    i32 n = 0;
    Task* t = MajorScheduler->head;
    for (i32 i = 0; i < MajorScheduler->taskCount; ++i, t = t->next) {
        if (t->firstArg != firstArg) continue;
        for (i32 k = 0; k < jobCount; ++k) n += t->job == jobs[k];
    }
    return n;
}

i32 SLGlobalTasks(SaveLoadManager* s) {
    for (i32 k = 0; k < GLOBAL_TASK_COUNT; ++k) {
        Task** slot = Global_Task_Refs[k];
        i32 index = (!s->IsLoading() && slot) ? Task2Index(*slot) : -1;
        if (!s->SL4(&index)) return 0;
        if (!s->IsLoading()) continue;
        if (index < -1 || !MajorScheduler || index >= MajorScheduler->taskCount) return 0;
        Task* t = Index2Task(index);
        if (!slot) continue;
        if (t && Global_Task_Jobs[k] && t->job != Global_Task_Jobs[k]) return 0;
        *slot = t;
    }
    return 1;
}
