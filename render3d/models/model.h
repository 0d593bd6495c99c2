// Models: a hierarchy of named frames, each with its own rest and current
// transform, vertices, face normals and materials. Loaded from .MDL files,
// posed by motions and drawn through the display-driver table.
#pragma once

#include "platform/types.h"
#include "render3d/math/matrix.h"
#include "render3d/math/mesh.h"

class Texture;
struct Motion3D;
struct Material;
class ModelFrame;

constexpr i32 MODEL_NAME_SIZE = 80;
constexpr i32 MODEL_MOTION_SLOTS = 21;  // slot 0 stays empty
constexpr i32 SKELETON_SIZE = 14;
// A frame holds fewer vertices than this.
constexpr i32 MODEL_VERTEX_LIMIT = 1500;
// The draw walks push one matrix-stack entry per hierarchy level on top of the
// base entry and the entry of the model's root; deeper models are refused at
// load so that drawing them from the base entry never overruns the stack.
constexpr i32 MODEL_MAX_DEPTH = 97;
// Every triangle of a model must fit one TriangleList.
constexpr i32 MODEL_MAX_TRIANGLES = 4000;

using MaterialDrawFn = void (*)(Material* material, MeshVertex* vertices, i32 vertexCount,
                                Vec3* normals, i32 normalCount);
using FrameAnimFn = void (*)(Matrix34* matrixCopy, ModelFrame* frame);

struct Material {
    float red;  // 0..255
    float green;
    float blue;
    char textureName[MODEL_NAME_SIZE];
    Texture** textures;  // one reference per texture-animation frame, or null
    i32 textureFrame;
    i32 textureCount;
    i32 faceCount;
    MeshFace* faces;
    MaterialDrawFn drawCallback;
    void* callbackData;  // for the callback's owner
};

class FrameGeometry {
  public:
    virtual ~FrameGeometry() = default;

    Matrix34 rest;
    Matrix34 current;  // the pose to draw
    i32 vertexCount = 0;
    MeshVertex* vertices = nullptr;
    i32 normalCount = 0;
    Vec3* normals = nullptr;
    i32 materialCount = 0;
    Material* materials = nullptr;
};

class ModelFrame : public FrameGeometry {
  public:
    ModelFrame();

    // Destroys the child subtree and the following siblings, then frees the
    // arrays; bit 0 of flags also frees the frame record itself.
    virtual void Destroy(i32 flags);
    virtual ModelFrame* Find(const char* name);
    virtual void Add_Child(ModelFrame* child);
    virtual ModelFrame* Get_Parent();
    virtual i32 Set_Anim_Callback(FrameAnimFn fn);
    virtual void Clear_Anim_Callback();
    virtual void Reset_Pose();
    virtual i32 Collect_Triangles(struct TriangleList* list);
    virtual void Set_Texture_Frame(i32 n);
    virtual void Get_Texture_Frames(i32* out);

    ModelFrame* sibling = nullptr;
    ModelFrame* child = nullptr;
    ModelFrame* parent = nullptr;
    ModelFrame* next = nullptr;  // draw order
    ModelFrame* attached = nullptr;
    i32 popCount = 0;
    char name[MODEL_NAME_SIZE] = {};
    FrameAnimFn animCallback = nullptr;
    i32 visibility = 1;
    i32 boneFlag = 0;
};

struct Model {
    ModelFrame* root;
    Motion3D* motions[MODEL_MOTION_SLOTS];
    // 0 none, 1..20 a motion slot, 1000..1999 a shared motion id
    i32 selectedMotion;
    i32 selectedFrameCount;
    i32 textureFrame;
    i32 skeletonBound;
    Matrix34* bones[SKELETON_SIZE];
};

// While set, every material that has textures is drawn with it.
extern Texture* TextureOverride;

// A new frame from the engine heap (empty name, identity matrices), or null.
ModelFrame* ModelFrame_Create();

// Frees a frame's vertices, normals and materials (with their textures and
// faces) and leaves it without geometry.
void ModelFrame_Free_Geometry(FrameGeometry* geometry);

Model* Model_Load_MDL(const char* name);
// NAME.X, read from the file system by path.
Model* Model_Load_X(const char* name);
void Model_Free(Model* model);

i32 Model_Add_Motion(Model* model, const char* name);
i32 Model_Select_Motion(Model* model, i32 n);
i32 Model_Set_Frame(Model* model, i32 frame);
i32 Model_Reset_Pose(Model* model);
i32 Model_Set_Texture_Frame(Model* model, i32 n);
i32 Model_Get_Texture_Frames(Model* model);
void Model_Set_Texture_Override(Texture* texture);
void Model_Clear_Texture_Override();

ModelFrame* Model_Find_Frame(Model* model, const char* name);
i32 Model_Find_Frame_Matrix(Model* model, const char* name, Matrix34** out);
void Model_For_Each_Frame(Model* model, void (*fn)(ModelFrame* frame, void* context),
                          void* context);

// Computes every frame's draw-order successor and pop count.
void Model_Compute_Draw_Order(Model* model);
// Binds the bone references to the frames named by the skeleton table.
void Model_Bind_Skeleton(Model* model);

i32 ModelFrame_Get_Matrix(ModelFrame* frame, Matrix34* out);
void ModelFrame_Set_Matrix(ModelFrame* frame, const Matrix34* m);
i32 ModelFrame_For_Each_Material(ModelFrame* frame, void (*fn)(Material* material, void* context),
                                 void* context);
void ModelFrame_Show(ModelFrame* frame, i32 withChildren, i32 withSiblings);
void ModelFrame_Hide(ModelFrame* frame, i32 withChildren, i32 withSiblings);
void ModelFrame_Set_Visible(ModelFrame* frame, i32 count, i32 withChildren, i32 withSiblings);
void ModelFrame_Attach(ModelFrame* frame, ModelFrame* otherRoot);
void ModelFrame_Detach(ModelFrame* frame);

Texture* Material_Get_Texture(Material* material);
i32 Material_Set_Callback(Material* material, MaterialDrawFn fn);
