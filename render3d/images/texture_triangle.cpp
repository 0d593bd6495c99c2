// Single textured triangles of the game's shapes, from the caller's records.
#include "render3d/images/tiled_image.h"
#include "render3d/images/tiled_states.h"

namespace {

// Writes only the screen fields of the caller's three vertices and keeps their model x and y, so
// the same records can be placed again elsewhere.
void Place(MeshVertex* vertices, i32 x, i32 y) {
    for (int i = 0; i < 3; ++i) {
        MeshVertex& v = vertices[i];
        v.screenX = static_cast<float>(x) + v.x;
        v.screenY = static_cast<float>(y) + v.y;
        v.viewZ = 0.0f;
    }
}

// Neither caller undoes these two states, so depth stays off and filtering on after a triangle is
// drawn.
void Linear_States() {
    Set_Tile_State(TILE_STATE_DEPTH, 0);
    Set_Tile_State(TILE_STATE_FILTER, 1);
}

}  // namespace

i32 Texture_Draw_Triangle(Texture* texture, MeshVertex* vertices, i32 x, i32 y) {
    Driver_Table.Drv_Set_Color(255.0f, 255.0f, 255.0f, 0);
    Linear_States();
    Place(vertices, x, y);
    // With no texture given, the triangle is drawn with whatever is bound already.
    if (texture) Texture_Bind(texture);
    Driver_Table.Drv_Draw_Triangle(&vertices[0], &vertices[1], &vertices[2]);
    return 1;
}

i32 Texture_Draw_Triangle_Blend(Texture* texture, MeshVertex* vertices, i32 x, i32 y, i32 additive,
                                float red, float green, float blue) {
    Set_Tile_State(TILE_STATE_BLEND, additive ? BLEND_ADD_TEXTURE : BLEND_OPAQUE);
    Driver_Table.Drv_Set_Color(red, green, blue, 0);
    Linear_States();
    Place(vertices, x, y);
    Texture_Bind(texture);
    Driver_Table.Drv_Draw_Triangle(&vertices[0], &vertices[1], &vertices[2]);
    // The blend is put back to none, so the additive or opaque choice lasts for this one triangle.
    Set_Tile_State(TILE_STATE_BLEND, BLEND_NONE);
    return 1;
}
