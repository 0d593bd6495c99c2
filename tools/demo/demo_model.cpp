/*
 * Builds the demo's textured cube in two forms: a model, a texture and a motion as separate files,
 * and one .X file holding the cube with its own animation. The first form's geometry comes from
 * the bits of a unit cube's corner numbers. Nothing is kept between calls; the parts fit together
 * by name, so the motion's track must name the frame the model holds.
 */
#include "tools/demo/demo_model.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/demo/demo_art.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/mdl_writer.h"
#include "tools/formats/mdm_writer.h"
#include "tools/formats/x_cube.h"
#include "tools/formats/x_writer.h"

namespace {

using V = std::array<float, 3>;

// Right-handed: x cross y gives z. Add_Triangle relies on this sign to tell inward from outward.
V Cross(const V& a, const V& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

V Minus(const V& a, const V& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

float Dot(const V& a, const V& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Corner i of the cube of half side 1: bit 0 x, bit 1 y, bit 2 z.
V Corner(int i) {
    return {i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f};
}

// Adds the triangle (a, b, c) wound so that its face normal by the right
// hand points outwards: such faces are the clockwise ones on screen when
// they face the viewer.
void Add_Triangle(MdlMaterial* m, int normal, const V& outward, int a, int b, int c,
                  const float (&u)[3], const float (&v)[3]) {
    MdlFace f;
    f.normal = normal;
    // The side at x = 1 comes in as corners 1, 3, 7: the cross product is (4, 0, 0), along the
    // outward direction, so the order stays. At x = -1 corners 0, 2, 6 give the same vector
    // against an outward of (-1, 0, 0), so b and c change places.
    bool flip = Dot(Cross(Minus(Corner(b), Corner(a)), Minus(Corner(c), Corner(a))), outward) < 0;
    f.a = a;
    f.b = flip ? c : b;
    f.c = flip ? b : c;
    f.ua = u[0];
    // Texture coordinates change places with their corners, otherwise a flipped side would show a
    // distorted picture.
    f.ub = flip ? u[2] : u[1];
    f.uc = flip ? u[1] : u[2];
    f.va = v[0];
    f.vb = flip ? v[2] : v[1];
    f.vc = flip ? v[1] : v[2];
    m->faces.push_back(f);
}

}  // namespace

MdlFrame Demo_Cube_Frame(const std::string& name, float half, const MdlMaterial& faces) {
    return Demo_Box_Frame(name, half, half, half, faces);
}

// The half sides must be positive: the winding is decided on the unit corners, and a single
// negative factor would mirror the box without turning the faces.
MdlFrame Demo_Box_Frame(const std::string& name, float halfX, float halfY, float halfZ,
                        const MdlMaterial& faces) {
    MdlFrame frame;
    frame.name = name;
    // Scales the corner diagonal to length 1. Vertex normals stay those of a cube however the box
    // is stretched.
    const float root = 1.0f / std::sqrt(3.0f);
    for (int i = 0; i < 8; ++i) {
        MdlVertex v;
        // Stretching the unit cube keeps the winding the unit corners give.
        V p = Corner(i);
        v.x = p[0] * halfX;
        v.y = p[1] * halfY;
        v.z = p[2] * halfZ;
        v.nx = (i & 1 ? root : -root);
        v.ny = (i & 2 ? root : -root);
        v.nz = (i & 4 ? root : -root);
        frame.vertices.push_back(v);
    }
    // A copy, so the caller's material is left as it was; faces it already has come before the
    // twelve added here.
    MdlMaterial material = faces;
    // Each side: the axis it faces and its four corners around it.
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            V outward{0, 0, 0};
            outward[axis] = side ? 1.0f : -1.0f;
            const int normal = static_cast<int>(frame.normals.size());
            frame.normals.push_back(outward);
            // p and q are the other two axes in cyclic order. For axis 1 bit is 2, p is 4 and q is
            // 1, so the upper side walks corners 2, 6, 7, 3.
            const int bit = 1 << axis, p = 1 << ((axis + 1) % 3), q = 1 << ((axis + 2) % 3);
            const int base = side ? bit : 0;
            const int quad[4] = {base, base | p, base | p | q, base | q};
            Add_Triangle(&material, normal, outward, quad[0], quad[1], quad[2], {0, 1, 1},
                         {0, 0, 1});
            Add_Triangle(&material, normal, outward, quad[0], quad[2], quad[3], {0, 1, 0},
                         {0, 1, 1});
        }
    }
    frame.materials.push_back(material);
    return frame;
}

std::string Demo_Model_Bytes() {
    MdlMaterial crate;
    crate.texture =
        std::string(DEMO_MODEL_TEXTURE).substr(0, std::string(DEMO_MODEL_TEXTURE).find('.'));
    return MdlWriter(Demo_Cube_Frame(DEMO_MODEL_FRAME, DEMO_MODEL_HALF, crate)).str();
}

std::string Demo_Model_Texture_Bytes() {
    const int side = DEMO_TEXTURE_SIDE, frame = 4, half = side / 2;
    std::vector<std::int32_t> pixels(static_cast<size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            unsigned rgb = 0xF8F8F8;
            // A border of 4 texels stays white; inside it the right half adds 1 and the lower half
            // 2, so texel (40, 10) takes colour 1.
            if (x >= frame && y >= frame && x < side - frame && y < side - frame)
                rgb = DEMO_TEXTURE_COLOURS[(x >= half ? 1 : 0) + (y >= half ? 2 : 0)];
            pixels[static_cast<size_t>(y) * side + x] = Hmx_Pixel(
                31, Demo_Colour_555(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8 & 0xFF),
                                    static_cast<int>(rgb & 0xFF)));
        }
    return HmxWriter(side, side, 0).frame(pixels).str();
}

std::string Demo_Model_Motion_Bytes() {
    MdmWriter mdm;
    mdm.frame_count(DEMO_MODEL_KEYS).track(DEMO_MODEL_FRAME);
    const double tilt = 0.45;
    for (int k = 0; k < DEMO_MODEL_KEYS; ++k) {
        // Steps of 5 degrees: key 18 is at 90 and the last, 71, at 355, so key 0 is not repeated
        // at the end of the turn.
        const double a = 2 * std::numbers::pi * k / DEMO_MODEL_KEYS;
        const double c = std::cos(a), s = std::sin(a), ct = std::cos(tilt), st = std::sin(tilt);
        // A turn about y, then a tilt about x: the rows are the images of
        // the three axes.
        const MdmRotation rows = {static_cast<float>(c),       static_cast<float>(-s * st),
                                  static_cast<float>(-s * ct), 0.0f,
                                  static_cast<float>(ct),      static_cast<float>(-st),
                                  static_cast<float>(s),       static_cast<float>(c * st),
                                  static_cast<float>(c * ct)};
        mdm.key(rows, std::nullopt);
    }
    return mdm.str();
}

std::string Demo_X_Model_Bytes() {
    std::array<std::array<float, 4>, 6> uv;
    uv.fill({0, 0, 1, 1});
    XMeshData mesh = X_Cube(DEMO_MODEL_HALF, uv);
    XMaterialData material;
    material.texture = std::string(DEMO_MODEL_TEXTURE);
    mesh.faceMaterials.assign(mesh.faces.size(), 0);
    mesh.materials = {material};
    XFrame frame;
    frame.name = DEMO_MODEL_FRAME;
    frame.meshes = {mesh};
    // Rotation keys (w, x, y, z) about a fixed axis tilted towards the viewer.
    const double axis[3] = {0.5, 1.0, 0.3};
    // The axis is about 1.158 long; dividing by that below keeps each quaternion at length 1.
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    XAnimationKey turn;
    turn.type = 0;
    for (int k = 0; k < DEMO_MODEL_KEYS; ++k) {
        // A quaternion holds half the angle, so pi * k / 72 makes one full turn over 72 keys: key
        // 36 has half at 90 degrees, a turn of 180.
        const double half = std::numbers::pi * k / DEMO_MODEL_KEYS, s = std::sin(half) / length;
        turn.keys.push_back(
            XKey{static_cast<std::uint32_t>(k),
                 {static_cast<float>(std::cos(half)), static_cast<float>(axis[0] * s),
                  static_cast<float>(axis[1] * s), static_cast<float>(axis[2] * s)}});
    }
    XAnimationSet set;
    set.name = "spin";
    set.animations = {XAnimation{DEMO_MODEL_FRAME, "", {turn}}};
    return XWriter().frame(frame).animation_set(set).str();
}
