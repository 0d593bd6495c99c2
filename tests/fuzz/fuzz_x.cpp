// Reads arbitrary bytes as a text .X file with both loaders: as a model under
// each kind of driver, walked the way drawing does and drawn through the
// software 3D driver, plainly, shattered, flung and as a silhouette, and as a
// motion, alone and bound to the model read from the same bytes, posed and
// drawn at every frame.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/display/display_core.h"
#include "engine/display/display_state.h"
#include "engine/display/driver_table.h"
#include "engine/memory/heap.h"
#include "platform/message.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/models/model.h"
#include "render3d/models/model_draw.h"
#include "render3d/models/motion.h"
#include "render3d/models/x_load.h"
#include "tests/fuzz/fuzz_work_dir.h"

namespace {
// The file goes to a folder of its own, named by absolute path: libFuzzer
// reads corpus folders by relative path, so the working folder stays put.
std::string g_path;

LRESULT Window_Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(w, m, wp, lp);
}

// A headless 640 x 480 display under the software 3D driver.
bool Setup() {
    g_path = fuzz::Make_Work_Dir("x") + "/FUZZ";
    if (!Init_Mem(64 << 20, 64 << 20, 60000)) return false;
    setenv("TORV_BACKEND", "headless", 1);
    setenv("RENDER3D", "SOFTWARE", 1);
    static ApplicationRecord app{Window_Proc, nullptr, nullptr, "fuzz_x"};
    if (Select_Renderer(Driver_Mode_Lists) != DRIVER_SOFTWARE) return false;
    return Create_Display(DisplayParams{2, &app, nullptr, 2, 1}) != nullptr &&
           Get_Driver_Type() == DRIVER_SOFTWARE;
}

// Every way a model is drawn, at the screen's centre and across its corner.
void Draw(Model* model) {
    for (i32 mode : {MODEL_DRAW_NORMAL, MODEL_DRAW_SHATTER, MODEL_DRAW_FLING}) {
        ModelDrawMode = mode;
        Model_Draw(model, 320, 240, 10.0f);
        Model_Draw_Clipped(model, 0, 0, 99, 99, 0, 0, 10.0f);
    }
    ModelDrawMode = MODEL_DRAW_NORMAL;
    Model_Draw_Shadow(model, 0, 0, 639, 479, 320, 240, 10.0f);
    if (MatrixStack.top != 0) std::abort();
}

void Free_Motion(Motion3D* motion) {
    Motion3D_Destroy(motion);
    Free_Mem(motion);
}

void Play(Motion3D* motion, Model* model) {
    for (i32 frame = -1; frame <= motion->frameCount && frame < 140; ++frame) {
        motion->Set_Frame(frame);
        if (frame % 16 == 0) Draw(model);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = Setup();
    static auto triangles = std::make_unique<TriangleList>();
    if (!ready) std::abort();
    FILE* f = std::fopen((g_path + ".X").c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    // Texture coordinates are converted for each kind of driver in turn;
    // the model is drawn by the display's own.
    Driver_Type = static_cast<i32>(size % 4);
    Model* model = Model_Load_X(g_path.c_str());
    Driver_Type = DRIVER_SOFTWARE;

    Motion3D* alone = X_Load_Motion(nullptr, g_path.c_str());
    if (alone) Free_Motion(alone);
    if (!model) return 0;
    triangles->count = 0;
    model->root->Collect_Triangles(triangles.get());
    if (MatrixStack.top != 0 || triangles->count > MODEL_MAX_TRIANGLES) std::abort();
    Draw(model);
    Motion3D* bound = X_Load_Motion(model, g_path.c_str());
    if (bound) {
        Play(bound, model);
        Free_Motion(bound);
    }
    Model_Free(model);
    Free_Mem(model);
    return 0;
}
