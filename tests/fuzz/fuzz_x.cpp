// Reads arbitrary bytes as a text .X file with both loaders: as a model under
// each kind of driver, walked the way drawing does, and as a motion, alone
// and bound to the model read from the same bytes, posed at every frame.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/display/display_state.h"
#include "engine/memory/heap.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/models/model.h"
#include "render3d/models/model_draw.h"
#include "render3d/models/motion.h"
#include "render3d/models/x_load.h"

namespace {
// The file goes to a folder of its own, named by absolute path: libFuzzer
// reads corpus folders by relative path, so the working folder stays put.
std::string g_path;

bool Setup() {
    char pattern[] = "/tmp/torv-fuzz-x-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    g_path = std::string(pattern) + "/FUZZ";
    return Init_Mem(64 << 20, 64 << 20, 60000) != 0;
}

void Free_Motion(Motion3D* motion) {
    Motion3D_Destroy(motion);
    Free_Mem(motion);
}

void Play(Motion3D* motion) {
    for (i32 frame = -1; frame <= motion->frameCount && frame < 140; ++frame)
        motion->Set_Frame(frame);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    static auto triangles = std::make_unique<TriangleList>();
    if (!ready) std::abort();
    FILE* f = std::fopen((g_path + ".X").c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    // Texture coordinates are converted for each kind of driver in turn.
    Driver_Type = static_cast<i32>(size % 4);
    Model* model = Model_Load_X(g_path.c_str());
    Driver_Type = DRIVER_NONE;

    Motion3D* alone = X_Load_Motion(nullptr, g_path.c_str());
    if (alone) Free_Motion(alone);
    if (!model) return 0;
    triangles->count = 0;
    model->root->Collect_Triangles(triangles.get());
    if (MatrixStack.top != 0 || triangles->count > MODEL_MAX_TRIANGLES) std::abort();
    Motion3D* bound = X_Load_Motion(model, g_path.c_str());
    if (bound) {
        Play(bound);
        Free_Motion(bound);
    }
    Model_Free(model);
    Free_Mem(model);
    return 0;
}
