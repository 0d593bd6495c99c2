// Loads arbitrary bytes as a .MDL model, then walks what was loaded the way
// drawing does: every frame posed and every triangle collected.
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
#include "tests/fuzz/fuzz_work_dir.h"

namespace {
// The model goes to a folder of its own, named by absolute path: libFuzzer
// reads corpus folders by relative path, so the working folder stays put.
std::string g_path;

bool Setup() {
    g_path = fuzz::Make_Work_Dir("mdl") + "/FUZZ";
    return Init_Mem(64 << 20, 64 << 20, 60000) != 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    static auto triangles = std::make_unique<TriangleList>();
    if (!ready) std::abort();
    FILE* f = std::fopen((g_path + ".MDL").c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    // Texture coordinates are converted for each kind of driver in turn.
    Driver_Type = static_cast<i32>(size % 4);
    Model* model = Model_Load_MDL(g_path.c_str());
    Driver_Type = DRIVER_NONE;
    if (!model) return 0;
    triangles->count = 0;
    model->root->Collect_Triangles(triangles.get());
    if (MatrixStack.top != 0 || triangles->count > MODEL_MAX_TRIANGLES) std::abort();
    Model_Free(model);
    Free_Mem(model);
    return 0;
}
