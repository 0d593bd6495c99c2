// The draw routines of tiled images: every tile becomes two screen-space
// triangles A-B-C and A-C-D over its rectangle, A top-left, B top-right,
// C bottom-right, D bottom-left.
#include "engine/display/display_state.h"
#include "render3d/images/tiled_image.h"
#include "render3d/images/tiled_states.h"
#include "render3d/math/matrix.h"
#include "render3d/math/render_state.h"

namespace {

// The inset keeps the drawn texels off the texture's edge rows.
constexpr float INSET_WHOLE = 0.01f;
constexpr float INSET_CLIPPED = 0.002f;

// The corner order matters: Draw_Triangles builds its two triangles from it, and Inside takes
// entries 0 and 2 as the opposite corners of the rectangle.
struct TileCorners {
    MeshVertex v[4];  // A, B, C, D
};

// Adds the tile's place in the picture to the picture's screen position. A 64 by 32 tile at (64,
// 0) of a picture drawn at (100, 50) covers x 164 to 228 and y 50 to 82. The inset moves only the
// left and top texture coordinates; the right and bottom ones come from the tile.
TileCorners Corners(const TileTexture* tile, i32 x, i32 y, float inset) {
    const float x0 = static_cast<float>(x + tile->x);
    const float y0 = static_cast<float>(y + tile->y);
    const float x1 = x0 + static_cast<float>(tile->tileWidth);
    const float y1 = y0 + static_cast<float>(tile->tileHeight);
    TileCorners c{};
    const float sx[4] = {x0, x1, x1, x0};
    const float sy[4] = {y0, y0, y1, y1};
    const float u[4] = {inset, tile->uMax, tile->uMax, inset};
    const float v[4] = {inset, inset, tile->vMax, tile->vMax};
    for (int i = 0; i < 4; ++i) {
        c.v[i].screenX = sx[i];
        c.v[i].screenY = sy[i];
        c.v[i].viewZ = 0.0f;
        c.v[i].u = u[i];
        c.v[i].v = v[i];
    }
    return c;
}

// Tiles that touch the clip rectangle are drawn whole.
bool Inside(const TileCorners& c, const TileClip& clip) {
    // Compares the top-left corner with the clip's far edges and the bottom-right with its near
    // ones, equality included. With x1 at 639, a tile starting at 639 is drawn and one starting at
    // 640 is skipped.
    return c.v[0].screenX <= static_cast<float>(clip.x1) &&
           c.v[2].screenX >= static_cast<float>(clip.x0) &&
           c.v[0].screenY <= static_cast<float>(clip.y1) &&
           c.v[2].screenY >= static_cast<float>(clip.y0);
}

// Both triangles share the diagonal from A to C, so together they cover the rectangle without a
// gap.
void Draw_Triangles(TileCorners& c) {
    Driver_Table.Drv_Draw_Triangle(&c.v[0], &c.v[1], &c.v[2]);
    Driver_Table.Drv_Draw_Triangle(&c.v[0], &c.v[2], &c.v[3]);
}

void Set_Color_Scale(i32 lit) {
    Driver_Table.Drv_Set_Color(ColorScale.red, ColorScale.green, ColorScale.blue, lit);
}

void Flat_States() {
    Set_Tile_State(TILE_STATE_DEPTH, 0);
    Set_Tile_State(TILE_STATE_FILTER, 0);
}

// Binds and draws every tile inside the clip as two triangles.
void Draw_Clipped_Tiles(TiledImage* image, const TileClip& clip, i32 x, i32 y) {
    // Tiles are visited from the one added last to the one added first.
    for (TileTexture* t = image->firstTile; t; t = t->nextTile) {
        TileCorners c = Corners(t, x, y, INSET_CLIPPED);
        if (!Inside(c, clip)) continue;
        Texture_Bind(t);
        Draw_Triangles(c);
    }
}

// Multiply and additive drawing differ only in blend and lit flag.
i32 Draw_Blended(TiledImage* image, const TileClip& clip, i32 x, i32 y, u32 blend, i32 lit) {
    Set_Tile_State(TILE_STATE_BLEND, blend);
    Driver_Table.Drv_Set_Color(255.0f, 255.0f, 255.0f, lit);
    Driver_Table.Drv_Begin_Scene();
    Flat_States();
    Draw_Clipped_Tiles(image, clip, x, y);
    // Blend, depth and filter are set back before the scene ends, so these drawings leave blending
    // off and depth and filtering on.
    Set_Tile_State(TILE_STATE_BLEND, BLEND_NONE);
    Set_Tile_State(TILE_STATE_DEPTH, 1);
    Set_Tile_State(TILE_STATE_FILTER, 1);
    Driver_Table.Drv_End_Scene();
    return 1;
}

}  // namespace

// Moves the texture's centre to the origin, turns, and moves it back, so (0.5, 0.5) maps to itself
// at any angle. Elements 9 and 10 hold the x and y translation, and the order of the two products
// is what makes the centre the pivot.
Matrix34 Texture_Centre_Rotation(float angle) {
    Matrix34 to{}, rotate{}, back{}, m{};
    Matrix34_Identity(&to);
    to.m[9] = to.m[10] = -0.5f;
    Matrix34_Identity(&back);
    back.m[9] = back.m[10] = 0.5f;
    Matrix_From_Rotate_Z(&rotate, angle);
    Matrix34_Multiply(&m, &to, &rotate);
    Matrix34_Multiply(&m, &m, &back);
    return m;
}

// Draws every tile without a clip test, and returns 0 only when there is no image. Depth and
// filtering are left off.
i32 Image_Draw(TiledImage* image, i32 x, i32 y, i32 lit) {
    if (!image) return 0;
    Set_Color_Scale(lit);
    Flat_States();
    for (TileTexture* t = image->firstTile; t; t = t->nextTile) {
        TileCorners c = Corners(t, x, y, INSET_WHOLE);
        Texture_Bind(t);
        Draw_Triangles(c);
    }
    return 1;
}

// The software driver gets its own scene around the tiles; under the other drivers none is opened
// here. Direct3D takes each tile as one quad and the rest take two triangles.
i32 Image_Draw_Clipped(TiledImage* image, const TileClip& clip, i32 x, i32 y, i32 lit) {
    const bool software = Get_Driver_Type() == DRIVER_SOFTWARE;
    Set_Color_Scale(lit);
    if (software) Driver_Table.Drv_Begin_Scene();
    Flat_States();
    for (TileTexture* t = image->firstTile; t; t = t->nextTile) {
        TileCorners c = Corners(t, x, y, INSET_CLIPPED);
        if (!Inside(c, clip)) continue;
        Texture_Bind(t);
        if (Get_Driver_Type() == DRIVER_DIRECT3D)
            Driver_Table.Drv_Draw_Quad(&c.v[0], &c.v[1], &c.v[2], &c.v[3]);
        else
            Draw_Triangles(c);
    }
    if (software) Driver_Table.Drv_End_Scene();
    return 1;
}

// The driver colour is set to black and the tiles are drawn with the colour-only blend. Only the
// blend is put back afterwards, so depth and filtering stay off.
i32 Image_Fill_Black(TiledImage* image, const TileClip& clip, i32 x, i32 y) {
    Driver_Table.Drv_Set_Color(0.0f, 0.0f, 0.0f, 0);
    Set_Tile_State(TILE_STATE_BLEND, BLEND_COLOR_ONLY);
    Flat_States();
    Draw_Clipped_Tiles(image, clip, x, y);
    Set_Tile_State(TILE_STATE_BLEND, BLEND_NONE);
    return 1;
}

i32 Image_Draw_Multiply(TiledImage* image, const TileClip& clip, i32 x, i32 y) {
    return Draw_Blended(image, clip, x, y, BLEND_MULTIPLY, 0);
}

i32 Image_Draw_Additive(TiledImage* image, const TileClip& clip, i32 x, i32 y) {
    return Draw_Blended(image, clip, x, y, BLEND_ADD, 1);
}

i32 Image_Draw_Light_Spot(Texture* light, float centreX, float centreY, float radius,
                          TiledImage* image, const TileClip& clip, i32 x, i32 y, i32 additive,
                          float red, float green, float blue) {
    Set_Tile_State(TILE_STATE_BLEND, additive ? BLEND_ADD_TEXTURE : BLEND_OPAQUE);
    Driver_Table.Drv_Set_Color(red, green, blue, 0);
    Set_Tile_State(TILE_STATE_DEPTH, 0);
    Set_Tile_State(TILE_STATE_FILTER, 1);
    // The light is bound once for the whole loop; the image's tiles supply only the rectangles,
    // and their own textures are not used.
    Texture_Bind(light);
    const float span = 2.0f * radius;
    for (TileTexture* t = image->firstTile; t; t = t->nextTile) {
        TileCorners c = Corners(t, x, y, INSET_CLIPPED);
        if (!Inside(c, clip)) continue;
        for (MeshVertex& v : c.v) {
            // Replaces the tile's coordinates with ones measured across the light's square, so the
            // spot runs on unbroken from tile to tile. With centre 100 and radius 50, screen x 51
            // gives 0, 101 gives 0.5 and 151 gives 1. The radius must not be zero, as it is the
            // divisor.
            v.u = (v.screenX - centreX + radius - 1.0f) / span;
            v.v = (v.screenY - centreY + radius - 1.0f) / span;
        }
        Draw_Triangles(c);
    }
    return 1;
}

i32 Image_Draw_Transformed(Texture* texture, float rx0, float ry0, float rx1, float ry1,
                           TiledImage* image, const TileClip& clip, i32 x, i32 y, float angle) {
    Driver_Table.Drv_Set_Color(255.0f, 255.0f, 255.0f, 0);
    Set_Tile_State(TILE_STATE_DEPTH, 0);
    Set_Tile_State(TILE_STATE_FILTER, 1);
    if (texture) Texture_Bind(texture);
    // Built once, because the turn is the same for every tile.
    const Matrix34 turn = Texture_Centre_Rotation(angle);
    for (TileTexture* t = image->firstTile; t; t = t->nextTile) {
        TileCorners c = Corners(t, x, y, INSET_CLIPPED);
        if (!Inside(c, clip)) continue;
        for (MeshVertex& v : c.v) {
            // Turns the screen position into a fraction of the reference rectangle before rotating
            // it: from 100 to 300, screen x 150 gives 0.25. The rectangle needs a width and height
            // other than zero. Corners outside it give values below 0 or above 1.
            const Vec3 pq{(v.screenX - rx0) / (rx1 - rx0), (v.screenY - ry0) / (ry1 - ry0), 0.0f};
            Vec3 uv{};
            Vec3_Transform(&uv, &pq, &turn);
            v.u = uv.x;
            v.v = uv.y;
        }
        Draw_Triangles(c);
    }
    Set_Tile_State(TILE_STATE_DEPTH, 1);
    Driver_Table.Drv_End_Scene();
    return 1;
}

// Sprite blits exist only under Direct3D; the other drivers draw nothing.
i32 Image_Draw_Sprites_Clipped(TiledImage* image, const TileClip& clip, i32 x, i32 y) {
    // The result is 1 here as well, so a caller cannot tell from it whether anything was drawn.
    if (Get_Driver_Type() != DRIVER_DIRECT3D) return 1;
    for (TileTexture* t = image->firstTile; t; t = t->nextTile)
        Texture_Draw_Part(t, clip.x0, clip.y0, clip.x1, clip.y1, x + t->x, y + t->y);
    return 1;
}

// The unclipped form: each tile is drawn whole at its own offset from the picture's position.
i32 Image_Draw_Sprite(TiledImage* image, i32 x, i32 y) {
    if (Get_Driver_Type() != DRIVER_DIRECT3D) return 1;
    for (TileTexture* t = image->firstTile; t; t = t->nextTile) Texture_Draw(t, x + t->x, y + t->y);
    return 1;
}
