/*
 * Shares loaded models between shapes through a linked list of reference-counted records.
 * GetModelData finds a record by key or loads the model and links a new one; ReleaseModelData
 * undoes one such call and frees the model with the last. On loading, black materials get a draw
 * callback that points back at the record, so a tint stored there shows in each shape sharing it.
 */
#include "effects/shapes/model_data.h"

#include <strings.h>

#include <cctype>
#include <cstring>
#include <string>

#include "engine/display/display_state.h"
#include "engine/files/file_layer.h"
#include "engine/memory/heap.h"
#include "engine/textures/texture.h"
#include "render3d/math/render_state.h"
#include "render3d/math/render_state_ids.h"

// The head holds no model; it gives the first real record a predecessor, so unlinking needs no
// special case.
ModelData Model_Data_List{};

namespace {

constexpr i32 STATE_LIGHTING = 27;

void Free_Model(Model* model) {
    Model_Free(model);
    Free_Mem(model);
}

// An existing .MDL file decides the format: if it fails to load, the .X model is not tried.
Model* Load_Model(const char* modelName) {
    std::string mdl = std::string(modelName) + ".MDL";
    if (File_Exist(mdl.c_str(), nullptr)) return Model_Load_MDL(mdl.c_str());
    return Model_Load_X(modelName);
}

// The material keeps a bare pointer to the model data, so the data must live as long as the model
// can be drawn.
void Tint_If_Black(Material* material, void* data) {
    if (material->red != 0 || material->green != 0 || material->blue != 0) return;
    Material_Set_Callback(material, Model_Tint_Material);
    material->callbackData = data;
}

void Tint_Frame(ModelFrame* frame, void* data) {
    ModelFrame_For_Each_Material(frame, Tint_If_Black, data);
}

}  // namespace

ModelData* GetModelData(const char* modelName, const char* keyName) {
    for (ModelData* d = Model_Data_List.next; d; d = d->next) {
        // On a match the model name is ignored; the key alone identifies the data.
        if (strcasecmp(d->keyName, keyName) == 0) {
            ++d->references;
            return d;
        }
    }
    if (std::strlen(keyName) >= MODEL_KEY_NAME_SIZE) return nullptr;
    Model* model = Load_Model(modelName);
    if (!model) return nullptr;
    // The braces zero the tint too, so the black materials stay black until a tint is set.
    auto* data = new ModelData{};
    std::strcpy(data->keyName, keyName);
    data->model = model;
    data->references = 1;
    data->textureFrameCount = Model_Get_Texture_Frames(model);
    data->next = Model_Data_List.next;
    Model_Data_List.next = data;
    Model_For_Each_Frame(model, Tint_Frame, data);
    return data;
}

// The pointer is looked up before it is used, so null or an unlisted record gives 0. With two
// references the first call returns 1 and keeps the data; the second also returns 1 but frees it.
i32 ReleaseModelData(ModelData* data) {
    ModelData* before = &Model_Data_List;
    while (before->next && before->next != data) before = before->next;
    if (!before->next) return 0;
    if (--data->references > 0) return 1;
    before->next = data->next;
    Free_Model(data->model);
    delete data;
    return 1;
}

i32 Model_Node_Kind(const char* name) {
    std::string upper(name);
    for (char& c : upper) c = char(std::toupper(u8(c)));
    static const char* const KINDS[] = {"FIREPOS", "BLUR", "PART", "MERGE", "RIDEPOS", "HOLD"};
    // The table order must match the NODE_ constants, as index k gives kind k + 1. The first match
    // wins: "part_merge" is kind 3, PART, not 4.
    for (i32 k = 0; k < 6; ++k)
        if (upper.find(KINDS[k]) != std::string::npos) return k + 1;
    return NODE_POINT;
}

void Model_Tint_Material(Material* m, MeshVertex* vertices, i32 vertexCount, Vec3* normals,
                         i32 normalCount) {
    const auto* data = static_cast<const ModelData*>(m->callbackData);
    m->red = data->tintR;
    m->green = data->tintG;
    m->blue = data->tintB;
    DriverTable& d = Driver_Table;
    d.Drv_Set_Render_State(STATE_COLOUR_OP, 3);
    d.Drv_Set_Render_State(STATE_LIGHTING, 0);
    // The tint runs to 255: a red of 255 passes the light's red unchanged, 51 leaves a fifth of
    // it.
    d.Drv_Set_Color(LightColor.red * m->red / 255.0f, LightColor.green * m->green / 255.0f,
                    LightColor.blue * m->blue / 255.0f, 0);
    Texture* texture = Material_Get_Texture(m);
    if (!MultiPassFlag) {
        Texture_Bind(texture);
        d.Drv_Draw_Mesh(vertices, vertexCount, normals, normalCount, m->faces, m->faceCount,
                        texture);
    }
    // With MultiPassFlag set this is the sole draw; with just SecondPassRequest it follows the
    // normal one above.
    if (SecondPassRequest || MultiPassFlag)
        d.Drv_Draw_Mesh_Pass2(vertices, vertexCount, normals, normalCount, m->faces, m->faceCount,
                              texture);
    d.Drv_Set_Render_State(STATE_COLOUR_OP, 0);
    d.Drv_Set_Render_State(STATE_LIGHTING, 1);
}
