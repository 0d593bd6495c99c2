/*
 * Owns the DirectDraw object and the array of page surfaces, and gives callers access to their
 * pixels. DD_Create has to come first, since DD_SetDisplayMode fails without DD_Object; the latter
 * switches the mode, has DD_Create_Pages build the surfaces and picks the pixel routines for the
 * depth. Page 0 is the primary surface, page 1 is the back buffer when a flip chain is asked for,
 * and later pages are off-screen surfaces in system memory. Locking a page publishes its address
 * in Page_Table and unlocking takes it away again. Teardown runs the other way, surfaces before
 * the object.
 */
#include "engine/display/dd_pages.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/base/lib_error.h"
#include "engine/display/display_state.h"
#include "engine/display/page_routines.h"
#include "engine/memory/heap.h"

IDirectDraw4* DD_Object = nullptr;
HWND DD_Window = nullptr;
IDirectDrawClipper* DD_Clipper = nullptr;
IDirectDrawSurface4** DD_Pages = nullptr;
i32 DD_Page_Count = 0;
i32 DD_Page_Width = 0;
i32 DD_Page_Height = 0;
i32 Color_Key_Pixel = 0;
PagePutRoutine Page_Put_Routine = Page_Put_Nothing;
PagePutRoutine Page_Put_Transparent_Routine = Page_Put_Nothing;
PageGetRoutine Page_Get_Routine = Page_Get_Nothing;

namespace {
constexpr i32 kLibErrorDoubleLock = 50501;

// Text longer than Display_Error_Text is cut to fit, with the closing null kept.
__attribute__((format(printf, 1, 2))) void Error_Text(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(Display_Error_Text, sizeof Display_Error_Text, format, args);
    va_end(args);
}

// HRESULT is signed while %x wants an unsigned value; E_FAIL, for instance, prints as 80004005.
unsigned Hex(HRESULT result) {
    return static_cast<unsigned>(result);
}

DDSURFACEDESC2 Desc(DWORD flags, DWORD caps) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = flags | DDSD_CAPS;
    desc.ddsCaps.dwCaps = caps;
    return desc;
}

// The description names no pixel format, so DirectDraw gives the surface the format of the current
// display mode.
HRESULT Plain_Surface(i32 width, i32 height, DWORD caps, IDirectDrawSurface4** out) {
    DDSURFACEDESC2 desc = Desc(DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN | caps);
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    return DD_Object->CreateSurface(&desc, out, nullptr);
}

// Page 0 and, with a flip chain, page 1. 0 on failure (text written).
i32 Create_Front_Pages(i32 width, i32 height, i32 fullScreen, i32 surfaces3D, i32 flipChain) {
    HRESULT r;
    if (fullScreen) {
        DWORD caps = DDSCAPS_PRIMARYSURFACE | (surfaces3D ? DDSCAPS_3DDEVICE : 0);
        DDSURFACEDESC2 desc = Desc(0, caps);
        if (flipChain) {
            desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
            desc.dwBackBufferCount = 1;
            desc.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        }
        r = DD_Object->CreateSurface(&desc, &DD_Pages[0], nullptr);
        if (FAILED(r)) {
            if (r == DDERR_OUTOFVIDEOMEMORY)
                Error_Text("PrimarySurfaceA, OutofMemory(%x)", Hex(r));
            else
                Error_Text("DDrawPrimary Surface(%x)", Hex(r));
            return 0;
        }
        if (flipChain) {
            // The back buffer was made together with the primary surface. Fetching it adds a
            // reference, so page 1 is released like the other pages.
            DDSCAPS2 back{DDSCAPS_BACKBUFFER};
            r = DD_Pages[0]->GetAttachedSurface(&back, &DD_Pages[1]);
            if (FAILED(r)) {
                Error_Text("Error, Can't Get BackBuffer(%x)", Hex(r));
                return 0;
            }
        }
        return 1;
    }
    // In a window the primary surface cannot flip, so a flip chain is imitated by a separate page
    // 1. That page then carries the 3D capability instead of the primary.
    DWORD caps = DDSCAPS_PRIMARYSURFACE | (surfaces3D && !flipChain ? DDSCAPS_3DDEVICE : 0);
    DDSURFACEDESC2 desc = Desc(0, caps);
    r = DD_Object->CreateSurface(&desc, &DD_Pages[0], nullptr);
    if (FAILED(r)) {
        Error_Text("E:Can't c primary surface(%x)", Hex(r));
        return 0;
    }
    r = DD_Object->CreateClipper(0, &DD_Clipper, nullptr);
    if (FAILED(r)) {
        Error_Text("Error: create clipper(%x)", Hex(r));
        return 0;
    }
    // The primary surface covers the whole desktop; the clipper keeps blits to it inside the
    // visible part of the window.
    DD_Clipper->SetHWnd(0, DD_Window);
    DD_Pages[0]->SetClipper(DD_Clipper);
    if (flipChain) {
        r = Plain_Surface(width, height, DDSCAPS_3DDEVICE, &DD_Pages[1]);
        if (FAILED(r)) {
            Error_Text("E:Couldn'tCreateBackbuffer(%x)", Hex(r));
            return 0;
        }
    }
    return 1;
}

// Rejects a missing array, a number out of range and a slot that holds no surface.
bool Valid_Page(i32 page) {
    return DD_Pages && page >= 0 && page < DD_Page_Count && DD_Pages[page];
}
}  // namespace

// DD_Object and DD_Window are set only after every step has succeeded, so a failed call leaves the
// earlier values in place.
i32 DD_Create(HWND window, i32 ignored, i32 fullScreen, GUID* driver) {
    IDirectDraw* first = nullptr;
    if (FAILED(DirectDrawCreate(driver, &first, nullptr))) return 0;
    // Flipping the primary surface needs exclusive full-screen access; a windowed program shares
    // the display under the normal level.
    DWORD level = fullScreen
                      ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_FPUSETUP
                      : DDSCL_NORMAL | DDSCL_FPUSETUP;
    void* object = nullptr;
    if (FAILED(first->QueryInterface(IID_IDirectDraw4, &object))) {
        first->Release();
        return 0;
    }
    auto* dd4 = static_cast<IDirectDraw4*>(object);
    // The newer interface holds its own reference, so the first one can go whether or not the next
    // step succeeds.
    first->Release();
    if (FAILED(dd4->SetCooperativeLevel(window, level))) {
        dd4->Release();
        return 0;
    }
    DD_Object = dd4;
    DD_Window = window;
    return 1;
}

// Returns 1 on success, or 0 with the reason in Display_Error_Text.
i32 DD_SetDisplayMode(i32 mode, i32 pageCount, i32 surfaces3D, i32 flipChain) {
    if (!DD_Object) {
        Error_Text("Error DD_SetDisplayMode(..)");
        return 0;
    }
    i32 width = 0, height = 0, bits = 0, fullScreen = 0;
    if (!Get_Mode_Info(mode, &width, &height, &bits, &fullScreen)) {
        Error_Text("DD_SetDisplayMode(..),Get_Mode_Info(%d,%d,%d,%d,%d)", mode, width, height, bits,
                   fullScreen);
        return 0;
    }
    if (fullScreen) {
        if (FAILED(DD_Object->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height),
                                             static_cast<DWORD>(bits), 0, 0))) {
            Error_Text("SetDisplayMode Error1 ( %d x %d x %d )\n", width, height, bits);
            return 0;
        }
    } else {
        // A windowed mode keeps the desktop's size and sets only the mode's depth; the mode's
        // width and height then serve as the page size.
        i32 desktopWidth = GetSystemMetrics(SM_CXSCREEN);
        i32 desktopHeight = GetSystemMetrics(SM_CYSCREEN);
        if (FAILED(DD_Object->SetDisplayMode(static_cast<DWORD>(desktopWidth),
                                             static_cast<DWORD>(desktopHeight),
                                             static_cast<DWORD>(bits), 0, 0))) {
            Error_Text("DDraw SetDisplayMode Error2 ( %d x %d x %d )\n", desktopWidth,
                       desktopHeight, bits);
            return 0;
        }
    }
    if (!DD_Create_Pages(pageCount, width, height, fullScreen, surfaces3D, flipChain)) return 0;
    DD_Select_Fill_Routines(bits);
    // The sizes are stored after the pages exist, because DD_Create_Pages may call
    // DD_Release_Pages, which sets them to zero.
    DD_Page_Count = pageCount;
    DD_Page_Width = width;
    DD_Page_Height = height;
    return 1;
}

// Returns count, or 0 after releasing whatever surfaces had been made.
i32 DD_Create_Pages(i32 count, i32 width, i32 height, i32 fullScreen, i32 surfaces3D,
                    i32 flipChain) {
    // A flip chain puts its back buffer in page 1, so it needs at least two pages.
    if (count < 1 || (flipChain && count < 2)) {
        Error_Text("pageCount = %d", count);
        return 0;
    }
    // Pages of an earlier mode that no release took away go first.
    if (DD_Pages) DD_Release_Pages();
    DD_Pages = static_cast<IDirectDrawSurface4**>(
        New_Mem(static_cast<u32>(count) * sizeof(IDirectDrawSurface4*)));
    if (!DD_Pages) {
        Error_Text("!videoPage");
        return 0;
    }
    // Empty slots must be null: DD_Free_Pages releases each slot that is not, even when creation
    // stopped halfway.
    std::memset(DD_Pages, 0, static_cast<size_t>(count) * sizeof(IDirectDrawSurface4*));
    // Counted from here on, so that a failure below releases what was made.
    DD_Page_Count = count;
    if (!Create_Front_Pages(width, height, fullScreen, surfaces3D, flipChain)) {
        DD_Release_Pages();
        return 0;
    }
    for (i32 page = DD_Pages[1] ? 2 : 1; page < count; ++page) {
        // Page 1 gets here only without a flip chain. With surfaces3D it must then be usable as a
        // 3D render target, though it lies in system memory.
        DWORD caps = DDSCAPS_SYSTEMMEMORY | (page == 1 && surfaces3D ? DDSCAPS_3DDEVICE : 0);
        HRESULT r = Plain_Surface(width, height, caps, &DD_Pages[page]);
        if (FAILED(r)) {
            Error_Text("Can't Create SCRATCH_PAGE(%x)", Hex(r));
            DD_Release_Pages();
            return 0;
        }
    }
    // The pixel value depends on the surface's format, so it is found again each time pages are
    // made.
    Color_Key_Pixel = DD_Color_Match(DD_Pages[0], RGB(66, 86, 76));
    DDPIXELFORMAT format{};
    format.dwSize = sizeof format;
    HRESULT r = DD_Pages[count > 1 ? 1 : 0]->GetPixelFormat(&format);
    if (FAILED(r)) {
        Error_Text(" GetPixelFormat(%x)", Hex(r));
        DD_Release_Pages();
        return 0;
    }
    // The position of the red bits alone picks the layout: the low five bits give 4, bits 10 to 14
    // give 3 and bits 11 to 15 give 2.
    if (format.dwRBitMask == 0x001F)
        Screen_Format = 4;
    else if (format.dwRBitMask == 0x7C00)
        Screen_Format = 3;
    else if (format.dwRBitMask == 0xF800)
        Screen_Format = 2;
    return count;
}

// Goes from the last page down, so an attached back buffer is let go before the primary surface it
// belongs to. DD_Page_Count is left as it was; DD_Release_Pages clears it.
void DD_Free_Pages() {
    if (DD_Pages) {
        for (i32 page = DD_Page_Count - 1; page >= 0; --page) {
            if (DD_Pages[page]) DD_Pages[page]->Release();
            DD_Pages[page] = nullptr;
        }
        Free_Mem(DD_Pages);
    }
    DD_Pages = nullptr;
}

void DD_Release_Pages() {
    DD_Free_Pages();
    if (DD_Clipper) DD_Clipper->Release();
    DD_Clipper = nullptr;
    DD_Page_Count = 0;
    DD_Page_Width = 0;
    DD_Page_Height = 0;
}

void DD_Release() {
    DD_Release_Pages();
    // Repeats until the reference count is zero, so references taken elsewhere on the object are
    // dropped too. No pointer to it may be used afterwards.
    if (DD_Object)
        while (DD_Object->Release() > 0) {
        }
    DD_Object = nullptr;
}

// Switches the three pointers together, so that putting and getting agree on one pixel size. They
// change only for depths 0, 8 and 16.
void DD_Select_Fill_Routines(i32 bits) {
    if (bits == 0) {
        Page_Put_Routine = Page_Put_Nothing;
        Page_Put_Transparent_Routine = Page_Put_Nothing;
        Page_Get_Routine = Page_Get_Nothing;
    } else if (bits == 8) {
        Page_Put_Routine = Page_Put_8;
        Page_Put_Transparent_Routine = Page_Put_Transparent_8;
        Page_Get_Routine = Page_Get_8;
    } else if (bits == 16) {
        Page_Put_Routine = Page_Put_16;
        Page_Put_Transparent_Routine = Page_Put_Transparent_16;
        Page_Get_Routine = Page_Get_16;
    }
}

// The page must exist both as a surface and in Page_Table; the two have separate counts,
// DD_Page_Count and Page_Count. Returns 0 when the page cannot be locked. Each successful lock
// needs a DD_Unlock_Page before the next lock of that page.
i32 DD_Lock_Page(i32 page, i32* pitch) {
    if (!Valid_Page(page) || !Page_Table || page >= Page_Count) return 0;
    // A filled slot means the page is still locked.
    if (Page_Table[page]) Abort_With_Lib(kLibErrorDoubleLock);
    IDirectDrawSurface4* surface = DD_Pages[page];
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    HRESULT r = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    if (r == DDERR_SURFACELOST) {
        // A lost surface gets its memory back through Restore, but not its old picture. The lock
        // is then tried once more.
        if (FAILED(surface->Restore())) return 0;
        r = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    }
    if (FAILED(r)) return 0;
    Page_Table[page] = static_cast<u8*>(desc.lpSurface);
    // One pitch is shared by the whole display, so it describes the page locked last. Callers
    // holding several locks should use the pitch argument.
    Page_Pitch = desc.lPitch;
    if (pitch) *pitch = desc.lPitch;
    return 1;
}

// Returns a DirectDraw result, where 0 means success, unlike the 1 of DD_Lock_Page. The slot is
// cleared even if Unlock reports an error.
i32 DD_Unlock_Page(i32 page) {
    if (!Valid_Page(page)) return DDERR_INVALIDPARAMS;
    HRESULT r = DD_Pages[page]->Unlock(nullptr);
    if (Page_Table && page < Page_Count) Page_Table[page] = nullptr;
    return r;
}

i32 DD_Restore_Surfaces() {
    for (i32 page = 0; page < DD_Page_Count; ++page) {
        // After DD_Free_Pages the count can still be above zero while the array is gone.
        IDirectDrawSurface4* surface = DD_Pages ? DD_Pages[page] : nullptr;
        if (surface && surface->IsLost() == DDERR_SURFACELOST && FAILED(surface->Restore()))
            return 0;
    }
    return 1;
}

IDirectDraw4* Get_DirectDraw() {
    return DD_Object;
}
