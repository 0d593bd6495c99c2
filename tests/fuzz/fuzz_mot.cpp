// Loads arbitrary bytes as a .MOT motion file and walks every shape of it;
// the first bytes also make a skeleton row whose motion is built and read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/defs/def_rows.h"
#include "core/defs/definitions.h"
#include "core/defs/skeleton.h"
#include "engine/memory/arena.h"
#include "engine/memory/heap.h"
#include "tests/fuzz/fuzz_fatal.h"
#include "tests/fuzz/fuzz_shapes.h"
#include "units/motion/motion_cache.h"

namespace {
std::string g_dir;

bool Setup() {
    g_dir = fuzz::Make_Work_Dir("mot");
    fuzz::Reject_On_Fatal_Report();
    LoadShape_Hook = fuzz::Load_Pool_Shape;
    if (!Init_Mem(100 << 20, 100 << 20, 60000)) return false;
    // The kind whose motion is loaded, with a shape scale.
    u8 row[BULLET_ROW_SIZE] = {0xB9, 0x0B};  // id 3001
    row[65] = 150;
    return Create_Definition(3001, row, BULLET_ROW_SIZE) == 1;
}

void Walk(const Motion* m) {
    // One past each count, in 64 bits: a skeleton motion's attack row counts
    // 2147483647 minors.
    for (i32 a = 0; a < 64 && a <= i64{m->GetActionCount()} + 1; ++a) {
        i32 minors = m->GetMinorCount(a);
        for (i32 n = 0; n < 64 && n <= i64{minors} + 1; ++n)
            for (i32 f = 0; f <= 2; ++f) m->GetShape(a, n, f);
        if (a >= 1 && a <= m->GetActionCount() && minors > 0) m->GetFrameCount(a, 1);
    }
}

void Skeleton(const std::uint8_t* data, std::size_t size) {
    if (size < SKELETON_ROW_SIZE) return;
    SkeletonRec record;
    Decode_Skeleton_Row(data, SKELETON_ROW_SIZE, &record);
    Motion* m = Create_Skeleton_Motion(1000 + data[0] % 200, &record);
    Walk(m);
    for (i32 n = 1; n <= DIRECT_ATTACK_SHAPES; ++n) m->GetDirectShape(3, n);
    for (i32 n = 1; n <= DIRECT_SHAPES - DIRECT_ATTACK_SHAPES; ++n) m->GetDirectShape(9, n);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    fuzz::InDir in(g_dir);
    FILE* f = std::fopen("FUZZ.MOT", "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    Arena_Create(0, 64 << 20);
    Arena_Enable(1);
    try {
        Motion* m = Get_Motion(3001, "FUZZ.MOT");
        if (m) Walk(m);
        Skeleton(data, size);
    } catch (const fuzz::Rejected&) {
    }
    Clear_Motion_Tables();
    Arena_Free_All();
    fuzz::PoolShape::Reset_Pool();
    return 0;
}
