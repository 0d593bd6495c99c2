// The Glide driver: the display-driver table on a 3dfx board through the
// Glide 2 library, loaded by name at run time. The engine computes every
// vertex (screen position, depth, colour, texels); the board rasterises,
// tests depth, blends and samples textures. The 2D entries reach the
// board's front and back buffers through its linear-frame-buffer calls.
#pragma once

#include "engine/display/display_state.h"
#include "platform/glide.h"
#include "platform/library.h"
#include "render3d/math/transform_buffer.h"
#include "render3d/math/vertex_transform.h"
#include "render3d/models/model.h"

// The entries bound from the library, in binding order. The ones the driver
// calls are typed; the others are bound and never called.
struct GlideEntries {
    GrGlideInitFn grGlideInit;
    GrSstQueryFn grSstQueryHardware;
    GrSstQueryFn grSstQueryBoards;
    GrVoidFn grGlideShutdown;
    GrSstSelectFn grSstSelect;
    GrVoidFn grSstWinClose;
    GrSstWinOpenFn grSstWinOpen;
    FARPROC grSstControl;
    FARPROC grTexCombineFunction;
    GrColorFn grChromakeyValue;
    GrAlphaFn grAlphaTestReferenceValue;
    GrTexDownloadTableFn grTexDownloadTable;
    GrTexDownloadTablePartialFn grTexDownloadTablePartial;
    GrBufferFn grRenderBuffer;
    GrBufferClearFn grBufferClear;
    GrBufferSwapFn grBufferSwap;
    FARPROC grSstStatus;
    GrVoidFn grSstIdle;
    FARPROC grSstIsBusy;
    GrClipWindowFn grClipWindow;
    GrCombineFn grColorCombine;
    GrCombineFn grAlphaCombine;
    GrAlphaBlendFunctionFn grAlphaBlendFunction;
    GrModeFn grCullMode;
    GrTexFilterModeFn grTexFilterMode;
    GrModeFn grDitherMode;
    GrModeFn grChromakeyMode;
    GrModeFn grAlphaTestFunction;
    GrModeFn grDepthBufferMode;
    GrModeFn grDepthBufferFunction;
    GrDepthMaskFn grDepthMask;
    GrColorFn grFogColorValue;
    FARPROC grFogMode;
    FARPROC grFogTable;
    GrLfbLockFn grLfbLock;
    GrLfbUnlockFn grLfbUnlock;
    GrLfbWriteRegionFn grLfbWriteRegion;
    GrLfbReadRegionFn grLfbReadRegion;
    GrDrawTriangleFn grDrawTriangle;
    FARPROC grDrawLine;
    FARPROC grDrawPoint;
    GrFloatFn grGammaCorrectionValue;
    GrDepthBiasLevelFn grDepthBiasLevel;
    GrTexMipMapModeFn grTexMipMapMode;
    GrTexCombineFn grTexCombine;
    GrTexCalcMemRequiredFn grTexCalcMemRequired;
    GrTexDownloadMipMapFn grTexDownloadMipMap;
    GrTexAddressFn grTexMinAddress;
    GrTexAddressFn grTexMaxAddress;
    GrTexSourceFn grTexSource;
    GrTexClampModeFn grTexClampMode;
    GrGlideGetVersionFn grGlideGetVersion;
    GrAADrawTriangleFn grAADrawTriangle;
    FARPROC grAADrawLine;
    FARPROC grHints;
    GrTexLodBiasValueFn grTexLodBiasValue;
    GrColorFn grConstantColorValue;
    GrColorMaskFn grColorMask;
};

extern GlideEntries Glide;

// The driver texture record: a Glide texture description, then where the
// texture lies in the board's texture memory.
struct GlideTexture {
    GrTexInfo info;
    i32 start;    // texture-memory address
    i32 evenOdd;  // GR_MIPMAPLEVELMASK_BOTH
    i32 size;     // width
    i32 height;
};

// As under Direct3D: a shattered material of the largest model the loader
// accepts, three entries a face.
// The view z the board's depth starts from.
constexpr float DEPTH_BASE = 100.0f;
// A face whose normal's view z is below this faces the viewer.
constexpr float FRONT_FACING = -0.05f;

constexpr i32 GLIDE_VERTEX_BUFFER_SIZE = 3 * MODEL_MAX_TRIANGLES;
// Stored vertices of the mesh passes: 682 whole faces.
constexpr i32 GLIDE_SIDE_BUFFER_SIZE = 2048;
constexpr i32 GLIDE_SIDE_FACES = GLIDE_SIDE_BUFFER_SIZE / 3;

enum GlideOpen : i32 { GLIDE_INITIALISED = 1, GLIDE_WINDOW_OPEN = 2 };
enum GlideColourSource : i32 { GLIDE_ITERATED = 0, GLIDE_CONSTANT = 1 };

using GlideTriangleRoutine = void (*)(const GrVertex* a, const GrVertex* b, const GrVertex* c);

struct GlideDriverState {
    HMODULE library = nullptr;
    GrHwConfiguration config{};
    i32 sst96 = 0;
    i32 open = 0;  // GlideOpen bits
    HWND window = nullptr;
    VideoMode mode = 0;
    i32 pageCount = 0;
    i32 colourSource = GLIDE_CONSTANT;
    i32 alphaSource = 1;
    i32 textureCombine = 0;  // the combines take the texture
    u32 blendMode = 0;
    i32 depthState = -1;
    i32 filterState = -1;
    i32 depthBuffer = 1;  // present
    u16 depthClear = 0xffff;
    u32 colourClear = 0x202020;
    u32 windowOption = 0;
    u32 colour = 0xff000000u;
    float red = 0.0f, green = 0.0f, blue = 0.0f;  // last given to Glide_Set_Color
    GlideTriangleRoutine triangle = nullptr;
    FlingState fling;
};

extern GlideDriverState Glide_State;
// The transform entries write it; the mesh entries draw straight out of it.
extern TransformBuffer<GrVertex, GLIDE_VERTEX_BUFFER_SIZE> Glide_Vertex_Buffer;

// The library.
i32 Glide_Load_Library();
void Glide_Unload_Library();

// Detection, start, modes.
i32 Glide_Detect(i32* modes, i32* count);
i32 Glide_Init(HWND window, i32 fullScreen);
i32 Glide_Set_Mode(VideoMode mode, i32 pageCount);
i32 Glide_Release_Mode();
i32 Glide_Restore();
void Glide_Shutdown();
i32 Glide_TexMinAddress();
i32 Glide_TexMaxAddress();
// Starts the texture-memory manager on the board's texture range.
void Glide_Tex_Mem_Start();

// States.
i32 Glide_Set_Render_State(i32 state, u32 value);
i32 Glide_Set_Viewport(i32 x0, i32 y0, i32 x1, i32 y1);
void Glide_Clear_Z();
i32 Glide_Present();
i32 Glide_Bind_Texture(DriverTexture* texture);
// The local colour: the constant colour in flat shading, the iterated one
// in Gouraud shading.
GrCombineLocal_t Glide_Colour_Local();
// The combines for the colour source: the texture modulated by the local
// colour, or the local colour alone (factor one, or zero with the same
// result).
void Glide_Combine_Texture_Local();
void Glide_Combine_Local(GrCombineFactor_t factor);
void Glide_Set_Alpha_Source(i32 mode, i32 active);

// Textures and palettes.
DriverTexture* Glide_Create_Texture(i32 size, i32 height, i32 format, std::uintptr_t address,
                                    i32 palette, i32 kind);
i32 Glide_Texture_Size(i32 width, i32 height, i32 format);
i32 Glide_Upload_Texture(DriverTexture* texture, const void* pixels, i32 palette);
void Glide_Free_Texture(DriverTexture* texture);
i32 Glide_Reset_Texture_State();
void Glide_Set_Palette(const u32* palette);
void Glide_Set_Palette_Range(const u32* palette, i32 first, i32 last);

// The frame buffers: pages 0 (front) and 1 (back).
i32 Glide_Copy_Rect(i32 dstPage, i32 srcPage, i16 x0, i16 y0, i16 x1, i16 y1);
void Glide_Get_Image(i32 page, i16 x, i16 y, u16* buffer, u16 w, u16 h);
void Glide_Put_Image(i32 page, i16 x, i16 y, const u16* pixels, u16 w, u16 h);
i32 Glide_Lock_Page(i32 page, i32* pitch);
i32 Glide_Unlock_Page(i32 page);
u16 Glide_Make_Pixel(i32 r, i32 g, i32 b);

// Drawing.
i32 Glide_Fill_Rect(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h);
void Glide_Fill_Rect_Half(i32 page, i16 x, i16 y, u32 colour, u16 w, u16 h);
void Glide_Fill_Rect_Alpha(i32 page, i16 x, i16 y, i32 alpha, u32 colour, u16 w, u16 h);
void Glide_Set_Color(float r, float g, float b, i32 lit);
i32 Glide_Draw_Triangle(MeshVertex* a, MeshVertex* b, MeshVertex* c);
i32 Glide_Draw_Sprite(DriverTexture* texture, i32 x, i32 y);
void Glide_Draw_Fade_Quad(MeshVertex* a, MeshVertex* b, MeshVertex* c, MeshVertex* d, float red,
                          float green, float blue, float alphaOne, float alphaTwo);
// x rounded to the nearest 1/16 by the float-add trick.
float Glide_Snap(float x);

// Transforms and meshes.
void Glide_Transform_Vertices(const Matrix34* m, MeshVertex* vertices, void** out, i32 count);
void Glide_Transform_Vertices_Offset(MeshVertex* vertices, void** out, i32 count);
void Glide_Transform_Vertices_Shatter(const Matrix34* m, MeshVertex* vertices, void** out,
                                      const MeshFace* faces, i32 faceCount, i32 seed);
void Glide_Transform_Vertices_Fling(const Matrix34* m, MeshVertex* vertices, void** out, i32 count,
                                    i32 key, i32 variant);
void Glide_Draw_Mesh(MeshVertex* vertices, i32 vertexCount, const Vec3* normals, i32 normalCount,
                     const MeshFace* faces, i32 faceCount, Texture* texture);
void Glide_Add_Faces(MeshVertex* vertices, i32 vertexCount, const Vec3* normals, i32 normalCount,
                     const MeshFace* faces, i32 faceCount);
i32 Glide_Draw_Mesh_Flat(MeshVertex* vertices, i32 vertexCount, const u16* indices, i32 indexCount);
void Glide_Draw_Mesh_Pass2(MeshVertex* vertices, i32 vertexCount, const Vec3* normals,
                           i32 normalCount, const MeshFace* faces, i32 faceCount, Texture* texture);
void Glide_Draw_Mesh_Pass3(MeshVertex* vertices, i32 vertexCount, const Vec3* normals,
                           i32 normalCount, const MeshFace* faces, i32 faceCount, Texture* texture);
// The face's texture coordinates into s/w, t/w of its entries.
void Glide_Face_Texels(const MeshFace& face, const i32 entries[3]);
