// The screen-effect definition rows, their kinds and codes, and the start
// record that the row runner hands to each effect it starts. A row list is
// consecutive rows ended by a row of kind SFX_NONE.
#pragma once

#include <cstddef>

#include "platform/types.h"

class K2Object;

// Kinds (Class_Tp).
enum SFXKind : u8 {
    SFX_NONE = 0,
    SFX_SMOKE = 1,
    SFX_FIRE = 2,
    SFX_LIGHT = 3,
    SFX_FADE_IN = 4,
    SFX_FADE_OUT = 5,
    SFX_ANIMATION = 6,
    SFX_SOUND = 7,
    SFX_FLICKER = 8,
    SFX_MOTION_BLUR = 9,
    SFX_TEXTURE_ANIM = 10,
    SFX_KEY_ANIM = 11,
    SFX_UNIT_STATE = 12,
    SFX_BATCH_ANIM = 13,
    SFX_TRAIL = 14
};
constexpr i32 SFX_KIND_COUNT = 14;  // kinds 0..13 may have a starter

// Varieties (Class_Vt).
enum SFXVariety : u8 {
    SFX_VARIETY_NONE = 0,
    SFX_LIGHT_MAP = 1,
    SFX_LIGHT_LOCAL = 2,
    SFX_SOUND_FX = 3,
    SFX_SOUND_MUSIC = 4,
    SFX_BATCH_SMOKE_UP = 5,
    SFX_BATCH_SMOKE_CLOUD = 6,
    SFX_BATCH_LIGHT_FLARE = 7,
    SFX_BATCH_LIGHT_EXPLOSION = 8,
    SFX_BATCH_PARTICLE = 9,
    SFX_BATCH_TRAIL_SMOKE = 10,
    SFX_BATCH_TRAIL_PARTICLE = 11,
    SFX_BATCH_BLUR_EXPLOSION = 12,
    SFX_TRAIL_BLUR = 13,
    SFX_TEXTURE_ANIM_GOU = 14
};

// Owner classes (Class_Ow).
enum SFXOwnerClass : u8 {
    SFX_OWNER_NONE = 0,
    SFX_OWNER_THIS = 1,
    SFX_OWNER_MAP = 2,
    SFX_OWNER_UNIT = 3,
    SFX_OWNER_STRUCTURE = 4
};

// Loop types (Time_LType).
enum SFXLoopType : u8 {
    SFX_LOOP_TIME = 1,
    SFX_LOOP_COUNT = 2,
    SFX_LOOP_STATE = 3,
    SFX_LOOP_DIE = 4,
    SFX_LOOP_EXTERN_TIME = 5
};

// Option codes (Argument): 0 or the negated place in this list.
enum SFXArgument : i32 {
    SFX_ARGUMENT_NONE = 0,
    SFX_IMAGE_MOVE = -1,
    SFX_IMAGE_HOLD = -2,
    SFX_LIGHT_SIZING = -3,
    SFX_ANI_REVERSE = -4,
    SFX_STATE_SET = -5,
    SFX_STATE_CLEAR = -6,
    SFX_LIGHT_DISABLE = -7,
    SFX_CNTRL_ENABLE = -8,
    SFX_CNTRL_DISABLE = -9,
    SFX_OWNERS_DST = -10,
    SFX_OWNERS_HOTSPOT = -11,
    SFX_OWNERS_DST_HOTSPOT = -12,
    SFX_RAND_POS_30 = -13,
    SFX_RAND_POS_20 = -14,
    SFX_RAND_POS_10 = -15,
    SFX_RAND_DIR = -16,
    SFX_ARGUMENT_NOTURN = -17
};

// Particle batch patterns (batchType).
enum SFXBatchType : u8 {
    SFX_BATCH_TYPE_NONE = 0,
    SFX_BATCH_TYPE_SUNLIGHT = 1,
    SFX_BATCH_TYPE_FOUNTAIN = 2,
    SFX_BATCH_TYPE_RAIN = 3,
    SFX_BATCH_TYPE_FLOWER = 4,
    SFX_BATCH_TYPE_JET = 5,
    SFX_BATCH_TYPE_SMOKE = 6
};

// One definition row, packed as the built-in data lays it out (151 bytes).
#pragma pack(push, 1)
struct SFXDef {
    u8 Class_Tp;
    u8 Class_Vt;
    u8 Class_Ow;
    i32 ID;
    i32 KeyID;
    u16 Time_Start;
    u8 Time_LType;
    i64 Time_Value;  // ticks, a count, or two status masks (low word first)
    float DST_Dir;
    float DST_Slp;
    float DST_Tlt;
    i32 Pos_X;
    i32 Pos_Y;
    i32 Pos_Z;
    i32 Size_S;
    i32 Color_SR;
    i32 Color_SG;
    i32 Color_SB;
    i32 Intensity_S;
    i32 Size_E;
    i32 Color_ER;
    i32 Color_EG;
    i32 Color_EB;
    i32 Intensity_E;
    i32 Argument;
    i32 Tex_Mjr;
    i32 Tex_Mnr;
    i32 Tex_Cut;
    u16 SizeY_S;
    u16 SizeY_E;
    i32 PosE_X;
    i32 PosE_Y;
    i32 PosE_Z;
    i32 tex;
    u8 batchType;
    u8 batchCount;
    u16 cutDelay;
    u8 lightBlendFlag;
    u8 hotspotFlag;
    u8 ownerDSTFlag;
    u8 randomFlag;
    i32 randomSize;
    i32 randomSizeY;
    float randomdir_S;
    float randomdir_E;
    i32 batchSpeed;
    u8 batchTerm;
};
#pragma pack(pop)
static_assert(sizeof(SFXDef) == 151, "a definition row is 151 bytes");
static_assert(offsetof(SFXDef, Time_Value) == 14 && offsetof(SFXDef, Argument) == 86 &&
                  offsetof(SFXDef, tex) == 118 && offsetof(SFXDef, batchTerm) == 150,
              "definition row layout");

// The two status masks of a SFX_LOOP_STATE row's Time_Value.
inline u32 SFX_State_Mask1(i64 timeValue) {
    return static_cast<u32>(static_cast<u64>(timeValue));
}
inline u32 SFX_State_Mask2(i64 timeValue) {
    return static_cast<u32>(static_cast<u64>(timeValue) >> 32);
}

// What the runner builds for one row and passes to the row's starter; every
// effect object keeps a copy. 55 bytes in a saved game.
struct SFXStartInfo {
    K2Object* owner;     // only for SFX_OWNER_THIS rows
    u8 rowIndex;         // the row's index in its list
    const SFXDef* list;  // the first row of the list
    u32 position;        // x in the low 16 bits, y in the high 16 bits
    u16 z;
    // Per-tick changes: size, red, green, blue, intensity, second size.
    float deltaSize;
    float deltaRed;
    float deltaGreen;
    float deltaBlue;
    float deltaIntensity;
    float deltaSizeY;
    i16 extra[3];  // zero from the runner; the image effects use them
    u8 ownerClass;
    u8 loopType;
    i64 timeValue;

    const SFXDef& Row() const { return list[rowIndex]; }
};
constexpr i32 SFX_START_INFO_SAVED_SIZE = 55;
