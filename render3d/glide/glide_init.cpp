// Detection, start, the Glide window and the table the driver fills.
#include <cstdio>

#include "engine/display/driver_table.h"
#include "engine/textures/texture_memory.h"
#include "render3d/d3d/d3d_driver.h"
#include "render3d/glide/glide_driver.h"

// Shared by all the driver's sources. The bits in open tell how far the start has come:
// GLIDE_INITIALISED while the library is in use, GLIDE_WINDOW_OPEN while a window exists.
GlideDriverState Glide_State;
// The transforms fill these entries and the mesh entries light and draw from them, so a transform
// has to come before the draw that uses it.
TransformBuffer<GrVertex, GLIDE_VERTEX_BUFFER_SIZE> Glide_Vertex_Buffer;

namespace {

constexpr VideoMode MODE_640 = 2;
constexpr VideoMode MODE_800 = 5;
// The palette marker colour, the colour key of paletted textures.
constexpr u32 COLOUR_KEY = 0x42564c;

i32 No_Scene() {
    return 0;
}

// Called from Glide_Init only once a board is found, so a failed start leaves Driver_Table as it
// was.
void Fill_Table() {
    DriverTable& t = Driver_Table;
    t.Drv_Set_Mode = Glide_Set_Mode;
    t.Drv_Release_Mode = Glide_Release_Mode;
    t.Drv_Shutdown = Glide_Shutdown;
    t.Drv_Copy_Rect = Glide_Copy_Rect;
    t.Drv_Get_Image = Glide_Get_Image;
    t.Drv_Put_Image = Glide_Put_Image;
    t.Drv_Lock_Page = Glide_Lock_Page;
    t.Drv_Unlock_Page = Glide_Unlock_Page;
    // Suspending closes the window but keeps the library and the stored mode, which is what
    // Glide_Restore needs to open it again.
    t.Drv_Suspend = Glide_Release_Mode;
    t.Drv_Restore = Glide_Restore;
    t.Drv_Fill_Rect = Glide_Fill_Rect;
    t.Drv_Fill_Rect_Half = Glide_Fill_Rect_Half;
    t.Drv_Fill_Rect_Alpha = Glide_Fill_Rect_Alpha;
    t.Drv_Make_Color = D3D_Make_Color;
    t.Drv_Make_Pixel = Glide_Make_Pixel;
    t.Drv_Create_Texture = Glide_Create_Texture;
    t.Drv_Upload_Texture = Glide_Upload_Texture;
    t.Drv_Reset_Texture_State = Glide_Reset_Texture_State;
    t.Drv_Bind_Texture = Glide_Bind_Texture;
    t.Drv_Free_Texture = Glide_Free_Texture;
    t.Drv_Texture_Size = Glide_Texture_Size;
    // The buffer swap exchanges the two buffers.
    t.Drv_Flip_Swaps_Pages = Drv_Return_True;
    t.Drv_Set_Palette = Glide_Set_Palette;
    t.Drv_Set_Palette_Range = Glide_Set_Palette_Range;
    t.Drv_Transform_Vertices = Glide_Transform_Vertices;
    t.Drv_Transform_Vertices_Offset = Glide_Transform_Vertices_Offset;
    t.Drv_Transform_Vertices_Shatter = Glide_Transform_Vertices_Shatter;
    t.Drv_Transform_Vertices_Fling = Glide_Transform_Vertices_Fling;
    t.Drv_Draw_Mesh_Pass2 = Glide_Draw_Mesh_Pass2;
    t.Drv_Draw_Mesh_Pass3 = Glide_Draw_Mesh_Pass3;
    t.Drv_Draw_Triangle = Glide_Draw_Triangle;
    t.Drv_Draw_Fade_Quad = Glide_Draw_Fade_Quad;
    t.Drv_Draw_Sprite = Glide_Draw_Sprite;
    t.Drv_Present = Glide_Present;
    t.Drv_Clear_Z = Glide_Clear_Z;
    t.Drv_Set_Color = Glide_Set_Color;
    t.Drv_Set_Viewport = Glide_Set_Viewport;
    t.Drv_Set_Render_State = Glide_Set_Render_State;
    // There is no scene to open or close under this driver, so both entries just return a fixed
    // value.
    t.Drv_Begin_Scene = No_Scene;
    t.Drv_End_Scene = Drv_Return_True;
    t.Drv_Draw_Mesh_Flat = Glide_Draw_Mesh_Flat;
    t.Drv_Draw_Mesh = Glide_Draw_Mesh;
    t.Drv_Add_Faces = Glide_Add_Faces;
}

// Mode 0 passes through as resolution 0. Modes not listed give GR_RESOLUTION_NONE, which leaves
// the size to the window.
GrScreenResolution_t Resolution(VideoMode mode) {
    switch (mode) {
        case MODE_640:
            return GR_RESOLUTION_640x480;
        case MODE_800:
            return GR_RESOLUTION_800x600;
        case 0:
            return 0;
        default:
            return GR_RESOLUTION_NONE;
    }
}

// The states every window open starts from, in order. States 1 and 15 are
// not the driver's and change nothing.
constexpr u32 kOpenStates[][2] = {
    {6, 0},           {25, 0}, {1, 0}, {13, 0}, {5, 1}, {15, 0}, {16, 0xffffffffu},
    {12, COLOUR_KEY}, {10, 1}, {7, 1}, {4, 1},  {4, 3}};

// Puts the driver's own records back to their starting values first, then sends the states, so the
// records and the new window start out together.
void Fresh_Window_State() {
    GlideDriverState& s = Glide_State;
    s.textureCombine = 0;
    s.alphaSource = 1;
    s.depthState = -1;
    s.filterState = -1;
    Glide_Reset_Texture_State();
    // The texture unit passes its texel through.
    Glide.grTexCombine(GR_TMU0, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE,
                       GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_NONE, FXFALSE, FXFALSE);
    // The table order counts: state 4 is sent twice, first with 1 and then with 3.
    for (const auto& state : kOpenStates)
        Glide_Set_Render_State(static_cast<i32>(state[0]), state[1]);
}

// Does nothing without an open window, so callers need not check. Only the window bit is cleared;
// Glide itself stays initialised.
void Close_Window() {
    GlideDriverState& s = Glide_State;
    if (!(s.open & GLIDE_WINDOW_OPEN)) return;
    Glide.grSstWinClose();
    s.open &= ~GLIDE_WINDOW_OPEN;
}

// Closes the window in use before opening the new one. The result is zero when Glide could not
// open it.
FxBool Open_Window(VideoMode mode, i32 pageCount, i32 depthBuffers) {
    GlideDriverState& s = Glide_State;
    Close_Window();
    const GrScreenResolution_t resolution = Resolution(mode);
    if (pageCount == 0) return mode;
    GrScreenResolution_t first = resolution;
    if (s.sst96 && s.windowOption != 0) {
        // The window's own size first.
        first = GR_RESOLUTION_NONE;
        // At two bytes a pixel an 800 x 600 buffer takes 960,000 bytes. Two take 1,920,000 of the
        // 2,097,152 bytes in 2 MB, and a depth buffer would need another 960,000. Three buffers of
        // 640 x 480 take 1,843,200 and fit.
        s.depthBuffer = 1;
    } else if (mode == MODE_800 && pageCount >= 2 && depthBuffers && s.config.SSTs[0].fbRam == 2) {
        // Two 800 x 600 buffers leave no room for depth in 2 MB.
        depthBuffers = 0;
        s.depthBuffer = 0;
    } else {
        s.depthBuffer = 1;
    }
    const FxU32 window = static_cast<FxU32>(reinterpret_cast<std::uintptr_t>(s.window));
    FxBool opened = Glide.grSstWinOpen(window, first, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                                       GR_ORIGIN_UPPER_LEFT, pageCount, depthBuffers);
    // The second try, with the resolution of the mode asked for, when opening at the window's own
    // size failed.
    if (!opened && first == GR_RESOLUTION_NONE)
        opened = Glide.grSstWinOpen(window, resolution, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                                    GR_ORIGIN_UPPER_LEFT, pageCount, depthBuffers);
    if (!opened) return 0;
    Fresh_Window_State();
    s.open |= GLIDE_WINDOW_OPEN;
    // Recorded only after a successful open, so after a failure Glide_Restore still has the last
    // page count and mode that worked.
    s.pageCount = pageCount;
    s.mode = mode;
    return opened;
}

}  // namespace

// Asks for the board, then shuts Glide down and unloads the library again, so it must not run
// while the driver is started. modes needs room for two entries. The result is zero or less when
// no board can be used.
i32 Glide_Detect(i32* modes, i32* count) {
    GlideDriverState& s = Glide_State;
    *count = 0;
    if (!Glide_Load_Library()) return 0;
    i32 result = 0;
    // Counting the boards comes before grGlideInit, so Glide is not initialised on a machine that
    // has none.
    if (!Glide.grSstQueryBoards(&s.config)) {
        result = 0;
    } else if (s.config.num_sst <= 0) {
        result = s.config.num_sst;
    } else {
        Glide.grGlideInit();
        result = Glide.grSstQueryHardware(&s.config);
        if (result) {
            modes[(*count)++] = MODE_640;
            // 800 x 600 is offered only above 2 MB of frame buffer, where depth fits as well.
            if (s.config.SSTs[0].fbRam > 2) modes[(*count)++] = MODE_800;
        }
        Glide.grGlideShutdown();
    }
    Glide_Unload_Library();
    return result;
}

// Returns the number of boards, or 0 when the driver is already started, the library does not load
// or no board answers. The window handle is only kept here; Glide_Set_Mode opens on it.
i32 Glide_Init(HWND window, i32) {
    GlideDriverState& s = Glide_State;
    if (s.open & GLIDE_INITIALISED) return 0;
    if (!Glide_Load_Library()) return 0;
    Glide.grGlideInit();
    const FxBool queried = Glide.grSstQueryHardware(&s.config);
    char version[256] = {};
    Glide.grGlideGetVersion(version);
    // The board has to be selected before a window can be opened on it.
    if (s.config.num_sst > 0) Glide.grSstSelect(0);
    if (!queried || s.config.num_sst <= 0) {
        // Nothing to draw on: let the library go for the next driver.
        Glide.grGlideShutdown();
        Glide_Unload_Library();
        return 0;
    }
    // This board type can draw in a window, so Open_Window tries the window's own size on it when
    // windowOption is set.
    s.sst96 = s.config.SSTs[0].type == GR_SSTTYPE_SST96 ? 1 : 0;
    s.open |= GLIDE_INITIALISED;
    s.window = window;
    Fill_Table();
    // Values the plain transforms do not write. Alpha stays opaque until the lighting or a fading
    // transform sets it, and with oow at 1 the texture coordinates need no division by depth.
    for (GrVertex& v : Glide_Vertex_Buffer.entry) {
        v.a = 255.0f;
        v.oow = 1.0f;
    }
    return s.config.num_sst;
}

// Opens the window and then sets the drawing state. These calls need an open window, and they come
// after the states Open_Window has sent. Returns 0 when the window does not open.
i32 Glide_Set_Mode(VideoMode mode, i32 pageCount) {
    GlideDriverState& s = Glide_State;
    const FxBool opened = Open_Window(mode, pageCount, 1);
    // Written before the result is known, so the text is ready for the caller when the open fails.
    std::snprintf(Display_Error_Text, sizeof Display_Error_Text, "VOODOO Set VMode error, %d",
                  pageCount);
    if (!opened) return 0;
    Glide.grDepthBufferMode(GR_DEPTHBUFFER_ZBUFFER);
    Glide.grDepthBufferFunction(GR_CMP_LEQUAL);
    // The largest 16-bit depth: under the less-or-equal test every depth passes against it.
    s.depthClear = 0xffff;
    Glide.grDepthMask(FXTRUE);
    Glide.grCullMode(GR_CULL_NEGATIVE);
    Glide.grTexFilterMode(GR_TMU0, GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR);
    Glide.grAlphaTestFunction(GR_CMP_ALWAYS);
    // The usual mix by source alpha: at alpha 128 about half of the new colour and half of the
    // old.
    Glide.grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE,
                               GR_BLEND_ZERO);
    Glide.grGammaCorrectionValue(1.0f);
    Glide.grDitherMode(GR_DITHER_DISABLE);
    Screen_Format = 2;
    return opened;
}

// Returns 1 whether or not there was a window to close. The mode and page count stay recorded for
// Glide_Restore.
i32 Glide_Release_Mode() {
    if (Glide_State.open & GLIDE_INITIALISED) Close_Window();
    return 1;
}

// Opens the window again from the recorded mode and page count. The result is 1 whatever
// Glide_Set_Mode returned.
i32 Glide_Restore() {
    Glide_Set_Mode(Glide_State.mode, Glide_State.pageCount);
    return 1;
}

// The order matters: the window and Glide are closed through entries that Glide_Unload_Library
// then clears. With open back at 0, Glide_Init can start the driver again.
void Glide_Shutdown() {
    GlideDriverState& s = Glide_State;
    if (!(s.open & GLIDE_INITIALISED)) return;
    Close_Window();
    Glide.grGlideShutdown();
    Glide_Unload_Library();
    s.open = 0;
}

i32 Glide_TexMinAddress() {
    return static_cast<i32>(Glide.grTexMinAddress(GR_TMU0));
}

i32 Glide_TexMaxAddress() {
    return static_cast<i32>(Glide.grTexMaxAddress(GR_TMU0));
}

// Hands the texture unit's address range to the texture memory. Both addresses come from the
// library, so it must be loaded and initialised by then.
void Glide_Tex_Mem_Start() {
    Glide_Tex_Mem_Init(Glide_TexMinAddress(), Glide_TexMaxAddress());
}
