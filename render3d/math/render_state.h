// Render settings that the game's drawing code writes and the model drawing
// and the 3D drivers read.
#pragma once

#include "platform/types.h"
#include "render3d/math/rgb.h"

// The colour of untextured drawing; zero at start-up.
extern RgbFloat LightColor;
// The colour given to textured materials; 255.0 each at start-up.
extern RgbFloat ColorScale;
// The factor written with ColorScale for the ambient term; 1.0 at start-up.
extern float ColorScaleFactor;
// 1: materials are drawn with their textures and lit; 0: untextured in
// LightColor and unlit. 1 at start-up.
extern u8 TextureSwitch;

// Under Direct3D and Glide: the alpha (bits 24..31, the others 0) that made
// colours, set colours and lit mesh colours carry. 0xff000000 at start-up.
extern u32 BlendFactor;
// 1 while the model being drawn may cross the screen border. 1 at start-up.
extern u8 ClipFaces;
// 0 while a highlighted game object is drawn, 1 otherwise; the drawing
// objects set it before each draw. 1 at start-up.
extern u8 ShadingSwitch;

// The colour a highlighted object is drawn in, 0..255 each; the drawing
// object sets it before a highlighted draw. White at start-up.
extern RgbFloat HighlightColor;
// Under Direct3D: 1 while the model being drawn reaches below screen row 355,
// so its faces are flushed on their own. 0 at start-up.
extern u8 LowerScreenFlag;
// The origin y of the model data being drawn. 0 at start-up.
extern float ModelOriginY;
// Mesh drawing: 1 when every mesh is drawn in two passes, and 1 while the
// renderer asks a material for its second pass. 0 at start-up.
extern u8 MultiPassFlag;
extern u8 SecondPassRequest;
// 1 while unit shadows and image effects draw: textured quads then use the
// shadow depth state. 0 at start-up.
extern i32 Shadow_Draw_Flag;
// The flat colour, 0..255 each, of outlines drawn with lighting off.
// Zero at start-up.
extern RgbFloat OutlineColor;
