// The mesh passes: a model's front faces drawn again with the spots of the
// textured lights and the projected shadows laid over them. The faces are
// kept in a side buffer; when it fills, the passes run on what it holds and
// it starts again, so a model of any size is drawn whole.
#include "engine/textures/texture.h"
#include "render3d/glide/glide_driver.h"
#include "render3d/math/light.h"
#include "render3d/math/lighting.h"
#include "render3d/math/render_state.h"
#include "render3d/math/render_state_ids.h"
#include "render3d/models/model_draw.h"

namespace {

// Divides a screen length by 255, so texel coordinates run from 0 to 255 across a projected image.
constexpr float PER_TEXEL = 0.0039215689f;  // 1/255

enum class PassKind { Two, Three };

// Face n owns vertices 3n to 3n + 2 and colour n. saved keeps the model's own texels while the
// projections overwrite those in vertex.
struct SideBuffer {
    GrVertex vertex[GLIDE_SIDE_BUFFER_SIZE];
    GrTmuVertex saved[GLIDE_SIDE_BUFFER_SIZE];
    u32 colour[GLIDE_SIDE_FACES];
    i32 faces = 0;
};

SideBuffer Side;

void Blend_Mode(u32 mode) {
    Glide_Set_Render_State(STATE_BLEND_MODE, mode);
}

void Set_Colour(float r, float g, float b, i32 lit) {
    Glide_Set_Color(r, g, b, lit);
}

void Draw_Face(i32 face) {
    const GrVertex* v = &Side.vertex[3 * face];
    Glide_State.triangle(&v[0], &v[1], &v[2]);
}

// Uses whatever constant colour, texture and blend mode are set at the time; the callers choose
// them first.
void Draw_Stored() {
    for (i32 i = 0; i < Side.faces; ++i) Draw_Face(i);
}

void Draw_Stored_In_Own_Colours() {
    for (i32 i = 0; i < Side.faces; ++i) {
        Glide.grConstantColorValue(Side.colour[i]);
        Draw_Face(i);
    }
}

// Has to run before the first Draw_Projected, which writes over the texels of every stored vertex.
void Save_Texels() {
    for (i32 i = 0; i < 3 * Side.faces; ++i) Side.saved[i] = Side.vertex[i].tmuvtx[0];
}

void Restore_Texels() {
    for (i32 i = 0; i < 3 * Side.faces; ++i) Side.vertex[i].tmuvtx[0] = Side.saved[i];
}

// Every stored face with texels projected from the screen rectangle whose
// top-left corner is (left, top) and whose sides span kx, ky per texel.
void Draw_Projected(float left, float top, float kx, float ky) {
    // A rectangle without width or height would divide by zero below, so it draws nothing.
    if (kx == 0.0f || ky == 0.0f) return;
    for (i32 i = 0; i < 3 * Side.faces; ++i) {
        GrVertex& v = Side.vertex[i];
        v.tmuvtx[0].sow = (v.x - left) / kx;
        v.tmuvtx[0].tow = (v.y - top) / ky;
    }
    Draw_Stored();
}

// Each spot is a square around the light's screen position. With radius 50, k is 100 / 255, about
// 0.392: a vertex at the left edge gets texel 0, one 100 pixels further gets 255.
void Draw_Light_Spots() {
    for (i32 i = 0; i < TexturedLightList.count; ++i) {
        const Light3D& light = *TexturedLightList.entry[i];
        Set_Colour(light.red, light.green, light.blue, 0);
        Texture_Bind(light.texture);
        const float k = 2.0f * light.radius * PER_TEXEL;
        Draw_Projected(light.x - light.radius, light.y - light.radius, k, k);
    }
}

// Fields 3 to 6 are used as left, top, right and bottom on the screen. A shadow 51 pixels wide has
// 0.2 pixels to a texel, so its middle, 25.5 pixels in, falls on texel 127.5.
void Draw_Shadows() {
    Set_Colour(255, 255, 255, 0);
    for (i32 i = 0; i < ShadowList.count; ++i) {
        const ShadowEntry& shadow = ShadowList.entry[i];
        const float left = static_cast<float>(shadow.field[3]);
        const float top = static_cast<float>(shadow.field[4]);
        const float right = static_cast<float>(shadow.field[5]);
        const float bottom = static_cast<float>(shadow.field[6]);
        Texture_Bind(shadow.texture);
        Draw_Projected(left, top, (right - left) * PER_TEXEL, (bottom - top) * PER_TEXEL);
    }
}

// The spots go down first, then the model's texture with its own texels, then the faces in their
// lit colours. The blend mode ends at 0, where Draw_Shadows takes over.
void Light_Passes_Two(Texture* texture) {
    Save_Texels();
    Blend_Mode(1);
    Draw_Light_Spots();
    Texture_Bind(texture);
    Blend_Mode(3);
    if (Glide_State.textureCombine) {
        Set_Colour(255, 255, 255, 0);
        Restore_Texels();
        Draw_Stored();
    } else {
        Restore_Texels();
        Draw_Stored_In_Own_Colours();
    }
    Blend_Mode(4);
    Draw_Stored_In_Own_Colours();
    Blend_Mode(0);
}

// Begins by drawing the faces in black, so the spots are added on a known base. The model's
// texture must be bound again after the spots, as each light binds its own.
void Light_Passes_Three(Texture* texture) {
    Save_Texels();
    Texture_Bind(texture);
    Blend_Mode(8);
    Set_Colour(0, 0, 0, 0);
    Draw_Stored();
    Blend_Mode(2);
    Draw_Light_Spots();
    Texture_Bind(texture);
    Blend_Mode(3);
    Set_Colour(255, 255, 255, 0);
    Restore_Texels();
    Draw_Stored();
    Blend_Mode(4);
    Set_Colour(255, 255, 255, 1);
    Draw_Stored();
    Blend_Mode(0);
}

// The passes over the stored faces; the buffer is empty afterwards.
void Run_Passes(PassKind kind, Texture* texture) {
    // Nothing stored means no state is touched, so a model without lights or shadows passes
    // through unchanged.
    if (Side.faces == 0) return;
    if (TexturedLightList.count > 0) {
        if (kind == PassKind::Two)
            Light_Passes_Two(texture);
        else
            Light_Passes_Three(texture);
    }
    // Comes last because it leaves projected texels in the stored vertices; the buffer is emptied
    // right after, so they need no restoring.
    Draw_Shadows();
    Side.faces = 0;
}

// Copies the vertices, so later faces can change the shared entries without altering those stored.
// The caller makes sure there is room for one more face.
void Store(const i32 e[3], u32 colour) {
    GrVertex* out = &Side.vertex[3 * Side.faces];
    for (int k = 0; k < 3; ++k) out[k] = Glide_Vertex_Buffer.entry[e[k]];
    Side.colour[Side.faces++] = colour;
}

// Lights and draws the front faces, storing them for the passes when there are lights or shadows
// to lay over them.
void Draw_Passes(PassKind kind, const Vec3* normals, const MeshFace* faces, i32 faceCount,
                 Texture* texture) {
    GlideDriverState& s = Glide_State;
    const bool lists = ShadowList.count > 0 || TexturedLightList.count > 0;
    // The colour is kept from before the loop because the passes set colours of their own.
    const float red = s.red, green = s.green, blue = s.blue;
    const float* m = CombinedMatrix.m;
    Side.faces = 0;
    for (i32 i = 0; i < faceCount; ++i) {
        const MeshFace& f = faces[i];
        i32 e[3];
        if (!Glide_Vertex_Buffer.Face(f, i, e)) continue;
        const float d = Face_View_Z(f, normals);
        if (d > FRONT_FACING) continue;
        if (kind == PassKind::Three || s.textureCombine) Glide_Face_Texels(f, e);
        const Vec3& n = normals[f.normal];
        // The normal turned into view space; its z is the value Face_View_Z has already worked
        // out.
        const Vec3 view{n.x * m[0] + n.y * m[3] + n.z * m[6], n.x * m[1] + n.y * m[4] + n.z * m[7],
                        d};
        Light_Point_Color(&view, s.red, s.green, s.blue);
        const u32 colour = BlendFactor | static_cast<u32>(LitColor.red) << 16 |
                           static_cast<u32>(LitColor.green) << 8 | static_cast<u32>(LitColor.blue);
        Glide.grConstantColorValue(colour);
        if (lists) {
            if (Side.faces == GLIDE_SIDE_FACES) {
                // The passes change the colour and the bound texture: the
                // faces still to come are drawn as the first ones were.
                Run_Passes(kind, texture);
                Set_Colour(red, green, blue, 0);
                Texture_Bind(texture);
                // The passes leave their own constant colour set, so this face's colour has to be
                // sent again before it is drawn.
                Glide.grConstantColorValue(colour);
            }
            Store(e, colour);
            // With textured lights the passes draw the face themselves. With shadows alone it is
            // drawn now, and the shadows go over it later.
            if (TexturedLightList.count > 0) continue;
        }
        s.triangle(&Glide_Vertex_Buffer.entry[e[0]], &Glide_Vertex_Buffer.entry[e[1]],
                   &Glide_Vertex_Buffer.entry[e[2]]);
    }
    // Runs the passes on the faces stored since the buffer last filled, which may be none.
    Run_Passes(kind, texture);
}

}  // namespace

// The vertex array is not read: the faces come from the entries the last transform left in the
// vertex buffer.
void Glide_Draw_Mesh_Pass2(MeshVertex*, i32, const Vec3* normals, i32, const MeshFace* faces,
                           i32 faceCount, Texture* texture) {
    Draw_Passes(PassKind::Two, normals, faces, faceCount, texture);
}

void Glide_Draw_Mesh_Pass3(MeshVertex*, i32, const Vec3* normals, i32, const MeshFace* faces,
                           i32 faceCount, Texture* texture) {
    Draw_Passes(PassKind::Three, normals, faces, faceCount, texture);
}
