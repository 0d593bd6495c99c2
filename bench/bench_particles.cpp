// One game tick of 100 particle batches of 64 trailing drops each and 50
// blur trails of capacity 16 on moving targets, through the scheduler,
// against a plain loop over arrays doing the same steps: each drop's
// straight step, its trail shift and new head pair, and each trail's record
// shift and new points. The batches loop, so each new cycle makes its
// trails again, giving back the last cycle's; the counter
// "allocating_ticks" counts the ticks after which the heap held another
// number of blocks (0: no tick keeps what it takes).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/ratio.h"
#include "core/defs/definitions.h"
#include "core/instance/instance_table.h"
#include "core/object/k2objchild.h"
#include "core/sched/job_registry.h"
#include "core/sched/scheduler.h"
#include "core/shell/shell_globals.h"
#include "effects/batch/batch_fximg.h"
#include "effects/blur/motion_blur.h"
#include "effects/fximg/fximg.h"
#include "engine/memory/heap.h"
#include "tools/formats/def_row_writer.h"

namespace {
// Start_World builds the game side once per process: heap, instance table, task ring, effect
// definitions, then 100 drop batches and 50 blurs started from static definition rows. After that,
// one game tick is a ProcessAllTasks pass followed by a GameTick step, and Plain_Tick does the
// comparable arithmetic on two vectors. Both sides keep their state from pass to pass, so the
// timings cover effects at every stage of their cycle and not just fresh ones. The game side lives
// in globals and outlasts each benchmark call, while the vectors are made anew for each call.
constexpr i32 kBatches = 100;
constexpr i32 kDrops = 64;
constexpr i32 kTrailPairs = 4;
constexpr i32 kBlurs = 50;
constexpr i32 kCapacity = 16;
constexpr i32 kBlurPoints = 4;
constexpr i32 kPath = 2000;
constexpr u16 kDropImage = 4104;

// A moving target with four blur points.
class Mover : public K2ObjChild {
  public:
    // Registers the object in the instance table, so Start_Inst_Table must have run before a Mover
    // is made.
    Mover() { instanceIndex = static_cast<i16>(New_Instance(this)); }
    i32 ShapeQueryA() override { return kBlurPoints; }
    // Writes three i16 values for each point, so out needs room for 3 * min(max, 4) values; a max
    // of 4 or more gives 4 points and 12 values.
    i32 BlurShape(void* out, i32 max, i32* n) override {
        *n = std::min(max, kBlurPoints);
        auto* p = static_cast<i16*>(out);
        for (i32 k = 0; k < *n * 3; ++k) p[k] = static_cast<i16>(k);
        return 1;
    }
    i32 IsMoving() override { return 1; }
};

// Only row 0 of each list is filled; row 1 stays zero from static initialisation. The static
// storage also keeps the list pointers handed to the effects valid for the whole process.
SFXDef Drop_Rows[2];
SFXDef Blur_Rows[2];

void Define(u16 id, const char* name) {
    const DefRow row = Effect_Row(id, name).i32_at(9, 1);
    Create_Definition(id, row.str().data(), static_cast<i32>(row.str().size()));
}

void Start_World() {
    Init_Mem(64 << 20, 128 << 20, 40000);
    Start_Inst_Table();
    Scheduler_Init(8192);
    GameTick = 0;
    AddTask(LookupByID(JOB_START_TASK), nullptr, nullptr, 0);
    Install_FXImg();
    Define(kDropImage, "DROP");
    Define(MOTION_BLUR_ID, "BLUR");
    SFXDef& drop = Drop_Rows[0];
    drop.Class_Tp = SFX_BATCH_ANIM;
    drop.Class_Vt = SFX_TRAIL_BLUR;
    drop.ID = kDropImage;
    drop.Time_LType = SFX_LOOP_DIE;
    drop.batchType = SFX_BATCH_TYPE_RAIN;
    drop.batchCount = kDrops;
    drop.batchSpeed = 1;
    drop.randomSize = 200;
    drop.randomSizeY = 20;
    drop.SizeY_S = kTrailPairs;
    drop.Size_S = 4;
    drop.PosE_X = kPath;
    SFXDef& blur = Blur_Rows[0];
    blur.Class_Tp = SFX_MOTION_BLUR;
    blur.Class_Ow = SFX_OWNER_THIS;
    blur.Time_LType = SFX_LOOP_DIE;
    blur.Intensity_S = kCapacity;
    blur.Intensity_E = 10;
    for (i32 b = 0; b < kBatches; ++b) {
        SFXStartInfo info{};
        info.list = Drop_Rows;
        info.position = Pack_XY(100 + b, 200);
        info.loopType = SFX_LOOP_DIE;
        StartSFXBatchAnim(info);
    }
    for (i32 b = 0; b < kBlurs; ++b) {
        SFXStartInfo info{};
        info.list = Blur_Rows;
        // Nothing here deletes the movers: each stays the target of its trail until the process
        // ends.
        info.owner = new Mover;
        info.ownerClass = SFX_OWNER_THIS;
        info.loopType = SFX_LOOP_DIE;
        StartSFXMotionBlur(info);
    }
}

struct PlainDrop {
    i16 at[3];
    i16 to[3];
    i32 done;
    i32 total;
    i16 trail[2 * kTrailPairs * 3];
};

struct PlainBlur {
    i16 history[kCapacity * kBlurPoints * 3];
    i32 inUse;
};

void Plain_Tick(std::vector<PlainDrop>& drops, std::vector<PlainBlur>& blurs) {
    for (PlainDrop& d : drops) {
        // A drop that has arrived spends one pass on the reset, without a step or a trail shift,
        // so a full cycle takes 2001 passes. Only x goes back to 0, because y and z start at 0 and
        // have 0 as their target. The check also keeps the divisor n below at 1 or more.
        if (d.done >= d.total) {
            d.done = 0;
            d.at[0] = 0;
            continue;
        }
        const i16 before[3] = {d.at[0], d.at[1], d.at[2]};
        const i32 n = d.total - d.done;
        // Dividing the distance left by the steps left lands the drop exactly on its target. With
        // 2000 units and 2000 steps, the first step is 2000 / 2000 = 1, the next 1999 / 1999 = 1,
        // and so on.
        for (i32 k = 0; k < 3; ++k) d.at[k] = static_cast<i16>(d.at[k] + (d.to[k] - d.at[k]) / n);
        ++d.done;
        // A pair is 6 values, or 12 bytes. The newest three pairs, 36 bytes, move one pair back
        // and the oldest is overwritten; the ranges overlap, hence memmove.
        std::memmove(&d.trail[6], &d.trail[0], (2 * kTrailPairs - 2) * 6);
        const float a = std::atan2(static_cast<float>(d.at[1] - before[1]),
                                   static_cast<float>(d.at[0] - before[0]));
        // The head pair lies 2 units to either side of the drop, across its direction of travel. A
        // step of (1, 0) gives a = 0, sx = 0 and cy = 2, so the points are (x, y - 2) and (x, y +
        // 2).
        const float sx = 2.0f * std::sin(a);
        const float cy = 2.0f * std::cos(a);
        d.trail[0] = static_cast<i16>(static_cast<i32>(d.at[0] + sx));
        d.trail[1] = static_cast<i16>(static_cast<i32>(d.at[1] - cy));
        d.trail[3] = static_cast<i16>(static_cast<i32>(d.at[0] - sx));
        d.trail[4] = static_cast<i16>(static_cast<i32>(d.at[1] + cy));
    }
    for (PlainBlur& b : blurs) {
        const size_t record = kBlurPoints * 3;
        std::memmove(&b.history[record], &b.history[0],
                     static_cast<size_t>(b.inUse) * record * sizeof(i16));
        for (i32 k = 0; k < kBlurPoints * 3; ++k) b.history[k] = static_cast<i16>(k + b.inUse);
        // Stopping at 15 keeps the shift above inside the array: 15 records of 12 values move to
        // places 12 to 191 of 192. On the first pass inUse is 0 and nothing moves.
        if (b.inUse < kCapacity - 1) ++b.inUse;
    }
}

void BM_ParticleTick(benchmark::State& state) {
    // The benchmark library may call this function several times while it settles the iteration
    // count, so the world must be started only once.
    static bool started = false;
    if (!started) {
        Start_World();
        started = true;
    }
    std::vector<PlainDrop> drops(kBatches * kDrops);
    for (PlainDrop& d : drops) {
        d = PlainDrop{};
        d.to[0] = kPath;
        d.total = kPath;
    }
    std::vector<PlainBlur> blurs(kBlurs, PlainBlur{});
    u32 before = Mem_Get_Used_Blocks();
    i32 allocatingTicks = 0;
    Run_With_Ratio(
        state,
        [&] {
            ProcessAllTasks();
            ++GameTick;
            const u32 now = Mem_Get_Used_Blocks();
            // Compares with the previous tick, not with the start: block counts of 500, 503, 503
            // add one tick. Blocks taken and given back within the same tick do not show.
            if (now != before) ++allocatingTicks;
            before = now;
        },
        [&] { Plain_Tick(drops, blurs); });
    state.counters["allocating_ticks"] = allocatingTicks;
    benchmark::DoNotOptimize(drops.data());
}
BENCHMARK(BM_ParticleTick);

}  // namespace
