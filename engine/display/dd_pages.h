// The screen's pages as DirectDraw surfaces: creating and releasing them for
// a video mode, direct pixel access through Page_Table, the DirectDraw
// implementations of the 2D driver entries, the small surface routines for
// saving and restoring screen rectangles, and the 2D-only driver.
#pragma once

#include "platform/ddraw.h"
#include "platform/types.h"

// Page routines: move a pixel rectangle between memory (rows of width
// pixels, one after the other) and a locked page.
using PagePutRoutine = void (*)(i32 page, i16 x, i16 y, const void* pixels, u16 width, u16 height);
using PageGetRoutine = void (*)(i32 page, i16 x, i16 y, void* buffer, u16 width, u16 height);

extern IDirectDraw4* DD_Object;
extern HWND DD_Window;
extern IDirectDrawClipper* DD_Clipper;
extern IDirectDrawSurface4** DD_Pages;
extern i32 DD_Page_Count;
extern i32 DD_Page_Width;
extern i32 DD_Page_Height;
// The screen pixel of the colour-key colour RGB (66, 86, 76).
extern i32 Color_Key_Pixel;
extern PagePutRoutine Page_Put_Routine;
extern PagePutRoutine Page_Put_Transparent_Routine;
extern PageGetRoutine Page_Get_Routine;

// Page n's surface; null when n names no page.
inline IDirectDrawSurface4* DD_Page_Surface(i32 page) {
    if (!DD_Pages || page < 0 || page >= DD_Page_Count) return nullptr;
    return DD_Pages[page];
}

i32 DD_Create(HWND window, i32 ignored, i32 fullScreen, GUID* driver);
i32 DD_SetDisplayMode(i32 mode, i32 pageCount, i32 surfaces3D, i32 flipChain);
i32 DD_Create_Pages(i32 count, i32 width, i32 height, i32 fullScreen, i32 surfaces3D,
                    i32 flipChain);
void DD_Free_Pages();
void DD_Release_Pages();
void DD_Release();
void DD_Select_Fill_Routines(i32 bits);

i32 DD_Fill_Rect(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h);
void DD_Fill_Rect_Half(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h);
void DD_Put_Image(i32 page, i16 x, i16 y, const u16* pixels, u16 w, u16 h);
void DD_Get_Image(i32 page, i16 x, i16 y, u16* buffer, u16 w, u16 h);
i32 DD_Copy_Rect(i32 dstPage, i32 srcPage, i16 x0, i16 y0, i16 x1, i16 y1);
i32 DD_Restore_Surfaces();
i32 DD_Lock_Page(i32 page, i32* pitch);
i32 DD_Unlock_Page(i32 page);

// The pixel value the surface stores for a colour (-1: read the pixel at
// (0, 0) as it is); -1 when the surface cannot be locked.
i32 DD_Color_Match(IDirectDrawSurface4* surface, COLORREF colour);
IDirectDraw4* Get_DirectDraw();
IDirectDrawSurface4* DD_Create_Surface(i32 width, i32 height);
ULONG DD_Release_Surface(IDirectDrawSurface4* surface);
i32 DD_Save_Rect(IDirectDrawSurface4* surface, i32 page, i32 x, i32 y, i32 w, i32 h);
i32 DD_Restore_Rect(IDirectDrawSurface4* surface, i32 page, i32 x, i32 y, i32 w, i32 h);

// The 2D-only driver.
i32 Bind_Driver_2D(HWND window, i32 fullScreen);
// The page entries every DirectDraw-based driver shares: copy, put and get
// images, lock and unlock, and the screen pixel.
void Bind_DD_Page_Entries();
i32 DD2D_Set_Mode(i32 mode, i32 pageCount);
void DD2D_Shutdown();
