// Glyphs drawn through the font's own glyph texture, for drivers that draw
// textures instead of writing pages.
#include <cstring>

#include "engine/display/display_state.h"
#include "engine/display/driver_table.h"
#include "engine/text/font_shared.h"
#include "engine/text/glyph_render.h"
#include "engine/text/string_cache.h"
#include "engine/textures/texture.h"

namespace {

// Called with 0 before drawing and 1 after it. Earlier values are not saved, so both states end at
// 1 whatever they were.
void Set_Flat_States(u32 value) {
    Driver_Table.Drv_Set_Render_State(RENDER_STATE_DEPTH_MODE, value);
    Driver_Table.Drv_Set_Render_State(RENDER_STATE_TEXTURE_FILTER, value);
}

MeshVertex Screen_Vertex(float x, float y, float u, float v) {
    MeshVertex vertex{};
    vertex.x = vertex.screenX = x;
    vertex.y = vertex.screenY = y;
    vertex.viewZ = 0.0f;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

}  // namespace

// Callers test this before using the page functions directly; the driver must be of a page-writing
// type and also supply both the read and the write.
bool Page_Output() {
    return (Driver_Type == DRIVER_SOFTWARE || Driver_Type == DRIVER_NONE) &&
           Driver_Table.Drv_Put_Image != nullptr && Driver_Table.Drv_Get_Image != nullptr;
}

// Checks the driver entries that texture text relies on in one place, because the drawing
// functions below call theirs untested.
bool Texture_Output_Available() {
    return Driver_Table.Drv_Set_Render_State != nullptr && Driver_Table.Drv_Set_Color != nullptr &&
           Driver_Table.Drv_Draw_Sprite != nullptr && Driver_Table.Drv_Draw_Triangle != nullptr &&
           Driver_Table.Tex_Mem_Load != nullptr;
}

i32 Draw_Glyph_Texture(Font* font, i32 x, i32 y) {
    // The same low bit chose the buffer that Texture_Cell or Texture_Prop has just filled.
    Texture* texture = font->glyphTexture[font->currentTexture & 1];
    if (texture == nullptr) return 0;
    // The buffer's contents change with each character, so the texture must be uploaded again
    // before it is drawn.
    Texture_Upload(texture);
    // The result has to reach the matching End_Own_Scene unchanged.
    const bool scene = Begin_Own_Scene();
    Set_Flat_States(0);
    // White leaves the text colour already stored in the texture as it is.
    Driver_Table.Drv_Set_Color(255.0f, 255.0f, 255.0f, 0);
    i32 result = Texture_Draw(texture, x, y);
    Set_Flat_States(1);
    End_Own_Scene(scene);
    return result;
}

i32 Draw_Texture_Quad(Texture* texture, i32 side, i32 clipX0, i32 clipY0, i32 clipX1, i32 clipY1,
                      i32 x, i32 y, i32 width, i32 height) {
    if (texture == nullptr) return 0;
    // A quad wholly outside the clip rectangle counts as success. The rectangle serves only for
    // this test: a quad that is partly inside is drawn whole.
    if (x + width < clipX0 || x > clipX1 || y + height < clipY0 || y > clipY1) return 1;
    Driver_Table.Drv_Set_Color(255.0f, 255.0f, 255.0f, 0);
    const bool scene = Begin_Own_Scene();
    Set_Flat_States(0);
    Texture_Upload(texture);
    float s = static_cast<float>(side);
    float x0 = static_cast<float>(x), y0 = static_cast<float>(y);
    float x1 = static_cast<float>(x + width), y1 = static_cast<float>(y + height);
    // Texture coordinates are fractions of the side, which must not be 0: a width of 24 on a side
    // of 32 gives 0.75.
    float u = static_cast<float>(width) / s, v = static_cast<float>(height) / s;
    MeshVertex quad[4] = {Screen_Vertex(x0, y0, 0, 0), Screen_Vertex(x1, y0, u, 0),
                          Screen_Vertex(x1, y1, u, v), Screen_Vertex(x0, y1, 0, v)};
    Texture_Bind(texture);
    // The corners run round the quad from the top left, so the two triangles share the diagonal
    // from corner 0 to corner 2.
    Driver_Table.Drv_Draw_Triangle(&quad[0], &quad[1], &quad[2]);
    Driver_Table.Drv_Draw_Triangle(&quad[0], &quad[2], &quad[3]);
    Set_Flat_States(1);
    End_Own_Scene(scene);
    return 1;
}
