// Opens arbitrary bytes as a .MDM motion, with and without skeleton tracks,
// and poses a small skeleton model with every frame of it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/memory/heap.h"
#include "render3d/models/model.h"
#include "render3d/models/motion.h"
#include "tests/fuzz/fuzz_work_dir.h"

namespace {
std::string g_path;
Model g_model;

bool Setup() {
    g_path = fuzz::Make_Work_Dir("mdm") + "/FUZZ";
    if (!Init_Mem(64 << 20, 64 << 20, 60000)) return false;
    // A root with every skeleton frame and one other frame as children.
    g_model.root = ModelFrame_Create();
    for (int i = 0; i <= SKELETON_SIZE; ++i) {
        ModelFrame* f = ModelFrame_Create();
        std::strcpy(f->name, i < SKELETON_SIZE ? SkeletonNames[i] : "arm");
        g_model.root->Add_Child(f);
    }
    Model_Compute_Draw_Order(&g_model);
    Model_Bind_Skeleton(&g_model);
    return true;
}

void Free_Motion(Motion3D* motion) {
    Motion3D_Destroy(motion);
    Free_Mem(motion);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    if (!ready) std::abort();
    FILE* f = std::fopen((g_path + ".MDM").c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    Motion3D* bound = Motion3D_Load(&g_model, g_path.c_str());
    if (bound) {
        for (i32 frame = -1; frame <= bound->frameCount && frame < 40; ++frame)
            bound->Set_Frame(frame);
        Matrix34 key;
        bound->Get_Key(&key);
        Free_Motion(bound);
    }
    Motion3D* shared = Motion3D_Open(g_path.c_str(), 1);
    if (shared) {
        for (i32 frame = -1; frame < 4; ++frame) Model_Apply_Shared_Motion(&g_model, shared, frame);
        Free_Motion(shared);
    }
    Model_Reset_Pose(&g_model);
    return 0;
}
