#include "tools/demo/demo_textured.h"

#include "tools/demo/demo_art.h"
#include "tools/demo/demo_canvas.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_model.h"
#include "tools/demo/demo_shapes.h"
#include "tools/formats/hmx_writer.h"
#include "tools/formats/mdl_writer.h"
#include "tools/formats/mdm_writer.h"
#include "tools/formats/shp_writer.h"
#include "tools/formats/wrf_writer.h"

namespace {

// A stone figure: a broad body on two legs, a round head with gold eyes.
DemoFrame Golem() {
    Canvas c(DEMO_GOLEM_WIDTH, DEMO_GOLEM_HEIGHT);
    c.rect(9, 30, 13, 38, RAMP_BROWN + 6);
    c.rect(18, 30, 22, 38, RAMP_BROWN + 6);
    c.rect(6, 14, 25, 30, RAMP_BROWN + 9);
    c.rect(3, 15, 5, 27, RAMP_BROWN + 7);
    c.rect(26, 15, 28, 27, RAMP_BROWN + 7);
    c.disc(16, 8, 6, RAMP_BROWN + 11);
    c.put(14, 7, RAMP_GOLD + 15);
    c.put(18, 7, RAMP_GOLD + 15);
    c.outline(RAMP_BROWN, false);
    return c.pixels();
}

MdlFrame Leaf(const char* name, float x, float y, float z) {
    MdlFrame f;
    f.name = name;
    f.matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z};
    return f;
}

// The engine: a hull cube, a turret on top of it carrying the fire point and
// the blur point, a held point at the front and a part at the back.
MdlFrame Engine() {
    MdlMaterial wood;
    wood.red = 168;
    wood.green = 112;
    wood.blue = 56;
    const float h = DEMO_ENGINE_HALF;
    MdlFrame turret = Leaf(DEMO_ENGINE_HOOK, 0, h, 0);
    turret.children = {Leaf(DEMO_ENGINE_NODES[0], 0, 4, h), Leaf(DEMO_ENGINE_NODES[1], 0, 4, -h)};
    MdlFrame root = Leaf(DEMO_ENGINE_MODEL, 0, 0, 0);
    root.children = {Demo_Cube_Frame("HULL", h, wood), turret,
                     Leaf(DEMO_ENGINE_NODES[2], 0, 0, h + 2),
                     Leaf(DEMO_ENGINE_NODES[3], 0, 0, -h - 2)};
    return root;
}

// The worker at work: a tunic of a black material, which the drawing tints
// in the team's colour, a head, and the fire point above and before it,
// where a strike lands or ki leaves. The fire point stands as high above the
// ground and as far forward as the fighters' swing has it, so that the ki
// flies as it did before the workers had a model of their own.
constexpr float WORKER_TUNIC_HALF[3] = {7, 10, 5};
constexpr float WORKER_FIRE_POINT[3] = {0, 2 * DEMO_ENGINE_HALF + 4 - WORKER_TUNIC_HALF[1],
                                        DEMO_ENGINE_HALF};
constexpr float WORKER_HEAD_HALF = 4;
constexpr int WORKER_MOTION_FRAMES = 8;

MdlFrame Worker() {
    MdlMaterial teamColour;
    teamColour.red = teamColour.green = teamColour.blue = 0;
    MdlMaterial skin;
    skin.red = 230;
    skin.green = 180;
    skin.blue = 140;
    const float top = WORKER_TUNIC_HALF[1];
    MdlFrame root = Leaf(DEMO_WORKER_MODEL, 0, 0, 0);
    MdlFrame head = Demo_Cube_Frame("HEAD", WORKER_HEAD_HALF, skin);
    head.matrix[10] = top + WORKER_HEAD_HALF;
    root.children = {Demo_Box_Frame("TUNIC", WORKER_TUNIC_HALF[0], WORKER_TUNIC_HALF[1],
                                    WORKER_TUNIC_HALF[2], teamColour),
                     head,
                     Leaf(DEMO_ENGINE_NODES[0], WORKER_FIRE_POINT[0], WORKER_FIRE_POINT[1],
                          WORKER_FIRE_POINT[2])};
    return root;
}

}  // namespace

std::string Demo_Golem_Set_Bytes() {
    // The palette by its name without extension, as paletted sets name it.
    const std::string palette(DEMO_PALETTE);
    return HmxWriter(DEMO_GOLEM_WIDTH, DEMO_GOLEM_HEIGHT, HMX_FLAGS_PALETTED,
                     palette.substr(0, palette.find('.')))
        .frame(Golem())
        .str();
}

std::string Demo_Golem_Shape_Bytes() {
    ShpFile f = Demo_Shape_Of(DEMO_GOLEM_SET, DEMO_GOLEM_WIDTH, DEMO_GOLEM_HEIGHT, 1,
                              DEMO_GOLEM_ORIGIN_X, DEMO_GOLEM_ORIGIN_Y);
    f.flag = 1;
    return f.build().str();
}

std::string Demo_Golem_Points_Bytes() {
    const int left = -DEMO_GOLEM_ORIGIN_X, top = -DEMO_GOLEM_ORIGIN_Y;
    const int right = left + DEMO_GOLEM_WIDTH, bottom = top + DEMO_GOLEM_HEIGHT;
    auto at = [](int x, int y) { return WrfVertex{x, y, 0, 0}; };
    WrfFile wrf;
    wrf.triangles = {{at(left, top), at(right, top), at(right, bottom)},
                     {at(left, top), at(right, bottom), at(left, bottom)}};
    return wrf.build().str();
}

namespace {

// A shape over the engine's model and motion with its box and nodes: the
// model and the motion, kept once by name, are shared by every such shape.
Shape3xFile Engine_Model_Shape(int frames) {
    Shape3xFile f;
    f.reportedFrames = static_cast<std::uint32_t>(frames);
    f.model = f.key = f.motion = DEMO_ENGINE_MODEL;
    f.frames = DEMO_ENGINE_MOTION_FRAMES;
    const int reach = DEMO_ENGINE_HALF * 2;
    f.left = -reach;
    f.bottom = -reach;
    f.right = reach;
    f.top = reach + DEMO_ENGINE_HALF;
    f.nodes.assign(std::begin(DEMO_ENGINE_NODES), std::end(DEMO_ENGINE_NODES));
    f.originHeight = DEMO_ENGINE_HALF;
    f.hooks = {DEMO_ENGINE_HOOK};
    return f;
}

}  // namespace

Shape3xFile Demo_Fighter_Attack_Shape() {
    Shape3xFile f = Engine_Model_Shape(DEMO_FIGHTER_ATTACK_FRAMES);
    // Node 0 is the fire point.
    f.pointLists = {{DEMO_FIGHTER_FIRE_FRAME, {0}}};
    return f;
}

std::string Demo_Fighter_Attack_Shape_Bytes() {
    return Demo_Fighter_Attack_Shape().build().str();
}

std::string Demo_Worker_Work_Shape_Bytes() {
    Shape3xFile f;
    f.reportedFrames = DEMO_FIGHTER_ATTACK_FRAMES;
    f.model = f.key = f.motion = DEMO_WORKER_MODEL;
    f.frames = WORKER_MOTION_FRAMES;
    const int reach = static_cast<int>(WORKER_TUNIC_HALF[1] + 2 * WORKER_HEAD_HALF);
    f.left = -reach;
    f.bottom = -reach;
    f.right = reach;
    f.top = reach;
    f.nodes = {DEMO_ENGINE_NODES[0]};
    f.originHeight = WORKER_TUNIC_HALF[1];
    f.pointLists = {{DEMO_FIGHTER_FIRE_FRAME, {0}}};
    return f.build().str();
}

std::string Demo_Engine_Shape_Bytes() {
    Shape3xFile f = Engine_Model_Shape(2 * DEMO_ENGINE_MOTION_FRAMES);
    for (int frame = 0; frame < 2 * DEMO_ENGINE_MOTION_FRAMES; ++frame)
        f.frameMap.push_back(static_cast<std::uint8_t>(frame / 2));
    return f.build().str();
}

std::vector<std::pair<std::string, std::string>> Demo_Engine_Model_Files() {
    // The hull rocks up and down once over the motion.
    MdmWriter motion;
    motion.frame_count(DEMO_ENGINE_MOTION_FRAMES).track("HULL");
    for (int k = 0; k < DEMO_ENGINE_MOTION_FRAMES; ++k)
        motion.key(std::nullopt,
                   MdmTranslation{0, k < DEMO_ENGINE_MOTION_FRAMES / 2 ? 1.0f : 0, 0});
    const std::string name(DEMO_ENGINE_MODEL);
    return {{name + ".MDL", MdlWriter(Engine()).str()}, {name + ".MDM", motion.str()}};
}

std::vector<std::pair<std::string, std::string>> Demo_Worker_Model_Files() {
    // The tunic bends forward and back once over the strike.
    MdmWriter motion;
    motion.frame_count(WORKER_MOTION_FRAMES).track("TUNIC");
    for (int k = 0; k < WORKER_MOTION_FRAMES; ++k)
        motion.key(std::nullopt, MdmTranslation{0, 0, k < WORKER_MOTION_FRAMES / 2 ? 2.0f : 0});
    const std::string name(DEMO_WORKER_MODEL);
    return {{name + ".MDL", MdlWriter(Worker()).str()}, {name + ".MDM", motion.str()}};
}
