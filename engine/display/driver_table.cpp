/*
 * Picks a 3D driver, binds it into Driver_Table and keeps the state that goes with the choice.
 * Select_Renderer takes the wish from the environment or option.ini, runs detection and yields a
 * driver number, which Bind_Renderer then uses to initialise that slot of Renderers_3D. Binding
 * sets Driver_Type and Hardware_3D, and Reset_Renderer_State puts both back. The scene helpers and
 * Clear_Screen call through the bound table, so they need a completed binding.
 */
#include "engine/display/driver_table.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "engine/display/pixel_format.h"
#include "engine/textures/texture_memory.h"
#include "render3d/d3d/d3d_driver.h"
#include "render3d/glide/glide_driver.h"
#include "render3d/soft/soft3d_driver.h"

// The drivers built into the program.
Renderer3D Renderers_3D[4] = {
    {},
    {Glide_Detect, Glide_Init, Glide_Tex_Mem_Load, Glide_Tex_Mem_Evict, Glide_Tex_Mem_Start},
    {D3D_Detect, D3D_Init, D3D_Tex_Mem_Load, D3D_Tex_Mem_Evict, nullptr},
    {Soft3D_Detect, Soft3D_Init, Soft3D_Tex_Mem_Load, Soft3D_Tex_Mem_Evict, Soft3D_Tex_Mem_Start}};
i32 IndexedVertices = 1;

namespace {
// The option.ini values 0..3 as driver numbers: automatic, Direct3D,
// software, Glide.
constexpr i32 kOptionDriver[4] = {DRIVER_NONE, DRIVER_DIRECT3D, DRIVER_SOFTWARE, DRIVER_GLIDE};

// The lists start at driver 1, so Glide (1) uses lists[0] and DRIVER_NONE must not be passed. An
// empty slot records 0 as available and leaves modes and count untouched.
i32 Detect(DriverModeList* lists, i32 driver) {
    DriverModeList& list = lists[driver - 1];
    const Renderer3D& r = Renderers_3D[driver];
    list.available = r.Detect ? r.Detect(list.modes, &list.count) : 0;
    return list.available;
}

// An unknown value counts the same as an unset variable, so option.ini is still consulted.
i32 Forced_Driver() {
    const char* value = std::getenv("RENDER3D");
    if (!value) return DRIVER_NONE;
    if (strcasecmp(value, "VOODOO") == 0) return DRIVER_GLIDE;
    if (strcasecmp(value, "DIRECT3D") == 0) return DRIVER_DIRECT3D;
    if (strcasecmp(value, "SOFTWARE") == 0) return DRIVER_SOFTWARE;
    return DRIVER_NONE;
}
}  // namespace

i32 Read_Renderer_Option() {
    FILE* file = std::fopen("option.ini", "r");
    if (!file) return DRIVER_NONE;
    char text[64] = {};
    size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = 0;
    char* end = nullptr;
    long option = std::strtol(text, &end, 10);
    // Text without a leading number, or a number outside 0..3, means automatic: "2" selects
    // software, while "7" is treated as 0.
    if (end == text || option < 0 || option > 3) option = 0;
    return kOptionDriver[option];
}

i32 Select_Renderer(DriverModeList* lists) {
    i32 wanted = Forced_Driver();
    if (wanted == DRIVER_NONE) wanted = Read_Renderer_Option();
    if (wanted != DRIVER_NONE) {
        // A requested driver that is not detected skips the other hardware driver and goes
        // straight to the software fallback below.
        if (Detect(lists, wanted)) return wanted;
    } else {
        for (i32 driver : {DRIVER_GLIDE, DRIVER_DIRECT3D, DRIVER_SOFTWARE})
            if (Detect(lists, driver)) return driver;
    }
    return Detect(lists, DRIVER_SOFTWARE) ? DRIVER_SOFTWARE : DRIVER_NONE;
}

namespace {
// A driver with an address range cannot place textures until its manager
// has been started on that range.
bool Slot_Bindable(i32 driver, const Renderer3D& r) {
    // Direct3D is the one driver accepted without a manager start routine.
    if (!r.Init) return false;
    return driver == DRIVER_DIRECT3D || r.Tex_Mem_Init != nullptr;
}
}  // namespace

i32 Bind_Renderer(i32 driver, HWND window, i32 fullScreen) {
    if (driver < DRIVER_GLIDE || driver > DRIVER_SOFTWARE) return 0;
    const Renderer3D& r = Renderers_3D[driver];
    if (!Slot_Bindable(driver, r) || !r.Init(window, fullScreen)) return 0;
    // The texture pair is set after Init and before Tex_Mem_Init and the final check, which
    // requires both entries.
    Driver_Table.Tex_Mem_Load = r.Tex_Mem_Load;
    Driver_Table.Tex_Mem_Evict = r.Tex_Mem_Evict;
    if (r.Tex_Mem_Init) r.Tex_Mem_Init();
    Driver_Type = driver;
    // The flag is raised here but not lowered for software; Reset_Renderer_State lowers it.
    if (driver == DRIVER_GLIDE || driver == DRIVER_DIRECT3D) Hardware_3D = 1;
    return Check_Driver_Table();
}

void Reset_Renderer_State() {
    Driver_Type = DRIVER_NONE;
    Hardware_3D = 0;
    Paletted_Textures_Available = 1;
    Palettes_Have_Alpha = 1;
}

// The 2D entries are not part of this test, so 1 says nothing about locking or filling.
i32 Check_Driver_Table() {
    const DriverTable& t = Driver_Table;
    return t.Drv_Clear_Z && t.Drv_Present && t.Drv_Set_Viewport && t.Drv_Draw_Triangle &&
                   t.Drv_Set_Color && t.Drv_Begin_Scene && t.Drv_End_Scene && t.Drv_Bind_Texture &&
                   t.Tex_Mem_Load && t.Tex_Mem_Evict
               ? 1
               : 0;
}

bool Begin_Own_Scene() {
    if (Driver_Type != DRIVER_DIRECT3D || D3D_In_Scene || !Driver_Table.Drv_Begin_Scene)
        return false;
    Driver_Table.Drv_Begin_Scene();
    // Reports the state after the call: if the begin did not open a scene, the caller gets false
    // and End_Own_Scene stays idle. A scene that was already open also gives false, so it is left
    // to whoever opened it.
    return D3D_In_Scene != 0;
}

void End_Own_Scene(bool begun) {
    if (begun) Driver_Table.Drv_End_Scene();
}

void Clear_Screen() {
    // The corners are inclusive: a 640 by 480 screen gives 0, 0, 639, 479.
    Driver_Table.Drv_Set_Viewport(0, 0, Screen_Width - 1, Screen_Height - 1);
    Driver_Table.Drv_Clear_Z();
}

i32 Drv_Return_True() {
    return 1;
}

// This wrapper and the next exist because a table entry must match its pointer type exactly; one
// widens the result to 32 bits, the other narrows it to 16.
u32 DD_Make_Color_Entry(i32 r, i32 g, i32 b) {
    return DD_Make_Color(r, g, b);
}

u16 DD_Make_Pixel_Entry(i32 r, i32 g, i32 b) {
    return static_cast<u16>(DD_Make_Pixel(r, g, b));
}
