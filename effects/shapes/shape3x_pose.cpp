// Model shapes: posing the model for a draw or a point query (view scale,
// motion frame, bone hooks, lights, shadows, part lists) and the points of
// its nodes on the screen.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/shell/fatal_error.h"
#include "effects/shapes/bone_hooks.h"
#include "effects/shapes/scene_tables.h"
#include "effects/shapes/shape3x.h"
#include "render3d/math/view.h"
#include "render3d/models/model_draw.h"
#include "render3d/models/motion.h"

namespace {

// With this factor a light at distance 200 has half its intensity: 200 * 0.005 + 1 = 2.
constexpr float LIGHT_FALLOFF = 0.005f;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
i32 Round(float v) {
    return i32(std::lround(v));
}

// Boxes that merely share an edge count as meeting.
bool Meets(i32 l0, i32 t0, i32 r0, i32 b0, i32 l1, i32 t1, i32 r1, i32 b1) {
    return l0 <= r1 && l1 <= r0 && t0 <= b1 && t1 <= b0;
}

}  // namespace

void Shape3X::Prepare(Use use, i32 x, i32 y) {
    ModelData& d = *modelData;
    // Finish puts this view back, so each Prepare needs its Finish before the next one on this
    // shape. Otherwise the saved view would be overwritten by a scaled one.
    GetViewMatrix(&savedView);
    Matrix34 scale;
    Matrix34_Identity(&scale);
    // Width and depth share the x scale; only height has its own.
    const float sx = baseScaleX * drawScaleX, sy = baseScaleY * drawScaleY;
    scale.m[0] = sx;
    scale.m[4] = sy;
    scale.m[8] = sx;
    Matrix34 view;
    Matrix34_Multiply(&view, &scale, &savedView);
    SetViewMatrix(&view);
    // The model may be shared, so the pose is set anew each time. If the motion cannot be
    // selected, the reset keeps the pose of an earlier user from showing.
    if (motion && Model_Select_Motion(d.model, motion))
        Model_Set_Frame(d.model, motionFrame);
    else
        Model_Reset_Pose(d.model);
    if (d.HookCount() > 0) {
        // Point queries leave the key matrix out, while blur points are taken with it. The hook
        // table only points at this shape's and its model's arrays, which is why Finish empties
        // it.
        const bool key = keyAttached && use != Use::Query;
        Bone_Hooks = {d.HookCount(), d.hookFrames.data(), d.hookMatrices.data(),
                      key ? &keyMatrix : nullptr};
    }
    // Queries, blur points and silhouettes need only the pose. Finish returns at the matching
    // place, so what is set up below is undone for draws alone.
    if (use != Use::Draw) return;
    SetLightFlag1(lightIndex);
    SetLightFlag2(u8(ambientFromColorScale));
    ApplyColor();
    if (lit && PointLightCount > POINT_LIGHT_FIRST) Add_Lights(x, y);
    if (receiveShadows && ProjectedShadowCount > 0) Add_Shadows(x, y);
    ShowFrameList(d.activeFrameList);
}

// Every point light in use near the shape becomes a renderer light placed
// relative to the model's origin; a spot must cover part of the shape's box
// at the object's position (x, y).
void Shape3X::Add_Lights(i32 x, i32 y) {
    for (i32 n = POINT_LIGHT_FIRST; n <= POINT_LIGHT_LAST; ++n) {
        const PointLight& p = PointLights[n];
        if (!p.inUse) continue;
        if (p.texture && !Meets(p.x - p.range, p.y - p.range, p.x + p.range, p.y + p.range,
                                x + boxLeft, y + boxTop, x + boxRight, y + boxBottom))
            continue;
        // Distances are measured from the model's origin, not from the shape's position or its
        // box.
        const float dx = float(p.x - (x - modelData->originX));
        const float dy = float(p.y - (y - modelData->originY));
        const float d = std::sqrt(dx * dx + dy * dy);
        // Only lights with falloff are dropped for distance; the others reach the shape at full
        // intensity from anywhere.
        if (p.falloff && d > float(p.range)) continue;
        float intensity = p.falloff ? p.intensity / (d * LIGHT_FALLOFF + 1) : p.intensity;
        // A textured light is passed on with zero intensity and its texture.
        if (p.texture) intensity = 0;
        Light3D* light =
            Light3D_Create(float(p.x), float(p.y), dx, dy, float(p.z), intensity, p.red, p.green,
                           p.blue, float(p.range), p.falloff, p.texture);
        // Finish deletes the lights kept here, so they last for one draw.
        if (light) madeLights.push_back(light);
    }
}

// Shadows cast from above the shape fall on it where its box, lifted to the
// caster's height, meets the shadow's.
void Shape3X::Add_Shadows(i32 x, i32 y) {
    for (i32 n = 0; n < SHADOW_MAX; ++n) {
        const ProjectedShadow& s = ProjectedShadows[n];
        if (!s.inUse) continue;
        // The height of the caster above the shape is also a shift in screen rows: casterZ 60 over
        // drawZ 20 tests the box 40 rows higher. The shadow's box is moved down by the same 40
        // when it is added.
        const i32 lift = s.casterZ - drawZ;
        const i32 l = i16(s.boxUL), t = i16(s.boxUL >> 16), r = i16(s.boxLR),
                  b = i16(s.boxLR >> 16);
        if (lift <= 0 ||
            !Meets(x + boxLeft, y + boxTop - lift, x + boxRight, y + boxBottom - lift, l, t, r, b))
            continue;
        i32 angle;
        // Copies the bits of the angle unchanged, where an assignment could convert the value.
        std::memcpy(&angle, &s.angle, sizeof angle);
        Model_Add_Shadow(s.casterX, s.casterY, s.casterZ, l, t + lift, r, b + lift, angle,
                         s.texture);
    }
}

void Shape3X::Finish(Use use) {
    ModelData& d = *modelData;
    SetViewMatrix(&savedView);
    Bone_Hooks = {};
    // A key shape lasts for one Prepare and Finish pair of any use. A point query after
    // AttachKeyShape therefore uses it up, and it has to be attached again before each draw.
    keyAttached = 0;
    keyOffsetX = keyOffsetY = 0;
    if (use != Use::Draw) return;
    for (Light3D* light : madeLights) Light3D_Delete(light);
    madeLights.clear();
    Model_Clear_Shadows();
    HideFrameList(d.activeFrameList);
    // Part groups are hidden for one draw only. ShowPartGroup does nothing for groups that are not
    // hidden.
    for (i32 g = 0; g < MODEL_PART_GROUPS; ++g) ShowPartGroup(g);
}

ModelNode* Shape3X::Redirected(i32 number) {
    ModelData& d = *modelData;
    // Point nodes from index 2 on stand for the hold nodes: if hold node 0 carries a shape, a
    // query for point node 2 is answered by that hold node. The count test keeps models with fewer
    // point nodes out of this.
    if (d.nodeKindCounts[NODE_POINT] > 3) {
        for (i32 h = 0; h < MODEL_HOLD_NODES; ++h)
            if (number == d.nodeLists[NODE_POINT][2 + h] && d.holdNodes[h] &&
                d.holdNodes[h]->attached)
                return d.holdNodes[h];
    }
    // Numbers may come straight from a file's point lists, so one out of range gives null instead
    // of a bad address.
    return number >= 0 && number < d.NodeCount() ? &d.nodes[number] : nullptr;
}

void Shape3X::Node_Matrix(const ModelNode& node, Matrix34* out) {
    ModelFrame_Get_Matrix(node.chain[0], out);
    for (i32 i = 1; i < node.chainLength; ++i) {
        Matrix34 parent;
        ModelFrame_Get_Matrix(node.chain[i], &parent);
        Matrix34_Multiply(out, out, &parent);
    }
    Matrix34 held;
    // For a node carrying a shape, the matrix of that shape's point node 0 goes in front, so the
    // result is a point on the carried shape. If that shape has none, the node's own matrix
    // stands.
    if (node.attached && node.attached->GetNodeMatrix(0, held.m))
        Matrix34_Multiply(out, &held, out);
}

MeshVertex Shape3X::Project(const Matrix34& node, Vec3 point) {
    Matrix34 world, view, placed;
    GetWorldMatrix(&world);
    GetViewMatrix(&view);
    SetScreenCentre(modelData->originX, -modelData->originY, 0);
    // The node is placed in the current world for this one projection, and the world is restored
    // afterwards so that the next point does not build on it.
    Matrix34_Multiply(&placed, &node, &world);
    SetWorldMatrix(&placed);
    MeshVertex v{};
    v.x = point.x;
    v.y = point.y;
    v.z = point.z;
    ProjectVertices(1, &v);
    SetWorldMatrix(&world);
    SetViewMatrix(&view);
    return v;
}

// Needs the pose and view set by Prepare. A null node leaves the outputs untouched.
i32 Shape3X::Node_Point(ModelNode* node, i32* x, i32* y, i32* z) {
    if (!node) return 0;
    Matrix34 m;
    Node_Matrix(*node, &m);
    MeshVertex v = Project(m, {0, 0, 0});
    *x = Round(v.screenX);
    *y = Round(v.screenY);
    *z = Round(v.viewY + modelData->originY);
    return 1;
}

i32 Shape3X::GetNodePoint(i32 kind, i32 index, i32* x, i32* y, i32* z) {
    ModelNode* node = Node(kind, index);
    if (!node) return 0;
    Prepare(Use::Query, 0, 0);
    // The record's distance from the start of the node array is its number, which Redirected
    // needs.
    i32 result = Node_Point(Redirected(i32(node - modelData->nodes.data())), x, y, z);
    Finish(Use::Query);
    return result;
}

i32 Shape3X::GetNodeMatrix(i32 index, float* out) {
    // There is no Prepare here, so the matrix reflects the pose the model was last given.
    if (index < 0 || index >= GetPointNodeCount()) return 0;
    ModelNode* node = Redirected(modelData->nodeLists[NODE_POINT][index]);
    if (!node) return 0;
    Matrix34 m;
    Node_Matrix(*node, &m);
    std::memcpy(out, m.m, sizeof m.m);
    return 1;
}

const ShapePointList* Shape3X::Current_Point_List() const {
    // Lists are looked up by motionFrame, the frame after mapping, not by currentFrame.
    if (!modelData || motionFrame < 0 || u32(motionFrame) >= pointLists.size()) return nullptr;
    return pointLists[motionFrame].get();
}

i32 Shape3X::GetFrameNodePoint(i32 index, i32* x, i32* y, i32* z) {
    const ShapePointList* list = Current_Point_List();
    if (!list || index < 0 || u32(index) >= list->entries.size()) return 0;
    Prepare(Use::Query, 0, 0);
    // The entry is taken as a number in the list of all nodes, while GetFramePoint takes it as an
    // index among the point nodes.
    i32 result = Node_Point(Redirected(list->entries[index]), x, y, z);
    Finish(Use::Query);
    return result;
}

i32 Shape3X::GetFramePoint(i32 index, i32* x, i32* y, i32* z) {
    const ShapePointList* list = Current_Point_List();
    if (!list) {
        *x = *y = 0;
        return 0;
    }
    if (index < 0 || u32(index) >= list->entries.size()) return 0;
    return GetNodePoint(NODE_POINT, list->entries[index], x, y, z);
}

i32 Shape3X::ProjectPointOffset(i32 point, u32 xy, i32 z, i32* ox, i32* oy, i32* oz) {
    if (point < 0 || point >= GetPointNodeCount()) return 0;
    Prepare(Use::Query, 0, 0);
    i32 result = 0;
    if (ModelNode* node = Redirected(modelData->nodeLists[NODE_POINT][point])) {
        Matrix34 m;
        Node_Matrix(*node, &m);
        // The offset is given in the node's own axes. The height returned solves the formula of
        // Depth for z without its constants, halved because drawZ counts twice there: screenY -100
        // and viewZ 71.73 give (171.73 - 71.73) / 2 = 50.
        MeshVertex v = Project(m, {float(i16(xy)), float(i16(xy >> 16)), float(z)});
        *ox = Round(v.screenX);
        *oy = Round(v.screenY);
        *oz = i32((-v.screenY * 1.7173f - v.viewZ) * 0.5f);
        result = 1;
    }
    Finish(Use::Query);
    return result;
}

i32 Shape3X::GetHeldOffset(i32* x, i32* y) {
    // The motion this shape poses with names the bone it is held by; a
    // shared motion is not in the model's slots.
    Motion3D* own = motion >= MOTION_FIRST_SHARED_ID ? Motion3D_Shared(motion)
                                                     : static_cast<Motion3D*>(GetMotion());
    ModelFrame* frame = own ? Model_Find_Frame(modelData->model, own->boneSetName) : nullptr;
    if (!frame) return 0;
    Prepare(Use::Query, 0, 0);
    // A temporary node lets Node_Matrix work for a bone that has no node record. Nothing is
    // attached to it, so only the frames count.
    ModelNode chain{};
    for (ModelFrame* f = frame; f && chain.chainLength < MODEL_NODE_CHAIN_SIZE; f = f->parent)
        chain.chain[chain.chainLength++] = f;
    Matrix34 m;
    Node_Matrix(chain, &m);
    MeshVertex v = Project(m, {0, 0, 0});
    *x = Round(v.screenX);
    *y = Round(v.screenY);
    Finish(Use::Query);
    return 1;
}

i32 Shape3X::GetBlurPoints(void* points, i32 max, i32* count) {
    // A negative max gives zero points, not a negative count.
    const i32 n = std::max(0, std::min(max, GetBlurPointCount()));
    auto* out = static_cast<i16*>(points);
    Prepare(Use::Blur, 0, 0);
    for (i32 i = 0; i < n; ++i) {
        i32 x, y, z;
        if (!Node_Point(Node(NODE_BLUR, i), &x, &y, &z)) System_Error(2053396);
        // Each point takes three 16-bit values, so point 2 fills places 6 to 8 and the buffer
        // needs room for max * 3.
        out[i * 3] = i16(x);
        out[i * 3 + 1] = i16(y);
        out[i * 3 + 2] = i16(z);
    }
    Finish(Use::Blur);
    *count = n;
    return 1;
}

i32 Shape3X::GetPartPoint(i32 group, i32* x, i32* y, i32* z) {
    if (group < 0 || group >= MODEL_PART_GROUPS || modelData->partGroups[group].count == 0)
        return 0;
    // The first part speaks for its whole group. GetNodePoint wants the index among parts, hence
    // partIndex and not the node number.
    return GetNodePoint(NODE_PART, modelData->partGroups[group].partIndex[0], x, y, z);
}
