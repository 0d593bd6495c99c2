/*
 * Shows a movie's frame buffer through a grid of 128 x 128 textures. CreateMovieTexture works out
 * the grid and links one texture to each tile, and MovieTexture_Draw uploads every tile and draws
 * it as two triangles. The tiles hold no pixels of their own: each copies its part of the frame
 * buffer into one shared scratch block when asked. MovieTexture_Free releases the tiles, the
 * tables and the frame buffer together.
 */
#include <algorithm>
#include <cstring>

#include "audio/movie/movie_player.h"
#include "engine/base/game_services.h"
#include "engine/base/rect.h"
#include "engine/display/display_state.h"
#include "engine/display/pixel_format.h"
#include "engine/memory/heap.h"
#include "engine/textures/texture.h"
#include "engine/textures/tile_copy.h"
#include "render3d/math/mesh.h"

namespace {

constexpr i32 ERR_MOVIE_TEXTURE_ALLOC = 5106001;
constexpr i32 ERR_MOVIE_TILE_TEXTURE = 5106002;
constexpr i32 MOVIE_RENDER_FILTER = 7;
constexpr i32 MOVIE_RENDER_BLEND = 4;

// The block comes back filled with zeros, so the tile table starts as null pointers, which
// MovieTexture_Free can tell from real tiles.
void* Movie_Texture_Alloc(u32 bytes, const char* text) {
    void* p = New_Mem(bytes);
    if (!p) Report_System_Error(ERR_MOVIE_TEXTURE_ALLOC, "%s", text);
    std::memset(p, 0, bytes);
    return p;
}

// A tile's texture: its pixels are the tile's part of the frame buffer,
// copied out when the driver takes them; parts past the picture are 0.
class MovieTileTexture final : public Texture {
  public:
    MovieTileTexture(const MovieTexture* owner, i32 tile) : owner_(owner), tile_(tile) {}
    // Each tile of the movie writes to the same scratch block, so the pixels returned hold only
    // until the next tile's call. MovieTexture_Draw therefore handles the tiles one after the
    // other.
    void* Get_Pixels() override {
        const MovieTexture& m = *owner_;
        const u32 ul = m.tileRects[tile_ * 2];
        Copy_Tile_Pixels(m.scratch, MOVIE_TILE_SIDE, m.pixels, m.width, m.height, Point_X(ul),
                         Point_Y(ul));
        return m.scratch;
    }

  private:
    // Not owned; the MovieTexture must outlive its tiles.
    const MovieTexture* owner_;
    i32 tile_;
};

// A corner already in screen coordinates. The depth is the same for every corner, so the picture
// lies flat; u and v are fractions of a tile's side.
MeshVertex Movie_Corner(float x, float y, float u, float v) {
    MeshVertex m{};
    m.screenX = x;
    m.screenY = y;
    m.u = u;
    m.v = v;
    m.viewZ = 1.0f;
    return m;
}

}  // namespace

MovieTexture* CreateMovieTexture(u16* frameBuffer, i32 width, i32 height) {
    constexpr const char* RECT_TEXT = "Alloc_Mem ERROR in Create_Movie Texture\n";
    constexpr const char* TABLE_TEXT = "Alloc_Mem ERROR in CreateMovieTexture\n";
    auto* m = static_cast<MovieTexture*>(Movie_Texture_Alloc(sizeof(MovieTexture), TABLE_TEXT));
    m->pixels = frameBuffer;
    m->width = width;
    m->height = height;
    // Rounded up, so that a partly filled tile covers the remainder: 640 x 480 gives (480 + 127) /
    // 128 = 4 rows and 5 columns.
    m->rows = (height + MOVIE_TILE_SIDE - 1) / MOVIE_TILE_SIDE;
    m->columns = (width + MOVIE_TILE_SIDE - 1) / MOVIE_TILE_SIDE;
    const u32 count = static_cast<u32>(m->rows * m->columns);
    // Eight bytes a tile: two packed corner points of four bytes each.
    m->tileRects = static_cast<u32*>(Movie_Texture_Alloc(count * 8, RECT_TEXT));
    m->tiles = static_cast<Texture**>(Movie_Texture_Alloc(count * sizeof(Texture*), TABLE_TEXT));
    m->scratch =
        static_cast<u16*>(Movie_Texture_Alloc(MOVIE_TILE_SIDE * MOVIE_TILE_SIDE * 2, TABLE_TEXT));
    for (i32 i = 0; i < m->rows; ++i)
        for (i32 j = 0; j < m->columns; ++j) {
            const i32 t = i * m->columns + j;
            // The corners are inclusive and cut off at the picture's edge. At a height of 480, row
            // 3 runs from y 384 to 479, not to 511.
            const i32 x1 = std::min(MOVIE_TILE_SIDE * j + MOVIE_TILE_SIDE, width) - 1;
            const i32 y1 = std::min(MOVIE_TILE_SIDE * i + MOVIE_TILE_SIDE, height) - 1;
            m->tileRects[t * 2] = Pack_Point(MOVIE_TILE_SIDE * j, MOVIE_TILE_SIDE * i);
            m->tileRects[t * 2 + 1] = Pack_Point(x1, y1);
            Texture* tile = new MovieTileTexture(m, t);
            if (!tile)
                Report_System_Error(ERR_MOVIE_TILE_TEXTURE,
                                    "Create_HMX_MTexture ERROR in CreateMovieTexture\n");
            // Edge tiles get the full 128 x 128 size too; only their rectangle is smaller.
            Texture_Link(tile, MOVIE_TILE_SIDE, MOVIE_TILE_SIDE, PIXEL_ARGB1555, 0);
            m->tiles[t] = tile;
        }
    return m;
}

void MovieTexture_Free(MovieTexture* m) {
    if (!m) return;
    const i32 count = m->rows * m->columns;
    // The tiles go first, because they point back to this structure and its tables.
    for (i32 t = 0; t < count; ++t)
        if (m->tiles && m->tiles[t]) Texture_Release(m->tiles[t]);
    // The pixels are the buffer given to CreateMovieTexture, so its caller must drop its own
    // pointer, as MoviePlayer::Close does.
    for (void* p : {static_cast<void*>(m->pixels), static_cast<void*>(m->tileRects),
                    static_cast<void*>(m->tiles), static_cast<void*>(m->scratch)})
        if (p) Free_Mem(p);
    Free_Mem(m);
}

void MovieTexture_Draw(MovieTexture* m, i32 x, i32 y, float scale) {
    const DriverTable& d = Driver_Table;
    if (d.Drv_Set_Render_State) {
        d.Drv_Set_Render_State(MOVIE_RENDER_FILTER, 1);
        d.Drv_Set_Render_State(MOVIE_RENDER_BLEND, 0);
    }
    if (d.Drv_Set_Color) d.Drv_Set_Color(255.0f, 255.0f, 255.0f, 0);
    // Half a texel in from the edges, so that filtering takes nothing from
    // the neighbouring (or empty) texels.
    const float inset = 0.5f / MOVIE_TILE_SIDE;
    for (i32 t = 0; t < m->rows * m->columns; ++t) {
        Texture* tile = m->tiles[t];
        // The buffer holds a new picture for each frame, so every tile is uploaded again on every
        // draw.
        Texture_Upload(tile);
        Texture_Bind(tile);
        if (!d.Drv_Draw_Triangle) continue;
        const u32 ul = m->tileRects[t * 2], lr = m->tileRects[t * 2 + 1];
        // One is added because the lower right corner is inclusive: y 384 to 479 is 96 rows.
        const i32 w = Point_X(lr) - Point_X(ul) + 1, h = Point_Y(lr) - Point_Y(ul) + 1;
        const float x0 = static_cast<float>(x) + static_cast<float>(Point_X(ul)) * scale;
        const float y0 = static_cast<float>(y) + static_cast<float>(Point_Y(ul)) * scale;
        const float x1 = x0 + static_cast<float>(w) * scale;
        const float y1 = y0 + static_cast<float>(h) * scale;
        // Measured to the used part of the tile, not to its full side: 96 used rows end at v 95.5
        // / 128, about 0.746.
        const float u1 = (static_cast<float>(w) - 0.5f) / MOVIE_TILE_SIDE;
        const float v1 = (static_cast<float>(h) - 0.5f) / MOVIE_TILE_SIDE;
        MeshVertex q[4] = {Movie_Corner(x0, y0, inset, inset), Movie_Corner(x1, y0, u1, inset),
                           Movie_Corner(x1, y1, u1, v1), Movie_Corner(x0, y1, inset, v1)};
        // The two triangles share the diagonal from the upper left to the lower right corner and
        // run the same way round.
        d.Drv_Draw_Triangle(&q[0], &q[1], &q[2]);
        d.Drv_Draw_Triangle(&q[0], &q[2], &q[3]);
    }
}
