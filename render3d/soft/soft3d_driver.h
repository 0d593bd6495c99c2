// The software 3D driver: draws on the processor into the scratch page
// (page 1) through the software rasterizer and presents by copying it to the
// show page. No depth buffer: mesh faces are culled, lit and queued, then
// sorted far to near at the end of each scene. Single triangles, fade quads,
// sprites and fills are drawn at once.
#pragma once

#include "engine/display/display_state.h"
#include "engine/display/driver_table.h"
#include "render3d/math/vertex_transform.h"
#include "render3d/soft/raster.h"

// One transformed vertex: integer screen position (the rasterizer reads the
// corner) and the unscaled view depth.
struct SoftVertex : RasterCorner {
    float depth = 0.0f;
};

// The transformed vertices of the current scene. Each transform appends one
// batch; a batch that does not fit draws and empties what is queued first.
// The buffer holds the largest batch a loadable model gives (three records
// per face of the largest model).
constexpr i32 SOFT3D_VERTEX_RECORDS = 12000;

struct SoftVertexBuffer {
    SoftVertex records[SOFT3D_VERTEX_RECORDS];
    i32 sceneTotal = 0;
    i32 batchStart = 0;
};

// The driver's texture record; the pixels live in the texture memory.
struct SoftTexture {
    i32 width;
    i32 height;
    i32 byteSize;
    u8* pixels;
    i32 format;
};

// Kinds of queued faces.
constexpr i32 SOFT3D_KIND_GREY = 0;   // textured: grey light; untextured: flat opaque
constexpr i32 SOFT3D_KIND_TINT = 3;   // textured: coloured light
constexpr i32 SOFT3D_KIND_CLEAR = 7;  // untextured: flat translucent

struct SoftPolygon {
    float depthKey;  // the sum of the corners' depths
    const SoftVertex* corners[3];
    // The face's texture coordinates, 16.16 fractions, copied so that the
    // rasterizer's limiting of them leaves the model's own untouched.
    i32 u[3];
    i32 v[3];
    u16 flatColour;
    const SoftTexture* texture;
    i32 kind;
    u16 shade;  // kind 0: light 0..255; kind 3: the lit colour as a pixel
};

constexpr i32 SOFT3D_POLYGONS = 500;

struct PolygonList {
    SoftPolygon records[SOFT3D_POLYGONS];
    i32 count = 0;
    SoftPolygon* order[SOFT3D_POLYGONS];
};

// The driver's state; main thread only.
struct Soft3DState {
    float red = 0.0f;  // current colour, 0..255
    float green = 0.0f;
    float blue = 0.0f;
    const SoftTexture* bound = nullptr;
    u8 blendMode = 0;    // 10, 14 or 11 once state 31 is set
    u8 translucent = 0;  // render state 33
    i32 faceKind = 0;    // render states 26 and 29
    u8* textureMemory = nullptr;
    FlingState fling{};  // the fling transform's own flight
};

constexpr i32 SOFT3D_TEXTURE_MEMORY = 2 * 1024 * 1024;
constexpr i32 SOFT3D_SCRATCH_PAGE = 1;

extern Soft3DState Soft3D_State;
extern SoftVertexBuffer Soft3D_Vertices;
extern PolygonList Soft3D_Polygons;

// Outside the table: detection, start and the texture-memory range.
i32 Soft3D_Detect(i32* modes, i32* count);
i32 Soft3D_Init(HWND window, i32 fullScreen);
// The range of the texture memory, as offsets into the driver's block.
i32 Soft3D_TexMinAddress();
i32 Soft3D_TexMaxAddress();
// Starts the texture-memory manager on that range.
void Soft3D_Tex_Mem_Start();

// Mode, frame and state entries.
i32 Soft3D_Set_Mode(VideoMode mode, i32 pageCount);
i32 Soft3D_Release_Mode();
void Soft3D_Shutdown();
i32 Soft3D_Present();
i32 Soft3D_Set_Viewport(i32 x0, i32 y0, i32 x1, i32 y1);
i32 Soft3D_Set_Render_State(i32 state, u32 value);
void Soft3D_Set_Color(float r, float g, float b, i32 lit);
void Soft3D_Set_Palette(const u32* palette);
void Soft3D_Set_Palette_Range(const u32* palette, i32 first, i32 last);

// Textures.
DriverTexture* Soft3D_Create_Texture(i32 width, i32 height, i32 format, std::uintptr_t address,
                                     i32 palette, i32 kind);
i32 Soft3D_Texture_Size(i32 width, i32 height, i32 format);
i32 Soft3D_Upload_Texture(DriverTexture* texture, const void* pixels, i32 flag);
i32 Soft3D_Reset_Texture_State();
i32 Soft3D_Bind_Texture(DriverTexture* texture);
void Soft3D_Free_Texture(DriverTexture* texture);

// Fills, clipped to the viewport and the page.
i32 Clip_Rect(i32 x0, i32 y0, i32 x1, i32 y1, i32 vx0, i32 vy0, i32 vx1, i32 vy1, i32* outX0,
              i32* outY0, i32* outX1, i32* outY1);
i32 Soft3D_Fill_Rect(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h);
void Soft3D_Fill_Rect_Half(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h);
void Soft3D_Fill_Rect_Alpha(i32 page, i16 x, i16 y, i32 alpha, u32 colour, u16 w, u16 h);

// Transforms.
void Soft3D_Transform_Vertices(const Matrix34* m, MeshVertex* vertices, void** out, i32 count);
void Soft3D_Transform_Vertices_Offset(MeshVertex* vertices, void** out, i32 count);
void Soft3D_Transform_Vertices_Shatter(const Matrix34* m, MeshVertex* vertices, void** out,
                                       const MeshFace* faces, i32 faceCount, i32 seed);
void Soft3D_Transform_Vertices_Fling(const Matrix34* m, MeshVertex* vertices, void** out, i32 count,
                                     i32 key, i32 variant);

// Scenes and queued faces.
i32 Soft3D_Begin_Scene();
i32 Soft3D_End_Scene();
void Soft3D_Draw_Mesh(MeshVertex* vertices, i32 vertexCount, const Vec3* normals, i32 normalCount,
                      const MeshFace* faces, i32 faceCount, Texture* texture);
void Soft3D_Add_Faces(MeshVertex* vertices, i32 vertexCount, const Vec3* normals, i32 normalCount,
                      const MeshFace* faces, i32 faceCount);
// Draws the queued faces far to near into the rasterizer's target (the locked scratch page) and
// empties the queue and the vertex buffer.
void Soft3D_Draw_Queue();

// Drawn at once.
i32 Soft3D_Draw_Triangle(MeshVertex* a, MeshVertex* b, MeshVertex* c);
void Soft3D_Draw_Fade_Quad(MeshVertex* p1, MeshVertex* p2, MeshVertex* p3, MeshVertex* p4,
                           float red, float green, float blue, float alpha1, float alpha2);
i32 Soft3D_Draw_Sprite(DriverTexture* texture, i32 x, i32 y);
