// Models and motions from text .X files: frames and meshes become a frame
// hierarchy with the geometry records of .MDL models; the first animation set
// becomes a motion.
#pragma once

#include <vector>

#include "platform/dxfile.h"
#include "render3d/math/mesh.h"
#include "render3d/models/model.h"

struct Motion3D;

constexpr u32 X_FACE_CORNERS = 10;
// A material takes fewer faces than this; reaching it ends its list.
constexpr u32 X_MATERIAL_FACES = 500;
constexpr i32 X_ANIMATION_TRACKS = 50;
// Names of motion files, with ".X", and of model files must be shorter.
constexpr std::size_t X_MOTION_NAME_SIZE = 100;
constexpr std::size_t X_MODEL_NAME_SIZE = 254;

struct XMaterial {
    float red, green, blue;  // 0..255
    char textureName[MODEL_NAME_SIZE];
    std::vector<u16> indices;  // three per triangle
};

struct XMesh {
    char name[MODEL_NAME_SIZE];
    std::vector<MeshVertex> vertices;  // positions and u, v only
    std::vector<XMaterial> materials;
};

// A face read from a mesh: up to X_FACE_CORNERS vertex indices.
struct XFaceRecord {
    u32 count;
    u16 indices[X_FACE_CORNERS];
};

// Limits that hold across one model: every triangle fits one draw list.
struct XLoadState {
    i32 triangles = 0;
};

// The root frame, named "root", of the file's hierarchy, or null.
ModelFrame* X_Load_Model(const char* path);
// Reads a Mesh object into the frame's geometry; false when the mesh is
// refused.
bool X_Read_Mesh(IDirectXFileData* object, ModelFrame* frame, XLoadState* state);
// Turns the mesh into the frame's vertices, normals and materials; false
// when the model's limits are passed.
bool X_Build_Frame_Geometry(const XMesh& mesh, ModelFrame* frame, XLoadState* state);
// The motion of the first animation set of NAME.X, bound to the model's
// frames when a model is given.
Motion3D* X_Load_Motion(Model* model, const char* name);
