// Model shapes: frames, orientation, bones, tint, part lists and groups,
// nodes carrying other shapes, and the key shape.
#include <algorithm>
#include <cstring>

#include "core/shell/fatal_error.h"
#include "effects/shapes/shape3x.h"
#include "render3d/models/motion.h"

namespace {

bool Valid_List(i32 list) {
    return list >= 0 && list < MODEL_FRAME_LISTS;
}

void Change_List(ModelData& d, i32 list, void (*change)(ModelFrame*, i32, i32)) {
    const ModelFrameList& l = d.frameLists[list];
    for (i32 i = 0; i < l.count; ++i)
        if (l.frames[i]) change(l.frames[i], 0, 0);
}

}  // namespace

i32 Shape3X::SetOrientation(float heading, float pitch, float roll) {
    ModelData& d = *modelData;
    // The last angles are kept in the model data, so shapes sharing a model also share its
    // orientation. Unchanged angles succeed even for a model without hooks.
    if (heading == d.lastHeading && pitch == d.lastPitch && roll == d.lastRoll) return 1;
    if (d.HookCount() == 0) return 0;
    Matrix34 z, x, y, zx;
    Matrix_From_Rotate_Z(&z, roll);
    Matrix_From_Rotate_X(&x, pitch);
    Matrix_From_Rotate_Y(&y, heading);
    // Multiplied in the order roll, pitch, heading; another order would give a different turn.
    // Hook 0 is the root, so the whole model turns.
    Matrix34_Multiply(&zx, &z, &x);
    Matrix34_Multiply(&d.hookMatrices[0], &zx, &y);
    d.lastHeading = heading;
    d.lastPitch = pitch;
    d.lastRoll = roll;
    return 1;
}

i32 Shape3X::GetBox(float, float sx, float sy, u32* ul, u32* lr) {
    const float ox = modelData->originX, oy = modelData->originY;
    // Scaling works about the model's origin: with v -90, oy 40 and sy 2 the result is -50 * 2 -
    // 40 = -140. A key shape's offset is added unscaled.
    auto x = [&](i32 v) { return i32((v + ox) * sx - ox + keyOffsetX); };
    auto y = [&](i32 v) { return i32((v + oy) * sy - oy + keyOffsetY); };
    *ul = Pack_Point(x(boxLeft), y(boxTop));
    *lr = Pack_Point(x(boxRight), y(boxBottom));
    return 1;
}

// Hook 0 is the root, so the bones named in the file start at 1.
i32 Shape3X::SetBoneAngle(i32 hook, float angle) {
    if (hook < 0 || hook >= modelData->HookCount()) return 0;
    Matrix_From_Rotate_X(&modelData->hookMatrices[hook], angle);
    return 1;
}

void Shape3X::SetTint(u32 colour) {
    // Red is in the lowest byte: 0xFF8040 gives 64, 128 and 255. The tint belongs to the model
    // data, so the last shape to set it decides for all that share the model.
    modelData->tintR = float(colour & 0xFF);
    modelData->tintG = float(colour >> 8 & 0xFF);
    modelData->tintB = float(colour >> 16 & 0xFF);
}

i32 Shape3X::SetActiveFrameList(i32 list) {
    if (!Valid_List(list)) return 0;
    // Only the choice is stored; Prepare shows the list for a draw and Finish hides it again.
    modelData->activeFrameList = list;
    return 1;
}

i32 Shape3X::ShowFrameList(i32 list) {
    if (!Valid_List(list)) return 0;
    Change_List(*modelData, list, ModelFrame_Show);
    return 1;
}

i32 Shape3X::HideFrameList(i32 list) {
    if (!Valid_List(list)) return 0;
    Change_List(*modelData, list, ModelFrame_Hide);
    return 1;
}

i32 Shape3X::AttachKeyShape(Shape* key) {
    auto* keyMotion = key ? static_cast<Motion3D*>(key->GetMotion()) : nullptr;
    if (!keyMotion) return 0;
    keyMotion->Set_Frame(keyMotion->currentFrame);
    keyMotion->Get_Key(&keyMatrix);
    // Cleared first because GetHeldOffset may return without writing. Its result is not checked,
    // so a key with no such bone attaches with offset zero. The matrix and offsets are copies, and
    // the key itself is not kept.
    keyOffsetX = keyOffsetY = 0;
    key->GetHeldOffset(&keyOffsetX, &keyOffsetY);
    keyAttached = 1;
    return 1;
}

i32 Shape3X::DetachKeyShape() {
    keyAttached = 0;
    keyOffsetX = keyOffsetY = 0;
    return 0;
}

i32 Shape3X::SetFrame(i32 frame) {
    if (frame < 0 || frame >= frameCount) return 0;
    currentFrame = frame;
    // With a map of 0, 0, 3, frame 2 poses the model with motion frame 3. frameCount equals the
    // map's size when there is one, so the index is in range.
    motionFrame = frameMap.empty() ? frame : frameMap[frame];
    return 1;
}

i32 Shape3X::SetFrameIndex(i32 frame) {
    if (frame < 0 || frame >= reportedFrameCount) return 0;
    // Goes round the frame map: the number is used as the motion frame directly and is checked
    // against the reported count instead.
    currentFrame = motionFrame = frame;
    return 1;
}

i32 Shape3X::GetNodeCount(i32 kind) {
    return kind >= 0 && kind < MODEL_NODE_KINDS ? modelData->nodeKindCounts[kind] : 0;
}

i32 Shape3X::GetBlurSpan(i32* a, i32* b) {
    *a = i32(Pack_Point(0, 0));
    *b = i32(Pack_Point(0, 20));
    return 1;
}

i32 Shape3X::HidePartGroup(i32 group) {
    if (group < 0 || group >= MODEL_PART_GROUPS) return 0;
    ModelPartGroup& g = modelData->partGroups[group];
    // The flag makes hiding and showing strictly alternate, so each ModelFrame_Hide is matched by
    // one ModelFrame_Show.
    if (g.count == 0 || g.hidden) return 0;
    g.hidden = 1;
    for (i32 i = 0; i < g.count; ++i) ModelFrame_Hide(modelData->nodes[g.nodes[i]].chain[0], 1, 0);
    return 1;
}

i32 Shape3X::ShowPartGroup(i32 group) {
    if (group < 0 || group >= MODEL_PART_GROUPS) return 0;
    ModelPartGroup& g = modelData->partGroups[group];
    if (!g.hidden) return 0;
    g.hidden = 0;
    for (i32 i = 0; i < g.count; ++i) ModelFrame_Show(modelData->nodes[g.nodes[i]].chain[0], 1, 0);
    return 1;
}

// Returns 0 whether or not the frame was set, so the result says nothing about success.
i32 Shape3X::SetTextureFrame(i32 frame) {
    if (frame >= 0 && frame < modelData->textureFrameCount)
        Model_Set_Texture_Frame(modelData->model, frame);
    return 0;
}

void* Shape3X::GetMotion() {
    // Slot 0 counts as no motion. Shared motions have no slot in the model and give null here, so
    // GetHeldOffset looks them up separately.
    if (motion < 1 || motion >= MODEL_MOTION_SLOTS) return nullptr;
    return modelData->model->motions[motion];
}

// A unit steps through the frames the file reports, which may be more than
// the shape holds: past its last frame no key frame follows.
i32 Shape3X::NextNodeFrame(i32 frame) {
    if (frame < 0 || frame >= std::max(frameCount, reportedFrameCount)) System_Error(2053397);
    bool any = false;
    for (const auto& list : pointLists) any = any || list;
    // -2 means that no frame has a point list, -1 that none follows the given one.
    if (!any) return -2;
    for (i32 f = frame + 1; f < frameCount; ++f) {
        // The map is applied for the lookup, but the shape's own frame number is returned: with a
        // map of 0, 5, 5 and a list only at 5, the answer from frame 0 is 1.
        const u32 shown = frameMap.empty() ? u32(f) : frameMap[f];
        if (shown < pointLists.size() && pointLists[shown]) return f;
    }
    return -1;
}

i32 Shape3X::AttachToNode(i32 kind, i32 index, Shape* shape) {
    ModelNode* node = Node(kind, index);
    auto* other = shape ? static_cast<ModelData*>(shape->GetModelData()) : nullptr;
    if (!node || !other || !other->model->root) return 0;
    // Node_Matrix and Redirected use this pointer later, so the shape must stay alive until
    // DetachFromNode. The joined frames place its model under the node's frame.
    node->attached = shape;
    ModelFrame_Attach(node->chain[0], other->model->root);
    return 1;
}

void Shape3X::DetachFromNode(i32 kind, i32 index) {
    ModelNode* node = Node(kind, index);
    if (!node) return;
    ModelFrame_Detach(node->chain[0]);
    node->attached = nullptr;
}

ModelNode* Shape3X::Node(i32 kind, i32 index) {
    if (kind < 0 || kind >= MODEL_NODE_KINDS || index < 0 ||
        index >= modelData->nodeKindCounts[kind])
        return nullptr;
    // The index counts within one kind, and nodeLists turns it into the number among all nodes.
    return &modelData->nodes[modelData->nodeLists[kind][index]];
}
