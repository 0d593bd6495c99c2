// Choosing and binding the renderer, and the small entries shared by the
// drivers' tables.
#pragma once

#include "engine/display/display_state.h"

// What the renderer selection needs of a 3D driver. The driver fills its
// slot when it is built into the program; an empty slot is a driver that is
// not there: its detection answers "not available" and it cannot be bound.
struct Renderer3D {
    // Fills the driver's mode list (modes, count); nonzero when available.
    i32 (*Detect)(i32* modes, i32* count) = nullptr;
    // Fills the driver table; 1/0.
    i32 (*Init)(HWND window, i32 fullScreen) = nullptr;
    // The driver's texture-memory pair.
    i32 (*Tex_Mem_Load)(Texture* texture) = nullptr;
    void (*Tex_Mem_Evict)(Texture* texture) = nullptr;
    // Starts the texture-memory manager on the driver's address range;
    // Glide and software need it to be bound, Direct3D has no range.
    void (*Tex_Mem_Init)() = nullptr;
};

// Indexed by driver number (1 Glide, 2 Direct3D, 3 software; 0 unused).
extern Renderer3D Renderers_3D[4];

// How the transform entries laid out the driver's transformed-vertex
// buffer: 1 one element per mesh vertex, 0 three elements per face in face
// order. Each transform entry sets it; Drv_Draw_Mesh reads the buffer by it.
extern i32 IndexedVertices;

// The driver number option.ini asks for: 0 automatic, 1, 2 or 3.
i32 Read_Renderer_Option();
// The driver to bind (RENDER3D, then option.ini, then detection with the
// software driver as the fallback); 0 when none is available.
i32 Select_Renderer(DriverModeList* lists);
i32 Bind_Renderer(i32 driver, HWND window, i32 fullScreen);
void Reset_Renderer_State();
// 1 when the entries every 3D driver must fill, and the texture-memory pair
// bound with it, are set.
i32 Check_Driver_Table();
// Viewport to the whole screen, then the depth clear.
void Clear_Screen();

// Under Direct3D, drawing needs an open scene: begins one when none is open.
// True when it began one, which End_Own_Scene then ends.
bool Begin_Own_Scene();
void End_Own_Scene(bool begun);

// The entry that does nothing and returns 1.
i32 Drv_Return_True();
// DD_Make_Color and DD_Make_Pixel in the table's entry shapes.
u32 DD_Make_Color_Entry(i32 r, i32 g, i32 b);
u16 DD_Make_Pixel_Entry(i32 r, i32 g, i32 b);
