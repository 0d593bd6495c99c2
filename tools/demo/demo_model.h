// The demo's textured model: a cube whose faces carry one 16-bit texture (a
// checker of four colours in a white frame), and a motion that turns it
// once around in DEMO_MODEL_KEYS steps, tilted towards the viewer.
#pragma once

#include <string>

#include "tools/formats/mdl_writer.h"

inline constexpr const char DEMO_MODEL[] = "CUBE.MDL";
inline constexpr const char DEMO_MODEL_TEXTURE[] = "CRATE.HMX";  // 5-5-5 colours, opaque
inline constexpr const char DEMO_MODEL_MOTION[] = "SPIN.MDM";
// The frame the motion turns.
inline constexpr const char DEMO_MODEL_FRAME[] = "CUBE";
constexpr int DEMO_MODEL_HALF = 56;  // half the cube's side, in pixels
constexpr int DEMO_MODEL_KEYS = 72;
constexpr int DEMO_TEXTURE_SIDE = 64;
// The checker's colours, 0xRRGGBB, each component a multiple of 8.
constexpr unsigned DEMO_TEXTURE_COLOURS[4] = {0xF82000, 0xF8D800, 0x0040F8, 0x00B800};

// The same cube as a text .X file, read by path beside the pack rather than
// from it: its frame, and an animation set that turns it about a tilted axis
// in DEMO_MODEL_KEYS steps.
inline constexpr const char DEMO_X_MODEL[] = "SPINCUBE.X";

// A cube frame of side 2 x half about its origin, every face in the one
// material, wound so that the faces towards the viewer are clockwise.
MdlFrame Demo_Cube_Frame(const std::string& name, float half, const MdlMaterial& material);
// The same with a half side of its own along each axis.
MdlFrame Demo_Box_Frame(const std::string& name, float halfX, float halfY, float halfZ,
                        const MdlMaterial& material);

std::string Demo_Model_Bytes();
std::string Demo_X_Model_Bytes();
std::string Demo_Model_Texture_Bytes();
std::string Demo_Model_Motion_Bytes();
