/*
 * Loads the demo's data into a DemoScene, paints the whole picture on page 1 and then repaints
 * just the moving parts. The calls build on each other: Demo_Open_Data, Demo_Load once the display
 * is up, Demo_Load_Model under a 3D driver, then Demo_Draw_Page. That last one saves the
 * background under the moving parts, which Demo_Animate and Demo_Draw_Model put back before they
 * draw. Demo_Close also takes a scene whose loading stopped halfway.
 */
#include "tools/demo/demo_scene.h"

#include <algorithm>
#include <filesystem>

#include "engine/display/display_state.h"
#include "engine/display/primitives.h"
#include "engine/files/pack.h"
#include "engine/sprites/hmx_draw.h"
#include "engine/text/font.h"
#include "engine/text/text.h"
#include "render3d/math/light.h"
#include "render3d/models/model_draw.h"
#include "render3d/models/motion.h"
#include "tools/demo/demo_art.h"
#include "tools/demo/demo_data.h"
#include "tools/demo/demo_model.h"

namespace {

// The files Demo_Open_Data looks for in the pack. Those of the models are not listed, so a missing
// one comes to light in Demo_Load_Model.
constexpr const char* kDemoFiles[] = {DEMO_PALETTE, DEMO_UNIT, DEMO_BANNER, DEMO_CURSOR, DEMO_FONT};

void Draw_Bars() {
    const DriverTable& d = Driver_Table;
    const int colours[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                               {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    // On the 800 x 600 page a bar is 100 wide and 400 high, which leaves 200 rows for the ramp. A
    // width that does not divide by 8 would leave a strip at the right without a bar.
    const i32 barWidth = Screen_Width / 8;
    const i32 barHeight = Screen_Height * 2 / 3;
    for (int i = 0; i < 8; ++i)
        d.Drv_Fill_Rect(1, static_cast<i16>(i * barWidth), 0,
                        d.Drv_Make_Color(colours[i][0], colours[i][1], colours[i][2]),
                        static_cast<u16>(barWidth), static_cast<u16>(barHeight));
    // Below the bars: a grey ramp as an image, framed by outlines.
    const i32 rampHeight = Screen_Height - barHeight;
    std::vector<u16> ramp(static_cast<size_t>(Screen_Width) * rampHeight);
    for (i32 y = 0; y < rampHeight; ++y)
        for (i32 x = 0; x < Screen_Width; ++x) {
            // Multiplying before dividing keeps the steps: at width 800, x = 0 gives 0, x = 400
            // gives 128 and x = 799 gives 255.
            i32 level = x * 256 / Screen_Width;
            ramp[static_cast<size_t>(y) * Screen_Width + x] = d.Drv_Make_Pixel(level, level, level);
        }
    Put_Image_Clipped(1, 0, 0, static_cast<i16>(Screen_Width - 1),
                      static_cast<i16>(Screen_Height - 1), 0, static_cast<i16>(barHeight),
                      ramp.data(), static_cast<u16>(Screen_Width), static_cast<u16>(rampHeight));
    Draw_Rect_Outline(1, 0, 0, static_cast<i16>(Screen_Width - 1),
                      static_cast<i16>(Screen_Height - 1), d.Drv_Make_Color(255, 255, 255));
    // Stands 20 pixels inside the ramp area: 20, 420 to 779, 579 at 800 x 600.
    Draw_Rect_Outline_Half(1, 20, static_cast<i16>(barHeight + 20),
                           static_cast<i16>(Screen_Width - 21),
                           static_cast<i16>(Screen_Height - 21), d.Drv_Make_Color(255, 0, 0));
}

// Two lines of Latin and Korean text over the ramp: one in the demo's
// bitmap font (Hangul composed from its jamo), one in a system font.
void Draw_Text_Lines(MemHandle syf) {
    // Starts at 0 so that the loop below skips the system font if no handle is stored here.
    MemHandle gdi = 0;
    Set_Code_Page(949);
    Font_Create_GDI(DEMO_FONT_FACE, DEMO_FONT_CELL, &gdi, 0, 0);
    // At height 600 this is 440, so the two lines start at 440 and 464.
    const i32 top = Screen_Height * 2 / 3 + 40;
    // Johab for the bitmap font, code page 949 for the system font: "한글 텍스트".
    const char* lines[2] = {"Bitmap font: \xD0\x65\x8B\x69 \xC9\x42\xAF\x61\xCB\x61",
                            "System font: \xC7\xD1\xB1\xDB \xC5\xD8\xBD\xBA\xC6\xAE"};
    MemHandle fonts[2] = {syf, gdi};
    for (int i = 0; i < 2; ++i) {
        // A font that is not there costs just its own line; the other keeps its place, since the
        // row comes from i.
        if (fonts[i] == 0) continue;
        Font_Record(fonts[i])->textColor =
            static_cast<i32>(Driver_Table.Drv_Make_Color(255, 255, 255));
        Set_Font_Page(fonts[i], 1);
        Set_Font_Flags(fonts[i], FONT_TRANSPARENT | FONT_PROPORTIONAL_ADVANCE | FONT_SHADOW);
        Set_Font_Cursor(fonts[i], 40, top + 24 * i);
        Draw_Text(fonts[i], lines[i]);
    }
    // The system font lives only for this call. The bitmap font belongs to the scene and is freed
    // in Demo_Close.
    if (gdi) Font_Free(&gdi);
}

// The panel with every frame of each set side by side.
void Draw_Sprite_Panel(DemoScene* scene) {
    // The panel's bounds are inclusive, so the sizes need the + 1: 759 - 40 + 1 = 720 wide and 180
    // high.
    const DriverTable& d = Driver_Table;
    d.Drv_Fill_Rect(1, DEMO_PANEL_X0, DEMO_PANEL_Y0,
                    d.Drv_Make_Color(DEMO_PANEL_RED, DEMO_PANEL_GREEN, DEMO_PANEL_BLUE),
                    DEMO_PANEL_X1 - DEMO_PANEL_X0 + 1, DEMO_PANEL_Y1 - DEMO_PANEL_Y0 + 1);
    Draw_Rect_Outline(1, DEMO_PANEL_X0, DEMO_PANEL_Y0, DEMO_PANEL_X1, DEMO_PANEL_Y1,
                      d.Drv_Make_Color(160, 160, 170));
    // Frame f starts at 60 + f * 44, so frame 2 is at x 148. The loops follow the loaded frame
    // counts, and nothing here stops a longer set from running past the panel.
    for (i32 f = 0; f < scene->unit.frameCount; ++f)
        HMX_Draw(&scene->unit, 1, DEMO_ROW_X + f * DEMO_UNIT_STEP, DEMO_UNIT_ROW_Y, f);
    for (i32 f = 0; f < scene->banner.frameCount; ++f)
        HMX_Draw(&scene->banner, 1, DEMO_ROW_X + f * DEMO_BANNER_STEP, DEMO_BANNER_ROW_Y, f);
    for (i32 f = 0; f < scene->cursor.frameCount; ++f)
        HMX_Draw_Blend(&scene->cursor, 1, DEMO_ROW_X + f * DEMO_CURSOR_STEP, DEMO_CURSOR_ROW_Y, f);
}

// Keeps page 1's pixels of the box.
void Save_Box(const DemoBox& box, std::vector<u16>* pixels) {
    const int w = box.x1 - box.x0 + 1, h = box.y1 - box.y0 + 1;
    // The vector must have its full size before the driver writes through the raw pointer. Rows
    // are stored without padding, w pixels each.
    pixels->assign(static_cast<size_t>(w) * h, 0);
    Driver_Table.Drv_Get_Image(1, static_cast<i16>(box.x0), static_cast<i16>(box.y0),
                               pixels->data(), static_cast<u16>(w), static_cast<u16>(h));
}

// The size is taken from the box and not from the vector, so the pixels must come from Save_Box
// with the same box; a larger box would read past their end.
void Put_Box(const DemoBox& box, const std::vector<u16>& pixels) {
    Driver_Table.Drv_Put_Image(1, static_cast<i16>(box.x0), static_cast<i16>(box.y0), pixels.data(),
                               static_cast<u16>(box.x1 - box.x0 + 1),
                               static_cast<u16>(box.y1 - box.y0 + 1));
}

}  // namespace

// One box spans both animated sprites, from the unit's top to the banner's bottom and as wide as
// the wider of them, so a single save and restore serves the two. The - 1 makes the far edges
// inclusive.
DemoBox Demo_Anim_Box() {
    return {DEMO_ANIM_X, DEMO_ANIM_UNIT_Y,
            DEMO_ANIM_X + std::max(DEMO_UNIT_WIDTH, DEMO_BANNER_WIDTH) - 1,
            DEMO_ANIM_BANNER_Y + DEMO_BANNER_HEIGHT - 1};
}

bool Demo_Open_Data(DemoScene* scene, const std::string& dir, std::string* error) {
    const std::string path = dir + "/" + DEMO_PACK;
    std::error_code code;
    // With the error code argument a failed lookup does not throw; it counts as a missing file.
    if (!std::filesystem::is_regular_file(path, code)) {
        *error = path + " is missing (torv-mkdemo " + dir + " writes the demo data)";
        return false;
    }
    scene->dataDir = dir;
    // Stored in the scene at once, so that Demo_Close can close the pack even when the check for
    // its files fails below.
    scene->pack = Open_Pack(path.c_str());
    if (scene->pack == 0) {
        *error = path + " is not a readable pack";
        return false;
    }
    // Gathers the names first, so that one message lists every absent file, separated by commas.
    std::string missing;
    for (const char* name : kDemoFiles)
        if (!Pack_File_Exists(name, nullptr))
            missing += std::string(missing.empty() ? "" : ", ") + name;
    if (!missing.empty()) {
        *error = path + " lacks " + missing + " (torv-mkdemo " + dir + " writes a complete one)";
        return false;
    }
    return true;
}

bool Demo_Load(DemoScene* scene, std::string* error) {
    struct {
        HMXSprite* set;
        const char* name;
    } sets[] = {
        {&scene->unit, DEMO_UNIT}, {&scene->banner, DEMO_BANNER}, {&scene->cursor, DEMO_CURSOR}};
    for (auto& s : sets) {
        HMX_Init(s.set);
        // An empty set is refused too, because Demo_Animate takes the step modulo frameCount and
        // would divide by zero. After a failure the sets already loaded stay in the scene until
        // Demo_Close.
        if (!HMX_Load(s.set, s.name, 0) || s.set->frameCount <= 0) {
            *error = std::string("cannot load ") + s.name + " from the demo pack";
            return false;
        }
    }
    if (!Font_Load_SYF(DEMO_FONT, &scene->font)) {
        *error = std::string("cannot load ") + DEMO_FONT + " from the demo pack";
        return false;
    }
    return true;
}

void Demo_Draw_Page(DemoScene* scene) {
    Draw_Bars();
    Draw_Text_Lines(scene->font);
    Draw_Sprite_Panel(scene);
    // The background has to be saved after the panel is drawn and before the first animated frame.
    // Saved later, it would contain that frame, which would then show through behind the following
    // ones.
    Save_Box(Demo_Anim_Box(), &scene->animBack);
    Demo_Animate(scene, 0);
    if (scene->model) {
        // The same rule holds for the models: save first, then draw.
        Save_Box(Demo_Model_Box(), &scene->modelBack);
        Demo_Draw_Model(scene, DEMO_MODEL_FIRST_KEY);
    }
}

void Demo_Animate(DemoScene* scene, i32 step) {
    // Wipes the previous frame; otherwise its pixels would remain wherever the new one does not
    // cover them.
    Put_Box(Demo_Anim_Box(), scene->animBack);
    // The step may grow without limit, as each set wraps at its own length: step 6 of a four-frame
    // set shows frame 2. It must not be negative.
    HMX_Draw(&scene->unit, 1, DEMO_ANIM_X, DEMO_ANIM_UNIT_Y, step % scene->unit.frameCount);
    HMX_Draw(&scene->banner, 1, DEMO_ANIM_X, DEMO_ANIM_BANNER_Y, step % scene->banner.frameCount);
}

// The cube's corners reach sqrt(3) half-sides from its centre.
constexpr int kModelReach = DEMO_MODEL_HALF * 7 / 4;

// Reaches from the left edge of the .X model to the right edge of the other one, so both are
// restored and drawn within one box.
DemoBox Demo_Model_Box() {
    return {DEMO_X_MODEL_X - kModelReach, DEMO_MODEL_Y - kModelReach, DEMO_MODEL_X + kModelReach,
            DEMO_MODEL_Y + kModelReach};
}

DemoBox Demo_X_Model_Box() {
    return {DEMO_X_MODEL_X - kModelReach, DEMO_MODEL_Y - kModelReach, DEMO_X_MODEL_X + kModelReach,
            DEMO_MODEL_Y + kModelReach};
}

bool Demo_Load_Model(DemoScene* scene, std::string* error) {
    // Model, motion and selection must succeed in that order, and the motion has to come back as
    // number 1, the one selected next. On failure the pointer stays in the scene for Demo_Close to
    // free.
    scene->model = Model_Load_MDL(DEMO_MODEL);
    if (!scene->model || Model_Add_Motion(scene->model, DEMO_MODEL_MOTION) != 1 ||
        !Model_Select_Motion(scene->model, 1)) {
        *error = std::string("cannot load ") + DEMO_MODEL + " with its texture and motion";
        return false;
    }
    // The motion of an .X model comes from the same file when no .MDM of
    // its name exists. A backslash ends the folder for the file layer.
    const std::string path = scene->dataDir + "\\" + DEMO_X_MODEL;
    scene->xModel = Model_Load_X(path.c_str());
    if (!scene->xModel || Model_Add_Motion(scene->xModel, path.c_str()) != 1 ||
        !Model_Select_Motion(scene->xModel, 1)) {
        *error = "cannot load " + scene->dataDir + "/" + DEMO_X_MODEL + " with its motion";
        return false;
    }
    // Light from the upper left, in front of the model.
    SetSunLight(-0.5f, 0.6f, -1.0f, 0.7f, 1.0f, 1.0f, 1.0f);
    SunMode = 1;
    return true;
}

// Needs both models loaded and the background saved by Demo_Draw_Page. The key wraps at
// DEMO_MODEL_KEYS, so the caller can keep counting up.
void Demo_Draw_Model(DemoScene* scene, i32 key) {
    const DriverTable& d = Driver_Table;
    const DemoBox box = Demo_Model_Box();
    Put_Box(box, scene->modelBack);
    Model_Set_Frame(scene->model, key % DEMO_MODEL_KEYS);
    Model_Set_Frame(scene->xModel, key % DEMO_MODEL_KEYS);
    // Set before the depth clear and the drawing, so that they work with the models' box.
    d.Drv_Set_Viewport(box.x0, box.y0, box.x1, box.y1);
    d.Drv_Clear_Z();
    d.Drv_Begin_Scene();
    Model_Draw(scene->model, DEMO_MODEL_X, DEMO_MODEL_Y, 300.0f);
    Model_Draw(scene->xModel, DEMO_X_MODEL_X, DEMO_MODEL_Y, 300.0f);
    d.Drv_End_Scene();
    // Back to the whole page, so that later 3D drawing is not left with the small box.
    d.Drv_Set_Viewport(0, 0, Screen_Width - 1, Screen_Height - 1);
}

void Demo_Close(DemoScene* scene) {
    // A model that was never loaded is null and is skipped. Model_Free comes first because it
    // still needs the block that Free_Mem then gives back.
    for (Model** model : {&scene->model, &scene->xModel}) {
        if (!*model) continue;
        Model_Free(*model);
        Free_Mem(*model);
        *model = nullptr;
    }
    for (HMXSprite* set : {&scene->unit, &scene->banner, &scene->cursor}) {
        HMX_Free(set);
        // Resets the set after the free, so the scene keeps no stale sprite data.
        HMX_Init(set);
    }
    if (scene->font) Font_Free(&scene->font);
    if (scene->pack) Close_Pack_Number(scene->pack);
    // Zero means no open pack, so a second call does not close the number again.
    scene->pack = 0;
}
