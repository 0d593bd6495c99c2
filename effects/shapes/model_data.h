// The model behind model shapes, loaded once per key name and shared by
// every shape that names it: the model, its named points (nodes) sorted by
// kind, the bone hooks the game turns, the optional part lists and the
// detachable part groups.
#pragma once

#include <array>
#include <vector>

#include "platform/types.h"
#include "render3d/math/matrix.h"
#include "render3d/models/model.h"

class Shape;

constexpr i32 MODEL_NODE_KINDS = 7;
constexpr i32 MODEL_NODES_PER_KIND = 20;
// A node's frame and its parents up to the root; one slot stays unused.
constexpr i32 MODEL_NODE_CHAIN_SIZE = 20;
constexpr i32 MODEL_FRAME_LISTS = 3;
constexpr i32 MODEL_FRAME_LIST_SIZE = 20;
constexpr i32 MODEL_PART_GROUPS = 4;
constexpr i32 MODEL_PART_GROUP_SIZE = 3;
constexpr i32 MODEL_KEY_NAME_SIZE = 50;
constexpr i32 MODEL_HOLD_NODES = 2;

// Node kinds by what their frame name contains.
constexpr i32 NODE_POINT = 0;
constexpr i32 NODE_FIREPOS = 1;
constexpr i32 NODE_BLUR = 2;
constexpr i32 NODE_PART = 3;
constexpr i32 NODE_MERGE = 4;
constexpr i32 NODE_RIDEPOS = 5;
constexpr i32 NODE_HOLD = 6;

struct ModelNode {
    i32 chainLength;
    // chain[0] is the node's own frame, the last one the root-most.
    ModelFrame* chain[MODEL_NODE_CHAIN_SIZE];
    Shape* attached;
};

struct ModelFrameList {
    i32 count;
    // A name the model lacks leaves its entry empty.
    ModelFrame* frames[MODEL_FRAME_LIST_SIZE];
};

struct ModelPartGroup {
    i32 nodes[MODEL_PART_GROUP_SIZE];
    i32 partIndex[MODEL_PART_GROUP_SIZE];  // among the PART nodes
    i32 count;
    i32 hidden;
};

struct ModelData {
    char keyName[MODEL_KEY_NAME_SIZE + 1];
    Model* model;
    ModelData* next;
    i32 references;
    float lastHeading, lastPitch, lastRoll;
    i16 originX, originY;
    float tintR, tintG, tintB;
    // Hook 0 is the model's root frame; every matrix is the identity when read.
    std::vector<ModelFrame*> hookFrames;
    std::vector<Matrix34> hookMatrices;
    std::vector<ModelNode> nodes;
    i32 nodeLists[MODEL_NODE_KINDS][MODEL_NODES_PER_KIND];
    i32 nodeKindCounts[MODEL_NODE_KINDS];
    i32 activeFrameList;
    std::array<ModelFrameList, MODEL_FRAME_LISTS> frameLists;
    i32 lastFrameList;
    i32 textureFrameCount;
    std::array<ModelPartGroup, MODEL_PART_GROUPS> partGroups;
    ModelNode* holdNodes[MODEL_HOLD_NODES];
    i32 holdNodeNumbers[MODEL_HOLD_NODES];

    i32 HookCount() const { return i32(hookFrames.size()); }
    i32 NodeCount() const { return i32(nodes.size()); }
};

// The list of every model data; its head record lives for the whole program.
extern ModelData Model_Data_List;

// The data of KEY (case-insensitive) with one more reference, or new data of
// the model MODEL.MDL (else MODEL.X) with one reference; none when the model
// cannot be loaded or the key is too long.
ModelData* GetModelData(const char* modelName, const char* keyName);
// Drops one reference; the last one frees the data with its model. 0 when
// the data is not in the list.
i32 ReleaseModelData(ModelData* data);

// The kind of a node by its frame name, tested upper-cased in kind order
// FIREPOS, BLUR, PART, MERGE, RIDEPOS, HOLD; any other name is a point node.
i32 Model_Node_Kind(const char* name);

// Draw callback of the materials that were black when their model was
// loaded: they show the model data's tint.
void Model_Tint_Material(Material* material, MeshVertex* vertices, i32 vertexCount, Vec3* normals,
                         i32 normalCount);
