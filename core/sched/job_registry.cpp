/*
 * Joins job ids, job functions and argument serializers in both directions. Table copies the
 * constant specs into g_jobs on first use, Register_Job fills in functions and owners, and
 * Build_Job_Index derives the address-sorted g_index from the result. Ids are found by binary
 * search in g_jobs, functions by binary search in g_index, so g_index has to be rebuilt after a
 * change to a job. The state is plain file-level data without locks, and the first lookup writes
 * it too.
 */
#include "core/sched/job_registry.h"

#include <algorithm>
#include <cstdint>

#include "core/instance/instance_table.h"
#include "core/object/k2object.h"
#include "engine/base/game_services.h"

ScreenEffectRefs Screen_Effect_Refs;

namespace {
constexpr ArgSerializer NONE{ARG_NONE, nullptr};
constexpr ArgSerializer INST{ARG_INSTANCE_PTR, nullptr};
constexpr ArgSerializer WEAPON{ARG_WEAPON, nullptr};
constexpr ArgSerializer SFX{ARG_SFX_INSTANCE, nullptr};
constexpr ArgSerializer VALUE{ARG_VALUE32, nullptr};
// Pairs the component kind with the K2Object member function that fetches the part; the way back
// to the owner comes separately, through Register_Job.
#define COMP(getter)                          \
    ArgSerializer {                           \
        ARG_UNIT_COMPONENT, &K2Object::getter \
    }

struct JobSpec {
    i32 id;
    ArgSerializer arg0;
    ArgSerializer arg1;
};

// Ordered by id: the lookups by id search it by halves.
const JobSpec JOB_SPECS[JOB_COUNT] = {
    {1000, COMP(GetLinkObject), NONE},
    {1100, INST, NONE},
    {1101, INST, NONE},
    {1200, INST, NONE},
    {1201, INST, NONE},
    {1202, INST, NONE},
    {1203, INST, NONE},
    {1204, INST, NONE},
    {1205, INST, NONE},
    {1206, INST, NONE},
    {1207, INST, NONE},
    {1400, COMP(GetMover), NONE},
    {1401, COMP(GetMover), NONE},
    {1500, COMP(GetProducer), NONE},
    {1501, COMP(GetCargo), NONE},
    {1600, NONE, NONE},
    {1700, INST, NONE},
    {1701, INST, NONE},
    {1702, INST, NONE},
    {1703, INST, NONE},
    {1704, INST, NONE},
    {1705, INST, NONE},
    {1706, INST, NONE},
    {1707, INST, NONE},
    {1708, INST, NONE},
    {1709, INST, NONE},
    {1710, INST, NONE},
    {1711, INST, NONE},
    {1712, INST, NONE},
    {1713, INST, NONE},
    {1714, INST, NONE},
    {1715, INST, NONE},
    {1716, INST, NONE},
    {1717, INST, NONE},
    {1718, INST, NONE},
    {1719, INST, NONE},
    {1720, INST, NONE},
    {1721, INST, NONE},
    {1722, INST, NONE},
    {1723, INST, NONE},
    {1724, INST, NONE},
    {1725, INST, NONE},
    {1726, INST, NONE},
    {1727, INST, NONE},
    {1728, INST, NONE},
    {1729, INST, NONE},
    {1730, INST, NONE},
    {1731, INST, NONE},
    {1732, INST, NONE},
    {1750, INST, NONE},
    {1800, INST, NONE},
    {1900, WEAPON, NONE},
    {1950, INST, NONE},
    {2000, COMP(GetWorkerJobA), NONE},
    {2100, COMP(GetWorkerJobB), NONE},
    {2200, COMP(GetWorkerJobC), NONE},
    {2210, COMP(GetWorkRepair), NONE},
    {2220, COMP(GetWorkObject), NONE},
    {2300, COMP(GetWorkBuild), NONE},
    {2400, COMP(GetResearch), NONE},
    {2500, COMP(GetUpgrade), NONE},
    {2600, COMP(GetClone), NONE},
    {2700, COMP(GetMutate), NONE},
    {2800, INST, NONE},
    {2900, INST, NONE},
    {3000, NONE, NONE},
    {3100, COMP(GetChangeLevel), NONE},
    {3200, INST, NONE},
    {3201, INST, NONE},
    {3202, INST, NONE},
    {3203, INST, NONE},
    {3300, COMP(GetPushBack), NONE},
    {3400, INST, NONE},
    {3401, INST, NONE},
    {3500, NONE, NONE},
    {3600, INST, NONE},
    {5000, SFX, NONE},
    {9000, NONE, NONE},
    {9001, INST, NONE},
    {9003, NONE, NONE},
    {9004, VALUE, VALUE},
    {9005, NONE, NONE},
    {9006, NONE, NONE},
    {9007, NONE, NONE},
    {9008, NONE, NONE},
    {9009, NONE, NONE},
    {9010, NONE, NONE},
    {9011, INST, NONE},
    {9012, NONE, NONE},
    {9013, INST, NONE},
    {9014, NONE, NONE},
    {9015, NONE, NONE},
    {9016, INST, NONE},
    {9017, INST, NONE},
    {9018, NONE, NONE},
    {9019, INST, NONE},
    {9020, INST, NONE},
    {9021, INST, NONE},
    {9022, INST, NONE},
    {9023, INST, NONE},
    {9024, INST, NONE},
    {9025, NONE, NONE},
    {9026, NONE, NONE},
    {9027, VALUE, NONE},
    {9028, NONE, NONE},
    {9029, NONE, NONE},
};
#undef COMP

JobEntry g_jobs[JOB_COUNT] = {};
bool g_tableBuilt = false;
// The registered jobs ordered by address, for the way back to their ids.
struct JobIndex {
    // Kept as an integer because the language gives no dependable order for < on unrelated
    // function pointers.
    std::uintptr_t job;
    i32 id;
};
JobIndex g_index[JOB_COUNT];
i32 g_indexCount = 0;

JobEntry* Table() {
    if (!g_tableBuilt) {
        for (i32 k = 0; k < JOB_COUNT; ++k)
            g_jobs[k] = {JOB_SPECS[k].id, nullptr, JOB_SPECS[k].arg0, JOB_SPECS[k].arg1, nullptr};
        // Set before the index is built, because Build_Job_Index calls Table again and would
        // otherwise recurse without end.
        g_tableBuilt = true;
        for (JobEntry& e : g_jobs) {
            if (e.id == JOB_DELETE_OBJECT) e.job = DeleteObjectTask;
            if (e.id == JOB_START_TASK) e.job = Start_Task_Job;
        }
        Build_Job_Index();
    }
    return g_jobs;
}

// Halves the range until the id is met or the range is empty. 1950 stands at index 52 of 0 to 105
// and is hit by the first probe; 9002, which is not in the table, ends between 9001 and 9003 and
// gives null.
JobEntry* Find_Entry(i32 id) {
    JobEntry* table = Table();
    i32 lo = 0;
    i32 hi = JOB_COUNT - 1;
    while (lo <= hi) {
        i32 mid = (lo + hi) / 2;
        if (table[mid].id == id) return &table[mid];
        if (table[mid].id < id) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return nullptr;
}
}  // namespace

// The non-zero result keeps the task in the ring. ProcessAll compares the ring's head with the job
// currently under JOB_START_TASK, so a replacement has to be registered before the start task is
// added.
i32 Start_Task_Job(Task*) {
    return 1;
}

// Rebuilds from scratch in ascending id order, which is what lets the stable sort leave the lowest
// id first among equal addresses.
void Build_Job_Index() {
    JobEntry* table = Table();
    g_indexCount = 0;
    for (i32 k = 0; k < JOB_COUNT; ++k)
        if (table[k].job)
            g_index[g_indexCount++] = {reinterpret_cast<std::uintptr_t>(table[k].job), table[k].id};
    // Stable, so a job registered under several ids goes back to the lowest.
    std::stable_sort(g_index, g_index + g_indexCount,
                     [](const JobIndex& a, const JobIndex& b) { return a.job < b.job; });
}

namespace {
// The game cursor, the placement cursor, the minimap's scroll, the message
// lines' two and the minimap's indicators, the victory screen's step
// (scheduled only where the local player's side won), and the marker of a
// network game's order where this machine's player gave it.
constexpr i32 LOCAL_JOB_IDS[] = {3000, 9000, 9005, 9006, 9007, 9008, 9028, 9029};
constexpr i32 LOCAL_JOB_COUNT = sizeof LOCAL_JOB_IDS / sizeof LOCAL_JOB_IDS[0];
JobFn g_localJobs[LOCAL_JOB_COUNT] = {};

// Remembers the function under a local id, so Job_Is_Local can compare pointers without a search
// in the index; a later registration of the same id replaces it.
void Note_Local_Job(i32 id, JobFn job) {
    for (i32 k = 0; k < LOCAL_JOB_COUNT; ++k)
        if (LOCAL_JOB_IDS[k] == id) g_localJobs[k] = job;
}
}  // namespace

i32 Job_Is_Local(JobFn job) {
    for (JobFn local : g_localJobs)
        if (local && local == job) return 1;
    return 0;
}

i32 Register_Job(i32 id, JobFn job, ComponentOwnerFn ownerOf) {
    JobEntry* e = Find_Entry(id);
    if (!e || !job) return 0;
    // Noting the job ahead of the owner check leaves nothing to undo: none of the local ids takes
    // a unit component, so that check cannot refuse them.
    Note_Local_Job(id, job);
    // A unit's part is saved through its owner, so its job must name how to find it.
    bool component = e->arg0.kind == ARG_UNIT_COMPONENT || e->arg1.kind == ARG_UNIT_COMPONENT;
    if (component && !ownerOf) return 0;
    e->job = job;
    e->ownerOf = ownerOf;
    Build_Job_Index();
    return 1;
}

const JobEntry* Find_Job_Entry(i32 id) {
    return Find_Entry(id);
}

i32 Job_Id_Of(JobFn job) {
    // Makes sure the table and index exist even if this is the first call.
    Table();
    auto key = reinterpret_cast<std::uintptr_t>(job);
    JobIndex* end = g_index + g_indexCount;
    // Lands on the first entry not below the key, so a function under several ids yields the
    // lowest; a null job matches nothing, as null is not indexed.
    JobIndex* at = std::lower_bound(g_index, end, key,
                                    [](const JobIndex& e, std::uintptr_t k) { return e.job < k; });
    return (at != end && at->job == key) ? at->id : -1;
}

i32 LookupByJob(JobFn job) {
    i32 id = Job_Id_Of(job);
    if (id < 0) {
        Report_System_Error(11100, "INVALID Job(%x). ***PLEASE REGISTER***\n",
                            static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(job)));
    }
    return id;
}

JobFn LookupByID(i32 id) {
    const JobEntry* e = Find_Entry(id);
    // Both failures stop here; the dereference below depends on the report not returning.
    if (!e || !e->job) Report_System_Error(11102, "LookupByID Invalid ID[%d]", id);
    return e->job;
}

// Unlike LookupByID this accepts an id without a job, since the serializers come from the specs.
// The pointer leads into g_jobs and stays valid while the program runs.
const ArgSerializer* LookupSavArg0Ptr(i32 id) {
    const JobEntry* e = Find_Entry(id);
    if (!e) Report_System_Error(11402, "LookupSavArg0Ptr Invalid ID[%d] REGISTER SAVE PTR", id);
    return &e->arg0;
}

const ArgSerializer* LookupSavArg1Ptr(i32 id) {
    const JobEntry* e = Find_Entry(id);
    if (!e) Report_System_Error(11502, "LookupSavArg1Ptr Invalid ID[%d] REGISTER SAVE PTR", id);
    return &e->arg1;
}
