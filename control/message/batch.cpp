/*
 * Holds text surfaces in memory and shows them through 64-pixel tile textures. Code that writes
 * into a surface has the touched tiles marked by MarkDirty or ClearAll; Draw then uploads the
 * changed tiles, whose pixels come from Get_Pixels, and draws those in use. Uploads share
 * Batch_Scratch, whose content lasts only until the next tile is fetched. Creating a surface again
 * frees the earlier one first, so pointers to it must not be kept across the call.
 */
#include "control/message/batch.h"

#include <algorithm>
#include <cstring>

#include "engine/base/game_services.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/textures/texture.h"
#include "engine/textures/tile_copy.h"
#include "render3d/math/mesh.h"

Batch* Message_Batch = nullptr;
Batch* TeamStatus_Batch = nullptr;

namespace {

// Room for 65,536 pixels of 16 bits, a square of 256 a side; a 64-pixel tile uses 8,192 of the
// bytes.
constexpr u32 BATCH_SCRATCH_BYTES = 128 * 1024;
constexpr i32 BATCH_TILE_SIDE = 64;
constexpr i32 RENDER_STATE_FILTER = 7;
constexpr i32 RENDER_STATE_BLEND = 4;
constexpr i32 ERR_BATCH_ALLOC = 3314001;
constexpr i32 ERR_BATCH_TEXTURE = 3314002;

// One buffer for every tile texture's upload: tiles are sent one at a time.
u16* Batch_Scratch = nullptr;

// The step tells which allocation failed: step 3, the texture table, reports 3314031.
[[noreturn]] void Batch_Alloc_Failed(i32 step) {
    Report_System_Error(ERR_BATCH_ALLOC + step * 10,
                        "Alloc_Mem ERROR in Create_Batch_BattlePanel\n");
}

// Callers rely on the zeroing: a new surface is transparent and its tiles start clean.
void* Batch_Alloc(u32 bytes, i32 step) {
    void* p = New_Mem(bytes);
    if (!p) Batch_Alloc_Failed(step);
    std::memset(p, 0, bytes);
    return p;
}

// A tile's texture: its pixels are the tile's rows copied out of the
// surface, clipped to it, in a square of the texture's side.
class BatchTileTexture final : public Texture {
  public:
    // Keeps a plain pointer to the batch, which therefore has to outlive the texture; Batch::Free
    // releases the textures before the tables they read.
    BatchTileTexture(const Batch* batch, i32 tile) : batch_(batch), tile_(tile) {}
    void* Get_Pixels() override {
        if (!Batch_Scratch) {
            Batch_Scratch = static_cast<u16*>(New_Mem(BATCH_SCRATCH_BYTES));
            if (!Batch_Scratch) Batch_Alloc_Failed(9);
        }
        const u32 ul = batch_->tileRects[tile_ * 2];
        Copy_Tile_Pixels(Batch_Scratch, batch_->tileSizes[tile_], batch_->pixels, batch_->width,
                         batch_->height, Point_X(ul), Point_Y(ul));
        return Batch_Scratch;
    }

  private:
    const Batch* batch_;
    i32 tile_;
};

u32 Screen_Corner(const Batch& b, u32 corner) {
    return Pack_Point(Point_X(b.position) + Point_X(corner), Point_Y(b.position) + Point_Y(corner));
}

void Render_State(i32 state, u32 value) {
    if (Driver_Table.Drv_Set_Render_State) Driver_Table.Drv_Set_Render_State(state, value);
}

void White() {
    if (Driver_Table.Drv_Set_Color) Driver_Table.Drv_Set_Color(255.0f, 255.0f, 255.0f, 0);
}

// A surface of width x height at a screen point, cut into 64-pixel tiles
// along x from the top; rows below the first tile row are not covered.
Batch* Create_Batch(i32 width, i32 height, u32 position, i32 tiles) {
    auto* b = static_cast<Batch*>(Batch_Alloc(sizeof(Batch), 0));
    b->tileCount = tiles;
    b->width = width;
    b->height = height;
    b->position = position;
    b->tileRects = static_cast<u32*>(Batch_Alloc(static_cast<u32>(tiles) * 8, 1));
    b->tileStates = static_cast<u8*>(Batch_Alloc(static_cast<u32>(tiles), 2));
    b->tileTextures =
        static_cast<Texture**>(Batch_Alloc(static_cast<u32>(tiles) * sizeof(Texture*), 3));
    b->tileSizes = static_cast<i32*>(Batch_Alloc(static_cast<u32>(tiles) * 4, 4));
    b->pixels = static_cast<u16*>(Batch_Alloc(static_cast<u32>(width * height) * 2, 5));
    for (i32 t = 0; t < tiles; ++t) {
        const i32 x = t * BATCH_TILE_SIDE;
        b->tileRects[t * 2] = Pack_Point(x, 0);
        b->tileRects[t * 2 + 1] = Pack_Point(x + BATCH_TILE_SIDE - 1, BATCH_TILE_SIDE - 1);
        // Has to be set before CreateBatchTileTexture, which reads it to link the texture. As an
        // example of the rectangles, tile 3 covers columns 192 to 255.
        b->tileSizes[t] = BATCH_TILE_SIDE;
        b->tileTextures[t] = CreateBatchTileTexture(b, t);
    }
    return b;
}

void Delete_Batch(Batch*& b) {
    if (!b) return;
    b->Free();
    Free_Mem(b);
    b = nullptr;
}

}  // namespace

Texture* CreateBatchTileTexture(Batch* batch, i32 tile) {
    Texture* t = new BatchTileTexture(batch, tile);
    if (!t)
        Report_System_Error(ERR_BATCH_TEXTURE,
                            "Create_HMX_MTexture ERROR in Create_Batch_BattlePanel\n");
    const i32 n = batch->tileSizes[tile];
    Texture_Link(t, n, n, PIXEL_ARGB4444, 0);
    return t;
}

// The 1 means only that the rectangle met the surface. On the message surface at x = 20, screen
// columns 90 to 140 are surface columns 70 to 120, so of the tiles only tile 1 (64 to 127) can be
// marked.
i32 Batch::MarkDirty(u32 topLeft, u32 bottomRight) {
    const u32 surfaceMax =
        Pack_Point(Point_X(position) + width - 1, Point_Y(position) + height - 1);
    if (!Rect_Overlap(topLeft, bottomRight, position, surfaceMax)) return 0;
    for (i32 t = 0; t < tileCount; ++t)
        if (Rect_Overlap(topLeft, bottomRight, Screen_Corner(*this, tileRects[t * 2]),
                         Screen_Corner(*this, tileRects[t * 2 + 1])))
            tileStates[t] = BATCH_TILE_CHANGED;
    return 1;
}

// States are reset before marking, so tiles outside the rectangle drop out of Draw until they are
// marked again.
i32 Batch::ClearAll(u32 topLeft, u32 bottomRight) {
    std::memset(tileStates, BATCH_TILE_CLEAN, static_cast<std::size_t>(tileCount));
    std::memset(pixels, 0, static_cast<std::size_t>(width) * height * 2);
    return MarkDirty(topLeft, bottomRight);
}

// Changes pixels only; the new content reaches the screen once the tile is marked and uploaded
// again.
void Batch::ClearRows(i32 x, i32 y, i32 rows) {
    const i32 x0 = std::max(x, 0);
    // Without this test width - x0 could go negative and become a huge byte count.
    if (x0 >= width) return;
    for (i32 r = std::max(y, 0); r < std::min(y + rows, height); ++r)
        std::memset(pixels + static_cast<std::size_t>(r) * width + x0, 0,
                    static_cast<std::size_t>(width - x0) * 2);
}

void Batch::Draw() {
    for (i32 t = 0; t < tileCount; ++t)
        if (tileStates[t] != BATCH_TILE_CLEAN) DrawTile(t);
}

void Batch::DrawTile(i32 tile) {
    Texture* texture = tileTextures[tile];
    // A tile already uploaded is drawn from its texture as it stands; only a changed one pays for
    // the copy and upload.
    if (tileStates[tile] == BATCH_TILE_CHANGED) {
        Texture_Upload(texture);
        tileStates[tile] = BATCH_TILE_UPLOADED;
    }
    Render_State(RENDER_STATE_FILTER, 0);
    Render_State(RENDER_STATE_BLEND, 0);
    White();
    const u32 at = Screen_Corner(*this, tileRects[tile * 2]);
    Texture_Draw(texture, Point_X(at), Point_Y(at));
}

void Batch::DrawTileScaled(i32 tile, float factor) {
    Texture* texture = tileTextures[tile];
    // Uploads on every call, whatever the tile's state was.
    Texture_Upload(texture);
    tileStates[tile] = BATCH_TILE_UPLOADED;
    Render_State(RENDER_STATE_FILTER, 1);
    Render_State(RENDER_STATE_BLEND, 0);
    White();
    Texture_Bind(texture);
    if (!Driver_Table.Drv_Draw_Triangle) return;
    const u32 ul = tileRects[tile * 2], lr = tileRects[tile * 2 + 1];
    // Half a texel in from each edge, so that filtering takes no neighbour.
    const float inset = 0.5f / static_cast<float>(tileSizes[tile]);
    // The surface's corner stays put while offsets and sizes grow, so neighbouring tiles still
    // meet. At x = 20 and factor 2, tile 1 runs from 20 + 64 * 2 = 148 to 20 + 128 * 2 = 276; the
    // + 1 below turns the inclusive column 127 into the edge 128.
    const float x0 = Point_X(position) + Point_X(ul) * factor;
    const float y0 = Point_Y(position) + Point_Y(ul) * factor;
    const float x1 = Point_X(position) + (Point_X(lr) + 1) * factor;
    const float y1 = Point_Y(position) + (Point_Y(lr) + 1) * factor;
    auto corner = [](float x, float y, float u, float v) {
        MeshVertex m{};
        m.screenX = x;
        m.screenY = y;
        m.u = u;
        m.v = v;
        m.viewZ = 1.0f;
        return m;
    };
    MeshVertex q[4] = {corner(x0, y0, inset, inset), corner(x1, y0, 1 - inset, inset),
                       corner(x1, y1, 1 - inset, 1 - inset), corner(x0, y1, inset, 1 - inset)};
    Driver_Table.Drv_Draw_Triangle(&q[0], &q[1], &q[2]);
    Driver_Table.Drv_Draw_Triangle(&q[0], &q[2], &q[3]);
}

// Textures go first, because finding them needs tileCount and tileTextures. Clearing the pointers
// and the count makes a second call or a later Draw do nothing; the Batch itself stays for the
// caller to free.
void Batch::Free() {
    for (i32 t = 0; t < tileCount; ++t)
        if (tileTextures && tileTextures[t]) Texture_Release(tileTextures[t]);
    for (void* p :
         {static_cast<void*>(pixels), static_cast<void*>(tileRects), static_cast<void*>(tileStates),
          static_cast<void*>(tileTextures), static_cast<void*>(tileSizes)})
        if (p) Free_Mem(p);
    pixels = nullptr;
    tileRects = nullptr;
    tileStates = nullptr;
    tileTextures = nullptr;
    tileSizes = nullptr;
    tileCount = 0;
}

Batch* Create_Batch_MessageLines() {
    Delete_Batch(Message_Batch);
    Message_Batch = Create_Batch(512, 80, Pack_Point(20, 100), 8);
    return Message_Batch;
}

Batch* Create_Batch_TeamStatus() {
    Delete_Batch(TeamStatus_Batch);
    TeamStatus_Batch = Create_Batch(64, 64, Pack_Point(32, 10), 1);
    return TeamStatus_Batch;
}

void Create_Batch_PlaceCursor() {}

void Free_Batches() {
    if (Batch_Scratch) Free_Mem(Batch_Scratch);
    // Get_Pixels allocates the buffer again when it finds null.
    Batch_Scratch = nullptr;
    Delete_Batch(Message_Batch);
    Delete_Batch(TeamStatus_Batch);
}
