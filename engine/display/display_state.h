// Display state shared by the display parts and the game: the video modes,
// the screen-wide globals, the renderer state and the table of function
// entries through which all drawing goes.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "render3d/math/matrix.h"
#include "render3d/math/mesh.h"

class Texture;

// A video mode number 1..12 (0: no mode).
using VideoMode = i32;

// Driver numbers as Get_Driver_Type returns them.
constexpr i32 DRIVER_NONE = 0;
constexpr i32 DRIVER_GLIDE = 1;
constexpr i32 DRIVER_DIRECT3D = 2;
constexpr i32 DRIVER_SOFTWARE = 3;

// The modes a 3D driver detected.
struct DriverModeList {
    i32 available;
    i32 modes[10];
    i32 count;
};

// A driver's own texture record (a texture surface, a board texture, a
// software texture); only the driver that made it looks inside.
using DriverTexture = void;

// The drawing entries, 2D part first, in their fixed order. Every entry
// starts empty; the bound driver fills them. Coordinates of the 2D entries
// are 16-bit: x and y signed, widths and heights unsigned.
struct DriverTable {
    i32 (*Drv_Set_Mode)(VideoMode mode, i32 pageCount) = nullptr;
    i32 (*Drv_Release_Mode)() = nullptr;
    void (*Drv_Shutdown)() = nullptr;
    i32 (*Drv_Copy_Rect)(i32 dstPage, i32 srcPage, i16 x0, i16 y0, i16 x1, i16 y1) = nullptr;
    i32 (*Drv_Fill_Rect)(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h) = nullptr;
    void (*Drv_Fill_Rect_Half)(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h) = nullptr;
    void (*Drv_Fill_Rect_Alpha)(i32 page, i16 x, i16 y, i32 alpha, u32 colour, u16 w,
                                u16 h) = nullptr;
    void (*Drv_Put_Image)(i32 page, i16 x, i16 y, const u16* pixels, u16 w, u16 h) = nullptr;
    void (*Drv_Get_Image)(i32 page, i16 x, i16 y, u16* buffer, u16 w, u16 h) = nullptr;
    i32 (*Drv_Lock_Page)(i32 page, i32* pitch) = nullptr;
    i32 (*Drv_Unlock_Page)(i32 page) = nullptr;
    i32 (*Drv_Suspend)() = nullptr;
    i32 (*Drv_Restore)() = nullptr;
    u32 (*Drv_Make_Color)(i32 r, i32 g, i32 b) = nullptr;
    u16 (*Drv_Make_Pixel)(i32 r, i32 g, i32 b) = nullptr;

    // Palette entries 0xFFRRGGBB.
    void (*Drv_Set_Palette_Range)(const u32* palette, i32 first, i32 last) = nullptr;

    void (*Drv_Clear_Z)() = nullptr;
    i32 (*Drv_Present)() = nullptr;
    i32 (*Drv_Set_Viewport)(i32 x0, i32 y0, i32 x1, i32 y1) = nullptr;
    i32 (*Drv_Draw_Triangle)(MeshVertex* a, MeshVertex* b, MeshVertex* c) = nullptr;
    void (*Drv_Draw_Fade_Quad)(MeshVertex* p1, MeshVertex* p2, MeshVertex* p3, MeshVertex* p4,
                               float r, float g, float b, float alpha1, float alpha2) = nullptr;
    void (*Drv_Set_Color)(float r, float g, float b, i32 lit) = nullptr;
    i32 (*Drv_Begin_Scene)() = nullptr;
    i32 (*Drv_Draw_Mesh_Flat)(MeshVertex* vertices, i32 vertexCount, const u16* indices,
                              i32 indexCount) = nullptr;
    void (*Drv_Draw_Mesh)(MeshVertex* vertices, i32 vertexCount, const Vec3* normals,
                          i32 normalCount, const MeshFace* faces, i32 faceCount,
                          Texture* texture) = nullptr;
    void (*Drv_Add_Faces)(MeshVertex* vertices, i32 vertexCount, const Vec3* normals,
                          i32 normalCount, const MeshFace* faces, i32 faceCount) = nullptr;
    i32 (*Drv_End_Scene)() = nullptr;
    i32 (*Drv_Flush_Faces)() = nullptr;
    i32 (*Drv_Draw_Quad)(MeshVertex* a, MeshVertex* b, MeshVertex* c, MeshVertex* d) = nullptr;
    i32 (*Drv_Set_Render_State)(i32 state, u32 value) = nullptr;
    // address: the texture-memory window start (0 under Direct3D).
    DriverTexture* (*Drv_Create_Texture)(i32 width, i32 height, i32 format, std::uintptr_t address,
                                         i32 palette, i32 kind) = nullptr;
    i32 (*Drv_Flip_Swaps_Pages)() = nullptr;
    i32 (*Drv_Texture_Size)(i32 width, i32 height, i32 format) = nullptr;
    i32 (*Drv_Upload_Texture)(DriverTexture* texture, const void* pixels, i32 flag) = nullptr;
    i32 (*Drv_Reset_Texture_State)() = nullptr;
    i32 (*Drv_Bind_Texture)(DriverTexture* texture) = nullptr;
    void (*Drv_Free_Texture)(DriverTexture* texture) = nullptr;
    i32 (*Drv_Draw_Sprite)(DriverTexture* texture, i32 x, i32 y) = nullptr;
    i32 (*Drv_Draw_Sprite_Part)(DriverTexture* texture, i32 x0, i32 y0, i32 x1, i32 y1, i32 x,
                                i32 y) = nullptr;
    void (*Drv_Set_Palette)(const u32* palette) = nullptr;
    // The transform entries store the address of the driver's transformed
    // vertices through out.
    void (*Drv_Transform_Vertices)(const Matrix34* m, MeshVertex* vertices, void** out,
                                   i32 count) = nullptr;
    void (*Drv_Transform_Vertices_Offset)(MeshVertex* vertices, void** out, i32 count) = nullptr;
    void (*Drv_Transform_Vertices_Shatter)(const Matrix34* m, MeshVertex* vertices, void** out,
                                           const MeshFace* faces, i32 faceCount,
                                           i32 seed) = nullptr;
    void (*Drv_Transform_Vertices_Fling)(const Matrix34* m, MeshVertex* vertices, void** out,
                                         i32 count, i32 key, i32 variant) = nullptr;
    void (*Drv_Draw_Mesh_Pass2)(MeshVertex* vertices, i32 vertexCount, const Vec3* normals,
                                i32 normalCount, const MeshFace* faces, i32 faceCount,
                                Texture* texture) = nullptr;
    void (*Drv_Draw_Mesh_Pass3)(MeshVertex* vertices, i32 vertexCount, const Vec3* normals,
                                i32 normalCount, const MeshFace* faces, i32 faceCount,
                                Texture* texture) = nullptr;

    // The texture-memory pair, bound beside the table with the 3D driver.
    i32 (*Tex_Mem_Load)(Texture* texture) = nullptr;
    void (*Tex_Mem_Evict)(Texture* texture) = nullptr;
};

extern DriverTable Driver_Table;

// Screen-wide display state; all zero until the display is created.
extern i32 Screen_Width;
extern i32 Screen_Height;
extern i32 Page_Count;
// One pixel pointer per page: the page's first pixel while it is locked,
// null otherwise.
extern u8** Page_Table;
extern i32 Page_Pitch;
extern i32 Screen_Format;
// The engine's main window: null until the display is created; never cleared.
extern HWND Main_Window;
extern VideoMode Current_Mode;
extern RECT Window_Rect;
extern char Display_Error_Text[104];
// Glide, Direct3D, software.
extern DriverModeList Driver_Mode_Lists[3];

// Renderer state.
extern i32 Driver_Type;
extern i32 Hardware_3D;
extern i32 Paletted_Textures_Available;
extern i32 Palettes_Have_Alpha;

// Width, height, bits per pixel and full-screen flag of a mode; 1 for modes
// 1..12, else 0 with the outputs untouched.
i32 Get_Mode_Info(VideoMode mode, i32* width, i32* height, i32* bits, i32* fullScreen);
VideoMode Get_Video_Mode();
HWND Get_Main_Window();
i32 Get_Driver_Type();
i32 Is_3D_Driver();
// Whether the driver's detected mode list holds the mode; Glide is taken at
// its word for mode 5 unless strict.
i32 Is_Mode_Supported(i32 driver, VideoMode mode, i32 strict);
