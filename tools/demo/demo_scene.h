// The engine demo's picture, drawn from the demo installation: colour bars,
// a grey ramp, two lines of text, and a panel with the demo's sprite sets,
// every frame side by side and one of each set animated. Everything is
// drawn into page 1; the demo copies what changed to page 0.
#pragma once

#include <string>
#include <vector>

#include "engine/memory/heap.h"
#include "engine/sprites/hmx.h"
#include "render3d/models/model.h"

// Where things are on the 800 x 600 page.
constexpr int DEMO_PANEL_X0 = 40, DEMO_PANEL_Y0 = 140, DEMO_PANEL_X1 = 759, DEMO_PANEL_Y1 = 319;
// Components in steps of 8, which every driver shows alike.
constexpr int DEMO_PANEL_RED = 24, DEMO_PANEL_GREEN = 32, DEMO_PANEL_BLUE = 40;
// The rows of frames: the first frame's top-left corner and the step to
// the next frame.
constexpr int DEMO_ROW_X = 60, DEMO_UNIT_ROW_Y = 152, DEMO_UNIT_STEP = 44;
constexpr int DEMO_BANNER_ROW_Y = 214, DEMO_BANNER_STEP = 52;
constexpr int DEMO_CURSOR_ROW_Y = 264, DEMO_CURSOR_STEP = 28;
// The animated soldier and banner, right of the rows.
constexpr int DEMO_ANIM_X = 640, DEMO_ANIM_UNIT_Y = DEMO_UNIT_ROW_Y,
              DEMO_ANIM_BANNER_Y = DEMO_BANNER_ROW_Y;
// Under a 3D driver: where the turning model's centre stands, over the
// grey ramp, and the motion key of the first picture.
constexpr int DEMO_MODEL_X = 640, DEMO_MODEL_Y = 500;
// The same cube read from its .X file stands left of it.
constexpr int DEMO_X_MODEL_X = 440;
constexpr int DEMO_MODEL_FIRST_KEY = 5;

// An inclusive page rectangle.
struct DemoBox {
    int x0, y0, x1, y1;
};

struct DemoScene {
    i32 pack = 0;  // number of the open demo pack, 0 when none
    HMXSprite unit{};
    HMXSprite banner{};
    HMXSprite cursor{};
    MemHandle font = 0;
    std::vector<u16> animBack;   // page 1 under the animated sprites
    std::string dataDir;         // the folder of the demo installation
    Model* model = nullptr;      // under a 3D driver only
    Model* xModel = nullptr;     // the same, read from the .X file
    std::vector<u16> modelBack;  // page 1 under the model
};

// Opens DIR/DEMO.PAK and checks that it holds every demo file; false with
// what is missing in *error. Needs the engine started.
bool Demo_Open_Data(DemoScene* scene, const std::string& dir, std::string* error);
// Loads the sprite sets and the bitmap font; needs the display. False with
// the file that failed in *error.
bool Demo_Load(DemoScene* scene, std::string* error);
// Draws the whole picture into page 1 with the animation at its first step.
void Demo_Draw_Page(DemoScene* scene);
// Draws animation step `step` over the animated sprites' place on page 1.
void Demo_Animate(DemoScene* scene, i32 step);
DemoBox Demo_Anim_Box();
// Under a 3D driver: loads the textured model with its motion, and the same
// from its .X file, and lights the scene; false with the file that failed in
// *error.
bool Demo_Load_Model(DemoScene* scene, std::string* error);
// Draws both models at motion key `key` over page 1 through the 3D driver.
void Demo_Draw_Model(DemoScene* scene, i32 key);
// The box that holds both models, and the part that holds the .X one.
DemoBox Demo_Model_Box();
DemoBox Demo_X_Model_Box();
// Frees what Demo_Open_Data and Demo_Load took.
void Demo_Close(DemoScene* scene);
