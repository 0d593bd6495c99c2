// Detection, start, mode set and the small state entries of the software
// 3D driver.
#include <algorithm>

#include "engine/base/lib_error.h"
#include "engine/display/dd_pages.h"
#include "engine/display/driver_table.h"
#include "engine/memory/heap.h"
#include "engine/textures/texture_memory.h"
#include "render3d/math/render_state_ids.h"
#include "render3d/soft/soft3d_driver.h"

// Connects the software renderer to the engine's driver table and holds the state its parts share.
// Soft3D_Init creates the display object, fills the table and reserves one block for texels; after
// that the engine reaches this driver through the table. The state entries only record values in
// Soft3D_State, which the queueing and scene code read later. Drawing goes to the scratch page,
// and Soft3D_Present copies that page to page 0.
Soft3DState Soft3D_State;

namespace {

constexpr i32 LIBERR_SOFT_PALETTE = 2000080;
constexpr i32 LIBERR_SOFT_PALETTE_RANGE = 2000081;

constexpr i32 STATE_FACE_KIND = 26;
constexpr i32 STATE_TRANSLUCENCY = 33;

// Presenting copies the scratch page rather than flipping, so the answer is 0.
i32 No_Flip_Swap() {
    return 0;
}
// Hidden faces are settled by sorting the queue from far to near, so there is no depth buffer to
// clear.
void No_Clear_Z() {}
i32 No_Flat_Mesh(MeshVertex*, i32, const u16*, i32) {
    return 0;
}
void No_Pass(MeshVertex*, i32, const Vec3*, i32, const MeshFace*, i32, Texture*) {}

void Fill_Table() {
    DriverTable& t = Driver_Table;
    // Runs first so that the assignments below win wherever both set an entry. Drv_Lock_Page,
    // Drv_Unlock_Page and Drv_Copy_Rect are not assigned below, though this driver calls them.
    Bind_DD_Page_Entries();
    t.Drv_Set_Mode = Soft3D_Set_Mode;
    t.Drv_Release_Mode = Soft3D_Release_Mode;
    t.Drv_Shutdown = Soft3D_Shutdown;
    t.Drv_Restore = DD_Restore_Surfaces;
    t.Drv_Make_Color = DD_Make_Color_Entry;
    t.Drv_Suspend = Drv_Return_True;
    t.Drv_Fill_Rect = Soft3D_Fill_Rect;
    t.Drv_Fill_Rect_Half = Soft3D_Fill_Rect_Half;
    t.Drv_Fill_Rect_Alpha = Soft3D_Fill_Rect_Alpha;
    t.Drv_Clear_Z = No_Clear_Z;
    t.Drv_Present = Soft3D_Present;
    t.Drv_Set_Viewport = Soft3D_Set_Viewport;
    t.Drv_Draw_Triangle = Soft3D_Draw_Triangle;
    t.Drv_Draw_Fade_Quad = Soft3D_Draw_Fade_Quad;
    t.Drv_Set_Color = Soft3D_Set_Color;
    t.Drv_Begin_Scene = Soft3D_Begin_Scene;
    t.Drv_Draw_Mesh_Flat = No_Flat_Mesh;
    t.Drv_Draw_Mesh = Soft3D_Draw_Mesh;
    t.Drv_Add_Faces = Soft3D_Add_Faces;
    t.Drv_End_Scene = Soft3D_End_Scene;
    t.Drv_Set_Render_State = Soft3D_Set_Render_State;
    t.Drv_Create_Texture = Soft3D_Create_Texture;
    t.Drv_Flip_Swaps_Pages = No_Flip_Swap;
    t.Drv_Texture_Size = Soft3D_Texture_Size;
    t.Drv_Upload_Texture = Soft3D_Upload_Texture;
    t.Drv_Reset_Texture_State = Soft3D_Reset_Texture_State;
    t.Drv_Bind_Texture = Soft3D_Bind_Texture;
    t.Drv_Free_Texture = Soft3D_Free_Texture;
    t.Drv_Draw_Sprite = Soft3D_Draw_Sprite;
    t.Drv_Set_Palette = Soft3D_Set_Palette;
    t.Drv_Set_Palette_Range = Soft3D_Set_Palette_Range;
    t.Drv_Transform_Vertices = Soft3D_Transform_Vertices;
    t.Drv_Transform_Vertices_Offset = Soft3D_Transform_Vertices_Offset;
    t.Drv_Transform_Vertices_Shatter = Soft3D_Transform_Vertices_Shatter;
    t.Drv_Transform_Vertices_Fling = Soft3D_Transform_Vertices_Fling;
    t.Drv_Draw_Mesh_Pass2 = No_Pass;
    t.Drv_Draw_Mesh_Pass3 = No_Pass;
}

}  // namespace

// The caller's array needs room for two entries; count is overwritten, not added to.
i32 Soft3D_Detect(i32* modes, i32* count) {
    modes[0] = 2;
    modes[1] = 5;
    *count = 2;
    return 1;
}

i32 Soft3D_Init(HWND window, i32 fullScreen) {
    if (!DD_Create(window, 0, fullScreen, nullptr)) return 0;
    Fill_Table();
    // A repeated start keeps the block it has, since texture records point into it.
    if (!Soft3D_State.textureMemory)
        Soft3D_State.textureMemory = static_cast<u8*>(New_Mem(SOFT3D_TEXTURE_MEMORY));
    return Soft3D_State.textureMemory ? 1 : 0;
}

i32 Soft3D_TexMinAddress() {
    return 0;
}

// The last valid offset, inclusive. Addresses are offsets from 0, and Soft3D_Create_Texture adds
// the block's base.
i32 Soft3D_TexMaxAddress() {
    return SOFT3D_TEXTURE_MEMORY - 1;
}

void Soft3D_Tex_Mem_Start() {
    // The + 1 turns the inclusive last address back into the block's full size.
    Soft3D_Tex_Mem_Init(Soft3D_TexMinAddress(), Soft3D_TexMaxAddress() + 1);
}

i32 Soft3D_Set_Mode(VideoMode mode, i32 pageCount) {
    // Everything is drawn into the scratch page first.
    if (pageCount < 2) return 0;
    if (!DD_SetDisplayMode(mode, pageCount, 0, 0)) return 0;
    // Set only once the mode is in place, so a refused mode leaves the earlier page selected.
    Raster_Flat_Page = SOFT3D_SCRATCH_PAGE;
    return 1;
}

i32 Soft3D_Release_Mode() {
    DD_Release_Pages();
    return 1;
}

void Soft3D_Shutdown() {
    Soft3D_Release_Mode();
    DD_Release();
    if (Soft3D_State.textureMemory) Free_Mem(Soft3D_State.textureMemory);
    // Cleared so that a second shutdown frees nothing and a later Soft3D_Init allocates again.
    Soft3D_State.textureMemory = nullptr;
}

i32 Soft3D_Present() {
    // Passes the last column and row, not the size: a 640 x 480 screen gives 639 and 479.
    return Driver_Table.Drv_Copy_Rect(0, SOFT3D_SCRATCH_PAGE, 0, 0,
                                      static_cast<i16>(Screen_Width - 1),
                                      static_cast<i16>(Screen_Height - 1));
}

// The viewport is kept inside the page, so the fills and the rasterizer
// never reach past it.
i32 Soft3D_Set_Viewport(i32 x0, i32 y0, i32 x1, i32 y1) {
    // Before a mode is set the size is 0 and the limit is the largest u16, so the casts below
    // cannot wrap. With a width of 640, an x1 of 700 becomes 639 and an x0 of -5 becomes 0.
    const i32 right = Screen_Width > 0 ? Screen_Width - 1 : 0xFFFF;
    const i32 bottom = Screen_Height > 0 ? Screen_Height - 1 : 0xFFFF;
    RasterViewport& v = Raster_Viewport;
    v.x0 = static_cast<u16>(std::clamp(x0, 0, right));
    v.y0 = static_cast<u16>(std::clamp(y0, 0, bottom));
    v.x1 = static_cast<u16>(std::clamp(x1, 0, right));
    v.y1 = static_cast<u16>(std::clamp(y1, 0, bottom));
    return 1;
}

i32 Soft3D_Set_Render_State(i32 state, u32 value) {
    Soft3DState& s = Soft3D_State;
    switch (state) {
        case STATE_FACE_KIND:
        case STATE_ALPHA_SOURCE:
            // Both states share one field, so the later write wins. Soft3D_Add_Faces copies it
            // into each face it queues.
            s.faceKind = static_cast<i32>(value);
            break;
        case STATE_BLEND_MODE:
            // Values other than 10 and 14 become 11. Select_Texture tests only for 10; the other
            // two leave the choice to the translucent flag.
            s.blendMode = value == 10 || value == 14 ? static_cast<u8>(value) : 11;
            break;
        case STATE_TRANSLUCENCY:
            s.translucent = static_cast<u8>(value & 0xFF);
            break;
        default:
            break;
    }
    return 1;
}

// Kept as floats and converted when a mesh is queued, so a change does not touch faces already
// waiting.
void Soft3D_Set_Color(float r, float g, float b, i32) {
    Soft3D_State.red = r;
    Soft3D_State.green = g;
    Soft3D_State.blue = b;
}

// Paletted textures do not exist under this driver.
void Soft3D_Set_Palette(const u32*) {
    Abort_With_Lib(LIBERR_SOFT_PALETTE);
}

void Soft3D_Set_Palette_Range(const u32*, i32, i32) {
    Abort_With_Lib(LIBERR_SOFT_PALETTE_RANGE);
}
