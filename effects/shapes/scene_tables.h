// What a frame of the battle view hands to the shapes it draws: up to 12
// point lights, up to 100 projected shadows, the two light flags of the
// renderer's ambient term and the draw page.
#pragma once

#include "platform/types.h"

class Shape;
class Texture;
struct Light3D;

constexpr i32 POINT_LIGHT_ENTRIES = 14;  // entries 1..12 are used
constexpr i32 POINT_LIGHT_FIRST = 1;
constexpr i32 POINT_LIGHT_LAST = 12;
// The count starts at 1 and never goes back, so the table is full at 13.
constexpr i32 POINT_LIGHT_FULL = 13;

constexpr i32 SHADOW_ENTRIES = 101;  // the first 100 are used
constexpr i32 SHADOW_MAX = 100;

struct PointLight {
    i32 x, y, z;  // screen, view-relative; z is the height
    float red, green, blue;
    float intensity;
    u8 falloff;  // intensity falls with distance and the light ends at its range
    i32 inUse;
    Light3D* rendererLight;  // made from this entry for the shape being drawn
    Texture* texture;        // non-null: a light spot drawn with it
    i32 range;               // pixels; a spot's radius
};

struct ProjectedShadow {
    i32 casterX, casterY, casterZ;
    i32 inUse;
    u32 boxUL, boxLR;  // packed screen corners, x low 16 bits
    float angle;       // radians
    i32 nearOnly;      // falls only on receivers within 128 px below the caster
    Texture* texture;  // the shadow shape's current frame
};

extern PointLight PointLights[POINT_LIGHT_ENTRIES];
extern i32 PointLightCount;
extern ProjectedShadow ProjectedShadows[SHADOW_ENTRIES];
extern i32 ProjectedShadowCount;

// Clears both tables (program start); the light count goes back to 1.
void Clear_Scene_Tables();

// The lowest free entry 1..12, filled and counted; 0 when full.
i32 AddPointLight(i32 x, i32 y, i32 z, float r, float g, float b, float intensity, u8 falloff,
                  i32 range, Texture* texture);
// 1 when NUMBER held a light; 0, with nothing changed, for numbers outside
// 1..12 and for an entry that is free, so a double removal cannot make the
// count drift.
i32 RemovePointLight(i32 number);

// The 0-based entry filled (0 also when 100 shadows are registered: the
// caller cannot tell, and need not). The texture is the shadow shape's
// current frame at the time of the call.
i32 AddProjectedShadow(i32 casterX, i32 casterY, i32 casterZ, u32 boxUL, u32 boxLR, float angle,
                       i32 nearOnly, Shape* shadowShape);
// 0 when none was registered, else 1 with every entry cleared.
i32 ClearProjectedShadows();

// The renderer light giving the ambient colour, and whether the ambient
// comes from the colour scale instead (then the sun carries that colour).
void SetLightFlag1(u8 lightIndex);
void SetLightFlag2(u8 fromColorScale);

// Stores the page every shape draws on; the 3D drivers that keep a device
// per page (Glide, Direct3D) are also told through render state 14.
void SetDrawPage(i32 page);
