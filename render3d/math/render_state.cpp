/*
 * Defines the shared drawing settings, with start-up values that draw models textured, lit, with
 * full alpha and in one pass.
 */
#include "render3d/math/render_state.h"

RgbFloat LightColor{0.0f, 0.0f, 0.0f};
RgbFloat ColorScale{255.0f, 255.0f, 255.0f};
float ColorScaleFactor = 1.0f;
u8 TextureSwitch = 1;
u32 BlendFactor = 0xff000000u;
u8 ClipFaces = 1;
u8 ShadingSwitch = 1;
RgbFloat HighlightColor{255.0f, 255.0f, 255.0f};
u8 LowerScreenFlag = 0;
float ModelOriginY = 0.0f;
u8 MultiPassFlag = 0;
u8 SecondPassRequest = 0;
RgbFloat OutlineColor{0.0f, 0.0f, 0.0f};
i32 Shadow_Draw_Flag = 0;
