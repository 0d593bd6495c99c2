#include "tools/demo/demo_run.h"

#include <cstdio>
#include <cstring>

#include "engine/base/engine.h"
#include "engine/base/engine_clock.h"
#include "engine/display/display_core.h"
#include "engine/display/driver_table.h"
#include "engine/input/mouse_api.h"
#include "engine/text/string_cache.h"
#include "engine/textures/texture.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "platform/screen_capture.h"
#include "tools/demo/demo_cursor.h"
#include "tools/demo/demo_model.h"
#include "tools/demo/demo_scene.h"

namespace {

constexpr VideoMode kDemoMode = 11;
// Engine frames per animation step of the sprites, the cursor and the model.
constexpr i32 kSpriteFrames = 6;
constexpr i32 kCursorFrames = 8;
constexpr i32 kModelFrames = 2;

DemoPresenter* g_presenter = nullptr;

LRESULT Demo_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            std::printf("window closed\n");
            std::fflush(stdout);
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            if (Mouse_Device) Mouse_Device->Deactivate();
            PostQuitMessage(0);
            return 0;
        case WM_SETFOCUS:
            // Surfaces may have been lost while the window was away.
            if (Driver_Table.Drv_Restore && Screen_Width) Driver_Table.Drv_Restore();
            if (Mouse_Device) Mouse_Device->Activate();
            if (g_presenter) g_presenter->Invalidate();
            return 0;
        case WM_KILLFOCUS:
            if (Mouse_Device) Mouse_Device->Deactivate();
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Dispatches the waiting messages; false once WM_QUIT came.
bool Pump_Messages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return false;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

// The window loop: one picture per engine frame, messages in between.
void Run_Window(DemoScene* scene, DemoPresenter* presenter) {
    i32 shown = -1, step = 0, key = -1;
    while (Pump_Messages()) {
        Timer_Tick();
        const i32 frame = Timer_Frames_Since(0, 0);
        if (frame == shown) {
            Sleep(1);
            continue;
        }
        shown = frame;
        const DemoBox anim = Demo_Anim_Box();
        const bool stepped = frame / kSpriteFrames != step;
        if (stepped) {
            step = frame / kSpriteFrames;
            Demo_Animate(scene, step);
        }
        if (frame % kCursorFrames == 0) Mouse_Animate();
        const DemoBox none{0, 0, -1, -1};
        DemoBox model = none;
        if (scene->model && frame / kModelFrames != key) {
            key = frame / kModelFrames;
            Demo_Draw_Model(scene, DEMO_MODEL_FIRST_KEY + key);
            model = Demo_Model_Box();
        }
        presenter->Present({stepped ? anim : none, model});
    }
}

// One frame with the cursor where the pointer starts, written as a PNG.
bool Write_Picture(DemoPresenter* presenter, const std::string& path) {
    presenter->Present({});
    ScreenPicture picture;
    if (!Platform_Screen_Capture(&picture) || !Platform_Write_Png(path, picture)) {
        std::fprintf(stderr, "orla-demo: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s (%dx%d)\n", path.c_str(), picture.width, picture.height);
    return true;
}

// Takes down the display; the window's last messages are handled first,
// and the driver copies of textures and cached strings go before it.
void End_Display() {
    String_Cache_Free();
    Texture_Flush_Driver();
    if (IsWindow(Get_Main_Window())) PostMessageA(Get_Main_Window(), WM_CLOSE, 0, 0);
    Pump_Messages();
    Destroy_Display();
    Pump_Messages();
}

ApplicationRecord g_app{Demo_Proc, nullptr, nullptr, "orla demo"};

// A 3D renderer when one is there (RENDER3D and option.ini choose as in the
// game), else the 2D driver.
bool Open_Display() {
    const i32 use3D = Select_Renderer(Driver_Mode_Lists) != DRIVER_NONE ? 1 : 0;
    return Create_Display(DisplayParams{kDemoMode, &g_app, nullptr, 2, use3D}) != nullptr;
}

const char* Renderer_Name() {
    switch (Get_Driver_Type()) {
        case DRIVER_GLIDE:
            return "Glide";
        case DRIVER_DIRECT3D:
            return "Direct3D";
        case DRIVER_SOFTWARE:
            return "software 3D";
        default:
            return "2D";
    }
}

}  // namespace

int Demo_Run(const DemoOptions& options) {
    u32 heapBytes = 0;
    // Every key of a motion read from an .X file is a block of its own.
    if (!Engine_Init(&heapBytes, 4096, 4096, 8000, 2, DEMO_FPS, 1)) {
        std::fprintf(stderr, "orla-demo: the engine could not start\n");
        return 1;
    }
    DemoScene scene;
    std::string error;
    int status = 1;
    if (!Demo_Open_Data(&scene, options.dataDir, &error)) {
        std::fprintf(stderr, "orla-demo: %s\n", error.c_str());
        Demo_Close(&scene);
        Engine_Shutdown();
        return 1;
    }
    if (!Open_Display()) {
        std::fprintf(stderr, "Video Initialize Error %s\n", Display_Error_Text);
        Demo_Close(&scene);
        Engine_Shutdown();
        return 1;
    }
    if (!Demo_Load(&scene, &error) ||
        (Get_Driver_Type() != DRIVER_NONE && !Demo_Load_Model(&scene, &error))) {
        std::fprintf(stderr, "orla-demo: %s\n", error.c_str());
    } else if (!Demo_Mouse_Start(&scene.cursor, Get_Main_Window())) {
        std::fprintf(stderr, "orla-demo: the mouse could not be created\n");
    } else {
        Demo_Draw_Page(&scene);
        DemoPresenter presenter(scene.cursor.width, scene.cursor.height);
        g_presenter = &presenter;
        // Everything is loaded and the mouse follows from here on.
        std::printf("renderer: %s\n", Renderer_Name());
        std::fflush(stdout);
        if (std::strcmp(Platform_Backend().Name(), "headless") == 0) {
            status = Write_Picture(&presenter, options.pngPath) ? 0 : 1;
        } else {
            Run_Window(&scene, &presenter);
            status = 0;
        }
        g_presenter = nullptr;
        Demo_Mouse_Stop();
    }
    End_Display();
    Demo_Close(&scene);
    Engine_Shutdown();
    return status;
}
