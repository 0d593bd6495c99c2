// The Direct3D driver: the display-driver table on a Direct3D device that
// draws pre-transformed, pre-lit vertices into the DirectDraw pages, with a
// depth buffer, textures and blending. The engine transforms and lights
// every vertex itself; the device only rasterises.
#pragma once

#include "engine/display/display_state.h"
#include "platform/d3d.h"
#include "render3d/math/vertex_transform.h"
#include "render3d/models/model.h"

// The driver texture record.
struct D3DTexture {
    IDirectDrawSurface4* surface;
    IDirect3DTexture2* texture;  // null for a sprite surface
    i32 width;
    i32 height;
    i32 requestedFormat;
    i32 storedFormat;  // differs when 8-bit paletted pixels are converted
    i32 palette;
    i32 spriteSurface;  // 1: an off-screen surface blitted with a colour key
};

// The transformed-vertex buffer holds a shattered material of the largest
// model the loader accepts (three entries a face); the face queue every
// face of such a model.
constexpr i32 D3D_VERTEX_BUFFER_SIZE = 3 * MODEL_MAX_TRIANGLES;
constexpr i32 D3D_FACE_QUEUE_SIZE = MODEL_MAX_TRIANGLES;
// Depth = depth sum x this (+ 0.1 for unfaded vertices).
constexpr float D3D_DEPTH_SCALE = 0.00033333333f;

enum D3DDepthState : i32 { DEPTH_UNKNOWN = -1, DEPTH_OFF = 0, DEPTH_WRITE = 1, DEPTH_TEST = 2 };

constexpr i32 D3D_MODE_LIST_SIZE = 10;

struct D3DDriverState {
    bool enumerated = false;
    i32 modes[D3D_MODE_LIST_SIZE] = {};  // the video modes the device offers
    i32 modeCount = 0;
    bool primaryDriver = true;  // the device's DirectDraw driver is the primary display
    GUID driverGuid{};
    GUID deviceGuid{};
    IDirect3D3* d3d = nullptr;
    D3DDEVICEDESC deviceDesc{};
    DWORD memoryKind = DDSCAPS_SYSTEMMEMORY;  // of the depth buffer
    DDPIXELFORMAT depthFormat{};
    IDirectDrawSurface4* depthBuffer = nullptr;
    i32 width = 0;
    i32 height = 0;
    i32 fullScreen = 0;
    IDirectDrawSurface4* backPage = nullptr;
    IDirect3DDevice3* backDevice = nullptr;
    IDirect3DDevice3* showDevice = nullptr;
    IDirect3DDevice3* device = nullptr;  // the one drawing goes to
    bool onShowPage = false;
    IDirect3DViewport3* backViewport = nullptr;
    IDirect3DViewport3* showViewport = nullptr;
    D3DVIEWPORT2 viewport{};
    D3DRECT clearRect{};
    bool viewportDirty = false;
    i32 hardware = 0;
    i32 destColorBlend = 0;
    i32 flipSwaps = 0;
    DDPIXELFORMAT format1555{};
    DDPIXELFORMAT format4444{};
    DDPIXELFORMAT formatPal8{};
    u32 colour = 0xff000000u;
    float red = 0.0f, green = 0.0f, blue = 0.0f;  // last given to D3D_Set_Color
    i32 depthState = DEPTH_UNKNOWN;
    i32 filterState = -1;
    i32 shading = 0;  // 1 Gouraud
    u32 blendMode = 0;
    bool textureBound = false;
    FlingState fling;
};

extern D3DDriverState D3D_State;
// 1 between D3D_Begin_Scene and D3D_End_Scene (or D3D_Present).
extern i32 D3D_In_Scene;

// Detection and start-up.
i32 D3D_Detect(i32* modes, i32* count);
i32 D3D_Init(HWND window, i32 fullScreen);

// Mode, suspension.
i32 D3D_Set_Mode(VideoMode mode, i32 pageCount);
i32 D3D_Release_Mode();
void D3D_Shutdown();
i32 D3D_Suspend();
i32 D3D_Restore();

// States, frame and viewport.
i32 D3D_Set_Render_State(i32 state, u32 value);
i32 D3D_Set_Viewport(i32 x0, i32 y0, i32 x1, i32 y1);
i32 D3D_Clear_Z();
i32 D3D_Begin_Scene();
i32 D3D_End_Scene();
i32 D3D_Present();
i32 D3D_Flip_Swaps_Pages();

// Textures.
DriverTexture* D3D_Create_Texture(i32 width, i32 height, i32 format, std::uintptr_t address,
                                  i32 palette, i32 spriteSurface);
i32 D3D_Texture_Size(i32 width, i32 height, i32 format);
i32 D3D_Upload_Texture(DriverTexture* texture, const void* pixels, i32 flag);
i32 D3D_Bind_Texture(DriverTexture* texture);
void D3D_Free_Texture(DriverTexture* texture);

// Colours and drawing.
u32 D3D_Make_Color(i32 r, i32 g, i32 b);
void D3D_Set_Color(float r, float g, float b, i32 lit);
i32 D3D_Draw_Triangle(MeshVertex* a, MeshVertex* b, MeshVertex* c);
i32 D3D_Draw_Quad(MeshVertex* a, MeshVertex* b, MeshVertex* c, MeshVertex* d);
void D3D_Draw_Fade_Quad(MeshVertex* a, MeshVertex* b, MeshVertex* c, MeshVertex* d, float red,
                        float green, float blue, float alphaOne, float alphaTwo);
i32 D3D_Fill_Rect(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h);
void D3D_Fill_Rect_Half(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h);
void D3D_Fill_Rect_Alpha(i32 page, i16 x, i16 y, i32 alpha, u32 colour, u16 w, u16 h);
i32 D3D_Draw_Sprite(DriverTexture* texture, i32 x, i32 y);
i32 D3D_Draw_Sprite_Part(DriverTexture* texture, i32 x0, i32 y0, i32 x1, i32 y1, i32 x, i32 y);

// Meshes and the face queue.
void D3D_Draw_Mesh(MeshVertex* vertices, i32 vertexCount, const Vec3* normals, i32 normalCount,
                   const MeshFace* faces, i32 faceCount, Texture* texture);
void D3D_Add_Faces(MeshVertex* vertices, i32 vertexCount, const Vec3* normals, i32 normalCount,
                   const MeshFace* faces, i32 faceCount);
i32 D3D_Flush_Faces();
i32 D3D_Draw_Mesh_Flat(MeshVertex* vertices, i32 vertexCount, const u16* indices, i32 indexCount);
// Faces waiting for D3D_Flush_Faces, and the three vertices of one of them.
i32 D3D_Queued_Faces();
const D3DTLVERTEX* D3D_Queued_Face(i32 i);

// Transforms into the driver's vertex buffer.
void D3D_Transform_Vertices(const Matrix34* m, MeshVertex* vertices, void** out, i32 count);
void D3D_Transform_Vertices_Offset(MeshVertex* vertices, void** out, i32 count);
void D3D_Transform_Vertices_Shatter(const Matrix34* m, MeshVertex* vertices, void** out,
                                    const MeshFace* faces, i32 faceCount, i32 seed);
void D3D_Transform_Vertices_Fling(const Matrix34* m, MeshVertex* vertices, void** out, i32 count,
                                  i32 key, i32 variant);

// Internal helpers shared by the driver's files.
// Applies the stored blend mode to the current device's stage 0.
void D3D_Apply_Blend_Mode();
// Applies a dirty viewport description to the back-page viewport.
void D3D_Apply_Viewport();
// Draw flags of every draw call.
constexpr DWORD D3D_DRAW_FLAGS = D3DDP_DONOTUPDATEEXTENTS | D3DDP_DONOTLIGHT;
// Releases an interface when held and forgets it.
template <class T>
void D3D_Release(T*& object) {
    if (object) object->Release();
    object = nullptr;
}
// The colour from r, g, b (limited conversions) under BlendFactor.
u32 D3D_Compose(float r, float g, float b);
// The current colour D3D_Set_Color makes of its arguments: lit by the
// ambient light when asked and lighting is on, else composed.
u32 D3D_Color_Of(float r, float g, float b, i32 lit);
