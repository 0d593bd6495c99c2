// The shapes of the demo's two textured kinds: the golem, a paletted sprite
// drawn in quads with a point table under each shape, and the siege engine,
// a model shape over a small model with fire, blur, hold and part nodes, a
// bone hook on its turret and a frame map that plays each motion frame
// twice.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/formats/shp_writer.h"

inline constexpr const char DEMO_GOLEM_SET[] = "GOLEM";
constexpr int DEMO_GOLEM_WIDTH = 32;
constexpr int DEMO_GOLEM_HEIGHT = 40;
constexpr int DEMO_GOLEM_ORIGIN_X = 16;
constexpr int DEMO_GOLEM_ORIGIN_Y = 38;

inline constexpr const char DEMO_ENGINE_MODEL[] = "ENGINE";  // ENGINE.MDL and ENGINE.MDM
constexpr int DEMO_ENGINE_HALF = 14;
constexpr int DEMO_ENGINE_MOTION_FRAMES = 8;
// The engine's nodes in file order.
inline constexpr const char* DEMO_ENGINE_NODES[] = {"FIREPOS1", "BLUR1", "HOLD1", "PART0A"};
inline constexpr const char DEMO_ENGINE_HOOK[] = "TURRET";

// The golem's paletted set.
std::string Demo_Golem_Set_Bytes();
// A golem shape: HINFO with the quad flag set over the golem's set.
std::string Demo_Golem_Shape_Bytes();
// The point table every golem shape has beside it: two triangles over its
// box, standing on the origin's row.
std::string Demo_Golem_Points_Bytes();

// The fighters' attack: one model shape per fighter kind, named by these
// letters and the tribe group, over the engine's model, whose fire point
// shows on one frame of the swing.
inline constexpr const char DEMO_FIGHTER_ATTACK_LETTERS[] = "FA";
constexpr int DEMO_FIGHTER_ATTACK_FRAMES = 8;
constexpr int DEMO_FIGHTER_FIRE_FRAME = 4;
Shape3xFile Demo_Fighter_Attack_Shape();
std::string Demo_Fighter_Attack_Shape_Bytes();
// The workers' work: one model shape per worker kind over the worker's own
// model, a figure whose tunic takes its team's colour, with the same frames
// and fire frame as the fighters' swing.
inline constexpr const char DEMO_WORKER_WORK_LETTERS[] = "WA";
inline constexpr const char DEMO_WORKER_MODEL[] = "WORKER";  // WORKER.MDL and WORKER.MDM
std::string Demo_Worker_Work_Shape_Bytes();
// The worker's model and motion files (name, bytes).
std::vector<std::pair<std::string, std::string>> Demo_Worker_Model_Files();

// A siege engine shape: SHAPE3X naming the engine model and its own motion.
std::string Demo_Engine_Shape_Bytes();
// The engine's model and motion files (name, bytes).
std::vector<std::pair<std::string, std::string>> Demo_Engine_Model_Files();
