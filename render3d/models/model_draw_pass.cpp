/*
 * Hands one material's faces to the display driver and keeps in the DrawPass what later materials
 * of the same draw need. Draw_Material sets the colour first, then goes by driver type: Glide
 * binds just before its plain pass, Direct3D only notes the texture, and other drivers bind for
 * each material.
 */
#include "render3d/models/model_draw_pass.h"

#include "engine/display/display_state.h"
#include "engine/textures/texture.h"
#include "render3d/math/light.h"
#include "render3d/math/matrix_stack.h"
#include "render3d/models/model_draw.h"

void DrawPass::Remember_Attached(ModelFrame* frame) {
    if (!frame->attached || attachedCount >= MODEL_ATTACHED_LIMIT) return;
    // The matrix is stored by value because later pushes and pops reuse this stack entry.
    attached[attachedCount++] = Attached{frame->attached, MatrixStack.entry[MatrixStack.top]};
}

namespace {

// Glide always binds the null texture, and a texture only when it is not the
// one bound last during this draw.
void Glide_Bind(DrawPass& pass, Texture* texture) {
    if (texture && pass.glideBound && pass.glideTexture == texture) return;
    Texture_Bind(texture);
    pass.glideBound = true;
    pass.glideTexture = texture;
}

}  // namespace

void Draw_Material(DrawPass& pass, ModelFrame* f, Material& m, RgbFloat colour, Texture* texture) {
    DriverTable& d = Driver_Table;
    d.Drv_Set_Color(colour.red, colour.green, colour.blue, 0);
    switch (Get_Driver_Type()) {
        case DRIVER_GLIDE:
            // With a textured light in the list the plain pass is left out and only the second
            // pass below draws. With shadows alone both passes run.
            if (TexturedLightList.count == 0) {
                Glide_Bind(pass, texture);
                d.Drv_Draw_Mesh(f->vertices, f->vertexCount, f->normals, f->normalCount, m.faces,
                                m.faceCount, texture);
            }
            if (ShadowList.count > 0 || TexturedLightList.count > 0)
                d.Drv_Draw_Mesh_Pass2(f->vertices, f->vertexCount, f->normals, f->normalCount,
                                      m.faces, m.faceCount, texture);
            break;
        // An untextured material leaves the remembered texture in place, so the last textured one
        // decides.
        case DRIVER_DIRECT3D:
            // The driver queues the faces; one texture is bound for the model.
            if (texture) pass.remembered = texture;
            d.Drv_Draw_Mesh(f->vertices, f->vertexCount, f->normals, f->normalCount, m.faces,
                            m.faceCount, texture);
            break;
        default:
            Texture_Bind(texture);
            d.Drv_Draw_Mesh(f->vertices, f->vertexCount, f->normals, f->normalCount, m.faces,
                            m.faceCount, texture);
            break;
    }
}
