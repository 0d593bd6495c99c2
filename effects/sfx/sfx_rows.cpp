#include "effects/sfx/sfx_rows.h"

#include "core/tables/sfx_tables.h"
#include "effects/sfx/sfx_def.h"
#include "effects/smoke/smoke_img.h"

namespace {

struct Rgb {
    i32 r, g, b;
};

// A light that follows its owner: a glow on the map (variety 1) or a point
// light of the 3D renderer (variety 2), from start to end over `ticks`.
constexpr SFXDef Light(u8 variety, i64 ticks, i32 sizeS, i32 sizeE, Rgb s, Rgb e) {
    return {.Class_Tp = SFX_LIGHT,
            .Class_Vt = variety,
            .Class_Ow = SFX_OWNER_THIS,
            .ID = SFX_GLOW_DEFINITION,
            .Time_LType = SFX_LOOP_TIME,
            .Time_Value = ticks,
            .Size_S = sizeS,
            .Color_SR = s.r,
            .Color_SG = s.g,
            .Color_SB = s.b,
            .Intensity_S = 1,
            .Size_E = sizeE,
            .Color_ER = e.r,
            .Color_EG = e.g,
            .Color_EB = e.b,
            .Intensity_E = 1};
}

// A fire on a structure: a steady light that burns until its owner falls
// (its time is longer than any battle).
constexpr i64 FIRE_TICKS = i64{1} << 40;
constexpr Rgb FLAME{255, 140, 40};

constexpr SFXDef Fire(u8 variety, i32 size) {
    return {.Class_Tp = SFX_LIGHT,
            .Class_Vt = variety,
            .Class_Ow = SFX_OWNER_THIS,
            .ID = SFX_GLOW_DEFINITION,
            .Time_LType = SFX_LOOP_DIE,
            .Time_Value = FIRE_TICKS,
            .Size_S = size,
            .Color_SR = FLAME.r,
            .Color_SG = FLAME.g,
            .Color_SB = FLAME.b,
            .Intensity_S = 1};
}

constexpr SFXDef END{};

// Arrival: a fading glow and a point light in the tribe's colour.
constexpr Rgb TRIBE1{255, 220, 120};
constexpr Rgb TRIBE2{140, 200, 255};
constexpr Rgb TRIBE3{190, 255, 150};
constexpr Rgb DARK{40, 40, 40};
constexpr Rgb WHITE{255, 255, 255};
constexpr Rgb DUSK{64, 64, 96};
constexpr Rgb BUILD{255, 190, 110};

constexpr SFXDef ROWS[] = {
    // 0: arrival, tribe 1
    Light(SFX_LIGHT_MAP, 48, 96, 16, TRIBE1, DARK),
    Light(SFX_LIGHT_LOCAL, 48, 192, 32, TRIBE1, DARK),
    END,
    // 3: arrival, tribe 2
    Light(SFX_LIGHT_MAP, 48, 96, 16, TRIBE2, DARK),
    Light(SFX_LIGHT_LOCAL, 48, 192, 32, TRIBE2, DARK),
    END,
    // 6: arrival, tribe 3
    Light(SFX_LIGHT_MAP, 48, 96, 16, TRIBE3, DARK),
    Light(SFX_LIGHT_LOCAL, 48, 192, 32, TRIBE3, DARK),
    END,
    // 9: construction finishing: a point light swelling to white, and rays
    // of sparks from the structure that fade as they fly
    Light(SFX_LIGHT_LOCAL, 120, 64, 160, BUILD, WHITE),
    {.Class_Tp = SFX_BATCH_ANIM,
     .Class_Vt = SFX_BATCH_LIGHT_EXPLOSION,
     .Class_Ow = SFX_OWNER_THIS,
     .ID = SFX_GLOW_DEFINITION,
     .Time_LType = SFX_LOOP_TIME,
     .Time_Value = 24,
     .Pos_Z = 40,
     .Size_S = 24,
     .Color_SR = BUILD.r,
     .Color_SG = BUILD.g,
     .Color_SB = BUILD.b,
     .Size_E = 8,
     .Color_ER = WHITE.r,
     .Color_EG = WHITE.g,
     .Color_EB = WHITE.b,
     .batchType = SFX_BATCH_TYPE_SUNLIGHT,
     .batchCount = 12,
     .lightBlendFlag = 1,
     .randomSize = 160,
     .batchSpeed = 4,
     .batchTerm = 8},
    END,
    // 12: the scene's fade back in after a fade-out
    {.Class_Tp = SFX_FADE_IN,
     .Class_Ow = SFX_OWNER_NONE,
     .Time_LType = SFX_LOOP_TIME,
     .Time_Value = 40,
     .Color_SR = DUSK.r,
     .Color_SG = DUSK.g,
     .Color_SB = DUSK.b,
     .Intensity_S = 1,
     .Color_ER = WHITE.r,
     .Color_EG = WHITE.g,
     .Color_EB = WHITE.b,
     .Intensity_E = 1},
    END,
    // 14: feedback on a unit: the glow laid over it as a texture, 24 ticks
    {.Class_Tp = SFX_TEXTURE_ANIM,
     .Class_Ow = SFX_OWNER_THIS,
     .Time_LType = SFX_LOOP_TIME,
     .Time_Value = 24,
     .Color_SR = 255,
     .Color_SG = 255,
     .Color_SB = 120,
     .tex = SFX_GLOW_DEFINITION,
     .cutDelay = 2,
     .lightBlendFlag = 1},
    END,
    // 16: feedback on a structure: six red flashes, one each 4 ticks
    {.Class_Tp = SFX_FLICKER,
     .Class_Ow = SFX_OWNER_THIS,
     .Time_LType = SFX_LOOP_COUNT,
     .Time_Value = 6,
     .Color_SR = 255,
     .Color_SG = 96,
     .Color_SB = 96,
     .Intensity_S = 4},
    END,
    // 18, 21, 24: a structure burning at damage stages 1, 2 and 3, each
    // fire larger than the one before
    Fire(SFX_LIGHT_MAP, 48),
    Fire(SFX_LIGHT_LOCAL, 96),
    END,
    Fire(SFX_LIGHT_MAP, 80),
    Fire(SFX_LIGHT_LOCAL, 160),
    END,
    Fire(SFX_LIGHT_MAP, 112),
    Fire(SFX_LIGHT_LOCAL, 224),
    END,
    // 27: a structure falling: the glow swelling over the ruin, and five
    // puffs of it scattered about
    {.Class_Tp = SFX_ANIMATION,
     .Class_Ow = SFX_OWNER_NONE,
     .ID = SFX_GLOW_DEFINITION,
     .Time_LType = SFX_LOOP_TIME,
     .Time_Value = 40,
     .Size_S = 60,
     .Color_SR = 255,
     .Color_SG = 160,
     .Color_SB = 80,
     .Size_E = 140},
    {.Class_Tp = SFX_SMOKE,
     .Class_Ow = SFX_OWNER_NONE,
     .ID = SFX_GLOW_DEFINITION,
     .Time_LType = SFX_LOOP_COUNT,
     .Time_Value = 5,
     .Pos_X = SMOKE_SCATTER,
     .Pos_Y = SMOKE_SCATTER,
     .Size_S = 80,
     .Color_SR = 120,
     .Color_SG = 110,
     .Color_SB = 100},
    END,
    // 30: the dust a wreck raises where it lands
    {.Class_Tp = SFX_SMOKE,
     .Class_Ow = SFX_OWNER_NONE,
     .ID = SFX_GLOW_DEFINITION,
     .Time_LType = SFX_LOOP_COUNT,
     .Time_Value = 3,
     .Pos_X = SMOKE_SCATTER,
     .Size_S = 30,
     .Color_SR = 150,
     .Color_SG = 140,
     .Color_SB = 120},
    END,
};

constexpr SFXKeyedRow CODES[] = {
    {13, {&ROWS[0], nullptr}},  {14, {&ROWS[9], nullptr}},  {17, {&ROWS[3], nullptr}},
    {18, {&ROWS[9], nullptr}},  {21, {&ROWS[6], nullptr}},  {22, {&ROWS[9], nullptr}},
    {29, {&ROWS[12], nullptr}}, {35, {&ROWS[18], nullptr}}, {36, {&ROWS[21], nullptr}},
    {37, {&ROWS[24], nullptr}}, {39, {&ROWS[30], nullptr}}, {62, {&ROWS[27], nullptr}},
    {67, {&ROWS[30], nullptr}}, {68, {&ROWS[18], nullptr}}, {69, {&ROWS[21], nullptr}},
    {70, {&ROWS[24], nullptr}}, {73, {&ROWS[27], nullptr}}, {74, {&ROWS[27], nullptr}},
    {81, {&ROWS[14], nullptr}}, {91, {&ROWS[16], nullptr}}, {0, {nullptr, nullptr}}};

}  // namespace

void Install_SFX_Rows() {
    SFX_Tables.keyed[10] = CODES;
}
