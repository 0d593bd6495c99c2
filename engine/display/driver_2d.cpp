// The 2D-only driver: the DirectDraw page routines and nothing else.
#include "engine/display/dd_pages.h"
#include "engine/display/display_state.h"
#include "engine/display/driver_table.h"
#include "engine/display/pixel_format.h"

i32 DD2D_Set_Mode(i32 mode, i32 pageCount) {
    return DD_SetDisplayMode(mode, pageCount, 0, 0);
}

void DD2D_Shutdown() {
    DD_Release();
}

// Sets the page entries alone, without creating or releasing anything; Bind_Driver_2D adds the
// mode, fill and colour entries on top.
void Bind_DD_Page_Entries() {
    DriverTable& t = Driver_Table;
    t.Drv_Copy_Rect = DD_Copy_Rect;
    t.Drv_Put_Image = DD_Put_Image;
    t.Drv_Get_Image = DD_Get_Image;
    t.Drv_Make_Pixel = DD_Make_Pixel_Entry;
    t.Drv_Lock_Page = DD_Lock_Page;
    t.Drv_Unlock_Page = DD_Unlock_Page;
}

// Every entry is in place before DD_Create runs, and its result is the return value. Suspending
// needs no work here, so that entry gets the stub that answers 1.
i32 Bind_Driver_2D(HWND window, i32 fullScreen) {
    DriverTable& t = Driver_Table;
    Bind_DD_Page_Entries();
    t.Drv_Set_Mode = DD2D_Set_Mode;
    t.Drv_Shutdown = DD2D_Shutdown;
    t.Drv_Fill_Rect = DD_Fill_Rect;
    t.Drv_Fill_Rect_Half = DD_Fill_Rect_Half;
    t.Drv_Make_Color = DD_Make_Color_Entry;
    t.Drv_Suspend = Drv_Return_True;
    t.Drv_Restore = DD_Restore_Surfaces;
    return DD_Create(window, 0, fullScreen, nullptr);
}
