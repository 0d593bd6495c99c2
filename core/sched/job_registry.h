// The job registry: every job that a task may run, under its job id with the
// serializers of its two arguments, so that a saved task names its job by id
// and its arguments in a form that survives the load. The table is compiled
// in; the libraries that own the jobs put them under their ids at start-up.
#pragma once

#include "core/sched/scheduler.h"
#include "platform/types.h"

class K2Object;

enum ArgKind : u8 {
    ARG_NONE,            // never saved
    ARG_INSTANCE_PTR,    // a game object, saved as its instance index
    ARG_UNIT_COMPONENT,  // a part of a unit, saved as the owner's instance index
    ARG_WEAPON,          // a weapon: its instance index, or its owner's and its id
    ARG_SFX_INSTANCE,    // a screen effect, saved as its index in the effect table
    ARG_VALUE32          // a plain number
};

// The operation that asks a unit for one of its parts.
using ComponentGetter = void* (K2Object::*)();
// The unit that owns a part, given by the job's owner when it registers.
using ComponentOwnerFn = K2Object* (*)(void* component);

struct ArgSerializer {
    ArgKind kind;
    ComponentGetter getter;  // for ARG_UNIT_COMPONENT
};

struct JobEntry {
    i32 id;
    JobFn job;
    ArgSerializer arg0;
    ArgSerializer arg1;
    ComponentOwnerFn ownerOf;
};

constexpr i32 JOB_COUNT = 106;
constexpr i32 JOB_DELETE_OBJECT = 9001;
constexpr i32 JOB_START_TASK = 9003;

// Puts a job under its id (and, for a job whose argument is a unit's part,
// the part's owner); 0 for an id that is not in the table or a null job.
i32 Register_Job(i32 id, JobFn job, ComponentOwnerFn ownerOf = nullptr);
// Builds the job-to-id index; registering a job keeps it current.
void Build_Job_Index();

// The id of a registered job; fatal for any other.
i32 LookupByJob(JobFn job);
// The job registered under an id; fatal for an unknown id or one without a job.
JobFn LookupByID(i32 id);
const ArgSerializer* LookupSavArg0Ptr(i32 id);
const ArgSerializer* LookupSavArg1Ptr(i32 id);
// The entry of an id, or null.
const JobEntry* Find_Job_Entry(i32 id);
// The id of a job, or -1 when it is not registered.
i32 Job_Id_Of(JobFn job);

// Whether a job is one of this machine's interface (the cursor, the drag,
// the message lines, the minimap, the placement cursor): its tasks are saved
// but no part of the state every machine shares.
i32 Job_Is_Local(JobFn job);

// The start task's job until the AI manager registers its own: it does
// nothing and stays in the ring.
i32 Start_Task_Job(Task* task);

// The screen effect table's side of the screen-effect argument, filled by
// the effects library: an instance's index in the table, and back. Empty,
// no instance has an index and no index names an instance.
struct ScreenEffectRefs {
    i32 (*IndexOf)(void* instance) = nullptr;
    void* (*At)(i32 index) = nullptr;
};
extern ScreenEffectRefs Screen_Effect_Refs;
