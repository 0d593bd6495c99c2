// The engine demo: opens the main window in an 800 x 600 16-bit window,
// draws colour bars into page 1 through the driver table, copies page 1 to
// the screen and runs the message loop until the window is closed. Without
// a display (headless backend) it writes the picture as a PNG and ends.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/engine.h"
#include "engine/display/display_core.h"
#include "engine/display/primitives.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "platform/backend.h"
#include "platform/message.h"
#include "platform/screen_capture.h"
#include "tools/syf_writer.h"

namespace {
constexpr VideoMode kDemoMode = 11;

LRESULT Demo_Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            std::printf("window closed\n");
            std::fflush(stdout);
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_SETFOCUS:
            // Surfaces may have been lost while the window was away.
            if (Driver_Table.Drv_Restore && Screen_Width) {
                Driver_Table.Drv_Restore();
                Driver_Table.Drv_Copy_Rect(0, 1, 0, 0, static_cast<i16>(Screen_Width - 1),
                                           static_cast<i16>(Screen_Height - 1));
            }
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

void Draw_Bars() {
    const DriverTable& d = Driver_Table;
    const int colours[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                               {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    const i32 barWidth = Screen_Width / 8;
    const i32 barHeight = Screen_Height * 2 / 3;
    for (int i = 0; i < 8; ++i)
        d.Drv_Fill_Rect(1, static_cast<i16>(i * barWidth), 0,
                        d.Drv_Make_Color(colours[i][0], colours[i][1], colours[i][2]),
                        static_cast<u16>(barWidth), static_cast<u16>(barHeight));
    // Below the bars: a grey ramp as an image, framed by outlines.
    const i32 rampHeight = Screen_Height - barHeight;
    std::vector<u16> ramp(static_cast<size_t>(Screen_Width) * rampHeight);
    for (i32 y = 0; y < rampHeight; ++y)
        for (i32 x = 0; x < Screen_Width; ++x) {
            i32 level = x * 256 / Screen_Width;
            ramp[static_cast<size_t>(y) * Screen_Width + x] = d.Drv_Make_Pixel(level, level, level);
        }
    Put_Image_Clipped(1, 0, 0, static_cast<i16>(Screen_Width - 1),
                      static_cast<i16>(Screen_Height - 1), 0, static_cast<i16>(barHeight),
                      ramp.data(), static_cast<u16>(Screen_Width), static_cast<u16>(rampHeight));
    Draw_Rect_Outline(1, 0, 0, static_cast<i16>(Screen_Width - 1),
                      static_cast<i16>(Screen_Height - 1), d.Drv_Make_Color(255, 255, 255));
    Draw_Rect_Outline_Half(1, 20, static_cast<i16>(barHeight + 20),
                           static_cast<i16>(Screen_Width - 21),
                           static_cast<i16>(Screen_Height - 21), d.Drv_Make_Color(255, 0, 0));
}

// Two lines of Latin and Korean text over the ramp: one from a .syf bitmap
// font (made here from an installed face, Hangul composed from its jamo),
// one from a system font.
void Draw_Text_Lines() {
    char folder[] = "/tmp/orla-demo-XXXXXX";
    if (!mkdtemp(folder)) return;
    std::string syfPath = std::string(folder) + "/DEMO.SYF";
    MemHandle syf = 0, gdi = 0;
    Set_Code_Page(949);
    if (Syf_From_Face("NanumGothic", 0, 16).save(syfPath)) Font_Load_SYF(syfPath.c_str(), &syf);
    std::remove(syfPath.c_str());
    rmdir(folder);
    Font_Create_GDI("NanumGothic", 16, &gdi, 0, 0);
    const i32 top = Screen_Height * 2 / 3 + 40;
    // Johab for the .syf font, code page 949 for the system font: "한글 텍스트".
    const char* lines[2] = {"Bitmap font: \xD0\x65\x8B\x69 \xC9\x42\xAF\x61\xCB\x61",
                            "System font: \xC7\xD1\xB1\xDB \xC5\xD8\xBD\xBA\xC6\xAE"};
    MemHandle fonts[2] = {syf, gdi};
    for (int i = 0; i < 2; ++i) {
        if (fonts[i] == 0) continue;
        Font_Record(fonts[i])->textColor =
            static_cast<i32>(Driver_Table.Drv_Make_Color(255, 255, 255));
        Set_Font_Page(fonts[i], 1);
        Set_Font_Flags(fonts[i], FONT_TRANSPARENT | FONT_PROPORTIONAL_ADVANCE | FONT_SHADOW);
        Set_Font_Cursor(fonts[i], 40, top + 24 * i);
        Draw_Text(fonts[i], lines[i]);
        Font_Free(&fonts[i]);
    }
}

int Usage() {
    std::fprintf(stderr, "usage: orla-demo [--png FILE]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::string pngPath = "orla-demo.png";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc)
            pngPath = argv[++i];
        else
            return Usage();
    }
    u32 heapBytes = 0;
    if (!Engine_Init(&heapBytes, 4096, 4096, 4000, 2, 30, 1)) {
        std::fprintf(stderr, "orla-demo: the engine could not start\n");
        return 1;
    }
    ApplicationRecord app{Demo_Proc, nullptr, nullptr, "orla demo"};
    DisplayParams params{kDemoMode, &app, nullptr, 2, 0};
    if (!Create_Display(params)) {
        std::fprintf(stderr, "Video Initialize Error %s\n", Display_Error_Text);
        Engine_Shutdown();
        return 1;
    }
    Draw_Bars();
    Draw_Text_Lines();
    Driver_Table.Drv_Copy_Rect(0, 1, 0, 0, static_cast<i16>(Screen_Width - 1),
                               static_cast<i16>(Screen_Height - 1));
    int status = 0;
    if (std::strcmp(Platform_Backend().Name(), "headless") == 0) {
        ScreenPicture picture;
        if (Platform_Screen_Capture(&picture) && Platform_Write_Png(pngPath, picture)) {
            std::printf("wrote %s (%dx%d)\n", pngPath.c_str(), picture.width, picture.height);
        } else {
            std::fprintf(stderr, "orla-demo: cannot write %s\n", pngPath.c_str());
            status = 1;
        }
        Destroy_Display();
        PostMessageA(Get_Main_Window(), WM_CLOSE, 0, 0);
    } else {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Destroy_Display();
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    Engine_Shutdown();
    return status;
}
